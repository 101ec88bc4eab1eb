#include "quorvane/ui/pages/trans_fichier/csp_trans_fichier.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/dialogues.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/files/questions.h"
#include "quorvane/files/types_fichiers.h"
#include "quorvane/ui/pages/trans_fichier/verrou_fichier.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/pages/objectif_options/options.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/places_controles.h"
#include "quorvane/ui/widgets/w_secondaire.h"
#include "quorvane/ui/widgets/touches.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/voisins_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include "quorvane/core/widgets/interface_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <memory>

namespace trans_fichier {

namespace {

const QString section = QStringLiteral("transcrire_fichier");

// The reader's long-record question, asked through the gauge.
class pont_jauge : public interlocuteur_annuler_poursuivre {
public:
    explicit pont_jauge(ui::jauge_thread& j) : j_(j) {}
    bool poursuit(const QString& message) override
    {
        j_.affiche_annuler_poursuivre(message);
        return j_.reponse() == ui::reponse_jauge::poursuivre;
    }

private:
    ui::jauge_thread& j_;
};

int choix_fin_ligne_par_menu(const QStringList& textes, const QList<bool>& permis, int cochee, QPoint ou)
{
    QMenu menu;
    QList<QAction*> actions;
    for (int i = 0; i < textes.size(); ++i) {
        QAction* a = menu.addAction(textes[i]);
        a->setEnabled(permis.value(i));
        a->setCheckable(true);
        a->setChecked(i == cochee);
        actions << a;
    }
    QAction* choisie = menu.exec(ou);
    return choisie ? static_cast<int>(actions.indexOf(choisie)) : -1;
}

} // namespace

// The controls at their places, in the order of creation (the stacking and the first tab chain).
void csp_trans_fichier::cree_controles()
{
    using enum ui::sorte_controle;
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    const auto groupe = ui::nouveau<QGroupBox>;
    const auto label = ui::nouveau<QLabel>;
    const auto case_a_cocher = ui::nouveau<QCheckBox>;
    const auto bouton = ui::nouveau<QPushButton>;

    const ui::place_controle places[] = {
        // Input data file.
        {.controle = gb_donnees = groupe("Input data file", this), .place = {13, 108, 614, 77}, .sorte = police_page,
         .nom = "gb_donnees"},
        // Pop-ups widened so that their longest rows show whole in DejaVu Sans; the controls to their
        // right move over.
        {.controle = popup_delimiteur_origine = new QComboBox(this), .place = {95, 131, 196, 20},
         .sorte = police_page, .nom = "popup_delimiteur_origine"},
        {.controle = tf_numero_colonne = new ui::textfield_entier_positif(this), .place = {558, 132, 57, 22},
         .sorte = champ, .nom = "tf_numero_colonne"},
        {.controle = popup_codage_origine = new QComboBox(this), .place = {95, 157, 308, 20}, .sorte = police_page,
         .nom = "popup_codage_origine"},
        {.controle = cb_previsualiser = case_a_cocher("Preview with that coding", this), .place = {410, 158, 210, 21},
         .sorte = police_page, .nom = "cb_previsualiser"},
        {.controle = label_delimiteur_origine = label("Delimiter", this), .place = {16, 132, 76, 20},
         .sorte = etiquette, .alignement = droite, .nom = "label_delimiteur_origine"},
        {.controle = label_numero_colonne = label("Number of the column to transcribe", this),
         .place = {294, 132, 262, 20}, .sorte = etiquette, .alignement = droite, .nom = "label_numero_colonne"},
        {.controle = label_codage_origine = label("Coding", this), .place = {35, 158, 56, 20}, .sorte = etiquette,
         .alignement = droite, .nom = "label_codage_origine"},

        // Transcription.
        {.controle = gb_transcription = groupe("Transcription", this), .place = {13, 193, 614, 51},
         .sorte = police_page, .nom = "gb_transcription"},
        {.controle = popup_transcription = new QComboBox(this), .place = {69, 216, 180, 20}, .sorte = police_page,
         .nom = "popup_transcription"},
        {.controle = cb_erreur_sur_vierge = case_a_cocher("Error on empty data", this), .place = {283, 217, 191, 20},
         .sorte = police_page, .nom = "cb_erreur_sur_vierge"},
        {.controle = cb_arret_sur_erreur = case_a_cocher("Stop on error", this), .place = {489, 217, 131, 20},
         .sorte = police_page, .nom = "cb_arret_sur_erreur"},
        {.controle = label_action = label("Action", this), .place = {19, 217, 47, 20}, .sorte = etiquette,
         .alignement = droite, .nom = "label_action"},

        // Output data file.
        {.controle = gb_resultat = groupe("Output data file", this), .place = {13, 251, 614, 102}, .sorte = police_page,
         .nom = "gb_resultat"},
        {.controle = popup_delimiteur_final = new QComboBox(this), .place = {101, 273, 180, 20},
         .sorte = police_page, .nom = "popup_delimiteur_final"},
        {.controle = popup_codage_final = new QComboBox(this), .place = {352, 273, 268, 20}, .sorte = police_page,
         .nom = "popup_codage_final"},
        // The end of line takes the room of its longest row ("Unicode (U+2029) paragraph separator"):
        // the quotes go below it, beside the added columns, and "Add columns" beside it.
        {.controle = popup_fin_ligne = new QComboBox(this), .place = {105, 299, 316, 20}, .sorte = police_page,
         .nom = "popup_fin_ligne"},
        {.controle = popup_guillemets = new QComboBox(this), .place = {73, 325, 190, 20}, .sorte = police_page,
         .nom = "popup_guillemets"},
        {.controle = bt_colonnes_a_ajouter = bouton("Add columns", this), .place = {470, 298, 150, 22},
         .sorte = police_page, .nom = "bt_colonnes_a_ajouter"},
        {.controle = label_codage_final = label("Coding", this), .place = {293, 274, 56, 20}, .sorte = etiquette,
         .alignement = droite, .nom = "label_codage_final"},
        {.controle = label_delimiteur_final = label("Delimiter", this), .place = {17, 274, 76, 20},
         .sorte = etiquette, .alignement = droite, .nom = "label_delimiteur_final"},
        {.controle = label_guillemets = label("Quotes", this), .place = {17, 326, 53, 20}, .sorte = etiquette,
         .alignement = droite, .nom = "label_guillemets"},
        {.controle = label_fin_ligne = label("End of line", this), .place = {18, 300, 83, 20}, .sorte = etiquette,
         .alignement = droite, .nom = "label_fin_ligne"},
        {.controle = tf_colonnes_a_ajouter = new QLineEdit(this), .place = {269, 325, 351, 22}, .sorte = police_page,
         .nom = "tf_colonnes_a_ajouter"},

        // Bottom row and header.
        {.controle = bt_transcrire = bouton("Transcribe a file", this), .place = {467, 360, 163, 20},
         .sorte = police_page, .nom = "bt_transcrire"},
        // At the left edge of the create-one page's button of the same name.
        {.controle = bt_enregistrer_restaurer = bouton("Save or restore", this), .place = {109, 360, 199, 22},
         .sorte = police_page, .nom = "bt_enregistrer_restaurer"},
        {.controle = bt_aide = bouton("Help", this), .place = {20, 360, 77, 22}, .sorte = police_page,
         .nom = "bt_aide"},
        {.controle = lien_objectif_codage = new ui::label_lien(this), .place = {499, 40, 126, 20}, .sorte = lien,
         .alignement = droite, .texte = QStringLiteral("Set the coding"), .nom = "lien_objectif_codage"},
        {.controle = label_titre = label("Transcribe a data file", this), .place = {12, 4, 621, 34},
         .sorte = titre, .nom = "label_titre"},
        // Wide up to the links' texts on its right: the longest goal line (ISBN's header option)
        // keeps to one line, so the sentence has room in its height.
        {.controle = label_objectif = label("\n\n\n", this), .place = {12, 38, 496, 72}, .sorte = etiquette,
         .alignement = Qt::AlignLeft | Qt::AlignTop, .nom = "label_objectif"},
        {.controle = bt_annuler = bouton("Cancel", this), .place = {379, 360, 80, 20}, .sorte = police_page,
         .nom = "bt_annuler"},
        {.controle = jt_transcrire = new ui::jauge_thread(this), .place = {110, 360, 255, 20}, .nom = "jt_transcrire"},
        {.controle = lien_objectif_options = new ui::label_lien(this), .place = {490, 65, 135, 20}, .sorte = lien,
         .alignement = droite, .texte = QStringLiteral("Set the options"), .nom = "lien_objectif_options"},
        {.controle = lien_caracteres_acceptables = new ui::label_post_it(this), .place = {470, 90, 155, 20},
         .sorte = lien, .alignement = droite, .texte = QStringLiteral("Allowed chars"),
         .nom = "lien_caracteres_acceptables"},
    };
    ui::place_controles(places);

    for (QPushButton* b : {bt_colonnes_a_ajouter, bt_transcrire, bt_enregistrer_restaurer, bt_aide, bt_annuler})
        b->setAutoDefault(false);
    bt_transcrire->setDefault(true);
    bt_annuler->setEnabled(false);
    tf_colonnes_a_ajouter->setReadOnly(true);
    tf_colonnes_a_ajouter->setFocusPolicy(Qt::NoFocus);
    tf_colonnes_a_ajouter->setStyleSheet(QStringLiteral("QLineEdit { background: #E5E5E5; }"));
    for (QLabel* l : {label_titre, label_objectif})
        l->setStyleSheet(QStringLiteral("color: #8C0736;"));
    label_objectif->setWordWrap(true);
    jt_transcrire->set_jauge_visible(false);
    jt_transcrire->setFocusPolicy(Qt::NoFocus);
    for (QGroupBox* g : {gb_donnees, gb_transcription, gb_resultat})
        g->lower();
}

csp_trans_fichier::csp_trans_fichier(QWidget* parent) : ui::classe_page(parent)
{
    setObjectName(QStringLiteral("csp_trans_fichier"));
    setFixedSize(640, 400);
    setFocusPolicy(Qt::NoFocus);

    mention_objectif = [] {
        const ui::voisins_pages& v = ui::pages_voisines();
        return v.mention_objectif_eol_ascii ? v.mention_objectif_eol_ascii() : QString();
    };
    details_disponibles = [] {
        const objectif_options::drapeaux_details d = objectif_options::drapeaux_courants();
        return colonnes_demandees{d.checksum, d.reel, d.legende};
    };
    choix_fin_ligne = choix_fin_ligne_par_menu;

    cree_controles();

    // Rows of the pop-ups, row 0 selected.
    for (const ligne_entier& l : lignes_delimiteur_origine)
        popup_delimiteur_origine->addItem(QString::fromUtf16(l.texte), QVariant::fromValue<qlonglong>(l.etiquette));
    for (const ligne_codage& l : lignes_codage_origine)
        popup_codage_origine->addItem(QString::fromUtf16(l.texte), QVariant::fromValue(l.codage));
    for (const ligne_action& l : lignes_transcription)
        popup_transcription->addItem(QString::fromUtf16(l.texte), QVariant::fromValue(l.action));
    for (const ligne_entier& l : lignes_delimiteur_final)
        popup_delimiteur_final->addItem(QString::fromUtf16(l.texte), QVariant::fromValue<qlonglong>(l.etiquette));
    for (const ligne_codage& l : lignes_codage_final)
        popup_codage_final->addItem(QString::fromUtf16(l.texte), QVariant::fromValue(l.codage));
    for (const ligne_texte& l : lignes_fin_ligne)
        popup_fin_ligne->addItem(QString::fromUtf16(l.texte), QString::fromUtf16(l.etiquette));
    for (const ligne_entier& l : lignes_guillemets)
        popup_guillemets->addItem(QString::fromUtf16(l.texte), QVariant::fromValue<qlonglong>(l.etiquette));
    tf_numero_colonne->nb_maxi_chiffres = 3;
    tf_numero_colonne->nature = QStringLiteral("a column number");
    tf_numero_colonne->ouvrir();
    popup_delimiteur_origine_Change();

    connect(popup_delimiteur_origine, &QComboBox::currentIndexChanged, this,
            &csp_trans_fichier::popup_delimiteur_origine_Change);
    connect(popup_codage_final, &QComboBox::currentIndexChanged, this, &csp_trans_fichier::popup_codage_final_Change);
    popup_fin_ligne->installEventFilter(this);
    connect(bt_colonnes_a_ajouter, &QPushButton::pressed, this, &csp_trans_fichier::bt_colonnes_a_ajouter_MouseDown);
    connect(bt_transcrire, &QPushButton::clicked, this, &csp_trans_fichier::bt_transcrire_Action);
    connect(bt_annuler, &QPushButton::clicked, this, &csp_trans_fichier::bt_annuler_Action);
    connect(bt_enregistrer_restaurer, &QPushButton::pressed, this, [this] {
        bt_enregistrer_restaurer->setDown(false);
        ui::gere_bouton_enregistrer_restaurer(bt_enregistrer_restaurer);
    });
    connect(bt_aide, &QPushButton::pressed, this, [this] {
        bt_aide->setDown(false);
        ui::gere_bouton_aide(bt_aide, this);
    });
    connect(lien_objectif_codage, &ui::label_lien::Action, this, [] { ui::hote_montrer(ui::page_objectif_codage, 1); });
    connect(lien_objectif_options, &ui::label_lien::Action, this, [] { ui::hote_montrer(ui::page_objectif_options, 1); });
    connect(lien_caracteres_acceptables, &ui::label_lien::MouseDown, this, [] {
        const int64_t codage = transcription_partage::numero_codage_appli.load();
        ui::csp_partage_un::montre_caracteres_acceptables(objectif_codage::contenu_du_numero(codage), codage);
    });
    connect(lien_caracteres_acceptables, &ui::label_lien::MouseUp, this, [] {
        if (ui::w_post_it::existe())
            ui::w_post_it::instance().close();
    });
    connect(jt_transcrire, &ui::jauge_thread::Timer, this, &csp_trans_fichier::jt_transcrire_Timer);
    connect(jt_transcrire, &ui::jauge_thread::run_termine, this, [this] {
        // A body that failed still leaves the page at rest.
        if (jt_transcrire->run_echoue() && var_stade != enum_stade_fichier::repos
            && var_stade != enum_stade_fichier::previsu_montree) {
            var_stade = enum_stade_fichier::repos;
            w_previsu_table_->cacher_vider();
            jt_transcrire->terminer();
            set_interface_active(true);
        }
    });

    // Return starts a run, Escape cancels it, wherever the keyboard is in the window while the
    // page shows (a hidden page's shortcuts do not act).
    ui::raccourcis_bouton_defaut(this, [this] {
        if (bt_transcrire->isEnabled())
            bt_transcrire->click();
    });
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(echap, &QShortcut::activated, this, [this] {
        if (bt_annuler->isEnabled())
            bt_annuler->click();
    });

    setTabOrder(popup_delimiteur_origine, tf_numero_colonne);
    setTabOrder(tf_numero_colonne, popup_codage_origine);
    setTabOrder(popup_codage_origine, cb_previsualiser);
    setTabOrder(cb_previsualiser, popup_transcription);
    setTabOrder(popup_transcription, cb_erreur_sur_vierge);
    setTabOrder(cb_erreur_sur_vierge, cb_arret_sur_erreur);
    setTabOrder(cb_arret_sur_erreur, popup_delimiteur_final);
    setTabOrder(popup_delimiteur_final, popup_codage_final);
    setTabOrder(popup_codage_final, popup_fin_ligne);
    setTabOrder(popup_fin_ligne, popup_guillemets);
    setTabOrder(popup_guillemets, bt_colonnes_a_ajouter);
    setTabOrder(bt_colonnes_a_ajouter, bt_transcrire);
    setTabOrder(bt_transcrire, bt_annuler);
    setTabOrder(bt_annuler, bt_enregistrer_restaurer);
    setTabOrder(bt_enregistrer_restaurer, bt_aide);

    w_previsu_table_ = new w_previsu_table(this, nullptr);

    verrou_fichier::inscrit(this, {[this] { return interface_active(); }, [this](bool v) { set_interface_active(v); },
                                   [this] { bt_annuler->setEnabled(false); }});
    ouvre();
}

csp_trans_fichier::~csp_trans_fichier()
{
    // The worker must not outlive the page: stop it and wait (it is never killed).
    jt_transcrire->quitter(-1);
    delete w_previsu_table_;
}

void csp_trans_fichier::ouverture() { maj_depuis(ui::genre_maj::init); }

// ---- Source and result choices -------------------------------------------------------------

void csp_trans_fichier::popup_delimiteur_origine_Change()
{
    // Applied also during a settings restore: the column number follows the delimiter.
    if (popup_delimiteur_origine->currentData().toLongLong() == 0) {
        label_numero_colonne->setEnabled(false);
        vide_numero_colonne();
        tf_numero_colonne->setEnabled(false);
    } else {
        label_numero_colonne->setEnabled(true);
        tf_numero_colonne->setEnabled(true);
    }
}

// The field's class puts its last number back in place of an empty text; here the page empties
// it on purpose and the empty text becomes the one to keep.
void csp_trans_fichier::vide_numero_colonne()
{
    {
        QSignalBlocker b(tf_numero_colonne);
        tf_numero_colonne->setText(QString());
    }
    tf_numero_colonne->ouvrir();
}

plateforme::encodage csp_trans_fichier::codage_origine() const
{
    return popup_codage_origine->currentData().value<plateforme::codage_texte>().enc;
}

plateforme::encodage csp_trans_fichier::codage_final() const
{
    return popup_codage_final->currentData().value<plateforme::codage_texte>().enc;
}

void csp_trans_fichier::popup_codage_final_Change()
{
    if (!globales_generiques::changement_par_operateur())
        return;
    const QString fin = fin_ligne_apres_codage(codage_final(), popup_fin_ligne->currentData().toString());
    if (const int rang = popup_fin_ligne->findData(fin); rang >= 0)
        popup_fin_ligne->setCurrentIndex(rang);
}

bool csp_trans_fichier::popup_fin_ligne_MouseDown()
{
    try {
        QStringList textes;
        QList<bool> permis;
        for (int i = 0; i < popup_fin_ligne->count(); ++i) {
            textes << popup_fin_ligne->itemText(i);
            permis << fin_ligne_permise(codage_final(), popup_fin_ligne->itemData(i).toString());
        }
        const QPoint ou = popup_fin_ligne->mapToGlobal(QPoint(0, 1));
        const int choisie = choix_fin_ligne ? choix_fin_ligne(textes, permis, popup_fin_ligne->currentIndex(), ou) : -1;
        if (choisie >= 0 && choisie < popup_fin_ligne->count() && permis.value(choisie))
            popup_fin_ligne->setCurrentIndex(choisie);
        return true;
    } catch (...) {
        bibliotheque::msgdebug(QStringLiteral("Exception dans popup_fin_ligne"));
        return false;
    }
}

bool csp_trans_fichier::eventFilter(QObject* o, QEvent* e)
{
    if (o == popup_fin_ligne && popup_fin_ligne->isEnabled()) {
        // The rows are chosen through the menu only, so a refused end of line cannot be picked.
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return popup_fin_ligne_MouseDown();
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Space || k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_F4
                || k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_PageUp || k == Qt::Key_PageDown) {
                popup_fin_ligne_MouseDown();
                return true;
            }
            return false;
        }
        default:
            break;
        }
    }
    return ui::classe_page::eventFilter(o, e);
}

