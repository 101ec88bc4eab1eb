// Runs of the transcribe-file worker as a table of scenarios (encodings, delimiters, quoting,
// extra columns, errors, cancel), the records a run and the preview count, the checks before a
// run, and the cases where nothing already written may be lost (same file, unreadable data file,
// full disk).
#include "quorvane/ui/pages/trans_fichier/execution.h"
#include "quorvane/ui/pages/trans_fichier/previsu.h"
#include "quorvane/tests/support/cas_nommes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>

#include <csignal>
#include <sys/resource.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace trans_fichier;
using ArrayPartageStream::protection_guillemets;
using ArrayPartageStream::type_mot;

namespace {

constexpr int64_t ean_13 = 1;

classe_objet_transcripteur transcripteur(bool erreur_si_vierge = false)
{
    classe_objet_transcripteur t;
    t.init_numero_codage = ean_13;
    t.init_erreur_si_vierge = erreur_si_vierge;
    t.init_erreurs_simplifiees = true;
    return t;
}

// "<x>" is the data to print of x (or its error text), "<c:x>" its check characters, "<r:x>" the
// data really coded, "<l:x>" its caption: the cases check where the worker puts them, the encoder's own tests check them.
QString developpe(const QString& modele)
{
    static const QRegularExpression balise(QStringLiteral("<(c:|l:|r:)?([^>]*)>"));
    QString sortie;
    qsizetype fin = 0;
    auto it = balise.globalMatch(modele);
    while (it.hasNext()) {
        const auto m = it.next();
        sortie += modele.mid(fin, m.capturedStart() - fin);
        classe_objet_transcripteur t = transcripteur();
        t.transcrit(m.captured(2));
        sortie += m.captured(1) == u"c:" ? t.retour_chaine_checksum
                  : m.captured(1) == u"l:" ? t.retour_chaine_legende
                  : m.captured(1) == u"r:" ? t.retour_chaine_reelle
                                            : t.retour_chaine_resultat;
        fin = m.capturedEnd();
    }
    return sortie + modele.mid(fin);
}

QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(octets), octets.size());
}

struct essai {
    QTemporaryDir dossier;
    parametres_transcription p;
    QList<bool> reponses;   // taken in order (true: "Go on" or "OK"); false once used up
    QList<question> questions;
    std::atomic<bool> arret{false};
    std::function<void(int64_t)> a_chaque_pourcentage;
    resultat_transcription r;

    essai()
    {
        p.fichier_lecture = dossier.filePath(QStringLiteral("clients.csv"));
        p.fichier_ecriture = dossier.filePath(QStringLiteral("clients_result.txt"));
        p.codage_origine = plateforme::encodage::utf8;
        p.sortie.codage = {plateforme::encodage::utf8, false};
        p.sortie.guillemets = protection_guillemets::si_necessaire;
        p.objet_transcripteur = transcripteur();
    }
    void source(const QByteArray& octets) { ecrit(p.fichier_lecture, octets); }
    void lance()
    {
        liaisons_transcription l;
        l.arret = &arret;
        l.demande = [this](const question& q) {
            questions.append(q);
            return !reponses.isEmpty() && reponses.takeFirst();
        };
        l.duree = [] { return QStringLiteral("0 second"); };
        l.progression = [this](int64_t pc) {
            if (a_chaque_pourcentage)
                a_chaque_pourcentage(pc);
        };
        r = transcription_thread(p, l);
    }
    QString resultat(const char* codec = "utf8") const
    {
        const QByteArray b = lit(p.fichier_ecriture);
        return QString(codec) == u"utf16" ? QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()),
                                                                b.size() / 2)
                                          : QString::fromUtf8(b);
    }
};

constexpr auto ajoute = action_transcription::ajouter_colonne;
constexpr auto remplace = action_transcription::remplacer_colonne;

