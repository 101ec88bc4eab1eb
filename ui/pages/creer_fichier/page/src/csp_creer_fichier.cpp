#include "quorvane/ui/pages/creer_fichier/page/csp_creer_fichier.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/dialogues.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/files/champs_guillemets.h"
#include "quorvane/files/types_fichiers.h"
#include "quorvane/ui/pages/creer_fichier/formation_creer_fichier.h"
#include "quorvane/ui/pages/creer_fichier/reglages.h"
#include "quorvane/ui/pages/trans_fichier/verrou_fichier.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/places_controles.h"
#include "quorvane/ui/widgets/touches.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/voisins_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include "quorvane/core/widgets/interface_qt.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVariant>

#include <exception>
#include <map>

using namespace creer_fichier;

namespace {

const QString rouge = QStringLiteral("color: #8C0736;");

// The encoding of the encoding row chosen, from the row's data.
plateforme::encodage encodage_du_popup(const QComboBox& p)
{
    return p.currentData().value<plateforme::codage_texte>().enc;
}

} // namespace

namespace creer_fichier {

void popup_menu::showPopup()
{
    if (sur_ouverture && sur_ouverture())
        return;
    QComboBox::showPopup();
}

void inscrit_page()
{
    ui::inscrit_page(ui::page_creer_fichier, [](QWidget* parent) {
        auto* p = new csp_creer_fichier(parent);
        p->ouvre();
        return p;
    });
}

} // namespace creer_fichier