void csp_trans_fichier::bt_colonnes_a_ajouter_MouseDown()
{
    bt_colonnes_a_ajouter->setDown(false);
    const colonnes_demandees d = details_disponibles ? details_disponibles() : colonnes_demandees{};
    const ui::csp_partage_deux::details offerts{d.checksum, d.reel, d.legende};
    ui::csp_partage_deux::menu_colonnes_a_ajouter(bt_colonnes_a_ajouter, colonne_checksum, colonne_reel, colonne_legende,
                                                  offerts);
    tf_colonnes_a_ajouter->setText(
        ui::csp_partage_deux::resume_colonnes(colonne_checksum, colonne_reel, colonne_legende, offerts));
}

// ---- Settings, refresh and lock ------------------------------------------------------------

void csp_trans_fichier::import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens)
{
    (void)quoi;
    globales_generiques::changement_interne_garde garde;
    try {
        preferences::parametre_popup(popup_delimiteur_origine, sens, section);
        const QString clef = section + QStringLiteral("_tf_numero_colonne");
        const bool vide = sens == ui::sens_parametres::importe && preferences::dictionnaire_parametres().contains(clef)
                          && !preferences::dictionnaire_parametres().value(clef).contains(QRegularExpression(QStringLiteral("[0-9]")));
        preferences::parametre_textfield(tf_numero_colonne, sens, section, preferences::filtre_texte::chiffres);
        if (vide)
            vide_numero_colonne();
        preferences::parametre_popup(popup_codage_origine, sens, section);
        preferences::parametre_checkbox(cb_previsualiser, sens, section);
        preferences::parametre_popup(popup_transcription, sens, section);
        preferences::parametre_checkbox(cb_erreur_sur_vierge, sens, section);
        preferences::parametre_checkbox(cb_arret_sur_erreur, sens, section);
        preferences::parametre_popup(popup_delimiteur_final, sens, section);
        preferences::parametre_popup(popup_guillemets, sens, section);
        preferences::parametre_popup(popup_codage_final, sens, section);
        preferences::parametre_popup(popup_fin_ligne, sens, section);
        preferences::parametre_boolean(colonne_checksum, sens, section, QStringLiteral("colonne_checksum"), false);
        preferences::parametre_boolean(colonne_reel, sens, section, QStringLiteral("colonne_reel"), false);
        preferences::parametre_boolean(colonne_legende, sens, section, QStringLiteral("colonne_legende"), false);
    } catch (...) {
        bibliotheque::msgdebug(QStringLiteral("Exception en csp_trans_fichier.import_export_parametres"));
    }
}

