#include "quorvane/ui/server/fenetres/w_serveur_erreurs_liste.h"

#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/server/serveur.h"
#include "quorvane/ui/server/fenetres/w_serveur_seul.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/presse_papiers.h"
#include "quorvane/ui/window/fenetre_affichee.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QResizeEvent>
#include <QSize>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace ui_serveur {

namespace {
w_serveur_erreurs_liste* instance_erreurs_liste = nullptr;

// The design size and the top of the bottom row.
constexpr int largeur_design = 640;
constexpr int hauteur_design = 430;
constexpr int rangee = 394;

// A record's header row: bold and underlined. Every row is as wide as the list's one column, so
// the list scrolls sideways exactly to the column's edge.
class delegue_erreurs : public QStyledItemDelegate {
public:
    delegue_erreurs(QObject* parent, const memo_erreurs& memo) : QStyledItemDelegate(parent), memo_(memo) {}
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        if (i.data(modele_erreurs::role_entete).toBool()) {
            o->font.setBold(true);
            o->font.setUnderline(true);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        s.setWidth(int(std::min<int64_t>(memo_.largeur_colonne(), std::numeric_limits<int>::max())));
        return s;
    }

private:
    const memo_erreurs& memo_;
};
// The list's selection is copied whole, a record selected by its header with every line of it:
// Ctrl+C puts it on the clipboard, a selection made with the mouse on the primary selection.
class liste_erreurs : public QListView {
public:
    explicit liste_erreurs(QWidget* parent, const modele_erreurs& modele) : QListView(parent), modele_(modele) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Copy)) {
            ui::donne_selection(texte_choisi());
            e->accept();
            return;
        }
        QListView::keyPressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QListView::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton)
            ui::donne_selection(texte_choisi(), QClipboard::Selection);
    }

private:
    QString texte_choisi() const
    {
        QList<int> lignes;
        for (const QModelIndex& i : selectionModel()->selectedIndexes())
            lignes << i.row();
        return modele_.texte_a_copier(lignes);
    }
    const modele_erreurs& modele_;
};
} // namespace

w_serveur_erreurs_liste& w_serveur_erreurs_liste::instance()
{
    if (!instance_erreurs_liste)
        instance_erreurs_liste = new w_serveur_erreurs_liste();
    return *instance_erreurs_liste;
}

bool w_serveur_erreurs_liste::existe() { return instance_erreurs_liste != nullptr; }

void w_serveur_erreurs_liste::detruit()
{
    delete instance_erreurs_liste;
    instance_erreurs_liste = nullptr;
}

