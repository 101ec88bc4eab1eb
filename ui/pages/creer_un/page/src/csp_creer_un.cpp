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

void csp_creer_un::cree_controles()
{
    auto label = [](QWidget* parent, const QString& t, int x, int y, int w, int h, Qt::Alignment a = Qt::AlignLeft) {
        auto* l = new QLabel(t, parent);
        l->setFont(bibliotheque::police_page());
        l->setGeometry(x, y, w, h);
        l->setAlignment(a | Qt::AlignVCenter);
        return l;
    };
    auto champ_lecture = [](QWidget* parent, int x, int y, int w) {
        auto* c = new QLineEdit(parent);
        c->setReadOnly(true);
        c->setFont(bibliotheque::police_page(13, false));
        c->setGeometry(x, y, w, 22);
        c->setStyleSheet(QStringLiteral("QLineEdit { background: #E5E5E5; }"));
        // Read-only: a click may select its text to copy it, the keyboard goes to the entry.
        c->setFocusPolicy(Qt::ClickFocus);
        return c;
    };
    auto popup = [](QWidget* parent, int x, int y, int w) {
        auto* p = new QComboBox(parent);
        p->setFont(bibliotheque::police_page());
        p->setGeometry(x, y, w, 20);
        return p;
    };
    const int gx = 12, gy = 220;   // page coordinates of the group box

    gb_police_corps = new QGroupBox(QStringLiteral("Font and size"), this);
    gb_police_corps->setFont(bibliotheque::police_page());
    gb_police_corps->setGeometry(gx, gy, 530, 112);
    QWidget* g = gb_police_corps;
    popup_legende = popup(g, 92 - gx, 246 - gy, 396);
    popup_legende->setObjectName(QStringLiteral("popup_legende"));
    bt_hauteur = fleches(g, bt_hauteur_haut, bt_hauteur_bas);
    bt_hauteur->setGeometry(92 - gx, 273 - gy, 15, 22);
    tf_police = champ_lecture(g, 160 - gx, 273 - gy, 116);
    tf_facteur = champ_lecture(g, 422 - gx, 273 - gy, 52);
    bt_grandeur = fleches(g, bt_grandeur_haut, bt_grandeur_bas);
    bt_grandeur->setGeometry(93 - gx, 300 - gy, 14, 22);
    tf_corps = champ_lecture(g, 160 - gx, 300 - gy, 77);
    tf_largeur_x = champ_lecture(g, 422 - gx, 300 - gy, 43);
    popup_unite_largeur_x = popup(g, 467 - gx, 299 - gy, 64);
    popup_unite_largeur_x->setObjectName(QStringLiteral("popup_unite_largeur_x"));
    for (const unite_x u : {unite_x::mm, unite_x::mil})
        popup_unite_largeur_x->addItem(texte_unite_x(u), QVariant::fromValue(u));
    label_hauteur = label(g, QStringLiteral("Height"), 28 - gx, 273 - gy, 60, 20, Qt::AlignRight);
    label_grandeur = label(g, QStringLiteral("Size"), 16 - gx, 300 - gy, 73, 20, Qt::AlignRight);
    label_facteur = label(g, QStringLiteral("Magnification"), 310 - gx, 273 - gy, 107, 20, Qt::AlignRight);
    label_pourcent = label(g, QStringLiteral("%"), 477 - gx, 273 - gy, 13, 20);
    label_largeur_x = label(g, QStringLiteral("\"X\" width"), 311 - gx, 300 - gy, 107, 20, Qt::AlignRight);
    label_police = label(g, QStringLiteral("Font"), 110 - gx, 273 - gy, 45, 20, Qt::AlignRight);
    label_corps = label(g, QStringLiteral("Size"), 111 - gx, 300 - gy, 45, 20, Qt::AlignRight);
    label_legende = label(g, QStringLiteral("Caption"), 19 - gx, 245 - gy, 68, 20, Qt::AlignRight);
    label_sc = label(g, QString(), 494 - gx, 273 - gy, 37, 20);

    label_entree = label(this, QStringLiteral("Data to code"), 13, 117, 132, 16);
    memo_label_entree_hauteur = label_entree->y();
    // 184 wide (157 designed) for "graphic or publishing"; the resolution label starts further right.
    popup_logiciel = popup(this, 173, 192, 184);
    popup_logiciel->setObjectName(QStringLiteral("popup_logiciel"));
    popup_resolution = new ui::popup_resolution(this);
    popup_resolution->setObjectName(QStringLiteral("popup_resolution"));
    popup_resolution->setFont(bibliotheque::police_page());
    popup_resolution->setGeometry(509, 192, 87, 20);
    cb_details = new QCheckBox(QStringLiteral("Details"), this);
    cb_details->setFont(bibliotheque::police_page());
    // A one-line caption: 22 points high, centred where it was laid out (Top 254, Height 20).
    cb_details->setGeometry(550, 254 + (20 - 22) / 2, 71, 22);
    lien_couleur = new ui::label_lien(this);
    lien_couleur->setText(QStringLiteral("Colors"));
    lien_couleur->setGeometry(553, 286, 59, 20);
    bt_coder = new QPushButton(QStringLiteral("Code"), this);
    bt_coder->setFont(bibliotheque::police_page());
    bt_coder->setGeometry(544, 360, 86, 20);
    bt_coder->setDefault(true);
    bt_coder->setAutoDefault(true);
    bt_enregistrer_restaurer = new QPushButton(QStringLiteral("Save or restore"), this);
    bt_enregistrer_restaurer->setFont(bibliotheque::police_page());
    bt_enregistrer_restaurer->setGeometry(109, 360, 199, 22);
    bt_enregistrer_restaurer->setAutoDefault(false);
    bt_aide = new QPushButton(QStringLiteral("Help"), this);
    bt_aide->setFont(bibliotheque::police_page());
    bt_aide->setGeometry(20, 360, 77, 22);
    bt_aide->setAutoDefault(false);
    label_titre = label(this, QStringLiteral("Create one barcode"), 12, 0, 621, 34);
    label_titre->setFont(bibliotheque::police_page(24));
    // Wide up to the links' texts on its right: the longest goal line (ISBN's header option)
    // keeps to one line, so the sentence has room in its height.
    label_objectif = label(this, QString(), 12, 38, 496, 69);
    label_objectif->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_objectif->setWordWrap(true);
    label_prescriptions = label(this, QString(), 20, 335, 614, 16);
    label_prescriptions->setFont(bibliotheque::police_page(12, true, true));
    for (QLabel* l : {label_titre, label_objectif, label_prescriptions}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0x8C, 0x07, 0x36));
        l->setPalette(p);
    }
    label_logiciel = label(this, QStringLiteral("Printing software"), 12, 192, 144, 20, Qt::AlignRight);
    label_resolution = label(this, QStringLiteral("Printing resolution"), 360, 192, 144, 20, Qt::AlignRight);
    label_ppp = label(this, QStringLiteral("dpi"), 601, 192, 30, 20);
    tf_entree_mono = new ui::textfield_saisie(this);
    tf_entree_mono->setObjectName(QStringLiteral("tf_entree_mono"));
    tf_entree_mono->setFont(bibliotheque::police_page(13, false));
    tf_entree_mono->setGeometry(12, 138, 614, 22);
    tf_entree_mono->hide();
    lien_objectif_options = new ui::label_lien(this);
    lien_objectif_options->setText(QStringLiteral("Set the options"));
    lien_objectif_options->setGeometry(490, 65, 135, 20);
    lien_objectif_options->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lien_objectif_codage = new ui::label_lien(this);
    lien_objectif_codage->setText(QStringLiteral("Set the coding"));
    lien_objectif_codage->setGeometry(499, 40, 126, 20);
    lien_objectif_codage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lien_caracteres_acceptables = new ui::label_post_it(this);
    lien_caracteres_acceptables->setText(QStringLiteral("Allowed chars"));
    lien_caracteres_acceptables->setGeometry(470, 90, 155, 20);
    lien_caracteres_acceptables->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pw_police_w_main = new ui::roue_progression(this);
    pw_police_w_main->setGeometry(93, 424, 16, 16);
    pw_police_w_main->hide();
    lien_apropos_police = new ui::label_post_it(this);
    lien_apropos_police->setText(QStringLiteral("About this font"));
    // On the font name's row.
    lien_apropos_police->setGeometry(285, 273, 170, 20);
    lien_apropos_logiciel = new ui::label_post_it(this);
    lien_apropos_logiciel->setText(QStringLiteral("?"));
    lien_apropos_logiciel->setGeometry(158, 192, 12, 20);
    lien_apropos_logiciel->setAlignment(Qt::AlignCenter);
    ta_entree_multi = new ui::textarea_saisie(this);
    ta_entree_multi->setObjectName(QStringLiteral("ta_entree_multi"));
    ta_entree_multi->setFont(bibliotheque::police_page(13, false));
    ta_entree_multi->setGeometry(tf_entree_mono->x(), 131, 614, 44);
    ta_entree_multi->setTabChangesFocus(false);
    ta_entree_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ta_entree_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ta_entree_multi->hide();
    popup_ean128 = popup(this, 230, 165, 400);
    popup_ean128->setObjectName(QStringLiteral("popup_ean128"));
    popup_ean128->hide();
    label_ean128 = label(this, QStringLiteral("Ean128 barcodes size"), 9, 166, 216, 20, Qt::AlignRight);
    label_ean128->hide();
    label_largeur_x_hors_standard = new QLabel(QStringLiteral("\"X\" width\nout of standard"), gb_police_corps);
    label_largeur_x_hors_standard->setFont(bibliotheque::police_page());
    label_largeur_x_hors_standard->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        QPalette p = label_largeur_x_hors_standard->palette();
        p.setColor(QPalette::WindowText, QColor(0x8C, 0x07, 0x40));
        label_largeur_x_hors_standard->setPalette(p);
    }
    // Centred on label_largeur_x, 3 points lower.
    label_largeur_x_hors_standard->setGeometry(296 - gx, label_largeur_x->y() - (36 - 20) / 2 + 3, 122, 36);
    label_largeur_x_hors_standard->hide();

    // Opening of the pop-ups.
    {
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

    ordre_tabulation();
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

QString csp_creer_un::tag_fins_ligne() const { return objectif_options::etiquette_fins_ligne(options()); }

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
