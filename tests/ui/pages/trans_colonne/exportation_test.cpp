// The column export: pure and protected text, RTF and HTML documents through the file writers,
// the private flavour, the counts and the stop request.
#include "quorvane/ui/pages/trans_colonne/exportation.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"

#include "quorvane/files/documents.h"
#include "quorvane/platform/codec.h"

#include <QMimeData>
#include <gtest/gtest.h>

#include "outils.h"

using namespace trans_colonne;

namespace {

// The lines as the page keeps them, and as lists for the expected values.
struct colonne {
    QStringList a_imprimer;
    QStringList mentions;
    colonne_textes textes;
    colonne_mentions erreurs;
    void ajoute(const QString& t, bool erreur = false)
    {
        a_imprimer << t;
        mentions << (erreur ? QStringLiteral("Error") : QString());
        textes.append(t);
        erreurs.append(erreur);
    }
    bilan_export exporte(const parametres_export& p, int64_t n = -1, const std::atomic<bool>* arret = nullptr,
                         const std::function<void(int64_t, int64_t)>& f = {}) const
    {
        return exporter_colonne(p, textes, erreurs, n < 0 ? textes.size() : n, arret, f);
    }
};

// The pure text of an export, as the clipboard gives it.
QString texte(const bilan_export& b)
{
    return QString::fromUtf8(texte_utf8(*b.contenu));
}

// The document the file writers make of the column's lines; none for the pure text.
QByteArray document_attendu(const colonne& c, const parametres_export& p)
{
    const bool tableau = p.format == enum_formats::rtf_tableau || p.format == enum_formats::html_tableau;
    sortie_rtf rtf(p.police, p.corps);
    sortie_html html(p.police, p.corps);
    for (qsizetype i = 0; i < c.a_imprimer.size(); ++i) {
        const bool erreur = !c.mentions[i].isEmpty();
        if (tableau) {
            rtf.ajoute_ligne_transcrire_colonne_tableau(c.a_imprimer[i], erreur);
            html.ajoute_ligne_transcrire_colonne_tableau(c.a_imprimer[i], erreur);
        } else {
            rtf.ajoute_ligne_transcrire_colonne_paragraphes(c.a_imprimer[i], erreur);
            html.ajoute_ligne_transcrire_colonne_paragraphes(c.a_imprimer[i], erreur);
        }
    }
    switch (p.format) {
    case enum_formats::rtf_paragraphes:
    case enum_formats::rtf_tableau: return rtf.resultat_colonne().toUtf8();
    case enum_formats::html_paragraphes:
    case enum_formats::html_tableau: return html.resultat_colonne().toUtf8();
    default: return {};
    }
}

parametres_export texte_pur(bool protege)
{
    parametres_export p;
    p.format = enum_formats::texte_pur;
    p.protection_texte = protege;
    return p;
}

TEST(ProtectedText, Lines)
{
    const std::pair<const char16_t*, const char16_t*> cas[] = {
        {u"", u"\" \""},
        {u"A", u"\"A\""},
        {u"a\"b", u"\"a\"\"b\""},           // inner quotes doubled
        {u"\"", u"\"\"\"\""},
        {u"x\ry", u"\"x\ry\""},             // line ends stay
        {u" ", u"\" \""},
    };
    for (const auto& [entree, sortie] : cas) {
        colonne c;
        c.ajoute(QString::fromUtf16(entree));
        EXPECT_EQ(texte(c.exporte(texte_pur(true))), QStringView(sortie));
    }
}

TEST(ProtectedText, ReadBackByTheImportAsTheSameValues)
{
    // Lines that need their quotes (inner quotes, a tab, a line end) come back whole through the
    // page's own import, as through a spreadsheet.
    const QStringList lignes{QStringLiteral("A\"B"), QStringLiteral("\"q\""), QStringLiteral("x\ty"),
                             QStringLiteral("a\rb")};
    colonne c;
    for (const QString& l : lignes)
        c.ajoute(l);
    const bilan_export b = c.exporte(texte_pur(true));
    ASSERT_TRUE(b.contenu);
    const resultat_import_compact r = importer_colonne_utf8(texte(b).toUtf8());
    EXPECT_EQ(r.echec, echec_import::aucun);
    EXPECT_EQ(liste(r.valeurs), lignes);
}

TEST(PureText, TwoLinesPlainAndProtected)
{
    colonne c;
    c.ajoute(QStringLiteral("A"));
    c.ajoute(QStringLiteral("B"));
    bilan_export b = c.exporte(texte_pur(false));
    ASSERT_TRUE(b.contenu);
    EXPECT_EQ(texte(b), u"A\nB");
    EXPECT_EQ(b.contenu->prive, "pure text format");
    EXPECT_TRUE(b.contenu->rtf.isEmpty());
    EXPECT_TRUE(b.contenu->html.isEmpty());
    b = c.exporte(texte_pur(true));
    EXPECT_EQ(texte(b), u"\"A\"\n\"B\"");
    EXPECT_EQ(b.nbLignesExportees, 2);
}

TEST(PureText, BlankAndErrorLines)
{
    colonne c;
    c.ajoute(QStringLiteral("X"));
    c.ajoute(QString());
    c.ajoute(QStringLiteral("Error: invalid char"), true);
    bilan_export b = c.exporte(texte_pur(false));
    EXPECT_EQ(texte(b), u"X\n\nError: invalid char") << "error lines go out unmarked";
    EXPECT_EQ(b.nbLignesExporteesErreur, 1);
    EXPECT_EQ(b.nbLignesExporteesVierges, 1);
    b = c.exporte(texte_pur(true));
    EXPECT_EQ(texte(b), u"\"X\"\n\" \"\n\"Error: invalid char\"");
}

TEST(PureText, OnlyTheTranscribedLines)
{
    colonne c;
    for (int i = 0; i < 5; ++i)
        c.ajoute(QString::number(i));
    const bilan_export b = c.exporte(texte_pur(false), 3);
    EXPECT_EQ(texte(b), u"0\n1\n2");
    EXPECT_EQ(b.nbLignesExportees, 3);
}

struct cas_document {
    enum_formats format;
    bool rtf;
    bool tableau;
};

TEST(Documents, SameBytesAsTheWritersAndThePrivateCaption)
{
    colonne c;
    c.ajoute(QStringLiteral("(abc)"));
    c.ajoute(QStringLiteral("Error: invalid char"), true);
    c.ajoute(QStringLiteral("\u00e9{x}"));
    const cas_document cas[] = {
        {enum_formats::rtf_paragraphes, true, false},
        {enum_formats::rtf_tableau, true, true},
        {enum_formats::html_paragraphes, false, false},
        {enum_formats::html_tableau, false, true},
    };
    for (const auto& d : cas) {
        parametres_export p;
        p.format = d.format;
        p.police = QStringLiteral("EanQ36L");
        p.corps = 36;
        const bilan_export b = c.exporte(p);
        SCOPED_TRACE(libelle_format(d.format).toStdString());
        ASSERT_TRUE(b.contenu);
        EXPECT_TRUE(texte(b).isEmpty()) << "no plain text with a document";
        EXPECT_EQ(b.contenu->prive, libelle_format(d.format).toUtf8());
        EXPECT_EQ(b.nbLignesExporteesErreur, 1);
        if (d.rtf) {
            EXPECT_EQ(b.contenu->rtf, document_attendu(c, p));
            EXPECT_TRUE(b.contenu->html.isEmpty());
            EXPECT_TRUE(b.contenu->rtf.contains("{\\f1\\fswiss Arial;}")) << "error font present";
        } else {
            EXPECT_EQ(b.contenu->html, document_attendu(c, p));
            EXPECT_TRUE(b.contenu->rtf.isEmpty());
            EXPECT_TRUE(b.contenu->html.contains("font-size: 36pt"));
            EXPECT_EQ(b.contenu->html.contains("<table>"), d.tableau);
        }
    }
}

TEST(Documents, NoErrorStyleWithoutErrorLines)
{
    colonne c;
    c.ajoute(QStringLiteral("x"));
    parametres_export p;
    p.format = enum_formats::rtf_paragraphes;
    p.police = QStringLiteral("C128Q24L");
    p.corps = 24;
    EXPECT_FALSE(c.exporte(p).contenu->rtf.contains("Arial"));
    p.format = enum_formats::html_tableau;
    EXPECT_FALSE(c.exporte(p).contenu->html.contains(".er"));
}

TEST(Formats, EachFormatHasItsOwnCaption)
{
    QStringList vus;
    for (int i = 0; i < 5; ++i) {
        const QString l = libelle_format(enum_formats(i));
        EXPECT_FALSE(l.isEmpty());
        EXPECT_FALSE(vus.contains(l)) << l.toStdString();
        vus << l;
    }
    EXPECT_EQ(libelle_format(enum_formats::texte_pur), u"pure text format");
    EXPECT_EQ(libelle_format(enum_formats::html_tableau), u"HTML table");
}

TEST(Stop, StoppedExportLeavesTheClipboardAlone)
{
    colonne c;
    for (int i = 0; i < 300; ++i)
        c.ajoute(QString::number(i), i % 7 == 0);
    std::atomic<bool> arret{false};
    const bilan_export b = c.exporte(texte_pur(true), -1, &arret, [&](int64_t valeur, int64_t) {
        if (valeur >= 100)
            arret = true;
    });
    EXPECT_TRUE(b.arret);
    EXPECT_FALSE(b.contenu);
    EXPECT_EQ(b.nbLignesExportees, 0);
    EXPECT_EQ(b.nbLignesExporteesErreur, 0);
}

TEST(Stop, ProgressAtEachWholePercent)
{
    colonne c;
    for (int i = 0; i < 1000; ++i)
        c.ajoute(QStringLiteral("d"));
    std::vector<std::pair<int64_t, int64_t>> vu;
    const bilan_export b = c.exporte(texte_pur(false), -1, nullptr, [&](int64_t v, int64_t m) { vu.emplace_back(v, m); });
    EXPECT_FALSE(b.arret);
    EXPECT_EQ(vu.size(), 101u);
    EXPECT_EQ(vu.back(), (std::pair<int64_t, int64_t>{1000, 1000}));
}

TEST(Stop, NothingTranscribedExportsAnEmptyColumn)
{
    colonne c;
    const bilan_export b = c.exporte(texte_pur(true));
    ASSERT_TRUE(b.contenu);
    EXPECT_TRUE(texte(b).isEmpty());
    EXPECT_EQ(b.nbLignesExportees, 0);
}

TEST(Clipboard, MimeDataOfEachFormat)
{
    colonne c;
    c.ajoute(QStringLiteral("A"));
    std::unique_ptr<QMimeData> d(donnees_mime(*c.exporte(texte_pur(false)).contenu));
    EXPECT_EQ(d->text(), u"A");
    EXPECT_EQ(d->data(type_prive), "pure text format");
    EXPECT_EQ(d->data(plateforme::type_texte_macroman), "A");
    EXPECT_EQ(contenu_presse_papier(d.get()), enum_contenu_presse_papier::export_page);

    parametres_export p;
    p.format = enum_formats::html_paragraphes;
    p.police = QStringLiteral("EanQ36L");
    p.corps = 36;
    d.reset(donnees_mime(*c.exporte(p).contenu));
    EXPECT_FALSE(d->hasText());
    EXPECT_TRUE(d->data(type_html).startsWith("<!DOCTYPE html>"));
    EXPECT_EQ(d->data(type_prive), "HTML paragraphs");
    EXPECT_FALSE(d->hasFormat(plateforme::type_texte_macroman));

    p.format = enum_formats::rtf_tableau;
    d.reset(donnees_mime(*c.exporte(p).contenu));
    EXPECT_FALSE(d->hasText());
    EXPECT_TRUE(d->data(type_rtf).startsWith("{\\rtf1"));
    EXPECT_EQ(d->data(type_prive), "RTF table");
    EXPECT_FALSE(d->hasFormat(plateforme::type_texte_macroman));
}

} // namespace

