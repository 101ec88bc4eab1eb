#include "quorvane/ui/pages/objectif_options/options.h"
#include "quorvane/ui/window/partage_pages.h"

#include <gtest/gtest.h>

using namespace objectif_options;

TEST(OptionVisibility, ByCodingTable)
{
    // Columns: quiet zones, check char, start/stop, Codabar letters, ISBN, line ends, PZN, none.
    struct rangee { int64_t codage; visibilite v; };
    const visibilite seules_reserves{true, false, false, false, false, false, false, false};
    const rangee table[] = {
        {1, seules_reserves}, {2, seules_reserves}, {4, seules_reserves}, {5, seules_reserves},
        {10, seules_reserves}, {11, seules_reserves}, {12, seules_reserves}, {17, seules_reserves},
        {18, seules_reserves}, {21, seules_reserves}, {22, seules_reserves}, {23, seules_reserves},
        {3, {true, true, true, false, false, false, false, false}},
        {6, {true, true, false, false, false, false, false, false}},
        {7, {true, true, false, false, false, false, false, false}},
        {15, {true, true, false, false, false, false, false, false}},
        {16, {true, true, false, false, false, false, false, false}},
        {8, {true, false, false, false, false, true, false, false}},
        {9, {true, false, false, false, false, true, false, false}},
        {13, {false, false, false, false, false, false, false, true}},
        {14, {true, true, true, true, false, false, false, false}},
        {19, {true, false, false, false, false, false, true, false}},
        {20, {true, false, false, false, true, false, false, false}},
    };
    static_assert(std::size(table) == 23);
    for (const auto& r : table) {
        SCOPED_TRACE(r.codage);
        EXPECT_EQ(visibilite_pour(r.codage), r.v);
        EXPECT_EQ(visibilite_pour(r.codage).cb_controle, controle_optionnel(r.codage));
    }
}

TEST(PopupRows, TextsAndTags)
{
    ASSERT_EQ(lignes_start_stop_codabar().size(), 16);
    EXPECT_EQ(lignes_start_stop_codabar().first(), "AA");
    EXPECT_EQ(lignes_start_stop_codabar()[7], "BD");
    EXPECT_EQ(lignes_start_stop_codabar().last(), "DD");
    EXPECT_EQ(lignes_isbn()[2].etiquette, "");
    EXPECT_EQ(lignes_pzn()[1].etiquette, "8");
    const auto f = lignes_fins_ligne();
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[1].etiquette, QString(QChar(0)));
    EXPECT_EQ(f[4].etiquette, "\r\n");
    // The captions shown and the tags stored, row by row.
    const char* textes[] = {"prohibited", "to remove", "MacOS X / Unix (ascii 10)", "MacOS 9 (ascii 13)",
                            "Windows (ascii 13 ascii 10)"};
    const QString etiquettes[] = {QString(), QString(QChar(0)), "\n", "\r", "\r\n"};
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].texte, QLatin1String(textes[i])) << i;
        EXPECT_EQ(f[i].etiquette, etiquettes[i]) << i;
    }
    // The state at creation is every pop-up's first row, by its tag.
    const etat_options e;
    EXPECT_EQ(e.popup_isbn, lignes_isbn()[0].etiquette);
    EXPECT_EQ(e.popup_pzn, lignes_pzn()[0].etiquette);
    EXPECT_EQ(e.popup_fins_ligne, f[0].etiquette);
    EXPECT_EQ(e.popup_start_stop, lignes_start_stop()[0].valeur);
    EXPECT_EQ(e.popup_start_stop_codabar, lignes_start_stop_codabar()[0]);
}

TEST(TranscriberOptions, SpecialOptionAndCheckCharByCoding)
{
    struct rangee { int64_t codage; etat_options e; bool reserves; bool controle; const char* speciale; };
    etat_options base;
    etat_options coche = base;
    coche.cb_controle = true;
    etat_options sans = coche;
    sans.popup_start_stop = serveur::start_stop::sans_legende;
    sans.popup_start_stop_codabar = QStringLiteral("AD");
    sans.popup_pzn = QStringLiteral("8");
    sans.popup_isbn = QString();
    sans.cb_reserves = false;
    const rangee table[] = {
        {3, base, true, false, "*"},
        {3, sans, false, true, "#"},
        {14, coche, true, true, "AA"},
        {14, sans, false, true, "ad"},
        {19, base, true, false, "7"},
        {19, sans, false, false, "8"},   // check box hidden: never reaches the encoder
        {20, base, true, false, "978"},
        {20, sans, false, false, ""},
        {1, coche, true, false, ""},     // EAN-13 with a ticked hidden box
        {8, coche, true, false, ""},
        {6, coche, true, true, ""},
        {15, coche, true, true, ""},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.codage);
        const auto s = saisies_pour(r.codage, r.e);
        EXPECT_EQ(s.reserves, r.reserves);
        EXPECT_EQ(s.controle, r.controle);
        EXPECT_EQ(s.chaine_speciale, QString::fromUtf8(r.speciale));
        const auto o = options_serveur_pour(r.codage, r.e);
        EXPECT_EQ(o.cb_controle, r.controle);
        // The parameter builder and the transcriber agree on the special option.
        EXPECT_EQ(serveur::serveur_parametre_transcription(r.codage, o).mid(5), s.chaine_speciale);
    }
}

