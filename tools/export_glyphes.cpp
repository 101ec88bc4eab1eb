// Writes the glyph tables of the ten barcode font families as JSON, for the font build:
//   export_glyphes <output.json>
// {"EanQ": [{"c": code point, "e": elements, "l": caption, "v": no modules without caption},
// ...], ...}; a family whose table
// is empty is written as an empty list.
#include "quorvane/transcription/codages.h"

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
    QSaveFile sortie(QString::fromLocal8Bit(argv[1]));
    if (!sortie.open(QIODevice::WriteOnly)
        || sortie.write(QJsonDocument(familles).toJson(QJsonDocument::Indented)) < 0
        || !sortie.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
