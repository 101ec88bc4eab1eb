#include "quorvane/ui/pages/objectif_options/csp_objectif_options_1D.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/places_controles.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/voisins_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVariant>
#include <mutex>

using namespace objectif_options;

namespace {

const QString section = QStringLiteral("objectif_options");

// Values last read on the main thread, for readers on other threads.
std::mutex verrou;
etat_options dernier_etat;

csp_objectif_options_1D* page_installee = nullptr;
// The page made by the registry, for the other pages.
QPointer<csp_objectif_options_1D> page_options_faite;

etat_options lit_etat()
{
    if (page_installee && QThread::currentThread() == page_installee->thread()) {
        const etat_options e = page_installee->etat();
        std::lock_guard l(verrou);
        dernier_etat = e;
        return e;
    }
    std::lock_guard l(verrou);
    return dernier_etat;
}

} // namespace

namespace objectif_options {

drapeaux_details drapeaux_courants() { return ui::csp_partage_deux::details_courants(); }

void inscrit_page()
{
    ui::inscrit_page(ui::page_objectif_options, [](QWidget* parent) {
        auto* p = new csp_objectif_options_1D(parent);
        p->installe_sources();
        page_options_faite = p;
        // What the other pages ask of this one.
        ui::voisins_pages& v = ui::pages_voisines();
        v.options_activer_interface = [](bool actif) {
            if (page_options_faite)
                page_options_faite->activer_interface(actif);
        };
        v.mention_objectif_eol_syntaxe = [] { return page_options_faite ? page_options_faite->mention_objectif_eol_syntaxe : QString(); };
        v.mention_objectif_eol_saisi = [] { return page_options_faite ? page_options_faite->mention_objectif_eol_saisi : QString(); };
        v.mention_objectif_eol_ascii = [] { return page_options_faite ? page_options_faite->mention_objectif_eol_ascii : QString(); };
        v.etiquette_fins_ligne = [] {
            return page_options_faite ? page_options_faite->popup_fins_ligne->currentData().toString() : QString();
        };
        return p;
    });
}

etat_options etat_courant() { return page_options_faite ? page_options_faite->etat() : etat_options{}; }

} // namespace objectif_options

csp_objectif_options_1D::csp_objectif_options_1D(QWidget* parent) : ui::classe_page(parent)
{
    setFixedSize(640, 400);
    cree_controles();
    relie_controles();
    maj_f_symbologie();
}

