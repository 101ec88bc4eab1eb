#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"

#include "page_creer_un_commun.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/server/hote.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/output/dessin_code_barres.h"
#include "quorvane/ui/output/fenetres_sortie.h"
#include "quorvane/ui/pages/creer_un/affichage_tailles.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/pages/objectif_options/w_details.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/places_controles.h"
#include "quorvane/ui/widgets/resolution.h"
#include "quorvane/ui/widgets/touches.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/voisins_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

using namespace creer_un;

namespace {

csp_creer_un* page_faite = nullptr;

// The real font module.
class polices_module : public service_polices {
public:
    QStringList actives() const override { return polices_fonctions::module().t_noms_polices_actives; }
    void maj_actives() override { polices_fonctions::maj_t_polices_actives(); }
    void installe(const QString& nom, int64_t lieu, int64_t depuis) override
    {
        polices_fonctions::installe_police(nom, static_cast<polices_fonctions::enum_polices_statut>(lieu),
                                           static_cast<polices_fonctions::enum_polices_depuis>(depuis));
    }
    void desinstalle(const QString& nom, int64_t depuis) override
    {
        polices_fonctions::desinstalle_police(nom, static_cast<polices_fonctions::enum_polices_depuis>(depuis));
    }
    bool en_cours() const override { return polices_fonctions::module().timer_polices_mac != nullptr; }
};

// Up and down arrows in one control.
QWidget* fleches(QWidget* parent, QToolButton*& haut, QToolButton*& bas)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    haut = new QToolButton(w);
    bas = new QToolButton(w);
    for (QToolButton* b : {haut, bas}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #9A9A9A; background: #F4F4F4; padding: 0; }"
                                        "QToolButton:pressed { background: #D0D0D0; }"));
        l->addWidget(b);
    }
    haut->setArrowType(Qt::UpArrow);
    bas->setArrowType(Qt::DownArrow);
    return w;
}

// A read-only field of the group: a click may select its text to copy it, the keyboard goes to the entry.
void lecture(QWidget* c)
{
    auto* t = static_cast<QLineEdit*>(c);
    t->setReadOnly(true);
    t->setStyleSheet(QStringLiteral("QLineEdit { background: #E5E5E5; }"));
    t->setFocusPolicy(Qt::ClickFocus);
}

} // namespace

namespace creer_un {

service_polices& polices_reelles()
{
    static polices_module m;
    return m;
}

csp_creer_un* page_creer_un() { return page_faite; }

} // namespace creer_un

// ================================================================ construction and layout

csp_creer_un::csp_creer_un(QWidget* parent, service_polices* polices)
    : ui::classe_page(parent), polices_(polices ? *polices : polices_reelles()), moteur_(etat_, *this)
{
    setObjectName(QStringLiteral("csp_creer_un"));
    resize(640, 400);
    setFont(bibliotheque::police_page(13, false));
    cree_controles();
    relie_controles();
    synchronise_etat();
}

csp_creer_un::~csp_creer_un()
{
    if (page_faite == this)
        page_faite = nullptr;
}

