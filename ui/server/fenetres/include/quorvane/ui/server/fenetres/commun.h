#pragma once
// What the server windows and the two server pages share: fonts and colours, the logo, the
// pop-up menus of their buttons (with a seam tests and captures answer), and placement.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

class QPushButton;
class QProgressBar;

namespace ui {
class label_lien;
}

namespace ui_serveur {

inline const QColor rouge_emphase{0x8C, 0x07, 0x36};
inline const QColor fond_fenetre{0xF1, 0xF1, 0xF1};

// The control font ("LucidaGrande") at a pixel size.
QFont police(int px = 13, bool gras = false);
// Paints the window's background in one colour.
void colore_fond(QWidget* w, const QColor& c);
// A label of the layouts: text, font, colour, frame.
QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte, int px, bool gras, const QColor& couleur,
                  const QRect& cadre);
// The 64 x 64 application logo at its place.
QLabel* logo(QWidget* parent, const QRect& cadre);
// A button of the layouts (bold control font), never made default by the focus.
QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte, const QRect& cadre);
// The window's default button (bold control font).
QPushButton* bouton_par_defaut(QWidget* parent, const char* nom, const QString& texte, const QRect& cadre);
// The countdown gauge, counted in hundredths of a percent so that it shows its 1.25 steps.
QProgressBar* jauge_compte(QWidget* parent, const QRect& cadre);
// A link of the layouts (bold control font), aligned left or right.
ui::label_lien* lien(QWidget* parent, const char* nom, const QString& texte, const QRect& cadre,
                     bool droite = false);

// The two links both server pages carry: "Server folders" (made and opened) and the online
// server documentation. Made at their places and wired; the pages register their
// self-learning texts, `aide_lien_dossiers` and `aide_lien_documentation`.
struct liens_serveur {
    ui::label_lien* dossiers = nullptr;
    ui::label_lien* documentation = nullptr;
};
liens_serveur liens_dossiers_documentation(QWidget* page, const QRect& cadre_dossiers,
                                           const QRect& cadre_documentation);
// A self-learning text and its "More learning" address.
struct aide_controle {
    QString explication;
    QString url;
};
aide_controle aide_lien_dossiers();
aide_controle aide_lien_documentation();

// One row of a button's pop-up menu: its text, its depth (0 the menu, 1 its submenu, 2 the
// submenu's submenu; a row followed by deeper rows opens them), whether it can be chosen, and
// whether it carries a check mark.
struct ligne_menu {
    QString texte;
    int niveau = 0;
    bool active = true;
    bool cochee = false;
};
// The seam that pops a menu up at a screen point and gives the chosen row's place in the list
// (-1 when dismissed). Empty: a real QMenu.
extern std::function<qsizetype(const QList<ligne_menu>&, QPoint)> choix_menu;
// Pops the menu up at the control's screen position moved by (dx, dy); the chosen row's place
// in `lignes`, -1 when dismissed.
qsizetype choisit_menu(const QList<ligne_menu>& lignes, QWidget* controle, int dx = 4, int dy = 8);
// The "Show" button of the two error windows: its menu of the server's views, run on a choice.
void relie_bt_afficher(QPushButton* bt_afficher);

// The centred place of a window of this size over a frame: halves computed in floating point
// and truncated toward zero.
QPoint centre_sur(const QRect& cadre, const QSize& taille);
// The available area of the main screen.
QRect ecran_disponible();

} // namespace ui_serveur

#include <QDialog>

#include "quorvane/core/widgets/boites_fenetre.h"

namespace ui_serveur {

// The base of the server's small windows: no button answers Escape, and the window system's close
// command is refused; the window closes when the application quits or when its owner allows it.
class fenetre_serveur : public QDialog {
    Q_OBJECT
public:
    // A window of kind `genre`, with its title bar and boxes, and the further flags `en_plus`.
    explicit fenetre_serveur(bibliotheque::genre_fenetre genre, Qt::WindowFlags en_plus = {});
    bool fermeture_permise = false;

    // Shows the window modal, centred on the available area of the main screen, in front and
    // active.
    void montre_modale_centree();
    // Before a show: over the window on display, or an ordinary window while none is on screen.
    void setVisible(bool visible) override;

signals:
    // A mouse press on the window itself, outside its controls.
    void MouseDown();

protected:
    // The window closes for good (the application quits, or its owner allows it).
    virtual void avant_fermeture() {}
    // Ctrl+Q that no shortcut took (no main window on screen carries the Quit of its menu bar):
    // the window's own way of quitting, true when it has one.
    virtual bool quitte_au_clavier() { return false; }
    void reject() override {}
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    bibliotheque::genre_fenetre genre_;
};

// Calls f when the mouse button goes down on the control; the press is consumed when f says so.
void sur_appui(QWidget* controle, std::function<bool()> f);

} // namespace ui_serveur
