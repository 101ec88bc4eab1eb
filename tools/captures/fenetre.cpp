// The main window: the launch splash with its menu bar, the tab container with some tabs
// open, the welcome page, and each menu of the bar.
#include "captures.h"
#include "quorvane/ui/pages/objectif_codage/csp_objectif_codage.h"
#include "quorvane/ui/pages/objectif_options/csp_objectif_options_1D.h"
#include "quorvane/ui/window/w_main.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QThread>

// The guidance pages' registrations (their libraries declare them for the interface module).
namespace accueil {
void inscrit_page();
}
namespace apropos {
void inscrit_page();
}
namespace formation_memo {
void inscrit_page();
}
namespace versions {
void inscrit_page();
}

namespace captures {

void fenetre(ecrivain& e)
{
    // The pages built so far, the others as stand-ins.
    for (auto inscrit : {accueil::inscrit_page, apropos::inscrit_page, formation_memo::inscrit_page,
                         versions::inscrit_page, objectif_codage::inscrit_page, objectif_options::inscrit_page})
        inscrit();
    ui::w_main& w = ui::w_main::instance();
    w.show();
    // The active window's look: the tab bar of an inactive one wears a veil.
    w.activateWindow();
    const QDeadlineTimer limite(5000);
    while (!w.isActiveWindow() && !limite.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    e.ecrit(&w, QStringLiteral("w_main"), QStringLiteral("lancement"));
    w.maj_depuis(ui::genre_maj::init);
    w.montrer(ui::page_creer_un, 0);
    w.p_onglets->montrer(ui::page_creer_fichier);
    w.montrer(ui::page_creer_fichier, 0);
    e.ecrit(&w, QStringLiteral("w_main"), QStringLiteral("onglets"));
    e.ecrit(w.p_onglets, QStringLiteral("cp_onglets"), QStringLiteral("quatre_onglets"));
    w.montrer(ui::page_accueil, 0);
    e.ecrit(&w, QStringLiteral("w_main"), QStringLiteral("accueil"));
    w.montrer(ui::page_objectif_codage, 0);
    e.ecrit(&w, QStringLiteral("w_main"), QStringLiteral("objectif_codage"));
    for (QMenu* m : w.menuBar()->findChildren<QMenu*>()) {
        if (m->objectName().isEmpty())
            continue;
        m->ensurePolished();
        m->adjustSize();
        e.ecrit(m, QStringLiteral("menu_w_main"), m->objectName());
    }
    ui::w_main::detruit();
    ui::oublie_pages_inscrites();
}

} // namespace captures
