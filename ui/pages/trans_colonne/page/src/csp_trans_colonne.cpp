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
#include "quorvane/ui/widgets/presse_papiers.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include "quorvane/core/widgets/interface_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QPointer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <map>
#include <memory>
#include <optional>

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

// A cell shows the beginning of its text: laying out millions of characters to elide them would
// hold the interface for seconds.
constexpr qsizetype longueur_cellule = 1000;

// What an item of the page's menus does, besides starting an action.
enum class commande_menu { apercu, multiples, rapport, inspecter, copier_cellule, transferer, editer, coller_cellule };

// A menu item that starts an action (its caption by default) or runs a command: the item carries
// what it does, its caption is only for the operator.
QAction* item_menu(QMenu& m, const QString& texte, action_colonne a)
{
    QAction* i = m.addAction(texte);
    i->setData(QVariant::fromValue(a));
    return i;
}
QAction* item_menu(QMenu& m, action_colonne a) { return item_menu(m, libelle(a), a); }
QAction* item_menu(QMenu& m, const QString& texte, commande_menu c)
{
    QAction* i = m.addAction(texte);
    i->setData(QVariant::fromValue(c));
    return i;
}

// What the chosen item carries, when it is a T.
template <class T>
std::optional<T> porte(const QAction* a)
{
    if (!a || a->data().metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return a->data().value<T>();
}

QString legende_mention(mention_colonne m)
{
    switch (m) {
    case mention_colonne::verification: return QStringLiteral("Checking the clipboard");
    case mention_colonne::importation: return QStringLiteral("Importing the clipboard");
    case mention_colonne::transcription: return QStringLiteral("Transcribing the column");
    case mention_colonne::exportation: return QStringLiteral("Exporting to the clipboard");
    case mention_colonne::aucune: break;
    }
    return {};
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

// The size field's text as a number ("," read as "."); 0 for no number.
double nombre_corps(const QString& texte)
{
    bool ok = false;
    const double v = QString(texte).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

// ---- The table model

namespace trans_colonne {

modele_colonnes::modele_colonnes(const csp_trans_colonne& page, QObject* parent)
    : QAbstractTableModel(parent), page_(page)
{
}

int modele_colonnes::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lignes_;
}

int modele_colonnes::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant modele_colonnes::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lignes_)
        return {};
    const int r = index.row();
    const int c = index.column();
    if (role == Qt::DisplayRole) {
        switch (c) {
        case 0: return QString::number(r + 1);
        case 1: return page_.tableau_a_coder.apercu(r, longueur_cellule);
        case 2: return page_.tableau_a_imprimer.apercu(r, longueur_cellule);
        case 3: return page_.tableau_mentions_erreurs.value(r);
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole && c == 0)
        return int(Qt::AlignCenter);
    if (role == Qt::BackgroundRole && r == ligne_marquee_ && c == colonne_marquee_)
        return QApplication::palette().brush(QPalette::Highlight);
    if (role == Qt::ForegroundRole && r == ligne_marquee_ && c == colonne_marquee_)
        return QApplication::palette().brush(QPalette::HighlightedText);
    return {};
}

QVariant modele_colonnes::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titres{QStringLiteral(" "), QStringLiteral("Column to code"),
                                    QStringLiteral("Column to print"), QStringLiteral("Error")};
    return titres.value(section);
}

void modele_colonnes::vide()
{
    beginResetModel();
    lignes_ = 0;
    ligne_marquee_ = colonne_marquee_ = -1;
    endResetModel();
}

void modele_colonnes::lignes_ajoutees(int64_t jusqua)
{
    const int n = int(jusqua < 0 ? page_.tableau_a_coder.size() : std::min<int64_t>(jusqua, page_.tableau_a_coder.size()));
    if (n <= lignes_)
        return;
    beginInsertRows({}, lignes_, n - 1);
    lignes_ = n;
    endInsertRows();
}

void modele_colonnes::resultats_changes(int64_t premiere, int64_t derniere)
{
    if (lignes_ == 0 || premiere > derniere)
        return;
    premiere = std::max<int64_t>(premiere, 0);
    derniere = std::min<int64_t>(derniere, lignes_ - 1);
    emit dataChanged(index(int(premiere), 2), index(int(derniere), 3));
}

void modele_colonnes::marque(int64_t ligne, int64_t colonne)
{
    const int64_t l = ligne_marquee_;
    const int64_t c = colonne_marquee_;
    ligne_marquee_ = ligne;
    colonne_marquee_ = colonne;
    if (l >= 0 && l < lignes_)
        emit dataChanged(index(int(l), int(c)), index(int(l), int(c)));
    if (ligne >= 0 && ligne < lignes_)
        emit dataChanged(index(int(ligne), int(colonne)), index(int(ligne), int(colonne)));
}

void liste_colonnes::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (sur_mouse_down && sur_mouse_down(p.x(), p.y()))
        return;
    const QModelIndex i = indexAt(p);
    if (i.isValid() && sur_clic_cellule)
        sur_clic_cellule(i.row(), i.column());
}

fleches_erreurs::fleches_erreurs(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    haut = new QToolButton(this);
    bas = new QToolButton(this);
    for (QToolButton* b : {haut, bas}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(13, 11);
        b->setAutoRaise(false);
        l->addWidget(b);
    }
    haut->setArrowType(Qt::UpArrow);
    bas->setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::NoFocus);
    connect(haut, &QToolButton::clicked, this, &fleches_erreurs::Up);
    connect(bas, &QToolButton::clicked, this, &fleches_erreurs::Down);
}

void inscrit_page()
{
    ui::inscrit_page(ui::page_trans_colonne, [](QWidget* parent) {
        auto* p = new csp_trans_colonne(parent);
        p->ouvre();
        return p;
    });
}

} // namespace trans_colonne

// ---- What one run carries to the worker (fixed when it starts)

struct csp_trans_colonne::run {
    action_colonne action = action_colonne::aucune;
    std::optional<QString> texte;   // the clipboard text of an import, when Qt holds it
    QByteArray affichage_x;         // else the X display whose clipboard the worker reads
    classe_objet_transcripteur transcripteur;
    fins_de_ligne fins = fins_sans_objet;
    parametres_export exp;
};

