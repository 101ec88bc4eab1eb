#include "quorvane/ui/pages/trans_fichier/w_previsu_table.h"

#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/core/widgets/interface_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace trans_fichier {

namespace {

const QColor jaune_clair(0xFF, 0xFF, 0xCC);
const QColor rouge_emphase(0x8C, 0x07, 0x36);
constexpr int hauteur_ligne = 18;
// Wide enough for seven digits (1 000 000 lines) in bold.
constexpr int largeur_numeros = 72;
constexpr int hauteur_numeros = 20;
constexpr int epaisseur_barre = 16;

QLineEdit* champ_compte(QWidget* parent)
{
    auto* t = new QLineEdit(parent);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setFont(bibliotheque::police_page(13, false));
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    return t;
}

QLabel* etiquette(const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setFont(bibliotheque::police_page());
    return l;
}

QPushButton* bouton(const QString& texte, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setFont(bibliotheque::police_page());
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---- Model -----------------------------------------------------------------------------------

modele_previsu::modele_previsu(QObject* parent) : QAbstractTableModel(parent) {}

int modele_previsu::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lignes_.size());
}

int modele_previsu::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colonnes_; }

QString modele_previsu::texte(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= static_cast<int>(lignes_.size()) || colonne < 0)
        return {};
    const QStringList& l = lignes_[static_cast<size_t>(ligne)];
    return colonne < l.size() ? l[colonne] : QString();
}

QVariant modele_previsu::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool marquee = index.column() == marquee_;
    switch (role) {
    case Qt::DisplayRole:
        return texte(index.row(), index.column());
    case Qt::BackgroundRole:
        return marquee ? QVariant(jaune_clair) : QVariant();
    case Qt::ForegroundRole:
        return marquee ? QVariant(rouge_emphase) : QVariant();
    case Qt::FontRole:
        return bibliotheque::police_page(13, marquee);
    default:
        return {};
    }
}

QVariant modele_previsu::headerData(int rang, Qt::Orientation o, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(rang + 1);
    case Qt::TextAlignmentRole:
        return o == Qt::Vertical ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    case Qt::FontRole:
        return bibliotheque::police_page(13, true);
    default:
        return {};
    }
}

void modele_previsu::vide(int64_t marquee)
{
    beginResetModel();
    lignes_.clear();
    lignes_.shrink_to_fit();
    colonnes_ = 0;
    marquee_ = marquee;
    endResetModel();
}

void modele_previsu::vide_lignes()
{
    if (lignes_.empty())
        return;
    beginRemoveRows({}, 0, static_cast<int>(lignes_.size()) - 1);
    lignes_.clear();
    lignes_.shrink_to_fit();
    endRemoveRows();
}

void modele_previsu::ajoute(QList<QStringList>&& lot)
{
    if (lot.isEmpty())
        return;
    int largeur = colonnes_;
    for (QStringList& l : lot) {
        if (l.size() > nb_maxi_colonnes_previsu)
            l.resize(nb_maxi_colonnes_previsu);
        // A record without any field still shows a row with an empty first cell.
        largeur = std::max(largeur, std::max<int>(1, static_cast<int>(l.size())));
    }
    if (largeur > colonnes_) {
        beginInsertColumns({}, colonnes_, largeur - 1);
        colonnes_ = largeur;
        endInsertColumns();
    }
    const int debut = static_cast<int>(lignes_.size());
    beginInsertRows({}, debut, debut + static_cast<int>(lot.size()) - 1);
    for (QStringList& l : lot)
        lignes_.push_back(std::move(l));
    endInsertRows();
}

// ---- Table -----------------------------------------------------------------------------------

