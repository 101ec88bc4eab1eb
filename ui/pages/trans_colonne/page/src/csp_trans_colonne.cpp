#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/ui/pages/trans_colonne/formation_trans_colonne.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fil_principal.h"
#include "quorvane/platform/texte.h"
#include "quorvane/ui/pages/trans_colonne/page/presse_papier_x.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/places_controles.h"
#include "quorvane/ui/widgets/presse_papiers.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include "quorvane/core/widgets/interface_qt.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <map>
#include <memory>

using namespace trans_colonne;

namespace {

const QString rouge = QStringLiteral("color: #8C0736;");

// A press outside an open pop-up menu closes it, and on X11 the platform drops that press: a help
// link held down just after a menu of the table would not hear it, nor would a button. While the
// menu is up, such a press is noted, and once the menu has closed without a choice it is handed on
// to the control under the pointer, as the platform does on other desktops.
class clic_hors_menu : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
            const auto* w = static_cast<QWidget*>(o);
            const auto* m = static_cast<QMouseEvent*>(e);
            if (w->isWindow() && w->windowType() == Qt::Popup && !w->rect().contains(m->position().toPoint()))
                clic = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(), QPointF(), m->globalPosition(),
                                                     m->button(), m->buttons(), m->modifiers());
        }
        return false;
    }

    // The noted press, to the control under the pointer when no modal window holds it.
    void rend() const
    {
        if (!clic)
            return;
        const QPoint ou = clic->globalPosition().toPoint();
        QWidget* c = QApplication::widgetAt(ou);
        if (!c || !c->isEnabled() || c->window()->windowType() == Qt::Popup)
            return;
        const QWidget* modale = QApplication::activeModalWidget();
        if (modale && !modale->isAncestorOf(c) && modale != c)
            return;
        QWidget* fenetre = c->window();
        QWindow* f = fenetre->windowHandle();
        if (!f)
            return;
        if (!fenetre->isActiveWindow()) {
            fenetre->raise();
            fenetre->activateWindow();
        }
        const QPointF local = f->mapFromGlobal(ou);
        QCoreApplication::postEvent(f, new QMouseEvent(QEvent::MouseButtonPress, local, local, clic->globalPosition(),
                                                      clic->button(), clic->buttons(), clic->modifiers()));
    }

    std::unique_ptr<QMouseEvent> clic;
};

QAction* choix_au_menu(QMenu& m, QPoint ou)
{
    clic_hors_menu guet;
    qApp->installEventFilter(&guet);
    QAction* choisi = m.exec(ou);
    qApp->removeEventFilter(&guet);
    if (!choisi)
        guet.rend();
    return choisi;
}

QString texte_protection()
{
    const QStringList lignes{
        QStringLiteral("When this menu is set to \"protected\":"),
        QStringLiteral("- the blank of each blank line of the data to print is replaced by a space of order Ascii(32);"),
        QStringLiteral("- quotes are added on both sides of each line to print."),
        QStringLiteral("These changes preserve the print information of Excel, Open Office, and Libre Office "
                       "spreadsheets that, in their absence:"),
        QStringLiteral("- do not change a previously assigned box when it comes to paste a blank line;"),
        QStringLiteral("- modify or delete some slightly used characters from the clipboard."),
        QString(),
        QStringLiteral("This \"protected\" choice should be used systematically, unless you have verified that the "
                       "quotes are maintained by copy and paste, which will be the case when it is made to a layout "
                       "software respecting the text format."),
        QString(),
        QStringLiteral("It may also be necessary:"),
        QStringLiteral("- to remove automatic substitution of characters or automatic corrections of the software in "
                       "which the column is pasted;"),
        QStringLiteral("- to paste the protected text format with the option \"field in quotes as text\" validated;"),
        QStringLiteral("- in the case of data to code in a constant format, checking for each barcode is obtained by "
                       "the same number of characters, if only by observing the width of these barcodes."),
        QString(),
        QStringLiteral("Finally, a systematic reading test of all barcodes obtained is always recommended."),
        QString(),
        QStringLiteral("This difficulty is not found in graphic formats, which will be perfectly safe as long as they "
                       "are accepted by the layout software."),
    };
    return QStringLiteral("When the clipboard export is requested in text format, this menu allows  to choose between "
                          "a pure text format and a text format protected by quotes, in the manner of the CSV format "
                          "(Comma Separated Value).")
           + bibliotheque::eol(2) + lignes.join(QLatin1Char('\n'));
}

} // namespace

// ---- Page

