#include "quorvane/ui/pages/serveur_parametrer/csp_serveur_parametrer.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/server/serveur.h"
#include "quorvane/ui/server/fenetres/commun.h"
#include "quorvane/ui/server/fenetres/w_serveur_documentation.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/w_formation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <iterator>
#include <utility>

using ui_serveur::lien;
using ui_serveur::police;

namespace {

QLabel* label(QWidget* p, const char* nom, const QString& t, const QRect& r, int px = 13)
{
    return ui_serveur::etiquette(p, nom, t, px, true, Qt::black, r);
}

bool formation_visible() { return ui::w_formation::existe() && ui::w_formation::instance().isVisible(); }

const QString fois_prochaine = QStringLiteral("This setting will be repeated over the next launch of the software.");
const QString par_ligne_commande = QStringLiteral("For even greater dependability, run the server by command line!");

// The launch mode each row of the next-launch pop-up sets, in row order; the last row, instant
// server execution, sets none.
constexpr int64_t modes_prochain_lancement[] = {serveur::lancement_toutes_fonctions, serveur::lancement_previsu,
                                                serveur::lancement_serveur_seul};

} // namespace

namespace serveur_parametrer {
void inscrit_page()
{
    ui::inscrit_page(ui::page_serveur_parametrer, [](QWidget* parent) {
        auto* p = new csp_serveur_parametrer(parent);
        p->ouvre();
        return p;
    });
}
} // namespace serveur_parametrer

QStringList csp_serveur_parametrer::lignes_prochain_lancement()
{
    return {QStringLiteral("in all features permanent execution, including server and operator interface"),
            QStringLiteral("in single server permanent execution, with temporized window at launching"),
            QStringLiteral("in single server permanent execution, without window when launching"),
            QStringLiteral("in instant server execution")};
}

QList<csp_serveur_parametrer::ligne_rapport> csp_serveur_parametrer::lignes_erreur_hors_transcription()
{
    return {{QStringLiteral("register it, then display it in a timed window on the server screen"),
             serveur::rapport_montre_un_temps},
            {QStringLiteral("register it, then display it in a permanent window on the server screen"),
             serveur::rapport_montre_jusqu_a_fermeture},
            {QStringLiteral("register it in history without display immediately"), serveur::rapport_enregistre_seul},
            {QStringLiteral("display a simplified message on the server screen"), serveur::rapport_message_simple}};
}