namespace {

// How often at most the list follows rows that keep coming.
constexpr int defilement_ms = 100;

// The line numbers' header, of a fixed width: its size is never measured from its numbers (a
// measure at each batch of rows added).
class entete_lignes : public QHeaderView {
public:
    explicit entete_lignes(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override { return {maximumWidth(), 0}; }
};

} // namespace

std::function<void()>& table_w_previsu::bip()
{
    static std::function<void()> f = [] { QApplication::beep(); };
    return f;
}

table_w_previsu::table_w_previsu(QWidget* parent) : QWidget(parent)
{
    modele_ = new modele_previsu(this);
    lb_table_ = new QTableView(this);
    lb_table_->setObjectName(QStringLiteral("lb_table"));
    lb_table_->setVerticalHeader(new entete_lignes(lb_table_));
    lb_table_->setModel(modele_);
    defilement_ = new QTimer(this);
    defilement_->setSingleShot(true);
    defilement_->setInterval(defilement_ms);
    connect(defilement_, &QTimer::timeout, this, &table_w_previsu::maj_lignes_en_attente);
    lb_table_->setFont(bibliotheque::police_page(13, false));
    lb_table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lb_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lb_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lb_table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb_table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lb_table_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    lb_table_->setWordWrap(false);
    lb_table_->setFocusPolicy(Qt::NoFocus);
    QHeaderView* lignes = lb_table_->verticalHeader();
    lignes->setSectionResizeMode(QHeaderView::Fixed);
    lignes->setDefaultSectionSize(hauteur_ligne);
    lignes->setMinimumWidth(largeur_numeros);
    lignes->setMaximumWidth(largeur_numeros);
    lignes->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QHeaderView* index = lb_table_->horizontalHeader();
    index->setSectionResizeMode(QHeaderView::Fixed);
    index->setFixedHeight(hauteur_numeros);
    index->setMinimumSectionSize(0);
    index->setHighlightSections(false);
    lignes->setHighlightSections(false);
    lb_table_->setStyleSheet(QStringLiteral("QHeaderView::section { background: #E5E5E5; color: black; "
                                            "border: 1px solid #C8C8C8; padding: 0 3px; }"
                                            "QTableView { gridline-color: #D0D0D0; }"));
    sb_vertical()->setEnabled(false);
    lb_table_->viewport()->installEventFilter(this);

    sb_horizontal_ = new QScrollBar(Qt::Horizontal, this);
    sb_horizontal_->setObjectName(QStringLiteral("sb_horizontal"));
    sb_horizontal_->setRange(0, 0);
    sb_horizontal_->setSingleStep(1);
    sb_horizontal_->setPageStep(1);
    sb_horizontal_->setEnabled(false);
    connect(sb_horizontal_, &QScrollBar::valueChanged, this, [this] { maj_colonnes(); });
    resize(616, 288);
}

QScrollBar* table_w_previsu::sb_vertical() const { return lb_table_->verticalScrollBar(); }
// The width of the cells: the table less its line numbers, its vertical bar and its frame.
int table_w_previsu::largeur_cellules() const
{
    return std::max(1, width() - largeur_numeros - epaisseur_barre - 2 * lb_table_->frameWidth());
}

int table_w_previsu::nb_lignes() const { return modele_->rowCount(); }
int table_w_previsu::nb_colonnes() const { return modele_->columnCount(); }
int table_w_previsu::nb_colonnes_affichees() const { return sb_horizontal_->pageStep(); }

void table_w_previsu::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    lb_table_->setGeometry(0, 0, width(), height() - epaisseur_barre);
    sb_horizontal_->setGeometry(largeur_numeros, height() - epaisseur_barre, width() - largeur_numeros,
                                epaisseur_barre);
    maj_colonnes();
}

void table_w_previsu::montrer(int64_t index)
{
    index_colonne_selectionnee = index;
    defilement_->stop();
    defilement_en_attente_ = false;
    modele_->vide(index);
    lb_table_->scrollToTop();
    lb_table_->clearSelection();
    nb_maxi_initial_colonnes = std::max<int64_t>(1, largeur_cellules() / 150);
    sb_horizontal_->blockSignals(true);
    sb_horizontal_->setRange(0, 0);
    sb_horizontal_->setValue(0);
    sb_horizontal_->setPageStep(1);
    sb_horizontal_->blockSignals(false);
    sb_horizontal_->setEnabled(false);
    sb_vertical()->setEnabled(false);
    maj_colonnes();
}


void table_w_previsu::ajouter_lot(QList<QStringList>&& lot)
{
    if (lot.isEmpty())
        return;
    const int avant = nb_colonnes();
    modele_->ajoute(std::move(lot));
    if (nb_colonnes() != avant)
        agrandit_colonnes_affichees();
    maj_lignes();
}