void csp_trans_fichier::maj_depuis(ui::genre_maj raison)
{
    using enum ui::genre_maj;
    if (raison != init && raison != pref && raison != etat && raison != codage && raison != options)
        return;
    if (mention_objectif)
        label_objectif->setText(bibliotheque::lignes_affichees(mention_objectif()));
    const colonnes_demandees d = details_disponibles ? details_disponibles() : colonnes_demandees{};
    tf_colonnes_a_ajouter->setText(ui::csp_partage_deux::resume_colonnes(colonne_checksum, colonne_reel,
                                                                         colonne_legende, {d.checksum, d.reel, d.legende}));
}

bool csp_trans_fichier::interface_active() const { return bt_transcrire->isEnabled(); }

void csp_trans_fichier::set_interface_active(bool v)
{
    popup_delimiteur_origine->setEnabled(v);
    tf_numero_colonne->setEnabled(v && !tf_numero_colonne->text().isEmpty());
    popup_codage_origine->setEnabled(v);
    cb_previsualiser->setEnabled(v);
    popup_transcription->setEnabled(v);
    cb_erreur_sur_vierge->setEnabled(v);
    cb_arret_sur_erreur->setEnabled(v);
    bt_colonnes_a_ajouter->setEnabled(v);
    popup_delimiteur_final->setEnabled(v);
    popup_guillemets->setEnabled(v);
    popup_codage_final->setEnabled(v);
    popup_fin_ligne->setEnabled(v);
    bt_transcrire->setEnabled(v);
    bt_annuler->setEnabled(!v);
    bt_enregistrer_restaurer->setVisible(v);
    verrou_fichier::propage(this, v);
}

