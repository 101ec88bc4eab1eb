#pragma once
// The widgets of the two "Data to print" windows: the output canvas, the progress wheel, the
// lower panel with its two switches, and the window classes. The rest of the program drives
// them through w_sorties_fonctions.h; this header is for the tests and the captures.
#include "quorvane/ui/widgets/w_secondaire.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>

class QDrag;
class QMenuBar;
class QTimer;

namespace ui {

class label_lien;

// The drawing surface: the data to print with its selection; a press selects it and starts a
// drag at once, a secondary press offers "&Copy"; flashe() is the copy feedback.
class canvas_sortie : public QWidget {
    Q_OBJECT
public:
    explicit canvas_sortie(QWidget* parent = nullptr);
    // The output drawn unselected, then selected again 100 ms later by a timer (no nested
    // event loop): only when no selection change and no new data came meanwhile.
    void flashe();
    // Flashes whose timer has run (tests wait on it).
    static uint64_t flashs_termines();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool Event_MouseDown(const QPoint& p, Qt::MouseButton bouton);
};

// Seams of the canvas (tests and captures): the contextual menu (the chosen row's place, -1 when
// dismissed) and the run of a drag. Empty: the real menu and QDrag::exec.
extern std::function<qsizetype(const QStringList& lignes, QPoint ecran)> choix_menu_canvas;
extern std::function<void(QDrag& drag)> execute_drag;

// The 16 x 16 progress wheel that stands in for the barcode-font box during an installation.
class roue_progression : public QWidget {
    Q_OBJECT
public:
    explicit roue_progression(QWidget* parent = nullptr);
    int pas() const { return pas_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QTimer* timer_;
    int pas_ = 0;
};

class cl_w_sortie;

// The lower part of an output window: millimetre fields, the barcode-font and floating-window
// switches (each a box without caption over the start of its bold label), two links.
class cl_cc_sortie : public QWidget {
    Q_OBJECT
public:
    explicit cl_cc_sortie(cl_w_sortie* fenetre);

    label_lien* lien_polices_auto = nullptr;
    QLabel* label_change_w = nullptr;
    QLabel* label_police = nullptr;
    QLabel* label_mm_l = nullptr;
    QLineEdit* tf_largeur = nullptr;
    QLabel* label_largeur = nullptr;
    QLabel* label_mm_h = nullptr;
    QLineEdit* tf_hauteur = nullptr;
    QLabel* label_hauteur_ch = nullptr;
    QCheckBox* cb_change_w = nullptr;
    QCheckBox* cb_police_cb = nullptr;
    roue_progression* pw_police_w_sortie = nullptr;
    label_lien* lien_polices_manu = nullptr;
    // The font label has had its colour and mention set once.
    bool mention_posee = false;

    // Enables (actif) or disables the switches and links; roue shows the wheel in place of
    // the barcode-font box.
    void interface_active(bool actif, bool roue);
    // A press on the barcode-font box or its label; true: the press is handled.
    bool clic_sur_cb_police();
    // Flips the barcode-font box of the window in use, the other window's box follows.
    void inverse_cb_police();
    // A press on the floating-window box or its label: moves the output to the other window.
    bool clic_sur_cb_change_w();

    cl_w_sortie* fenetre() const { return fenetre_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    cl_w_sortie* fenetre_;
};

// The common base of the two windows: canvas on top, panel at the bottom, the 25-pixel
// shift of the panel in the automatic font page's layout, the shared bounds.
class cl_w_sortie : public w_secondaire {
    Q_OBJECT
public:
    cl_w_sortie(bool globale, QWidget* parent);

    canvas_sortie* canvas_cb() const { return canvas_; }
    cl_cc_sortie* cc_sortie() const { return panneau_; }
    // Sets the panel's offset below its page-2 place (0, or 25 in the automatic font page's layout).
    void definit_decalage_panneau(int d);
    // Hidden because the main window was minimised.
    bool minimisee = false;
    // Edit > Copy of this window; false when there is nothing to copy.
    bool EditCopy_Action();
    // The window's menu bar (the copy bar) and its height above the canvas.
    QMenuBar* barre_menus() const { return barre_; }
    int hauteur_barre() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void place_controles();
    void repositionne_autre();
    bool globale_;
    int decalage_ = 0;
    QMenuBar* barre_ = nullptr;
    canvas_sortie* canvas_;
    cl_cc_sortie* panneau_;
};

// The docked window: in front of the program's own windows.
class w_sortie_locale : public cl_w_sortie {
    Q_OBJECT
public:
    explicit w_sortie_locale(QWidget* parent = nullptr);
};

// The floating window: in front of every application.
class w_sortie_globale : public cl_w_sortie {
    Q_OBJECT
public:
    explicit w_sortie_globale(QWidget* parent = nullptr);
};

// The two windows, made on first use; detruit_fenetres_sortie() deletes them and ends the
// thread that draws their drag picture ahead (tests).
cl_w_sortie& fenetre_sortie_locale();
cl_w_sortie& fenetre_sortie_globale();
// The window in use.
cl_w_sortie& fenetre_sortie_en_usage();
// The docked window has been made.
bool fenetre_sortie_locale_existe();
void detruit_fenetres_sortie();

} // namespace ui