w_serveur_erreurs_liste::w_serveur_erreurs_liste()
    : fenetre_serveur(bibliotheque::genre_fenetre::liste_erreurs, Qt::WindowStaysOnTopHint),
      affichage_(modele_.memo())
{
    setObjectName(QStringLiteral("w_serveur_erreurs_liste"));
    // The window on display carries it: a click on it while that window's modal window is up
    // leaves the keys with the modal window. Minimised, it goes alone all the same.
    resize(largeur_design, hauteur_design);
    setMinimumSize(64, 64);
    logo(this, QRect(20, 20, 64, 64));
    label_titre = etiquette(this, "label_titre", QStringLiteral("Quorvane Server\nErrors history"), 26, true,
                            rouge_emphase, QRect(96, 20, 452, 64));
    lb_erreurs = new liste_erreurs(this, modele_);
    lb_erreurs->setObjectName(QStringLiteral("lb_erreurs"));
    lb_erreurs->setFont(police(13));
    lb_erreurs->setGeometry(20, 96, 600, 276);
    lb_erreurs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lb_erreurs->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lb_erreurs->setUniformItemSizes(false);
    // A long row scrolls sideways instead of being cut.
    lb_erreurs->setTextElideMode(Qt::ElideNone);
    lb_erreurs->setModel(&modele_);
    lb_erreurs->setItemDelegate(new delegue_erreurs(lb_erreurs, modele_.memo()));
    const QFont normale = police(13), grasse = police(13, true);
    modele_.definit_mesure([normale, grasse](const QString& t, bool gras) {
        QFont f = gras ? grasse : normale;
        f.setUnderline(gras);
        return QFontMetricsF(f).horizontalAdvance(t);
    });
    label_bloque = etiquette(this, "label_bloque", QStringLiteral("The scan server is locked because of an error!"), 14,
                             true, rouge_emphase, QRect(13, 366, 448, 20));
    label_bloque->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bt_debloquer = bouton(this, "bt_debloquer", QStringLiteral("Unlock the server"), QRect(465, 366, 156, 20));
    pb_jauge = new QProgressBar(this);
    pb_jauge->setObjectName(QStringLiteral("pb_jauge"));
    pb_jauge->setGeometry(20, rangee, 406, 20);
    pb_jauge->setRange(0, 10000);
    pb_jauge->setTextVisible(false);
    bt_arreter_tempo = bouton(this, "bt_arreter_tempo", QStringLiteral("Stop the tempo"), QRect(438, rangee, 183, 20));
    label_garder = etiquette(this, "label_garder", QStringLiteral("Keep at most"), 13, true, Qt::black,
                             QRect(12, rangee, 109, 20));
    label_garder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tf_nb_non_purge = new ui::textfield_entier_positif(this);
    tf_nb_non_purge->setObjectName(QStringLiteral("tf_nb_non_purge"));
    tf_nb_non_purge->setFont(police(13));
    tf_nb_non_purge->setAlignment(Qt::AlignRight);
    tf_nb_non_purge->setGeometry(124, rangee - 1, 27, 22);
    tf_nb_non_purge->valeur_mini = 0;
    tf_nb_non_purge->nature = QStringLiteral("a number of records");
    tf_nb_non_purge->nb_maxi_chiffres = 2;
    tf_nb_non_purge->setText(QString::number(serveur::serveur_nb_erreurs_gardees.load()));
    tf_nb_non_purge->ouvrir();
    label_erreurs = etiquette(this, "label_erreurs", QStringLiteral("errors in the next session"), 13, true, Qt::black,
                              QRect(154, rangee, 228, 20));
    label_erreurs->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bt_afficher = bouton(this, "bt_afficher", QStringLiteral("Show"), QRect(397, rangee + 1, 77, 21));
    bt_vider = bouton(this, "bt_vider", QStringLiteral("Clear"), QRect(486, rangee, 59, 20));
    bt_fermer = bouton(this, "bt_fermer", QStringLiteral("Close"), QRect(557, rangee, 64, 20));
    label_avis = etiquette(this, "label_avis", QString(), 11, false, rouge_emphase, QRect(96, 81, 524, 14));
    label_avis->hide();
    timer_maj = new QTimer(this);
    timer_maj->setInterval(1000);

    // The window starts 30 below and right of the main screen's centre.
    move(centre_sur(ecran_disponible(), size()) + QPoint(30, 30));

    connect(timer_maj, &QTimer::timeout, this, &w_serveur_erreurs_liste::tick);
    connect(bt_fermer, &QPushButton::clicked, this, [this] { suite(affichage_.bt_fermer()); });
    connect(bt_arreter_tempo, &QPushButton::clicked, this, [this] { suite(affichage_.bt_arreter_tempo()); });
    connect(bt_debloquer, &QPushButton::clicked, this, [this] { suite(affichage_.bt_debloquer()); });
    connect(bt_vider, &QPushButton::clicked, this, [this] {
        const bool fait = modele_.memo().supprime_erreurs();
        label_avis->setText(fait ? QString()
                                 : QStringLiteral("The history file could not be cleared: its errors will come back "
                                                  "at the next session."));
        label_avis->setVisible(!fait);
    });
    connect(tf_nb_non_purge, &ui::textfield_saisie::TextChange, this, [this] {
        if (!definit_nb_erreurs_gardees(tf_nb_non_purge->text().toLongLong())) {
            label_avis->setText(QStringLiteral("This number could not be saved: it holds for this session only."));
            label_avis->show();
        }
    });
    relie_bt_afficher(bt_afficher);
    // At quit: stop the scan and the refresh.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { fermeture_application(); });
}

