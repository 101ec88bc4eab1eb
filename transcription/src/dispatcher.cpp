#include "encodeurs.h"
#include "outils_encodeurs.h"

#include "quorvane/platform/texte.h"

namespace transcription_bibliotheque {

namespace interne {

namespace {
// Empties a text and keeps its capacity.
void vide(QString& s)
{
    if (!s.isEmpty())
        s.truncate(0);
}
} // namespace

int64_t transcrit_dans(int64_t numero_codage, const plateforme::texte_donnee& donnees, bool reserves,
                       int64_t controle, QString& speciale, tampons_transcription& t,
                       bool imprimer_seul)
{
    sortie_encodeur& s = t.sortie;
    vide(s.imprimer);
    vide(s.reelle);
    vide(s.legende);
    vide(s.checksum);
    s.position = 0;

    const info_codage* c = codage(numero_codage);
    if (!c) {
        s.position = 1;
        return parametre_invalide;
    }
    if (c->identifiants_gs1)
        speciale.clear();
    // Every channel takes the same longest datum, whatever the coding would accept.
    if (donnees.texte.size() > plateforme::longueur_max_donnee)
        return nombre_caracteres;

    plateforme::codes_comparaison_dans(donnees, t.codes);
    const entree_encodeur entree{donnees, t.codes, reserves, controle, speciale, imprimer_seul};
    const int64_t code = c->encodeur(entree, s);
    if (code != succes) {
        vide(s.imprimer);
        vide(s.reelle);
        vide(s.legende);
        vide(s.checksum);
    }
    return code;
}

} // namespace interne

int64_t QuorvaneBasic(int64_t numero_codage, const plateforme::texte_donnee& donnees, bool reserves,
                      int64_t controle, QString& speciale, QString& donnees_a_imprimer,
                      QString& donnees_reelles, QString& legende, QString& checksum,
                      int64_t& position_erreur)
{
    // A thread's buffers serve from call to call; the outputs trade theirs with them, so a warm
    // transcription allocates nothing when the caller keeps no copy of its outputs.
    thread_local interne::tampons_transcription t;
    position_erreur = 0;
    const int64_t code = interne::transcrit_dans(numero_codage, donnees, reserves, controle, speciale, t);
    if (code != succes) {
        interne::vide(donnees_a_imprimer);
        interne::vide(donnees_reelles);
        interne::vide(legende);
        interne::vide(checksum);
        position_erreur = t.sortie.position;
        return code;
    }

    donnees_a_imprimer.swap(t.sortie.imprimer);
    donnees_reelles.swap(t.sortie.reelle);
    legende.swap(t.sortie.legende);
    if (codage(numero_codage)->sortie_controle)
        checksum.swap(t.sortie.checksum);
    else
        interne::vide(checksum);
    return succes;
}

} // namespace transcription_bibliotheque
