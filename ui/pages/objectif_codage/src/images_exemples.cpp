#include "quorvane/ui/pages/objectif_codage/images_exemples.h"

#include <QHash>

#ifdef QUORVANE_EXEMPLES_CODAGE
static void initialise_ressources() { Q_INIT_RESOURCE(exemples_codage); }
#else
static void initialise_ressources() {}
#endif

namespace objectif_codage {

QImage image_exemple(const QString& nom)
{
    static const bool pret = (initialise_ressources(), true);
    (void)pret;
    static QHash<QString, QImage> gardees;
    QImage& i = gardees[nom];
    if (i.isNull())
        i = QImage(QStringLiteral(":/objectif_codage/") + nom + QStringLiteral(".png"));
    return i;
}

} // namespace objectif_codage
