#include "quorvane/ui/pages/polices/polices_pages.h"

#include "quorvane/core/dialogues.h"
#include "quorvane/core/messages.h"
#include "quorvane/fonts/services.h"
#include "quorvane/fonts/widgets/w_polices.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/output/w_sorties_fonctions.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/pages/polices/csp_polices_auto.h"
#include "quorvane/ui/pages/polices/csp_polices_manu.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/ui/window/fenetre_affichee.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/voisins_pages.h"
#include "quorvane/ui/window/w_main.h"

#include "quorvane/ui/window/w_post_it.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace polices_pages {
namespace {
QPointer<csp_polices_manu> manu;
QPointer<csp_polices_auto> autom;
} // namespace

csp_polices_manu* page_manu() { return manu.data(); }
csp_polices_auto* page_auto() { return autom.data(); }

void diffuse(ui::genre_maj genre)
{
    if (ui::w_main::existe())
        ui::w_main::instance().maj_depuis(genre);
    else if (ui::hote().maj_depuis)
        ui::hote().maj_depuis(genre);
}

void ouvre_dossier(const QString& dossier)
{
    if (ui::voisinage().ouvre_dossier)
        ui::voisinage().ouvre_dossier(dossier);
}

void installe_services_polices()
{
    polices_fonctions::services_polices& s = polices_fonctions::services();
    s.message = [](const QString& texte, const QString& cle, int64_t bips) { ui::dialogue().message(texte, cle, bips); };
    s.proposition_bouton_lien = [](const QString& texte, const QString& bouton, const QString& lien,
                                   const QString& cle) {
        switch (ui::dialogue().proposition_bouton_lien(texte, bouton, lien, cle)) {
        case ui::controle_alerte::bouton: return polices_fonctions::choix_bouton_lien::bouton;
        case ui::controle_alerte::lien: return polices_fonctions::choix_bouton_lien::lien;
        default: return polices_fonctions::choix_bouton_lien::aucun;
        }
    };
    s.maj_depuis_police = [] { diffuse(ui::genre_maj::police); };
    s.get_save_folder = [](QObject* fenetre, const QString& bouton, const QString& invite, const QString& message) {
        return bibliotheque::get_save_folder(fenetre, bibliotheque::genre_dossier::courant, bouton, invite, message)
            .value_or(QString());
    };
    s.lance_html_racine_site = [](const QString& page) { bibliotheque::lance_html_racine_site(page); };
    s.ouvrir_dossier = [](const QString& dossier) { ouvre_dossier(dossier); };
    s.msgdebug = [](const QString& texte) { bibliotheque::msgdebug(texte); };

    w_polices::fenetre_affichee = [] { return ui::fenetre_affichee(); };
    w_polices::icone_64 = [] { return ui::voisinage().icone_64 ? ui::voisinage().icone_64() : QPixmap(); };

    // The output windows, and what they read of the automatic font page.
    polices_auto::voisins_polices_auto& v = polices_auto::voisins();
    v.w_sortie_montrer = [](int64_t onglet) { w_sorties_fonctions::w_sortie_montrer(onglet); };
    v.w_sortie_cacher = [] { w_sorties_fonctions::w_sortie_cacher(); };
    v.w_sortie_ajout_controles_formation = [](ui::classe_page* p) {
        w_sorties_fonctions::w_sortie_ajout_controles_formation(*p);
    };
    w_sorties_fonctions::reglages_auto& r = w_sorties_fonctions::reglages_polices_auto();
    r.statut_fonctionnement_installer = [] { return polices_auto::choix_courants().statut_fonctionnement_installer; };
    r.statut_fonctionnement_desinstaller = [] {
        return polices_auto::choix_courants().statut_fonctionnement_desinstaller;
    };
    r.afficher_polices_manu = [] {
        // The manual page opens on the current barcode font.
        const w_sorties_fonctions::etat_page_creer_un* e = w_sorties_fonctions::etat_page();
        if (manu && e)
            manu->affiche_polices_avec_une_selectionnee(e->nom_police());
        ui::hote_montrer(ui::page_polices_manu, 1);
    };

    if (!polices_auto::voisins().nom_codage)
        polices_auto::voisins().nom_codage = [] {
            // The name the coding page shows once the coding is validated.
            const int64_t l = objectif_codage::ligne_du_numero(transcription_partage::numero_codage_appli.load());
            return l >= 0 ? objectif_codage::catalogue()[static_cast<size_t>(l)].nom : QString();
        };
}

void branche_creer_un()
{
    // What the create-one page asks of the automatic font page.
    ui::voisins_pages& p = ui::pages_voisines();
    p.polices_statut_lancement = [] { return int64_t{polices_auto::choix_courants().statut_lancement}; };
    p.polices_statut_fonctionnement_installer = [] {
        return int64_t{polices_auto::choix_courants().statut_fonctionnement_installer};
    };
    p.polices_statut_fonctionnement_desinstaller = [] {
        return polices_auto::choix_courants().statut_fonctionnement_desinstaller;
    };
    p.polices_police_courante = [](const QString& nom) {
        if (autom)
            autom->maj_police_courante(nom);
    };
    // What the automatic font page reads of the create-one page.
    polices_auto::voisins_polices_auto& v = polices_auto::voisins();
    v.corps_nominal = [] {
        const ui::voisins_pages& c = ui::pages_voisines();
        return c.creer_un_corps_nominal ? c.creer_un_corps_nominal() : int64_t{0};
    };
    v.texte_legende = [] {
        const ui::voisins_pages& c = ui::pages_voisines();
        return c.creer_un_texte_legende ? c.creer_un_texte_legende() : QString();
    };
    v.avec_legende = [] {
        const ui::voisins_pages& c = ui::pages_voisines();
        return c.creer_un_avec_legende && c.creer_un_avec_legende();
    };
    // The help note on the current font is the create-one page's own.
    v.post_it_police = [] {
        if (const ui::voisins_pages& c = ui::pages_voisines(); c.creer_un_post_it_police)
            c.creer_un_post_it_police();
    };
    if (autom && p.creer_un_police)
        autom->maj_police_courante(p.creer_un_police());
}

void inscrit_page()
{
    installe_services_polices();
    ui::inscrit_page(ui::page_polices_manu, [](QWidget* parent) {
        auto* p = new csp_polices_manu(parent);
        p->ouvre();
        manu = p;
        return p;
    });
    ui::inscrit_page(ui::page_polices_auto, [](QWidget* parent) {
        auto* p = new csp_polices_auto(parent);
        p->ouvre();
        autom = p;
        // The tab pages are made in ascending order: page 2 is already there.
        branche_creer_un();
        return p;
    });
}

} // namespace polices_pages