// The controls at their places, their limits and the tab order.
void csp_creer_fichier::cree_controles()
{
    using enum ui::sorte_controle;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    const auto groupe = ui::nouveau<QGroupBox>;
    const auto label = ui::nouveau<QLabel>;

    const ui::place_controle places[] = {
        // First row.
        {gb_premiere_ligne = groupe("First row", this), {13, 106, 614, 66}, police_page},
        {tf_gauche = new ui::textfield_saisie(gb_premiere_ligne), {10, 38, 120, 22}, saisie, Qt::AlignRight},
        {tf_variable = new ui::textfield_entier_positif(gb_premiere_ligne), {136, 38, 90, 22}, saisie, Qt::AlignHCenter},
        {tf_droite = new ui::textfield_saisie(gb_premiere_ligne), {232, 38, 120, 22}, saisie, Qt::AlignLeft},
        {tf_tout_premier = new QLineEdit(gb_premiere_ligne), {358, 38, 248, 22}, apercu, Qt::AlignHCenter},
        {label_gauche = label("Left constant", gb_premiere_ligne), {10, 18, 120, 18}, etiquette, centre},
        {label_droite = label("Right constant", gb_premiere_ligne), {232, 18, 120, 18}, etiquette, centre},
        {label_variable = label("Variable", gb_premiere_ligne), {136, 18, 90, 18}, etiquette, centre},
        {label_tout_premier = label("Data to code", gb_premiere_ligne), {358, 18, 248, 18}, etiquette, centre},

        // Output data file.
        {gb_resultat = groupe("Output data file", this), {13, 253, 614, 102}, police_page},
        {popup_delimiteur_final = new QComboBox(gb_resultat), {92, 20, 180, 22}, police_page},
        {popup_codage_final = new QComboBox(gb_resultat), {338, 20, 268, 22}, police_page},
        // 316 wide (268 designed) for "Unicode (U+2029) paragraph separator"; the quotes label narrows.
        {popup_fin_ligne = new popup_menu(gb_resultat), {92, 48, 316, 22}, police_page},
        {popup_guillemets = new QComboBox(gb_resultat), {471, 48, 135, 22}, police_page},
        {bt_colonnes_a_ajouter = new QPushButton(QStringLiteral("Add columns"), gb_resultat), {8, 74, 145, 24},
         police_page},
        {label_codage_final = label("Coding", gb_resultat), {276, 20, 58, 22}, etiquette, droite},
        {label_guillemets = label("Quotes", gb_resultat), {411, 48, 56, 22}, etiquette, droite},
        {label_delimiteur_final = label("Delimiter", gb_resultat), {4, 20, 84, 22}, etiquette, droite},
        {label_fin_ligne = label("End of line", gb_resultat), {4, 48, 84, 22}, etiquette, droite},
        {tf_colonnes_a_ajouter = new QLineEdit(gb_resultat), {160, 75, 446, 22}, apercu, Qt::AlignLeft},

        // Next rows.
        {gb_lignes_suivantes = groupe("Next rows", this), {13, 174, 140, 76}, police_page},
        {tf_increment = new ui::textfield_entier_positif(gb_lignes_suivantes), {88, 22, 44, 22}, saisie,
         Qt::AlignHCenter},
        {cb_arret_sur_erreur = new QCheckBox(QStringLiteral("Stop on error"), gb_lignes_suivantes),
         {8, 48, 130, 22}, police_page},
        {label_increment = label("Increment", gb_lignes_suivantes), {4, 22, 80, 22}, etiquette, droite},

        // Last row.
        {gb_derniere_ligne = groupe("Last row", this), {163, 174, 464, 76}, police_page},
        {tf_nb_lignes = new ui::textfield_entier_positif(gb_derniere_ligne), {130, 22, 68, 22}, saisie,
         Qt::AlignHCenter},
        {cb_memoriser_derniere_valeur = new QCheckBox(QStringLiteral("Remember the last value"), gb_derniere_ligne),
         {202, 22, 254, 22}, police_page},
        {tf_tout_dernier = new QLineEdit(gb_derniere_ligne), {202, 48, 253, 22}, apercu, Qt::AlignHCenter},
        {label_nb_lignes = label("Amount of rows", gb_derniere_ligne), {4, 22, 122, 22}, etiquette, droite},
        {label_tout_dernier = label("Data to code", gb_derniere_ligne), {60, 48, 138, 22}, etiquette, droite},

        // Page level.
        {bt_aide = new QPushButton(QStringLiteral("Help"), this), {20, 362, 77, 26}, police_page},
        {jt_creer = new ui::jauge_thread(this), {110, 365, 255, 20}, place_seule},
        {bt_enregistrer_restaurer = new QPushButton(QStringLiteral("Save or restore"), this), {166, 362, 199, 26},
         police_page},
        {bt_annuler = new QPushButton(QStringLiteral("Cancel"), this), {379, 362, 80, 26}, police_page},
        {bt_creer = new QPushButton(QStringLiteral("Create a file"), this), {467, 362, 163, 26}, police_page},
        {lien_objectif_codage = new ui::label_lien(this), {465, 40, 160, 20}, lien, droite,
         QStringLiteral("Set the coding")},
        {lien_objectif_options = new ui::label_lien(this), {465, 65, 160, 20}, lien, droite,
         QStringLiteral("Set the options")},
        {lien_caracteres_acceptables = new ui::label_post_it(this), {465, 90, 160, 20}, lien, droite,
         QStringLiteral("Allowed chars")},
        {label_titre = label("Create a variable printing data file", this), {12, 4, 621, 32}, titre,
         Qt::AlignLeft | Qt::AlignVCenter},
        // Wide up to the links' texts on its right: the longest goal line (ISBN's header option)
        // keeps to one line, so the sentence has room in its height.
        {label_objectif = new QLabel(this), {12, 38, 496, 69}, etiquette, Qt::AlignLeft | Qt::AlignTop},
    };
    ui::place_controles(places);

    for (const auto& l : lignes_delimiteur)
        popup_delimiteur_final->addItem(QString::fromUtf16(l.texte), QVariant::fromValue<qint64>(l.etiquette));
    for (const auto& l : lignes_codage)
        popup_codage_final->addItem(QString::fromUtf16(l.texte), QVariant::fromValue(l.codage));
    for (const auto& l : lignes_fin_ligne)
        popup_fin_ligne->addItem(QString::fromUtf16(l.texte), QString::fromUtf16(l.etiquette));
    for (const auto& l : lignes_guillemets)
        popup_guillemets->addItem(QString::fromUtf16(l.texte), QVariant::fromValue<qint64>(l.etiquette));
    jt_creer->set_jauge_visible(false);
    bt_annuler->setEnabled(false);
    bt_annuler->setShortcut(QKeySequence(Qt::Key_Escape));
    bt_creer->setDefault(true);
    bt_creer->setAutoDefault(true);
    label_titre->setStyleSheet(rouge);
    label_objectif->setWordWrap(true);
    label_objectif->setStyleSheet(rouge);

    // The digit limits of the increment and of the amount of rows.
    tf_increment->nb_maxi_chiffres = chiffres_increment;
    tf_nb_lignes->nb_maxi_chiffres = chiffres_lignes;
    tf_variable->nature = QStringLiteral("a first number");
    tf_increment->nature = QStringLiteral("an increment");
    tf_nb_lignes->nature = QStringLiteral("a number of rows");
    tf_variable->nb_maxi_chiffres = chiffres_variable;
    tf_variable->ouvrir();
    tf_increment->ouvrir();
    tf_nb_lignes->ouvrir();

    setTabOrder(tf_gauche, tf_variable);
    setTabOrder(tf_variable, tf_droite);
    setTabOrder(tf_droite, tf_increment);
    setTabOrder(tf_increment, cb_arret_sur_erreur);
    setTabOrder(cb_arret_sur_erreur, tf_nb_lignes);
    setTabOrder(tf_nb_lignes, cb_memoriser_derniere_valeur);
    setTabOrder(cb_memoriser_derniere_valeur, popup_delimiteur_final);
    setTabOrder(popup_delimiteur_final, popup_codage_final);
    setTabOrder(popup_codage_final, popup_fin_ligne);
    setTabOrder(popup_fin_ligne, popup_guillemets);
    setTabOrder(popup_guillemets, bt_colonnes_a_ajouter);
    setTabOrder(bt_colonnes_a_ajouter, bt_creer);
}

