#pragma once
// The batch engine's shortcut: the data to print of plain ASCII data of EAN-13, Code 39 and
// Code 128, written as output bytes straight from the datum's code units, without the comparison codes,
// the four texts or a second encoding pass. It vouches only for data it fully understands (and
// only when they are valid); every other datum goes through transcrit_dans, so the bytes are
// always those of the full encoder.
#include "quorvane/platform/codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace transcription_bibliotheque::interne {

// Longest datum (code units) a shortcut takes; longer ones go through the full encoder.
inline constexpr qsizetype longueur_max_directe = 256;

// Each writes the data to print of the n code units at t from p on (EAN-13 and Code 39 glyphs
// are ASCII: the same bytes in UTF-8 and the single-byte encodings) and returns the end,
// or nullptr when the datum needs the full encoder (nothing meaningful is then left at p).
// Room for 4 * n + 32 bytes is needed at p.
char* ean13_direct(const char16_t* t, qsizetype n, bool reserves, char* p);             // ean_upc.cpp
char* c39_direct(const char16_t* t, qsizetype n, bool reserves, bool controle, char16_t start_stop,
                 char* p);                                                               // code39.cpp
char* c128_o_direct(const char16_t* t, qsizetype n, bool reserves, plateforme::encodage sortie,
                    char* p);                                                            // code128_optimise.cpp
// Whether c128_o_direct writes that output encoding (UTF-8 and the single-byte ones).
bool c128_o_direct_possible(plateforme::encodage sortie);

// The codings with a shortcut; the registry gives each coding's.
enum class raccourci : uint8_t { aucun, ean13, c39, c128_o };

// The shortcut of one job's settings, built once per thread and job.
class voie_directe {
public:
    voie_directe() = default;   // takes nothing
    // sortie: the encoding of the results; the shortcut writes UTF-8, MacRoman and Windows
    // Latin-1.
    voie_directe(int64_t numero_codage, bool reserves, int64_t controle, const QString& speciale,
                 plateforme::encodage sortie);

    // Appends the separator and the datum's data to print in the output encoding; false, with
    // the output as it was, when the datum needs the full encoder.
    bool ajoute(QByteArrayView separateur, QStringView donnee, QByteArray& sortie) const;

private:
    raccourci sorte_ = raccourci::aucun;
    plateforme::encodage sortie_ = plateforme::encodage::utf8;
    bool reserves_ = false;
    bool controle_ = false;
    char16_t start_stop_ = 0;
};

} // namespace transcription_bibliotheque::interne
