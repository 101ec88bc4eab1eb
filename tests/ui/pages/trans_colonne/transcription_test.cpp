// The column transcription on the batch engine against the transcriber object line by line, the
// line ends inside values, empty lines, and the final report and pasted-cell texts.
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/ui/pages/trans_colonne/transcription_colonne.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/texte.h"

#include <gtest/gtest.h>

#include <atomic>

#include "outils.h"

using namespace trans_colonne;

namespace {

constexpr int64_t ean_13 = 1;
constexpr int64_t code_128_a = 9;

classe_objet_transcripteur transcripteur(int64_t codage)
{
    classe_objet_transcripteur t;
    t.init_numero_codage = codage;
    t.init_erreur_si_vierge = false;
    t.init_erreurs_simplifiees = false;
    return t;
}

// What the page must show for a value: the object's result, an error made one line.
std::pair<QString, bool> attendu(int64_t codage, const QString& v)
{
    classe_objet_transcripteur t = transcripteur(codage);
    const bool ok = t.transcrit(v);
    QString r = t.retour_chaine_resultat;
    if (!ok)
        r.replace(bibliotheque::eol(1), QStringLiteral(" "));
    return {r, ok};
}

colonne_textes colonne_de(const QStringList& valeurs)
{
    colonne_textes colonne;
    for (const QString& v : valeurs)
        colonne.append(v);
    return colonne;
}

} // namespace

TEST(ColumnTranscription, BatchEngineGivesWhatTheTranscriberGivesLineByLine)
{
    const QStringList valeurs{"590123412345", "", "12", "ABC", "4006381333931", "", "978020137962", "1x3"};
    const resultat_transcription r = transcrit_colonne(transcripteur(ean_13), fins_sans_objet, colonne_de(valeurs), 0);
    ASSERT_EQ(r.a_imprimer.size(), valeurs.size());
    ASSERT_EQ(r.mentions.size(), valeurs.size());
    QList<int64_t> erreurs;
    for (qsizetype i = 0; i < valeurs.size(); ++i) {
        SCOPED_TRACE(valeurs[i].toStdString());
        if (valeurs[i].isEmpty()) {
            EXPECT_TRUE(r.a_imprimer[i].isEmpty());
            EXPECT_TRUE(r.mentions[i].isEmpty());
            continue;
        }
        const auto [texte, ok] = attendu(ean_13, valeurs[i]);
        EXPECT_EQ(r.a_imprimer[i], texte);
        EXPECT_EQ(r.mentions[i], ok ? QString() : mention_erreur);
        EXPECT_FALSE(r.a_imprimer[i].contains(QLatin1Char('\n')));
        if (!ok) {
            erreurs << i;
            // The complete wording, not the engine's one-line form.
            EXPECT_FALSE(r.a_imprimer[i].startsWith(u"Error: "));
        }
    }
    EXPECT_EQ(r.indices_erreurs, erreurs);
    EXPECT_EQ(erreurs.size(), 3);
    EXPECT_EQ(r.vierges, 2);
}

// The page takes the longest datum every channel takes: one more character, or a 9000-character
// value, is a length error on every line ending.
TEST(ColumnTranscription, LongestDatumIsTheSameAsOnEveryChannel)
{
    constexpr int64_t code_128_b = 10;
    const qsizetype borne = plateforme::longueur_max_donnee;
    const QStringList valeurs{QString(borne, u'B'), QString(borne + 1, u'B'), QString(9000, u'B'), "AB"};
    const QString longueur = QStringLiteral("The number of chars of the data to code isn't allowed by the setted coding!");
    for (const int64_t codage : {code_128_b, code_128_a}) {
        for (const fins_de_ligne fins : {fins_sans_objet, fins_interdites, fins_a_retirer, fins_codees}) {
            if ((codage == code_128_b) != (fins == fins_sans_objet))
                continue;
            SCOPED_TRACE(QStringLiteral("coding %1, line ends %2").arg(codage).arg(int(fins)).toStdString());
            const resultat_transcription r = transcrit_colonne(transcripteur(codage), fins, colonne_de(valeurs), 0);
            ASSERT_EQ(r.a_imprimer.size(), valeurs.size());
            EXPECT_EQ(r.indices_erreurs, (QList<int64_t>{1, 2}));
            EXPECT_EQ(r.a_imprimer[1], longueur);
            EXPECT_EQ(r.a_imprimer[2], longueur);
            classe_objet_transcripteur t = transcripteur(codage);
            QString imprimer;
            EXPECT_TRUE(transcrit_valeur(t, fins, valeurs[0], imprimer));
            EXPECT_EQ(r.a_imprimer[0], imprimer);
        }
    }
}