struct scenario {
    const char* nom;
    QByteArray source;
    plateforme::encodage codage_origine;
    int64_t delimiteur_origine;
    const char* colonne;
    action_transcription action;
    colonnes_demandees voulues;
    choix_sortie sortie;
    bool erreur_si_vierge;
    bool arret_sur_erreur;
    QList<bool> reponses;   // true: "Go on"; false: "Cancel"
    const char* attendu;   // the result file read as UTF-8, with the tags of developpe
    // Counts: correct, transcription errors, quote errors, empty, short.
    std::array<int64_t, 5> comptes;
    int64_t questions;
};
using essais::PrintTo;

constexpr plateforme::codage_texte utf8_sans_marque{plateforme::encodage::utf8, false};
const choix_sortie point_virgule_utf8{59, utf8_sans_marque, QStringLiteral("\n"),
                                      protection_guillemets::si_necessaire};

choix_sortie sortie_avec(int64_t delimiteur, protection_guillemets g, const char* fin = "\n")
{
    return {delimiteur, utf8_sans_marque, QString::fromUtf8(fin), g};
}

const std::vector<scenario>& scenarios()
{
    static const std::vector<scenario> s{
        {"AddColumnAfterTheSecondOfThree", "a;978020137962;c\nb;400638133393;d", plateforme::encodage::utf8, 59, "2",
         ajoute, {}, point_virgule_utf8, false, false, {},
         "a;978020137962;<978020137962>;c\nb;400638133393;<400638133393>;d", {2, 0, 0, 0, 0}, 0},
        {"ReplaceWithCheckAndCaptionBeforeTheNextColumn", "a;978020137962;c", plateforme::encodage::utf8, 59, "2",
         remplace, {true, false, true}, point_virgule_utf8, false, false, {},
         "a;<978020137962>;<c:978020137962>;<l:978020137962>;c", {1, 0, 0, 0, 0}, 0},
        {"AddWithAllThreeExtraColumns", "978020137962", plateforme::encodage::utf8, 0, "", ajoute, {true, true, true},
         sortie_avec(9, protection_guillemets::si_necessaire), false, false, {},
         "978020137962\t<978020137962>\t<c:978020137962>\t<r:978020137962>\t<l:978020137962>", {1, 0, 0, 0, 0}, 0},
        {"SingleColumnIgnoresTheColumnField", "978020137962\n", plateforme::encodage::utf8, 0, "7", remplace, {},
         point_virgule_utf8, false, false, {}, "<978020137962>", {1, 0, 0, 0, 0}, 0},
        {"EmptyLineKeptAndCountedEmpty", "978020137962\n\n400638133393", plateforme::encodage::utf8, 0, "", remplace,
         {}, point_virgule_utf8, false, false, {}, "<978020137962>\n\n<400638133393>", {2, 0, 0, 1, 0}, 0},
        {"EmptyLineIsAnErrorWhenAsked", "978020137962\n\n400638133393", plateforme::encodage::utf8, 0, "", remplace,
         {}, point_virgule_utf8, true, false, {}, "<978020137962>\n<>\n<400638133393>", {2, 1, 0, 0, 0}, 0},
        {"EmptyFirstRecordKeepsLinesAligned", "\n978020137962", plateforme::encodage::utf8, 0, "", remplace, {},
         point_virgule_utf8, false, false, {}, "\n<978020137962>", {1, 0, 0, 1, 0}, 0},
        {"ShortRecordCopiedUnchanged", "a;b\na;b;978020137962", plateforme::encodage::utf8, 59, "3", remplace, {},
         point_virgule_utf8, false, false, {}, "a;b\na;b;<978020137962>", {1, 0, 0, 0, 1}, 0},
        {"BadValueCarriesItsErrorWithoutQuestion", "abc;1\n978020137962;2", plateforme::encodage::utf8, 59, "1",
         ajoute, {true, false, false}, point_virgule_utf8, false, false, {},
         "abc;<abc>;;1\n978020137962;<978020137962>;<c:978020137962>;2", {1, 1, 0, 0, 0}, 0},
        {"BadValueGoOnKeepsRunning", "x\n978020137962\nabc", plateforme::encodage::utf8, 0, "", remplace, {},
         point_virgule_utf8, false, true, {true, true},
         "<x>\n<978020137962>\n<abc>", {1, 2, 0, 0, 0}, 2},
        {"BadValueCancelWritesItThenStops", "x\n978020137962", plateforme::encodage::utf8, 0, "", remplace, {},
         point_virgule_utf8, false, true, {false}, "<x>", {0, 1, 0, 0, 0}, 1},
        {"QuotedSourceFieldRequotedOnlyWhenIdem", "\"x y\",978020137962", plateforme::encodage::utf8, 44, "2",
         ajoute, {}, sortie_avec(59, protection_guillemets::idem_origine), false, false, {},
         "\"x y\";978020137962;<978020137962>", {1, 0, 0, 0, 0}, 0},
        {"FieldHoldingTheDelimiterIsQuotedIfNecessary", "\"x;y\",978020137962", plateforme::encodage::utf8, 44, "2",
         remplace, {}, sortie_avec(59, protection_guillemets::si_necessaire), false, false, {},
         "\"x;y\";<978020137962>", {1, 0, 0, 0, 0}, 0},
        {"NeverQuotesGivesAQuoteError", "\"x;y\",978020137962", plateforme::encodage::utf8, 44, "2", remplace, {},
         sortie_avec(59, protection_guillemets::jamais), false, true, {true},
         "Error: quotes needed;<978020137962>", {0, 0, 1, 0, 0}, 1},
        {"WindowsLatin1SourceReadAsSuch", "\xe9t\xe9|978020137962", plateforme::encodage::windows_latin1, 124, "2", remplace,
         {}, sortie_avec(9, protection_guillemets::toujours, "\r\n"), false, false, {},
         "\"\u00e9t\u00e9\"\t\"<978020137962>\"", {1, 0, 0, 0, 0}, 0},
        {"ByteOrderMarkWinsOverTheChosenEncoding", "\xef\xbb\xbf\xc3\xa9;978020137962\r\nb;400638133393\r\n",
         plateforme::encodage::macroman, 59, "2", remplace, {}, sortie_avec(59, protection_guillemets::si_necessaire, "\r\n"),
         false, false, {}, "\u00e9;<978020137962>\r\nb;<400638133393>", {2, 0, 0, 0, 0}, 0},
    };
    return s;
}