// ---- Page

// The controls at their places.
void csp_trans_colonne::cree_controles()
{
    auto label = [this](const QString& t, int x, int y, int w, int h, Qt::Alignment a) {
        auto* l = new QLabel(t, this);
        l->setFont(bibliotheque::police_page());
        l->setGeometry(x, y, w, h);
        l->setAlignment(a | Qt::AlignVCenter);
        return l;
    };
    auto lien = [](ui::label_lien* l, const QString& t, int x, int y, int w, int h, Qt::Alignment a) {
        l->setText(t);
        l->setAlignment(a | Qt::AlignVCenter);
        l->setGeometry(x, y, w, h);
        return l;
    };

    label_titre = label(QStringLiteral("Transcribe a column"), 12, 4, 621, 34, Qt::AlignLeft);
    label_titre->setFont(bibliotheque::police_page(24));
    label_titre->setStyleSheet(rouge);

    lb_colonnes = new liste_colonnes(this);
    lb_colonnes->setGeometry(13, 114, 614, 207);
    modele_ = new modele_colonnes(*this, this);
    lb_colonnes->setModel(modele_);
    lb_colonnes->setFont(bibliotheque::police_page(11, false));
    nouvel_entete_lignes();
    lb_colonnes->horizontalHeader()->setFont(bibliotheque::police_page(11, true));
    lb_colonnes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    lb_colonnes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lb_colonnes->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    lb_colonnes->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Fixed);
    lb_colonnes->horizontalHeader()->setSectionsClickable(false);
    lb_colonnes->horizontalHeader()->resizeSection(3, 50);
    maj_largeur_numeros();
    lb_colonnes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lb_colonnes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb_colonnes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lb_colonnes->setSelectionMode(QAbstractItemView::SingleSelection);
    lb_colonnes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lb_colonnes->setWordWrap(false);
    lb_colonnes->setTextElideMode(Qt::ElideRight);
    lb_colonnes->setFrameShape(QFrame::NoFrame);

    bt_action = new QPushButton(QStringLiteral("Action"), this);
    bt_action->setFont(bibliotheque::police_page());
    bt_action->setGeometry(547, 360, 80, 24);
    bt_erreurs = new fleches_erreurs(this);
    bt_erreurs->setGeometry(523, 360, 13, 23);
    bt_erreurs->setEnabled(false);
    tf_nombre_erreurs = new QLineEdit(this);
    tf_nombre_erreurs->setFont(bibliotheque::police_page(13, false));
    tf_nombre_erreurs->setGeometry(460, 360, 59, 22);
    tf_nombre_erreurs->setReadOnly(true);
    tf_nombre_erreurs->setAlignment(Qt::AlignRight);
    tf_nombre_erreurs->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(229, 229, 229); }"));
    label_nombre_erreurs = label(QStringLiteral("Number of errors"), 318, 361, 137, 20, Qt::AlignRight);
    // Wide up to the links' texts on its right: the longest goal line (ISBN's header option)
    // keeps to one line, so the sentence has room in its height.
    label_objectif = label(QString(), 12, 38, 496, 71, Qt::AlignLeft);
    label_objectif->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_objectif->setWordWrap(true);
    label_objectif->setStyleSheet(rouge);
    lien_objectif_codage = lien(new ui::label_lien(this), QStringLiteral("Set the coding"), 465, 40, 160, 20, Qt::AlignRight);
    bt_annuler = new QPushButton(QStringLiteral("Cancel"), this);
    bt_annuler->setFont(bibliotheque::police_page());
    bt_annuler->setGeometry(464, 359, 70, 24);
    bt_annuler->hide();
    bt_aide = new QPushButton(QStringLiteral("Help"), this);
    bt_aide->setFont(bibliotheque::police_page());
    bt_aide->setGeometry(21, 360, 77, 24);
    jt_colonnes = new ui::jauge_thread(this);
    jt_colonnes->setGeometry(303, 361, 156, 20);
    jt_colonnes->set_jauge_visible(false);
    label_mention = label(QStringLiteral("Mention"), 100, 361, 201, 20, Qt::AlignRight);
    label_mention->hide();
    lien_objectif_options =
        lien(new ui::label_lien(this), QStringLiteral("Set the options"), 465, 65, 160, 20, Qt::AlignRight);
    lien_caracteres_acceptables = new ui::label_post_it(this);
    lien(lien_caracteres_acceptables, QStringLiteral("Allowed chars"), 465, 90, 160, 20, Qt::AlignRight);
    popup_format = new QComboBox(this);
    popup_format->setFont(bibliotheque::police_page());
    popup_format->setGeometry(248, 330, 160, 24);
    for (auto f : {enum_formats::texte_pur, enum_formats::rtf_paragraphes, enum_formats::rtf_tableau,
                   enum_formats::html_paragraphes, enum_formats::html_tableau})
        popup_format->addItem(libelle_format(f), QVariant::fromValue(int64_t(f)));
    label_presse_papier = label(QStringLiteral("Export format to clipboard"), 11, 332, 234, 20, Qt::AlignRight);
    lien_corps_fractionnaire = lien(new ui::label_lien(this),
                                    QStringLiteral("text format due to\na fractional font size"), 248, 324, 172, 36,
                                    Qt::AlignLeft);
    lien_corps_fractionnaire->hide();
    lien_police_corps = lien(new ui::label_lien(this), QStringLiteral("police corps"), 412, 332, 215, 20, Qt::AlignLeft);
    lien_police_corps->hide();
    popup_protection_texte = new QComboBox(this);
    popup_protection_texte->setFont(bibliotheque::police_page());
    popup_protection_texte->setGeometry(412, 330, 100, 24);
    popup_protection_texte->addItem(QStringLiteral("protected"), true);
    popup_protection_texte->addItem(QStringLiteral("pure"), false);
    lien_protection = new ui::label_post_it(this);
    lien(lien_protection, QStringLiteral("\u00a0?\u00a0"), 514, 332, 18, 20, Qt::AlignHCenter);

    setTabOrder(lb_colonnes, bt_action);
    setTabOrder(bt_action, bt_aide);
    setTabOrder(bt_aide, tf_nombre_erreurs);
    setTabOrder(tf_nombre_erreurs, bt_annuler);
    setTabOrder(bt_annuler, popup_format);
    setTabOrder(popup_format, popup_protection_texte);
    bt_annuler->setShortcut(QKeySequence(Qt::Key_Escape));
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