// The controls at their places, in the order of creation (the stacking and the first tab chain).
void csp_objectif_options_1D::cree_controles()
{
    using enum ui::sorte_controle;
    const Qt::Alignment gauche = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    const auto label = ui::nouveau<QLabel>;
    const auto case_a_cocher = ui::nouveau<QCheckBox>;

    const ui::place_controle places[] = {
        {label_titre = label("Set the transcription options", this), {12, 4, 469, 34}, titre, gauche},
        // Wrapped and taller than designed: a goal of four long lines needs more than 452 pixels.
        {label_objectif = new QLabel(this), {12, 40, 452, 98}, etiquette, Qt::AlignLeft | Qt::AlignTop},
        {lien_objectif_codage = new ui::label_lien(this), {499, 40, 126, 20}, lien, droite,
         QStringLiteral("Set the coding")},
        {cb_reserves = case_a_cocher("Add quiet zones", this), {178, 145, 235, 20}, police_page},
        // 145 wide (130 designed) for "without caption"; the Codabar pop-up moves right.
        {popup_start_stop = new QComboBox(this), {268, 215, 145, 20}, police_page},
        {popup_start_stop_codabar = new QComboBox(this), {419, 215, 60, 20}, police_page},
        {popup_isbn = new QComboBox(this), {268, 180, 159, 20}, police_page},
        {label_sans_detail = label("The chosen coding has no transcription option!", this), {100, 180, 440, 20},
         etiquette, Qt::AlignHCenter | Qt::AlignVCenter},
        {lien_creer_fichier = new ui::label_lien(this), {362, 337, 258, 20}, lien, droite,
         QStringLiteral("Create a variable printing data file")},
        {lien_transcrire_fichier = new ui::label_lien(this), {394, 313, 226, 20}, lien, droite,
         QStringLiteral("Transcribe a data file")},
        {lien_transcrire_colonne = new ui::label_lien(this), {460, 288, 161, 20}, lien, droite,
         QStringLiteral("Transcribe a column")},
        {bt_aide = new QPushButton(QStringLiteral("Help"), this), {20, 360, 77, 22}, police_page},
        {label_start_stop = label("Start and stop", this), {150, 216, 113, 20}, etiquette, droite},
        {label_isbn = label("ISBN header", this), {149, 180, 114, 20}, etiquette, droite},
        {cb_controle = case_a_cocher("Add check char", this), {178, 180, 228, 20}, police_page},
        {label_fins_ligne = label("Line endings", this), {170, 180, 94, 21}, etiquette, droite},
        {popup_fins_ligne = new QComboBox(this), {268, 180, 234, 20}, police_page},
        {lien_creer_unit = new ui::label_lien(this), {469, 263, 152, 20}, lien, droite,
         QStringLiteral("Create one barcode")},
        {popup_pzn = new QComboBox(this), {222, 180, 235, 20}, police_page},
        {label_pzn = label("PZN type", this), {127, 180, 91, 20}, etiquette, droite},
        {lien_transcrire_autre = new ui::label_lien(this), {360, 362, 260, 20}, lien, droite,
         QStringLiteral("Transcribe from another software")},
        // Press-and-hold help notes: shown while the button is held, closed on release.
        {lien_comprendre_fins_ligne = new ui::label_post_it(this), {269, 216, 336, 20}, lien, gauche,
         QStringLiteral("Understand the choice of line ends")},
        {lien_caracteres_acceptables = new ui::label_post_it(this), {470, 90, 155, 20}, lien, droite,
         QStringLiteral("Allowed chars")},
    };
    ui::place_controles(places);

    for (QLabel* l : {label_titre, label_objectif})
        l->setStyleSheet(QStringLiteral("color: #8C0736;"));
    label_objectif->setWordWrap(true);
    cb_reserves->setChecked(true);
    for (const ligne_start_stop& l : lignes_start_stop())
        popup_start_stop->addItem(l.texte, QVariant::fromValue(l.valeur));
    for (const QString& paire : lignes_start_stop_codabar())
        popup_start_stop_codabar->addItem(paire, paire);
    for (const auto& l : lignes_isbn())
        popup_isbn->addItem(l.texte, l.etiquette);
    for (const auto& l : lignes_fins_ligne())
        popup_fins_ligne->addItem(l.texte, l.etiquette);
    for (const auto& l : lignes_pzn())
        popup_pzn->addItem(l.texte, l.etiquette);

    setTabOrder(cb_reserves, cb_controle);
    setTabOrder(cb_controle, popup_start_stop);
    setTabOrder(popup_start_stop, popup_start_stop_codabar);
    setTabOrder(popup_start_stop_codabar, popup_isbn);
    setTabOrder(popup_isbn, popup_fins_ligne);
    setTabOrder(popup_fins_ligne, bt_aide);
    setTabOrder(bt_aide, popup_pzn);
}

// The controls' signals, and the hooks to the main window.
void csp_objectif_options_1D::relie_controles()
{
    connect(lien_comprendre_fins_ligne, &ui::label_lien::MouseDown, this,
            [] { ui::w_post_it::instance().montre(note_fins_ligne(), 500); });
    connect(lien_caracteres_acceptables, &ui::label_lien::MouseDown, this, [] {
        const int64_t codage = transcription_partage::numero_codage_appli.load();
        ui::csp_partage_un::montre_caracteres_acceptables(objectif_codage::contenu_du_numero(codage), codage);
    });
    connect(bt_aide, &QPushButton::pressed, this, [this] { ui::gere_bouton_aide(bt_aide, this); });

    nom_codage = [] {
        // The name the coding page shows once the coding is validated.
        const int64_t l = objectif_codage::ligne_du_numero(transcription_partage::numero_codage_appli.load());
        return l >= 0 ? objectif_codage::catalogue()[static_cast<size_t>(l)].nom : QString();
    };
    montrer_page = [](int64_t page, int64_t origine) {
        if (ui::w_main::existe())
            ui::w_main::instance().montrer(page, origine);
    };
    diffuse = [](ui::genre_maj genre) {
        if (ui::w_main::existe())
            ui::w_main::instance().maj_depuis(genre);
    };

    for (QCheckBox* c : {cb_reserves, cb_controle})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (globales_generiques::changement_par_operateur())
                maj_f_saisie_operateur();
        });
    for (QComboBox* p : {popup_start_stop, popup_start_stop_codabar, popup_isbn, popup_pzn, popup_fins_ligne})
        connect(p, &QComboBox::currentIndexChanged, this, [this] {
            if (globales_generiques::changement_par_operateur())
                maj_f_saisie_operateur();
        });
    const std::pair<ui::label_lien*, int64_t> liens[] = {
        {lien_objectif_codage, 0}, {lien_creer_unit, 2}, {lien_transcrire_colonne, 3},
        {lien_transcrire_fichier, 4}, {lien_creer_fichier, 5}, {lien_transcrire_autre, 6}};
    for (const auto& [l, page] : liens)
        connect(l, &ui::label_lien::Action, this, [this, page = page] { montrer_page(page, 1); });
}