class Scenarios : public testing::TestWithParam<scenario> {};

TEST_P(Scenarios, ResultAndCounts)
{
    const scenario& s = GetParam();
    essai e;
    e.source(s.source);
    const verdict v = verifie_prepare_saisies({s.delimiteur_origine, QString::fromUtf8(s.colonne),
                                               s.action},
                                              s.voulues, {true, true, true});
    ASSERT_TRUE(v.ok) << v.message.toStdString();
    e.p.plan = v.plan;
    e.p.codage_origine = s.codage_origine;
    e.p.delimiteur_origine = s.delimiteur_origine;
    e.p.sortie = s.sortie;
    e.p.type_mots_symbologie = type_mot(transcription_partage::affecte_type_mots_symbologie(s.sortie.delimiteur));
    e.p.objet_transcripteur = transcripteur(s.erreur_si_vierge);
    e.p.arret_sur_erreur = s.arret_sur_erreur;
    e.reponses = s.reponses;
    e.lance();

    EXPECT_EQ(e.resultat(), developpe(QString::fromUtf8(s.attendu)));
    EXPECT_TRUE(e.r.publie);
    EXPECT_EQ(e.r.correctes, s.comptes[0]);
    EXPECT_EQ(e.r.erreurs_transcription, s.comptes[1]);
    EXPECT_EQ(e.r.erreurs_guillemets, s.comptes[2]);
    EXPECT_EQ(e.r.vides, s.comptes[3]);
    EXPECT_EQ(e.r.courtes, s.comptes[4]);
    qsizetype questions = 0;
    for (const question& q : e.questions)
        questions += q.genre == genre_question::annuler_poursuivre;
    EXPECT_EQ(questions, s.questions);
    // A report closes every run, except one the operator refused to go on with.
    const bool refuse = !s.reponses.isEmpty() && !s.reponses.last();
    EXPECT_EQ(e.r.rapport.isEmpty(), refuse);
}