// The controls at their places, in the order of creation (the stacking and the first tab chain).
void csp_trans_colonne::cree_controles()
{
    using enum ui::sorte_controle;
    const Qt::Alignment gauche = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    const auto label = ui::nouveau<QLabel>;
    const auto bouton = ui::nouveau<QPushButton>;

    const ui::place_controle places_haut[] = {
        {label_titre = label("Transcribe a column", this), {12, 4, 621, 34}, titre, gauche},
        {lb_colonnes = new liste_colonnes(this), {13, 114, 614, 207}},
    };
    ui::place_controles(places_haut);
    // Made ready before the controls below are made: its row header takes its place in the focus
    // chain when it is made.
    prepare_liste_colonnes();
    const ui::place_controle places[] = {
        {bt_action = bouton("Action", this), {547, 360, 80, 24}, police_page},
        {bt_erreurs = new fleches_erreurs(this), {523, 360, 13, 23}},
        {tf_nombre_erreurs = new QLineEdit(this), {460, 360, 59, 22}, champ, Qt::AlignRight},
        {label_nombre_erreurs = label("Number of errors", this), {318, 361, 137, 20}, etiquette, droite},
        // Wide up to the links' texts on its right: the longest goal line (ISBN's header option)
        // keeps to one line, so the sentence has room in its height.
        {label_objectif = new QLabel(this), {12, 38, 496, 71}, etiquette, Qt::AlignLeft | Qt::AlignTop},
        {lien_objectif_codage = new ui::label_lien(this), {465, 40, 160, 20}, lien, droite,
         QStringLiteral("Set the coding")},
        {bt_annuler = bouton("Cancel", this), {464, 359, 70, 24}, police_page},
        {bt_aide = bouton("Help", this), {21, 360, 77, 24}, police_page},
        {jt_colonnes = new ui::jauge_thread(this), {303, 361, 156, 20}},
        {label_mention = label("Mention", this), {100, 361, 201, 20}, etiquette, droite},
        {lien_objectif_options = new ui::label_lien(this), {465, 65, 160, 20}, lien, droite,
         QStringLiteral("Set the options")},
        {lien_caracteres_acceptables = new ui::label_post_it(this), {465, 90, 160, 20}, lien, droite,
         QStringLiteral("Allowed chars")},
        {popup_format = new QComboBox(this), {248, 330, 160, 24}, police_page},
        {label_presse_papier = label("Export format to clipboard", this), {11, 332, 234, 20}, etiquette, droite},
        {lien_corps_fractionnaire = new ui::label_lien(this), {248, 324, 172, 36}, lien, gauche,
         QStringLiteral("text format due to\na fractional font size")},
        {lien_police_corps = new ui::label_lien(this), {412, 332, 215, 20}, lien, gauche,
         QStringLiteral("police corps")},
        {popup_protection_texte = new QComboBox(this), {412, 330, 100, 24}, police_page},
        {lien_protection = new ui::label_post_it(this), {514, 332, 18, 20}, lien, Qt::AlignHCenter | Qt::AlignVCenter,
         QStringLiteral("\u00a0?\u00a0")},
    };
    ui::place_controles(places);

    for (QLabel* l : {label_titre, label_objectif})
        l->setStyleSheet(rouge);
    label_objectif->setWordWrap(true);
    bt_erreurs->setEnabled(false);
    tf_nombre_erreurs->setReadOnly(true);
    tf_nombre_erreurs->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(229, 229, 229); }"));
    jt_colonnes->set_jauge_visible(false);
    bt_annuler->hide();
    label_mention->hide();
    lien_corps_fractionnaire->hide();
    lien_police_corps->hide();
    for (auto f : {enum_formats::texte_pur, enum_formats::rtf_paragraphes, enum_formats::rtf_tableau,
                   enum_formats::html_paragraphes, enum_formats::html_tableau})
        popup_format->addItem(libelle_format(f), QVariant::fromValue(int64_t(f)));
    popup_protection_texte->addItem(QStringLiteral("protected"), true);
    popup_protection_texte->addItem(QStringLiteral("pure"), false);

    setTabOrder(lb_colonnes, bt_action);
    setTabOrder(bt_action, bt_aide);
    setTabOrder(bt_aide, tf_nombre_erreurs);
    setTabOrder(tf_nombre_erreurs, bt_annuler);
    setTabOrder(bt_annuler, popup_format);
    setTabOrder(popup_format, popup_protection_texte);
    bt_annuler->setShortcut(QKeySequence(Qt::Key_Escape));
}