csp_objectif_options_1D::~csp_objectif_options_1D()
{
    if (page_installee == this) {
        transcription_partage::definit_source_saisies({});
        serveur::definit_source_options({});
        page_installee = nullptr;
    }
}

QString csp_objectif_options_1D::texte_formation_page()
{
    return QStringLiteral("This screen allows you to implement options of transcription for many encodings, such as "
                          "adding quiet zones or check character, as well as other options specific to a particular "
                          "encoding.\n\nThese options are only available when they are neither required nor prohibited "
                          "in the current encoding.");
}

void csp_objectif_options_1D::init_formation_page(QString& texte, QString&) { texte = texte_formation_page(); }

void csp_objectif_options_1D::init_formation_controles()
{
    const QString nbsp(QChar(0x00A0));
    const QString suffixe = bibliotheque::eol(2)
        + QStringLiteral("You can also reach this screen by tabs or arrow to the right of the tabs.");
    auto ajoute = [this](QWidget* c, const QString& texte) { ajout_controle_formation(c, texte, {}); };
    ajoute(label_objectif, QStringLiteral("This area details the goals to be met by new transcriptions:\r- coding;\r- "
                                          "options of transcription."));
    ajoute(lien_objectif_codage,
           QStringLiteral("This link leads to the screen allowing to choose a coding according to detailed "
                          "characteristics :\r- use ;\r- data to memorize ;\r- graphical representation.")
               + suffixe);
    ajoute(lien_caracteres_acceptables,
           QStringLiteral("This link gives informations about the number and the types of the characters allowed to "
                          "compose the data to code and on how to enter undisplayable chars."));
    ajoute(cb_reserves,
           QStringLiteral("Quiet zones are white zones on the left and on the right of the barcode, which show to the "
                          "reader where to begin and where to end the reading.\r\rChecking this box assures that quiet "
                          "zones of minimal standard width will be added. This option is highly recommanded, but, in "
                          "some codings, it adds standard signs to the legend. Unchecking this box requires to plan the "
                          "quiet zones by the graphic implementation, for instance by centering the barcode in a white "
                          "zone as large as necessary."));
    ajoute(cb_controle,
           QStringLiteral("A check char is a char calculated from the data to code then added to this data to "
                          "increases the security of its transfer.\rAccording to coding, a check char is:\r- "
                          "impossible;\r- optional and visible;\r- mandatory and visible;\r- mandatory and "
                          "hidden.\r\rWhen it is optional and visible, it will be checked at the reading if the reader "
                          "is set to this, before being transmitted or not. This box is only displayed in this case.")
               + nbsp + nbsp + nbsp + QStringLiteral(".../..."));
    ajoute(cb_controle,
           QStringLiteral(".../...\rWhen it is mandatory and visible :\r- if it is present in the data to code, it "
                          "will be confirmed by this software ;\r- if it isn't present, it will be automatically "
                          "calculated and added by this software.\rWhen readed, it will be systematically confirmed "
                          "before to be or not transferred, according to the setting of the reader.\r\rWhen it is "
                          "mandatory and hidden, it will be automatically calculated and added by this software. When "
                          "readed, it will be systematically confirmed but never transferred."));
    ajoute(popup_pzn,
           QStringLiteral("This menu allows to select the type of PZN barcode to make:\r- PZN7, consisting of 7 digits "
                          "including a control character;\r- PZN8, consisting of 8 digits including a check digit. "
                          "\r\rThe new PZN8 coding is required from 1 January 2013. To obtain a PZN8 number from a PZN7 "
                          "number, just add a zero to the left of the PZN7 number."));
    ajoute(popup_start_stop,
           QStringLiteral("In Code 39 and Codabar codings, this menu allows to select start and stop characters "
                          "captioned or not.\n\nThis choice has no effect if a barcode font without caption is used."));
    ajoute(popup_start_stop_codabar,
           QStringLiteral("In Codabar coding, this menu allows to choose the start and the stop chars of the barcode "
                          "between A, B, C or D.\r\rDepending on the setting of the reader, these chars will be "
                          "transfered or not, allowing to enrich the transfered data by sixteen possibilities."));
    ajoute(popup_isbn,
           QStringLiteral("The ISBN coding requires the barcode to start with 978 or 979.\r\rThis menu allows to choose "
                          "one of this two values to add it automatically when data to code is 9 or 10 "
                          "digits.\r\rIt also allow to force the input of the header, in which case, information must "
                          "begin with code 978 or 979 and be followed by 9 or 10 digits."));
    ajoute(popup_fins_ligne,
           QStringLiteral("This menu simultaneously addresses two questions:\n- are line ends allowed in the "
                          "information to code?\n- by what ascii char(s) they must be represented in the "
                          "barcode?\n\nThe answers are only valid for functions \"create a barcode\" and \"transcribe "
                          "a column\", other duties imposing a different logic."));
    ajoute(lien_comprendre_fins_ligne,
           QStringLiteral("This link provides access to a detailed explanation of the choice of line endings in "
                          "encodings that accept them."));
    ajoute(lien_creer_unit,
           QStringLiteral("This link leads to the screen where to get barcode on a unit, to set their size depending "
                          "on the printing resolution, then to transfer them to a layout as plain or formatted text.")
               + suffixe);
    ajoute(lien_transcrire_colonne,
           QStringLiteral("This link leads to the screen allowing to transcribe by a few clicks a whole column of "
                          "spreadsheet for a mail merge, an automatic layout or a variable data print.")
               + suffixe);
    ajoute(lien_transcrire_fichier,
           QStringLiteral("This link leads to the screen allowing to add a new column of barcodes to an existing "
                          "file.\r\rThis file must memorize a table containing a column of data to be encoded. A file "
                          "of this type is used for mailing, automatic layout or variable printing.")
               + suffixe);
    ajoute(lien_creer_fichier,
           QStringLiteral("This link leads to the screen where to generate a file consisting of a sequence of barcode "
                          "incremented.\r\rThis file may be used as data for a mailing, an automatic layout or "
                          "variable printing.")
               + suffixe);
    ajoute(lien_transcrire_autre,
           QStringLiteral("This link leads to the screen where to set the server function of Quorvane. This function "
                          "may provide a function of barcode transcription to an external software acting as a "
                          "client, after adaptation of this external software.")
               + suffixe);
    ajoute(bt_aide,
           QStringLiteral("This button displays or hides the various proposed aid to understanding the current "
                          "screen:\r- this window of self-learning;\r- a contextual help based on the cursor "
                          "position;\r- the documentation online."));
}

