#pragma once
// Test helpers shared by the encoder tests: one row type checked through the dispatcher, the
// outputs of one transcription, and libzint's symbol as an oracle.
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace aide_transcription {

// A UTF-8 text of the tables as a QString.
inline QString u(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Everything one transcription through the dispatcher gives back.
struct resultat {
    int64_t code = -1;
    int64_t position = -1;
    QString imprimer, reelle, legende, checksum;
};

inline resultat transcrit(int64_t codage, const plateforme::texte_donnee& donnees, bool reserves = false,
                          QString speciale = {}, int64_t controle = 0)
{
    resultat r;
    r.code = transcription_bibliotheque::QuorvaneBasic(codage, donnees, reserves, controle, speciale,
                                                       r.imprimer, r.reelle, r.legende, r.checksum,
                                                       r.position);
    return r;
}

// One row of an encoder table: the data (UTF-8) and options, then the expected error code,
// position and the four texts (all empty on an error). The special option, when the coding
// reads one, comes last.
struct cas_encodeur {
    const char* donnees;
    bool reserves;
    int64_t controle;
    int64_t code;
    int64_t position;
    const char* imprimer;
    const char* reelle;
    const char* legende;
    const char* checksum;
    const char* speciale = "";
};

// The data to print of a row with the quiet zone character `marge` on each side (an empty
// text stays empty).
inline std::string entre_marges(const char* imprimer, const char* marge)
{
    return *imprimer ? std::string(marge) + imprimer + marge : std::string();
}

// Transcribes the row's data in coding `codage` and compares all five results; the special
// option comes back as given, except in the coding that writes the identifier at fault in it.
inline void verifie(int64_t codage, const cas_encodeur& c, bool macroman = false)
{
    SCOPED_TRACE(std::string("«") + c.donnees + "» reserves " + std::to_string(c.reserves) + " controle "
                 + std::to_string(c.controle) + (macroman ? " MacRoman" : "")
                 + (*c.speciale ? std::string(" speciale «") + c.speciale + "»" : std::string()));
    QString speciale = QString::fromUtf8(c.speciale), imprimer, reelle, legende, checksum;
    int64_t position = -1;
    const int64_t code = transcription_bibliotheque::QuorvaneBasic(
        codage, plateforme::texte_donnee(c.donnees, macroman), c.reserves, c.controle, speciale,
        imprimer, reelle, legende, checksum, position);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(imprimer, QString::fromUtf8(c.imprimer));
    EXPECT_EQ(reelle, QString::fromUtf8(c.reelle));
    EXPECT_EQ(legende, QString::fromUtf8(c.legende));
    EXPECT_EQ(checksum, QString::fromUtf8(c.checksum));
    if (!transcription_bibliotheque::codage(codage)->identifiants_gs1) {
        EXPECT_EQ(speciale, QString::fromUtf8(c.speciale));
    }
}

struct symbole_zint {
    int code = 0;
    std::string texte;
    std::string modules;   // '1' bar, '0' space, first row
};

inline symbole_zint zint(int symbologie, int option_2, const QString& donnees)
{
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbologie;
    s->option_2 = option_2;
    const QByteArray octets = donnees.toUtf8();
    symbole_zint r;
    r.code = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(octets.constData()),
                             static_cast<int>(octets.size()));
    r.texte = reinterpret_cast<const char*>(s->text);
    if (s->rows > 0)
        for (int x = 0; x < s->width; ++x)
            r.modules += ((s->encoded_data[0][x >> 3] >> (x & 7)) & 1) ? '1' : '0';
    ZBarcode_Delete(s);
    return r;
}

} // namespace aide_transcription