// Every format, protected or not, over lines with quotes, an empty line, an error and a line end:
// the documents the file writers make, the pure text with each line protected when asked, in each
// of the clipboard's flavours (in MacRoman too, as the create-one page's copy gives it); a stop
// leaves nothing to put on the clipboard.
TEST(CompactExport, EachFormatOnTheClipboard)
{
    colonne c;
    c.ajoute(QStringLiteral("4(006381|333%1>"));
    c.ajoute(QString());
    c.ajoute(QStringLiteral("Error: a \"quoted\" \u00e9rror"), true);
    c.ajoute(QStringLiteral("\"\""));
    c.ajoute(QStringLiteral("x\ry"));
    const QString protegees = QStringLiteral("\"4(006381|333%1>\"\n\" \"\n\"Error: a \"\"quoted\"\" \u00e9rror\"\n"
                                             "\"\"\"\"\"\"\n\"x\ry\"");
    for (const enum_formats f : {enum_formats::texte_pur, enum_formats::rtf_paragraphes, enum_formats::rtf_tableau,
                                 enum_formats::html_paragraphes, enum_formats::html_tableau}) {
        for (const bool protege : {false, true}) {
            SCOPED_TRACE(libelle_format(f).toStdString() + (protege ? " protected" : ""));
            parametres_export p = texte_pur(protege);
            p.format = f;
            p.police = QStringLiteral("EanQ36L");
            p.corps = 36;
            const bilan_export b = c.exporte(p);
            ASSERT_TRUE(b.contenu);
            EXPECT_EQ(b.nbLignesExportees, 5);
            EXPECT_EQ(b.nbLignesExporteesErreur, 1);
            EXPECT_EQ(b.nbLignesExporteesVierges, 1);
            const bool rtf = f == enum_formats::rtf_paragraphes || f == enum_formats::rtf_tableau;
            const bool pur = f == enum_formats::texte_pur;
            EXPECT_EQ(b.contenu->rtf, rtf ? document_attendu(c, p) : QByteArray());
            EXPECT_EQ(b.contenu->html, rtf || pur ? QByteArray() : document_attendu(c, p));
            EXPECT_EQ(b.contenu->prive, libelle_format(f).toUtf8());
            const QString attendu = !pur ? QString() : protege ? protegees : c.a_imprimer.join(QLatin1Char('\n'));
            std::unique_ptr<QMimeData> m(donnees_mime(*b.contenu));
            EXPECT_EQ(m->hasText(), pur);
            EXPECT_EQ(m->text(), attendu);
            EXPECT_EQ(m->data(QStringLiteral("text/plain")), attendu.toUtf8());
            // A text export offers every format of a plain text copy, the same list as the
            // create-one page's copy.
            const QStringList formats = pur ? plateforme::formats_texte + QStringList{type_prive}
                                            : QStringList{rtf ? type_rtf : type_html, type_prive};
            EXPECT_EQ(m->formats(), formats);
            EXPECT_EQ(m->data(plateforme::type_texte_utf8), pur ? attendu.toUtf8() : QByteArray());
            EXPECT_EQ(m->data(plateforme::type_texte_macroman),
                      pur ? plateforme::encode(attendu, plateforme::encodage::macroman) : QByteArray());
        }
    }
    std::atomic<bool> arret{true};
    const bilan_export b = c.exporte(texte_pur(true), -1, &arret);
    EXPECT_TRUE(b.arret);
    EXPECT_FALSE(b.contenu);
    EXPECT_EQ(b.nbLignesExportees, 0);
}

