#include "quorvane/ui/pages/apropos/cp_apropos.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/server/hote.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/ui/window/hote_pages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSysInfo>
#include <QUrl>

namespace ui {

namespace {
QPixmap charge(QPixmap& tenue, const char* nom)
{
    if (tenue.isNull())
        tenue.load(QStringLiteral(":/apropos/") + QLatin1String(nom) + QStringLiteral(".png"));
    return tenue;
}
} // namespace

QPixmap apropos()
{
    static QPixmap p;
    return charge(p, "apropos");
}

QPixmap icone_64()
{
    static QPixmap p;
    return charge(p, "icone_64");
}

cp_apropos::cp_apropos(QWidget* parent) : classe_page(parent)
{
    setObjectName(QStringLiteral("cp_apropos"));
    resize(640, 430);
    setCursor(Qt::PointingHandCursor);
    lien_web_ = new label_lien(this);
    lien_web_->setObjectName(QStringLiteral("label_lien_web"));
    lien_web_->setText(QUrl(bibliotheque::www_local_heberge()).host());
    QFont f = bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), 18, true);
    f.setUnderline(true);
    lien_web_->setFont(f);
    lien_web_->setAlignment(Qt::AlignCenter);
    // Wide enough for the site's host name at 18 px bold.
    lien_web_->setGeometry(406, 380, 221, 30);
    connect(lien_web_, &label_lien::Action, this, [] {
        if (hote_stade_lancement() == serveur::stade_interface_prete)
            bibliotheque::lance_html_racine_site(QString());
    });
    if (!voisinage().icone_64)
        voisinage().icone_64 = [] { return icone_64(); };
}

QStringList cp_apropos::lignes() const
{
    const QDate construction = QDate::fromString(QStringLiteral(QUORVANE_DATE_CONSTRUCTION), Qt::ISODate);
    return {QStringLiteral("Quorvane"), QStringLiteral("Version 6.0 for Linux"),
            QStringLiteral("dated ") + bibliotheque::middle_date(construction),
            QStringLiteral("running on processor ") + QSysInfo::currentCpuArchitecture(),
            hote_stade_lancement() != serveur::stade_interface_prete ? QStringLiteral("Launch in progress...") : QString()};
}

void cp_apropos::paintEvent(QPaintEvent* e)
{
    classe_page::paintEvent(e);
    QPainter g(this);
    const QPixmap fond = apropos();
    if (!fond.isNull())
        g.drawPixmap(0, 0, fond);
    g.setPen(QColor(0xC3, 0xC3, 0xC3));
    const QStringList l = lignes();
    const int tailles[] = {46, 23, 20, 20, 20};
    const int bases[] = {130, 200, 224, 248, 314};
    for (int i = 0; i < l.size(); ++i) {
        if (l[i].isEmpty())
            continue;
        g.setFont(bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), tailles[i], true));
        g.drawText(100, bases[i], l[i]);
    }
}

void cp_apropos::clic()
{
    const int64_t stade = hote_stade_lancement();
    if (stade == serveur::stade_toutes_fonctions) {
        // The launch's end is guarded by the application: a second end does nothing.
        if (hote().lancement_termine)
            hote().lancement_termine();
    } else if (stade == serveur::stade_interface_prete) {
        hote_montrer(hote_contenu_onglet_precedent(), 1);
    }
}

void cp_apropos::mousePressEvent(QMouseEvent* e)
{
    clic();
    e->accept();
}

} // namespace ui