void table_w_previsu::agrandit_colonnes_affichees()
{
    const int k = static_cast<int>(nb_maxi_initial_colonnes);
    const int c = nb_colonnes();
    const int voulu = k < c ? k : c;
    if (sb_horizontal_->pageStep() < voulu)
        sb_horizontal_->setPageStep(voulu);
    maj_colonnes();
}

void table_w_previsu::maj_colonnes()
{
    const int c = nb_colonnes();
    const int v = sb_horizontal_->value();
    const int page = std::max(1, sb_horizontal_->pageStep());
    const int largeur = largeur_cellules();
    const int chacune = std::max(1, largeur / page);
    for (int i = 0; i < c; ++i) {
        const bool affichee = i >= v && i < v + page;
        lb_table_->setColumnHidden(i, !affichee);
        if (affichee) {
            // The last displayed column takes what the division left.
            const bool derniere = i == v + page - 1;
            lb_table_->setColumnWidth(i, derniere ? std::max(1, largeur - chacune * (page - 1)) : chacune);
        }
    }
}

void table_w_previsu::maj_lignes()
{
    if (defilement_->isActive()) {
        defilement_en_attente_ = true;
        return;
    }
    defilement_en_attente_ = false;
    if (nb_lignes() > 0)
        lb_table_->scrollToBottom();
    defilement_->start();
}

void table_w_previsu::maj_lignes_en_attente()
{
    if (!defilement_en_attente_)
        return;
    defilement_en_attente_ = false;
    if (nb_lignes() > 0)
        lb_table_->scrollToBottom();
}

void table_w_previsu::modifier_nombre_colonnes(sens_colonnes sens)
{
    int d = 0;
    if (sens == sens_colonnes::plus && sb_horizontal_->pageStep() < nb_colonnes())
        d = 1;
    else if (sens == sens_colonnes::moins && sb_horizontal_->pageStep() > 1)
        d = -1;
    if (d == 0) {
        if (bip())
            bip()();
        return;
    }
    sb_horizontal_->setPageStep(sb_horizontal_->pageStep() + d);
    sb_horizontal_->setMaximum(nb_colonnes() - sb_horizontal_->pageStep());
    maj_colonnes();
}

void table_w_previsu::vide_lignes()
{
    defilement_->stop();
    defilement_en_attente_ = false;
    modele_->vide_lignes();
}

bool table_w_previsu::eventFilter(QObject* o, QEvent* e)
{
    if (o != lb_table_->viewport())
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex i = lb_table_->indexAt(m->position().toPoint());
        if (!i.isValid())
            return false;
        // The cell's whole text in a help note while the button is held.
        ui::w_post_it::instance().montre(modele_->texte(i.row(), i.column()), 0);
        return true;
    }
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton && ui::w_post_it::existe()) {
            ui::w_post_it::instance().suit_le_curseur();
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease: {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (lb_table_->viewport()->rect().contains(p) && ui::w_post_it::existe())
            ui::w_post_it::instance().close();
        return true;
    }
    default:
        return false;
    }
}

// ---- Window ----------------------------------------------------------------------------------

QString estimation_lignes(int64_t r, int64_t p)
{
    if (p > 0)
        return QString::number(static_cast<int64_t>(std::floor(100.0 / static_cast<double>(p) * static_cast<double>(r))));
    return QStringLiteral("> ") + QString::number(r * 100);
}

bool& w_previsu_table::application_quitte()
{
    static bool b = false;
    return b;
}

namespace {
// The application's event loop has ended (aboutToQuit): the quit can no longer be refused.
bool& boucle_finie()
{
    static bool b = false;
    return b;
}
} // namespace

