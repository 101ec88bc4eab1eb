#include "quorvane/ui/pages/objectif_options/w_details.h"

#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/ui/pages/objectif_options/csp_objectif_options_1D.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/window/w_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>

namespace {

QFont police_controle(bool gras)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(gras);
    return f;
}

} // namespace

w_details& w_details::instance()
{
    static w_details* w = new w_details;
    return *w;
}

w_details::w_details(QWidget* parent) : ui::w_secondaire(parent)
{
    // A close box only: minimised, the window manager would take the whole program with it.
    bibliotheque::regle_boites(this, bibliotheque::genre_fenetre::details);
    setWindowTitle(QStringLiteral("Details of transcription - Quorvane"));
    setStyleSheet(QStringLiteral("w_details { background: #F1F1F1; }"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    setPalette(p);
    // The copy bar across the top, the rows below it.
    auto* barre = ui::menu_copier_windows().installe(this);
    const int b = barre->sizeHint().height();
    barre->setGeometry(0, 0, 410, b);
    setFixedSize(410, 177 + b);
    auto* contenu = new QWidget(this);
    contenu->setObjectName(QStringLiteral("contenu"));
    contenu->setGeometry(0, b, 410, 177);
    auto label = [contenu](const QString& t, int y, int w) {
        auto* l = new QLabel(t, contenu);
        l->setFont(police_controle(true));
        l->setGeometry(10, y, w, 20);
        return l;
    };
    auto champ = [contenu](int y, int w) {
        auto* c = new QLineEdit(contenu);
        c->setReadOnly(true);
        c->setFont(police_controle(false));
        c->setGeometry(10, y, w, 22);
        c->setEnabled(false);
        c->setStyleSheet(QStringLiteral("QLineEdit { background: #E5E5E5; }"));
        return c;
    };
    label_checksum = label(QStringLiteral("Checksum"), 10, 151);
    tf_checksum = champ(33, 75);
    label_reel = label(QStringLiteral("Data really coded"), 65, 202);
    tf_reel = champ(88, 390);
    label_legende = label(QStringLiteral("Caption"), 120, 118);
    tf_legende = champ(143, 390);
    label_pas_detail = new QLabel(QStringLiteral("Current coding and options\ndo not provide any particular details"), contenu);
    label_pas_detail->setFont(police_controle(true));
    label_pas_detail->setGeometry(10, 14, 360, 37);
    label_pas_detail->setVisible(false);
    setTabOrder(tf_checksum, tf_legende);
    setTabOrder(tf_legende, tf_reel);
    application_quitte = [] { return false; };
    // Copy serves the selection of the focused field, chosen from this window's bar or by its
    // shortcut while this window is in front.
    if (QAction* copier = ui::menu_copier_windows().item(ui::item_barre::EditCopy))
        connect(copier, &QAction::triggered, this, [this] {
            if (ui::menu_copier_windows().fenetre_servie() != this)
                return;
            if (auto* focalise = qobject_cast<QLineEdit*>(focusWidget()); focalise && focalise->hasSelectedText())
                focalise->copy();
        });
}

void w_details::maj_interface_f_options()
{
    const auto d = objectif_options::drapeaux_courants();
    const auto r = objectif_options::rangees_pour(d);
    label_checksum->setVisible(d.checksum);
    tf_checksum->setVisible(d.checksum);
    label_reel->setVisible(d.reel);
    tf_reel->setVisible(d.reel);
    label_legende->setVisible(d.legende);
    tf_legende->setVisible(d.legende);
    // A hidden row keeps its last place.
    if (r.reel >= 0)
        label_reel->move(10, r.reel);
    if (r.legende >= 0)
        label_legende->move(10, r.legende);
    tf_reel->move(10, label_reel->y() + 23);
    tf_legende->move(10, label_legende->y() + 23);
    label_pas_detail->setVisible(r.notice);
}

void w_details::montrer()
{
    if (!positionnee) {
        QRect zone;
        if (ui::w_main::existe())
            zone = ui::w_main::instance().frameGeometry();
        else if (screen())
            zone = screen()->availableGeometry();
        if (zone.isValid())
            move(zone.center() - rect().center());
        positionnee = true;
    }
    maj_interface_f_options();
    show();
    raise();
}

void w_details::reject()
{
    if (decoche_details)
        decoche_details();
    else
        hide();
}

void w_details::closeEvent(QCloseEvent* e)
{
    if (application_quitte()) {
        e->accept();
        return;
    }
    e->ignore();
    if (decoche_details)
        decoche_details();
    else
        hide();
}
