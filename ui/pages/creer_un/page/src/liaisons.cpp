// The create-one page among its neighbours: the output windows read its state through
// etat_page_creer_un, and the page drives them through w_sorties_fonctions.
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"

#include "page_creer_un_commun.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/output/fenetres_sortie.h"
#include "quorvane/ui/output/w_sorties_fonctions.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/window/voisins_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <array>
#include <utility>

namespace {

// The page's delivery kinds as the output windows carry them: one row each.
constexpr std::array<std::pair<creer_un::logiciel, dessin_code_barres::livraison>, 3> livraisons{{
    {creer_un::logiciel::traitement_texte, dessin_code_barres::livraison::traitement_texte},
    {creer_un::logiciel::tableur, dessin_code_barres::livraison::tableur},
    {creer_un::logiciel::graphique, dessin_code_barres::livraison::graphique},
}};
dessin_code_barres::livraison livraison_du_logiciel(creer_un::logiciel l)
{
    for (const auto& [de_page, de_sortie] : livraisons)
        if (de_page == l)
            return de_sortie;
    return dessin_code_barres::livraison::traitement_texte;
}
creer_un::logiciel logiciel_de_livraison(dessin_code_barres::livraison l)
{
    for (const auto& [de_page, de_sortie] : livraisons)
        if (de_sortie == l)
            return de_page;
    return creer_un::logiciel::traitement_texte;
}

class etat_pour_sorties : public w_sorties_fonctions::etat_page_creer_un {
public:
    explicit etat_pour_sorties(csp_creer_un& p) : p_(p) {}

    QString chaine_cb_a_dessiner() const override { return p_.chaine_cb_a_dessiner(); }
    QString chaine_reelle() const override { return p_.chaine_reelle(); }
    QString legende() const override { return p_.legende(); }
    int64_t codage() const override { return transcription_partage::numero_codage_appli.load(); }
    bool reserves() const override { return transcription_partage::saisies_courantes().reserves; }
    QString nom_police() const override { return p_.tf_police->text(); }
    bool police_courante_installee() const override { return p_.police_courante_installee; }
    int64_t corps_nominal() const override { return p_.corps_nominal(); }
    double corps_reel() const override { return p_.corps_reel(); }
    bool famille_gs1_128() const override
    {
        const auto* c = transcription_bibliotheque::codage(codage());
        return p_.etat_dimensionnement().famille() == creer_un::famille_taille::gs1_128 && c
            && c->police == transcription_bibliotheque::famille_police::Ean128Q;
    }
    double facteur_taille() const override { return p_.etat_dimensionnement().facteur_taille; }
    bool avec_legende() const override { return creer_un::legende_du_popup(*p_.popup_legende).avec_legende; }
    dessin_code_barres::livraison alimente_comment() const override { return livraison_du_logiciel(p_.alimente_comment()); }
    bool interface_active() const override { return p_.interface_active(); }
    void definit_interface_active(bool actif) override { p_.set_interface_active(actif); }
    void definit_longueur_selection_entree(int64_t longueur) override
    {
        p_.set_tf_entree_selection(p_.tf_entree_selstart(), longueur);
    }
    void remplit_presse_papiers(int64_t type_dessin) override
    {
        // Nothing to print: the operator's clipboard stays as it is.
        if (p_.chaine_cb_a_dessiner().isEmpty())
            return;
        auto* m = new QMimeData;
        p_.remplit(m, p_.alimente_comment(), type_dessin);
        if (p_.voisins.presse_papiers)
            p_.voisins.presse_papiers(m);
        else
            QGuiApplication::clipboard()->setMimeData(m);
    }
    void remplit_drag(QMimeData& donnees, dessin_code_barres::livraison type, int64_t type_dessin) override
    {
        p_.remplit(&donnees, logiciel_de_livraison(type), type_dessin);
    }

private:
    csp_creer_un& p_;
};

} // namespace

