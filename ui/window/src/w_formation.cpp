#include "quorvane/ui/window/w_formation.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/ui/widgets/w_secondaire.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <exception>

namespace ui {

namespace {

// The item data role of a row's action (action_chapitre), beside its tag.
constexpr int role_action = Qt::UserRole + 1;

w_formation*& instance_formation()
{
    static w_formation* w = nullptr;
    return w;
}

const QColor rouge_emphase{0x8C, 0x07, 0x36};
} // namespace

QPoint position_w_formation(const QRect& ecran, const QRect& w_main, const QSize& taille)
{
    const int AL = ecran.left(), AT = ecran.top(), AH = ecran.height();
    const int ML = w_main.left(), MT = w_main.top(), MH = w_main.height();
    const int W = taille.width(), H = taille.height();
    int left = ML - W - 10;
    if (AL < left)
        return {left, MT};
    left = AL + 10;
    // Room below the main window, measured within the available area.
    const int dessous = AT + AH - MT - MH;
    const int dessus = MT - AT;
    int top;
    if (dessous < dessus) {
        top = AT + 26;
        if (top + H + 10 < MT - 22)
            top = MT - 22 - H - 10;
    } else {
        top = AT + AH - H - 10;
        if (MT + MH + 10 < top - 16)
            top = MT + MH + 26;
    }
    return {left, top};
}

QString w_formation::texte_surf() { return QStringLiteral("Surf with the arrows below\u00A0!"); }

w_formation& w_formation::instance()
{
    if (!instance_formation())
        instance_formation() = new w_formation();
    return *instance_formation();
}

bool w_formation::existe() { return instance_formation() != nullptr; }

w_formation::w_formation()
    : QWidget(nullptr, bibliotheque::drapeaux_de(bibliotheque::genre_fenetre::formation))
{
    setObjectName(QStringLiteral("w_formation"));
    // A close box only: minimised, the window manager would take the whole program with it.
    bibliotheque::refuse_hors_boites(this, bibliotheque::genre_fenetre::formation);
    setWindowTitle(QStringLiteral("Self learning - Quorvane"));
    // 342 wide (300 designed): the task pop-up needs 314 pixels for its longest task in bold
    // DejaVu Sans; the other controls widen or move with it.
    setFixedSize(342, 430);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    setPalette(p);
    setFont(bibliotheque::police_ui());

    label_question_ = new QLabel(QStringLiteral("What do you want to do ?"), this);
    label_question_->setObjectName(QStringLiteral("label_question"));
    label_question_->setFont(bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), 13, true));
    QPalette pq = label_question_->palette();
    pq.setColor(QPalette::WindowText, rouge_emphase);
    label_question_->setPalette(pq);
    label_question_->setGeometry(16, 9, 312, 17);

    popup_formation_ = new QComboBox(this);
    popup_formation_->setObjectName(QStringLiteral("popup_formation"));
    popup_formation_->setFont(bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), 13, true));
    popup_formation_->setGeometry(14, 33, 314, 20);
    // The chapter list is the application's (lancement.h): one row per task, separators between.
    w_formation_initialise(
        [this](int64_t& n, const QString& texte, int64_t tag, action_chapitre action) {
            ++n;
            popup_formation_->addItem(texte, QVariant::fromValue<qlonglong>(tag));
            popup_formation_->setItemData(popup_formation_->count() - 1, int(action), role_action);
        },
        [this](int64_t& n) {
            ++n;
            popup_formation_->insertSeparator(popup_formation_->count());
        });
    popup_formation_->setCurrentIndex(-1);
    connect(popup_formation_, &QComboBox::activated, this, &w_formation::choisit_tache);

    label_message_ = new label_centre(this);
    label_message_->setObjectName(QStringLiteral("label_message"));
    label_message_->Bold = true;
    label_message_->setGeometry(14, 58, 314, 280);

    lien_savoir_plus_ = new label_lien(this);
    lien_savoir_plus_->setObjectName(QStringLiteral("label_lien_savoir_plus"));
    lien_savoir_plus_->setText(QStringLiteral("More learning"));
    QFont fl = bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), 13, true);
    fl.setUnderline(false);
    lien_savoir_plus_->setFont(fl);
    lien_savoir_plus_->setAlignment(Qt::AlignCenter);
    lien_savoir_plus_->setGeometry(12, 340, 322, 20);
    connect(lien_savoir_plus_, &label_lien::Action, this,
            [this] { bibliotheque::lance_html_racine_site(url_savoir_plus_); });

    bt_moins_ = new fleche_gauche(this);
    bt_moins_->setObjectName(QStringLiteral("bt_moins"));
    bt_moins_->setGeometry(115, 363, 50, 30);
    bt_moins_->BackColor = QColor(0xF4, 0xF4, 0xF4);
    bt_moins_->setEnabled(false);
    connect(bt_moins_, &fleche_droite::Action, this, [this] {
        maj_w_main(mouvement_formation::precedent);
        maj_autres();
    });
    bt_plus_ = new fleche_droite(this);
    bt_plus_->setObjectName(QStringLiteral("bt_plus"));
    bt_plus_->setGeometry(183, 363, 50, 30);
    bt_plus_->BackColor = QColor(0xF4, 0xF4, 0xF4);
    bt_plus_->setEnabled(false);
    connect(bt_plus_, &fleche_droite::Action, this, [this] {
        maj_w_main(mouvement_formation::suivant);
        maj_autres();
    });

    cb_ne_pas_afficher_ = new QCheckBox(QStringLiteral("don't show at start-up"), this);
    cb_ne_pas_afficher_->setObjectName(QStringLiteral("cb_ne_pas_afficher_au_demarrage"));
    cb_ne_pas_afficher_->setFont(bibliotheque::police_ui());
    cb_ne_pas_afficher_->setGeometry(15, 398, 319, 19);
    connect(cb_ne_pas_afficher_, &QCheckBox::toggled, this, [](bool v) {
        if (hote().case_accueil)
            hote().case_accueil(v);
    });

    // A quit request of the application is seen before it asks the windows to close.
    if (QCoreApplication* a = QCoreApplication::instance())
        a->installEventFilter(this);

    // The dialog and the secondary windows ask the mode and step it through these hooks.
    voisins& v = voisinage();
    v.formation_visible = [] { return existe() && instance().isVisible(); };
    v.formation_maj_w_main = [](mouvement_formation m) { instance().maj_w_main(m); };
    v.formation_maj_autres = [] { instance().maj_autres(); };
}

