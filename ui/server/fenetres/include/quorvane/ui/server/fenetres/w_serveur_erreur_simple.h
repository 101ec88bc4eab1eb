#pragma once
// The simple server error window: one server message under a two-line title that names where
// it failed (a file executed on its own "D", a command-line run "L", the folder scan), with
// "Close" and "Show". Shown on the main thread by the server's display of a message that is
// not recorded in the error history.
#include "quorvane/server/hote.h"
#include "quorvane/ui/server/fenetres/commun.h"

#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QScrollArea;

namespace ui {
class label_centre;
}

namespace ui_serveur {

class w_serveur_erreur_simple : public fenetre_serveur {
    Q_OBJECT
public:
    static w_serveur_erreur_simple& instance();
    static bool existe();

    // Shows a message (its first character is the kind letter). While the window is on screen a
    // further message joins the earlier ones, newest on top by `ordre` (the start of the run it
    // reports, or the instant of what it tells), one of the same order above those already there,
    // and the window keeps its place; a hidden window is placed anew over the window on display.
    void montrer(const QString& message, const serveur::ordre_rapport& ordre = serveur::ordre_rapport_maintenant());
    void cacher();

    // The title of a kind letter.
    static QString titre_de(const QString& message);
    // Where the window goes over a frame, kept within the available area of its screen.
    static QPoint position(const QRect& affichee, const QRect& ecran, const QSize& taille);

    QLabel* label_titre = nullptr;
    ui::label_centre* label_message_justifie_centre = nullptr;
    // The messages scroll when more are stacked than the window holds.
    QScrollArea* zone_messages = nullptr;
    QPushButton* bt_fermer = nullptr;
    QPushButton* bt_afficher = nullptr;
    // The messages on screen, newest first, without their kind letters.
    QStringList messages() const;
    // The text of the messages `recus` (kind letter first, newest first): one alone as it is,
    // several each under the second line of its own title.
    static QString texte_affiche(const QStringList& recus);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool quitte_au_clavier() override;
    void enterEvent(QEnterEvent* e) override;

private:
    w_serveur_erreur_simple();
    void bt_fermer_Action();
    void ajuste_messages();
    // The messages on screen, newest first by their orders.
    struct recu {
        QString message;
        serveur::ordre_rapport ordre;
    };
    QList<recu> recus_;
};

} // namespace ui_serveur