// On X the export is served by a thread of its own, which renders and sends the text in pieces
// while the main thread goes on; elsewhere Qt's clipboard takes it.
void csp_trans_colonne::exporte_vers_presse_papier(const contenu_export& c)
{
    arrete_service_x(false);
    const QByteArray affichage = affichage_service_x();
    if (!affichage.isEmpty()) {
        service_x_ = service_presse_papier_x::demarre(affichage, c, [this] {
            plateforme::fil_principal::poste_vers(this, [this] {
                if (service_x_ && !service_x_->possede())
                    arrete_service_x(false);
            });
        });
    }
    if (!service_x_)
        QGuiApplication::clipboard()->setMimeData(donnees_mime(c));
}

// At the program's end the export is offered to the clipboard manager, as Qt does for its own.
void csp_trans_colonne::arrete_service_x(bool confier)
{
    if (!service_x_)
        return;
    service_x_->termine(confier);
    service_x_.reset();
}

bool csp_trans_colonne::sert_presse_papier() const
{
    return service_x_ && service_x_->possede();
}

void csp_trans_colonne::showEvent(QShowEvent* e)
{
    ui::classe_page::showEvent(e);
    // The batch engine's threads and their buffers get ready while the page is on screen: the
    // first run finds them as the later ones do.
    transcription_bibliotheque::prepare_equipe();
}

// ---- Runner

bool csp_trans_colonne::interface_colonne_active() const
{
    return bt_action->isEnabled();
}

void csp_trans_colonne::definit_interface_active(bool v)
{
    lb_colonnes->setEnabled(v);
    bt_erreurs->setEnabled(v && nbLignesTranscritesErreur() != 0);
    bt_action->setEnabled(v);
    label_nombre_erreurs->setVisible(v);
    tf_nombre_erreurs->setVisible(v);
    bt_erreurs->setVisible(v);
    bt_annuler->setVisible(!v);
}

void csp_trans_colonne::rend_memoire_en_fond()
{
    // Giving a large heap back takes a while: a thread of its own does it (one at a time).
    if (!rendu_memoire_.attend(0))
        return;
    rendu_memoire_.demarre([] { rend_memoire(); }, "rend_memoire");
}

void csp_trans_colonne::nouvel_entete_lignes()
{
    auto* h = new QHeaderView(Qt::Vertical, lb_colonnes);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setDefaultSectionSize(QFontMetrics(bibliotheque::police_page(11, false)).height() + 4);
    lb_colonnes->setVerticalHeader(h);   // the previous one is deleted
    h->hide();
}

void csp_trans_colonne::vide_colonnes()
{
    const bool lignes = modele_->rowCount() > 0;
    modele_->vide();
    // A header keeps room for every row it has had (eight bytes a row) once the model is
    // emptied: the emptied table takes a new one.
    if (lignes)
        nouvel_entete_lignes();
    tableau_a_coder.clear();
    tableau_a_imprimer.clear();
    tableau_mentions_erreurs.clear();
    QList<int64_t>().swap(tableau_indices_erreurs);
    rend_memoire_en_fond();
}

void csp_trans_colonne::reinitialise_tableau()
{
    vide_colonnes();
    lb_colonnes->scrollToTop();
    maj_largeur_numeros();
    erreurs_maj();
    nbLignesImporteesEtAffichees = nbLignesImporteesVierges = nbLignesTranscritesEtAffichees = 0;
    nbLignesTranscritesVierges = nbLignesExportees = nbLignesExporteesErreur = nbLignesExporteesVierges = 0;
    import_restreint = false;
    stade = stade_vide;
}

void csp_trans_colonne::lancer_action()
{
    if (run_ || jt_colonnes->run_en_cours())
        return;
    auto r = std::make_shared<run>();
    if (action_importe(action)) {
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        switch (contenu_presse_papier(m)) {
        case enum_contenu_presse_papier::rien:
            ui::dialogue().message(rapport_initie(action)
                                   + QStringLiteral("The clipboard doesn't contain text!\n\nThe operation is cancelled."));
            return;
        case enum_contenu_presse_papier::export_page:
            ui::dialogue().message(rapport_initie(action)
                                   + QStringLiteral("The clipboard contains the result of a transcription Quorvane, "
                                                    "import it to transcribe a second time does not seem wise!\n\n"
                                                    "The operation is cancelled."));
            return;
        case enum_contenu_presse_papier::texte: break;
        }
        // Another program's text is read by the worker, off this thread; Qt's own is at hand.
        r->affichage_x = ui::affichage_lecture_x();
        if (r->affichage_x.isEmpty() && m && m->hasText())
            r->texte = m->text();
    }
    if (action_importe(action) || action == action_colonne::vider)
        reinitialise_tableau();
    if (action_transcrit(action)) {
        const int64_t codage = transcription_partage::numero_codage_appli.load();
        fins_de_lignes = fins_pour(codage, etiquette_fins_ligne ? etiquette_fins_ligne() : QString());
        objet_transcripteur = transcripteur_colonne();
    }
    // A hidden format pop-up (fractional font size) means a text export.
    reglages_export.format = lien_corps_fractionnaire->isHidden()
                                 ? format_choisi()
                                 : enum_formats::texte_pur;
    reglages_export.protection_texte = popup_protection_texte->currentData().toBool();
    const valeurs_creer_un cu = lecture_creer_un ? lecture_creer_un() : valeurs_creer_un{};
    reglages_export.police = cu.police;
    reglages_export.corps = cu.corps;

    r->action = action;
    r->transcripteur = objet_transcripteur;
    r->fins = fins_de_lignes;
    r->exp = reglages_export;
    run_ = r;
    definit_interface_active(false);
    // Coding and options stay as they are while the column is worked on.
    verrou_objectif_ = activer_pages_objectif != nullptr;
    if (verrou_objectif_)
        activer_pages_objectif(false);
    jt_colonnes->definit_run([this, r](ui::jauge_thread& jt) { corps_run(jt, *r); });
    jt_colonnes->commencer();
}