// The table of the columns: its model, its headers, one row chosen at a time, nothing edited.
void csp_trans_colonne::prepare_liste_colonnes()
{
    modele_ = new modele_colonnes(*this, this);
    lb_colonnes->setModel(modele_);
    lb_colonnes->setFont(bibliotheque::police_page(11, false));
    nouvel_entete_lignes();
    QHeaderView* entete = lb_colonnes->horizontalHeader();
    entete->setFont(bibliotheque::police_page(11, true));
    entete->setSectionResizeMode(0, QHeaderView::Fixed);
    entete->setSectionResizeMode(1, QHeaderView::Stretch);
    entete->setSectionResizeMode(2, QHeaderView::Stretch);
    entete->setSectionResizeMode(3, QHeaderView::Fixed);
    entete->setSectionsClickable(false);
    entete->resizeSection(3, 50);
    maj_largeur_numeros();
    lb_colonnes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lb_colonnes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb_colonnes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lb_colonnes->setSelectionMode(QAbstractItemView::SingleSelection);
    lb_colonnes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lb_colonnes->setWordWrap(false);
    lb_colonnes->setTextElideMode(Qt::ElideRight);
    lb_colonnes->setFrameShape(QFrame::NoFrame);
}

csp_trans_colonne::csp_trans_colonne(QWidget* parent) : ui::classe_page(parent)
{
    grands_blocs_rendus_a_la_liberation();
    setFixedSize(640, 400);
    cree_controles();

    // Default seams.
    choix_menu = choix_au_menu;
    montrer_page = [](int64_t page, int64_t origine) { ui::hote_montrer(page, origine); };
    texte_objectif = [] {
        const ui::voisins_pages& v = ui::pages_voisines();
        return v.mention_objectif_eol_saisi ? v.mention_objectif_eol_saisi() : QString();
    };
    etiquette_fins_ligne = [] {
        const ui::voisins_pages& v = ui::pages_voisines();
        return v.etiquette_fins_ligne ? v.etiquette_fins_ligne() : QString();
    };
    lecture_creer_un = [] {
        const ui::voisins_pages& v = ui::pages_voisines();
        return v.creer_un_valeurs ? v.creer_un_valeurs() : valeurs_creer_un{};
    };
    transfert_creer_un = [](const QString& valeur) {
        if (const ui::voisins_pages& v = ui::pages_voisines(); v.creer_un_entree)
            v.creer_un_entree(valeur);
    };
    activer_pages_objectif = [](bool actif) {
        const ui::voisins_pages& v = ui::pages_voisines();
        if (v.codage_activer_interface)
            v.codage_activer_interface(actif);
        if (v.options_activer_interface)
            v.options_activer_interface(actif);
    };
    travail_fichier_en_cours = [] {
        const ui::interface_page* t = ui::page_onglet(ui::page_trans_fichier);
        const ui::interface_page* c = ui::page_onglet(ui::page_creer_fichier);
        return (t && !t->interface_active()) || (c && !c->interface_fichier_active());
    };

    // Wiring.
    lb_colonnes->sur_mouse_down = [this](int x, int y) { return lb_colonnes_MouseDown(x, y); };
    lb_colonnes->sur_clic_cellule = [this](int l, int c) { lb_colonnes_CellClick(l, c); };
    connect(bt_action, &QPushButton::pressed, this, [this] {
        bt_action_MouseDown();
        bt_action->setDown(false);
    });
    connect(bt_erreurs, &fleches_erreurs::Up, this, [this] { montre_erreur(-1); });
    connect(bt_erreurs, &fleches_erreurs::Down, this, [this] { montre_erreur(1); });
    connect(bt_annuler, &QPushButton::clicked, this, [this] { jt_colonnes->demande_arret(); });
    connect(bt_aide, &QPushButton::pressed, this, [this] {
        ui::gere_bouton_aide(bt_aide, this);
        bt_aide->setDown(false);
    });
    connect(lien_objectif_codage, &ui::label_lien::Action, this, [this] { montrer_page(ui::page_objectif_codage, 1); });
    connect(lien_objectif_options, &ui::label_lien::Action, this,
            [this] { montrer_page(ui::page_objectif_options, 1); });
    connect(lien_caracteres_acceptables, &ui::label_lien::MouseDown, this, [] {
        const int64_t codage = transcription_partage::numero_codage_appli.load();
        ui::csp_partage_un::montre_caracteres_acceptables(objectif_codage::contenu_du_numero(codage), codage);
    });
    connect(lien_protection, &ui::label_lien::MouseDown, this,
            [] { ui::w_post_it::instance().montre(texte_protection(), 700); });
    connect(popup_format, &QComboBox::currentIndexChanged, this, [this] { popup_format_Change(); });
    connect(popup_protection_texte, &QComboBox::currentIndexChanged, this, [this] { popup_protection_texte_Change(); });
    connect(lien_corps_fractionnaire, &ui::label_lien::Action, this, [this] { lien_corps_fractionnaire_Action(); });
    connect(lien_police_corps, &ui::label_lien::Action, this, [this] { lien_police_corps_Action(); });
    connect(jt_colonnes, &ui::jauge_thread::Timer, this, [this] { jt_colonnes_Timer(); });
    // A run that ended without its last hand-over (failed, or released by a quit) closes all the same.
    // (The notice of an earlier run may arrive after a new run has started: that one goes on.)
    connect(jt_colonnes, &ui::jauge_thread::run_termine, this, [this] {
        if (run_ && !jt_colonnes->run_en_cours())
            fin_de_run();
    });
    maj_visibilite_format();
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { arrete_service_x(true); });
}

