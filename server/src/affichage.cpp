// Showing server failures and bringing windows forward, always on the main thread.
#include "interne_serveur.h"
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/server/serveur.h"

#include <QMutex>
#include <QStringList>

namespace serveur {
namespace {

// The simple texts handed over and not shown yet, with their orders, in the order handed over: a
// text handed over before the main thread showed the one before it waits its turn, never takes
// its place.
struct simple_en_attente {
    QString texte;
    ordre_rapport ordre;
};
QMutex verrou_simples;
QList<simple_en_attente> vt_serv_erreur_simple_message;
std::atomic<int64_t> comment_montrer{0};
interne::porte_principale porte_liste, porte_simple, porte_principale;

// In the order of item_afficher.
const char16_t* const items_menu[] = {textes_serveur::menu_instructions, textes_serveur::menu_resultats,
                                      textes_serveur::menu_erreurs, textes_serveur::menu_fenetre};

} // namespace

void definit_vt_serv_erreur_simple_message(const QString& t, const ordre_rapport& ordre)
{
    QMutexLocker l(&verrou_simples);
    vt_serv_erreur_simple_message.append({t, ordre});
}
void definit_vt_serv_erreurs_liste_comment_montrer(int64_t v) { comment_montrer = v; }

void serveur_erreur_affiche_si_non_vierge(const QString& texte, const ordre_rapport& ordre)
{
    if (texte.isEmpty())
        return;
    // A record another run could not write: shown in the list all the same, with why it is not
    // in the history.
    QString enregistrement;
    int cause = 0;
    const bool non_enregistre = serveur_lit_non_enregistre(texte, enregistrement, cause);
    if (non_enregistre)
        interne::retient_non_enregistre(enregistrement, cause);
    if (non_enregistre || texte.startsWith(u'@')) {
        comment_montrer = serveur_rapport_type.load();
        ft_serv_erreur_affiche_w_erreurs_liste();
    } else {
        definit_vt_serv_erreur_simple_message(texte, ordre);
        ft_serv_erreur_affiche_w_erreur_simple();
    }
}

void ft_serv_erreur_affiche_w_erreurs_liste()
{
    porte_liste.demande([] { hote_courant().montre_erreurs_liste(comment_montrer.load()); });
}

void ft_serv_erreur_affiche_w_erreur_simple()
{
    porte_simple.demande([] {
        QList<simple_en_attente> textes;
        {
            QMutexLocker l(&verrou_simples);
            textes.swap(vt_serv_erreur_simple_message);
        }
        for (const simple_en_attente& t : textes)
            hote_courant().montre_erreur_simple(t.texte, t.ordre);
    });
}

QString serveur_message_un_fi_erreur(const QString& f, int64_t origine)
{
    QString suite;
    switch (origine) {
    case origine_p: suite = textes_serveur::texte(textes_serveur::venu_ligne_commande); break;
    case origine_scan: suite = textes_serveur::texte(textes_serveur::venu_scan); break;
    case origine_test: suite = textes_serveur::texte(textes_serveur::venu_test); break;
    default: suite = textes_serveur::texte(textes_serveur::venu_operateur); break;
    }
    return textes_serveur::texte(textes_serveur::le_fichier) + interne::nom_affichable(f) + u'"' + suite;
}

QStringList serveur_items_bt_afficher()
{
    QStringList l;
    for (const char16_t* i : items_menu)
        l << textes_serveur::texte(i);
    return l;
}

void ft_serv_erreur_affiche_bt_afficher(item_afficher choix)
{
    hote& h = hote_courant();
    if (choix < item_afficher::dossier_instructions || choix > item_afficher::fenetre_principale)
        return;
    if (choix == item_afficher::fenetre_principale) {
        if (h.lancement_reel() == lancement_relance_rapport) {
            h.definit_lancement_reel(lancement_toutes_fonctions);
            h.lancer_interface_operateur();
        } else {
            ft_w_principale_montrer();
        }
        return;
    }
    const QString problemes = serveur_verifie_cree_dossiers();
    const auto mode = mode_fi_dossier::operateur;
    const QString d = choix == item_afficher::dossier_instructions ? serveur_fi_dossier_instructions(mode)
                    : choix == item_afficher::dossier_resultats  ? serveur_fi_dossier_resultats(mode)
                                                                 : serveur_fi_dossier_erreurs(mode);
    if (!d.isEmpty())
        h.ouvre_dossier(d);
    if (!problemes.isEmpty())
        h.message(textes_serveur::texte(textes_serveur::problemes_dossiers)
                  + bibliotheque::eol(1) + problemes);
}

void ft_w_principale_montrer()
{
    porte_principale.demande([] {
        hote& h = hote_courant();
        const int64_t mode = h.lancement_reel();
        if (mode == lancement_toutes_fonctions) {
            if (h.stade_lancement() == stade_interface_prete)
                h.montre_w_main();
        } else if (mode == lancement_serveur_seul) {
            h.montre_w_serveur_seul();
        }
    });
}

} // namespace serveur
