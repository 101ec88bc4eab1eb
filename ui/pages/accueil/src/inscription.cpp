// The welcome page in the main window's page table, with the hooks through which the window
// and the self-learning window reach it.
#include "quorvane/ui/pages/accueil/cp_accueil.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/w_main.h"

#include <QCheckBox>
#include <QPointer>

namespace {

class page_accueil final : public ui::cp_accueil, public ui::interface_page {
public:
    using cp_accueil::cp_accueil;
    QWidget* widget() override { return this; }
    void maj_depuis(ui::genre_maj genre) override { cp_accueil::maj_depuis(genre); }
    void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override
    {
        cp_accueil::import_export_parametres(quoi, sens);
    }
};

} // namespace

namespace accueil {

void inscrit_page()
{
    ui::inscrit_page(ui::page_accueil, [](QWidget* parent) -> ui::interface_page* {
        auto* p = new page_accueil(parent);
        QPointer<page_accueil> page(p);
        ui::hote_pages& h = ui::hote();
        h.case_accueil = [page](bool v) {
            if (page)
                page->cb_ne_pas_afficher_au_demarrage()->setChecked(v);
        };
        h.transfert_en_cacher_w_formation = [page] {
            if (page)
                page->transfert_en_cacher_w_formation();
        };
        h.affiche_stade_accueil = [page](ui::stade_accueil stade) {
            if (page)
                page->affiche_stade_accueil(stade);
        };
        // Preferences of an earlier version: the page opens on the news of this one.
        ui::voisins_fenetre().accueil_nouvelle_version = [page] {
            if (page)
                page->stade_initial = ui::accueil_nouveautes;
        };
        if (ui::w_main::existe())
            ui::w_main::instance().accueil_stade_initial = [page] {
                if (page)
                    page->affiche_stade_accueil(page->stade_initial);
            };
        return p;
    });
}

} // namespace accueil