void w_formation::definit_ne_pas_afficher(bool v) { cb_ne_pas_afficher_->setChecked(v); }

bool w_formation::ne_pas_afficher_au_demarrage() const { return cb_ne_pas_afficher_->isChecked(); }

int w_formation::ligne_choisie() const { return popup_formation_->currentIndex(); }

void w_formation::maj_w_main(mouvement_formation m)
{
    if (hote().maj_formation)
        hote().maj_formation(m);
}

void w_formation::montrer()
{
    if (!positionnee_) {
        positionnee_ = true;
        const QRect cadre = hote().cadre_w_main ? hote().cadre_w_main() : QRect();
        QScreen* ecran = QGuiApplication::primaryScreen();
        if (ecran && cadre.isValid())
            move(position_w_formation(ecran->availableGeometry(), cadre, frameGeometry().size()));
    }
    if (hote().coche_menu_formation)
        hote().coche_menu_formation(true);
    maj_w_main(mouvement_formation::reste);
    maj_popup();
    maj_autres();
    show();
    raise();
    if (hote().maj_depuis)
        hote().maj_depuis(genre_maj::formation);
}

void w_formation::cacher()
{
    if (hote().transfert_en_cacher_w_formation)
        hote().transfert_en_cacher_w_formation();
    maj_w_main(mouvement_formation::debut);
    if (hote().coche_menu_formation)
        hote().coche_menu_formation(false);
    hide();
    minimisee = false;
    if (hote().maj_depuis)
        hote().maj_depuis(genre_maj::formation);
}

void w_formation::maj(int64_t origine)
{
    if (!isVisible() || origine == 0)
        return;
    if (origine == 1)
        maj_popup();
    maj_w_main(mouvement_formation::reste);
    maj_autres();
}

void w_formation::maj_autres()
{
    const publication_formation& pub = formation_publiee();
    url_savoir_plus_ = pub.url_savoir_plus;
    if (pub.fleches == fleches_premiere) {
        label_message_->setText(pub.message + bibliotheque::eol(2) + texte_surf());
        lien_savoir_plus_->setVisible(false);
    } else {
        label_message_->setText(pub.message);
        lien_savoir_plus_->setVisible(!pub.url_savoir_plus.isEmpty());
    }
    switch (pub.fleches) {
    case fleches_aucune: bt_moins_->setEnabled(false); bt_plus_->setEnabled(false); break;
    case fleches_premiere: bt_moins_->setEnabled(false); bt_plus_->setEnabled(true); break;
    case fleches_milieu: bt_moins_->setEnabled(true); bt_plus_->setEnabled(true); break;
    case fleches_derniere: bt_moins_->setEnabled(true); bt_plus_->setEnabled(false); break;
    default: break;
    }
    label_message_->repaint();
}

void w_formation::maj_popup()
{
    const int64_t courant = hote_contenu_courant();
    int index = -1;
    for (int i = 0; i < popup_formation_->count(); ++i) {
        const QVariant tag = popup_formation_->itemData(i);
        if (tag.isValid() && !popup_formation_->itemText(i).isEmpty() && tag.toLongLong() == courant) {
            index = i;
            break;
        }
    }
    if (popup_formation_->currentIndex() != index)
        popup_formation_->setCurrentIndex(index);
}

void w_formation::choisit_tache(int i)
{
    try {
        if (i < 0 || i >= popup_formation_->count())
            return;
        if (popup_formation_->currentIndex() != i)
            popup_formation_->setCurrentIndex(i);
        const qlonglong tag = popup_formation_->itemData(i).isValid() ? popup_formation_->itemData(i).toLongLong() : -1;
        const auto action = action_chapitre(popup_formation_->itemData(i, role_action).toInt());
        if (action == action_chapitre::documentation) {
            bibliotheque::lance_html_racine_site(QStringLiteral("utiliser.html"));
            maj_popup();
        } else if (action == action_chapitre::sortie) {
            cacher();
        } else if (tag < 0) {
            // A separator or a row that names no page: back to the page on display.
            maj_popup();
        } else {
            hote_montrer(tag, 2);
        }
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Erreur en w_formation.popup_formation.Change"));
    }
}

bool w_formation::eventFilter(QObject* o, QEvent* e)
{
    if (o == QCoreApplication::instance() && e->type() == QEvent::Quit && !quit_demande_) {
        quit_demande_ = true;
        // A quit that another window refused leaves the close box as it was.
        QTimer::singleShot(0, this, [this] { quit_demande_ = false; });
    }
    return QWidget::eventFilter(o, e);
}

void w_formation::setVisible(bool visible)
{
    if (visible && !isVisible())
        ui::empile_sur_affichee(this);
    QWidget::setVisible(visible);
}

void w_formation::closeEvent(QCloseEvent* e)
{
    // The application quitting asks every window to close: a refusal here would cancel the quit.
    if (QCoreApplication::closingDown() || quit_demande_) {
        e->accept();
        return;
    }
    cacher();
    e->ignore();
}

} // namespace ui