// ---- Run set-up ----------------------------------------------------------------------------

bool csp_trans_fichier::verifie_prepare_saisies()
{
    saisies_source s;
    s.delimiteur_origine = popup_delimiteur_origine->currentData().toLongLong();
    s.numero_colonne = tf_numero_colonne->text();
    s.action = popup_transcription->currentData().value<action_transcription>();
    const colonnes_demandees d = details_disponibles ? details_disponibles() : colonnes_demandees{};
    const verdict v =
        trans_fichier::verifie_prepare_saisies(s, {colonne_checksum, colonne_reel, colonne_legende}, d);
    if (!v.ok) {
        ui::dialogue().message(v.message);
        return false;
    }
    plan = v.plan;
    return true;
}

std::optional<QString> csp_trans_fichier::choisir_verifier_lecture()
{
    return bibliotheque::get_read_fichier(window(), std::nullopt, bibliotheque::genre_dossier::lecture,
                                          QStringLiteral("Choose a data file to transcribe!"));
}

std::optional<QString> csp_trans_fichier::choisir_verifier_ecriture()
{
    const auto type = file_table_type::filetype_table(popup_delimiteur_final->currentData().toLongLong());
    std::optional<QString> f = bibliotheque::get_save_fichier(window(), type, bibliotheque::genre_dossier::ecriture,
                                                              nom_resultat_defaut(QFileInfo(fi_lecture_trans).fileName()));
    if (!f)
        jt_transcrire->terminer();
    return f;
}

