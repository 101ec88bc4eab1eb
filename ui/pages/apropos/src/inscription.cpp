// The about page in the main window's page table.
#include "quorvane/ui/pages/apropos/cp_apropos.h"
#include "quorvane/ui/window/pages.h"

namespace {

class page_apropos final : public ui::cp_apropos, public ui::interface_page {
public:
    using cp_apropos::cp_apropos;
    QWidget* widget() override { return this; }
};

} // namespace

namespace apropos {

void inscrit_page()
{
    ui::inscrit_page(ui::page_apropos, [](QWidget* parent) -> ui::interface_page* { return new page_apropos(parent); });
}

} // namespace apropos