w_previsu_table::w_previsu_table(hote_previsu* page, QWidget* parent) : ui::w_secondaire(parent), page_(page)
{
    setWindowTitle(QStringLiteral("Quorvane"));
    // A close box, resizable, and no minimise, maximise or full-screen box.
    bibliotheque::regle_boites(this, bibliotheque::genre_fenetre::previsu_fichier);
    prend_clavier = true;
    setModal(false);
    // The main window's menus stay at hand while the preview is in front.
    barre_ = ui::menu_w_main().installe(this);
    haut_ = barre_->sizeHint().height();
    resize(largeur_design, hauteur_design + haut_);
    setMinimumSize(64, 64);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    setPalette(pal);

    table = new table_w_previsu(this);
    table->setObjectName(QStringLiteral("table"));
    tf_nb_lignes_estime = champ_compte(this);
    tf_nb_lignes_estime->setObjectName(QStringLiteral("tf_nb_lignes_estime"));
    bt_nb_colonnes_affichees = new QWidget(this);
    bt_nb_colonnes_affichees->setObjectName(QStringLiteral("bt_nb_colonnes_affichees"));
    bt_plus = new QToolButton(bt_nb_colonnes_affichees);
    bt_plus->setArrowType(Qt::UpArrow);
    bt_plus->setGeometry(0, 0, 13, 14);
    bt_plus->setFocusPolicy(Qt::NoFocus);
    bt_moins = new QToolButton(bt_nb_colonnes_affichees);
    bt_moins->setArrowType(Qt::DownArrow);
    bt_moins->setGeometry(0, 14, 13, 14);
    bt_moins->setFocusPolicy(Qt::NoFocus);
    connect(bt_plus, &QToolButton::clicked, this, &w_previsu_table::bt_nb_colonnes_affichees_Up);
    connect(bt_moins, &QToolButton::clicked, this, &w_previsu_table::bt_nb_colonnes_affichees_Down);
    tf_nb_colonnes_affiche = champ_compte(this);
    tf_nb_colonnes_reel = champ_compte(this);
    bt_annuler = bouton(QStringLiteral("Cancel"), this);
    bt_transcrire_tout = bouton(QStringLiteral("Transcribe"), this);
    label_nb_colonnes_affiche = etiquette(QStringLiteral("displayed columns"), this);
    label_nb_colonnes_reel = etiquette(QStringLiteral("columns in the file"), this);
    label_titre = etiquette(QStringLiteral("Data file preview"), this);
    label_titre->setFont(bibliotheque::police_page(24, true));
    label_titre->setStyleSheet(QStringLiteral("color: #8C0736;"));
    label_explication = etiquette(QString(), this);
    label_explication->setWordWrap(true);
    label_explication->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_nb_lignes_estime = etiquette(QStringLiteral("lines in the file (estimated number)"), this);
    bt_arreter_importation = bouton(QStringLiteral("Stop the import"), this);
    bt_transcrire_partiel = bouton(QString(), this);
    // What the self-learning mode frames when it explains the table.
    table_formation = new QWidget(this);
    table_formation->setEnabled(false);
    table_formation->setAttribute(Qt::WA_TransparentForMouseEvents);
    table_formation->setFocusPolicy(Qt::NoFocus);

    connect(bt_annuler, &QPushButton::clicked, this, &w_previsu_table::bt_annuler_Action);
    connect(bt_transcrire_tout, &QPushButton::clicked, this, &w_previsu_table::bt_transcrire_tout_Action);
    connect(bt_arreter_importation, &QPushButton::clicked, this, &w_previsu_table::bt_arreter_importation_Action);
    connect(bt_transcrire_partiel, &QPushButton::clicked, this, &w_previsu_table::bt_transcrire_partiel_Action);

    setTabOrder(bt_transcrire_tout, bt_annuler);
    setTabOrder(bt_annuler, bt_arreter_importation);

    // Once the program quits, the close box closes the window instead of answering the page.
    // Qt asks the windows to close before aboutToQuit: the quit itself is watched for.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] {
        application_quitte() = true;
        boucle_finie() = true;
    });
    qApp->installEventFilter(this);

    // The gap left between the table and the row below it.
    delta_h = 391 - 288;
    tf_nb_lignes_estime->hide();
    label_nb_lignes_estime->hide();
    bt_transcrire_partiel->hide();
    bt_arreter_importation->hide();
    place_controles();
}

