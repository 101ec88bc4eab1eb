// The transcription parameter: reading it (instructions files, command line) and building it
// from the operator's options.
#include "quorvane/server/instructions.h"
#include "quorvane/server/parametre.h"
#include "quorvane/transcription/transcription.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using serveur::lit_parametre_transcription;
using serveur::options_transcription;
using serveur::parametre_transcription;

TEST(TranscriptionParameter, ReadingRefusesWhatBreaksARule)
{
    const char* invalides[] = {
        "", "P011", "p0110", "X0110", "P0010", "P2410", "P9910", "P0A10", "PA110",
        "P0120", "P01a0", "P011x", "P01 0", "P١١10" /* Arabic-Indic digits */,
    };
    for (const char* t : invalides) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(lit_parametre_transcription(QString::fromUtf8(t)).has_value());
    }
}

TEST(TranscriptionParameter, ReadingGivesTheValues)
{
    struct cas { const char* texte; parametre_transcription attendu; };
    const cas table[] = {
        {"P0309*", {3, false, 9, QStringLiteral("*")}},
        {"P0110", {1, true, 0, {}}},
        {"P2311", {23, true, 1, {}}},
        {"P1401bd", {14, false, 1, QStringLiteral("bd")}},
        {"P2010978", {20, true, 0, QStringLiteral("978")}},
        {"P0510 x y", {5, true, 0, QStringLiteral(" x y")}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.texte);
        const auto p = lit_parametre_transcription(QString::fromUtf8(c.texte));
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(*p, c.attendu);
    }
}

TEST(TranscriptionParameter, SetsTheBatchEngineForTheServer)
{
    const transcription_bibliotheque::reglages_lot r = serveur::reglages_du_parametre(QStringLiteral("P0309*"), true);
    EXPECT_TRUE(r.parametre_valide);
    EXPECT_EQ(r.numero_codage, 3);
    EXPECT_FALSE(r.reserves);
    EXPECT_EQ(r.controle, 9);
    EXPECT_EQ(r.chaine_speciale, QStringLiteral("*"));
    EXPECT_TRUE(r.macroman);
    // A parameter that breaks the rules: every datum not empty gets the parameter error.
    EXPECT_FALSE(serveur::reglages_du_parametre(QStringLiteral("P2410"), false).parametre_valide);
}

TEST(TranscriptionParameter, BuiltFromTheOptions)
{
    const options_transcription initial; // the options page as it opens
    options_transcription sans_legende_bd;
    sans_legende_bd.cb_reserves = false;
    sans_legende_bd.cb_controle = true;
    sans_legende_bd.popup_start_stop = start_stop::sans_legende;
    sans_legende_bd.popup_start_stop_codabar = QStringLiteral("BD");
    options_transcription avec_legende_ab = initial;
    avec_legende_ab.popup_start_stop_codabar = QStringLiteral("AB");
    options_transcription isbn_saisie = initial;
    isbn_saisie.popup_isbn = QString();
    options_transcription isbn_979 = initial;
    isbn_979.popup_isbn = QStringLiteral("979");
    options_transcription pzn8 = initial;
    pzn8.popup_pzn = QStringLiteral("8");

    struct cas { int64_t codage; options_transcription o; const char* attendu; };
    const cas table[] = {
        {1, initial, "P0110"},
        {3, initial, "P0310*"},
        {14, initial, "P1410AA"},
        {19, initial, "P19107"},
        {20, initial, "P2010978"},
        {14, sans_legende_bd, "P1401bd"},
        {14, avec_legende_ab, "P1410AB"},
        {3, sans_legende_bd, "P0301#"},
        {13, sans_legende_bd, "P1301"},
        {9, initial, "P0910"},
        {20, isbn_saisie, "P2010"},
        {20, isbn_979, "P2010979"},
        {19, pzn8, "P19108"},
        {23, sans_legende_bd, "P2301"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.attendu);
        const QString p = serveur::serveur_parametre_transcription(c.codage, c.o);
        EXPECT_EQ(p, QString::fromLatin1(c.attendu));
        // What the builder writes, the reader accepts with the same coding and options.
        const auto lu = lit_parametre_transcription(p);
        ASSERT_TRUE(lu.has_value());
        EXPECT_EQ(lu->numero_codage, c.codage);
        EXPECT_EQ(lu->reserves, c.o.cb_reserves);
        EXPECT_EQ(lu->nb_car_controle, c.o.cb_controle ? 1 : 0);
    }
}

TEST(TranscriptionParameter, BuiltFromTheInstalledSource)
{
    const int64_t avant = transcription_partage::numero_codage_appli.load();
    transcription_partage::numero_codage_appli = 14;
    serveur::definit_source_options([] {
        options_transcription o;
        o.popup_start_stop = start_stop::sans_legende;
        o.popup_start_stop_codabar = QStringLiteral("CD");
        return o;
    });
    EXPECT_EQ(serveur::serveur_parametre_transcription(), QStringLiteral("P1410cd"));
    serveur::definit_source_options({});
    EXPECT_EQ(serveur::serveur_parametre_transcription(), QStringLiteral("P1410AA"));
    transcription_partage::numero_codage_appli = avant;
}

// A source that hands its reading to another thread, which meanwhile installs a source (as the
// main thread would while the options page opens): the builder must not hold its lock while the
// source runs, or both threads wait on each other.
TEST(ParametreTranscription, SourceMayWaitOnAThreadThatInstallsASource)
{
    const int64_t avant = transcription_partage::numero_codage_appli.load();
    transcription_partage::numero_codage_appli = 3;
    serveur::definit_source_options([] {
        std::thread autre([] { serveur::definit_source_options([] { return options_transcription{}; }); });
        autre.join();
        options_transcription o;
        o.popup_start_stop = start_stop::sans_legende;
        return o;
    });
    auto fini = std::make_shared<std::promise<QString>>();
    std::future<QString> resultat = fini->get_future();
    std::thread([fini] { fini->set_value(serveur::serveur_parametre_transcription()); }).detach();
    // Bounded only so that a deadlock fails the test instead of hanging the run.
    ASSERT_EQ(resultat.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(resultat.get(), QStringLiteral("P0310#"));
    // The source installed meanwhile is the one in force now.
    EXPECT_EQ(serveur::serveur_parametre_transcription(), QStringLiteral("P0310*"));
    serveur::definit_source_options({});
    transcription_partage::numero_codage_appli = avant;
}