csp_trans_colonne::~csp_trans_colonne()
{
    arrete_service_x(true);
    arret_apercu_ = true;
    lecteur_apercu_.attend();
    rendu_memoire_.attend();
    if (jt_colonnes->run_en_cours())
        jt_colonnes->quitter(-1);
}

void csp_trans_colonne::showEvent(QShowEvent* e)
{
    ui::classe_page::showEvent(e);
    // The batch engine's threads and their buffers get ready while the page is on screen: the
    // first run finds them as the later ones do.
    transcription_bibliotheque::prepare_equipe();
}

namespace trans_colonne {

void inscrit_page()
{
    ui::inscrit_page(ui::page_trans_colonne, [](QWidget* parent) {
        auto* p = new csp_trans_colonne(parent);
        p->ouvre();
        return p;
    });
}

} // namespace trans_colonne

// ---- Refresh and settings

void csp_trans_colonne::maj_depuis(ui::genre_maj genre)
{
    using enum ui::genre_maj;
    const bool tout = genre == init || genre == pref || genre == etat || genre == codage;
    if (!tout && genre != options)
        return;
    label_objectif->setText(texte_objectif ? texte_objectif() : QString());
    if (tout)
        emit modele_->headerDataChanged(Qt::Horizontal, 0, 3);
    // A transcription made under other settings goes (after the run, when one is under way).
    raz_transcription();
}

void csp_trans_colonne::import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens)
{
    const QString section = QStringLiteral("transcription_colonne");
    if (quoi == ui::cycle_parametres::init) {
        preferences::parametre_boolean(actions_multiples, sens, section, QStringLiteral("actions_multiples"), false);
        preferences::parametre_boolean(rapport_final, sens, section, QStringLiteral("rapport_final"), false);
    }
    int64_t index = popup_format->currentIndex();
    if (preferences::parametre_index_popup(QStringLiteral("popup_format"), popup_format->count(), index, sens, section)
        && sens == ui::sens_parametres::importe)
        popup_format->setCurrentIndex(int(index));
}

// ---- Self-learning

void csp_trans_colonne::init_formation_page(QString& texte, QString& url)
{
    (void)url;
    texte = texte_page();
}

void csp_trans_colonne::init_formation_controles()
{
    const std::map<QString, QWidget*> controles{
        {QStringLiteral("label_objectif"), label_objectif},
        {QStringLiteral("lien_objectif_codage"), lien_objectif_codage},
        {QStringLiteral("lien_objectif_options"), lien_objectif_options},
        {QStringLiteral("lien_caracteres_acceptables"), lien_caracteres_acceptables},
        {QStringLiteral("lb_colonnes"), lb_colonnes},
        {QStringLiteral("popup_format"), popup_format},
        {QStringLiteral("lien_police_corps"), lien_police_corps},
        {QStringLiteral("lien_corps_fractionnaire"), lien_corps_fractionnaire},
        {QStringLiteral("popup_protection_texte"), popup_protection_texte},
        {QStringLiteral("lien_protection"), lien_protection},
        {QStringLiteral("tf_nombre_erreurs"), tf_nombre_erreurs},
        {QStringLiteral("bt_erreurs"), bt_erreurs},
        {QStringLiteral("bt_action"), bt_action},
        {QStringLiteral("bt_aide"), bt_aide},
    };
    for (const etape_formation& e : etapes_formation()) {
        const auto it = controles.find(e.controle);
        if (it != controles.end())
            ajout_controle_formation(it->second, e.message, QString());
    }
}