void w_previsu_table::place_controles()
{
    const int dx = width() - largeur_design;
    const int dy = height() - hauteur_design;   // the menu bar is in both
    const auto bas_gauche = [dy](QWidget* w, int x, int y, int l, int h) { w->setGeometry(x, y + dy, l, h); };
    const auto bas_droite = [dx, dy](QWidget* w, int x, int y, int l, int h) { w->setGeometry(x + dx, y + dy, l, h); };
    barre_->setGeometry(0, 0, width(), haut_);
    label_titre->setGeometry(10, 7 + haut_, 618, 30);
    label_explication->setGeometry(12, 42 + haut_, 613, 52);
    bas_gauche(tf_nb_lignes_estime, 12, 391, 80, 22);
    bas_gauche(bt_nb_colonnes_affichees, 14, 419, 13, 28);
    bas_gauche(tf_nb_colonnes_affiche, 31, 421, 24, 22);
    bas_gauche(tf_nb_colonnes_reel, 212, 421, 52, 22);
    bas_gauche(label_nb_colonnes_affiche, 59, 422, 145, 20);
    bas_gauche(label_nb_colonnes_reel, 268, 422, 165, 21);
    bas_gauche(label_nb_lignes_estime, 98, 392, 300, 20);
    bas_droite(bt_annuler, 442, 420, 77, 20);
    bas_droite(bt_transcrire_tout, 531, 420, 94, 20);
    // "Stop the import" lies over the pair "Cancel" and "Transcribe".
    bas_droite(bt_arreter_importation, 442, 420, 531 + 94 - 442, 20);
    bas_droite(bt_transcrire_partiel, 442, 392, 183, 20);
    const int dessous = table_au_dessus_estimation_ ? tf_nb_lignes_estime->y() : tf_nb_colonnes_affiche->y();
    const int h = std::max(40, static_cast<int>(dessous - haut_ - delta_h));
    table->setGeometry(12, 95 + haut_, 616 + dx, h);
    table_formation->setGeometry(12, 95 + haut_, 616 + dx, h);
}

void w_previsu_table::resizeEvent(QResizeEvent* e)
{
    ui::w_secondaire::resizeEvent(e);
    place_controles();
}

void w_previsu_table::montrer(int64_t index_colonne)
{
    label_titre->setText(QStringLiteral("Data file preview"));
    label_explication->setText(QStringLiteral(
        "This screen shows the file content such as software decrypts it according to its current settings. Change "
        "settings if you do not see the data properly arranged in rows and columns, or the correct number of "
        "columns!"));
    tf_nb_lignes_estime->hide();
    label_nb_lignes_estime->hide();
    table_au_dessus_estimation_ = false;
    place_controles();
    table->montrer(index_colonne);
    tf_nb_colonnes_affiche->clear();
    tf_nb_colonnes_reel->clear();
    bt_transcrire_partiel->hide();
    bt_transcrire_partiel->setEnabled(false);
    bt_annuler->setEnabled(false);
    bt_annuler->hide();
    bt_transcrire_tout->setEnabled(false);
    bt_transcrire_tout->hide();
    bt_transcrire_tout->setDefault(false);
    bt_arreter_importation->setEnabled(true);
    bt_arreter_importation->show();
    bt_arreter_importation->setDefault(true);
    bt_nb_colonnes_affichees->setEnabled(false);
    montrer_amodale(positionnee ? 0 : 2);
    positionnee = true;
}

void w_previsu_table::maj_compteurs()
{
    tf_nb_colonnes_affiche->setText(QString::number(table->nb_colonnes_affichees()));
    const int c = table->nb_colonnes();
    tf_nb_colonnes_reel->setText(c < nb_maxi_colonnes_previsu ? QString::number(c) : QStringLiteral("> 64"));
}

