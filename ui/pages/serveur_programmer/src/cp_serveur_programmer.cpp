#include "quorvane/ui/pages/serveur_programmer/cp_serveur_programmer.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/dialogues.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/files/types_fichiers.h"
#include "quorvane/server/parametre.h"
#include "quorvane/server/serveur.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/server/fenetres/commun.h"
#include "quorvane/ui/server/programmation_client.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/places_controles.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/voisins_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

using ui_serveur::police;
namespace ps = ui_serveur;

namespace {

QList<ps::ligne_menu> lignes_de(const QList<ps::rangee_menu>& rangees)
{
    QList<ps::ligne_menu> l;
    for (const ps::rangee_menu& r : rangees)
        l.append({r.texte, r.niveau});
    return l;
}

// The chosen row; none when the menu was dismissed.
const ps::rangee_menu* rangee_de(const QList<ps::rangee_menu>& rangees, qsizetype rang)
{
    return rang >= 0 && rang < rangees.size() ? &rangees[rang] : nullptr;
}

void copie(const QString& texte)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(texte);
}

QObject* fenetre_principale() { return ui::w_main::existe() ? &ui::w_main::instance() : nullptr; }

// The note of the allowed characters follows the mouse while the button is held on the link.
class suivi_note : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton))
            ui::w_post_it::instance().suit_le_curseur();
        return QObject::eventFilter(o, e);
    }
};

} // namespace

namespace serveur_programmer {
void inscrit_page()
{
    ui::inscrit_page(ui::page_serveur_programmer, [](QWidget* parent) {
        auto* p = new cp_serveur_programmer(parent);
        // The goal text is the options page's; the allowed characters start from the coding
        // page's text of accepted data.
        p->mention_objectif = [] {
            const ui::voisins_pages& v = ui::pages_voisines();
            return v.mention_objectif_eol_syntaxe ? v.mention_objectif_eol_syntaxe() : QString();
        };
        p->montre_caracteres_acceptables = [] {
            const ui::voisins_pages& v = ui::pages_voisines();
            ui::csp_partage_un::montre_caracteres_acceptables(
                v.codage_caracteres_acceptes ? v.codage_caracteres_acceptes() : QString(),
                transcription_partage::numero_codage_appli.load());
        };
        p->ouvre();
        // The Server menu's "Execute an instructions file" is this page's test run.
        ui::voisins_fenetre().executer_fichier_instructions = [p] { p->executer_fichier_instructions(); };
        return p;
    });
}
} // namespace serveur_programmer

cp_serveur_programmer::cp_serveur_programmer(QWidget* parent) : ui::classe_page(parent)
{
    setObjectName(QStringLiteral("cp_serveur_programmer"));
    setFixedSize(640, 430);
    cree_controles();
    relie_controles();
}

