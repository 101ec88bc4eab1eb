#pragma once
// The printer-resolution pop-up (rows in dpi, the last one "Other...") and its list window,
// where the operator adds, changes and deletes resolutions and picks one. A row's number is read
// from its text with bibliotheque::string_to_double ("," or "." as decimal mark) once, when the
// row is added, and kept in its data, where the pop-up reads it. The pop-up never hands its page
// 0 dpi: "Other..." and an empty selection are never a value, and the list window never gives
// back an empty list.
#include "quorvane/ui/widgets/w_secondaire.h"

#include <QComboBox>

class QLabel;
class QListWidget;
class QPushButton;

namespace ui {

class textfield_reel_positif;

class popup_resolution : public QComboBox {
    Q_OBJECT
public:
    explicit popup_resolution(QWidget* parent = nullptr);
    static inline const QString autre = QStringLiteral("Other...");
    // The rows of the create-one page's layout, `resolution_initiale` selected.
    static QStringList lignes_initiales();
    static constexpr double resolution_initiale = 300;

    double valeur = 0;       // the resolution chosen
    double valeur_memo = 0;  // valeur when the operator last pressed the pop-up

    // The opening: valeur from the selected row, then "Other..." appended.
    void ouvrir();
    void ajoute_item_autre();
    // Back to valeur_memo: the first row of that number is selected again (none: no change).
    void annule_changement();
    // Selects row i as code does (the change handling runs).
    void selectionne(int i);
    // The value row nearest v (a tie goes to the larger row); -1 without value rows.
    int ligne_la_plus_proche(double v) const;
    // Replaces every row (no change handling while rows come and go), then appends "Other...".
    void remplace_lignes(const QStringList& lignes);
    // Appends resolution rows, each with its number as its data.
    void ajoute_lignes(const QStringList& lignes);
    // The first row of resolution v; -1 when none.
    int ligne_de_valeur(double v) const;

signals:
    void Change();
    void MouseDown();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void changement(int index, bool autre_choisi);
};

class w_resolution : public w_secondaire {
    Q_OBJECT
public:
    static w_resolution& instance();

    popup_resolution* popup_origine = nullptr;
    bool changement_interne = false;

    // Empties the entry field and shows the window modally over the window on display.
    void montrer();
    // Hands the list back to the pop-up and hides the window.
    void valider();
    // 72 <= x <= 3600, else the range message.
    bool controler_saisie(double x);
    // Adds the field's text (whose number is x) in ascending order; an existing number adds
    // nothing.
    void ajouter_ligne(double x);

    QListWidget* lb_valeurs() const { return lb_valeurs_; }
    QPushButton* bt_ajouter() const { return bt_ajouter_; }
    QPushButton* bt_modifier() const { return bt_modifier_; }
    QPushButton* bt_supprimer() const { return bt_supprimer_; }
    QPushButton* bt_annuler() const { return bt_annuler_; }
    QPushButton* bt_ok() const { return bt_ok_; }
    textfield_reel_positif* chn_resolution() const { return chn_resolution_; }
    // The operator's click and double-click on row i.
    void clic_ligne(int i);
    void double_clic_ligne(int i);

    w_resolution();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override {}

private:
    void bt_ajouter_Action();
    void bt_modifier_Action();
    void bt_supprimer_Action();
    void chn_resolution_TextChange();
    int ligne_choisie() const;
    void vide_selection_et_champ();

    QLabel* label_resolutions_;
    QListWidget* lb_valeurs_;
    QPushButton* bt_ajouter_;
    QPushButton* bt_modifier_;
    QPushButton* bt_supprimer_;
    QPushButton* bt_annuler_;
    QPushButton* bt_ok_;
    textfield_reel_positif* chn_resolution_;
};

} // namespace ui