void w_previsu_table::terminer_importation(int64_t c, int64_t p)
{
    table->maj_lignes_en_attente();
    const int r = table->nb_lignes();
    if (p < 100 && r > 0) {
        label_titre->setText(QStringLiteral("Data file preview (partial)"));
        label_explication->setText(QStringLiteral(
            "This screen shows a part of the file content such as software decrypts it according to its current "
            "settings. Change settings if you do not see the data properly arranged in rows and columns, or the "
            "correct number of columns!"));
        tf_nb_lignes_estime->setText(estimation_lignes(r, p));
        tf_nb_lignes_estime->show();
        label_nb_lignes_estime->show();
        bt_transcrire_partiel->setText(QStringLiteral("Transcribe ") + QString::number(r) + QStringLiteral(" lines"));
        bt_transcrire_partiel->show();
        bt_transcrire_partiel->setEnabled(true);
        table_au_dessus_estimation_ = true;
        place_controles();
        table->maj_lignes();
    }
    table->sb_horizontal()->setMaximum(std::max(0, table->nb_colonnes() - table->nb_colonnes_affichees()));
    tf_nb_colonnes_affiche->setText(QString::number(table->nb_colonnes_affichees()));
    tf_nb_colonnes_reel->setText(QString::number(std::max<int64_t>(c, table->nb_colonnes())));
    table->sb_horizontal()->setEnabled(true);
    table->sb_vertical()->setEnabled(true);
    bt_nb_colonnes_affichees->setEnabled(true);
    bt_arreter_importation->setEnabled(false);
    bt_arreter_importation->hide();
    bt_arreter_importation->setDefault(false);
    bt_annuler->setEnabled(true);
    bt_annuler->show();
    bt_transcrire_tout->setEnabled(true);
    bt_transcrire_tout->show();
    bt_transcrire_tout->setDefault(true);
    if (c > nb_maxi_colonnes_previsu) {
        // The message is about this window: it stands over it, and the operator finds it again
        // in front once the message is answered.
        ui::question_sur sujet(this);
        ui::dialogue().message(QStringLiteral("The transcription of the file will process its ")
                               + tf_nb_colonnes_reel->text()
                               + QStringLiteral(" columns, but the display is limited to the first 64!"));
    }
}

void w_previsu_table::cacher_vider()
{
    cacher();
    table->vide_lignes();
}

void w_previsu_table::raz()
{
    if (page_)
        page_->raz_page();
    cacher();
}

void w_previsu_table::transcrire_cacher_vider()
{
    if (page_)
        page_->lancer_transcription();
    cacher_vider();
}

void w_previsu_table::bt_nb_colonnes_affichees_Up()
{
    table->modifier_nombre_colonnes(sens_colonnes::plus);
    tf_nb_colonnes_affiche->setText(QString::number(table->nb_colonnes_affichees()));
}

void w_previsu_table::bt_nb_colonnes_affichees_Down()
{
    table->modifier_nombre_colonnes(sens_colonnes::moins);
    tf_nb_colonnes_affiche->setText(QString::number(table->nb_colonnes_affichees()));
}

void w_previsu_table::bt_annuler_Action() { raz(); }

void w_previsu_table::bt_transcrire_tout_Action()
{
    if (page_)
        page_->definit_quantite_restreinte(false);
    transcrire_cacher_vider();
}

void w_previsu_table::bt_arreter_importation_Action()
{
    if (page_)
        page_->previsu_ecourter();
}

void w_previsu_table::bt_transcrire_partiel_Action()
{
    if (page_) {
        page_->definit_nb_lignes_a_transcrire(table->nb_lignes());
        page_->definit_quantite_restreinte(true);
    }
    transcrire_cacher_vider();
}

bool w_previsu_table::Event_CancelClose(bool application_quitte)
{
    if (application_quitte)
        return false;
    if (bt_arreter_importation->isHidden() == false) {
        if (page_)
            page_->previsu_annuler();
    } else {
        raz();
    }
    return true;
}

void w_previsu_table::closeEvent(QCloseEvent* e)
{
    if (Event_CancelClose(application_quitte()))
        e->ignore();
    else
        e->accept();
}

// Escape does not leave the window: its buttons and close box say what happens to the reading.
void w_previsu_table::reject() {}

bool w_previsu_table::eventFilter(QObject* o, QEvent* e)
{
    if (o == QCoreApplication::instance() && e->type() == QEvent::Quit && !application_quitte()) {
        application_quitte() = true;
        // A quit that another window refused leaves the close box as it was.
        QTimer::singleShot(0, this, [] {
            if (!boucle_finie())
                application_quitte() = false;
        });
    }
    return ui::w_secondaire::eventFilter(o, e);
}

} // namespace trans_fichier