// The controls at their places, in the order of creation (the stacking and the first tab chain).
void cp_serveur_programmer::cree_controles()
{
    using enum ui::sorte_controle;
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment haut = Qt::AlignLeft | Qt::AlignTop;
    const auto label = ui::nouveau<QLabel>;
    const auto bouton_menu = [](const char* texte, QWidget* parent) {
        return new QPushButton(QString::fromLatin1(texte) + QStringLiteral("  \u25BE"), parent);
    };
    // The group's controls are placed in page coordinates; G reads the group its row makes.
    QGroupBox* const& G = gb_obtention;
    const auto g = [](int x, int y, int w, int h) { return QRect(x - 12, y - 42, w, h); };

    const ui::place_controle places[] = {
        {.controle = label_titre = label("Program a client of the server", this), .place = {12, 6, 524, 29},
         .sorte = titre, .alignement = haut, .couleur = ps::rouge_emphase, .nom = "label_titre"},
        {.controle = gb_obtention =
             new QGroupBox(QStringLiteral("Obtain an example of instructions file or command line params"), this),
         .place = {12, 42, 614, 250}, .sorte = police_page, .nom = "gb_obtention"},
        // Five lines high (ISBN's header option wraps beside the links), down to the client number row.
        {.controle = label_objectif = new QLabel(G), .place = g(19, 62, 431, 80), .sorte = etiquette,
         .alignement = haut, .couleur = ps::rouge_emphase, .nom = "label_objectif"},
        {.controle = lien_objectif_codage = new ui::label_lien(G), .place = g(463, 64, 151, 20), .sorte = lien,
         .alignement = droite, .texte = QStringLiteral("Set the coding"), .nom = "lien_objectif_codage"},
        {.controle = lien_objectif_options = new ui::label_lien(G), .place = g(454, 89, 160, 20), .sorte = lien,
         .alignement = droite, .texte = QStringLiteral("Set the options"), .nom = "lien_objectif_options"},
        {.controle = lien_caracteres_acceptables = new ui::label_lien(G), .place = g(459, 114, 155, 20),
         .sorte = lien, .alignement = droite, .texte = QStringLiteral("Allowed chars"),
         .nom = "lien_caracteres_acceptables"},
        {.controle = label_numero_client = label("Process-client number", G), .place = g(12, 143, 183, 20),
         .sorte = etiquette, .alignement = droite, .couleur = Qt::black, .nom = "label_numero_client"},
        {.controle = tf_numero_client = new ui::textfield_entier_positif(G), .place = g(199, 142, 90, 22),
         .sorte = champ, .alignement = Qt::AlignRight, .nom = "tf_numero_client"},
        {.controle = label_info_a_coder = label("Data to code\n1 line = 1 barcode", G), .place = g(16, 182, 156, 36),
         .sorte = etiquette, .alignement = droite, .couleur = Qt::black, .nom = "label_info_a_coder"},
        {.controle = ta_info_a_coder = new ui::zone_donnees(G, true),   // one datum a line
         .place = g(177, 182, 226, 39), .sorte = champ, .nom = "ta_info_a_coder"},
        {.controle = label_codage = label("Encoding", G), .place = g(20, 233, 74, 20), .sorte = etiquette,
         .alignement = droite, .couleur = Qt::black, .nom = "label_codage"},
        {.controle = popup_encodage = new QComboBox(G), .place = g(98, 232, 516, 22), .sorte = police_page,
         .nom = "popup_encodage"},
        {.controle = label_fin_ligne = label("End of line", G), .place = g(12, 262, 83, 20), .sorte = etiquette,
         .alignement = droite, .couleur = Qt::black, .nom = "label_fin_ligne"},
        {.controle = popup_fin_ligne = new QComboBox(G), .place = g(99, 261, 330, 22), .sorte = police_page,
         .nom = "popup_fin_ligne"},
        {.controle = bt_obtenir_exemples = bouton_menu("Obtain an example", G), .place = g(437, 261, 179, 22),
         .sorte = police_page, .nom = "bt_obtenir_exemples"},

        {.controle = bt_programmer = bouton_menu("Program a client", this), .place = {20, 303, 180, 22},
         .sorte = police_page, .nom = "bt_programmer"},
        {.controle = bt_obtenir_autres = bouton_menu("Obtain further information", this),
         .place = {369, 303, 249, 22}, .sorte = police_page, .nom = "bt_obtenir_autres"},
        {.controle = cb_afficher_ligne_commande =
             new QCheckBox(QStringLiteral("Display the command line at launching"), this),
         .place = {20, 334, 339, 20}, .sorte = police_page, .nom = "cb_afficher_ligne_commande"},
        {.controle = lien_exemples_evaluation = new ui::label_lien(this), .place = {359, 334, 259, 20}, .sorte = lien,
         .alignement = droite, .texte = QStringLiteral("Softwares for rapid evaluation"),
         .nom = "lien_exemples_evaluation"},
    };
    ui::place_controles(places);
    // The two server links both server pages carry, made and wired by the server's helper.
    const ps::liens_serveur liens =
        ps::liens_dossiers_documentation(this, QRect(20, 358, 136, 20), QRect(263, 362, 355, 20));
    lien_dossiers = liens.dossiers;
    lien_serveur_documentation = liens.documentation;
    const ui::place_controle places_bas[] = {
        {.controle = bt_aide = bouton_menu("Help", this), .place = {20, 390, 77, 22}, .sorte = police_page,
         .nom = "bt_aide"},
        {.controle = lien_revenir = new ui::label_lien(this), .place = {376, 390, 242, 20}, .sorte = lien,
         .alignement = droite, .texte = QStringLiteral("Go back to the previous tab"), .nom = "lien_revenir"},
    };
    ui::place_controles(places_bas);

    label_objectif->setWordWrap(true);
    tf_numero_client->nb_maxi_chiffres = 9;
    tf_numero_client->nature = QStringLiteral("a process number");
    tf_numero_client->valeur_mini = 1;
    tf_numero_client->alerte_mini = false;
    tf_numero_client->setText(QStringLiteral("1"));
    tf_numero_client->ouvrir();
    ta_info_a_coder->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ta_info_a_coder->setTabChangesFocus(false);

    globales_generiques::changement_interne_garde garde;
    for (const ps::rangee_encodage& r : ps::rangees_encodage())
        popup_encodage->addItem(r.libelle, r.code);
    popup_encodage->setCurrentIndex(0);
    for (const ps::rangee_fin_ligne& r : ps::rangees_fin_ligne())
        popup_fin_ligne->addItem(r.libelle, r.etiquette);
    popup_fin_ligne->setCurrentIndex(0);
    cb_afficher_ligne_commande->setChecked(serveur::serveur_afficher_ligne_commande.load() != 0);
}

