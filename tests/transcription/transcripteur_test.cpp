// The transcriber object: empty data, error texts, reuse, options, delimiter kinds, threads.
#include "aide_transcription.h"
#include "quorvane/transcription/transcription.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using aide_transcription::u;

namespace {

classe_objet_transcripteur transcripteur(int64_t codage, QString speciale = {}, bool reserves = false)
{
    classe_objet_transcripteur t;
    t.init_numero_codage = codage;
    t.chaine_speciale = std::move(speciale);
    t.init_demande_reserves = reserves;
    return t;
}

// Restores the current coding and the options source after a test changes them.
struct TranscriberShared : ::testing::Test {
    int64_t codage_avant = transcription_partage::numero_codage_appli.load();
    ~TranscriberShared() override
    {
        transcription_partage::numero_codage_appli = codage_avant;
        transcription_partage::definit_source_saisies({});
    }
};

} // namespace

TEST(Transcriber, NewObjectIsBlank)
{
    const classe_objet_transcripteur t;
    EXPECT_FALSE(t.init_erreur_si_vierge);
    EXPECT_FALSE(t.init_erreurs_simplifiees);
    EXPECT_FALSE(t.init_demande_reserves);
    EXPECT_EQ(t.init_nb_car_controle, 0);
    EXPECT_TRUE(t.chaine_speciale.isEmpty());
    EXPECT_TRUE(t.retour_chaine_resultat.isEmpty());
    EXPECT_EQ(t.retour_emplacement_erreur, 0);
}

TEST(Transcriber, EmptyDatum)
{
    // Refused before the dispatcher when asked: error 1 even for a coding out of range.
    auto t = transcripteur(0);
    t.init_erreur_si_vierge = true;
    t.init_erreurs_simplifiees = true;
    EXPECT_FALSE(t.transcrit(QString()));
    EXPECT_EQ(t.retour_code_erreur, 1);
    EXPECT_EQ(t.retour_chaine_resultat, u("Error: invalid number of chars"));
    EXPECT_EQ(t.retour_emplacement_erreur, 0);

    // Otherwise it reaches the dispatcher like any datum.
    t.init_erreur_si_vierge = false;
    EXPECT_FALSE(t.transcrit(QString()));
    EXPECT_EQ(t.retour_code_erreur, 3);
    EXPECT_EQ(t.retour_emplacement_erreur, 1);
    EXPECT_EQ(t.retour_chaine_resultat, u("Error: invalid parameter"));
}

TEST(Transcriber, ReuseClearsEveryOutput)
{
    auto t = transcripteur(1);
    ASSERT_TRUE(t.transcrit(u("123456789012")));
    EXPECT_EQ(t.retour_chaine_resultat, u("L*23E5GH=ijabci*"));
    EXPECT_EQ(t.retour_chaine_reelle, u("1234567890128"));
    EXPECT_EQ(t.retour_chaine_legende, u("1 234567 890128"));
    EXPECT_EQ(t.retour_chaine_checksum, u("8"));
    EXPECT_EQ(t.retour_emplacement_erreur, 0);

    EXPECT_FALSE(t.transcrit(u("12345A789012")));
    EXPECT_EQ(t.retour_emplacement_erreur, 6);
    EXPECT_TRUE(t.retour_chaine_reelle.isEmpty());
    EXPECT_TRUE(t.retour_chaine_legende.isEmpty());
    EXPECT_TRUE(t.retour_chaine_checksum.isEmpty());
    EXPECT_EQ(t.retour_chaine_resultat,
              u("A char of the data to code isn't allowed by the setted coding!\n\nInspect the 6th char !"));

    // No stale position after a success, nor after an error that names none.
    ASSERT_TRUE(t.transcrit(u("1234567890128")));
    EXPECT_EQ(t.retour_emplacement_erreur, 0);
    ASSERT_FALSE(t.transcrit(u("12345A789012")));
    ASSERT_FALSE(t.transcrit(u("123")));
    EXPECT_EQ(t.retour_emplacement_erreur, 0);
}