// The controls at their places, in the order of creation (the stacking and the first tab chain).
void csp_creer_un::cree_controles()
{
    using enum ui::sorte_controle;
    const Qt::Alignment gauche = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    const QColor rouge(0x8C, 0x07, 0x36);
    const auto label = ui::nouveau<QLabel>;

    // Dressed before its controls are made: the arrows' buttons, dressed by a style sheet, keep the
    // font their group has when they are made.
    gb_police_corps = new QGroupBox(QStringLiteral("Font and size"), this);
    gb_police_corps->setFont(bibliotheque::police_page());
    gb_police_corps->setGeometry(12, 220, 530, 112);
    QWidget* const G = gb_police_corps;
    // The group's controls are placed in page coordinates.
    const auto g = [](int x, int y, int w, int h) { return QRect(x - 12, y - 220, w, h); };

    const ui::place_controle places[] = {
        {.controle = popup_legende = new QComboBox(G), .place = g(92, 246, 396, 20), .sorte = police_page,
         .nom = "popup_legende"},
        {bt_hauteur = fleches(G, bt_hauteur_haut, bt_hauteur_bas), g(92, 273, 15, 22)},
        {.controle = tf_police = new QLineEdit(G), .place = g(160, 273, 116, 22), .sorte = champ, .finition = lecture},
        {.controle = tf_facteur = new QLineEdit(G), .place = g(422, 273, 52, 22), .sorte = champ, .finition = lecture},
        {bt_grandeur = fleches(G, bt_grandeur_haut, bt_grandeur_bas), g(93, 300, 14, 22)},
        {.controle = tf_corps = new QLineEdit(G), .place = g(160, 300, 77, 22), .sorte = champ, .finition = lecture},
        {.controle = tf_largeur_x = new QLineEdit(G), .place = g(422, 300, 43, 22), .sorte = champ,
         .finition = lecture},
        {.controle = popup_unite_largeur_x = new QComboBox(G), .place = g(467, 299, 64, 20), .sorte = police_page,
         .nom = "popup_unite_largeur_x"},
        {label_hauteur = label("Height", G), g(28, 273, 60, 20), etiquette, droite},
        {label_grandeur = label("Size", G), g(16, 300, 73, 20), etiquette, droite},
        {label_facteur = label("Magnification", G), g(310, 273, 107, 20), etiquette, droite},
        {label_pourcent = label("%", G), g(477, 273, 13, 20), etiquette, gauche},
        {label_largeur_x = label("\"X\" width", G), g(311, 300, 107, 20), etiquette, droite},
        {label_police = label("Font", G), g(110, 273, 45, 20), etiquette, droite},
        {label_corps = label("Size", G), g(111, 300, 45, 20), etiquette, droite},
        {label_legende = label("Caption", G), g(19, 245, 68, 20), etiquette, droite},
        {label_sc = label("", G), g(494, 273, 37, 20), etiquette, gauche},

        {label_entree = label("Data to code", this), {13, 117, 132, 16}, etiquette, gauche},
        // 184 wide (157 designed) for "graphic or publishing"; the resolution label starts further right.
        {.controle = popup_logiciel = new QComboBox(this), .place = {173, 192, 184, 20}, .sorte = police_page,
         .nom = "popup_logiciel"},
        {.controle = popup_resolution = new ui::popup_resolution(this), .place = {509, 192, 87, 20},
         .sorte = police_page, .nom = "popup_resolution"},
        // A one-line caption: 22 points high, centred where it was laid out (Top 254, Height 20).
        {cb_details = new QCheckBox(QStringLiteral("Details"), this), {550, 254 + (20 - 22) / 2, 71, 22}, police_page},
        {lien_couleur = new ui::label_lien(this), {553, 286, 59, 20}, lien, {}, QStringLiteral("Colors")},
        {bt_coder = new QPushButton(QStringLiteral("Code"), this), {544, 360, 86, 20}, police_page},
        {bt_enregistrer_restaurer = new QPushButton(QStringLiteral("Save or restore"), this), {109, 360, 199, 22},
         police_page},
        {bt_aide = new QPushButton(QStringLiteral("Help"), this), {20, 360, 77, 22}, police_page},
        {.controle = label_titre = label("Create one barcode", this), .place = {12, 0, 621, 34}, .sorte = titre,
         .alignement = gauche, .couleur = rouge},
        // Wide up to the links' texts on its right: the longest goal line (ISBN's header option)
        // keeps to one line, so the sentence has room in its height.
        {.controle = label_objectif = new QLabel(this), .place = {12, 38, 496, 69}, .sorte = etiquette,
         .alignement = Qt::AlignLeft | Qt::AlignTop, .couleur = rouge},
        {.controle = label_prescriptions = new QLabel(this), .place = {20, 335, 614, 16}, .sorte = etiquette,
         .alignement = gauche, .police = bibliotheque::police_page(12, true, true), .couleur = rouge},
        {label_logiciel = label("Printing software", this), {12, 192, 144, 20}, etiquette, droite},
        {label_resolution = label("Printing resolution", this), {360, 192, 144, 20}, etiquette, droite},
        {label_ppp = label("dpi", this), {601, 192, 30, 20}, etiquette, gauche},
        {.controle = tf_entree_mono = new ui::textfield_saisie(this), .place = {12, 138, 614, 22}, .sorte = champ,
         .nom = "tf_entree_mono"},
        {lien_objectif_options = new ui::label_lien(this), {490, 65, 135, 20}, lien, droite,
         QStringLiteral("Set the options")},
        {lien_objectif_codage = new ui::label_lien(this), {499, 40, 126, 20}, lien, droite,
         QStringLiteral("Set the coding")},
        {lien_caracteres_acceptables = new ui::label_post_it(this), {470, 90, 155, 20}, lien, droite,
         QStringLiteral("Allowed chars")},
        {pw_police_w_main = new ui::roue_progression(this), {93, 424, 16, 16}},
        // On the font name's row.
        {lien_apropos_police = new ui::label_post_it(this), {285, 273, 170, 20}, lien, {},
         QStringLiteral("About this font")},
        {lien_apropos_logiciel = new ui::label_post_it(this), {158, 192, 12, 20}, lien, Qt::AlignCenter,
         QStringLiteral("?")},
        {.controle = ta_entree_multi = new ui::textarea_saisie(this), .place = {12, 131, 614, 44}, .sorte = champ,
         .nom = "ta_entree_multi"},
        {.controle = popup_ean128 = new QComboBox(this), .place = {230, 165, 400, 20}, .sorte = police_page,
         .nom = "popup_ean128"},
        {label_ean128 = label("Ean128 barcodes size", this), {9, 166, 216, 20}, etiquette, droite},
        // Centred on label_largeur_x, 3 points lower.
        {.controle = label_largeur_x_hors_standard = label("\"X\" width\nout of standard", G),
         .place = g(296, 300 - (36 - 20) / 2 + 3, 122, 36), .sorte = etiquette, .alignement = droite,
         .couleur = QColor(0x8C, 0x07, 0x40)},
    };
    ui::place_controles(places);

    memo_label_entree_hauteur = label_entree->y();
    bt_coder->setDefault(true);
    bt_coder->setAutoDefault(true);
    bt_enregistrer_restaurer->setAutoDefault(false);
    bt_aide->setAutoDefault(false);
    label_objectif->setWordWrap(true);
    ta_entree_multi->setTabChangesFocus(false);
    ta_entree_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ta_entree_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget* w : std::initializer_list<QWidget*>{tf_entree_mono, pw_police_w_main, ta_entree_multi, popup_ean128,
                                                      label_ean128, label_largeur_x_hors_standard})
        w->hide();

    remplit_popups();
    ordre_tabulation();
}

