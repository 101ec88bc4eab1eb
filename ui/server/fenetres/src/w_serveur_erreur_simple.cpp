#include "quorvane/ui/server/fenetres/w_serveur_erreur_simple.h"

#include "quorvane/server/serveur.h"
#include "quorvane/ui/server/fenetres/w_serveur_seul.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/fenetre_affichee.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace ui_serveur {

namespace {
w_serveur_erreur_simple* instance_erreur_simple = nullptr;
} // namespace

w_serveur_erreur_simple& w_serveur_erreur_simple::instance()
{
    if (!instance_erreur_simple)
        instance_erreur_simple = new w_serveur_erreur_simple();
    return *instance_erreur_simple;
}

bool w_serveur_erreur_simple::existe() { return instance_erreur_simple != nullptr; }

w_serveur_erreur_simple::w_serveur_erreur_simple()
    : fenetre_serveur(bibliotheque::genre_fenetre::erreur_simple, Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("w_serveur_erreur_simple"));
    setFixedSize(480, 282);
    logo(this, QRect(20, 20, 64, 64));
    // The title's middle meets the logo's: top 20 + 64 / 2 - 18 * 1.2, height 18 * 2.4.
    label_titre = etiquette(this, "label_titre", QString(), 18, true, rouge_emphase,
                            QRect(96, int(20 + 64 / 2 - 18 * 1.2), 381, int(18 * 2.4)));
    label_titre->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    zone_messages = new QScrollArea(this);
    zone_messages->setObjectName(QStringLiteral("zone_messages"));
    zone_messages->setGeometry(96, 82, 381, 150);
    zone_messages->setFrameShape(QFrame::NoFrame);
    zone_messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zone_messages->setWidgetResizable(false);
    zone_messages->viewport()->setBackgroundRole(QPalette::Window);
    zone_messages->viewport()->setAutoFillBackground(true);
    label_message_justifie_centre = new ui::label_centre;
    label_message_justifie_centre->setObjectName(QStringLiteral("label_message_justifie_centre"));
    label_message_justifie_centre->resize(381, 150);
    // Inside a scroll area the label paints the window's background itself.
    label_message_justifie_centre->setAttribute(Qt::WA_TranslucentBackground, false);
    label_message_justifie_centre->setAttribute(Qt::WA_NoSystemBackground, false);
    label_message_justifie_centre->setBackgroundRole(QPalette::Window);
    label_message_justifie_centre->setAutoFillBackground(true);
    zone_messages->setWidget(label_message_justifie_centre);
    label_message_justifie_centre->Bold = true;
    label_message_justifie_centre->TextColor = rouge_emphase;
    // A report is selected with the mouse and copied, as every text the operator is shown.
    label_message_justifie_centre->definit_selectionnable(true);
    bt_fermer = bouton_par_defaut(this, "bt_fermer", QStringLiteral("Close"), QRect(396, 244, 64, 20));
    bt_fermer->setAutoDefault(true);
    bt_afficher = bouton(this, "bt_afficher", QStringLiteral("Show"), QRect(307, 245, 77, 21));
    setTabOrder(bt_fermer, bt_afficher);
    connect(bt_fermer, &QPushButton::clicked, this, [this] { bt_fermer_Action(); });
    relie_bt_afficher(bt_afficher);
}

QString w_serveur_erreur_simple::titre_de(const QString& message)
{
    const QChar c = message.isEmpty() ? QChar() : message[0];
    if (c == u'D')
        return QStringLiteral("Quorvane\nFile execution error");
    if (c == u'L')
        return QStringLiteral("Quorvane Server\nCommand line error");
    return QStringLiteral("Quorvane Server\nFolder scan error");
}

QString w_serveur_erreur_simple::texte_affiche(const QStringList& recus)
{
    // One message alone sits under the window's title; several each go under their own.
    if (recus.size() == 1)
        return recus[0].mid(1);
    QStringList blocs;
    for (const QString& m : recus)
        blocs << titre_de(m).section(u'\n', 1) + u'\n' + m.mid(1);
    return blocs.join(QStringLiteral("\n\n"));
}

