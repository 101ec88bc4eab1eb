#pragma once
// The transcriber object set as a request to the server is read: the parameter's values, empty
// data allowed, one-line errors. Tests of the server and of the command line take from it the
// result a datum gives.
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/transcription.h"

namespace essais {

inline void prepare_transcripteur(const serveur::parametre_transcription& p, classe_objet_transcripteur& t)
{
    t.init_numero_codage = p.numero_codage;
    t.init_demande_reserves = p.reserves;
    t.init_nb_car_controle = p.nb_car_controle;
    t.chaine_speciale = p.chaine_speciale;
    t.init_erreur_si_vierge = false;
    t.init_erreurs_simplifiees = true;
}

} // namespace essais