// Worker thread: the steps of the action. Page data changes only in the hand-overs, on the main
// thread; the steps read the columns in place, which nothing changes while a run goes on.
// Import step: reads the clipboard column into the table; a failure leaves there the values read
// before it, and for some failures no step after it (`act` emptied).
void csp_trans_colonne::etape_import(ui::jauge_thread& jt, run& r, action_colonne& act)
{
    const auto sur_interface = [&jt](std::function<void()> f) { return jt.execute_sur_interface(std::move(f)); };
    sur_interface([this] {
        num_mention_souhaitee = mention_colonne::verification;
        stade = import_en_cours;
    });
    jt.maximum = ui::jauge_thread::sans_fin;
    // The text comes from the program that owns the clipboard on this thread; Qt's copy when the
    // page took it at the start.
    std::optional<QByteArray> octets;
    if (!r.affichage_x.isEmpty()) {
        ui::lecture_x l = ui::lit_presse_papier_x(r.affichage_x, &jt.arret_premature_demande);
        if (l.issue == ui::lecture_x::texte) {
            octets = std::move(l.octets);
        } else if (l.issue == ui::lecture_x::echec && !jt.arret_premature_demande) {
            // No answer through a connection of our own: Qt's clipboard, as a last resort.
            sur_interface([&r] {
                const QMimeData* m = QGuiApplication::clipboard()->mimeData();
                if (m && m->hasText())
                    r.texte = m->text();
            });
        }
    }
    if (r.texte) {
        octets = r.texte->toUtf8();
        r.texte.reset();
    }
    bool deuxieme_passe = false;
    auto ri = std::make_shared<resultat_import_compact>(importer_colonne_utf8(
        std::move(octets), &jt.arret_premature_demande, [&](int passe, int64_t pc) {
            if (passe == 2 && !deuxieme_passe) {
                deuxieme_passe = true;
                sur_interface([this] { num_mention_souhaitee = mention_colonne::importation; });
            }
            jt.pourcentage = pc;
            jt.execute_ou_non_timer_graphique(0, false);
        }));
    const echec_import echec = ri->echec;
    if (echec == echec_import::pas_de_colonne || echec == echec_import::pas_de_ligne)
        jt.pourcentage = 100;
    // The values read are shown, those read before a second column too: the import is closed on
    // them, so that they can be transcribed or emptied.
    const bool vide = ri->valeurs.isEmpty();
    if (!vide) {
        // The column in one move; the table takes its rows in slices, so that no hand-over holds
        // the interface long.
        const int64_t n = ri->valeurs.size();
        sur_interface([this, ri] { tableau_a_coder = std::move(ri->valeurs); });
        constexpr int64_t tranche = 65536;
        for (int64_t k = std::min(n, tranche); !jt.arret_premature_demande || k == n; k = std::min(n, k + tranche)) {
            sur_interface([this, k] {
                modele_->lignes_ajoutees(k);
                maj_largeur_numeros();
            });
            if (k == n)
                break;
        }
        sur_interface([this, ri] {
            modele_->lignes_ajoutees();
            maj_largeur_numeros();
            nbLignesImporteesVierges = ri->nbLignesImporteesVierges;
            import_restreint = ri->import_restreint;
            stade = import_fait;
            stade = import_affiche;
            nbLignesImporteesEtAffichees = tableau_a_coder.size();
            lb_colonnes->clearSelection();
        });
    }
    if (echec != echec_import::aucun) {
        jt.affiche_ok(rapport_initie(act) + message_echec(echec));
        jt.arret_premature_demande = true;
        // A tab inside a value ends the run there; a tab that starts one leaves the action to its
        // final report.
        if (echec == echec_import::plusieurs_colonnes_valeur)
            act = action_colonne::aucune;
    }
    ri.reset();
    if (vide) {
        act = action_colonne::aucune;
        sur_interface([this] {
            stade = stade_vide;
            action = action_colonne::aucune;
        });
    }
}

// Transcription step: the lines not transcribed yet, on the batch engine.
void csp_trans_colonne::etape_transcription(ui::jauge_thread& jt, run& r)
{
    const auto sur_interface = [&jt](std::function<void()> f) { return jt.execute_sur_interface(std::move(f)); };
    int64_t debut = 0;
    int64_t fin = 0;
    const colonne_textes* valeurs = nullptr;
    sur_interface([&] {
        num_mention_souhaitee = mention_colonne::transcription;
        stade = transcription_en_cours;
        valeurs = &tableau_a_coder;
        debut = nbLignesTranscritesEtAffichees;
        fin = nbLignesImporteesEtAffichees;
    });
    if (!valeurs)
        return;
    jt.maximum = fin;
    jt.valeur = debut;
    // The lines reach the table a tenth at a time, each part in one move.
    int64_t vierges_du_run = 0;
    const auto remet = [&](resultat_transcription&& part) {
        auto p = std::make_shared<resultat_transcription>(std::move(part));
        jt.execute_sur_interface([this, p, &vierges_du_run] {
            if (p->reprise) {
                tableau_a_imprimer.tronque(p->premiere);
                tableau_mentions_erreurs.tronque(p->premiere);
                while (!tableau_indices_erreurs.isEmpty() && tableau_indices_erreurs.last() >= p->premiere)
                    tableau_indices_erreurs.removeLast();
                nbLignesTranscritesVierges -= vierges_du_run;
                vierges_du_run = 0;
            }
            const int64_t premiere = tableau_a_imprimer.size();
            tableau_a_imprimer.append(std::move(p->a_imprimer));
            tableau_mentions_erreurs.append(std::move(p->mentions));
            tableau_indices_erreurs += p->indices_erreurs;
            nbLignesTranscritesVierges += p->vierges;
            vierges_du_run += p->vierges;
            nbLignesTranscritesEtAffichees = tableau_a_imprimer.size();
            modele_->resultats_changes(std::min<int64_t>(premiere, p->premiere), nbLignesTranscritesEtAffichees - 1);
            if (!tableau_indices_erreurs.isEmpty())
                tf_nombre_erreurs->setText(QString::number(nbLignesTranscritesErreur()));
        });
    };
    transcrit_colonne(
        r.transcripteur, r.fins, *valeurs, debut, &jt.arret_premature_demande,
        [&jt](int64_t lignes) {
            jt.valeur = lignes;
            jt.execute_ou_non_timer_graphique(0, false);
        },
        remet);
    sur_interface([this] {
        stade = transcription_faite;
        stade = transcription_affichee;
        lb_colonnes->clearSelection();
    });
}