INSTANTIATE_TEST_SUITE_P(TransFichier, Scenarios, testing::ValuesIn(scenarios()), essais::nom_du_cas());

TEST(TransFichierRun, QuestionsNameColumnAndLine)
{
    essai e;
    e.source("a;1\nb;2\nc;abc");
    e.p.delimiteur_origine = 59;
    e.p.plan = verifie_prepare_saisies({59, QStringLiteral("2"), action_transcription::ajouter_colonne}, {}, {}).plan;
    e.p.arret_sur_erreur = true;
    e.reponses = {true, true, true};   // "Go on" three times
    e.lance();
    ASSERT_EQ(e.questions.size(), 4);   // three questions, then the report
    EXPECT_TRUE(e.questions[2].texte.startsWith(rapport_initie()));
    EXPECT_TRUE(e.questions[2].texte.endsWith(QStringLiteral("in the 2nd record of the 3rd line of the file!")))
        << e.questions[2].texte.toStdString();
    EXPECT_EQ(e.questions[3].genre, genre_question::ok_visu);
    EXPECT_EQ(e.questions[3].fichier, e.p.fichier_ecriture);
    EXPECT_TRUE(e.r.rapport.contains(QStringLiteral("3 lines were processed, including:")));
    EXPECT_TRUE(e.r.rapport.contains(QStringLiteral("- 3 were detected with a transcribing error")));
}

TEST(TransFichierRun, PartialRunReadsExactlyItsLinesAndSaysSo)
{
    essai e;
    e.source("978020137962\n400638133393\n978020137962\n");
    e.p.plan = verifie_prepare_saisies({0, {}, remplace}, {}, {}).plan;
    e.p.nb_lignes_a_transcrire = 2;
    e.p.quantite_restreinte = true;
    e.lance();
    EXPECT_EQ(e.resultat(), developpe(QStringLiteral("<978020137962>\n<400638133393>")));
    EXPECT_TRUE(e.r.rapport.contains(QStringLiteral("2 lines were processed correctly (amount limited by operator cancel)")))
        << e.r.rapport.toStdString();
}