TEST(TranscriberOptions, InstalledSourceReachesTheEncoders)
{
    etat_options e;
    e.cb_controle = true;
    e.cb_reserves = false;
    int64_t codage = 3;
    transcription_partage::definit_source_saisies([&] { return saisies_pour(codage, e); });
    const auto transcrit = [&](int64_t c, const char* donnee) {
        codage = c;
        transcription_partage::numero_codage_appli = c;
        classe_objet_transcripteur t;
        t.initie_selon_saisies_operateur();
        EXPECT_TRUE(t.transcrit(QString::fromLatin1(donnee))) << t.retour_chaine_resultat.toStdString();
        return t;
    };
    // Code 39 shows the box: a check character is added.
    EXPECT_FALSE(transcrit(3, "ABC").retour_chaine_checksum.isEmpty());
    // EAN-13 hides it: the ticked box must not change the symbol.
    const auto avec = transcrit(1, "590123412345");
    e.cb_controle = false;
    const auto sans = transcrit(1, "590123412345");
    EXPECT_EQ(avec.retour_chaine_resultat, sans.retour_chaine_resultat);
    e.cb_controle = false;
    EXPECT_TRUE(transcrit(3, "ABC").retour_chaine_checksum.isEmpty());
    transcription_partage::definit_source_saisies({});
    transcription_partage::numero_codage_appli = 1;
}

TEST(GoalSentence, Vectors)
{
    const QString eol = QStringLiteral("\n");
    struct rangee { int64_t codage; const char* nom; etat_options e; QStringList saisi; };
    etat_options base;
    etat_options pzn8;
    pzn8.popup_pzn = QStringLiteral("8");
    pzn8.cb_reserves = false;
    etat_options c39;
    c39.cb_reserves = false;
    c39.cb_controle = true;
    c39.popup_start_stop = serveur::start_stop::sans_legende;
    etat_options codabar;
    codabar.popup_start_stop_codabar = QStringLiteral("AD");
    etat_options isbn_requis;
    isbn_requis.popup_isbn = QString();
    etat_options fins;
    fins.popup_fins_ligne = QString(QChar(0));
    const rangee table[] = {
        {1, "Ean 13", base, {"Coding Ean 13", "with quiet zones",
                             "with adding or verification of an exteriorized check char"}},
        {13, "ITF 14", base, {"Coding ITF 14", "with quiet zones required by the coding",
                              "with adding or verification of an exteriorized check char"}},
        {19, "PZN", pzn8, {"Coding PZN8", "without quiet zones",
                           "with adding or verification of an exteriorized check char"}},
        {19, "PZN", base, {"Coding PZN7", "with quiet zones",
                           "with adding or verification of an exteriorized check char"}},
        {21, "Italian Pharmacode", base, {"Coding Italian Pharmacode", "with quiet zones",
                                          "without check char"}},
        {3, "Code 39", c39, {"Coding Code 39", "without quiet zones",
                             "with adding of an exteriorized check char",
                             "with start and stop without caption"}},
        {14, "Codabar", codabar, {"Coding Codabar", "with quiet zones",
                                  "without adding of an exteriorized check char",
                                  "with start A and stop D with caption"}},
        {20, "ISBN", isbn_requis, {"Coding ISBN", "with quiet zones",
                                   "with adding or verification of an exteriorized check char",
                                   "with control of the header with required input"}},
        {20, "ISBN", base, {"Coding ISBN", "with quiet zones",
                            "with adding or verification of an exteriorized check char",
                            "with control of the header or addition of the header 978 by default"}},
        {8, "Code 128 A, B and C optimized", fins, {"Coding Code 128 A, B and C optimized",
                "with quiet zones", "with adding of an internalized check char",
                "line endings: to remove"}},
        {12, "Ean 128 - GS1 128", base, {"Coding Ean 128 - GS1 128", "with quiet zones",
                                         "with adding of an internalized check char"}},
        {10, "Code 128 set B only", base, {"Coding Code 128 set B only", "with quiet zones",
                                           "with adding of an internalized check char"}},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.nom);
        const auto m = construit_mentions(r.codage, QString::fromUtf8(r.nom), r.e, eol);
        EXPECT_EQ(m.saisi, r.saisi.join(eol));
        if (r.codage != 8 && r.codage != 9) {
            EXPECT_EQ(m.ascii, m.saisi);
            EXPECT_EQ(m.syntaxe, m.saisi);
        }
    }
    const auto m = construit_mentions(9, "Code 128 set A only", base, QStringLiteral("\r\n"));
    const QString trois = "Coding Code 128 set A only\r\nwith quiet zones\r\n"
                          "with adding of an internalized check char\r\n";
    EXPECT_EQ(m.saisi, trois + "line endings: prohibited");
    EXPECT_EQ(m.ascii, trois + QString::fromUtf8("line endings: ascii char or special syntax §13 and §10"));
    EXPECT_EQ(m.syntaxe, trois + QString::fromUtf8("line endings: special syntax §13 and §10"));
}