// Export step: the transcribed rows to the clipboard.
void csp_trans_colonne::etape_export(ui::jauge_thread& jt, run& r)
{
    const auto sur_interface = [&jt](std::function<void()> f) { return jt.execute_sur_interface(std::move(f)); };
    const colonne_textes* imprimer = nullptr;
    const colonne_mentions* mentions = nullptr;
    int64_t n = 0;
    sur_interface([&] {
        num_mention_souhaitee = mention_colonne::exportation;
        stade = export_en_cours;
        nbLignesExportees = nbLignesExporteesErreur = nbLignesExporteesVierges = 0;
        imprimer = &tableau_a_imprimer;
        mentions = &tableau_mentions_erreurs;
        n = nbLignesTranscritesEtAffichees;
    });
    if (!imprimer)
        return;
    jt.maximum = n;
    jt.valeur = 0;
    auto bilan = std::make_shared<bilan_export>(
        exporter_colonne(r.exp, *imprimer, *mentions, n, &jt.arret_premature_demande, [&jt](int64_t v, int64_t m) {
            jt.maximum = m;
            jt.valeur = v;
            jt.execute_ou_non_timer_graphique(0, false);
        }));
    sur_interface([this, bilan] {
        // A stopped export leaves the clipboard as it was.
        if (bilan->contenu)
            exporte_vers_presse_papier(*bilan->contenu);
        bilan->contenu.reset();
        nbLignesExportees = bilan->nbLignesExportees;
        nbLignesExporteesErreur = bilan->nbLignesExporteesErreur;
        nbLignesExporteesVierges = bilan->nbLignesExporteesVierges;
        stade = export_fait;
        stade = export_affiche;
        lb_colonnes->clearSelection();
    });
}

void csp_trans_colonne::corps_run(ui::jauge_thread& jt, run& r)
{
    const auto sur_interface = [&jt](std::function<void()> f) { return jt.execute_sur_interface(std::move(f)); };
    action_colonne act = r.action;

    if (action_importe(act))
        etape_import(jt, r, act);

    if (!jt.arret_premature_demande && action_transcrit(act))
        etape_transcription(jt, r);

    if (!jt.arret_premature_demande && action_exporte(act))
        etape_export(jt, r);

    if (act != action_colonne::aucune) {
        bool rapport = false;
        comptes_colonne c;
        sur_interface([&] {
            rapport = rapport_final;
            c.importees = nbLignesImporteesEtAffichees;
            c.importees_vierges = nbLignesImporteesVierges;
            c.import_restreint = import_restreint;
            c.transcrites = nbLignesTranscritesEtAffichees;
            c.transcrites_vierges = nbLignesTranscritesVierges;
            c.transcrites_erreur = nbLignesTranscritesErreur();
            c.exportees = nbLignesExportees;
            c.exportees_vierges = nbLignesExporteesVierges;
            c.exportees_erreur = nbLignesExporteesErreur;
        });
        if (rapport)
            jt.affiche_ok(rapport_initie(act) + rapport_colonne(act, c, jt.chrono.heure_minute_seconde()));
    }
    sur_interface([this] { action = action_colonne::aucune; });
    jt.lance_timer_final();
}

void csp_trans_colonne::jt_colonnes_Timer()
{
    if (num_mention_affichee != num_mention_souhaitee) {
        const QString t = legende_mention(num_mention_souhaitee);
        if (!t.isEmpty()) {
            label_mention->setText(t);
            label_mention->show();
        }
        num_mention_affichee = num_mention_souhaitee;
    }
    if (jt_colonnes->declenchement_final() && action == action_colonne::aucune)
        fin_de_run();
}

void csp_trans_colonne::fin_de_run()
{
    if (!run_)
        return;
    run_.reset();
    action = action_colonne::aucune;
    erreurs_maj();
    label_mention->clear();
    label_mention->hide();
    num_mention_souhaitee = num_mention_affichee = mention_colonne::aucune;
    jt_colonnes->terminer();
    definit_interface_active(true);
    if (verrou_objectif_ && !(travail_fichier_en_cours && travail_fichier_en_cours()))
        activer_pages_objectif(true);
    verrou_objectif_ = false;
    if (raz_differee_) {
        raz_differee_ = false;
        raz_transcription();
    }
    // What the run's steps held goes back to the system.
    rend_memoire_en_fond();
}

bool csp_trans_colonne::quitter()
{
    // The run is stopped, a waiting question released, and the worker ends before the quit goes on.
    if (jt_colonnes->run_en_cours())
        jt_colonnes->quitter(delai_quitter_ms);
    return true;
}

// ---- Transcription results and the error navigation

void csp_trans_colonne::raz_transcription()
{
    if (run_) {
        raz_differee_ = true;
        return;
    }
    if (nbLignesTranscritesEtAffichees <= 0)
        return;
    const int64_t n = nbLignesTranscritesEtAffichees;
    tableau_a_imprimer.clear();
    tableau_mentions_erreurs.clear();
    QList<int64_t>().swap(tableau_indices_erreurs);
    rend_memoire_en_fond();
    nbLignesTranscritesEtAffichees = 0;
    modele_->resultats_changes(0, n - 1);
    nbLignesTranscritesVierges = nbLignesExportees = nbLignesExporteesVierges = nbLignesExporteesErreur = 0;
    erreurs_maj();
    stade = import_affiche;
}

