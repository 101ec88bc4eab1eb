#pragma once
// The run of the create-file page: the worker body that writes the file of sequential codes, and
// the end of the run on the main thread.
//
// What the page and its job runner (ui::jauge_thread jt) call:
// - on the worker thread, in the body given to jt.definit_run, after the checks passed and the
//   file was chosen (parameters copied on the main thread by modele.parametres_run):
//     liaisons_creation l;
//     l.arret = &jt.arret_premature_demande;          // read before each row
//     l.progression = [&](int64_t v, int64_t m) {      // at each change of the whole percent
//         jt.maximum = m; jt.valeur = v; jt.execute_ou_non_timer_graphique(0, false); };
//     l.demande = [&](const question& q) {             // true for "Go on" or "OK"
//         asks q through jt.affiche_annuler_poursuivre, jt.affiche_ok_annuler or
//         jt.affiche_ok_visu as its genre says, then compares jt.reponse() with the answer
//         that goes on (always true after affiche_ok_visu); };
//     l.duree = [&] { return jt.chrono.heure_minute_seconde(); };
//     const resultat_creation r = creer_thread(p, l);
//   then r handed to the page with jt.execute_sur_interface (valeur_variable_finale, stage 2),
//   then jt.lance_timer_final();
// - on the main thread, at the end of the run (stage 2): when valeur_variable_finale is not
//   empty, put it into tf_variable (whose change refreshes the previews), then call
//   memorise_valeur_variable(valeur_variable_finale) so that a crash cannot make the next run
//   repeat the numbers; then stage 0, jt.terminer(), the page unlocked.
// The file is written under a temporary name and appears under its own name when complete; a
// run stopped by the operator keeps the rows made, a failed write replaces nothing.
#include "quorvane/ui/pages/creer_fichier/sequence.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

namespace creer_fichier {

// Everything the worker reads, fixed for the run.
struct parametres_creation {
    QString fichier;
    choix_sortie sortie;
    QString chaine_gauche_initiale;
    QString chaine_droite_initiale;
    uint64_t valeur_variable_initiale = 0;
    uint64_t increment = 0;
    int64_t nb_lignes_a_creer = 0;
    int64_t nb_chiffres_mini = 0;
    plan_colonnes colonnes;
    QList<ArrayPartageStream::type_mot> types;   // one per column
    classe_objet_transcripteur objet_transcripteur;
    bool arret_sur_erreur = false;
    bool memoriser_derniere_valeur = false;
    // Threads that transcribe ahead of the writer: 0 chooses from the run's size and the
    // processors, 1 keeps everything on the worker.
    int fils = 0;
};

// A question of the worker, with its buttons.
enum class genre_question {
    annuler_poursuivre,   // "Cancel" and "Go on" (affiche_annuler_poursuivre)
    ok_annuler,           // "OK" and "Cancel" (affiche_ok_annuler)
    ok_visu,              // "OK" and the link "Open the obtained file folder" (affiche_ok_visu)
};
struct question {
    genre_question genre = genre_question::ok_visu;
    QString texte;
    QString fichier;   // the folder the link opens (ok_visu)
};

// How the worker reaches its job runner.
struct liaisons_creation {
    std::atomic<bool>* arret = nullptr;   // the stop request; the worker sets it too
    std::function<void(int64_t valeur, int64_t maximum)> progression;
    std::function<bool(const question&)> demande;   // true for "Go on" or "OK"
    std::function<QString()> duree;   // elapsed time in words (chronometre::heure_minute_seconde)
};

struct resultat_creation {
    int64_t valeur = 0;   // rows made
    int64_t correctes = 0;
    int64_t erreurs_transcription = 0;
    int64_t erreurs_guillemets = 0;
    bool arret = false;             // a stop was requested
    bool erreur_ecriture = false;   // the file could not be written: nothing published
    uint64_t valeur_variable_a_coder = 0;   // the counter of the row that would come next
    QString valeur_variable_finale;         // the value for the variable field; empty for none
};

// "Creating a variable printing data file" and two ends of line.
QString rapport_initie();

// The worker: writes the rows until the last, a stop request or a write failure, asks the
// operator after a faulty row when arret_sur_erreur is set, shows the report, and offers the
// next counter value when memoriser_derniere_valeur is set.
resultat_creation creer_thread(const parametres_creation& p, const liaisons_creation& l);

// Saves a remembered variable in the preference file at once: the key
// "creer_fichier_tf_variable" is changed in the file as it stands (written through a temporary
// file), or the whole preference file is written when there is none readable yet. Main thread.
bool memorise_valeur_variable(const QString& valeur);

} // namespace creer_fichier
