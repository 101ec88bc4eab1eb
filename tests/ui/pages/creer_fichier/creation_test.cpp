// Runs of the create-file worker: the rows written, the questions asked, the report, the value
// remembered, and the file published only when complete.
#include "quorvane/ui/pages/creer_fichier/creation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "outils.h"

#include <vector>

using namespace creer_fichier;
using ArrayPartageStream::protection_guillemets;
using ArrayPartageStream::type_mot;

namespace {

constexpr int64_t ean_8 = 2;

// One run with scripted answers; the file is read back as UTF-8 records split on LF and tabs.
struct essai {
    QTemporaryDir dossier;
    parametres_creation p;
    QList<bool> reponses;   // taken in order (true: "Go on" or "OK"); false once used up (the keyboard)
    QList<question> questions;
    std::atomic<bool> arret{false};
    std::function<void(int64_t)> apres_ligne;
    std::vector<std::pair<int64_t, int64_t>> progres;
    std::vector<bool> fichier_visible_pendant;   // at each progress call
    resultat_creation r;

    essai(const QString& gauche, const QString& variable, const QString& droite, uint64_t increment,
          int64_t lignes, int64_t codage)
    {
        modele_creer_fichier m;
        m.increment = increment;
        m.nb_lignes_a_creer = lignes;
        m.maj_saisie(gauche, variable, droite);
        m.objet_transcripteur = transcripteur(codage);
        p = m.parametres_run(dossier.filePath(QStringLiteral("Quorvane_result.txt")), choix_sortie{}, type_mot::simple);
        p.sortie.codage = {plateforme::encodage::utf8, false};
    }
    void colonnes(colonnes_demandees c)
    {
        p.colonnes = numerote_colonnes(c, {true, true, true});
        p.types = types_colonnes(p.colonnes, type_mot::simple);
    }
    void lance()
    {
        liaisons_creation l;
        l.arret = &arret;
        l.progression = [this](int64_t valeur, int64_t maximum) {
            progres.emplace_back(valeur, maximum);
            fichier_visible_pendant.push_back(QFile::exists(p.fichier));
            if (apres_ligne)
                apres_ligne(valeur);
        };
        l.demande = [this](const question& q) {
            questions.append(q);
            return !reponses.isEmpty() && reponses.takeFirst();
        };
        l.duree = [] { return QStringLiteral("1.0 second"); };
        r = creer_thread(p, l);
    }
    QByteArray octets() const
    {
        QFile f(p.fichier);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QList<QStringList> lignes() const
    {
        QList<QStringList> t;
        const QString texte = QString::fromUtf8(octets());
        if (texte.isEmpty())
            return t;
        for (const QString& l : texte.split(p.sortie.fin_ligne))
            t.append(l.split(QChar(char16_t(p.sortie.delimiteur))));
        return t;
    }
    int compte(genre_question g) const
    {
        int n = 0;
        for (const question& q : questions)
            n += q.genre == g;
        return n;
    }
};

// The transcription of one code, made apart from the run, to compare a row with.
classe_objet_transcripteur attendu(int64_t codage, const QString& code)
{
    classe_objet_transcripteur t = transcripteur(codage);
    t.transcrit(code);
    return t;
}

TEST(Creation, ThreeCorrectRowsRememberTheNextValueWithoutQuestion)
{
    essai e(QStringLiteral("123"), QStringLiteral("456789012"), QString(), 1, 3, ean_13);
    e.p.memoriser_derniere_valeur = true;
    e.lance();

    const auto l = e.lignes();
    ASSERT_EQ(l.size(), 3);
    const QStringList codes{QStringLiteral("123456789012"), QStringLiteral("123456789013"), QStringLiteral("123456789014")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(l[i].size(), 2);
        EXPECT_EQ(l[i][0], codes[i]);
        EXPECT_EQ(l[i][1], attendu(ean_13, codes[i]).retour_chaine_resultat);
    }
    EXPECT_FALSE(e.octets().endsWith('\n')) << "no end of line after the last row";
    EXPECT_EQ(e.r.valeur, 3);
    EXPECT_EQ(e.r.correctes, 3);
    EXPECT_EQ(e.r.valeur_variable_finale, u"456789015");

    ASSERT_EQ(e.questions.size(), 1);
    EXPECT_EQ(e.questions[0].genre, genre_question::ok_visu);
    EXPECT_EQ(e.questions[0].fichier, e.p.fichier);
    EXPECT_EQ(e.questions[0].texte, u"Creating a variable printing data file\n\nOperation performed in 1.0 second\n\n"
                                    u"3 lines were created correctly");
}

TEST(Creation, FileAppearsOnlyWhenComplete)
{
    essai e(QString(), QStringLiteral("1"), QString(), 1, 50, code_128_b);
    // An earlier file of that name stays whole until the new one replaces it.
    {
        QFile ancien(e.p.fichier);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("earlier result");
    }
    std::vector<QByteArray> vu;
    e.apres_ligne = [&](int64_t) { vu.push_back(e.octets()); };
    e.lance();
    ASSERT_FALSE(vu.empty());
    for (const QByteArray& b : vu)
        EXPECT_EQ(b, "earlier result");
    EXPECT_EQ(e.lignes().size(), 50);
    // Nothing but the result is left in the folder.
    EXPECT_EQ(QDir(e.dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Quorvane_result.txt"});
}

TEST(Creation, NoEarlierFileIsVisibleDuringTheRun)
{
    essai e(QString(), QStringLiteral("1"), QString(), 1, 20, code_128_b);
    e.lance();
    ASSERT_FALSE(e.fichier_visible_pendant.empty());
    for (bool visible : e.fichier_visible_pendant)
        EXPECT_FALSE(visible);
    EXPECT_TRUE(QFile::exists(e.p.fichier));
}

TEST(Creation, CancelKeepsTheRowsMadeAndAsksForTheRememberedValue)
{
    // "OK", "Cancel", then a dialog closed from the keyboard.
    for (const std::optional<bool> reponse : {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        essai e(QStringLiteral("123"), QStringLiteral("000000010"), QString(), 5, 10, ean_13);
        e.p.memoriser_derniere_valeur = true;
        e.apres_ligne = [&](int64_t v) {
            if (v == 2)
                e.arret = true;   // the Cancel button, while the second row is written
        };
        if (reponse)
            e.reponses = {*reponse};
        e.lance();
        SCOPED_TRACE(!reponse ? "keyboard" : *reponse ? "OK" : "Cancel");

        EXPECT_EQ(e.lignes().size(), 2);
        EXPECT_TRUE(e.r.arret);
        ASSERT_EQ(e.questions.size(), 1);
        EXPECT_EQ(e.questions[0].genre, genre_question::ok_annuler);
        EXPECT_TRUE(e.questions[0].texte.contains(u"2 lines were created correctly (amount limited by operator cancel)"));
        EXPECT_TRUE(e.questions[0].texte.endsWith(
            u"\n\nDo you want to register the last value computed, that is to say 000000020, despite the cancel?"));
        // "OK" takes the value after the last row written; anything else leaves the field.
        EXPECT_EQ(e.r.valeur_variable_finale, reponse.value_or(false) ? u"000000020" : u"");
    }
}

TEST(Creation, OneRefusedRowOfTenIsWrittenAndCounted)
{
    // EAN-8: seven digits take a check digit, the tenth row's eight digits carry a wrong one.
    essai e(QStringLiteral("123456"), QStringLiteral("1"), QString(), 1, 10, ean_8);
    e.colonnes({true, false, true});
    e.p.memoriser_derniere_valeur = true;
    e.reponses = {true};   // "OK"
    e.lance();

    const auto l = e.lignes();
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l[9][0], u"12345610");
    EXPECT_EQ(l[9][1], attendu(ean_8, QStringLiteral("12345610")).retour_chaine_resultat);
    EXPECT_TRUE(l[9][1].startsWith(u"Error: "));
    EXPECT_EQ(l[9].mid(2), (QStringList{QString(), QString()})) << "no extra outputs for a refused row";
    EXPECT_EQ(e.r.erreurs_transcription, 1);
    EXPECT_EQ(e.r.correctes, 9);
    EXPECT_EQ(e.compte(genre_question::annuler_poursuivre), 0);
    ASSERT_EQ(e.questions.size(), 1);
    const QString& q = e.questions[0].texte;
    EXPECT_TRUE(q.contains(u"10 lines were created, including:\n- 9 were correctly transcribed\n"
                           u"- one was detected with a transcribing error\n\n"));
    EXPECT_TRUE(q.endsWith(u"that is to say 11, despite the encountered error?"));
    EXPECT_EQ(e.r.valeur_variable_finale, u"11");
}

TEST(Creation, TwoRefusedRowsAskWithThePlural)
{
    essai e(QStringLiteral("123456"), QStringLiteral("1"), QString(), 1, 11, ean_8);
    e.p.memoriser_derniere_valeur = true;
    e.lance();
    ASSERT_EQ(e.questions.size(), 1);
    EXPECT_TRUE(e.questions[0].texte.endsWith(u", despite the encountered errors?"));
    EXPECT_TRUE(e.questions[0].texte.contains(u"- 2 were detected with a transcribing error"));
    EXPECT_TRUE(e.r.valeur_variable_finale.isEmpty()) << "a dialog closed from the keyboard keeps nothing";
}

TEST(Creation, StopOnErrorAsksAtTheRefusedThirdRow)
{
    // 98 and 99 make seven digits; 100 gives eight with a wrong check digit.
    essai e(QStringLiteral("12345"), QStringLiteral("98"), QString(), 1, 10, ean_8);
    e.p.arret_sur_erreur = true;
    e.reponses = {false};   // "Cancel"
    e.lance();

    ASSERT_GE(e.questions.size(), 1);
    EXPECT_EQ(e.questions[0].genre, genre_question::annuler_poursuivre);
    EXPECT_EQ(e.questions[0].texte, rapport_initie() + attendu(ean_8, QStringLiteral("12345100")).retour_chaine_resultat
                                        + QStringLiteral("\nin the 3rd created line!"));
    EXPECT_EQ(e.lignes().size(), 3) << "the refused row is written, then the run ends";
    EXPECT_TRUE(e.r.arret);
    EXPECT_TRUE(e.questions.last().texte.contains(u"(amount limited by operator cancel)"));

    essai suite(QStringLiteral("12345"), QStringLiteral("98"), QString(), 1, 10, ean_8);
    suite.p.arret_sur_erreur = true;
    for (int i = 0; i < 10; ++i)
        suite.reponses << true;   // "Go on"
    suite.lance();
    EXPECT_EQ(suite.lignes().size(), 10);
    EXPECT_FALSE(suite.r.arret);
    EXPECT_GE(suite.r.erreurs_transcription, 1);
    EXPECT_EQ(suite.compte(genre_question::annuler_poursuivre), suite.r.erreurs_transcription);
}

TEST(Creation, QuotesNeverCountsQuoteErrorsAndAsks)
{
    // The checks refuse such a constant; the worker still counts what the writer replaces.
    essai e(QStringLiteral("A,"), QStringLiteral("1"), QString(), 1, 3, code_128_b);
    e.p.sortie.delimiteur = 44;
    e.p.sortie.guillemets = protection_guillemets::jamais;
    e.p.arret_sur_erreur = true;
    e.reponses = {true, true, true};   // "Go on" three times
    e.lance();
    EXPECT_EQ(e.r.erreurs_guillemets, 3);
    EXPECT_EQ(e.r.correctes, 0);
    ASSERT_EQ(e.compte(genre_question::annuler_poursuivre), 3);
    EXPECT_EQ(e.questions[0].texte, rapport_initie() + QStringLiteral("Error: double quotes necessary in the 1st created line!"));
    for (const auto& ligne : e.lignes())
        EXPECT_EQ(ligne[0], u"Error: quotes needed");
    EXPECT_TRUE(e.questions.last().texte.contains(u"- 3 were detected with quotes errors"));
}

TEST(Creation, TabInAConstantIsQuotedInATabFile)
{
    essai e(QString(), QStringLiteral("1"), QStringLiteral("\tZ"), 1, 2, code_128);
    e.p.sortie.delimiteur = 9;
    e.p.sortie.guillemets = protection_guillemets::si_necessaire;
    e.lance();
    const QList<QByteArray> lignes = e.octets().split('\n');
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[0].startsWith("\"1\tZ\"\t")) << lignes[0].toStdString();
    EXPECT_EQ(lignes[0].count('\t'), 2) << "the record keeps its two columns";
}

TEST(Creation, ExtraColumnsCheckAndCaption)
{
    essai e(QStringLiteral("123"), QStringLiteral("456789012"), QString(), 1, 2, ean_13);
    e.colonnes({true, false, true});
    e.lance();
    const auto l = e.lignes();
    ASSERT_EQ(l.size(), 2);
    const auto t = attendu(ean_13, QStringLiteral("123456789013"));
    EXPECT_EQ(l[1], (QStringList{QStringLiteral("123456789013"), t.retour_chaine_resultat, t.retour_chaine_checksum,
                                 t.retour_chaine_legende}));
    EXPECT_FALSE(t.retour_chaine_checksum.isEmpty());
}

TEST(Creation, EncodingMarkAndEndOfLine)
{
    essai e(QStringLiteral("123"), QStringLiteral("456789012"), QString(), 1, 2, ean_13);
    e.p.sortie.codage = {plateforme::encodage::utf16le, true};
    e.p.sortie.fin_ligne = QStringLiteral("\r\n");
    e.p.sortie.delimiteur = 59;
    e.lance();
    const QByteArray b = e.octets();
    ASSERT_TRUE(b.startsWith("\xFF\xFE"));
    const QString texte = QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
    const QStringList lignes = texte.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[1].startsWith(u"123456789013;"));
}

TEST(Creation, WriteFailureShowsOnlyItsMessageAndRemembersNothing)
{
    essai e(QStringLiteral("123"), QStringLiteral("456789012"), QString(), 1, 3, ean_13);
    e.p.fichier = e.dossier.filePath(QStringLiteral("missing/folder/result.txt"));
    e.p.memoriser_derniere_valeur = true;
    e.lance();
    EXPECT_TRUE(e.r.erreur_ecriture);
    EXPECT_EQ(e.r.valeur, 0);
    EXPECT_TRUE(e.r.valeur_variable_finale.isEmpty());
    ASSERT_EQ(e.questions.size(), 1);
    EXPECT_EQ(e.questions[0].genre, genre_question::ok_visu);
    EXPECT_EQ(e.questions[0].texte, u"An error occurred while writing the file!\n\nThis file may already be opened by "
                                    u"another application?\n\nThe operation was aborted!\n\nCause: no such file or "
                                    u"directory.");
    EXPECT_FALSE(QFile::exists(e.p.fichier));
}

TEST(Creation, ProgressAtEachWholePercentOnly)
{
    essai e(QString(), QStringLiteral("1"), QString(), 1, 1000, code_128_b);
    e.lance();
    ASSERT_EQ(e.progres.size(), 101u);
    EXPECT_EQ(e.progres.front(), (std::pair<int64_t, int64_t>{0, 1000}));
    EXPECT_EQ(e.progres.back(), (std::pair<int64_t, int64_t>{1000, 1000}));
    EXPECT_EQ(e.lignes().size(), 1000);
}

TEST(Creation, StopBeforeTheFirstRowWritesAnEmptyFile)
{
    essai e(QString(), QStringLiteral("1"), QString(), 1, 5, code_128_b);
    e.arret = true;
    e.lance();
    EXPECT_EQ(e.r.valeur, 0);
    EXPECT_TRUE(QFile::exists(e.p.fichier));
    EXPECT_TRUE(e.octets().isEmpty());
    ASSERT_EQ(e.questions.size(), 1);
    // The file pages' shared report: no line is not "0 lines".
    EXPECT_TRUE(e.questions[0].texte.contains(u"No line was created correctly (amount limited by operator cancel)"));
}


// The same run made on the worker alone and with helper threads transcribing ahead.
struct paire {
    essai seul;
    essai aides;
    paire(const QString& gauche, const QString& variable, uint64_t increment, int64_t lignes, int64_t codage)
        : seul(gauche, variable, QString(), increment, lignes, codage)
        , aides(gauche, variable, QString(), increment, lignes, codage)
    {
        seul.p.fils = 1;
        aides.p.fils = 3;
    }
    template <class F>
    void pour_les_deux(F f)
    {
        f(seul);
        f(aides);
    }
};

TEST(CreationHelpers, LargeRunWrittenAsOnOneThread)
{
    paire d(QStringLiteral("123"), QStringLiteral("000000000"), 7, 20000, ean_13);
    d.pour_les_deux([](essai& e) {
        e.colonnes({true, true, true});
        e.lance();
    });
    EXPECT_EQ(d.aides.r.valeur, 20000);
    EXPECT_EQ(d.aides.r.correctes, d.seul.r.correctes);
    ASSERT_EQ(d.aides.octets().size(), d.seul.octets().size());
    EXPECT_TRUE(d.aides.octets() == d.seul.octets());
    const auto l = d.aides.lignes();
    ASSERT_EQ(l.size(), 20000);
    EXPECT_EQ(l[19999][0], u"123000139993");
}

TEST(CreationHelpers, StopMidRunKeepsWholeRowsInOrder)
{
    essai e(QStringLiteral("123"), QStringLiteral("000000000"), QString(), 1, 50000, ean_13);
    e.p.fils = 3;
    e.apres_ligne = [&](int64_t v) {
        if (v >= 10000)
            e.arret = true;
    };
    e.lance();
    EXPECT_TRUE(e.r.arret);
    const auto l = e.lignes();
    ASSERT_EQ(l.size(), e.r.valeur);
    ASSERT_LT(e.r.valeur, 50000);
    for (qsizetype i = 0; i < l.size(); ++i)
        ASSERT_EQ(l[i][0], QStringLiteral("123") + nombre_complete(uint64_t(i), 9)) << i;
}

TEST(CreationHelpers, QuestionsComeInRowOrder)
{
    // EAN-8: from the eleventh row on the codes have eight digits and most carry a wrong check
    // digit. Three rows are let through, the fourth refused row stops the run.
    paire d(QStringLiteral("123456"), QStringLiteral("0"), 1, 6000, ean_8);
    d.pour_les_deux([](essai& e) {
        e.p.arret_sur_erreur = true;
        e.p.memoriser_derniere_valeur = true;
        e.reponses = {true, true, true, false, true};   // "Go on" three times, "Cancel", "OK"
        e.lance();
    });
    ASSERT_EQ(d.aides.questions.size(), d.seul.questions.size());
    for (qsizetype i = 0; i < d.seul.questions.size() - 1; ++i)
        EXPECT_EQ(d.aides.questions[i].texte, d.seul.questions[i].texte);
    EXPECT_EQ(d.aides.compte(genre_question::annuler_poursuivre), 4);
    EXPECT_EQ(d.aides.r.valeur, d.seul.r.valeur);
    EXPECT_LT(d.aides.r.valeur, 100);
    EXPECT_TRUE(d.aides.octets() == d.seul.octets());
    EXPECT_EQ(d.aides.r.valeur_variable_finale, d.seul.r.valeur_variable_finale);
    EXPECT_FALSE(d.aides.r.valeur_variable_finale.isEmpty());
}

TEST(CreationHelpers, WriteFailureWithHelpersAsked)
{
    essai e(QStringLiteral("123"), QStringLiteral("000000000"), QString(), 1, 10000, ean_13);
    e.p.fils = 3;
    e.p.fichier = e.dossier.filePath(QStringLiteral("no/such/folder.txt"));
    e.lance();
    EXPECT_TRUE(e.r.erreur_ecriture);
    EXPECT_EQ(e.r.valeur, 0);
}

} // namespace