etat_options csp_objectif_options_1D::etat() const
{
    etat_options e;
    e.cb_reserves = cb_reserves->isChecked();
    e.cb_controle = cb_controle->isChecked();
    e.popup_start_stop = popup_start_stop->currentData().value<serveur::start_stop>();
    e.popup_start_stop_codabar = popup_start_stop_codabar->currentData().toString();
    e.popup_isbn = popup_isbn->currentData().toString();
    e.popup_pzn = popup_pzn->currentData().toString();
    e.popup_fins_ligne = popup_fins_ligne->currentData().toString();
    return e;
}

void csp_objectif_options_1D::installe_sources()
{
    page_installee = this;
    {
        std::lock_guard l(verrou);
        dernier_etat = etat();
    }
    transcription_partage::definit_source_saisies([] {
        return saisies_pour(transcription_partage::numero_codage_appli.load(), lit_etat());
    });
    serveur::definit_source_options([] {
        return options_serveur_pour(transcription_partage::numero_codage_appli.load(), lit_etat());
    });
}

bool csp_objectif_options_1D::codage_a_des_options() const { return !label_sans_detail->isVisibleTo(this); }

void csp_objectif_options_1D::maj_f_symbologie()
{
    const auto v = visibilite_pour(transcription_partage::numero_codage_appli.load());
    cb_reserves->setVisible(v.cb_reserves);
    cb_controle->setVisible(v.cb_controle);
    label_start_stop->setVisible(v.start_stop);
    popup_start_stop->setVisible(v.start_stop);
    popup_start_stop_codabar->setVisible(v.start_stop_codabar);
    label_isbn->setVisible(v.isbn);
    popup_isbn->setVisible(v.isbn);
    label_fins_ligne->setVisible(v.fins_ligne);
    popup_fins_ligne->setVisible(v.fins_ligne);
    lien_comprendre_fins_ligne->setVisible(v.fins_ligne);
    label_pzn->setVisible(v.pzn);
    popup_pzn->setVisible(v.pzn);
    label_sans_detail->setVisible(v.sans_detail);
}