csp_creer_fichier::csp_creer_fichier(QWidget* parent) : ui::classe_page(parent)
{
    setFixedSize(640, 400);
    cree_controles();

    // Default seams.
    choix_menu = [](QMenu& m, QPoint ou) { return m.exec(ou); };
    montrer_page = [](int64_t page, int64_t origine) { ui::hote_montrer(page, origine); };
    texte_objectif = [] {
        const ui::voisins_pages& v = ui::pages_voisines();
        return v.mention_objectif_eol_syntaxe ? v.mention_objectif_eol_syntaxe() : QString();
    };
    // The lock shared with the transcribe-file page (and, through it, the coding and options pages).
    trans_fichier::verrou_fichier::inscrit(this, {[this] { return interface_fichier_active(); },
                                                  [this](bool v) { definit_interface_active(v); },
                                                  [this] { bt_annuler->setEnabled(false); }});

    // Wiring.
    connect(tf_gauche, &ui::textfield_saisie::TextChange, this, [this] { maj_depuis(ui::genre_maj::saisie); });
    connect(tf_variable, &ui::textfield_saisie::TextChange, this, [this] { maj_depuis(ui::genre_maj::saisie); });
    connect(tf_droite, &ui::textfield_saisie::TextChange, this, [this] { maj_depuis(ui::genre_maj::saisie); });
    connect(tf_increment, &ui::textfield_saisie::TextChange, this, [this] {
        modele.increment_change(tf_increment->text());
        maj_depuis(ui::genre_maj::saisie);
    });
    connect(tf_nb_lignes, &ui::textfield_saisie::TextChange, this, [this] {
        modele.nb_lignes_change(tf_nb_lignes->text());
        maj_depuis(ui::genre_maj::saisie);
    });
    connect(cb_arret_sur_erreur, &QCheckBox::toggled, this, [this](bool b) { modele.arret_sur_erreur = b; });
    connect(cb_memoriser_derniere_valeur, &QCheckBox::toggled, this,
            [this](bool b) { modele.memoriser_derniere_valeur = b; });
    connect(popup_codage_final, &QComboBox::currentIndexChanged, this, [this] { popup_codage_final_Change(); });
    // A row reached by the pop-up's own keys or wheel is held to the encoding's rule too.
    connect(popup_fin_ligne, &QComboBox::currentIndexChanged, this, [this] { popup_codage_final_Change(); });
    popup_fin_ligne->sur_ouverture = [this] { return popup_fin_ligne_MouseDown(); };
    connect(bt_colonnes_a_ajouter, &QPushButton::pressed, this, [this] { bt_colonnes_a_ajouter_MouseDown(); });
    connect(bt_creer, &QPushButton::clicked, this, [this] { bt_creer_Action(); });
    // "Create a file" is the page's default button: Return or Enter wherever the keyboard is in
    // the window while the page shows (a hidden page's shortcuts do not act).
    ui::raccourcis_bouton_defaut(this, [this] {
        if (bt_creer->isEnabled())
            bt_creer->click();
    });
    connect(bt_annuler, &QPushButton::clicked, this, [this] { bt_annuler_Action(); });
    connect(bt_aide, &QPushButton::pressed, this, [this] { ui::gere_bouton_aide(bt_aide, this); });
    connect(bt_enregistrer_restaurer, &QPushButton::pressed, this,
            [this] { ui::gere_bouton_enregistrer_restaurer(bt_enregistrer_restaurer); });
    connect(lien_objectif_codage, &ui::label_lien::Action, this,
            [this] { montrer_page(ui::page_objectif_codage, 1); });
    connect(lien_objectif_options, &ui::label_lien::Action, this,
            [this] { montrer_page(ui::page_objectif_options, 1); });
    connect(lien_caracteres_acceptables, &ui::label_lien::MouseDown, this, [] {
        const int64_t codage = transcription_partage::numero_codage_appli.load();
        ui::csp_partage_un::montre_caracteres_acceptables(objectif_codage::contenu_du_numero(codage), codage);
    });
    connect(jt_creer, &ui::jauge_thread::Timer, this, [this] { jt_creer_Timer(); });
    // A run ended without its last hand-over (failed, or stopped by a quit): unlock all the same.
    // (The notice of an earlier run may arrive after a new run has started: that one goes on.)
    connect(jt_creer, &ui::jauge_thread::run_termine, this, [this] {
        if (modele.stade != enum_stade_creer::repos && !jt_creer->run_en_cours())
            fin_de_run();
    });

    jt_creer->definit_run([this](ui::jauge_thread& jt) {
        liaisons_creation l;
        l.arret = &jt.arret_premature_demande;
        l.progression = [&jt](int64_t v, int64_t m) {
            jt.maximum = m;
            jt.valeur = v;
            jt.execute_ou_non_timer_graphique(0, false);
        };
        l.demande = [&jt](const question& q) {
            switch (q.genre) {
            case genre_question::annuler_poursuivre:
                jt.affiche_annuler_poursuivre(q.texte);
                return jt.reponse() == ui::reponse_jauge::poursuivre;
            case genre_question::ok_annuler:
                jt.affiche_ok_annuler(q.texte);
                return jt.reponse() == ui::reponse_jauge::ok;
            case genre_question::ok_visu: break;
            }
            jt.affiche_ok_visu(q.texte, q.fichier);
            return true;
        };
        l.duree = [&jt] { return jt.chrono.heure_minute_seconde(); };
        const resultat_creation r = creer_thread(parametres_, l);
        jt.execute_sur_interface([this, r] {
            resultat_ = r;
            modele.valeur_variable_finale = r.valeur_variable_finale;
            modele.stade = enum_stade_creer::fini;
        });
        jt.lance_timer_final();
    });
}

