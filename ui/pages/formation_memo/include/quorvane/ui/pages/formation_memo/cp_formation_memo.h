#pragma once
// The state-memo page (page 15): explains and offers the saving and restoring of the state of
// the software while the self-learning mode is on.
#include "quorvane/ui/window/classe_page.h"

#include <functional>

class QLabel;
class QPushButton;

namespace ui {

class label_centre;
class label_lien;

class cp_formation_memo : public classe_page {
    Q_OBJECT
public:
    explicit cp_formation_memo(QWidget* parent = nullptr);

    // What the two buttons run: the settings store's state export and chosen import (the main
    // window installs them; tests replace them).
    std::function<void()> exporte_fichier_etat;
    std::function<void()> choisit_importe_fichier_etat;

    static QString explication();

    label_centre* label_message() const { return label_message_; }
    QPushButton* bt_enregistrer() const { return bt_enregistrer_; }
    QPushButton* bt_restaurer() const { return bt_restaurer_; }
    label_lien* lien_revenir() const { return lien_revenir_; }

protected:
    void init_formation_page(QString& texte, QString& url) override;

private:
    label_centre* label_message_ = nullptr;
    QPushButton* bt_enregistrer_ = nullptr;
    QPushButton* bt_restaurer_ = nullptr;
    label_lien* lien_revenir_ = nullptr;
};

} // namespace ui