// The controls' signals to the page's handlers.
void cp_serveur_programmer::relie_controles()
{
    connect(popup_encodage, &QComboBox::currentIndexChanged, this, [this] { popup_encodage_Change(); });
    // A row reached from the keyboard is held to the encoding's rule too.
    connect(popup_fin_ligne, &QComboBox::currentIndexChanged, this, [this](int rang) {
        if (rang >= 0 && !ps::fin_ligne_permise(encodage_choisi(), etiquette_fin_ligne()))
            suit_encodage();
    });
    ps::sur_appui(popup_fin_ligne, [this] {
        popup_fin_ligne_MouseDown();
        return true;
    });
    connect(cb_afficher_ligne_commande, &QCheckBox::toggled, this, [](bool coche) {
        if (globales_generiques::Changement_interne.load() > 0)
            return;
        // The setting holds for this run even when the file cannot be written (the server says so).
        ps::definit_afficher_ligne_commande(coche);
    });
    connect(lien_objectif_codage, &ui::label_lien::Action, this, [] { ui::hote_montrer(ui::page_objectif_codage, 1); });
    connect(lien_objectif_options, &ui::label_lien::Action, this,
            [] { ui::hote_montrer(ui::page_objectif_options, 1); });
    connect(lien_caracteres_acceptables, &ui::label_lien::MouseDown, this, [this] {
        if (montre_caracteres_acceptables)
            montre_caracteres_acceptables();
    });
    lien_caracteres_acceptables->installEventFilter(new suivi_note(lien_caracteres_acceptables));
    connect(lien_caracteres_acceptables, &ui::label_lien::MouseUp, this, [] { ui::w_post_it::instance().close(); });
    connect(lien_revenir, &ui::label_lien::Action, this,
            [] { ui::hote_montrer(ui::hote_contenu_onglet_precedent(), 1); });
    connect(lien_exemples_evaluation, &ui::label_lien::Action, this,
            [] { bibliotheque::lance_html_racine_site(QStringLiteral("telecharger/exemples_clients_Quorvane.html")); });
    ps::sur_appui(bt_aide, [this] {
        ui::gere_bouton_aide(bt_aide, this);
        return true;
    });
    ps::sur_appui(bt_obtenir_exemples, [this] {
        action_exemples(ps::choisit_menu(lignes_de(ps::menu_exemples()), bt_obtenir_exemples));
        return true;
    });
    ps::sur_appui(bt_obtenir_autres, [this] {
        action_autres(ps::choisit_menu(lignes_de(ps::menu_autres()), bt_obtenir_autres));
        return true;
    });
    ps::sur_appui(bt_programmer, [this] {
        lance_action(
            rangee_de(ps::menu_documentation(), ps::choisit_menu(lignes_de(ps::menu_documentation()), bt_programmer)));
        return true;
    });
}

void cp_serveur_programmer::showEvent(QShowEvent* e)
{
    ui::classe_page::showEvent(e);
    serveur::serveur_reprend_reglages_changes();
    globales_generiques::changement_interne_garde garde;
    cb_afficher_ligne_commande->setChecked(serveur::serveur_afficher_ligne_commande.load() != 0);
}

void cp_serveur_programmer::maj_depuis(ui::genre_maj genre)
{
    using enum ui::genre_maj;
    const bool suit_options = genre == init || genre == pref || genre == etat || genre == codage || genre == options;
    if (suit_options && mention_objectif)
        label_objectif->setText(mention_objectif());
}