// A final line end closes the last record: nothing after it is a record, in a run as in the
// preview, so both show the source's lines one for one.
TEST(TransFichierRun, RunAndPreviewCountTheSameRecords)
{
    struct Cas { const char* nom; QByteArray source; int64_t enregistrements; };
    const Cas cas[] = {
        {"empty file", "", 0},
        {"one line end", "\n", 1},
        {"no final line end", "a", 1},
        {"final LF", "a\n", 1},
        {"final CR LF", "a\r\n", 1},
        {"final CR", "a\r", 1},
        {"empty last line", "a\n\n", 2},
        {"two lines", "a\nb\n", 2},
        {"delimiter alone", ";", 1},
        {"final delimiter then line end", "a;\n", 1},
        {"quoted line end", "\"a\nb\"\n", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        essai e;
        e.source(c.source);
        e.p.delimiteur_origine = 59;
        e.p.plan = verifie_prepare_saisies({59, QStringLiteral("1"), action_transcription::ajouter_colonne}, {}, {}).plan;
        e.lance();
        EXPECT_TRUE(e.r.publie);
        EXPECT_EQ(e.r.lus, c.enregistrements);
        const resultat_previsu apercu = lit_previsu({e.p.fichier_lecture, e.p.codage_origine, 59}, {});
        EXPECT_EQ(apercu.fin, enum_fin_previsu::fin_fichier);
        EXPECT_EQ(apercu.lus, c.enregistrements);
    }
}

TEST(TransFichierRun, CancelFinishesTheRecordInHandAndPublishesWhatWasDone)
{
    essai e;
    QByteArray source;
    for (int i = 0; i < 20000; ++i)
        source += "978020137962\n";
    e.source(source);
    e.p.plan = verifie_prepare_saisies({0, {}, remplace}, {}, {}).plan;
    e.a_chaque_pourcentage = [&](int64_t pc) {
        if (pc >= 10)
            e.arret = true;
    };
    e.lance();
    EXPECT_TRUE(e.r.publie);
    EXPECT_TRUE(e.r.quantite_restreinte);
    EXPECT_GT(e.r.lus, 0);
    EXPECT_LT(e.r.lus, 20000);
    const QStringList lignes = e.resultat().split(u'\n');
    EXPECT_EQ(lignes.size(), e.r.lus);
    EXPECT_EQ(lignes.last(), developpe(QStringLiteral("<978020137962>")));
    EXPECT_TRUE(e.r.rapport.contains(QStringLiteral("(amount limited by operator cancel)")));
}

TEST(TransFichierRun, DataFileCutWhileReadIsAReadErrorAndKeepsOnlyWholeRecords)
{
    // 20000 lines of 13 bytes; once the run is under way the file is cut in the middle of the
    // line that follows 7692 whole ones, past what the reader has already taken in.
    essai e;
    QByteArray source;
    for (int i = 0; i < 20000; ++i)
        source += "978020137962\n";
    e.source(source);
    e.p.plan = verifie_prepare_saisies({0, {}, remplace}, {}, {}).plan;
    constexpr qint64 coupe = 7692 * 13 + 9;
    bool coupee = false;
    e.a_chaque_pourcentage = [&](int64_t pc) {
        if (pc >= 1 && !coupee)
            coupee = QFile::resize(e.p.fichier_lecture, coupe);
    };
    e.lance();
    ASSERT_TRUE(coupee);
    EXPECT_TRUE(e.r.source_coupee);
    EXPECT_TRUE(e.r.erreur_lecture);
    EXPECT_EQ(e.r.rapport, rapport_initie() + message_erreur_lecture());
    // The records read whole are in the result, as after a stop; the cut one is not.
    EXPECT_TRUE(e.r.publie);
    EXPECT_TRUE(e.r.quantite_restreinte);
    EXPECT_EQ(e.r.lus, 7692);
    const QStringList lignes = e.resultat().split(u'\n');
    EXPECT_EQ(lignes.size(), 7692);
    EXPECT_EQ(lignes.last(), developpe(QStringLiteral("<978020137962>")));

    // A file cut exactly after a line end is a read error too.
    essai f;
    f.source(source);
    f.p.plan = e.p.plan;
    coupee = false;
    f.a_chaque_pourcentage = [&](int64_t pc) {
        if (pc >= 1 && !coupee)
            coupee = QFile::resize(f.p.fichier_lecture, 7692 * 13);
    };
    f.lance();
    ASSERT_TRUE(coupee);
    EXPECT_TRUE(f.r.erreur_lecture);
    EXPECT_EQ(f.r.lus, 7692);
}

TEST(TransFichierRun, UnreadableDataFileLeavesAnExistingResultUntouched)
{
    essai e;
    ecrit(e.p.fichier_ecriture, "precious");
    e.p.fichier_lecture = e.dossier.filePath(QStringLiteral("gone.csv"));
    e.lance();
    EXPECT_TRUE(e.r.erreur_lecture);
    EXPECT_FALSE(e.r.publie);
    EXPECT_EQ(lit(e.p.fichier_ecriture), QByteArray("precious"));
    EXPECT_EQ(e.r.rapport, rapport_initie() + message_erreur_lecture());
}

TEST(TransFichierRun, FullDiskIsReportedAndReplacesNothing)
{
    essai e;
    QByteArray source;
    for (int i = 0; i < 40000; ++i)
        source += "978020137962\n";
    e.source(source);
    ecrit(e.p.fichier_ecriture, "precious");
    e.p.plan = verifie_prepare_saisies({0, {}, action_transcription::ajouter_colonne}, {true, true, true}, {true, true, true}).plan;
    // The process may not grow a file past 64 KiB: the result's writes fail as on a full disk.
    rlimit avant{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &avant), 0);
    const auto ancien = std::signal(SIGXFSZ, SIG_IGN);
    rlimit petit = avant;
    petit.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &petit), 0);
    e.lance();
    setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, ancien);

    EXPECT_TRUE(e.r.erreur_ecriture);
    EXPECT_FALSE(e.r.publie);
    EXPECT_EQ(lit(e.p.fichier_ecriture), QByteArray("precious"));
    EXPECT_EQ(e.r.rapport, rapport_initie() + message_erreur_ecriture(EFBIG));
    EXPECT_TRUE(e.r.rapport.endsWith(u"The operation was aborted!\n\nCause: file too large.")) << e.r.rapport.toStdString();
    const QStringList restes = QDir(e.dossier.path()).entryList(QDir::Files);
    EXPECT_EQ(restes.size(), 2) << restes.join(u',').toStdString();   // no temporary file left behind
}

