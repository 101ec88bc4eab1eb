#pragma once
// The error memo: the records that the server engine leaves in the shared error deposit move,
// under the error-deposit mutex, into the memo file "Quorvane_Server_Errors.txt" and into the
// rows of the error list; the memo is cleared on demand. The instance cuts it down to the records
// kept when it quits (serveur::serveur_purge_memo_erreurs), window or not.
//
// The error-list window owns one memo_erreurs for the run and calls, on the main thread:
//   lb_erreurs_maj_demande()   when it is shown and at each tick of its refresh timer;
//   supprime_erreurs()         for "Clear" (false: the memo could not be deleted, tell the operator);
//   definit_nb_erreurs_gardees() when the records-kept field accepts an edit.
// Its list model reads lignes() and follows the observer's calls; the list's rows are as wide as
// the column width, and the row to scroll to is read back after each refresh.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace ui_serveur {

// One row of the list: a record header (shown without its "@", bold and underlined, tagged with
// the record's number) or any other line (plain, tag 0).
struct ligne_erreur {
    QString texte;
    bool entete = false;
    int64_t etiquette = 0;
    bool operator==(const ligne_erreur&) const = default;
};

// What a list model needs to hear, around each change of the rows.
class observateur_lignes {
public:
    virtual ~observateur_lignes() = default;
    virtual void avant_ajout(qsizetype premier, qsizetype dernier) { (void)premier; (void)dernier; }
    virtual void apres_ajout() {}
    virtual void avant_vidage() {}
    virtual void apres_vidage() {}
};

class memo_erreurs {
public:
    // The width in pixels of a row's text in the list's font (bold for a header). Without it the
    // column width never changes.
    using mesure_texte = std::function<double(const QString& texte, bool gras)>;

    explicit memo_erreurs(mesure_texte mesure = {}, observateur_lignes* observateur = nullptr);
    void definit_mesure(mesure_texte mesure) { mesure_ = std::move(mesure); }

    const QList<ligne_erreur>& lignes() const { return lignes_; }
    int64_t nb_erreurs() const { return nb_erreurs_; }
    bool listbox_initialisee() const { return listbox_initialisee_; }
    // The width of the list's one column: 600 at creation, none (0) after a clearing; a refresh
    // widens it to its widest new row + 20, never narrows it.
    int64_t largeur_colonne() const { return largeur_colonne_; }
    // The row to make the first visible one after the last refresh, -1 for none.
    qsizetype ligne_a_montrer() const { return ligne_a_montrer_; }

    // One try for the deposit mutex; when obtained, the real refresh. True when it ran. A settings
    // folder that cannot be written holds no lock: the refresh then runs without it.
    bool lb_erreurs_maj_demande();
    // Loads the memo once, then moves the deposit's lines into the memo and the list. The caller
    // holds the deposit mutex. A transfer that fails midway leaves the memo as it was before it,
    // the deposit in place and the list unchanged, so the next one starts clean. A settings folder
    // that can be read but not written: the memo and the deposit are shown as they are, moved
    // nowhere. In every case the records the server could not keep follow, each with why.
    void lb_erreurs_maj_reelle();
    // Deletes the memo under the mutex (up to 50 tries), then empties the list. False when a
    // memo stays (mutex busy, or it could not be deleted): its records come back next run.
    bool supprime_erreurs();

private:
    // Loads the memo into the list, once; true when it was read to its end.
    bool charge_memo(const QString& memo, double& plus_large);
    // A settings folder that cannot be written: shows the memo and the deposit lines not shown
    // yet, moving nothing; true when rows were added.
    bool lit_sans_deplacer(double& plus_large);
    // Adds the records the server could not write to the deposit; true when there were some.
    bool ajoute_non_enregistrees(double& plus_large);
    void ajoute(QList<ligne_erreur>&& nouvelles, double& plus_large, bool mesure_entete_avec_arobase,
                const QList<QByteArray>* brutes);

    mesure_texte mesure_;
    observateur_lignes* observateur_;
    QList<ligne_erreur> lignes_;
    int64_t nb_erreurs_ = 0;
    bool listbox_initialisee_ = false;
    int64_t largeur_colonne_ = 600;
    qsizetype ligne_a_montrer_ = -1;
    // The deposit's lines shown while it could not be moved, so that its transfer, once the
    // folder can be written, does not add them to the list again.
    QList<QByteArray> depot_montre_;
};

// The records-kept setting (0 to 99; out of range values are brought back into it): stored and
// the server settings file written at once, so the choice outlives the run. False when the file
// could not be written (the value stays in force for this run).
bool definit_nb_erreurs_gardees(int64_t n);

} // namespace ui_serveur