QString cp_serveur_programmer::etiquette_fin_ligne() const { return popup_fin_ligne->currentData().toString(); }
QString cp_serveur_programmer::encodage_choisi() const { return popup_encodage->currentData().toString(); }

void cp_serveur_programmer::popup_encodage_Change()
{
    if (globales_generiques::Changement_interne.load() > 0)
        return;
    suit_encodage();
}

void cp_serveur_programmer::suit_encodage()
{
    const QString etiquette = ps::fin_ligne_apres_choix_encodage(encodage_choisi(), etiquette_fin_ligne());
    if (const int rang = popup_fin_ligne->findData(etiquette); rang >= 0)
        popup_fin_ligne->setCurrentIndex(rang);
}

void cp_serveur_programmer::popup_fin_ligne_MouseDown()
{
    QList<ps::ligne_menu> lignes;
    for (int i = 0; i < popup_fin_ligne->count(); ++i)
        lignes.append({popup_fin_ligne->itemText(i), 0,
                       ps::fin_ligne_permise(encodage_choisi(), popup_fin_ligne->itemData(i).toString()),
                       i == popup_fin_ligne->currentIndex()});
    const qsizetype choisi = ps::choisit_menu(lignes, popup_fin_ligne, 0, 1);
    if (choisi >= 0 && choisi < lignes.size() && lignes[choisi].active)
        popup_fin_ligne->setCurrentIndex(int(choisi));
}

bool cp_serveur_programmer::verifie_saisies(ps::ligne_exemple ligne, bool pour_ligne_commande)
{
    using verdict = ps::verification_saisies::verdict;
    const ps::verification_saisies v =
        ps::verifie_saisies(ligne, ta_info_a_coder->toPlainText(), transcription_partage::numero_codage_appli.load(),
                            pour_ligne_commande);
    if (v.texte_modifie)
        ta_info_a_coder->setPlainText(v.texte);
    switch (v.issue) {
    case verdict::accepte: return true;
    case verdict::donnees_manquantes:
        ui::dialogue().message(v.message);
        ta_info_a_coder->setFocus();
        ta_info_a_coder->selectAll();
        return false;
    case verdict::section_seule: ui::dialogue().message(v.message); return false;
    case verdict::question_multiligne:
        return ui::dialogue().proposition_ok_annuler(v.message, true, QStringLiteral("serveur_quoique"));
    }
    return false;
}

void cp_serveur_programmer::obtenir_fichier_instructions()
{
    if (!verifie_saisies(ps::ligne_exemple::fichier))
        return;
    const ps::fichier_exemple f = ps::fichier_instructions_exemple(
        encodage_choisi(), etiquette_fin_ligne(), tf_numero_client->text(),
        serveur::serveur_parametre_transcription(), ta_info_a_coder->toPlainText());
    if (!f.encodable) {
        ui::dialogue().message(ps::texte_non_encodable(popup_encodage->currentText()));
        return;
    }
    const auto chemin = bibliotheque::get_save_fichier(
        fenetre_principale(), ensemble_fichiers_drop::type_natif().type_dialogue(), bibliotheque::genre_dossier::ecriture,
        QStringLiteral("instructions"));
    if (!chemin)
        return;
    int cause = 0;
    if (!ps::enregistre_fichier_exemple(*chemin, f.octets, &cause)) {
        ui::dialogue().message(ps::texte_erreur_ecriture(cause));
        return;
    }
    if (ui::dialogue().proposition_long_bouton_lien(ps::rapport_fichier_instructions(f.avec_bom),
                                                       QStringLiteral("OK"),
                                                       QStringLiteral("Open the obtained file folder"))
        == ui::controle_alerte::lien)
        serveur::hote_courant().ouvre_dossier(QFileInfo(*chemin).absolutePath());
}

void cp_serveur_programmer::obtenir_parametre_transcription()
{
    const QString p = serveur::serveur_parametre_transcription();
    copie(p);
    ui::dialogue().message(ps::message_parametre_transcription(p));
}

void cp_serveur_programmer::obtenir_clipboard_instructions(ps::ligne_exemple ligne)
{
    if (!verifie_saisies(ligne, true))
        return;
    const QString texte = ps::ligne_commande_exemple(ligne, tf_numero_client->text(), encodage_choisi(),
                                                     etiquette_fin_ligne(), serveur::serveur_parametre_transcription(),
                                                     ta_info_a_coder->toPlainText());
    copie(texte);
    ui::dialogue().message(ps::message_ligne_commande(ligne, texte));
}