TEST(TransFichierChecks, SameFileIsRefusedEvenThroughALink)
{
    QTemporaryDir d;
    parametres_transcription p;
    p.sortie.codage = utf8_sans_marque;
    p.fichier_lecture = d.filePath(QStringLiteral("data.csv"));
    ecrit(p.fichier_lecture, "978020137962\n");
    p.fichier_ecriture = d.filePath(QStringLiteral("other.txt"));
    EXPECT_TRUE(refus_avant_run(p).isEmpty());
    ASSERT_TRUE(QFile::link(p.fichier_lecture, d.filePath(QStringLiteral("lien.csv"))));
    for (const QString& meme : {p.fichier_lecture, d.filePath(QStringLiteral("lien.csv")),
                                d.path() + QStringLiteral("/./data.csv")}) {
        p.fichier_ecriture = meme;
        EXPECT_TRUE(refus_avant_run(p).contains(QStringLiteral("cannot be the data file"))) << meme.toStdString();
    }
    EXPECT_EQ(lit(p.fichier_lecture), QByteArray("978020137962\n"));
}

TEST(TransFichierChecks, EndOfLineTheEncodingCannotCarryIsRefused)
{
    struct cas {
        plateforme::codage_texte codage;
        const char16_t* fin;
        bool refuse;
    };
    using enum plateforme::encodage;
    const cas table[] = {
        {{macroman, false}, u"\u2028", true},   {{windows_latin1, false}, u"\u2029", true},
        {{macroman, false}, u"\r\n", false},    {{windows_latin1, false}, u"\n", false},
        {{utf16le, true}, u"\u2028", false},    {{utf8, true}, u"\u2029", false},
    };
    for (const cas& c : table) {
        parametres_transcription p;
        p.sortie.codage = c.codage;
        p.sortie.fin_ligne = QString::fromUtf16(c.fin);
        const QString refus = refus_avant_run(p);
        EXPECT_EQ(!refus.isEmpty(), c.refuse) << options_fichier::texte_codage_final(c.codage).toStdString();
        // The refusal names the encoding by its row's caption.
        if (c.refuse) {
            EXPECT_TRUE(refus.contains(u'"' + options_fichier::texte_codage_final(c.codage) + u'"'));
        }
    }
}

