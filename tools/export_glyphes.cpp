// Writes the glyph tables of the ten barcode font families as JSON, for the font build:
//   export_glyphes <output.json>
// {"EanQ": [{"c": code point, "e": elements, "l": caption, "v": no modules without caption},
// ...], ...}; a family whose table
// is empty is written as an empty list.
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>

using transcription_bibliotheque::famille_police;

namespace {
// A glyph that only carries its caption has no modules in the fonts without caption.
template <class G> bool vide_sans_legende(const G& g)
{
    if constexpr (requires { g.vide_sans_legende; })
        return g.vide_sans_legende;
    else
        return false;
}
// The caption of each Code 128 glyph in one set, found by the encoder itself: the glyph it
// writes after the start for a datum of one character (two digits in set C).
QJsonArray legendes_c128(int64_t codage, const QStringList& donnees)
{
    QJsonArray r;
    for (const QString& d : donnees) {
        classe_objet_transcripteur t;
        t.init_numero_codage = codage;
        if (!t.transcrit(d) || t.retour_chaine_resultat.size() < 3)
            continue;
        r.append(QJsonArray{static_cast<qint64>(t.retour_chaine_resultat.at(1).unicode()), d});
    }
    return r;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: export_glyphes <output.json>\n", stderr);
        return 2;
    }
    QJsonObject familles;
    for (famille_police f : {famille_police::EanQ, famille_police::UpcQ, famille_police::C128Q,
                             famille_police::Ean128Q, famille_police::C39Q, famille_police::CodQ,
                             famille_police::E25Q, famille_police::S25Q, famille_police::ItfQ,
                             famille_police::MsiQ}) {
        QJsonArray glyphes;
        for (const auto& g : transcription_bibliotheque::table_glyphes(f))
            glyphes.append(QJsonObject{{QStringLiteral("c"), static_cast<qint64>(g.caractere)},
                                       {QStringLiteral("e"), QString::fromStdString(g.elements)},
                                       {QStringLiteral("l"), g.legende},
                                       {QStringLiteral("v"), vide_sans_legende(g)}});
        familles.insert(QString::fromLatin1(transcription_bibliotheque::nom_famille(f)), glyphes);
    }
    QStringList a, b, c;
    for (char16_t ch = 0x20; ch <= 0x7E; ++ch) {
        if (ch <= 0x5F)
            a << QString(QChar(ch));
        b << QString(QChar(ch));
    }
    for (int v = 0; v < 100; ++v)
        c << QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    familles.insert(QStringLiteral("legendes_C128Q"),
                    QJsonObject{{QStringLiteral("A"), legendes_c128(9, a)},
                                {QStringLiteral("B"), legendes_c128(10, b)},
                                {QStringLiteral("C"), legendes_c128(11, c)}});
    QSaveFile sortie(QString::fromLocal8Bit(argv[1]));
    if (!sortie.open(QIODevice::WriteOnly)
        || sortie.write(QJsonDocument(familles).toJson(QJsonDocument::Indented)) < 0
        || !sortie.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