void cp_serveur_programmer::obtenir_clipboard_path()
{
    if (!ui::dialogue().proposition_ok_annuler(ps::question_ligne_chemin(), false))
        return;
    if (!verifie_saisies(ps::ligne_exemple::chemin))
        return;
    const auto f = bibliotheque::get_read_fichier(fenetre_principale(), std::nullopt, bibliotheque::genre_dossier::courant, QString());
    if (!f)
        return;
    const QString ligne = ps::ligne_chemin_exemple(*f);
    copie(ligne);
    ui::dialogue().message(ps::message_ligne_chemin(ligne));
}

void cp_serveur_programmer::montre_chemin(const QString& texte)
{
    // Only "Transfer to the clipboard" copies; "OK" or a dismissed dialog leaves the clipboard.
    const bibliotheque::question_boutons<bool> copier{
        .boutons = {{false, QStringLiteral("OK")}, {true, QStringLiteral("Transfer to the clipboard")}}, .sans_choix = false};
    if (!ui::dialogue().proposition_multi_boutons_long(texte, copier))
        return;
    copie(texte);
    ui::dialogue().message(ps::texte_copie_faite());
}

void cp_serveur_programmer::transmet_chemin_par_dossier_serveur(ps::cible_chemin cible)
{
    const ps::texte_a_montrer t = ps::chemin_dossier_serveur(cible, tf_numero_client->text());
    if (t.probleme)
        ui::dialogue().message(t.texte);
    else
        montre_chemin(t.texte);
}

void cp_serveur_programmer::transmet_chemin(ps::cible_chemin cible)
{
    QString chemin;
    if (cible == ps::cible_chemin::executable) {
        chemin = ps::chemin_executable();
    } else if (cible == ps::cible_chemin::fichier_designe) {
        const auto f = bibliotheque::get_read_fichier(fenetre_principale(), std::nullopt, bibliotheque::genre_dossier::courant, QString());
        if (!f)
            return;
        chemin = *f;
    } else if (cible == ps::cible_chemin::dossier_designe) {
        const auto d = bibliotheque::get_folder(fenetre_principale(), bibliotheque::genre_dossier::courant,
                                                QStringLiteral("Designate a folder to get its path"));
        if (!d)
            return;
        chemin = *d;
    } else {
        return;
    }
    montre_chemin(ps::texte_chemin_complet(cible, chemin));
}

void cp_serveur_programmer::transmet_chemin_exe()
{
    // The menu's rows, in order.
    enum : qsizetype { ligne_constante, ligne_fichiers_path };
    const ui::choix_alerte r = ui::dialogue().proposition_menu_lien(
        QStringLiteral("Warning! After standard installation, the version and subversion numbers of Quorvane will be "
                       "included in the path of the executable. This path will therefore be modified with each new "
                       "sub-version of Quorvane.\n\nRather than writing this path as a constant in the client's "
                       "programming, it is preferable to read it as often as necessary in one of the "
                       "\"Quorvane.path_...\" files created for this purpose by Quorvane.\n\nThey are located in the "
                       "folder \"Quorvane_Server\", and updated every time Quorvane is launched for permanent "
                       "execution."),
        QStringLiteral("Obtain one or more paths..."),
        {QStringLiteral("Get a constant path"), QStringLiteral("Get the paths of the files \"Quorvane.path...\"")},
        QStringLiteral("Open the \"Quorvane_Server\" folder"));
    const bool fichiers_path = r.controle == ui::controle_alerte::ligne && r.ligne == ligne_fichiers_path;
    if (r.controle == ui::controle_alerte::ligne && r.ligne == ligne_constante) {
        transmet_chemin(ps::cible_chemin::executable);
        return;
    }
    // A dismissed dialog does nothing; the link opens the main server folder.
    if (!fichiers_path && r.controle != ui::controle_alerte::lien)
        return;
    const QString dossier = serveur::serveur_fi_dossier(serveur::mode_fi_dossier::operateur);
    if (dossier.isEmpty())
        return;
    if (fichiers_path)
        serveur::serveur_fi_paths(serveur::mode_fi_paths::transmet, dossier);
    else
        serveur::hote_courant().ouvre_dossier(dossier);
}