void csp_trans_fichier::verifie_codage_entree(plateforme::encodage e)
{
    if (codage_origine() == e)
        return;
    for (int i = 0; i < popup_codage_origine->count(); ++i)
        if (popup_codage_origine->itemData(i).value<plateforme::codage_texte>().enc == e)
            popup_codage_origine->setCurrentIndex(i);
    ui::dialogue().message(message_correction_codage());
}

void csp_trans_fichier::bt_transcrire_Action()
{
    if (!interface_active() || !verifie_prepare_saisies())
        return;
    const std::optional<QString> f = choisir_verifier_lecture();
    if (!f)
        return;
    demarre(*f);
}

void csp_trans_fichier::drop_fichier(const QString& chemin)
{
    // A drop while a file job works is not a second job.
    if (!interface_active() || !verifie_prepare_saisies() || chemin.isEmpty())
        return;
    demarre(chemin);
}

void csp_trans_fichier::demarre(const QString& fichier)
{
    fi_lecture_trans = fichier;
    nb_lignes_a_transcrire = sans_limite;
    quantite_restreinte = false;
    if (cb_previsualiser->isChecked())
        lancer_previsualisation();
    else
        lancer_transcription();
}

parametres_transcription csp_trans_fichier::parametres_run() const
{
    parametres_transcription p;
    p.fichier_lecture = fi_lecture_trans;
    p.codage_origine = codage_origine();
    p.delimiteur_origine = popup_delimiteur_origine->currentData().toLongLong();
    p.fichier_ecriture = fi_ecriture_trans;
    p.sortie.delimiteur = popup_delimiteur_final->currentData().toLongLong();
    p.sortie.codage = popup_codage_final->currentData().value<plateforme::codage_texte>();
    p.sortie.fin_ligne = popup_fin_ligne->currentData().toString();
    p.sortie.guillemets =
        static_cast<ArrayPartageStream::protection_guillemets>(popup_guillemets->currentData().toLongLong());
    p.plan = plan;
    p.type_mots_symbologie =
        static_cast<ArrayPartageStream::type_mot>(transcription_partage::affecte_type_mots_symbologie(p.sortie.delimiteur));
    p.objet_transcripteur.initie_selon_saisies_operateur();
    p.objet_transcripteur.init_erreur_si_vierge = cb_erreur_sur_vierge->isChecked();
    p.objet_transcripteur.init_erreurs_simplifiees = true;
    p.arret_sur_erreur = cb_arret_sur_erreur->isChecked();
    p.nb_lignes_a_transcrire = nb_lignes_a_transcrire;
    p.quantite_restreinte = quantite_restreinte;
    return p;
}