// Code 1's text is documented; the others are the product's own texts in the same voice.
TEST(Transcriber, OneLineTexts)
{
    const struct {
        int64_t code;
        const char* texte;
    } lignes[] = {
        {1, "Error: invalid number of chars"},
        {2, "Error: invalid char"},
        {3, "Error: invalid parameter"},
        {4, "Error: invalid check char"},
        {5, "Error: invalid data"},
        {7, "Error: incomplete or unknown identifier"},
        {11, "Error: data of incorrect length"},
        {99, "Error: unknown error"},
        {-1, "Error: unknown error"},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.code);
        EXPECT_EQ(classe_objet_transcripteur::message_erreur_simple(l.code), u(l.texte));
    }
    // Every code has its own one-line text beginning "Error: " and its own complete text.
    classe_objet_transcripteur t;
    QStringList simples, complets;
    for (int64_t code = 1; code <= 13; ++code) {
        if (code == 12)
            continue;   // never given by any encoder
        QString vide;
        simples << classe_objet_transcripteur::message_erreur_simple(code);
        complets << t.message_erreur_complet(code, 0, vide);
        EXPECT_TRUE(simples.last().startsWith(u("Error: ")));
        EXPECT_FALSE(simples.last().contains(QChar(u'\n')));
    }
    EXPECT_EQ(simples.removeDuplicates(), 0);
    EXPECT_EQ(complets.removeDuplicates(), 0);
}

// The wording of code 2, the position hints ("st"/"th", "Inspect from the" for codes 6 to 13)
// and the GS1-128 "Identifier:"/"Data:" lines are documented, the other wordings are the
// product's own; the special texts are those of GS1-128 documented examples («(17)141301»,
// «(19)123», and «(3372)123456» as it read before 3372 became an identifier).
TEST(Transcriber, CompleteTexts)
{
    const QString invalide = u("A char of the data to code isn't allowed by the setted coding!");
    const struct {
        int64_t codage;
        int64_t code;
        int64_t position;
        const char* speciale;
        QString texte;
    } lignes[] = {
        {1, 2, 0, "", invalide},
        {1, 2, 1, "", invalide + u("\n\nInspect the 1 st char !")},
        {1, 2, 2, "", invalide + u("\n\nInspect the 2th char !")},
        {1, 2, 13, "", invalide + u("\n\nInspect the 13th char !")},
        {1, 4, 13, "", u("The check char of the data to code doesn't match the computed one!\n\n"
                         "Inspect the 13th char !")},
        {1, 1, 0, "", u("The number of chars of the data to code isn't allowed by the setted coding!")},
        {1, 3, 1, "", u("The setted coding isn't valid!")},
        {20, 3, 5, "", u("The special option isn't valid for the setted coding!")},
        {12, 7, 1, "", u("An identifier of the data to code is incomplete or unknown!\n\n"
                         "Inspect from the 1 st char !")},
        {12, 9, 2, "17\t141301\t", u("A data of the data to code is out of the date format YYMM!\n\n"
                                     "Inspect from the 2th char !\n\nIdentifier: 17\nData: 141301")},
        {12, 7, 2, "19\t", u("An identifier of the data to code is incomplete or unknown!\n\n"
                             "Inspect from the 2th char !\n\nIdentifier: 19")},
        {12, 8, 2, "337\t2)\t...", u("An identifier of the data to code is erroneous or its data isn't "
                                     "numerical!\n\nInspect from the 2th char !\n\nIdentifier: 337\n"
                                     "Data: 2)...")},
        // The identifier lines belong to GS1-128 only.
        {3, 2, 3, "*", invalide + u("\n\nInspect the 3th char !")},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(std::to_string(l.codage) + " code " + std::to_string(l.code));
        const auto t = [&] {
            classe_objet_transcripteur x;
            x.init_numero_codage = l.codage;
            return x;
        }();
        QString speciale = u(l.speciale);
        EXPECT_EQ(t.message_erreur_complet(l.code, l.position, speciale), l.texte);
        EXPECT_EQ(speciale, u(l.speciale));
    }
}

