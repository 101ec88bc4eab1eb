#pragma once
// The sizing of the create-one page: the real point size at which the current barcode font
// prints each module on a whole number of printer dots, for the printer resolution and the
// target software, with the X-dimension limits of the coding; the fixed walks of ITF-14 and of
// GS1-128 in its own fonts; and the height arrows.
// No widget: the page keeps one etat_dimensionnement (its sizes, resolution, software, unit,
// X-dimension, status and factor), implements interlocuteur_dimensionnement over its dialog and
// controls, and calls:
//   maj_dimensionnement(reason)  from its reactions (init, pref, etat, codage), the caption
//                                change (precodage), the size arrows (plus, moins), the software
//                                (entier) and resolution (resolution) pop-ups;
//   change_hauteur(quoi, caption) from the height arrows (plus, moins) and the caption pop-up (NL, LN);
//   maj_legende_f_codage         from its interface refresh after a coding change.
// A successful sizing ends in interlocuteur_dimensionnement::rafraichit, where the page shows the
// sizes (affichage_tailles.h), recomputes its font name and redraws the output windows.
#include "quorvane/core/question_boutons.h"
#include "quorvane/ui/pages/creer_un/familles_tailles.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace creer_un {

// Why the sizing runs; plus and moins are the size arrows.
enum class raison_dimensionnement : int64_t {
    init, pref, etat, codage, precodage, plus, moins, entier, resolution, hauteur,
};
// Its name in developer messages: "init", "+", "entier"...
QString texte_raison(raison_dimensionnement raison);

// The X-dimension limit that a size passes.
enum class limite_x : int64_t { mini, maxi };

// A move of the height: the next size up or down in the list in force, or the same place in the
// list with a caption ("NL") or without ("LN").
enum class changement_hauteur : int64_t { plus, moins, NL, LN };

// Rows of the target-software pop-up; the first two are office software (whole sizes only).
enum class logiciel : int64_t { traitement_texte = 0, tableur = 1, graphique = 2 };
QString texte_logiciel(logiciel l);   // "word processing", "spreadsheet", "graphic or publishing"

// The unit the X-dimension is shown in: the data of the unit pop-up's rows.
enum class unite_x { mm, mil };
QString texte_unite_x(unite_x u);   // "mm", "mil"

// Dots per module that our fonts give at their nominal size on a 300 dpi printer, and the
// X-dimension limits in mils (maximum 0: none), for a coding of the 1D route.
struct constantes_1D {
    int64_t k;
    double x_min;
    double x_max;
};
constantes_1D constantes_du_codage(int64_t codage);

// ITF-14 by nominal size: X-dimension in mils and magnification in percent (0, 0 off the table).
struct ligne_itf {
    int64_t corps;
    double largeur_x;
    double facteur;
};
ligne_itf ligne_itf_du_corps(int64_t corps_nominal);

// What the sizing reads and writes: the page's values at the call.
struct etat_dimensionnement {
    int64_t codage = 1;                     // current coding
    QString tag_ean128 = QString::fromUtf16(tag_ligne_ean128);   // selected GS1-128 font row
    QString entete_nom_polices;             // family code of the current fonts: chooses the route
    tailles_familles tailles;
    double resolution = 300;                // dots per inch
    logiciel logiciel_cible = logiciel::traitement_texte;
    unite_x unite_largeur_x = unite_x::mm;  // consent question only
    double largeur_x = 0;                   // mils
    int64_t largeur_x_statut = 0;           // -1 / 1: below / above the limits with consent
    double facteur_taille = 0;              // percent

    famille_taille famille() const { return famille_du_codage(codage, tag_ean128); }
    int64_t corps_nominal() const { return tailles.corps_nominal(famille()); }
    double corps_reel() const { return tailles.corps_reel(famille()); }
    void set_corps_nominal(int64_t v) { tailles.set_corps_nominal(famille(), v); }
    void set_corps_reel(double v) { tailles.set_corps_reel(famille(), v); }
    bool graphique() const { return logiciel_cible == logiciel::graphique; }
};

