// The version page in the main window's page table, and the launch's update check through it.
#include "quorvane/ui/pages/version/csp_version.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/pages.h"

#include <QPointer>
#include <QUrl>

#include <cstdlib>

namespace {

class page_version final : public ui::csp_version, public ui::interface_page {
public:
    using csp_version::csp_version;
    QWidget* widget() override { return this; }
    void montrer() override { csp_version::montrer(); }
    void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override
    {
        csp_version::import_export_parametres(quoi, sens);
    }
};

// Where the check asks: QUORVANE_VERSION_URL (an http or https address) replaces the maker's
// site, so that a run under test never reaches the network.
void installe_url_de_l_environnement()
{
    const char* v = std::getenv("QUORVANE_VERSION_URL");
    if (!v || !*v)
        return;
    const QUrl url(QString::fromUtf8(v), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    ui::csp_version::installe_url([url] { return url; });
}

} // namespace

namespace versions {

void inscrit_page()
{
    installe_url_de_l_environnement();
    ui::inscrit_page(ui::page_version, [](QWidget* parent) -> ui::interface_page* {
        auto* p = new page_version(parent);
        QPointer<page_version> page(p);
        ui::voisins_du_lancement().verifie_version_web = [page](bool ouvre_sur_version,
                                                               std::function<void(bool)> fini) {
            if (!page) {
                fini(false);
                return;
            }
            page->acquiert_version_web(true, ouvre_sur_version,
                                       [page, fini] { fini(page && page->prevenir_version_web); });
        };
        return p;
    });
}

} // namespace versions