namespace creer_un {

void branche_voisins(csp_creer_un& page)
{
    using namespace w_sorties_fonctions;
    static etat_pour_sorties* etat = nullptr;
    delete etat;
    etat = new etat_pour_sorties(page);
    installe_etat_page(etat);
    QObject::connect(&page, &QObject::destroyed, [e = etat] {
        if (etat_page() == e)
            installe_etat_page(nullptr);
    });
    inscrit();

    auto& v = page.voisins;
    v.dessine_sortie = [] { w_sortie_dimensionne_dessine_sortie(); };
    v.selectionne_sortie = [] { w_sortie_selectionner_cb(); };
    v.deselectionne_sortie = [] { w_sortie_deselectionner_cb(); };
    v.sortie_selectionnee = [] { return w_sortie_cb_bleute(); };
    v.sortie_maj_depuis = [](ui::genre_maj g) { w_sortie_maj_depuis(g); };
    v.sortie_interface_active = [](bool actif, bool roue) { w_sortie_interface_active(actif, roue); };
    v.montrer_sortie = [](int64_t n) { w_sortie_montrer(n); };
    v.cacher_sortie = [] { w_sortie_cacher(); };
    v.copie_sortie = [] { w_sortie_copie(); };
    v.type_dessin = [] { return static_cast<int64_t>(w_sortie_type_dessin_sortie()); };
    v.case_police_cochee = [] { return ui::fenetre_sortie_locale().cc_sortie()->cb_police_cb->isChecked(); };
    v.sortie_import_export = [](ui::cycle_parametres quoi, ui::sens_parametres sens) {
        w_sortie_import_export_parametres(quoi, sens);
    };
    v.sortie_ajout_controles_formation = [](ui::classe_page* p) { w_sortie_ajout_controles_formation(*p); };
    // The automatic font page's choices (not installing while there is no such page).
    v.statut_lancement = [] {
        const ui::voisins_pages& p = ui::pages_voisines();
        return p.polices_statut_lancement ? p.polices_statut_lancement() : int64_t{statut_ne_pas_installer};
    };
    v.statut_fonctionnement_installer = [] {
        const ui::voisins_pages& p = ui::pages_voisines();
        return p.polices_statut_fonctionnement_installer ? p.polices_statut_fonctionnement_installer()
                                                         : int64_t{statut_ne_pas_installer};
    };
    v.statut_fonctionnement_desinstaller = [] {
        const ui::voisins_pages& p = ui::pages_voisines();
        return p.polices_statut_fonctionnement_desinstaller && p.polices_statut_fonctionnement_desinstaller();
    };
    v.police_courante_auto = [](const QString& nom) {
        if (const ui::voisins_pages& p = ui::pages_voisines(); p.polices_police_courante)
            p.polices_police_courante(nom);
    };
}

ui::valeurs_creer_un valeurs(const csp_creer_un& page)
{
    ui::valeurs_creer_un v;
    v.police = page.tf_police->text();
    v.texte_corps = page.tf_corps->text();
    v.corps_reel = page.corps_reel();
    v.corps = page.corps_documents();
    return v;
}

void branche_pages_voisines()
{
    // What the other pages ask of this one (through the main window's hooks).
    ui::voisins_pages& v = ui::pages_voisines();
    v.creer_un_valeurs = [] { return page_creer_un() ? valeurs(*page_creer_un()) : ui::valeurs_creer_un{}; };
    v.creer_un_entree = [](const QString& valeur) {
        // The entry never holds more than a datum: a longer value would be cut.
        if (valeur.size() > plateforme::longueur_max_donnee) {
            ui::dialogue().message(QStringLiteral("This value holds ") + QString::number(valeur.size())
                                   + QStringLiteral(" characters: a datum holds at most ")
                                   + QString::number(plateforme::longueur_max_donnee)
                                   + QStringLiteral(", far more than any barcode a font can print.\n\nIt was not transferred."));
            return;
        }
        if (page_creer_un())
            page_creer_un()->set_tf_entree_text(valeur);
    };
    v.creer_un_x_enregistrer_restaurer = [] {
        return page_creer_un() ? page_creer_un()->bt_enregistrer_restaurer->x() : -1;
    };
    v.creer_un_police = [] { return page_creer_un() ? page_creer_un()->tf_police->text() : QString(); };
    v.creer_un_corps_nominal = [] { return page_creer_un() ? page_creer_un()->corps_nominal() : int64_t{0}; };
    v.creer_un_texte_legende = [] {
        return page_creer_un() ? page_creer_un()->popup_legende->currentText() : QString();
    };
    v.creer_un_avec_legende = [] {
        return page_creer_un() && creer_un::legende_du_popup(*page_creer_un()->popup_legende).avec_legende;
    };
    v.creer_un_post_it_police = [] {
        if (page_creer_un())
            page_creer_un()->post_it_police();
    };
}

} // namespace creer_un