// What the sizing needs of the page: its one dialog, beeps, developer messages, and the
// refresh of its controls.
class interlocuteur_dimensionnement {
public:
    virtual ~interlocuteur_dimensionnement() = default;
    // The dialog's message, OK/Cancel question and multi-button question; the last answers with
    // the button pressed.
    virtual void message(const QString& texte, const QString& cle, int64_t bips) = 0;
    virtual bool proposition_ok_annuler(const QString& texte, bool defaut, const QString& cle,
                                        int64_t bips) = 0;
    // The buttons in order (the first rightmost and default): the row pressed, none for the keyboard.
    virtual bibliotheque::rang_bouton proposition_multi_boutons(const QString& texte, const QStringList& boutons,
                                                                const QString& cle) = 0;
    virtual void bip(int64_t n) = 0;
    virtual void msgdebug(const QString& texte) = 0;
    // The sizing chose "graphic or publishing": select it without running the pop-up's handler.
    virtual void logiciel_devient_graphique() = 0;
    // A sizing or height change applied: show the sizes (the X-dimension and factor too when
    // `largeur_x_ecrite`), recompute the current font, redraw the output windows.
    virtual void rafraichit(bool largeur_x_ecrite) = 0;
};

class moteur_dimensionnement {
public:
    moteur_dimensionnement(etat_dimensionnement& etat, interlocuteur_dimensionnement& page)
        : e_(etat), page_(page)
    {
    }

    // The entry: the route by family code ("Itf", "Ean128", anything else). True when the sizing
    // was applied or nothing needed applying.
    bool maj_dimensionnement(raison_dimensionnement raison);
    bool maj_dimensionnement_ITF(raison_dimensionnement raison);
    bool maj_dimensionnement_GS1_128(raison_dimensionnement raison);
    bool maj_dimensionnement_1D(raison_dimensionnement raison);

    // Next acceptable dot count from n by pas (+1 or -1); 0 when none.
    int64_t maj_dimensionnement_1D_nb_points_suivant(int64_t n, int64_t pas, int64_t k) const;
    // Acceptable dot count nearest to the current real size; 0 when none.
    int64_t maj_dimensionnement_1D_mini(int64_t k, double x_min, double x_max) const;
    // Asks the operator to accept an X-dimension x (mils) beyond `limite`.
    bool maj_dimensionnement_1D_accord_operateur_x(raison_dimensionnement raison, limite_x limite, double x,
                                                   double valeur_limite);
    // The text of that question, in the page's unit.
    QString texte_accord_operateur_x(raison_dimensionnement raison, limite_x limite, double x,
                                     double valeur_limite) const;

    // Height arrows and caption change: another nominal size of the list in force, with a caption
    // or without as the caption row chosen says (the arrows), the real size in proportion. A beep
    // when there is no move; a move that the sizing refuses restores both sizes. True when the
    // sizes moved.
    bool change_hauteur(changement_hauteur quoi, bool avec_legende);

    // After a coding change (codings other than 12 and 13): keeps the family's nominal size on a
    // size offered with the caption row now selected (`avec_legende`, what it says in its data;
    // `avait_legende`, the row selected before the change), the real size in proportion (sized
    // again for precodage with an office software).
    void maj_legende_f_codage(bool avec_legende, bool avait_legende);

private:
    // Real size of a dot count, and dots per module of a real size.
    double corps_de(int64_t n, int64_t k) const;
    double points_de(double corps, int64_t k) const;
    // Applies n dots per module (limits, consent); false when the operator refuses.
    bool applique(int64_t n, int64_t k, double x_min, double x_max, bool peut_demander,
                  raison_dimensionnement raison, double& x);
    bool echec_mini(raison_dimensionnement raison, const constantes_1D& c, bool& rafraichi);

    etat_dimensionnement& e_;
    interlocuteur_dimensionnement& page_;
};

} // namespace creer_un