void csp_trans_fichier::lancer_transcription()
{
    const auto au_repos = [this] {
        if (var_stade != enum_stade_fichier::repos) {
            var_stade = enum_stade_fichier::repos;
            w_previsu_table_->cacher_vider();
        }
        jt_transcrire->terminer();
        set_interface_active(true);
    };
    const std::optional<QString> f = choisir_verifier_ecriture();
    if (!f) {
        au_repos();
        return;
    }
    fi_ecriture_trans = *f;
    verifie_codage_entree(encodage_en_vigueur(fi_lecture_trans, codage_origine(),
                                              popup_delimiteur_origine->currentData().toLongLong()));
    const parametres_transcription p = parametres_run();
    // The result may not be the data file, nor carry an end of line its encoding cannot write.
    const QString refus = refus_avant_run(p);
    if (!refus.isEmpty()) {
        ui::dialogue().message(refus);
        au_repos();
        return;
    }
    init_erreur_si_vierge = p.objet_transcripteur.init_erreur_si_vierge;
    arret_sur_erreur = p.arret_sur_erreur;
    var_stade = enum_stade_fichier::transcription;
    set_interface_active(false);
    jt_transcrire->definit_run([this, p](ui::jauge_thread& jt) {
        jt.maximum = ui::jauge_thread::sans_fin;
        pont_jauge pont(jt);
        liaisons_transcription l;
        l.arret = &jt.arret_premature_demande;
        l.progression = [&jt](int64_t pc) {
            jt.pourcentage = pc;
            jt.execute_ou_non_timer_graphique(0, false);
        };
        l.demande = [&jt](const question& q) {
            if (q.genre == genre_question::annuler_poursuivre) {
                jt.affiche_annuler_poursuivre(q.texte);
                return jt.reponse() == ui::reponse_jauge::poursuivre;
            }
            jt.affiche_ok_visu(q.texte, q.fichier);
            return true;
        };
        l.duree = [&jt] { return jt.chrono.heure_minute_seconde(); };
        l.jauge = &pont;
        const resultat_transcription r = transcription_thread(p, l);
        jt.execute_sur_interface([this, r] {
            dernier_resultat = r;
            if (r.quantite_restreinte)
                quantite_restreinte = true;
            var_stade = enum_stade_fichier::transcription_finie;
        });
        // A data file cut while read: the gauge keeps the share reached.
        jt.lance_timer_final(!r.source_coupee);
    });
    jt_transcrire->commencer();
}