csp_creer_fichier::~csp_creer_fichier()
{
    // No worker outlives the page: stop it, release a waiting question and wait for it.
    if (jt_creer->run_en_cours())
        jt_creer->quitter(-1);
}

// ---- Refresh

void csp_creer_fichier::maj_depuis(ui::genre_maj genre)
{
    using enum ui::genre_maj;
    if (genre == saisie) {
        maj_saisie();
        return;
    }
    if (genre == init || genre == pref || genre == etat || genre == codage || genre == options) {
        label_objectif->setText(texte_objectif ? texte_objectif() : QString());
        ui::csp_partage_deux::maj_tf_colonnes_a_ajouter(modele.colonne_checksum, modele.colonne_reel,
                                                        modele.colonne_legende, tf_colonnes_a_ajouter);
    }
}

void csp_creer_fichier::maj_saisie()
{
    const apercus a = modele.maj_saisie(tf_gauche->text(), tf_variable->text(), tf_droite->text());
    tf_tout_premier->setText(a.tout_premier);
    tf_tout_dernier->setText(a.tout_dernier);
}

void csp_creer_fichier::montrer()
{
    // "Save or restore" stands where it stands on the create-one page.
    const auto& x_creer_un = ui::pages_voisines().creer_un_x_enregistrer_restaurer;
    if (const int x = x_creer_un ? x_creer_un() : -1; x >= 0)
        bt_enregistrer_restaurer->move(x, bt_enregistrer_restaurer->y());
    // No field of the page holds the focus when it comes into view.
    if (QWidget* w = window())
        w->setFocus();
}

// ---- Output pop-ups

choix_sortie csp_creer_fichier::choix_sortie_courant() const
{
    choix_sortie c;
    c.delimiteur = popup_delimiteur_final->currentData().toLongLong();
    c.codage = popup_codage_final->currentData().value<plateforme::codage_texte>();
    c.fin_ligne = popup_fin_ligne->currentData().toString();
    c.guillemets = ArrayPartageStream::protection_depuis_entier(popup_guillemets->currentData().toLongLong());
    return c;
}

