#include "quorvane/ui/pages/trans_fichier/verrou_fichier.h"

#include "quorvane/ui/window/voisins_pages.h"

#include <QPointer>
#include <vector>

namespace trans_fichier::verrou_fichier {

namespace {

struct inscription {
    QPointer<QObject> page;
    page_fichier p;
};

std::vector<inscription>& inscrites()
{
    static std::vector<inscription> v;
    return v;
}

void activer_par_w_main(bool v)
{
    const ui::voisins_pages& p = ui::pages_voisines();
    if (p.codage_activer_interface)
        p.codage_activer_interface(v);
    if (p.options_activer_interface)
        p.options_activer_interface(v);
}

} // namespace

void inscrit(QObject* page, page_fichier p)
{
    auto& v = inscrites();
    std::erase_if(v, [page](const inscription& i) { return i.page.isNull() || i.page == page; });
    v.push_back({page, std::move(p)});
}

void propage(QObject* source, bool v)
{
    // A copy: writing another page may register or drop pages.
    std::vector<inscription> autres;
    for (const inscription& i : inscrites())
        if (!i.page.isNull() && i.page != source)
            autres.push_back(i);
    bool change = false;
    for (const inscription& i : autres) {
        if (i.page.isNull() || i.p.interface_active() == v)
            continue;
        i.p.ecrit_interface_active(v);
        i.p.desactive_annuler();
        change = true;
    }
    if ((autres.empty() || change) && activer_pages_codage())
        activer_pages_codage()(v);
}

std::function<void(bool)>& activer_pages_codage()
{
    static std::function<void(bool)> f = activer_par_w_main;
    return f;
}

} // namespace trans_fichier::verrou_fichier
