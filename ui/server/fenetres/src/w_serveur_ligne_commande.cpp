#include "quorvane/ui/server/fenetres/w_serveur_ligne_commande.h"

#include "quorvane/server/serveur.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace ui_serveur {

namespace {
w_serveur_ligne_commande* instance_ligne_commande = nullptr;

QPlainTextEdit* zone_texte(QWidget* parent, const char* nom, const QRect& cadre)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(nom));
    t->setFont(police(12));
    t->setGeometry(cadre);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setTabChangesFocus(true);
    return t;
}
} // namespace

w_serveur_ligne_commande& w_serveur_ligne_commande::instance()
{
    if (!instance_ligne_commande)
        instance_ligne_commande = new w_serveur_ligne_commande();
    return *instance_ligne_commande;
}

bool w_serveur_ligne_commande::existe() { return instance_ligne_commande != nullptr; }

void w_serveur_ligne_commande::detruit()
{
    delete instance_ligne_commande;
    instance_ligne_commande = nullptr;
}

w_serveur_ligne_commande::w_serveur_ligne_commande()
    : fenetre_serveur(bibliotheque::genre_fenetre::echo)
{
    setObjectName(QStringLiteral("w_serveur_ligne_commande"));
    setFixedSize(640, 440);
    logo(this, QRect(20, 20, 64, 64));
    label_titre = etiquette(this, "label_titre", QStringLiteral("Quorvane\nLine command server"), 26, true,
                            rouge_emphase, QRect(94, 20, 522, 64));
    label_sous_titre = etiquette(this, "label_sous_titre", QStringLiteral("Command line and deduced parameters"), 16,
                                 true, Qt::black, QRect(20, 100, 600, 22));
    label_message = etiquette(this, "label_message",
                              QStringLiteral("displayed because of an option for the programmer of an client-application "
                                             "of the server function, previously selected in the screen \"Program a "
                                             "client of the server\""),
                              12, false, Qt::black, QRect(20, 122, 596, 33));
    label_message->setWordWrap(true);
    label_ligne_recue = etiquette(this, "label_ligne_recue", QStringLiteral("Commande line received at launch:"), 12,
                                  true, Qt::black, QRect(20, 166, 405, 20));
    ta_ligne_recue = zone_texte(this, "ta_ligne_recue", QRect(20, 187, 600, 61));
    label_ligne_decomposee = etiquette(this, "label_ligne_decomposee", QString(), 12, true, Qt::black,
                                       QRect(20, 250, 600, 136));
    label_ligne_decomposee->setWordWrap(true);
    ta_ligne_decomposee = zone_texte(this, "ta_ligne_decomposee", QRect(20, 271, 600, 114));
    bt_aide = bouton(this, "bt_aide", QStringLiteral("Help"), QRect(20, 398, 77, 22));
    pb_jauge = jauge_compte(this, QRect(109, 398, 316, 20));
    bt_stop = bouton_par_defaut(this, "bt_stop", QStringLiteral("Stop the tempo"), QRect(437, 398, 183, 20));
    cb_ne_plus_afficher = new QCheckBox(QStringLiteral("Do not show at upcoming launches"), this);
    cb_ne_plus_afficher->setObjectName(QStringLiteral("cb_ne_plus_afficher"));
    cb_ne_plus_afficher->setFont(police(13));
    cb_ne_plus_afficher->setGeometry(122, 454, 288, 20);
    bt_quitter = bouton(this, "bt_quitter", QStringLiteral("Quit"), QRect(422, 454, 78, 20));
    bt_quitter->hide();
    label_non_enregistre = etiquette(this, "label_non_enregistre",
                                     QStringLiteral("This choice could not be saved: it holds for this session only."),
                                     11, false, rouge_emphase, QRect(122, 421, 498, 16));
    label_non_enregistre->hide();
    timer_visualisation = new QTimer(this);
    timer_visualisation->setInterval(100);

    connect(timer_visualisation, &QTimer::timeout, this, &w_serveur_ligne_commande::tick);
    connect(bt_stop, &QPushButton::clicked, this, [this] { bt_stop_Action(); });
    connect(bt_quitter, &QPushButton::clicked, this, [this] { bt_quitter_Action(); });
    connect(cb_ne_plus_afficher, &QCheckBox::toggled, this, [this](bool coche) {
        // A failed write leaves the choice in force for this run; the window says so.
        label_non_enregistre->setVisible(!echo_.cb_ne_plus_afficher(coche));
    });
    for (QLabel* l : {label_titre, label_sous_titre, label_message})
        sur_appui(l, [this] { return stop_timer(); });
    connect(this, &fenetre_serveur::MouseDown, this, [this] { stop_timer(); });
    sur_appui(bt_aide, [this] {
        bt_aide_MouseDown();
        return true;
    });
}