// The clipboard keeps the export as it was made: the column edited, cut or emptied afterwards
// changes nothing of what the clipboard gives.
TEST(CompactExport, ClipboardKeepsTheExportWhileTheColumnChanges)
{
    colonne_textes imprimer;
    colonne_mentions mentions;
    for (int i = 0; i < 1000; ++i) {
        imprimer.append(i % 100 == 7 ? QStringLiteral("Error: \"%1\"").arg(i) : QStringLiteral("O*0A63IB=dddjdb*"));
        mentions.append(i % 100 == 7);
    }
    std::unique_ptr<QMimeData> m;
    QByteArray attendu;
    {
        const bilan_export b = exporter_colonne(texte_pur(true), imprimer, mentions, imprimer.size());
        ASSERT_TRUE(b.contenu);
        attendu = texte_utf8(*b.contenu);
        m.reset(donnees_mime(*b.contenu));
    }
    EXPECT_TRUE(attendu.startsWith("\"O*0A63IB=dddjdb*\"\n"));
    EXPECT_TRUE(attendu.contains("\n\"Error: \"\"7\"\"\"\n"));
    EXPECT_EQ(attendu.count('\n'), 999);
    imprimer.remplace(0, QStringLiteral("autre"));
    imprimer.append(QStringLiteral("de plus"));
    EXPECT_EQ(m->data(QStringLiteral("text/plain")), attendu);
    imprimer.tronque(10);
    EXPECT_EQ(m->data(QStringLiteral("text/plain")), attendu);
    imprimer.clear();
    EXPECT_EQ(m->text(), QString::fromUtf8(attendu));
}