void csp_trans_fichier::bt_annuler_Action()
{
    switch (var_stade) {
    case enum_stade_fichier::previsu_lecture:
        previsu_ecourter();
        break;
    case enum_stade_fichier::previsu_montree:
        w_previsu_table_->cacher_vider();
        jt_transcrire->terminer();
        set_interface_active(true);
        var_stade = enum_stade_fichier::repos;
        break;
    case enum_stade_fichier::transcription:
        jt_transcrire->demande_arret();
        break;
    default:
        break;
    }
}

bool csp_trans_fichier::quitter()
{
    QString phrase;
    if (var_stade == enum_stade_fichier::previsu_lecture || var_stade == enum_stade_fichier::previsu_lue)
        phrase = QStringLiteral("A variable printing data file is being previewed.");
    else if (var_stade == enum_stade_fichier::transcription)
        phrase = QStringLiteral("A variable printing data file is being transcribed. ");
    else
        return true;
    if (!ui::csp_partage_un::quitter_thread(phrase))
        return false;
    // The worker ends its record, any question it waits on is answered "Cancel", and the result
    // is published or dropped before the program goes on quitting.
    if (jt_transcrire->quitter(10000) && var_stade != enum_stade_fichier::repos) {
        // Released, the worker's last hand-over to this page did not run: the page returns to
        // rest itself, its preview window hidden.
        var_stade = enum_stade_fichier::repos;
        w_previsu_table_->cacher_vider();
        jt_transcrire->terminer();
        set_interface_active(true);
    }
    return true;
}

// ---- Preview -------------------------------------------------------------------------------

