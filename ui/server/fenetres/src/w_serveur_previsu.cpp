#include "quorvane/ui/server/fenetres/w_serveur_previsu.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace ui_serveur {

w_serveur_previsu::w_serveur_previsu(bool par_commutateur)
    : fenetre_serveur(bibliotheque::genre_fenetre::previsu_lancement)
{
    setObjectName(QStringLiteral("w_serveur_previsu"));
    setFixedSize(640, 440);
    logo(this, QRect(20, 20, 64, 64));
    label_titre = etiquette(this, "label_titre", QStringLiteral("Quorvane\nFolder scan server"), 26, true,
                            rouge_emphase, QRect(94, 21, 522, 75));
    label_sous_titre = etiquette(this, "label_sous_titre",
                                 QStringLiteral("Launch in mode single server with time window"), 16, true, Qt::black,
                                 QRect(20, 100, 600, 22));
    label_message = etiquette(this, "label_message", texte_message_previsu(par_commutateur), 12, false, Qt::black,
                              QRect(20, 130, 596, 156));
    label_message->setWordWrap(true);

    const auto groupe = [this](const char* nom, const QString& titre, const QRect& cadre) {
        auto* g = new QGroupBox(titre, this);
        g->setObjectName(QLatin1String(nom));
        g->setFont(police(13, true));
        g->setGeometry(cadre);
        return g;
    };
    const auto radio = [](QGroupBox* g, const char* nom, const QString& texte, const QRect& cadre) {
        auto* r = new QRadioButton(texte, g);
        r->setObjectName(QLatin1String(nom));
        r->setFont(police(13));
        // Frames are given in the window; the radio lives in its group box.
        r->setGeometry(cadre.translated(-g->x(), -g->y()));
        return r;
    };
    gb_lancer = groupe("gb_lancer", QStringLiteral("Launching"), QRect(20, 301, 249, 82));
    radio_lancer[0] = radio(gb_lancer, "radio_lancer_0", QStringLiteral("start with operator interface"),
                            QRect(33, 327, 226, 20));
    radio_lancer[1] = radio(gb_lancer, "radio_lancer_1", QStringLiteral("start without operator interface"),
                            QRect(33, 354, 233, 20));
    radio_lancer[1]->setChecked(true);
    gb_memoriser = groupe("gb_memoriser", QStringLiteral("Memorizing"), QRect(281, 301, 339, 82));
    radio_memoriser[0] = radio(gb_memoriser, "radio_memoriser_0",
                               QStringLiteral("memorize this choice for future launches"), QRect(294, 327, 320, 20));
    radio_memoriser[1] = radio(gb_memoriser, "radio_memoriser_1", QStringLiteral("just for this launch"),
                               QRect(294, 354, 309, 20));
    radio_memoriser[1]->setChecked(true);

    bt_aide = bouton(this, "bt_aide", QStringLiteral("Help"), QRect(20, 398, 77, 22));
    pb_jauge = jauge_compte(this, QRect(109, 398, 316, 20));
    bt_quitter = bouton_par_defaut(this, "bt_quitter", QStringLiteral("Stop the tempo"), QRect(437, 398, 183, 20));
    timer_visualisation = new QTimer(this);
    timer_visualisation->setInterval(100);

    connect(timer_visualisation, &QTimer::timeout, this, &w_serveur_previsu::tick);
    connect(bt_quitter, &QPushButton::clicked, this, [this] {
        lit_radios();
        suite(previsu_.bt_quitter());
    });
    for (QLabel* l : {label_titre, label_sous_titre, label_message})
        sur_appui(l, [this] { return stop_timer(); });
    connect(this, &fenetre_serveur::MouseDown, this, [this] { stop_timer(); });
    sur_appui(bt_aide, [this] {
        stop_timer();
        QList<ligne_menu> lignes;
        for (const QString& t : previsu_lancement::items_aide())
            lignes.append({t});
        const qsizetype choix = choisit_menu(lignes, bt_aide);
        choix_aide(choix < 0 ? previsu_lancement::item_aide::aucun : previsu_lancement::item_aide(choix));
        return true;
    });
}

void w_serveur_previsu::lit_radios()
{
    previsu_.radio_lancer = radio_lancer[0]->isChecked() ? 0 : 1;
    previsu_.radio_memoriser = radio_memoriser[0]->isChecked() ? 0 : 1;
}

void w_serveur_previsu::applique()
{
    if (!previsu_.compte())
        timer_visualisation->stop();
    pb_jauge->setVisible(previsu_.jauge_visible());
    pb_jauge->setValue(int(previsu_.jauge() * 100.0 + 0.5));
    bt_quitter->setText(previsu_.legende_bouton());
    bt_quitter->setGeometry(previsu_.gauche_bouton(), 398, previsu_.largeur_bouton(), 20);
}

void w_serveur_previsu::suite(suite_fenetre s)
{
    applique();
    if (s != suite_fenetre::fermer)
        return;
    timer_visualisation->stop();
    fermeture_permise = true;
    hide();
    emit fin();
}

void w_serveur_previsu::montre()
{
    previsu_.montre();
    applique();
    montre_modale_centree();
    bt_quitter->setFocus();
    if (previsu_.compte())
        timer_visualisation->start();
}

void w_serveur_previsu::montre_et_attend()
{
    QEventLoop boucle;
    connect(this, &w_serveur_previsu::fin, &boucle, &QEventLoop::quit);
    montre();
    if (!previsu_.ferme())
        boucle.exec();
}

void w_serveur_previsu::tick()
{
    lit_radios();
    suite(previsu_.tick());
}

bool w_serveur_previsu::stop_timer()
{
    if (!previsu_.stop_timer())
        return false;
    timer_visualisation->stop();
    applique();
    return true;
}

bool w_serveur_previsu::quitte_au_clavier()
{
    // The application's quit, reached at once: the countdown stops and nothing is launched.
    stop_timer();
    quitte_ = true;
    suite(suite_fenetre::fermer);
    return true;
}

void w_serveur_previsu::choix_aide(previsu_lancement::item_aide item)
{
    lit_radios();
    timer_visualisation->stop();
    suite(previsu_.choix_aide(item));
}

} // namespace ui_serveur
