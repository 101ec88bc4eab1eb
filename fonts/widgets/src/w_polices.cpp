#include "quorvane/fonts/widgets/w_polices.h"

#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/fonts/polices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QCloseEvent>
#include <QWindow>
#include <chrono>

using namespace polices_fonctions;

w_polices& w_polices::instance()
{
    static w_polices* w = new w_polices;   // kept for the whole run, hidden, never closed
    return *w;
}

int64_t w_polices::ticks()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000;
}

w_polices::w_polices()
    : QWidget(nullptr, bibliotheque::drapeaux_de(bibliotheque::genre_fenetre::desinstallation_polices))
{
    // Moved only: a minimise would take the window it stands over with it.
    bibliotheque::refuse_hors_boites(this, bibliotheque::genre_fenetre::desinstallation_polices);
    setWindowTitle(QStringLiteral("Quorvane"));
    setFixedSize(480, 155);
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    setPalette(fond);

    canvas_logo_ = new QLabel(this);
    if (icone_64)
        canvas_logo_->setPixmap(icone_64());
    canvas_logo_->setGeometry(20, 20, 64, 64);
    canvas_logo_->setScaledContents(true);

    pb_polices_ = new QProgressBar(this);
    pb_polices_->setGeometry(20, 121, 440, 20);
    pb_polices_->setRange(0, 0);
    pb_polices_->setMaximum(0);
    pb_polices_->setValue(0);
    pb_polices_->setTextVisible(false);

    label_message_ = new QLabel(this);
    label_message_->setGeometry(111, 13, 369, 109);
    label_message_->setAlignment(Qt::AlignCenter);
    label_message_->setWordWrap(true);
    label_message_->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = label_message_->font();
    f.setFamily(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    label_message_->setFont(f);
    QPalette rouge = label_message_->palette();
    rouge.setColor(QPalette::WindowText, QColor(0x8C, 0x07, 0x36));
    label_message_->setPalette(rouge);
}

void w_polices::raz()
{
    t_noms.clear();
    t_statuts.clear();
    nb_ordi = nb_util = nb_util_QV = nb_ordi_QV = 0;
}

void w_polices::desinstalle_tout(bool sauf_courante)
{
    raz();
    ajoute_polices_aux_tableaux(t_noms, t_statuts, nb_ordi, nb_util, nb_ordi_QV, nb_util_QV, -1, 2);
    if (sauf_courante) {
        const QString courante = police_courante ? police_courante() : QString();
        for (qsizetype i = 0; i < t_noms.size(); ++i) {
            if (t_noms[i].compare(courante, Qt::CaseInsensitive) != 0)
                continue;
            switch (t_statuts.value(i)) {
            case statut_ordinateur: --nb_ordi; break;
            case statut_utilisateur: --nb_util; break;
            case statut_ordinateur_quorvane: --nb_ordi_QV; break;
            case statut_utilisateur_quorvane: --nb_util_QV; break;
            default: break;
            }
            t_noms.removeAt(i);
            t_statuts.removeAt(i);
            break;
        }
    }
    affiche_et_desinstalle_ou_non(QStringLiteral(
        "According to the choice made in the tab \"Manage barcode fonts automatically\", barcode "
        "fonts are being uninstalled. Please wait!"));
}

void w_polices::affiche_et_desinstalle_ou_non(const QString& message)
{
    const int64_t droits = module().droits_polices;
    const int64_t ordinateur = nb_ordi + nb_ordi_QV;
    const int64_t utilisateur = nb_util + nb_util_QV;
    const int64_t total = ordinateur + utilisateur;
    int64_t maximum = 0;
    if (droits == droits_aucun || total == 0)
        return;
    if (droits == droits_tous || droits == droits_ordinateur || ordinateur == 0)
        maximum = total;
    else if (utilisateur > 0) {
        maximum = utilisateur;
        nb_ordi = nb_ordi_QV = 0;
    } else
        return;
    pb_polices_->setRange(0, static_cast<int>(maximum));
    pb_polices_->setValue(0);
    initie_tempo();
    affecte_label_message(message);
    montrer_amodale(1);
    // The uninstallation for this window steps its bar.
    services().avance_barre_auto = [this](double pas) {
        pb_polices_->setValue(pb_polices_->value() + static_cast<int>(pas));
        pb_polices_->repaint();
    };
    desinstalle_polices_selon_tableaux(t_noms, t_statuts, nb_ordi, nb_util, depuis_fenetre_auto);
    if (tempo > 0)
        cache_apres_tempo();
}

void w_polices::initie_tempo() { tempo = ticks() + duree_minimale; }

void w_polices::cache_apres_tempo()
{
    // The window keeps being drawn while it waits out its minimum display time.
    while (ticks() < tempo) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const int64_t reste_ms = (tempo - ticks()) * 1000 / 60;
        if (reste_ms > 0)
            QThread::msleep(static_cast<unsigned long>(std::min<int64_t>(reste_ms, 20)));
    }
    hide();
    tempo = 0;
}

void w_polices::affecte_label_message(const QString& message)
{
    label_message_->setText(QStringLiteral("Operation in progress on barcode fonts!") +
                            QStringLiteral("\n\n") + message);
    label_message_->repaint();
}

void w_polices::closeEvent(QCloseEvent* e)
{
    if (e->spontaneous())
        e->ignore();
    else
        QWidget::closeEvent(e);
}

void w_polices::montrer_amodale(int type)
{
    Q_UNUSED(type);
    QWidget* dessus = fenetre_affichee ? fenetre_affichee() : nullptr;
    QRect zone;
    if (dessus)
        zone = dessus->frameGeometry();
    else if (QScreen* ecran = QGuiApplication::primaryScreen())
        zone = ecran->availableGeometry();
    if (zone.isValid())
        move(zone.center() - QPoint(width() / 2, height() / 2));
    // Modal: above the window it blocks, and above the program's windows kept on top.
    bool au_dessus = false;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != this && t->isVisible() && t->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            au_dessus = true;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != au_dessus) {
        const QPoint p = pos();
        setWindowFlag(Qt::WindowStaysOnTopHint, au_dessus);
        move(p);
    }
    winId();
    if (QWindow* f = windowHandle())
        f->setTransientParent(dessus && dessus->isVisible() ? dessus->window()->windowHandle() : nullptr);
    show();
    raise();
}