csp_serveur_parametrer::csp_serveur_parametrer(QWidget* parent) : ui::classe_page(parent)
{
    setObjectName(QStringLiteral("csp_serveur_parametrer"));
    setFixedSize(640, 400);
    label_titre = ui_serveur::etiquette(this, "label_titre", QStringLiteral("Transcribe from another software"), 24,
                                        true, ui_serveur::rouge_emphase, QRect(12, 4, 621, 34));
    lien_1_a_quoi_ca_sert = lien(this, "lien_1_a_quoi_ca_sert", QStringLiteral("A server? What is the goal?"),
                                 QRect(40, 41, 230, 20));
    lien_2_comment_ca_fonctionne = lien(this, "lien_2_comment_ca_fonctionne",
                                        QStringLiteral("How does this server work?"), QRect(330, 41, 254, 20));
    lien_3_comment_aller_plus = lien(this, "lien_3_comment_aller_plus", QStringLiteral("How to go further?"),
                                     QRect(240, 65, 176, 20));
    auto* separation = new QLabel(this);
    separation->setObjectName(QStringLiteral("Rectangle1"));
    separation->setGeometry(100, 99, 440, 4);
    ui_serveur::colore_fond(separation, QColor(0x64, 0x64, 0x64));
    label_sous_titre = ui_serveur::etiquette(this, "label_sous_titre", QStringLiteral("Set the server function"), 18,
                                             true, Qt::black, QRect(20, 115, 355, 27));
    label_prochain_lancement = label(this, "label_prochain_lancement",
                                     QStringLiteral("At the next launches of Quorvane, run it:"), QRect(20, 146, 400, 18));
    popup_prochain_lancement = new QComboBox(this);
    popup_prochain_lancement->setObjectName(QStringLiteral("popup_prochain_lancement"));
    popup_prochain_lancement->setFont(police(13, true));
    popup_prochain_lancement->setGeometry(20, 166, 600, 22);
    label_erreur_hors_resultat = label(this, "label_erreur_hors_resultat",
                                       QStringLiteral("In case of server error that cannot be reported in results:"),
                                       QRect(20, 252, 600, 18));
    popup_erreur_hors_transcription = new QComboBox(this);
    popup_erreur_hors_transcription->setObjectName(QStringLiteral("popup_erreur_hors_transcription"));
    popup_erreur_hors_transcription->setFont(police(13, true));
    popup_erreur_hors_transcription->setGeometry(20, 272, 600, 22);
    lien_w_erreur = lien(this, "lien_w_erreur", QStringLiteral("Error history"), QRect(20, 307, 153, 20));
    const ui_serveur::liens_serveur liens =
        ui_serveur::liens_dossiers_documentation(this, QRect(20, 332, 136, 20), QRect(265, 332, 355, 20));
    lien_dossiers = liens.dossiers;
    lien_serveur_documentation = liens.documentation;
    bt_aide = new QPushButton(QStringLiteral("Help"), this);
    bt_aide->setObjectName(QStringLiteral("bt_aide"));
    bt_aide->setFont(police(13, true));
    bt_aide->setGeometry(20, 360, 77, 22);
    lien_programmer_un_client = lien(this, "lien_programmer_un_client",
                                     QStringLiteral("Program a client of the server"), QRect(354, 360, 266, 20), true);

    // Filling the pop-ups selects their rows without any change handling.
    {
        globales_generiques::changement_interne_garde garde;
        const QStringList lignes = lignes_prochain_lancement();
        for (qsizetype i = 0; i < lignes.size(); ++i)
            popup_prochain_lancement->addItem(lignes[i], i < qsizetype(std::size(modes_prochain_lancement))
                                                             ? QVariant::fromValue<qlonglong>(modes_prochain_lancement[i])
                                                             : QVariant());
        selectionne_lancement_en_cours();
        for (const ligne_rapport& l : lignes_erreur_hors_transcription())
            popup_erreur_hors_transcription->addItem(l.texte, QVariant::fromValue<qlonglong>(l.rapport));
        const int rang = popup_erreur_hors_transcription->findData(
            QVariant::fromValue<qlonglong>(serveur::serveur_rapport_type.load()));
        if (rang >= 0)
            popup_erreur_hors_transcription->setCurrentIndex(rang);
    }
    connect(popup_prochain_lancement, &QComboBox::currentIndexChanged, this,
            &csp_serveur_parametrer::popup_prochain_lancement_Change);
    connect(popup_erreur_hors_transcription, &QComboBox::currentIndexChanged, this,
            &csp_serveur_parametrer::popup_erreur_hors_transcription_Change);

    connect(lien_w_erreur, &ui::label_lien::Action, this, [] {
        serveur::definit_vt_serv_erreurs_liste_comment_montrer(serveur::rapport_montre_jusqu_a_fermeture);
        serveur::ft_serv_erreur_affiche_w_erreurs_liste();
    });
    connect(lien_programmer_un_client, &ui::label_lien::Action, this,
            [] { ui::hote_montrer(ui::page_serveur_programmer, 1); });
    const auto doc = [](int64_t page) {
        return [page] { ui_serveur::w_serveur_documentation::instance().montre(page, ui_serveur::w_serveur_documentation::origine_page::lien); };
    };
    connect(lien_1_a_quoi_ca_sert, &ui::label_lien::MouseDown, this, doc(1));
    connect(lien_2_comment_ca_fonctionne, &ui::label_lien::MouseDown, this, doc(2));
    connect(lien_3_comment_aller_plus, &ui::label_lien::MouseDown, this, doc(3));
    ui_serveur::sur_appui(bt_aide, [this] {
        ui::gere_bouton_aide(bt_aide, this);
        return true;
    });
    ui_serveur::w_serveur_documentation::maj_w_formation = [this](int64_t n) { maj_w_formation(n); };
}

csp_serveur_parametrer::~csp_serveur_parametrer() { ui_serveur::w_serveur_documentation::maj_w_formation = {}; }