TEST(ColumnTranscription, LineEndsInsideAValueFollowTheOption)
{
    const QString v = QStringLiteral("AB\rC");
    const colonne_textes colonne = colonne_de({v});
    {
        const resultat_transcription r = transcrit_colonne(transcripteur(code_128_a), fins_interdites, colonne, 0);
        classe_objet_transcripteur t = transcripteur(code_128_a);
        QString s;
        QString message = t.message_erreur_complet(2, 3, s);
        message.replace(bibliotheque::eol(1), QStringLiteral(" "));
        EXPECT_EQ(r.a_imprimer.value(0), message);
        EXPECT_EQ(r.mentions[0], mention_erreur);
        EXPECT_TRUE(message.contains(u"3"));
    }
    {
        const resultat_transcription r = transcrit_colonne(transcripteur(code_128_a), fins_a_retirer, colonne, 0);
        EXPECT_EQ(r.a_imprimer.value(0), attendu(code_128_a, QStringLiteral("ABC")).first);
        EXPECT_TRUE(r.mentions[0].isEmpty());
    }
    {
        const resultat_transcription r = transcrit_colonne(transcripteur(code_128_a), fins_codees, colonne, 0);
        EXPECT_EQ(r.a_imprimer.value(0), attendu(code_128_a, v).first);
    }
    // A first character CR names position 1.
    classe_objet_transcripteur t = transcripteur(code_128_a);
    QString imprimer;
    EXPECT_FALSE(transcrit_valeur(t, fins_interdites, QStringLiteral("\rAB"), imprimer));
    QString s;
    QString message = t.message_erreur_complet(2, 1, s);
    message.replace(bibliotheque::eol(1), QStringLiteral(" "));
    EXPECT_EQ(imprimer, message);
}

TEST(ColumnTranscription, LineEndTreatmentComesFromTheCodingAndTheOptionTag)
{
    EXPECT_EQ(fins_pour(1, QString()), fins_sans_objet);
    EXPECT_EQ(fins_pour(8, QString()), fins_interdites);
    EXPECT_EQ(fins_pour(9, QString(QChar(0))), fins_a_retirer);
    EXPECT_EQ(fins_pour(9, QStringLiteral("\r\n")), fins_codees);
    EXPECT_EQ(fins_pour(10, QStringLiteral("\n")), fins_sans_objet);
    // Only Code 128 and its set A code line ends; the tag means nothing to any other coding.
    for (int64_t n = -1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        const bool fins = n == 8 || n == 9;
        EXPECT_EQ(fins_pour(n, QString()), fins ? fins_interdites : fins_sans_objet);
        EXPECT_EQ(fins_pour(n, QStringLiteral("\r")), fins ? fins_codees : fins_sans_objet);
    }
}

TEST(ColumnReport, HeadingAndSentencesAsTheStepsWent)
{
    EXPECT_EQ(rapport_initie(action_colonne::importer_transcrire),
              QStringLiteral("Transcribe a column, final report: import the clipboard, then transcribe")
                  + bibliotheque::eol(2));
    const QString fin = bibliotheque::eol(1);
    struct cas {
        action_colonne action;
        comptes_colonne c;
        QString attendu;
    };
    const QString t = QStringLiteral("Operation performed in 1.0 second");
    const cas table[] = {
        // The worked example: one sentence for the whole chain.
        {action_colonne::importer_transcrire_exporter, {12, 2, false, 12, 2, 1, 12, 2, 1},
         t + fin + fin + "12 lines were imported then transcribed then exported, including:" + fin
             + "- 2 were detected empty" + fin + "- one was detected with a transcribing error"},
        {action_colonne::transcrire, {1, 0, false, 1, 0, 1, 0, 0, 0},
         t + fin + fin + "One line was transcribed, including:" + fin + "- one was detected with a transcribing error"},
        // Stopped during the transcription: two sentences, an empty line between them.
        {action_colonne::importer_transcrire, {100, 0, false, 40, 0, 0, 0, 0, 0},
         t + fin + fin + "100 lines were imported" + fin + fin
             + "40 lines were transcribed (amount limited by operator cancel)"},
        {action_colonne::importer_transcrire, {30, 0, true, 0, 0, 0, 0, 0, 0},
         t + fin + fin + "30 lines were imported (amount limited by operator cancel)" + fin + fin
             + "0 lines were transcribed (amount limited by operator cancel)"},
        // Three different counts: three lines under one another.
        {action_colonne::importer_transcrire_exporter, {10, 0, false, 8, 0, 0, 5, 0, 0},
         t + fin + fin + "10 lines were imported" + fin
             + "8 lines were transcribed (amount limited by operator cancel)" + fin
             + "5 lines were exported (amount limited by operator cancel)"},
        {action_colonne::vider, {}, t},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(libelle(c.action).toStdString());
        EXPECT_EQ(rapport_colonne(c.action, c.c, QStringLiteral("1.0 second")), c.attendu);
    }
}

TEST(ColumnCells, PastedValueIsOneValueWithoutItsOuterQuotes)
{
    const std::pair<const char*, const char*> table[] = {
        {"abc\r\n\n\r", "abc"},
        {"a\r\nb\nc", "a\rb\rc"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"\"abc", "\"abc"},
        {"\"", ""},
        {"\"a\"\r\n", "a"},
    };
    for (const auto& [entree, sortie] : table) {
        SCOPED_TRACE(entree);
        EXPECT_EQ(valeur_collee(QString::fromUtf8(entree)), QString::fromUtf8(sortie));
    }
}