// The text made piece by piece gives the same bytes whatever the piece size: lines cut across
// pieces, empty lines, doubled quotes, a line longer than several pieces, and only the first
// lines when fewer are exported.
TEST(CompactExport, TextMadeInPiecesIsTheWholeText)
{
    const QList<QByteArray> lignes{"590123412345", "", "say \"4\"", QByteArray(5000, 'x') + '"', "\xc3\xa9t\xc3\xa9", ""};
    struct cas {
        const char* nom;
        bool protection;
        qsizetype nb_lignes;
    };
    const cas cas_[] = {
        {"protected", true, lignes.size()},
        {"plain", false, lignes.size()},
        {"first three protected", true, 3},
        {"none", true, 0},
    };
    for (const cas& k : cas_) {
        contenu_export c;
        for (const QByteArray& l : lignes)
            c.lignes.append(QByteArrayView(l));
        c.nb_lignes = k.nb_lignes;
        c.protection = k.protection;
        c.differe = true;
        QByteArray attendu;
        for (qsizetype i = 0; i < k.nb_lignes; ++i) {
            if (i > 0)
                attendu += '\n';
            QByteArray l = lignes[i];
            if (k.protection)
                l = l.isEmpty() ? QByteArray("\" \"") : '"' + l.replace("\"", "\"\"") + '"';
            attendu += l;
        }
        for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(7), qsizetype(4096), qsizetype(1) << 20}) {
            SCOPED_TRACE(std::string(k.nom) + ", pieces of " + std::to_string(piece));
            texte_par_morceaux t(c);
            EXPECT_EQ(t.taille(), attendu.size());
            QByteArray lu;
            QByteArray tampon(piece, Qt::Uninitialized);
            for (qsizetype n = t.lit(tampon.data(), piece); n > 0; n = t.lit(tampon.data(), piece)) {
                ASSERT_LE(n, piece);
                lu.append(tampon.constData(), n);
            }
            EXPECT_EQ(lu, attendu);
            EXPECT_EQ(texte_utf8(c), attendu);
        }
    }
    // A document export has no plain text.
    contenu_export c;
    c.rtf = "{\\rtf1 x}";
    texte_par_morceaux t(c);
    char octet = 0;
    EXPECT_EQ(t.taille(), 0);
    EXPECT_EQ(t.lit(&octet, 1), 0);
    EXPECT_TRUE(texte_utf8(c).isEmpty());
}
