// The main window: the launch splash with its menu bar, the tab container with some tabs
// open, the welcome page, and each menu of the bar.
#include "captures.h"
#include "quorvane/ui/window/w_main.h"

#include <QMenu>
#include <QMenuBar>

namespace captures {

void fenetre(ecrivain& e)
{
    ui::w_main& w = ui::w_main::instance();
    w.show();
    e.ecrit(&w, QStringLiteral("w_main"), QStringLiteral("lancement"));
    w.maj_depuis(QStringLiteral("init"));
    w.montrer(ui::page_creer_un, 0);
    w.p_onglets->montrer(ui::page_creer_fichier);
    w.montrer(ui::page_creer_fichier, 0);
    e.ecrit(&w, QStringLiteral("w_main"), QStringLiteral("onglets"));
    e.ecrit(w.p_onglets, QStringLiteral("cp_onglets"), QStringLiteral("quatre_onglets"));
    w.montrer(ui::page_accueil, 0);
    e.ecrit(&w, QStringLiteral("w_main"), QStringLiteral("accueil"));
    for (QMenu* m : w.menuBar()->findChildren<QMenu*>()) {
        if (m->objectName().isEmpty())
            continue;
        m->ensurePolished();
        m->adjustSize();
        e.ecrit(m, QStringLiteral("menu_w_main"), m->objectName());
    }
    ui::w_main::detruit();
}

} // namespace captures
