#pragma once
// Help notes: a pale-yellow box at the mouse pointer while the operator holds the button down
// on a help link; it follows the pointer and closes on release over the link, a key, a click
// into it or the loss of its focus.
#include "quorvane/ui/widgets/etiquettes.h"

#include <QPoint>
#include <QWidget>

#include <functional>

namespace ui {

class w_post_it : public QWidget {
    Q_OBJECT
public:
    // The open note, or a new hidden one at the design size (also after a close).
    static w_post_it& instance();
    static bool existe();

    static constexpr int largeur_design = 426;
    static constexpr int hauteur_design = 266;

    // Shows text at the pointer; width 0 is the design width.
    void montre(const QString& texte, int largeur);
    // Moves a shown note with the pointer; nothing while hidden.
    void suit_le_curseur();

    label_haut* label_texte() const { return label_texte_; }
    int delta_x() const { return delta_x_; }

    // Test seam: where the pointer is on screen.
    static void installe_position_curseur(std::function<QPoint()> f);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    w_post_it();
    ~w_post_it() override;
    void ajuste_hauteur();

    label_haut* label_texte_ = nullptr;
    int delta_x_ = 0;
};

// A link label that shows a note while pressed: the page shows the note on MouseDown; the
// link moves it while dragged and closes it on release over the link.
class label_post_it : public label_lien {
    Q_OBJECT
public:
    explicit label_post_it(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

} // namespace ui