QStringList w_serveur_erreur_simple::messages() const
{
    QStringList textes;
    for (const recu& r : recus_)
        textes << r.message.mid(1);
    return textes;
}

QPoint w_serveur_erreur_simple::position(const QRect& affichee, const QRect& ecran, const QSize& taille)
{
    QPoint p = centre_sur(affichee, taille);
    // A window on display partly off screen must not take this one out of reach.
    if (ecran.isValid()) {
        p.setX(std::max(ecran.left(), std::min(p.x(), ecran.right() + 1 - taille.width())));
        p.setY(std::max(ecran.top(), std::min(p.y(), ecran.bottom() + 1 - taille.height())));
    }
    return p;
}

void w_serveur_erreur_simple::montrer(const QString& message, const serveur::ordre_rapport& ordre)
{
    // Every message stays while the window is shown (none is recorded elsewhere): the text
    // scrolls to the oldest. A report that comes late (its run was slow to hand it over) goes
    // below those of runs that started after its own.
    if (!isVisible())
        recus_.clear();
    const auto place = std::find_if(recus_.begin(), recus_.end(), [&](const recu& r) { return r.ordre <= ordre; });
    recus_.insert(place, {message, ordre});
    QStringList textes;
    for (const recu& r : recus_)
        textes << r.message;
    label_titre->setText(titre_de(textes.first()));
    label_message_justifie_centre->setText(texte_affiche(textes));
    ajuste_messages();
    if (isVisible()) {
        label_titre->repaint();
        label_message_justifie_centre->repaint();
        return;
    }
    QWidget* affichee = ui::fenetre_affichee();
    if (affichee) {
        const QScreen* s = affichee->screen();
        move(position(affichee->geometry(), s ? s->availableGeometry() : ecran_disponible(), size()));
        affichee->show();
    } else {
        move(position(ecran_disponible(), ecran_disponible(), size()));
    }
    show();
    raise();
    // Return answers "Close" at once, whichever window had the keyboard.
    activateWindow();
}

void w_serveur_erreur_simple::ajuste_messages()
{
    // The label takes the height of its text block; a block taller than the room scrolls, the
    // label then narrowed by the scroll bar.
    ui::label_centre* l = label_message_justifie_centre;
    const QSize place = zone_messages->size();
    l->resize(place.width(), place.height());
    const bool defile = l->hauteur_bloc() > place.height();
    if (defile) {
        l->resize(place.width() - zone_messages->verticalScrollBar()->sizeHint().width(), place.height());
        l->resize(l->width(), l->hauteur_bloc());
    }
    // Setting the policy lays the scroll bar out at once.
    zone_messages->setVerticalScrollBarPolicy(defile ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    zone_messages->verticalScrollBar()->setValue(0);
}

void w_serveur_erreur_simple::cacher() { hide(); }

void w_serveur_erreur_simple::bt_fermer_Action()
{
    serveur::hote& h = serveur::hote_courant();
    if (h.lancement_reel() == serveur::lancement_relance_rapport) {
        h.quitter_par_timer();
        return;
    }
    cacher();
}

void w_serveur_erreur_simple::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+A and Ctrl+C are the messages' whichever control has the keyboard.
    if (e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Copy)) {
        QCoreApplication::sendEvent(label_message_justifie_centre, e);
        return;
    }
    fenetre_serveur::keyPressEvent(e);
}

bool w_serveur_erreur_simple::quitte_au_clavier()
{
    w_serveur_seul::quitte_la_session();
    return true;
}

void w_serveur_erreur_simple::enterEvent(QEnterEvent* e)
{
    raise();
    unsetCursor();
    fenetre_serveur::enterEvent(e);
}

} // namespace ui_serveur