void csp_trans_fichier::lancer_previsualisation()
{
    parametres_previsu p;
    p.fichier = fi_lecture_trans;
    p.codage = codage_origine();
    p.delimiteur = popup_delimiteur_origine->currentData().toLongLong();
    QFile essai(p.fichier);
    if (!essai.open(QIODevice::ReadOnly)) {
        // A data file that cannot be opened is said, not passed over in silence.
        ui::dialogue().message(rapport_initie() + message_erreur_lecture());
        return;
    }
    essai.close();
    w_previsu_table_->montrer(plan.index_colonne_a_coder);
    {
        // The correction is about the file the preview shows: the message stands over the preview,
        // which is in front again once it is answered.
        ui::question_sur sujet(w_previsu_table_);
        verifie_codage_entree(encodage_en_vigueur(p.fichier, p.codage, p.delimiteur));
    }
    p.codage = codage_origine();
    var_stade = enum_stade_fichier::previsu_lecture;
    fin_previsu = enum_fin_previsu::fin_fichier;
    previsu_annulee_ = false;
    set_interface_active(false);
    jt_transcrire->maximum = ui::jauge_thread::sans_fin;
    jt_transcrire->definit_run([this, p](ui::jauge_thread& jt) {
        jt.maximum = ui::jauge_thread::sans_fin;
        pont_jauge pont(jt);
        liaisons_previsu l;
        l.arret = &jt.arret_premature_demande;
        l.annuler = &previsu_annulee_;
        l.livre = [this, &jt](QList<QStringList>&& lot) {
            auto partage = std::make_shared<QList<QStringList>>(std::move(lot));
            jt.execute_sur_interface([this, partage] {
                w_previsu_table_->table->ajouter_lot(std::move(*partage));
                w_previsu_table_->maj_compteurs();
            });
        };
        l.progression = [&jt](int64_t pc) {
            jt.pourcentage = pc;
            jt.execute_ou_non_timer_graphique(0, false);
        };
        l.jauge = &pont;
        const resultat_previsu r = lit_previsu(p, l);
        if (r.fin == enum_fin_previsu::erreur_lecture)
            jt.affiche_ok(rapport_initie() + message_erreur_lecture());
        jt.execute_sur_interface([this, r] {
            dernier_previsu = r;
            fin_previsu = r.fin;
            nb_colonnes_previsu = r.nb_colonnes;
            if (r.quantite_restreinte)
                quantite_restreinte = true;
            var_stade = enum_stade_fichier::previsu_lue;
        });
        jt.lance_timer_final();
    });
    jt_transcrire->commencer();
}

void csp_trans_fichier::previsu_ecourter()
{
    previsu_annulee_ = false;
    jt_transcrire->demande_arret();
    fin_previsu = enum_fin_previsu::ecourtee;
}

void csp_trans_fichier::previsu_annuler()
{
    fin_previsu = enum_fin_previsu::annulee;
    previsu_annulee_ = true;
    jt_transcrire->demande_arret();
}

void csp_trans_fichier::raz_page()
{
    jt_transcrire->terminer();
    set_interface_active(true);
}

void csp_trans_fichier::jt_transcrire_Timer()
{
    switch (var_stade) {
    case enum_stade_fichier::previsu_lecture:
    case enum_stade_fichier::previsu_lue:
        previsu_timer();
        break;
    case enum_stade_fichier::transcription:
    case enum_stade_fichier::transcription_finie:
        if (jt_transcrire->declenchement_final())
            fin_run();
        break;
    default:
        break;
    }
}

void csp_trans_fichier::previsu_timer()
{
    if (!jt_transcrire->declenchement_final())
        return;
    const bool montree = var_stade == enum_stade_fichier::previsu_lue
                         && (fin_previsu == enum_fin_previsu::ecourtee || fin_previsu == enum_fin_previsu::fin_fichier);
    if (montree) {
        var_stade = enum_stade_fichier::previsu_montree;
        w_previsu_table_->terminer_importation(nb_colonnes_previsu, jt_transcrire->pourcentage.load());
        return;
    }
    // Cancelled, failed, or ended without its outcome (the program quits).
    var_stade = enum_stade_fichier::repos;
    w_previsu_table_->cacher_vider();
    jt_transcrire->terminer();
    set_interface_active(true);
}

void csp_trans_fichier::fin_run()
{
    var_stade = enum_stade_fichier::repos;
    jt_transcrire->terminer();
    set_interface_active(true);
}

// ---- Registration --------------------------------------------------------------------------

void inscrit_page()
{
    ui::inscrit_page(ui::page_trans_fichier, [](QWidget* parent) { return new csp_trans_fichier(parent); });
}

} // namespace trans_fichier