void cp_serveur_programmer::executer_fichier_instructions()
{
    const auto f = bibliotheque::get_read_fichier(fenetre_principale(), std::nullopt, bibliotheque::genre_dossier::courant,
                                                  QStringLiteral("Choose an instruction file!"));
    if (!f)
        return;
    const ps::issue_test t = ps::executer_fichier_instructions(*f);
    if (t.issue == ps::issue_test::genre::succes) {
        enum class ouvrir { rien, fichier, dossier };
        const bibliotheque::question_boutons<ouvrir> q{.boutons = {{ouvrir::rien, QStringLiteral("OK")},
                                                                   {ouvrir::fichier, QStringLiteral("Open this file")},
                                                                   {ouvrir::dossier, QStringLiteral("Open this folder")}},
                                                       .sans_choix = ouvrir::rien};
        switch (ui::dialogue().proposition_multi_boutons_titre(t.titre, t.texte, q)) {
        case ouvrir::fichier: serveur::hote_courant().ouvre_dossier(t.fichier_resultat); break;
        case ouvrir::dossier: serveur::hote_courant().ouvre_dossier(QFileInfo(t.fichier_resultat).absolutePath()); break;
        case ouvrir::rien: break;
        }
    } else if (t.issue == ps::issue_test::genre::echec) {
        ui::dialogue().rapport_titre(t.titre, t.texte);
    }
}

void cp_serveur_programmer::action_exemples(qsizetype rang) { lance_action(rangee_de(ps::menu_exemples(), rang)); }

void cp_serveur_programmer::action_autres(qsizetype rang) { lance_action(rangee_de(ps::menu_autres(), rang)); }

void cp_serveur_programmer::lance_action(const ps::rangee_menu* r)
{
    if (!r)
        return;
    switch (r->action) {
    case ps::action_menu::fichier_instructions: obtenir_fichier_instructions(); break;
    case ps::action_menu::ligne_commande: obtenir_clipboard_instructions(r->ligne); break;
    case ps::action_menu::ligne_chemin: obtenir_clipboard_path(); break;
    case ps::action_menu::parametre: obtenir_parametre_transcription(); break;
    case ps::action_menu::chemin_serveur: transmet_chemin_par_dossier_serveur(r->cible); break;
    case ps::action_menu::chemin_executable: transmet_chemin_exe(); break;
    case ps::action_menu::chemin_designe: transmet_chemin(r->cible); break;
    case ps::action_menu::test: executer_fichier_instructions(); break;
    case ps::action_menu::documentation: serveur::serveur_lance_doc_html(r->ancre); break;
    case ps::action_menu::aucune: break;
    }
}

void cp_serveur_programmer::init_formation_page(QString& texte, QString& url)
{
    texte = QStringLiteral("This screen is for the computer programmer who want to program a client software of the "
                           "Quorvane server function.\n\nIt provides:\n-\u00A0examples of instructions files and "
                           "command line parameters;\n-\u00A0paths to files and folders;\n- technical development "
                           "documentation;\n- examples of solutions obtained with standard software.");
    url.clear();
}