TEST(Transcriber, ChoosesTheTextForm)
{
    auto t = transcripteur(2);
    EXPECT_FALSE(t.transcrit(u("96385075")));
    EXPECT_EQ(t.retour_chaine_resultat,
              u("The check char of the data to code doesn't match the computed one!\n\nInspect the 8th char !"));
    t.init_erreurs_simplifiees = true;
    EXPECT_FALSE(t.transcrit(u("96385075")));
    EXPECT_EQ(t.retour_chaine_resultat, u("Error: invalid check char"));
    EXPECT_EQ(t.retour_emplacement_erreur, 8);
}

TEST(Transcriber, SpecialOptionReachesTheEncoder)
{
    auto t = transcripteur(20, u("979"));
    ASSERT_TRUE(t.transcrit(u("123456789")));
    EXPECT_EQ(t.retour_chaine_reelle.left(3), u("979"));
    t.chaine_speciale = u("");
    EXPECT_FALSE(t.transcrit(u("123456789")));
    EXPECT_EQ(t.retour_code_erreur, 5);
}

TEST_F(TranscriberShared, FillsItsInputsFromTheOptions)
{
    transcription_partage::numero_codage_appli = 20;
    transcription_partage::definit_source_saisies([] {
        return transcription_partage::saisies_operateur{true, true, u("979")};
    });
    classe_objet_transcripteur t;
    t.initie_selon_saisies_operateur();
    EXPECT_EQ(t.init_numero_codage, 20);
    EXPECT_TRUE(t.init_demande_reserves);
    EXPECT_EQ(t.init_nb_car_controle, 1);
    EXPECT_EQ(t.chaine_speciale, u("979"));
    ASSERT_TRUE(t.transcrit(u("ISBN 123456789")));
    EXPECT_EQ(t.retour_chaine_legende, u("9 791234 567896 >"));

    // Without an options page nothing is asked.
    transcription_partage::definit_source_saisies({});
    t.initie_selon_saisies_operateur();
    EXPECT_FALSE(t.init_demande_reserves);
    EXPECT_EQ(t.init_nb_car_controle, 0);
    EXPECT_TRUE(t.chaine_speciale.isEmpty());
}

TEST_F(TranscriberShared, OptionsAreReadWithoutHoldingOthersBack)
{
    // A worker's reader waits for the main thread (as one handing the reading to it would)
    // while the main thread reads the options itself: neither may block the other.
    const auto principal = std::this_thread::get_id();
    std::atomic<bool> dans_lecteur{false}, principal_a_lu{false}, attente_aboutie{false};
    transcription_partage::definit_source_saisies([&] {
        if (std::this_thread::get_id() != principal) {
            dans_lecteur = true;
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!principal_a_lu && std::chrono::steady_clock::now() < limite)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            attente_aboutie = principal_a_lu.load();
        }
        return transcription_partage::saisies_operateur{true, false, {}};
    });
    std::thread travailleur([] {
        classe_objet_transcripteur t;
        t.initie_selon_saisies_operateur();
    });
    while (!dans_lecteur)
        std::this_thread::yield();
    EXPECT_TRUE(transcription_partage::saisies_courantes().reserves);
    principal_a_lu = true;
    travailleur.join();
    EXPECT_TRUE(attente_aboutie);
}