void csp_creer_fichier::popup_codage_final_Change()
{
    if (globales_generiques::Changement_interne.load() != 0)
        return;
    const QString fin =
        fin_ligne_apres_codage(encodage_du_popup(*popup_codage_final), popup_fin_ligne->currentData().toString());
    if (const int rang = popup_fin_ligne->findData(fin); rang >= 0)
        popup_fin_ligne->setCurrentIndex(rang);
}

bool csp_creer_fichier::popup_fin_ligne_MouseDown()
{
    try {
        QMenu menu(this);
        menu.setFont(bibliotheque::police_page(13, false));
        const plateforme::encodage codage = encodage_du_popup(*popup_codage_final);
        for (int i = 0; i < popup_fin_ligne->count(); ++i) {
            QAction* a = menu.addAction(popup_fin_ligne->itemText(i));
            a->setData(popup_fin_ligne->itemData(i));
            a->setEnabled(fin_ligne_permise(codage, a->data().toString()));
            a->setCheckable(true);
            a->setChecked(i == popup_fin_ligne->currentIndex());
        }
        const QPoint ou = popup_fin_ligne->mapToGlobal(QPoint(0, 1));
        if (const QAction* choisie = choix_menu(menu, ou)) {
            const QString fin = choisie->data().toString();
            if (const int rang = popup_fin_ligne->findData(fin); rang >= 0 && fin_ligne_permise(codage, fin))
                popup_fin_ligne->setCurrentIndex(rang);
        }
        return true;
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception dans popup_fin_ligne"));
        return false;
    }
}

void csp_creer_fichier::bt_colonnes_a_ajouter_MouseDown()
{
    ui::csp_partage_deux::menu_colonnes_a_ajouter(bt_colonnes_a_ajouter, modele.colonne_checksum,
                                                  modele.colonne_reel, modele.colonne_legende);
    ui::csp_partage_deux::maj_tf_colonnes_a_ajouter(modele.colonne_checksum, modele.colonne_reel,
                                                    modele.colonne_legende, tf_colonnes_a_ajouter);
    bt_colonnes_a_ajouter->setDown(false);
}

// ---- Run

bool csp_creer_fichier::verifie_prepare_saisies()
{
    saisies t;
    t.gauche = tf_gauche->text();
    t.variable = tf_variable->text();
    t.droite = tf_droite->text();
    t.increment = tf_increment->text();
    t.nb_lignes = tf_nb_lignes->text();
    t.tout_premier = tf_tout_premier->text();
    t.tout_dernier = tf_tout_dernier->text();
    const auto d = ui::csp_partage_deux::details_courants();
    const verdict v = modele.verifie_prepare_saisies(t, choix_sortie_courant(), {d.checksum, d.reel, d.legende});
    if (v.ok)
        return true;
    ui::dialogue().message(v.message);
    QLineEdit* champ = nullptr;
    switch (v.champ) {
    case champ_fautif::tf_gauche: champ = tf_gauche; break;
    case champ_fautif::tf_variable: champ = tf_variable; break;
    case champ_fautif::tf_droite: champ = tf_droite; break;
    case champ_fautif::tf_increment: champ = tf_increment; break;
    case champ_fautif::tf_nb_lignes: champ = tf_nb_lignes; break;
    case champ_fautif::tf_tout_premier: champ = tf_tout_premier; break;
    case champ_fautif::tf_tout_dernier: champ = tf_tout_dernier; break;
    case champ_fautif::popup_fin_ligne: popup_fin_ligne->setFocus(); break;
    case champ_fautif::aucun: break;
    }
    if (champ) {
        champ->setFocus();
        if (v.selection_debut < 0 || v.selection_longueur < 0)
            champ->selectAll();
        else if (v.selection_longueur > 0)
            champ->setSelection(int(v.selection_debut), int(v.selection_longueur));
    }
    return false;
}

void csp_creer_fichier::bt_creer_Action()
{
    if (!bt_creer->isEnabled() || modele.stade != enum_stade_creer::repos)
        return;
    if (verifie_prepare_saisies())
        lancer_action();
}

