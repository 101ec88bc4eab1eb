// The state-memo page in the main window's page table: its buttons save and restore the state
// through the settings store.
#include "quorvane/core/preferences.h"
#include "quorvane/ui/pages/formation_memo/cp_formation_memo.h"
#include "quorvane/ui/window/pages.h"

namespace {

class page_formation_memo final : public ui::cp_formation_memo, public ui::interface_page {
public:
    explicit page_formation_memo(QWidget* parent) : cp_formation_memo(parent)
    {
        exporte_fichier_etat = [] { preferences::exporte_fichier_etat(); };
        choisit_importe_fichier_etat = [] { preferences::choisit_importe_fichier_etat(); };
    }
    QWidget* widget() override { return this; }
};

} // namespace

namespace formation_memo {

void inscrit_page()
{
    ui::inscrit_page(ui::page_formation_memo,
                     [](QWidget* parent) -> ui::interface_page* { return new page_formation_memo(parent); });
}

} // namespace formation_memo