void csp_serveur_parametrer::selectionne_lancement_en_cours()
{
    int64_t mode = serveur::hote_courant().lancement_selon_preferences_operateur();
    if (mode == serveur::lancement_sans_reglages)
        mode = serveur::lancement_toutes_fonctions;
    const int rang = popup_prochain_lancement->findData(QVariant::fromValue<qlonglong>(mode));
    if (rang >= 0)
        popup_prochain_lancement->setCurrentIndex(rang);
    else
        bibliotheque::msgdebug(QStringLiteral("Erreur en csp_serveur_parametrer:popup_prochain_lancement.open"));
}

void csp_serveur_parametrer::popup_prochain_lancement_Change(int rang)
{
    if (globales_generiques::Changement_interne.load() != 0 || rang < 0)
        return;
    serveur::hote& app = serveur::hote_courant();
    const QVariant choisi = popup_prochain_lancement->itemData(rang);
    if (!choisi.isValid()) {
        ui::dialogue().message(QStringLiteral(
            "The execution in instant server mode will not result from the selected menu item, but from a launch of "
            "Quorvane by a command line with instructions parameters. The results will then be obtained:\n- either "
            "in a file;\n- either in the clipboard;\n- either the standard StdOut output;\nwithout Quorvane is so far "
            "launched in permanent execution.\n\nIt is also possible to double click an instructions file, but this "
            "operation will launch or maintain Quorvane in permanent execution."));
        // Back to the row of the mode in force, whose own handling then runs in full.
        if (app.lancement_selon_preferences_operateur() == serveur::lancement_sans_reglages)
            app.definit_lancement_selon_preferences_operateur(serveur::lancement_toutes_fonctions);
        selectionne_lancement_en_cours();
        return;
    }
    const int64_t mode = choisi.toLongLong();
    const QString eol2 = bibliotheque::eol(2);
    QString explication;
    switch (mode) {
    case serveur::lancement_toutes_fonctions:
        explication = QStringLiteral("After upcoming launches of Quorvane, the server directory will be scanned in the "
                                     "background, all actions of this operator remaining possible by the currently "
                                     "visible operator interface.")
            + eol2 + fois_prochaine;
        break;
    case serveur::lancement_previsu:
        explication = QStringLiteral("At the upcoming launches of Quorvane, the instructions folder will be scanned "
                                     "without operator interface, so no risk of inadvertent shutdown. A timed window "
                                     "will signal the launch to the operator and allow him to change this parameter "
                                     "setting to launch all functions.")
            + eol2 + fois_prochaine + eol2 + par_ligne_commande;
        break;
    case serveur::lancement_serveur_seul:
        explication = QStringLiteral("At the upcoming launches of Quorvane, the instructions folder will be scanned "
                                     "without operator interface, thus minimizing the risk of stopping "
                                     "inadvertently.\n\nHowever, a click on the dock icon will allow to change this "
                                     "setting to launch all functions.\n")
            + eol2 + fois_prochaine + eol2 + par_ligne_commande;
        break;
    default: return;
    }
    app.definit_lancement_selon_preferences_operateur(mode);
    if (formation_visible())
        ui::dialogue().message(explication);
    serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte);
}

void csp_serveur_parametrer::popup_erreur_hors_transcription_Change(int rang)
{
    if (globales_generiques::Changement_interne.load() != 0 || rang < 0)
        return;
    const int64_t rapport = popup_erreur_hors_transcription->itemData(rang).toLongLong();
    const QString debut = QStringLiteral("After choice of this option, a server error will bring;\n- the record of an "
                                         "error message in the error history;\n- the display of a ");
    QString explication;
    if (rapport == serveur::rapport_montre_un_temps)
        explication = debut + QStringLiteral("timed window for visualization and management of this history.");
    else if (rapport == serveur::rapport_montre_jusqu_a_fermeture)
        explication = debut + QStringLiteral("permanent window for visualization and management of this history.");
    else if (rapport == serveur::rapport_message_simple)
        explication = QStringLiteral("After choice of this option, a server error will result in a simplified error "
                                     "window, without writing to the history.");
    if (!explication.isEmpty() && formation_visible())
        ui::dialogue().message(explication);
    serveur::serveur_rapport_type = rapport;
    serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte);
}

void csp_serveur_parametrer::maj_w_formation(int64_t n)
{
    maj_formation(ui::mouvement_formation::debut);
    for (int64_t i = 0; i < n; ++i)
        maj_formation(ui::mouvement_formation::suivant);
    if (ui::w_formation::existe())
        ui::w_formation::instance().maj(1);
}

