#pragma once
// The create-file page's settings (section "creer_fichier" of the preference and state files)
// and the rows of its four output pop-ups.
//
// What the page calls (main thread):
// - import_export_parametres(quoi, sens): raise globales_generiques::Changement_interne; on
//   "export" fill a reglages_creer_fichier from the controls and call echange(u"export"); on
//   "import" call echange(u"import") on the controls' current values, then set each control
//   that `appliques` names (the fields' and boxes' change handlers run as for typed changes),
//   then maj_depuis("saisie"); lower the counter on every way out.
// - choix_depuis_lignes(...) when a run starts, for the output choices of the selected rows.
#include "quorvane/pages/creer_fichier/sequence.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace creer_fichier {

inline const QString section_reglages = QStringLiteral("creer_fichier");

// Rows of the output pop-ups, in row order.
struct ligne_entier {
    const char16_t* texte;
    int64_t etiquette;
};
struct ligne_texte {
    const char16_t* texte;
    const char16_t* etiquette;
};
inline constexpr std::array<ligne_entier, 4> lignes_delimiteur{{
    {u"tab (*.txt)", 9},
    {u"semicolon (*.csv)", 59},
    {u"comma (*.csv)", 44},
    {u"vertical bar (*.txt)", 124},
}};
inline constexpr std::array<const char16_t*, 6> lignes_codage{
    u"Mac Roman", u"Windows Latin 1", u"Unicode UTF-8", u"Unicode UTF-8 with BOM", u"Unicode UTF-16",
    u"Unicode UTF-16 without BOM"};
inline constexpr std::array<ligne_texte, 5> lignes_fin_ligne{{
    {u"MacOS X / Unix (ascii 10)", u"\n"},
    {u"MacOS 9 (ascii 13)", u"\r"},
    {u"Windows (ascii 13 ascii 10)", u"\r\n"},
    {u"Unicode (U+2028) line separator", u"\u2028"},
    {u"Unicode (U+2029) paragraph separator", u"\u2029"},
}};
inline constexpr std::array<ligne_entier, 3> lignes_guillemets{{
    {u"never", 0},
    {u"if necessary", 2},
    {u"ever", 3},
}};

// Whether the end-of-line row is offered with the encoding row: Mac Roman LF or CR, Windows
// Latin 1 CR LF, the Unicode rows all five.
bool fin_ligne_permise(int64_t ligne_codage, int64_t ligne_fin_ligne);
// The output choices of the selected rows (a row out of range counts as row 0).
choix_sortie choix_depuis_lignes(int64_t ligne_delimiteur, int64_t ligne_codage, int64_t ligne_fin_ligne,
                                 int64_t ligne_guillemets);

// The kept values, named after their controls.
struct reglages_creer_fichier {
    QString tf_gauche;
    QString tf_variable;
    QString tf_droite;
    QString tf_increment;
    bool cb_arret_sur_erreur = false;
    QString tf_nb_lignes;
    bool cb_memoriser_derniere_valeur = false;
    int64_t popup_delimiteur_final = 0;
    int64_t popup_guillemets = 0;
    int64_t popup_codage_final = 0;
    int64_t popup_fin_ligne = 0;
    bool colonne_checksum = false;
    bool colonne_reel = false;
    bool colonne_legende = false;

    // After an import, the controls that received a stored value; the others keep theirs. The
    // three column Booleans are always set (false when absent).
    struct controles_appliques {
        bool tf_gauche = false;
        bool tf_variable = false;
        bool tf_droite = false;
        bool tf_increment = false;
        bool cb_arret_sur_erreur = false;
        bool tf_nb_lignes = false;
        bool cb_memoriser_derniere_valeur = false;
        bool popup_delimiteur_final = false;
        bool popup_guillemets = false;
        bool popup_codage_final = false;
        bool popup_fin_ligne = false;
    } appliques;

    // Exchanges the values with the settings dictionary of the cycle under way, in the page's
    // order: texts without line ends (the digit fields keep digits only), boxes, pop-up rows
    // applied only when they name an existing row, then the three column Booleans.
    void echange(QStringView sens);
};

} // namespace creer_fichier