void w_serveur_erreurs_liste::applique()
{
    const auto d = affichage_.etat();
    const bool bloquee = d == affichage_erreurs_liste::disposition::bloquee;
    const bool temporisee = d == affichage_erreurs_liste::disposition::temporisee;
    label_bloque->setVisible(bloquee && affichage_.label_bloque_visible());
    bt_debloquer->setVisible(affichage_.bt_debloquer_visible());
    bt_debloquer->setText(affichage_.legende_debloquer());
    const int bas = bloquee ? bt_debloquer->y() : bt_arreter_tempo->y();
    lb_erreurs->resize(lb_erreurs->width(), bas - lb_erreurs->y() - 10);
    pb_jauge->setVisible(affichage_.jauge_visible());
    pb_jauge->setValue(int(affichage_.jauge() * 100.0 + 0.5));
    bt_arreter_tempo->setVisible(temporisee);
    const bool rangee_permanente = affichage_.rangee_permanente_visible();
    for (QWidget* w : {static_cast<QWidget*>(label_garder), static_cast<QWidget*>(tf_nb_non_purge),
                       static_cast<QWidget*>(label_erreurs), static_cast<QWidget*>(bt_afficher),
                       static_cast<QWidget*>(bt_vider), static_cast<QWidget*>(bt_fermer)})
        w->setVisible(rangee_permanente);
    // The one default button on screen answers Return.
    bt_arreter_tempo->setDefault(temporisee);
    bt_fermer->setDefault(!temporisee);
}

void w_serveur_erreurs_liste::apres_rafraichissement()
{
    const qsizetype l = modele_.memo().ligne_a_montrer();
    if (l >= 0 && l < modele_.rowCount())
        lb_erreurs->scrollTo(modele_.index(int(l)), QAbstractItemView::PositionAtTop);
}

bool w_serveur_erreurs_liste::quitte_au_clavier()
{
    w_serveur_seul::quitte_la_session();
    return true;
}

void w_serveur_erreurs_liste::suite(suite_fenetre s)
{
    applique();
    if (s == suite_fenetre::cacher)
        cacher();
    else if (s == suite_fenetre::quitter)
        serveur::hote_courant().quitter_par_timer();
}

void w_serveur_erreurs_liste::montrer(int64_t mode)
{
    const bool visible = isVisible();
    affichage_.montrer(mode, visible);
    applique();
    if (visible) {
        // Minimised, it comes back: its new layout is for the operator to see.
        if (isMinimized())
            showNormal();
        return;
    }
    if (!fenetre_initialisee_) {
        // Inside to inside: the frames the window manager draws round either stay out of it.
        if (QWidget* w = ui::fenetre_affichee())
            setGeometry(QRect(w->geometry().topLeft() + QPoint(30, 30), size()));
        else
            move(pos() + QPoint(30, 30));
    }
    apres_rafraichissement();
    fenetre_initialisee_ = true;
    timer_maj->start();
    show();
    raise();
}

void w_serveur_erreurs_liste::cacher()
{
    timer_maj->stop();
    hide();
}

void w_serveur_erreurs_liste::tick()
{
    const suite_fenetre s = affichage_.tick();
    apres_rafraichissement();
    suite(s);
}

void w_serveur_erreurs_liste::fermeture_application()
{
    if (fermee_)
        return;
    fermee_ = true;
    timer_maj->stop();
    affichage_.fermeture_application();
    fermeture_permise = true;
}

void w_serveur_erreurs_liste::resizeEvent(QResizeEvent* e)
{
    fenetre_serveur::resizeEvent(e);
    // The list follows every edge; the bottom rows follow the bottom, the buttons the right too.
    const int dx = width() - largeur_design, dy = height() - hauteur_design;
    const bool bloquee = affichage_.etat() == affichage_erreurs_liste::disposition::bloquee;
    label_bloque->move(13 + dx, 366 + dy);
    bt_debloquer->move(465 + dx, 366 + dy);
    pb_jauge->setGeometry(20, rangee + dy, std::max(0, 406 + dx), 20);
    bt_arreter_tempo->move(438 + dx, rangee + dy);
    label_garder->move(12, rangee + dy);
    tf_nb_non_purge->move(124, rangee - 1 + dy);
    label_erreurs->move(154, rangee + dy);
    bt_afficher->move(397 + dx, rangee + 1 + dy);
    bt_vider->move(486 + dx, rangee + dy);
    bt_fermer->move(557 + dx, rangee + dy);
    label_avis->setGeometry(96, 81, std::max(0, 524 + dx), 14);
    const int bas = bloquee ? bt_debloquer->y() : bt_arreter_tempo->y();
    lb_erreurs->setGeometry(20, 96, std::max(0, 600 + dx), std::max(0, bas - 96 - 10));
}

void w_serveur_erreurs_liste::enterEvent(QEnterEvent* e)
{
    raise();
    unsetCursor();
    fenetre_serveur::enterEvent(e);
}

} // namespace ui_serveur
