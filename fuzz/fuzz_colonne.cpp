// Arbitrary clipboard text through the transcribe-column page's parser, then the protected text
// export of the page's columns of its values read back by the same parser. Byte 0 chooses UTF-8 or UTF-16 for the rest. A failure
// keeps no value; a success keeps no empty value at the end and counts its empty values; the
// protected export brings every value back, a value with nothing to protect (no quote, tab or
// line end) with the quotes a spreadsheet would have dropped, the last one without them.
#include "quorvane/ui/pages/trans_colonne/exportation.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"

#include <cstddef>
#include <cstdint>

using namespace trans_colonne;

namespace {

QStringList liste(const colonne_textes& c)
{
    QStringList l;
    for (qsizetype i = 0; i < c.size(); ++i)
        l << c.value(i);
    return l;
}

bool a_proteger(const QString& v)
{
    for (const QChar c : v)
        if (c == QLatin1Char('"') || c == QChar(9) || c == QChar(13))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool utf16 = data[0] & 1;
    const char* p = reinterpret_cast<const char*>(data + 1);
    const qsizetype n = qsizetype(size - 1);
    const QString texte = utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(p), n / 2)
                                : QString::fromUtf8(p, n);
    // As the page takes the clipboard's text: in UTF-8 (a lone surrogate becomes a replacement
    // character).
    const resultat_import_compact r = importer_colonne_utf8(texte.toUtf8());
    if (r.echec != echec_import::aucun) {
        // Only a second column keeps values: those read before it, the last one not empty.
        const bool colonnes = r.echec == echec_import::plusieurs_colonnes_debut
            || r.echec == echec_import::plusieurs_colonnes_valeur;
        if (message_echec(r.echec).isEmpty() || r.import_restreint || (!colonnes && !r.valeurs.isEmpty()))
            __builtin_trap();
        const QStringList avant = liste(r.valeurs);
        if (!avant.isEmpty() && (avant.last().isEmpty() || avant.count(QString()) != r.nbLignesImporteesVierges))
            __builtin_trap();
        return 0;
    }
    const QStringList lus = liste(r.valeurs);
    if (lus.isEmpty() || lus.last().isEmpty() || r.import_restreint)
        __builtin_trap();
    if (lus.count(QString()) != r.nbLignesImporteesVierges)
        __builtin_trap();

    // The columns as the page keeps them, no line in error.
    colonne_textes valeurs;
    colonne_mentions mentions;
    for (const QString& v : lus) {
        valeurs.append(v);
        mentions.append(false);
    }
    parametres_export pe;
    pe.protection_texte = true;
    const bilan_export b = exporter_colonne(pe, valeurs, mentions, valeurs.size());
    if (!b.contenu || b.nbLignesExportees != lus.size())
        __builtin_trap();
    const resultat_import_compact relu = importer_colonne_utf8(texte_utf8(*b.contenu));
    if (relu.echec != echec_import::aucun || relu.valeurs.size() != lus.size())
        __builtin_trap();
    for (qsizetype i = 0; i < lus.size(); ++i) {
        const QString v = valeurs.value(i);
        if (v != lus[i])
            __builtin_trap();
        const bool dernier = i + 1 == lus.size();
        QString attendu;
        if (v.isEmpty())
            attendu = QStringLiteral("\" \"");
        else if (a_proteger(v) || dernier)
            attendu = v;
        else
            attendu = QLatin1Char('"') + v + QLatin1Char('"');
        if (relu.valeurs.value(i) != attendu)
            __builtin_trap();
    }

    for (int f = 1; f <= 4; ++f) {
        parametres_export d;
        d.format = enum_formats(f);
        d.police = QStringLiteral("EanQ36L");
        d.corps = 36;
        const bilan_export doc = exporter_colonne(d, valeurs, mentions, valeurs.size());
        if (!doc.contenu || (doc.contenu->rtf.isEmpty() && doc.contenu->html.isEmpty()))
            __builtin_trap();
    }
    return 0;
}