void csp_trans_colonne::erreurs_maj()
{
    lb_colonnes->clearSelection();
    if (nbLignesTranscritesErreur() != 0) {
        tf_nombre_erreurs->setText(QString::number(nbLignesTranscritesErreur()));
        bt_erreurs->setEnabled(bt_action->isEnabled());
    } else {
        tf_nombre_erreurs->clear();
        bt_erreurs->setEnabled(false);
    }
    indice_ligne_erreur = -1;
    label_nombre_erreurs->setText(QStringLiteral("Number of errors"));
}

void csp_trans_colonne::montre_erreur(int64_t pas)
{
    if (tableau_indices_erreurs.isEmpty())
        return;
    const int64_t dernier = tableau_indices_erreurs.size() - 1;
    int64_t& k = indice_ligne_erreur;
    if (k < 0) {
        label_nombre_erreurs->setText(QStringLiteral("Error"));
        k = pas < 0 ? dernier : 0;
    } else if ((pas < 0 && k == 0) || (pas >= 0 && k >= dernier)) {
        QApplication::beep();
    } else {
        k = std::clamp<int64_t>(k + pas, 0, dernier);
    }
    const int ligne = int(tableau_indices_erreurs[k]);
    lb_colonnes->selectRow(ligne);
    lb_colonnes->scrollTo(modele_->index(ligne, 0));
    tf_nombre_erreurs->setText(QString::number(k + 1) + QStringLiteral("/")
                               + QString::number(nbLignesTranscritesErreur()));
}