// The page's compact columns: every line as the line-by-line transcription gives it, for each
// treatment of the line ends, from the first line or from a later one, and a stop that keeps
// only whole lines.
TEST(CompactColumn, TranscribedOnTheEngineLineByLine)
{
    const QStringList valeurs{"590123412345", "", "12", "AB\rC", "\r\r", "4006381333931", "", "ABC",
                              "978020137962", "1x3", "\xc3\xa9t\xc3\xa9", "", "\"Q\"", "Z\r"};
    const colonne_textes colonne = colonne_de(valeurs);
    ASSERT_EQ(colonne.size(), valeurs.size());
    for (const int64_t codage : {ean_13, code_128_a}) {
        for (const fins_de_ligne fins : {fins_sans_objet, fins_interdites, fins_a_retirer, fins_codees}) {
            for (const qsizetype debut : {qsizetype(0), qsizetype(5)}) {
                SCOPED_TRACE(QStringLiteral("coding %1, line ends %2, from %3").arg(codage).arg(int(fins)).arg(debut).toStdString());
                const resultat_transcription r = transcrit_colonne(transcripteur(codage), fins, colonne, debut);
                ASSERT_EQ(r.a_imprimer.size(), valeurs.size() - debut);
                ASSERT_EQ(r.mentions.size(), valeurs.size() - debut);
                EXPECT_FALSE(r.arret);
                QList<int64_t> erreurs;
                int64_t vierges = 0;
                for (qsizetype i = debut; i < valeurs.size(); ++i) {
                    SCOPED_TRACE(i);
                    classe_objet_transcripteur t = transcripteur(codage);
                    QString imprimer;
                    const bool ok = transcrit_valeur(t, fins, valeurs[i], imprimer);
                    EXPECT_EQ(r.a_imprimer[i - debut], imprimer);
                    EXPECT_EQ(r.mentions[i - debut], ok ? QString() : mention_erreur);
                    if (!ok)
                        erreurs << i;
                    vierges += valeurs[i].isEmpty();
                }
                EXPECT_EQ(r.indices_erreurs, erreurs);
                EXPECT_EQ(r.vierges, vierges);
            }
        }
    }

    // Stopped from the start: nothing; a stop during a large column keeps whole lines in order.
    std::atomic<bool> arret{true};
    EXPECT_EQ(transcrit_colonne(transcripteur(ean_13), fins_sans_objet, colonne, 0, &arret).a_imprimer.size(), 0);
    colonne_textes grande;
    for (int i = 0; i < 200000; ++i)
        grande.append(QString::number(400638133393LL + i));
    arret = false;
    const resultat_transcription r = transcrit_colonne(transcripteur(ean_13), fins_sans_objet, grande, 0, &arret,
                                                       [&](int64_t lignes) {
                                                           if (lignes >= 50000)
                                                               arret = true;
                                                       });
    EXPECT_TRUE(r.arret);
    EXPECT_LT(r.a_imprimer.size(), 200000);
    EXPECT_EQ(r.mentions.size(), r.a_imprimer.size());
    for (qsizetype i = 0; i < r.a_imprimer.size(); i += 997)
        ASSERT_EQ(r.a_imprimer[i], attendu(ean_13, grande[i]).first) << i;
}

TEST(CompactColumn, TextsKeptInOneBuffer)
{
    colonne_textes c;
    c.append(QStringLiteral("un"));
    c.append(QString());
    c.append(QStringLiteral("tr\u00e8s"));
    EXPECT_EQ(c.size(), 3);
    EXPECT_EQ(c[0], u"un");
    EXPECT_TRUE(c[1].isEmpty());
    EXPECT_EQ(c[2], u"tr\u00e8s");
    EXPECT_TRUE(c[3].isEmpty());
    // A longer or shorter text in the middle moves the ones after it.
    c.remplace(0, QStringLiteral("premier"));
    c.remplace(1, QStringLiteral("2"));
    EXPECT_EQ(c[0], u"premier");
    EXPECT_EQ(c[1], u"2");
    EXPECT_EQ(c[2], u"tr\u00e8s");
    colonne_textes d;
    d.append(QStringLiteral("quatre"));
    c.append(std::move(d));
    EXPECT_EQ(c.size(), 4);
    EXPECT_EQ(c[3], u"quatre");
    c.tronque(2);
    EXPECT_EQ(c.size(), 2);
    EXPECT_EQ(c.taille_octets(), 8);
    // A long text shows its beginning, an ellipsis after it.
    c.append(QString(5000, QChar(0x00e9)));
    EXPECT_EQ(c.apercu(2, 100), QString(100, QChar(0x00e9)) + QChar(0x2026));
    EXPECT_EQ(c.apercu(0, 100), u"premier");
    c.clear();
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(c.taille_octets(), 0);

    colonne_mentions m;
    m.append(false);
    m.append(true);
    EXPECT_EQ(m[0], QString());
    EXPECT_EQ(m[1], mention_erreur);
    m.definit(0, true);
    EXPECT_TRUE(m.erreur(0));
    EXPECT_FALSE(m.erreur(5));
}
