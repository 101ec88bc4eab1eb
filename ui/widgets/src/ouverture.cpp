#include "quorvane/ui/widgets/ouverture.h"

#include "quorvane/core/messages.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/voisins.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace ui {

void signale_ouverture_impossible(const QUrl& url)
{
    QClipboard* c = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (c)
        c->setText(bibliotheque::texte_a_copier(url));
    dialogue().message(bibliotheque::texte_ouverture_impossible(url, c != nullptr));
}

void installe_ouvertures()
{
    bibliotheque::installe_rapport_ouverture([](const QUrl& u) { signale_ouverture_impossible(u); });
    voisinage().ouvre_dossier_de = [](const QString& fichier) {
        bibliotheque::ouvre_url(QUrl::fromLocalFile(QFileInfo(fichier).absolutePath()));
    };
    voisinage().ouvre_dossier = [](const QString& d) { bibliotheque::ouvre_url(QUrl::fromLocalFile(d)); };
}

} // namespace ui
