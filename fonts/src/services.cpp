#include "quorvane/fonts/services.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace polices_fonctions {
namespace {

services_polices defauts()
{
    services_polices s;
    s.pompe_evenements = [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    s.ouvrir_dossier = [](const QString& dossier) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(dossier));
    };
    return s;
}

} // namespace

services_polices& services()
{
    static services_polices s = defauts();
    return s;
}

void services_par_defaut() { services() = defauts(); }

} // namespace polices_fonctions