// The pop-ups' rows and first choices.
void csp_creer_un::remplit_popups()
{
    for (const unite_x u : {unite_x::mm, unite_x::mil})
        popup_unite_largeur_x->addItem(texte_unite_x(u), QVariant::fromValue(u));
    globales_generiques::changement_interne_garde garde;
    for (const logiciel l : {logiciel::traitement_texte, logiciel::tableur, logiciel::graphique})
        popup_logiciel->addItem(texte_logiciel(l), donnee_logiciel(l));
    popup_logiciel->setCurrentIndex(ligne_du_logiciel(*popup_logiciel, logiciel::traitement_texte));
    popup_ean128->addItem(QStringLiteral("large, standardized (containers, pallets, boxes)"),
                          QString::fromUtf16(tag_ligne_ean128));
    popup_ean128->addItem(QStringLiteral("any (including paper documents)"), QString::fromUtf16(tag_ligne_c128));
    popup_ean128->setCurrentIndex(0);
    popup_resolution->ajoute_lignes(ui::popup_resolution::lignes_initiales());
    popup_resolution->setCurrentIndex(popup_resolution->ligne_de_valeur(ui::popup_resolution::resolution_initiale));
    popup_resolution->ouvrir();
}

// Tab order of the page.
void csp_creer_un::ordre_tabulation()
{
    QWidget* const ordre[] = {tf_entree_mono,        popup_logiciel, popup_resolution, popup_legende,
                              popup_unite_largeur_x, cb_details,     bt_coder,         bt_enregistrer_restaurer,
                              bt_aide};
    for (std::size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
}

// The controls' signals to the page's handlers.
void csp_creer_un::relie_controles()
{
    connect(popup_legende, &QComboBox::currentIndexChanged, this, [this] { popup_legende_Change(); });
    connect(bt_hauteur_bas, &QToolButton::clicked, this, [this] { change_hauteur(changement_hauteur::moins); });
    connect(bt_hauteur_haut, &QToolButton::clicked, this, [this] { change_hauteur(changement_hauteur::plus); });
    connect(bt_grandeur_bas, &QToolButton::clicked, this, [this] { maj_dimensionnement(raison_dimensionnement::moins); });
    connect(bt_grandeur_haut, &QToolButton::clicked, this, [this] { maj_dimensionnement(raison_dimensionnement::plus); });
    connect(tf_police, &QLineEdit::textChanged, this, [this] { tf_police_TextChange(); });
    connect(popup_unite_largeur_x, &QComboBox::currentIndexChanged, this, [this] { popup_unite_largeur_x_Change(); });
    connect(popup_logiciel, &QComboBox::currentIndexChanged, this, [this] { popup_logiciel_Change(); });
    connect(popup_resolution, &ui::popup_resolution::Change, this, [this] { popup_resolution_Change(); });
    connect(popup_resolution, &ui::popup_resolution::MouseDown, this, [this] {
        if (voisins.deselectionne_sortie)
            voisins.deselectionne_sortie();
    });
    connect(cb_details, &QCheckBox::clicked, this, [this] { cb_details_Action(); });
    connect(lien_couleur, &ui::label_lien::Action, this,
            [] { bibliotheque::lance_html_racine_site(QStringLiteral("utiliser/securisation.html#couleur")); });
    connect(bt_coder, &QPushButton::clicked, this, [this] { bt_coder_Action(); });
    connect(bt_enregistrer_restaurer, &QPushButton::pressed, this, [this] {
        bt_enregistrer_restaurer->setDown(false);
        ui::gere_bouton_enregistrer_restaurer(bt_enregistrer_restaurer);
    });
    connect(bt_aide, &QPushButton::pressed, this, [this] {
        bt_aide->setDown(false);
        ui::gere_bouton_aide(bt_aide, this);
    });
    connect(tf_entree_mono, &ui::textfield_saisie::TextChange, this, [this] { tf_entree_TextChange(); });
    connect(tf_entree_mono, &ui::textfield_saisie::MouseDown, this, [this] { entree_MouseDown(); });
    connect(ta_entree_multi, &ui::textarea_saisie::TextChange, this, [this] { tf_entree_TextChange(); });
    ta_entree_multi->viewport()->installEventFilter(this);
    tf_entree_mono->installEventFilter(this);
    ta_entree_multi->installEventFilter(this);
    connect(lien_objectif_options, &ui::label_lien::Action, this, [] { ui::hote_montrer(ui::page_objectif_options, 1); });
    connect(lien_objectif_codage, &ui::label_lien::Action, this, [] { ui::hote_montrer(ui::page_objectif_codage, 1); });
    connect(lien_caracteres_acceptables, &ui::label_lien::MouseDown, this, [] {
        const int64_t c = codage_courant();
        ui::csp_partage_un::montre_caracteres_acceptables(objectif_codage::contenu_du_numero(c), c);
    });
    connect(lien_apropos_police, &ui::label_lien::MouseDown, this, [this] { post_it_police(); });
    connect(lien_apropos_logiciel, &ui::label_lien::MouseDown, this,
            [] { ui::w_post_it::instance().montre(texte_apropos_logiciel(), 0); });
    connect(popup_ean128, &QComboBox::currentIndexChanged, this, [this] { popup_ean128_Change(); });
}

void csp_creer_un::post_it_police()
{
    ui::csp_partage_un::donnees_police d;
    d.tf_police = tf_police->text();
    d.entete_nom_polices = etat_.entete_nom_polices;
    d.corps_nominal = corps_nominal();
    const creer_un::donnee_legende legende = legende_du_popup(*popup_legende);
    d.lettre_legende = legende.lettre;
    d.texte_legende = popup_legende->currentText();
    d.avec_legende = legende.avec_legende;
    const int64_t l = objectif_codage::ligne_du_numero(codage_courant());
    if (l >= 0)
        d.tf_codage = objectif_codage::catalogue()[static_cast<size_t>(l)].nom;
    d.codage = codage_courant();
    ui::csp_partage_un::post_it_police(d);
}

QString csp_creer_un::texte_apropos_logiciel()
{
    return QStringLiteral("The choice of the type of software has two consequences.\n\n"
                          "Fractional sizes such as 27.35 are only offered to design or publishing softwares, the only "
                          "ones likely to accept them. In professional print resolutions, such as 1270 or 2540 dots per "
                          "inch, these fractional sizes will size the barcode much more finely than just whole sizes.\n\n"
                          "The formats of the clipboard or drag-and-drop transfers are suitable:\n"
                          "- word processing: transfer in text only format, plus RTF and HTML paragraph formats when the "
                          "\"display by barcode font\" checkbox is checked;\n"
                          "- spreadsheet: transfer in text only format, plus CSV (Comma Separated Value), RTF and HTML "
                          "table formats when the \"display by barcode font\" checkbox is checked;\n"
                          "- design or publishing software: transfer in text format only, regardless of the status of the "
                          "\"display by barcode font\" checkbox.");
}

// ================================================================ neighbours

objectif_options::etat_options csp_creer_un::options() const
{
    if (voisins.options)
        return voisins.options();
    return objectif_options::etat_courant();
}

QString csp_creer_un::tag_fins_ligne() const { return options().popup_fins_ligne; }

QString csp_creer_un::tag_ean128() const { return popup_ean128->currentData().toString(); }

void csp_creer_un::synchronise_etat()
{
    etat_.codage = codage_courant();
    etat_.tag_ean128 = tag_ean128();
    etat_.resolution = popup_resolution->valeur;
    etat_.logiciel_cible = logiciel_du_popup(*popup_logiciel);
    etat_.unite_largeur_x = popup_unite_largeur_x->currentData().value<unite_x>();
}

void csp_creer_un::dessine_sortie()
{
    if (voisins.dessine_sortie)
        voisins.dessine_sortie();
}

// ================================================================ page reactions

void csp_creer_un::maj_depuis(ui::genre_maj genre)
{
    using ui::genre_maj;
    globales_generiques::changement_interne_garde garde;
    const int64_t c = codage_courant();
    const bool reglages = genre == genre_maj::init || genre == genre_maj::pref || genre == genre_maj::etat
                          || genre == genre_maj::codage;
    if (reglages || genre == genre_maj::popup_ean128)
        etat_.entete_nom_polices = creer_un::entete_nom_polices(c, tag_ean128());
    if (reglages) {
        if (genre != genre_maj::init)
            maj_interface_raz_transcription();
        maj_interface_f_codage_options(genre);
        maj_interface_bouton_coder();
        maj_dimensionnement(genre == genre_maj::init   ? raison_dimensionnement::init
                            : genre == genre_maj::pref ? raison_dimensionnement::pref
                            : genre == genre_maj::etat ? raison_dimensionnement::etat
                                                       : raison_dimensionnement::codage);
    } else if (genre == genre_maj::popup_ean128) {
        maj_interface_f_codage_options(genre);
        maj_dimensionnement(raison_dimensionnement::pref);
    } else if (genre == genre_maj::options) {
        maj_interface_raz_transcription();
        maj_interface_f_codage_options(genre);
    } else if (genre == genre_maj::police) {
        police_courante_installee = polices_.actives().contains(tf_police->text());
        // A broadcast while an operation of the page is still running (an activation of the
        // application) only re-reads the fonts: the lock ends with the last operation.
        if ((nb_operations_polices_ > 0 || !interface_active_get) && polices_.en_cours())
            return;
        if (nb_operations_polices_ > 0 || !interface_active_get) {
            fin_operations_polices();
            return;
        }
        pw_police_w_main->hide();
        set_interface_active(true);
        if (voisins.sortie_maj_depuis)
            voisins.sortie_maj_depuis(genre_maj::police);
    } else if (genre == genre_maj::formation) {
        affiche_prescription();
    }
}

void csp_creer_un::montrer()
{
    if (ui::hote_stade_lancement() != serveur::stade_interface_prete)
        return;
    globales_generiques::changement_interne_garde garde;
    if (cb_details->isChecked())
        w_details::instance().montrer();
    if (voisins.montrer_sortie)
        voisins.montrer_sortie(2);
    if (voisins.montre_w_main)
        voisins.montre_w_main();
    // The operator types at once, unless the output holds the selection.
    if (tf_entree && !(voisins.sortie_selectionnee && voisins.sortie_selectionnee()))
        tf_entree->setFocus(Qt::OtherFocusReason);
}

void csp_creer_un::cacher(ui::quoi_cacher quoi)
{
    if (w_details::instance().isVisible())
        w_details::instance().hide();
    if (quoi == ui::quoi_cacher::tout && voisins.cacher_sortie)
        voisins.cacher_sortie();
}

// ================================================================ self-learning

void csp_creer_un::init_formation_page(QString& texte, QString& url)
{
    (void)url;
    texte = QStringLiteral("This screen allows yo obtain a symbol corresponding to the selected coding, in the form of a "
                           "text to transfer to another program, then to express it in a barcode font Quorvane.");
}

// ================================================================ registration

namespace creer_un {

void inscrit_page()
{
    branche_pages_voisines();
    ui::inscrit_page(ui::page_creer_un, [](QWidget* parent) {
        auto* p = new csp_creer_un(parent);
        page_faite = p;
        // The details window's close box unticks "Details".
        w_details::instance().decoche_details = [p] {
            p->cb_details->setChecked(false);
            w_details::instance().hide();
        };
        p->voisins.focus_w_main = [] {
            if (ui::w_main::existe()) {
                ui::w_main::instance().activateWindow();
                ui::w_main::instance().setFocus(Qt::OtherFocusReason);
            }
        };
        p->voisins.montre_w_main = [] {
            if (!ui::w_main::existe())
                return;
            ui::w_main& w = ui::w_main::instance();
            w.show();
            w.minimisee = false;
        };
        creer_un::branche_voisins(*p);
        p->ouvre();
        return p;
    });
}

} // namespace creer_un
