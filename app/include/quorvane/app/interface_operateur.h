#pragma once
// The windows of the operator interface, as the start-up and the server use them. The
// interface library installs its implementation when a window can open; without one (no
// display, or a command-line run) every call is answered as a run without windows would.
#include "quorvane/server/hote.h"

#include <QString>
#include <QStringList>

namespace app {

class interface_operateur {
public:
    virtual ~interface_operateur() = default;
    // The command-line echo window, modal with its countdown; true when its quit button was
    // pressed.
    virtual bool montre_echo(const QString& recue, const QStringList& mots) = 0;
    // Opens the interface of a launch mode (5 all functions, 2 server only, 3 the preview);
    // `ecran_initial` is the page to show first (0: none), `fichier` a file to act on once up.
    // True when the operator quit the application there (Ctrl+Q in the preview): nothing more
    // is launched.
    virtual bool lancer(int64_t lancement, int64_t ecran_initial, const QString& fichier) = 0;
    virtual bool fenetre_affichee() const = 0;
    virtual void reactive_toutes_fenetres() = 0;
    virtual void montre_w_main() = 0;
    virtual void montre_w_serveur_seul() = 0;
    virtual void montre_erreurs_liste(int64_t comment_montrer) = 0;
    // The simple error window, the message placed by its order among those on screen.
    virtual void montre_erreur_simple(const QString& message, const serveur::ordre_rapport& ordre) = 0;
    virtual void message(const QString& texte) = 0;
    virtual bool proposition_ok_annuler(const QString& question) = 0;
    // The row of the button pressed (the first rightmost), none when dismissed.
    virtual bibliotheque::rang_bouton proposition_boutons(const QString& message, const QStringList& boutons) = 0;
    // The same under a red title beside the logo, with one button; `cle` a don't-show-again
    // key ("" for none).
    virtual void proposition_multi_boutons_titre(const QString& titre, const QString& message,
                                                 const QString& b1, const QString& cle) = 0;
    virtual void copie_presse_papiers(const QString& texte) = 0;
    virtual void ouvre_url(const QString& url) = 0;
    virtual void importe_fichier_etat(const QString& chemin) = 0;
    // Re-reads the active font families and tells the pages (the police broadcast).
    virtual void rafraichit_polices() = 0;
    // The pages' answer to a quit in stage 4 (they may cancel it); saves the preferences.
    virtual bool accepte_quitter() = 0;
    // From now on the quit asks nothing: running jobs are stopped as "Close and quit" does.
    virtual void impose_fin() {}
    // The process is ending under the run: every job of the pages is asked to stop, and their
    // workers are waited for up to delai_ms in all. Callable from any thread; touches no window.
    virtual void arrete_travaux(int delai_ms) { (void)delai_ms; }
};

} // namespace app