void csp_creer_fichier::lancer_action()
{
    const choix_sortie sortie = choix_sortie_courant();
    const auto fichier = bibliotheque::get_save_fichier(window(), file_table_type::filetype_table(sortie.delimiteur),
                                                        bibliotheque::genre_dossier::ecriture, QStringLiteral("Quorvane_result"));
    if (!fichier)
        return;
    definit_interface_active(false);
    const auto type = ArrayPartageStream::type_mot_depuis_entier(
        transcription_partage::affecte_type_mots_symbologie(sortie.delimiteur));
    parametres_ = modele.parametres_run(*fichier, sortie, type);
    modele.valeur_variable_finale.clear();
    modele.valeur_variable_a_coder = modele.valeur_variable_initiale;
    resultat_ = {};
    modele.stade = enum_stade_creer::en_cours;
    jt_creer->commencer();
}

void csp_creer_fichier::bt_annuler_Action()
{
    jt_creer->demande_arret();
}

void csp_creer_fichier::jt_creer_Timer()
{
    if (modele.stade == enum_stade_creer::fini)
        fin_de_run();
}

void csp_creer_fichier::fin_de_run()
{
    const QString v = modele.valeur_variable_finale;
    modele.valeur_variable_finale.clear();
    if (!v.isEmpty()) {
        // The field's own checks apply and its change refreshes the previews; the value is saved
        // at once, so that a crash cannot make the next run repeat the numbers.
        tf_variable->setText(v);
        memorise_valeur_variable(v);
    }
    modele.stade = enum_stade_creer::repos;
    jt_creer->terminer();
    definit_interface_active(true);
}

bool csp_creer_fichier::quitter()
{
    if (!jt_creer->run_en_cours())
        return true;
    if (!ui::csp_partage_un::quitter_thread(QStringLiteral("A variable printing data file is being created. ")))
        return false;
    // Stop, release a waiting question with its cancel value, and let the worker close the file.
    jt_creer->quitter(delai_quitter_ms);
    return true;
}

// ---- Lock

bool csp_creer_fichier::interface_fichier_active() const
{
    return bt_creer->isEnabled();
}

void csp_creer_fichier::verrou_controles(bool active)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             tf_gauche, tf_variable, tf_droite, tf_increment, tf_nb_lignes, cb_memoriser_derniere_valeur,
             cb_arret_sur_erreur, popup_delimiteur_final, popup_codage_final, popup_fin_ligne, popup_guillemets,
             bt_colonnes_a_ajouter, bt_creer})
        w->setEnabled(active);
    bt_annuler->setEnabled(false);
    bt_enregistrer_restaurer->setVisible(active);
}

void csp_creer_fichier::definit_interface_active(bool v)
{
    verrou_controles(v);
    bt_annuler->setEnabled(!v);
    trans_fichier::verrou_fichier::propage(this, v);
}

// ---- Edit menu: Paste into the entry field that has the focus

ui::textfield_saisie* csp_creer_fichier::champ_edition() const
{
    for (ui::textfield_saisie* c : {tf_gauche, static_cast<ui::textfield_saisie*>(tf_variable), tf_droite,
                                    static_cast<ui::textfield_saisie*>(tf_increment),
                                    static_cast<ui::textfield_saisie*>(tf_nb_lignes)})
        if (c->hasFocus() && c->isEnabled())
            return c;
    return nullptr;
}

bool csp_creer_fichier::active_edition(ui::item_edition item) const
{
    return item == ui::item_edition::coller && champ_edition();
}

bool csp_creer_fichier::commande_edition(ui::item_edition item)
{
    ui::textfield_saisie* c = champ_edition();
    if (item != ui::item_edition::coller || !c)
        return false;
    c->coller();
    return true;
}

// ---- Settings