TEST(GoalSentence, QuietZoneAndCheckCharLinesOfEveryCoding)
{
    // ITF-14 always has its quiet zones; the Italian Pharmacode has no check char; the Code 128
    // sets and GS1-128 put theirs inside the symbol; the box codings add theirs when ticked.
    for (bool coche : {false, true}) {
        etat_options e;
        e.cb_reserves = false;
        e.cb_controle = coche;
        for (int64_t n = -1; n <= 25; ++n) {
            SCOPED_TRACE(n);
            const bool boite = n == 3 || n == 6 || n == 7 || n == 14 || n == 15 || n == 16;
            const QString l3 = n == 21                 ? "without check char"
                : boite && coche                       ? "with adding of an exteriorized check char"
                : boite                                ? "without adding of an exteriorized check char"
                : n >= 8 && n <= 12                    ? "with adding of an internalized check char"
                                                       : "with adding or verification of an exteriorized check char";
            const QStringList lignes = construit_mentions(n, "X", e, "\n").saisi.split('\n');
            // A fourth line for line ends, start and stop, the ISBN header.
            const bool quatre = n == 3 || n == 8 || n == 9 || n == 14 || n == 20;
            ASSERT_EQ(lignes.size(), quatre ? 4 : 3);
            EXPECT_EQ(lignes[1], n == 13 ? "with quiet zones required by the coding" : "without quiet zones");
            EXPECT_EQ(lignes[2], l3);
        }
    }
}

TEST(DetailFlags, ByCodingAndBox)
{
    struct rangee { int64_t codage; bool boite; drapeaux_details d; rangees_details r; };
    const rangee table[] = {
        {13, false, {true, true, true}, {10, 65, 120, false}},
        {3, false, {false, false, true}, {-1, -1, 10, false}},
        {3, true, {true, true, true}, {10, 65, 120, false}},
        {6, false, {false, false, false}, {-1, -1, -1, true}},
        {15, false, {false, false, false}, {-1, -1, -1, true}},
        {16, true, {true, true, true}, {10, 65, 120, false}},
        {7, false, {false, true, true}, {-1, 10, 65, false}},
        {14, false, {false, true, true}, {-1, 10, 65, false}},
        {8, true, {false, true, true}, {-1, 10, 65, false}},
        {12, true, {false, true, true}, {-1, 10, 65, false}},
        {21, true, {false, true, true}, {-1, 10, 65, false}},
        {1, false, {true, true, true}, {10, 65, 120, false}},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.codage);
        const auto d = details_pour(r.codage, r.boite);
        EXPECT_EQ(d, r.d);
        const auto p = rangees_pour(d);
        EXPECT_EQ(p.checksum, r.r.checksum);
        EXPECT_EQ(p.reel, r.r.reel);
        EXPECT_EQ(p.legende, r.r.legende);
        EXPECT_EQ(p.notice, r.r.notice);
    }
}

TEST(DetailFlags, EveryCodingWithBoxOnAndOff)
{
    // Today's answers for the 23 codings, pinned before the table moved into the registry.
    // Columns: check char, data really coded, caption; box off then box on.
    struct rangee { int64_t codage; drapeaux_details sans, avec; };
    const drapeaux_details tout{true, true, true};
    const drapeaux_details sans_controle{false, true, true};
    const drapeaux_details rien{false, false, false};
    const rangee table[] = {
        {1, tout, tout}, {2, tout, tout}, {3, {false, false, true}, tout}, {4, tout, tout},
        {5, tout, tout}, {6, rien, tout}, {7, sans_controle, tout}, {8, sans_controle, sans_controle},
        {9, sans_controle, sans_controle}, {10, sans_controle, sans_controle},
        {11, sans_controle, sans_controle}, {12, sans_controle, sans_controle}, {13, tout, tout},
        {14, sans_controle, tout}, {15, rien, tout}, {16, rien, tout}, {17, tout, tout},
        {18, tout, tout}, {19, tout, tout}, {20, tout, tout}, {21, sans_controle, sans_controle},
        {22, tout, tout}, {23, tout, tout},
    };
    ASSERT_EQ(std::size(table), 23u);
    for (const auto& r : table) {
        SCOPED_TRACE(r.codage);
        EXPECT_EQ(details_pour(r.codage, false), r.sans);
        EXPECT_EQ(details_pour(r.codage, true), r.avec);
        // The extra-columns menu reads the same answers.
        for (const bool boite : {false, true}) {
            const auto m = ui::csp_partage_deux::details_pour(r.codage, boite);
            EXPECT_EQ((drapeaux_details{m.checksum, m.reel, m.legende}), boite ? r.avec : r.sans);
        }
    }
}

TEST(LineEndNote, ThirteenLines)
{
    const auto lignes = note_fins_ligne().split(u'\n');
    ASSERT_EQ(lignes.size(), 13);
    EXPECT_TRUE(lignes[3].isEmpty());
    EXPECT_TRUE(lignes[8].contains("\"transcribe a file\""));
}