namespace {

// The steps of the group that obtains examples, in step order.
QList<ui::controle_explique> etapes_obtention(const cp_serveur_programmer& p)
{
    return {
        {p.gb_obtention,
         QStringLiteral("The setting of this area will determine, depending among other current settings of "
                        "Quorvane:\n- the content of examples of instructions files or command line parameters, such "
                        "as client software must generate before communicate to Quorvane;\n- the path of the results "
                        "file, which will depend on the selected client process number.")},
        {p.label_objectif,
         QStringLiteral("This area details the goals to be introduced as parameters in the examples obtained:\n- "
                        "barcode coding;\n- transcription options.\n\nThe introduction of these parameters in the "
                        "instructions eliminates, in a server-based transcription, the current settings of Quorvane. "
                        "A server transcription will take its orders in the instructions that generated it and will "
                        "never alter the current operator settings.")},
        {p.lien_objectif_codage,
         QStringLiteral("This link leads to the screen allowing to choose a coding according to detailed "
                        "characteristics :\r- use ;\r- data to memorize ;\r- graphical representation.")},
        {p.lien_objectif_options,
         QStringLiteral("This link leads to the screen allowing to implement options of transcription, such as "
                        "adding quiet zones or check character, as well as other options specific to a particular "
                        "encoding.")},
        {p.lien_caracteres_acceptables,
         QStringLiteral("This link gives informations about the number and the types of the characters allowed to "
                        "compose the data to code and on how to enter undisplayable chars.")},
        {p.tf_numero_client,
         QStringLiteral("This process-client number will be included in the instructions to dial the name of the "
                        "results file, and differentiating each client and each process for the same client."),
         QStringLiteral("utiliser/serveur.html#numero_process")},
        {p.ta_info_a_coder,
         QStringLiteral("Simply type the data to code (one per line) that you would like in the example you will "
                        "get.\n\nTo introduce an end_of_line in a data to code, use the syntax \u00A710 or \u00A713 "
                        "or \u00A713\u00A710.\n\nTo introduce a space char in a data to code to transmit by command "
                        "line, use the syntax \u00A732.")},
        {p.popup_encodage,
         QStringLiteral("This menu lets you choose:\n- the internal encoding of files obtained as examples;\n- the "
                        "internal encoding specified by the command lines;\neach will determine the internal "
                        "encoding of results.\n\nWith UTF-8, the optional header consists of three bytes "
                        "EF-BB-BF.\n\nWith UTF-16, the header is usually present as two bytes FF-FE.")},
        {p.popup_fin_ligne,
         QStringLiteral("This menu lets you choose:\n- the internal \"end of line\" chars of files obtained as "
                        "examples;\n- the internal \"end of line\" chars specified by the command lines;\neach will "
                        "determine the internal \"end of line\" chars of results.")},
        {p.bt_obtenir_exemples,
         QStringLiteral("This menu provides:\n- or, on disk, an example of instructions file;\n- or, in the "
                        "clipboard, examples of parameters to join to a command line;\n- or, in the clipboard, the "
                        "path of the results file;\n- or, in the clipboard, the only transcription parameter;\neach "
                        "precisely corresponding to the previous entries.")},
    };
}

// The steps of the controls below the group, the server links' among them.
QList<ui::controle_explique> etapes_bas(const cp_serveur_programmer& p)
{
    const ps::aide_controle dossiers = ui_serveur::aide_lien_dossiers();
    const ps::aide_controle documentation = ui_serveur::aide_lien_documentation();
    return {
        {p.bt_programmer,
         QStringLiteral("This menu gives you access to everything you need to know to program a client "
                        "software.\n\nThis online documentation includes the latest feedback.\n\nPlease consult it."),
         QStringLiteral("utiliser/serveur.html#sommaire")},
        {p.bt_obtenir_autres,
         QStringLiteral("This menu brings into the clipboard:\n- the invariable paths of the main Quorvane server "
                        "subfolders;\n- the path of the Quorvane executable or those to make it invariant and whose "
                        "use is recommended;\n- the path of any file or folder on the disk or in the local network, "
                        "it will suffice to designate.")},
        {p.cb_afficher_ligne_commande,
         QStringLiteral("When this box is checked, a window will display automatically at each subsequent launch, "
                        "whether for permanent or instant execution:\n- the command line received by Quorvane;\n- "
                        "the Quorvane's interpretation of possible parameters associated with this line.\n\nThis "
                        "option is recommended in initial phase of development of a command line launch.")},
        {p.lien_exemples_evaluation,
         QStringLiteral("This link leads to client-softwares availablefor rapid evaluation or as development "
                        "examples.\n\nFor an exhaustive demonstration of the possibilities of the Quorvane server "
                        "function, prefer the example client that is available both as sources and as Windows, Mac "
                        "and Linux executables, developed in an easy-to-use multi-platform language."),
         QStringLiteral("utiliser/serveur.html#exemples")},
        {p.lien_dossiers, dossiers.explication, dossiers.url},
        {p.lien_serveur_documentation, documentation.explication, documentation.url},
        {p.lien_revenir, QStringLiteral("This link will exit this screen to return to the previously displayed tab")},
        {p.bt_aide,
         QStringLiteral("This button displays or hides the various proposed aid to understanding the current "
                        "screen:\r- this window of self-learning;\r- a contextual help based on the cursor "
                        "position;\r- the documentation online.")},
    };
}

} // namespace

void cp_serveur_programmer::init_formation_controles()
{
    ajout_controles_formation(etapes_obtention(*this));
    ajout_controles_formation(etapes_bas(*this));
}