void csp_creer_fichier::import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens)
{
    (void)quoi;
    globales_generiques::changement_interne_garde garde;
    try {
        reglages_creer_fichier r;
        r.tf_gauche = tf_gauche->text();
        r.tf_variable = tf_variable->text();
        r.tf_droite = tf_droite->text();
        r.tf_increment = tf_increment->text();
        r.cb_arret_sur_erreur = cb_arret_sur_erreur->isChecked();
        r.tf_nb_lignes = tf_nb_lignes->text();
        r.cb_memoriser_derniere_valeur = cb_memoriser_derniere_valeur->isChecked();
        r.popup_delimiteur_final = popup_delimiteur_final->currentIndex();
        r.popup_guillemets = popup_guillemets->currentIndex();
        r.popup_codage_final = popup_codage_final->currentIndex();
        r.popup_fin_ligne = popup_fin_ligne->currentIndex();
        r.colonne_checksum = modele.colonne_checksum;
        r.colonne_reel = modele.colonne_reel;
        r.colonne_legende = modele.colonne_legende;
        r.echange(sens);
        if (sens != ui::sens_parametres::importe)
            return;
        const auto& a = r.appliques;
        if (a.tf_gauche)
            tf_gauche->setText(r.tf_gauche);
        if (a.tf_variable)
            tf_variable->definit_texte(r.tf_variable);
        if (a.tf_droite)
            tf_droite->setText(r.tf_droite);
        if (a.tf_increment)
            tf_increment->definit_texte(r.tf_increment);
        if (a.cb_arret_sur_erreur)
            cb_arret_sur_erreur->setChecked(r.cb_arret_sur_erreur);
        if (a.tf_nb_lignes)
            tf_nb_lignes->definit_texte(r.tf_nb_lignes);
        if (a.cb_memoriser_derniere_valeur)
            cb_memoriser_derniere_valeur->setChecked(r.cb_memoriser_derniere_valeur);
        if (a.popup_delimiteur_final)
            popup_delimiteur_final->setCurrentIndex(int(r.popup_delimiteur_final));
        if (a.popup_guillemets)
            popup_guillemets->setCurrentIndex(int(r.popup_guillemets));
        if (a.popup_codage_final)
            popup_codage_final->setCurrentIndex(int(r.popup_codage_final));
        if (a.popup_fin_ligne)
            popup_fin_ligne->setCurrentIndex(int(r.popup_fin_ligne));
        modele.colonne_checksum = r.colonne_checksum;
        modele.colonne_reel = r.colonne_reel;
        modele.colonne_legende = r.colonne_legende;
        // The fields' change handlers have refreshed the previews; this covers absent keys.
        maj_depuis(ui::genre_maj::saisie);
        ui::csp_partage_deux::maj_tf_colonnes_a_ajouter(modele.colonne_checksum, modele.colonne_reel,
                                                        modele.colonne_legende, tf_colonnes_a_ajouter);
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception en csp_creer_fichier.import_export_parametres"));
    }
}

// ---- Self-learning

void csp_creer_fichier::init_formation_page(QString& texte, QString& url)
{
    (void)url;
    texte = texte_page();
}

void csp_creer_fichier::init_formation_controles()
{
    const std::map<QString, QWidget*> controles{
        {QStringLiteral("label_objectif"), label_objectif},
        {QStringLiteral("lien_objectif_codage"), lien_objectif_codage},
        {QStringLiteral("lien_objectif_options"), lien_objectif_options},
        {QStringLiteral("lien_caracteres_acceptables"), lien_caracteres_acceptables},
        {QStringLiteral("tf_gauche"), tf_gauche},
        {QStringLiteral("tf_variable"), tf_variable},
        {QStringLiteral("tf_droite"), tf_droite},
        {QStringLiteral("tf_tout_premier"), tf_tout_premier},
        {QStringLiteral("tf_increment"), tf_increment},
        {QStringLiteral("tf_nb_lignes"), tf_nb_lignes},
        {QStringLiteral("cb_memoriser_derniere_valeur"), cb_memoriser_derniere_valeur},
        {QStringLiteral("cb_arret_sur_erreur"), cb_arret_sur_erreur},
        {QStringLiteral("tf_tout_dernier"), tf_tout_dernier},
        {QStringLiteral("popup_delimiteur_final"), popup_delimiteur_final},
        {QStringLiteral("popup_codage_final"), popup_codage_final},
        {QStringLiteral("popup_fin_ligne"), popup_fin_ligne},
        {QStringLiteral("popup_guillemets"), popup_guillemets},
        {QStringLiteral("bt_colonnes_a_ajouter"), bt_colonnes_a_ajouter},
        {QStringLiteral("tf_colonnes_a_ajouter"), tf_colonnes_a_ajouter},
        {QStringLiteral("bt_creer"), bt_creer},
        {QStringLiteral("bt_annuler"), bt_annuler},
        {QStringLiteral("bt_enregistrer_restaurer"), bt_enregistrer_restaurer},
        {QStringLiteral("bt_aide"), bt_aide},
    };
    for (const etape_formation& e : etapes_formation()) {
        const auto it = controles.find(e.controle);
        if (it != controles.end())
            ajout_controle_formation(it->second, e.message, QString());
    }
}
