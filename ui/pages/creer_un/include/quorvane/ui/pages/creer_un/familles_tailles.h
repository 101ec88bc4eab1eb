#pragma once
// Size families of the create-one page: one nominal and one real point size per family, the
// nominal sizes offered per coding and caption row, the caption rows and letters per coding,
// the current font name, and the checks of stored sizes and caption row.
// No widget: the page holds one tailles_familles and reads its pair through the current
// coding and the tag of its GS1-128 font pop-up:
//   corps_nominal / corps_reel      -> tailles.corps_nominal(famille_du_codage(codage, tag)) ...
//   corps_nominal_possibles         -> the caption change, the import check
//   corps_nominal_fleches_hauteur   -> the height arrows
//   lignes_popup_legende            -> the rows, their data, selection and state of popup_legende
//   entete_nom_polices, nom_police  -> the current font name, with the letter of the caption row
//   valide_reglages_importes        -> right after its settings section is read
//   ramene_famille_courante         -> the interface by coding, before the sizing
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace creer_un {

// Tags of the rows of the GS1-128 font pop-up.
inline constexpr const char16_t* tag_ligne_ean128 = u"Ean128";
inline constexpr const char16_t* tag_ligne_c128 = u"C128";

enum class famille_taille {
    ean_upc,   // codings 1, 2, 4, 5, 20
    itf,       // 13
    gs1_128,   // 12 with its own Ean128Q fonts
    un_d,      // every other coding, and 12 with the Code 128 fonts
};

// The family of a coding; for coding 12, `tag` is the tag of the selected GS1-128 font row
// (compared without regard to case).
famille_taille famille_du_codage(int64_t codage, QStringView tag);
bool est_ean_upc(int64_t codage);
// Whether the coding's fonts give the standardized dimensions of its symbol (GS1-128, ITF-14):
// a nominal size each, the factor being the magnification.
bool dimensions_normalisees(int64_t codage);

// The nominal sizes for which a font exists, for a coding with a caption or without (what the
// caption row chosen says in its data), ascending.
std::vector<int64_t> corps_nominal_possibles(int64_t codage, bool avec_legende, QStringView tag);
// The nominal sizes the height arrows walk: the coding's own, but Code 128's for GS1-128 (its
// arrows show with its Code 128 fonts only).
std::vector<int64_t> corps_nominal_fleches_hauteur(int64_t codage, bool avec_legende, QStringView tag);

// The seven size fields of the page, at their defaults.
struct tailles_familles {
    int64_t corps_nominal_ean_upc = 36;
    double corps_reel_ean_upc = 36.0;
    int64_t corps_nominal_ITF = 120;   // the ITF real size is always the nominal size
    int64_t corps_nominal_GS1_128 = 90;
    int64_t corps_reel_GS1_128 = 90;   // whole points
    int64_t corps_nominal_1D = 36;
    double corps_reel_1D = 36.0;

    int64_t corps_nominal(famille_taille f) const;
    void set_corps_nominal(famille_taille f, int64_t v);
    double corps_reel(famille_taille f) const;
    // GS1-128 keeps the whole part (59.9 gives 59); ITF ignores it.
    void set_corps_reel(famille_taille f, double v);

    bool operator==(const tailles_familles&) const = default;
};

// Checks what a settings file gave for the current coding's family before anything uses it: its
// nominal size one of those offered for the coding and the caption row it will select (else the
// first of them), its real size within (0, 999] (else the nominal size); the stored caption row
// is brought into 0..3 first. The other families are left as stored.
void valide_reglages_importes(tailles_familles& t, int64_t& indice_legende, int64_t codage,
                              QStringView tag);

// A family that has just become current (a coding change, the GS1-128 fonts chosen), as stored
// or left by another coding: a nominal size none of those offered for the coding with a caption
// or without falls back to the first of them, the real size in proportion; a real size not above
// 0 then becomes the nominal size. Sizes that name a font, at a real size above 0, are left as
// they are.
void ramene_famille_courante(tailles_familles& t, int64_t codage, bool avec_legende, QStringView tag);

// What a row of the caption pop-up stands for, the item data of its row: the caption letter of
// the font name ("" where the coding's fonts have none) and whether it gives the barcode a caption.
struct donnee_legende {
    QString lettre;
    bool avec_legende = false;
    bool operator==(const donnee_legende&) const = default;
};

// The caption pop-up of a coding: its rows and their data, the row to select for the caption row
// in force (always one of its rows), and whether the operator may change it.
struct lignes_legende {
    QStringList textes;
    QList<donnee_legende> donnees;
    int64_t selection = 0;
    bool actif = true;
};
lignes_legende lignes_popup_legende(int64_t codage, int64_t indice_legende);

// Family code of a coding's fonts ("Ean", "Upc", "C128", "Itf", ...; coding 12: the tag).
QString entete_nom_polices(int64_t codage, QStringView tag);
// The font name: family code, "Q", the nominal size, the caption letter of the row chosen.
QString nom_police(const QString& entete, int64_t corps_nominal, const QString& lettre_legende);

} // namespace creer_un