TEST_F(TranscriberShared, DelimiterKinds)
{
    // 5: the data to print can hold the delimiter; 1: it cannot.
    const struct {
        int64_t codage;
        int64_t delimiteur;
        bool reserves;
        int64_t type;
    } lignes[] = {
        {8, 9, false, 5}, {9, 9, false, 5}, {8, 44, false, 5},
        {4, 44, false, 5}, {5, 59, false, 5}, {7, 124, false, 5}, {10, 44, false, 5},
        {11, 59, false, 5}, {12, 124, false, 5}, {13, 44, false, 5}, {4, 9, false, 1},
        // S code, CIP HR and CIP 128 print 2 of 5 and Code 128 pairs that are "," ";" "|".
        {16, 44, false, 5}, {18, 59, false, 5}, {23, 124, false, 5}, {23, 9, false, 1},
        {1, 44, false, 5}, {2, 44, false, 5}, {1, 59, false, 1}, {1, 59, true, 5}, {2, 59, true, 5},
        {1, 124, true, 1}, {1, 9, true, 1},
        {3, 44, false, 1}, {14, 59, false, 1}, {20, 44, false, 1}, {21, 124, false, 1},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(std::to_string(l.codage) + " delimiter " + std::to_string(l.delimiteur));
        transcription_partage::numero_codage_appli = l.codage;
        const bool reserves = l.reserves;
        transcription_partage::definit_source_saisies([reserves] {
            return transcription_partage::saisies_operateur{reserves, false, {}};
        });
        EXPECT_EQ(transcription_partage::affecte_type_mots_symbologie(l.delimiteur), l.type);
    }
}

TEST(Transcriber, EanUpcDataToPrintHoldsNoDelimiter)
{
    // Whatever the delimiter kinds above say for EAN-13 and EAN-8, the EanQ and UpcQ data to
    // print never holds a delimiter or a double quote, with or without quiet zones and add-ons.
    for (int64_t codage : {1, 2, 4, 5, 20}) {
        for (bool reserves : {false, true}) {
            auto t = transcripteur(codage, codage == 20 ? u("978") : QString(), reserves);
            const char* donnees = codage == 2 ? "963850712345" : codage == 5 ? "12345612345"
                : codage == 4 ? "1234567890112345" : codage == 20 ? "123456789X" : "12345678901212345";
            ASSERT_TRUE(t.transcrit(u(donnees))) << codage;
            for (QChar c : {u',', u';', u'|', u'\t', u'"'})
                EXPECT_FALSE(t.retour_chaine_resultat.contains(c)) << codage;
        }
    }
}

TEST(Transcriber, ManyThreadsGetIdenticalResults)
{
    struct cas {
        int64_t codage;
        const char* donnees;
        const char* speciale;
        bool reserves;
    };
    const std::vector<cas> lignes = {
        {1, "123456789012", "", false}, {1, "12345678901212345", "", true}, {2, "9638507", "", true},
        {4, "12345678901", "", false},  {5, "12345612", "", true},          {20, "123456789X", "978", false},
        {20, "ISBN 978-1-234-56789-7", "", true}, {1, "12345A789012", "", false}, {5, "1234560", "", false},
        {20, "123456789", "", false},   {0, "1", "", false},                {3, "CODE 39", "*", false},
        {12, "(01)0950110153000(17)140704(10)AB-123", "", false}, {14, "123", "AB", false},
    };
    auto passe = [&](std::vector<QString>& sortie) {
        classe_objet_transcripteur t;
        for (const auto& l : lignes) {
            t.init_numero_codage = l.codage;
            t.chaine_speciale = u(l.speciale);
            t.init_demande_reserves = l.reserves;
            t.init_nb_car_controle = 1;
            const bool ok = t.transcrit(u(l.donnees));
            sortie.push_back(QString::number(ok) + u'|' + t.retour_chaine_resultat + u'|'
                             + t.retour_chaine_reelle + u'|' + t.retour_chaine_legende + u'|'
                             + t.retour_chaine_checksum + u'|'
                             + QString::number(t.retour_emplacement_erreur));
        }
    };
    std::vector<QString> reference;
    passe(reference);

    const unsigned n = std::max(4u, std::thread::hardware_concurrency());
    std::vector<std::vector<QString>> resultats(n);
    std::vector<std::thread> fils;
    for (unsigned i = 0; i < n; ++i)
        fils.emplace_back([&, i] {
            for (int tour = 0; tour < 200; ++tour) {
                std::vector<QString> r;
                passe(r);
                if (r != reference) {
                    resultats[i] = std::move(r);
                    return;
                }
            }
            resultats[i] = reference;
        });
    for (auto& f : fils)
        f.join();
    for (unsigned i = 0; i < n; ++i)
        EXPECT_EQ(resultats[i], reference) << "thread " << i;
}