void csp_objectif_options_1D::maj_mentions_objectif()
{
    const auto m = construit_mentions(transcription_partage::numero_codage_appli.load(), nom_codage(), etat(),
                                      bibliotheque::eol());
    mention_objectif_eol_saisi = m.saisi;
    mention_objectif_eol_ascii = m.ascii;
    mention_objectif_eol_syntaxe = m.syntaxe;
    label_objectif->setText(m.saisi);
    std::lock_guard l(verrou);
    dernier_etat = etat();
}

void csp_objectif_options_1D::maj_details()
{
    ui::csp_partage_deux::maj_details_courants(
        details_pour(transcription_partage::numero_codage_appli.load(), cb_controle->isChecked()));
}

void csp_objectif_options_1D::maj_f_saisie_operateur()
{
    maj_mentions_objectif();
    saisie_operateur = true;
}

void csp_objectif_options_1D::maj_depuis(ui::genre_maj genre)
{
    if (genre == ui::genre_maj::init || genre == ui::genre_maj::pref || genre == ui::genre_maj::etat
        || genre == ui::genre_maj::codage) {
        maj_f_symbologie();
        maj_mentions_objectif();
        maj_details();
    }
}

void csp_objectif_options_1D::cacher(ui::quoi_cacher)
{
    if (!saisie_operateur)
        return;
    maj_details();
    diffuse(ui::genre_maj::options);
    saisie_operateur = false;
}

void csp_objectif_options_1D::activer_interface(bool b)
{
    // Every option control, so that a running file job and the goal sentences keep the values
    // the job started with.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_controle, cb_reserves, popup_isbn, popup_start_stop_codabar,
                                                       popup_start_stop, popup_pzn, popup_fins_ligne})
        w->setEnabled(b);
}

void csp_objectif_options_1D::import_export_parametres(ui::cycle_parametres, ui::sens_parametres sens)
{
    const int64_t avant = globales_generiques::Changement_interne.load();
    ++globales_generiques::Changement_interne;
    try {
        auto boite = [&](QCheckBox* c, const QString& nom) {
            bool v = c->isChecked();
            if (preferences::parametre_case(nom, v, sens, section))
                c->setChecked(v);
        };
        auto liste = [&](QComboBox* p, const QString& nom) {
            int64_t i = p->currentIndex();
            if (preferences::parametre_index_popup(nom, p->count(), i, sens, section))
                p->setCurrentIndex(static_cast<int>(i));
        };
        boite(cb_reserves, QStringLiteral("cb_reserves"));
        boite(cb_controle, QStringLiteral("cb_controle"));
        liste(popup_start_stop, QStringLiteral("popup_start_stop"));
        liste(popup_start_stop_codabar, QStringLiteral("popup_start_stop_codabar"));
        liste(popup_isbn, QStringLiteral("popup_isbn"));
        liste(popup_pzn, QStringLiteral("popup_pzn"));
        if (sens == ui::sens_parametres::importe) {
            preferences::parametre_renomme(QStringLiteral("unique"), QStringLiteral("popup_fin_ligne"), section,
                                           QStringLiteral("popup_fins_ligne"));
            preferences::parametre_renomme(section, QStringLiteral("popup_fin_ligne"), section,
                                           QStringLiteral("popup_fins_ligne"));
        }
        liste(popup_fins_ligne, QStringLiteral("popup_fins_ligne"));
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception en csp_objectif_options_1D.import_export_parametres"));
    }
    globales_generiques::Changement_interne = avant;
    std::lock_guard l(verrou);
    dernier_etat = etat();
}