void csp_serveur_parametrer::init_formation_page(QString& texte, QString& url)
{
    texte = QStringLiteral("This tab allows to set the server function of Quorvane, which puts this software at the "
                           "service of another software acting as customer\n\nThis client has the burden of generating "
                           "instructions then to save them in a file or to communicate them to Quorvane by command "
                           "line.\n\nThese instructions will then be executed and results will be made available to "
                           "the client by different ways.");
    url.clear();
}

void csp_serveur_parametrer::init_formation_controles()
{
    const QString clic = QStringLiteral(
        "\n\nClick on this link if it is not already done, move the window that opens to fix it at the desired "
        "location on your screen, modify its dimensions if necessary, click inside to place its content in the "
        "clipboard or go on.");
    ajout_controle_formation(lien_1_a_quoi_ca_sert,
                             QStringLiteral("This link opens a window that explains what allows the \"server\" function "
                                            "of Quorvane.")
                                 + clic,
                             QStringLiteral("utiliser/serveur.html"));
    ajout_controle_formation(lien_2_comment_ca_fonctionne,
                             QStringLiteral("This link opens or updates a window that briefly explains how works the "
                                            "\"server\" function of Quorvane.")
                                 + clic,
                             QStringLiteral("utiliser/serveur.html#principes"));
    ajout_controle_formation(
        lien_3_comment_aller_plus,
        QStringLiteral("This link displays or updates a window that briefly explains how to go beyond the "
                       "documentation, by the aids provided by Quorvane, in the implementation of its \"server\" "
                       "function.\n\nIt then prompts to use Quorvane's self-learning mode and enables it if it isn't "
                       "already."),
        QStringLiteral("utiliser/serveur.html#plus_loin"));
    ajout_controle_formation(
        popup_prochain_lancement,
        QStringLiteral("This menu allows to specialize Quorvane that the upcoming launches, only the server function is "
                       "launched. Optionally, a time window can be displayed to advertise this choice and possibly "
                       "change it.\nThe traditional launch can also be obtained by pressing the \"CTRL\" key during the "
                       "launch, and then at any time by clicking the icon in the dock.\n\nFinally, it is possible to "
                       "launch the server function of Quorvane in other ways by command line."),
        QString());
    ajout_controle_formation(
        popup_erreur_hors_transcription,
        QStringLiteral("When an error is generated by transcription (eg, when a character to be encoded is not "
                       "acceptable in the symbology to obtain), this error is reported in the transcription result and "
                       "its treatment is left to the client-software.\n\nBut when an error occurs due to server "
                       "function, this error can be displayed immediately or stored for immediate or not display in a "
                       "window historical mistakes. This menu lets you choose between these possibilities."),
        QString());
    ajout_controle_formation(
        lien_w_erreur,
        QStringLiteral("This link opens the history window of the errors that have not been recorded in a results "
                       "file.\n\nWhen Quorvane is closed, a purge of this history will be automatically performed, the "
                       "number of errors keep being configurable in the window.\n\nThe display conditions of this "
                       "window if not fatal error can be selected in the tab \"Transcribe from another software: Set "
                       "the server function\"."),
        QStringLiteral("utiliser/serveur.html#erreurs"));
    for (const auto& [controle, aide] : {std::pair{lien_dossiers, ui_serveur::aide_lien_dossiers()},
                                         std::pair{lien_serveur_documentation, ui_serveur::aide_lien_documentation()}})
        ajout_controle_formation(controle, aide.explication, aide.url);
    ajout_controle_formation(
        lien_programmer_un_client,
        QStringLiteral("This link opens a screen for the person in charge of programming the client-software.\nHe will "
                       "find there:\n- programmable examples of instructions as files or command lines;\n- the "
                       "\"paths\" to launch Quorvane, communicate instructions and retrieve results;\n- summary "
                       "informations, that he can supplement by an online documentation;\n- and a link to rapid "
                       "assessment software whose sources are provided."),
        QString());
    ajout_controle_formation(bt_aide,
                             QStringLiteral("This button displays or hides the various proposed aid to understanding "
                                            "the current screen:\r- this window of self-learning;\r- a contextual help "
                                            "based on the cursor position;\r- the documentation online."),
                             QString());
}