void w_serveur_ligne_commande::applique()
{
    // A stopped or ended countdown never ticks again.
    if (!echo_.compte())
        timer_visualisation->stop();
    pb_jauge->setVisible(echo_.jauge_visible());
    pb_jauge->setValue(int(echo_.jauge() * 100.0 + 0.5));
    bt_stop->setText(echo_.legende_stop());
    bt_stop->setGeometry(echo_.gauche_stop(), 398, echo_.largeur_stop(), 20);
    const int haut = echo_.haut_choix();
    bt_quitter->move(422, haut);
    cb_ne_plus_afficher->move(122, haut);
    bt_quitter->setVisible(echo_.choix_visibles());
}

void w_serveur_ligne_commande::montre(const QString& recue, const QStringList& mots)
{
    ta_ligne_recue->setPlainText(recue);
    ta_ligne_decomposee->setPlainText(echo_ligne_commande::texte_mots(mots));
    label_ligne_decomposee->setText(echo_ligne_commande::texte_ligne_decomposee(mots.size()));
    ta_ligne_decomposee->setVisible(!mots.isEmpty());
    echo_.montre_et_attend();
    applique();
    montre_modale_centree();
    // Return goes to the stop button, not into a text area.
    bt_stop->setFocus();
    if (echo_.compte())
        timer_visualisation->start();
}

bool w_serveur_ligne_commande::montre_et_attend(const QString& recue, const QStringList& mots)
{
    QEventLoop boucle;
    connect(this, &w_serveur_ligne_commande::fermee, &boucle, &QEventLoop::quit);
    montre(recue, mots);
    if (!echo_.ferme())
        boucle.exec();
    return quitte_;
}

void w_serveur_ligne_commande::tick()
{
    const suite_fenetre s = echo_.tick();
    applique();
    if (s == suite_fenetre::fermer)
        ferme();
}

bool w_serveur_ligne_commande::stop_timer()
{
    if (!echo_.stop_timer())
        return false;
    timer_visualisation->stop();
    applique();
    return true;
}

void w_serveur_ligne_commande::bt_stop_Action()
{
    if (echo_.bt_stop() == suite_fenetre::fermer)
        ferme();
    else
        applique();
}

void w_serveur_ligne_commande::bt_quitter_Action()
{
    if (echo_.bt_quitter() == suite_fenetre::fermer) {
        quitte_ = true;
        ferme();
    }
}

bool w_serveur_ligne_commande::quitte_au_clavier()
{
    // "Quit", reached at once: nothing of the command line runs.
    stop_timer();
    bt_quitter_Action();
    return true;
}

void w_serveur_ligne_commande::bt_aide_MouseDown()
{
    stop_timer();
    if (choisit_menu({{QStringLiteral("Consult the documentation online")}}, bt_aide) == 0)
        serveur::serveur_lance_doc_html(QString());
}

void w_serveur_ligne_commande::ferme()
{
    timer_visualisation->stop();
    fermeture_permise = true;
    hide();
    emit fermee();
}

} // namespace ui_serveur