void csp_trans_colonne::maj_largeur_numeros()
{
    // One more digit fits at each power of ten from 100 rows.
    int largeur = 24;
    for (int64_t p = 100; p <= tableau_a_coder.size() && p <= 1'000'000'000; p *= 10)
        largeur += 8;
    lb_colonnes->horizontalHeader()->resizeSection(0, largeur);
}

// ---- Actions menu and the Edit menu

void csp_trans_colonne::bt_action_MouseDown()
{
    QMenu m(this);
    m.setFont(bibliotheque::police_page(13, false));
    const bool transcrire = stade >= import_affiche && nbLignesTranscritesEtAffichees < tableau_a_coder.size();
    auto action_item = [&m](action_colonne a, bool actif) { item_menu(m, a)->setEnabled(actif); };
    action_item(action_colonne::importer, true);
    if (actions_multiples) {
        action_item(action_colonne::importer_transcrire, true);
        action_item(action_colonne::importer_transcrire_exporter, true);
        m.addSeparator();
    }
    action_item(action_colonne::transcrire, transcrire);
    if (actions_multiples) {
        action_item(action_colonne::transcrire_exporter, transcrire);
        m.addSeparator();
    }
    action_item(action_colonne::exporter, stade >= transcription_affichee);
    m.addSeparator();
    item_menu(m, QStringLiteral("Preview the clipboard"), commande_menu::apercu);
    m.addSeparator();
    action_item(action_colonne::vider, stade >= import_affiche);
    m.addSeparator();
    QAction* multiples = item_menu(m, QStringLiteral("Multiple actions"), commande_menu::multiples);
    multiples->setCheckable(true);
    multiples->setChecked(actions_multiples);
    QAction* rapport = item_menu(m, QStringLiteral("Final report"), commande_menu::rapport);
    rapport->setCheckable(true);
    rapport->setChecked(rapport_final);
    // Only an enabled item may be chosen.
    const QAction* choisi = choix_menu(m, bt_action->mapToGlobal(QPoint(4, 8)));
    if (!choisi || !choisi->isEnabled())
        return;
    const std::optional<commande_menu> c = porte<commande_menu>(choisi);
    if (c == commande_menu::multiples) {
        actions_multiples = !actions_multiples;
    } else if (c == commande_menu::rapport) {
        rapport_final = !rapport_final;
    } else if (c == commande_menu::apercu) {
        previsualiser_presse_papier();
    } else if (const std::optional<action_colonne> a = porte<action_colonne>(choisi)) {
        action = *a;
        lancer_action();
    }
}

bool csp_trans_colonne::active_edition(ui::item_edition item) const
{
    if (!interface_colonne_active())
        return false;
    if (item == ui::item_edition::copier)
        return stade >= transcription_affichee;
    if (item == ui::item_edition::coller)
        return true;
    if (item == ui::item_edition::effacer)
        return stade >= import_affiche;
    return false;
}

bool csp_trans_colonne::commande_edition(ui::item_edition item)
{
    if (!active_edition(item))
        return false;
    if (item == ui::item_edition::copier)
        action = action_colonne::exporter;
    else if (item == ui::item_edition::coller)
        action = action_colonne::importer;
    else
        action = action_colonne::vider;
    lancer_action();
    return true;
}

// ---- The table's mouse, row menu and cell menu

bool csp_trans_colonne::lb_colonnes_MouseDown(int x, int y)
{
    erreurs_maj();
    const QHeaderView* h = lb_colonnes->horizontalHeader();
    const int w0 = h->sectionSize(0);
    const int c1 = w0 + h->sectionSize(1);
    const int c2 = c1 + h->sectionSize(2);
    const int c3 = c2 + h->sectionSize(3);
    if (x > c3)
        return false;
    if (x < w0 || (x > c2 && x <= c3))
        return true;
    const bool a_coder = x < c1;
    const int ligne = lb_colonnes->rowAt(y);
    if (a_coder && ligne >= 0)
        return false;
    if (!a_coder && ligne >= 0 && ligne < nbLignesTranscritesEtAffichees)
        return false;
    const int64_t lignes = modele_->rowCount();
    if (!a_coder && lignes == 0)
        return true;
    QMenu m(this);
    m.setFont(bibliotheque::police_page(13, false));
    if (a_coder) {
        item_menu(m, QStringLiteral("Paste the clipboard into the column"), action_colonne::importer);
        if (lignes > 0) {
            m.addSeparator();
            item_menu(m, action_colonne::vider);
        }
    } else {
        if (nbLignesTranscritesEtAffichees > 0) {
            item_menu(m, QStringLiteral("Copy the column in the clipboard"), action_colonne::exporter);
            m.addSeparator();
        }
        item_menu(m, action_colonne::vider);
    }
    const std::optional<action_colonne> choisi = porte<action_colonne>(choix_menu(m, QCursor::pos() - QPoint(10, 10)));
    if (!choisi)
        return true;
    action = *choisi;
    lancer_action();
    return true;
}

void csp_trans_colonne::lb_colonnes_CellClick(int ligne, int colonne)
{
    if (colonne != 1 && colonne != 2)
        return;
    // The whole text: the table shows only its beginning.
    const QString texte = colonne == 1 ? tableau_a_coder.value(ligne) : tableau_a_imprimer.value(ligne);
    QMenu m(this);
    m.setFont(bibliotheque::police_page(13, false));
    if (!texte.isEmpty()) {
        item_menu(m, QStringLiteral("Inspect the cell"), commande_menu::inspecter);
        item_menu(m, QStringLiteral("Copy the cell in the clipboard"), commande_menu::copier_cellule);
        if (colonne == 1)
            item_menu(m, QStringLiteral("Transfert the content to \"Create one barcode\""), commande_menu::transferer);
        m.addSeparator();
    }
    if (colonne == 1) {
        item_menu(m, QStringLiteral("Edit the cell"), commande_menu::editer);
        item_menu(m, QStringLiteral("Paste the clipboard into the cell"), commande_menu::coller_cellule);
        m.addSeparator();
        item_menu(m, QStringLiteral("Paste the clipboard into the column"), action_colonne::importer);
    } else {
        item_menu(m, QStringLiteral("Copy the column in the clipboard"), action_colonne::exporter);
    }
    m.addSeparator();
    item_menu(m, action_colonne::vider);
    if (colonne == 1 || !texte.isEmpty())
        modele_->marque(ligne, colonne);
    const QAction* choisi = choix_menu(m, QCursor::pos() - QPoint(10, 10));
    const std::optional<commande_menu> c = porte<commande_menu>(choisi);
    const auto change_valeur = [&](const QString& v) {
        if (v == tableau_a_coder.value(ligne))
            return;
        tableau_a_coder.remplace(ligne, v);
        modele_->resultats_changes(ligne, ligne);
        emit modele_->dataChanged(modele_->index(ligne, 1), modele_->index(ligne, 1));
        retranscrire_ligne_et_exporter_eventuellement(ligne);
    };
    if (c == commande_menu::inspecter) {
        ui::dialogue().message(rapport_initie(action) + QStringLiteral("Line #") + QString::number(ligne + 1)
                               + (colonne == 1 ? QStringLiteral(", data to code:") : QStringLiteral(", data to print:"))
                               + bibliotheque::eol(2) + texte);
    } else if (c == commande_menu::copier_cellule) {
        QGuiApplication::clipboard()->setText(texte);
    } else if (c == commande_menu::transferer) {
        if (transfert_creer_un)
            transfert_creer_un(texte);
        montrer_page(ui::page_creer_un, 1);
    } else if (c == commande_menu::editer) {
        QString v = texte;
        if (ui::dialogue().saisie_texte_multilignes(rapport_initie(action) + QStringLiteral("Line #")
                                                        + QString::number(ligne + 1)
                                                        + QStringLiteral(", data to code:"),
                                                    v)) {
            v.replace(bibliotheque::eol(1), QStringLiteral("\r"));
            change_valeur(v);
        }
    } else if (c == commande_menu::coller_cellule) {
        // Another program's text as every channel reads it: its bytes through the platform codec.
        const std::optional<QString> colle = ui::texte_presse_papiers();
        if (!colle)
            ui::dialogue().message(rapport_initie(action)
                                   + QStringLiteral("The clipboard doesn't contain text!\n\nThe operation is cancelled."));
        else if (const QString v = valeur_collee(*colle); v.size() > plateforme::longueur_max_donnee)
            // The cell holds one datum, as every data field: a longer one is refused whole.
            ui::dialogue().message(rapport_initie(action) + ui::refus_borne_donnee(v.size(), QStringLiteral("This cell")));
        else
            change_valeur(v);
    } else if (const std::optional<action_colonne> a = porte<action_colonne>(choisi)) {
        action = *a;
        lancer_action();
    }
    if (ligne < modele_->rowCount())
        modele_->marque(-1, -1);
}

void csp_trans_colonne::retranscrire_ligne_et_exporter_eventuellement(int64_t ligne)
{
    if (ligne >= 0 && ligne < tableau_a_imprimer.size() && ligne < tableau_mentions_erreurs.size()) {
        enum genre { vide, transcrite, erreur };
        const auto genre_de = [this](int64_t l) {
            if (tableau_mentions_erreurs.erreur(l))
                return erreur;
            return tableau_a_imprimer.octets(l).isEmpty() ? vide : transcrite;
        };
        const genre avant = genre_de(ligne);
        const QString d = tableau_a_coder.value(ligne);
        QString imprimer;
        const bool ok = transcrit_valeur(objet_transcripteur, fins_de_lignes, d, imprimer);
        tableau_a_imprimer.remplace(ligne, imprimer);
        tableau_mentions_erreurs.definit(ligne, !ok);
        const genre apres = d.isEmpty() ? vide : ok ? transcrite : erreur;
        modele_->resultats_changes(ligne, ligne);
        if (avant != apres) {
            if (apres == erreur) {
                tableau_indices_erreurs.append(ligne);
                std::sort(tableau_indices_erreurs.begin(), tableau_indices_erreurs.end());
            } else if (avant == erreur) {
                tableau_indices_erreurs.removeOne(ligne);
            }
            if (avant == vide)
                --nbLignesTranscritesVierges;
            if (apres == vide)
                ++nbLignesTranscritesVierges;
            if (avant == erreur || apres == erreur)
                erreurs_maj();
        }
    }
    if (contenu_presse_papier(QGuiApplication::clipboard()->mimeData()) == enum_contenu_presse_papier::export_page) {
        action = action_colonne::exporter;
        lancer_action();
    }
}

// ---- Export format and its links

enum_formats csp_trans_colonne::format_choisi() const
{
    return enum_formats(popup_format->currentData().toLongLong());
}

void csp_trans_colonne::maj_visibilite_format()
{
    const bool texte = format_choisi() == enum_formats::texte_pur;
    const bool fractionnaire = !lien_corps_fractionnaire->isHidden();
    lien_police_corps->setVisible(!fractionnaire && !texte);
    popup_protection_texte->setVisible(fractionnaire || texte);
    lien_protection->setVisible(fractionnaire || texte);
}

void csp_trans_colonne::montrer()
{
    const valeurs_creer_un cu = lecture_creer_un ? lecture_creer_un() : valeurs_creer_un{};
    const double x = nombre_corps(cu.texte_corps);
    const bool fractionnaire = x != double(int64_t(x));
    if (fractionnaire) {
        label_presse_papier->setText(QStringLiteral("Export format to clipboard:"));
        lien_corps_fractionnaire->show();
        popup_format->hide();
        lien_police_corps->hide();
        popup_protection_texte->show();
        lien_protection->show();
        return;
    }
    label_presse_papier->setText(QStringLiteral("Export format to clipboard"));
    popup_format->show();
    lien_corps_fractionnaire->hide();
    lien_police_corps->setText(cu.police + QStringLiteral(" ") + QString::number(cu.corps) + QStringLiteral(" pts"));
    maj_visibilite_format();
}

void csp_trans_colonne::popup_format_Change()
{
    maj_visibilite_format();
    if (stade == export_affiche && !run_
        && contenu_presse_papier(QGuiApplication::clipboard()->mimeData()) == enum_contenu_presse_papier::export_page) {
        action = action_colonne::exporter;
        lancer_action();
    }
}

void csp_trans_colonne::popup_protection_texte_Change()
{
    popup_format_Change();
}

void csp_trans_colonne::lien_corps_fractionnaire_Action()
{
    const valeurs_creer_un cu = lecture_creer_un ? lecture_creer_un() : valeurs_creer_un{};
    const QString msg = QStringLiteral("The currently selected font size - ") + cu.texte_corps
                        + QStringLiteral(" pts - being fractional, it is not possible to assign it to a graphic "
                                         "format such as Rich Text Format or HTML, because these graphic formats only "
                                         "accept integer text sizes.\n\nTo obtain one of these graphic formats, go to "
                                         "the \"Create barcode\" tab and choose an office printing software, such as "
                                         "word processor or spreadsheet.");
    // Only the button stays; the link and the keyboard go to the tab.
    if (ui::dialogue().proposition_bouton_lien(msg, QStringLiteral("Cancel"),
                                                  QStringLiteral("Go to \"Create barcode\" tab"))
        != ui::controle_alerte::bouton)
        montrer_page(ui::page_creer_un, 1);
}

void csp_trans_colonne::lien_police_corps_Action()
{
    const valeurs_creer_un cu = lecture_creer_un ? lecture_creer_un() : valeurs_creer_un{};
    const QString msg =
        QStringLiteral("The barcodes obtained in graphical formats, by this tab and in the clipboard, will require, in "
                       "order to be correctly visualized, the installation of the font \"\n")
        + cu.police + QStringLiteral("\" font in size ") + QString::number(cu.corps)
        + QStringLiteral(" pts.\n\nThe size or legend of the barcodes obtained here, so the font name and size, can be "
                         "changed in the tab \"Create barcode\", or even in the tabs \"Set coding\" or \"Set "
                         "options\"!");
    // Only the button stays; the link and the keyboard go to the tab.
    if (ui::dialogue().proposition_bouton_lien(msg, QStringLiteral("Cancel"),
                                                  QStringLiteral("Go to \"Create barcode\" tab"))
        != ui::controle_alerte::bouton)
        montrer_page(ui::page_creer_un, 1);
}

// ---- Clipboard preview

void csp_trans_colonne::previsualiser_presse_papier()
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    if (m && m->hasText()) {
        QString t;
        const QByteArray affichage = ui::affichage_lecture_x();
        if (affichage.isEmpty()) {
            t = m->text();
        } else {
            // Another program's text comes on a thread of its own; meanwhile the window stays
            // alive and the page takes no command.
            auto lu = std::make_shared<QString>();
            QEventLoop attente;
            const bool actif = bt_action->isEnabled();
            bt_action->setEnabled(false);
            lecteur_apercu_.attend();
            lecteur_apercu_.demarre(
                [lu, affichage, this, boucle = QPointer<QEventLoop>(&attente)] {
                    const ui::lecture_x l = ui::lit_presse_papier_x(affichage, &arret_apercu_);
                    if (l.issue == ui::lecture_x::texte)
                        *lu = plateforme::decode(l.octets, plateforme::encodage::utf8);
                    QMetaObject::invokeMethod(qApp, [boucle] {
                        if (boucle)
                            boucle->quit();
                    }, Qt::QueuedConnection);
                },
                "apercu_presse_papier");
            attente.exec();
            lecteur_apercu_.attend();
            bt_action->setEnabled(actif && !run_);
            t = std::move(*lu);
        }
        qsizetype n = t.size();
        while (n > 0 && (t.at(n - 1) == QLatin1Char('\n') || t.at(n - 1) == QLatin1Char('\r')))
            --n;
        t.truncate(n);
        if (t.isEmpty())
            ui::dialogue().message(QStringLiteral("The clipboard is empty!"));
        else
            ui::dialogue().montre_texte(QStringLiteral("Preview of the clipboard"), t);
        return;
    }
    if (m && m->hasFormat(type_prive)) {
        ui::dialogue().message(QStringLiteral("The clipboard memorizes a transcription in graphic format:\n\n      ")
                               + plateforme::decode(m->data(type_prive), plateforme::encodage::utf8) + bibliotheque::eol(2)
                               + QStringLiteral("This format can not be viewed here."));
        return;
    }
    ui::dialogue().message(QStringLiteral("The clipboard does not memorize any text that can be viewed or imported!"));
}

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
