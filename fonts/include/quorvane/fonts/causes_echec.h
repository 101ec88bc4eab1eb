#pragma once
// Why installed fonts are not active, and the installation report's words for each cause.
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace polices_fonctions {

// Why a font installed is not active.
enum class cause_echec {
    dossier_inutilisable,   // no font folder of its place could be used
    non_ecrite,             // its file could not be written
    non_extraite,           // it could not be taken from the font library
    en_travers,             // what is no font file stands in its file's place
    dossier_non_cherche,    // fontconfig does not search its folder
    dossier_ecarte,         // its folder holds special files: left out of the font list
    non_prise,              // fontconfig does not take its file as a font
};
inline constexpr std::size_t nb_causes_echec = std::size_t(cause_echec::non_prise) + 1;

// The values the report's texts name, each as {name}.
enum class champ {
    nom,         // the first font's name
    n,           // how many fonts
    dossier,     // their folder
    fichier,     // the first font's file
    ecriture,    // why the files could not be written
    un,          // what stands in a file's place, one: "a named pipe"
    plusieurs,   // the same, several: "named pipes"
    speciaux,    // the special files of the folder, in words
    ceux,        // "this one" or "these" (the special files)
    polices,     // "the font" or "the fonts"
    retrait,     // what to do with the entries in the way
};
inline constexpr std::size_t nb_champs = std::size_t(champ::retrait) + 1;

struct nom_champ {
    champ c;
    std::u16string_view nom;
};
// The name of each value in the texts, indexed by the value.
inline constexpr std::array<nom_champ, nb_champs> noms_champs = {{
    {champ::nom, u"nom"},
    {champ::n, u"n"},
    {champ::dossier, u"dossier"},
    {champ::fichier, u"fichier"},
    {champ::ecriture, u"ecriture"},
    {champ::un, u"un"},
    {champ::plusieurs, u"plusieurs"},
    {champ::speciaux, u"speciaux"},
    {champ::ceux, u"ceux"},
    {champ::polices, u"polices"},
    {champ::retrait, u"retrait"},
}};

// The model with each {name} replaced by the value it names, in one pass: a value is never read
// again. A name that is none of the values stays as it is written.
QString remplit(QStringView modele, const std::function<QString(champ)>& valeur);

// The report's words for a cause: what happened, for a group of one font and for a group of
// several, then what mends it (none: nothing this account can do); and what the list of the
// names of a group of several fonts says of them (none: no list).
struct texte_cause {
    cause_echec c;
    const char16_t* une = nullptr;
    const char16_t* plusieurs = nullptr;
    const char16_t* reparation = nullptr;
    const char16_t* liste = nullptr;
};

// Indexed by the cause.
inline constexpr std::array<texte_cause, nb_causes_echec> textes_causes = {{
    {.c = cause_echec::dossier_inutilisable,
     .une = u"The font folder chosen for it cannot be written.",
     .plusieurs = u"The font folder chosen for them cannot be written."},
    {.c = cause_echec::non_ecrite,
     .une = u"The font \"{nom}\" could not be written into \"{dossier}\": {ecriture}.",
     .plusieurs = u"{n} fonts could not be written into \"{dossier}\": {ecriture}.",
     .liste = u" fonts not written: "},
    {.c = cause_echec::non_extraite,
     .une = u"The font \"{nom}\" could not be taken from the font library into \"{dossier}\": the font library may "
            u"be unreadable.",
     .plusieurs = u"{n} fonts could not be taken from the font library into \"{dossier}\": the font library may be "
                  u"unreadable.",
     .liste = u" fonts not taken from the font library: "},
    {.c = cause_echec::en_travers,
     .une = u"In \"{dossier}\", {un} named \"{nom}.ttf\" stands where the font file of \"{nom}\" goes: nothing was "
            u"written there.",
     .plusieurs = u"In \"{dossier}\", {plusieurs} stand where the font files of {n} fonts go: nothing was written "
                  u"there.",
     .reparation = u"{retrait}",
     .liste = u" fonts whose files' places are taken by {plusieurs}: "},
    {.c = cause_echec::dossier_non_cherche,
     .une = u"The font file \"{fichier}\" was written, but fontconfig does not search its folder, so the font "
            u"\"{nom}\" is not active on this computer.",
     .plusieurs = u"The files of {n} fonts were written in \"{dossier}\", but fontconfig does not search this "
                  u"folder, so these fonts are not active on this computer.",
     .reparation = u"Add the folder \"{dossier}\" to the fontconfig configuration (a <dir> entry in fonts.conf), "
                   u"then install {polices} again.",
     .liste = u" fonts in a folder that fontconfig does not search: "},
    {.c = cause_echec::dossier_ecarte,
     .une = u"The font file \"{fichier}\" was written, but its folder also holds {speciaux}: fontconfig opens every "
            u"file of the folders it searches and could wait for ever on {ceux}, so the folder is left out of the "
            u"font list and the font \"{nom}\" is not active on this computer.",
     .plusieurs = u"The files of {n} fonts were written in \"{dossier}\", but this folder also holds {speciaux}: "
                  u"fontconfig opens every file of the folders it searches and could wait for ever on {ceux}, so "
                  u"the folder is left out of the font list and these fonts are not active on this computer.",
     .reparation = u"{retrait}",
     .liste = u" fonts in a folder left out of the font list: "},
    {.c = cause_echec::non_prise,
     .une = u"The font file \"{fichier}\" was written in a folder that fontconfig searches, but the font \"{nom}\" "
            u"is not active on this computer: fontconfig does not take the file as a font.",
     .plusieurs = u"The files of {n} fonts were written in \"{dossier}\", a folder that fontconfig searches, but "
                  u"these fonts are not active on this computer: fontconfig does not take the files as fonts.",
     .liste = u" fonts that fontconfig does not take: "},
}};

// Each row in its value's place: every value has its name, every cause its texts.
constexpr bool tables_completes()
{
    for (std::size_t i = 0; i < nb_champs; ++i)
        if (noms_champs[i].c != champ(i) || noms_champs[i].nom.empty())
            return false;
    for (std::size_t i = 0; i < nb_causes_echec; ++i)
        if (textes_causes[i].c != cause_echec(i) || !textes_causes[i].une || !textes_causes[i].plusieurs)
            return false;
    return true;
}
static_assert(tables_completes(), "a value without its name, or a cause without its row in its place");

} // namespace polices_fonctions