TEST(TransFichierChecks, ColumnPlanAndMessages)
{
    const colonnes_demandees tout{true, true, true};
    verdict v = verifie_prepare_saisies({59, QString(), action_transcription::ajouter_colonne}, {}, {});
    EXPECT_FALSE(v.ok);
    EXPECT_TRUE(v.message.contains(QStringLiteral("must be specified")));
    v = verifie_prepare_saisies({59, QStringLiteral("0"), action_transcription::ajouter_colonne}, {}, {});
    EXPECT_FALSE(v.ok);
    EXPECT_TRUE(v.message.contains(QStringLiteral("cannot be zero")));
    v = verifie_prepare_saisies({9, QStringLiteral("007"), action_transcription::ajouter_colonne}, {}, {});
    EXPECT_EQ(v.plan.index_colonne_a_coder, 6);
    v = verifie_prepare_saisies({59, QStringLiteral("3"), remplace}, tout, tout);
    EXPECT_EQ(v.plan.index_colonne_codee, 2);
    EXPECT_EQ(v.plan.index_colonne_checksum, 3);
    EXPECT_EQ(v.plan.index_colonne_reel, 4);
    EXPECT_EQ(v.plan.index_colonne_legende, 5);
    EXPECT_EQ(v.plan.colonnes_a_ajouter, 123);
    v = verifie_prepare_saisies({44, QStringLiteral("1"), remplace}, tout,
                                {true, false, true});
    EXPECT_EQ(v.plan.index_colonne_checksum, 1);
    EXPECT_EQ(v.plan.index_colonne_reel, -1);
    EXPECT_EQ(v.plan.index_colonne_legende, 2);
    EXPECT_EQ(v.plan.colonnes_a_ajouter, 13);
    v = verifie_prepare_saisies({0, QStringLiteral("5"), action_transcription::ajouter_colonne}, {false, false, true}, tout);
    EXPECT_EQ(v.plan.index_colonne_codee, 1);
    EXPECT_EQ(v.plan.index_colonne_legende, 2);
    EXPECT_EQ(v.plan.colonnes_a_ajouter, 3);
}

TEST(TransFichierChecks, DefaultResultNameAndOrdinals)
{
    EXPECT_EQ(nom_resultat_defaut(QStringLiteral("/d/clients.csv")), QStringLiteral("clients_result"));
    EXPECT_EQ(nom_resultat_defaut(QStringLiteral("base.2024.txt")), QStringLiteral("base.2024_result"));
    EXPECT_EQ(nom_resultat_defaut(QStringLiteral("clients")), QStringLiteral("clients_result"));
    EXPECT_EQ(nom_resultat_defaut(QStringLiteral(".csv")), QStringLiteral("_result"));
    const std::pair<int64_t, const char*> ordinaux[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"},
                                                        {12, "th"}, {13, "th"}, {21, "st"}, {22, "nd"}, {111, "th"}};
    for (const auto& [n, s] : ordinaux)
        EXPECT_EQ(suffixe_ordinal(n), QString::fromUtf8(s)) << n;
}

TEST(TransFichierChecks, EncodingInForceFollowsTheByteOrderMark)
{
    QTemporaryDir d;
    const QString f = d.filePath(QStringLiteral("bom.txt"));
    ecrit(f, QByteArray("\xff\xfe" "a\0;\0b\0", 8));
    EXPECT_EQ(encodage_en_vigueur(f, plateforme::encodage::macroman, 59), plateforme::encodage::utf16le);
    ecrit(f, "abc");
    EXPECT_EQ(encodage_en_vigueur(f, plateforme::encodage::windows_latin1, 59), plateforme::encodage::windows_latin1);
    EXPECT_EQ(encodage_en_vigueur(d.filePath(QStringLiteral("none")), plateforme::encodage::macroman, 0),
              plateforme::encodage::macroman);
}

TEST(TransFichierChecks, EndOfLineRowsAllowedPerEncoding)
{
    // Encoding rows 0 Mac Roman, 1 Windows Latin 1, 2.. Unicode; end-of-line rows 0 LF, 1 CR, 2 CR LF.
    const auto permise = [](std::size_t codage, std::size_t fin) {
        return fin_ligne_permise(lignes_codage_final[codage].codage.enc, QStringView(lignes_fin_ligne[fin].etiquette));
    };
    EXPECT_TRUE(permise(0, 1));
    EXPECT_FALSE(permise(0, 2));
    EXPECT_TRUE(permise(1, 2));
    EXPECT_FALSE(permise(1, 0));
    for (std::size_t c = 2; c < lignes_codage_final.size(); ++c)
        for (std::size_t f = 0; f < lignes_fin_ligne.size(); ++f)
            EXPECT_TRUE(permise(c, f));
}

} // namespace
