// The client-programming page's builders, as tables.
#include "support.h"

#include "quorvane/server/instructions.h"
#include "quorvane/server/parametre.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/ui/server/programmation_client.h"

#include <QProcess>
#include <cerrno>

using namespace ui_serveur;

namespace {

const QString section = QString(QChar(0x00A7));
const QString ls = QString(QChar(0x2028));

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

} // namespace

TEST(ProgrammationClient, EncodingAndEndOfLineRows)
{
    ASSERT_EQ(rangees_encodage().size(), 8);
    ASSERT_EQ(rangees_fin_ligne().size(), 5);
    const char* codes[] = {"MR", "WL1", "U8", "U8B", "U16", "U16B", "U61", "U61B"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rangees_encodage()[i].code, QLatin1String(codes[i]));
    const char* etiquettes[] = {"10", "13", "1310", "2028", "2029"};
    const QString fins[] = {"\n", "\r", "\r\n", ls, QString(QChar(0x2029))};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rangees_fin_ligne()[i].etiquette, QLatin1String(etiquettes[i]));
        EXPECT_EQ(fin_de_ligne(etiquettes[i]), fins[i]);
    }
}

TEST(ProgrammationClient, EndOfLineFollowsTheEncoding)
{
    // Permitted: by end-of-line row, in the rows' order (tags 10, 13, 1310, 2028, 2029).
    struct cas { const char* encodage; const char* avant; const char* apres; QList<bool> permises; };
    const QList<bool> toutes{true, true, true, true, true};
    const cas table[] = {
        {"MR", "13", "13", {true, true, false, false, false}},
        {"MR", "10", "10", {true, true, false, false, false}},
        {"MR", "1310", "10", {true, true, false, false, false}},
        {"MR", "2028", "10", {true, true, false, false, false}},
        {"MR", "2029", "10", {true, true, false, false, false}},
        {"WL1", "10", "1310", {false, false, true, false, false}},
        {"WL1", "2029", "1310", {false, false, true, false, false}},
        {"U8", "1310", "1310", toutes},
        {"U61B", "2029", "2029", toutes},
        {"U8", "11", "11", toutes},   // an unknown tag stays, and is never permitted
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::string(c.encodage) + " " + c.avant);
        EXPECT_EQ(fin_ligne_apres_choix_encodage(c.encodage, c.avant), QLatin1String(c.apres));
        QList<bool> permises;
        for (const rangee_fin_ligne& r : rangees_fin_ligne())
            permises << fin_ligne_permise(c.encodage, r.etiquette);
        EXPECT_EQ(permises, c.permises);
        EXPECT_FALSE(fin_ligne_permise(c.encodage, QStringLiteral("11")));
    }
}

TEST(ProgrammationClient, EntriesCheck)
{
    using v = verification_saisies::verdict;
    struct cas {
        const char* nom;
        ligne_exemple ligne;
        QString texte;
        int64_t codage;
        bool ligne_commande;
        v issue;
        bool modifie;
        QString texte_apres;
    };
    const QString invite = QLatin1String(texte_invite_donnees);
    const cas table[] = {
        {"trailing empty lines go", ligne_exemple::fichier, "A\nB\n\n", 1, false, v::accepte, true, "A\nB"},
        {"inner empty line stays", ligne_exemple::fichier, "A\n\nB", 1, false, v::accepte, false, {}},
        {"CR LF is one line end", ligne_exemple::sortie_standard, "A\r\nB\r\n", 1, true, v::accepte, true, "A\nB"},
        {"empty", ligne_exemple::presse_papiers, "", 1, true, v::donnees_manquantes, true, invite},
        {"only empty lines", ligne_exemple::fichier, "\n\r\n\r", 1, false, v::donnees_manquantes, true, invite},
        {"the prompt itself", ligne_exemple::fichier, invite + "\n12", 1, false, v::donnees_manquantes, true, invite},
        {"path form needs no data", ligne_exemple::chemin, "", 1, true, v::accepte, false, {}},
        {"two lines in Code 128", ligne_exemple::fichier, "A\nB", 8, false, v::question_multiligne, false, {}},
        {"two lines in Code 128 A", ligne_exemple::sortie_standard, "A\nB", 9, true, v::question_multiligne, false, {}},
        {"one line in Code 128", ligne_exemple::sortie_standard, "A\n", 9, true, v::accepte, true, "A"},
        {"two lines in EAN-13", ligne_exemple::fichier, "A\nB", 1, false, v::accepte, false, {}},
        {"section alone on a command line", ligne_exemple::presse_papiers, "A\n" + section, 1, true, v::section_seule,
         false, {}},
        {"section alone in a file", ligne_exemple::fichier, "A\n" + section, 1, false, v::accepte, false, {}},
        {"section inside a datum", ligne_exemple::presse_papiers, section + "32x", 1, true, v::accepte, false, {}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        const auto r = verifie_saisies(c.ligne, c.texte, c.codage, c.ligne_commande);
        EXPECT_EQ(r.issue, c.issue);
        EXPECT_EQ(r.texte_modifie, c.modifie);
        if (c.modifie) {
            EXPECT_EQ(r.texte, c.texte_apres);
        }
        EXPECT_EQ(r.message.isEmpty(), c.issue == v::accepte);
    }
}

TEST(ProgrammationClient, ExampleFileBytes)
{
    struct cas { const char* encodage; const char* fin; QString numero; QString donnees; QByteArray attendu; bool bom; };
    const cas table[] = {
        // The byte anchors of the file format.
        {"MR", "10", "1", "A\r\nB", "\xA4Quorvane\n1\nP0110\nA\nB", false},
        {"U61B", "13", "12", "A\nB",
         hex("feff00a7") + QByteArray("\0Q\0u\0o\0r\0v\0a\0n\0e\0\r\0001\0002\0\r\0P\0000\0001\0001\0000\0\r\0A\0\r\0B", 42),
         true},
        {"U8", "2028", "007", "A\nB\rC",
         "\xC2\xA7Quorvane\xE2\x80\xA8" "7\xE2\x80\xA8P0110\xE2\x80\xA8" "A\xE2\x80\xA8" "B\xE2\x80\xA8" "C", false},
        {"U8B", "1310", "3", "\xC3\xA9", "\xEF\xBB\xBF\xC2\xA7Quorvane\r\n3\r\nP0110\r\n\xC3\xA9", true},
        {"WL1", "1310", "4", "x\n\ny", "\xA7Quorvane\r\n4\r\nP0110\r\nx\r\n\r\ny", false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.encodage);
        const auto f = fichier_instructions_exemple(c.encodage, c.fin, c.numero, "P0110", c.donnees);
        EXPECT_TRUE(f.encodable);
        EXPECT_EQ(f.avec_bom, c.bom);
        EXPECT_EQ(f.octets.toHex(' '), c.attendu.toHex(' '));
    }
    // A character Mac Roman cannot hold is caught before anything is written.
    EXPECT_FALSE(fichier_instructions_exemple("MR", "10", "1", "P0110", QString(QChar(0x0416))).encodable);
    EXPECT_TRUE(rapport_fichier_instructions(true).contains("byte editor"));
    EXPECT_FALSE(rapport_fichier_instructions(false).contains("byte editor"));
}

TEST(ProgrammationClient, EveryExampleFileReadsBackThroughTheServerReader)
{
    const QString donnees = QStringLiteral("590123412345\n\nA b\t\"c\" ") + section + "13" + QString(QChar(0xE9));
    for (const auto& e : rangees_encodage()) {
        for (int i = 0; i < 5; ++i) {
            if (!fin_ligne_permise(e.code, rangees_fin_ligne()[i].etiquette))
                continue;
            SCOPED_TRACE((e.code + " " + rangees_fin_ligne()[i].etiquette).toStdString());
            const auto f = fichier_instructions_exemple(e.code, rangees_fin_ligne()[i].etiquette, "42", "P1010", donnees);
            ASSERT_TRUE(f.encodable);
            const auto a = serveur::analyse_entete_instructions(f.octets);
            ASSERT_EQ(a.genre, serveur::genre_fichier::instructions);
            ASSERT_EQ(a.issue, serveur::issue_lecture::lu);
            EXPECT_EQ(plateforme::code_du_codage({a.encodage, a.code_bom != 0}), e.code);
            EXPECT_EQ(a.separateur, fin_de_ligne(rangees_fin_ligne()[i].etiquette));
            EXPECT_EQ(a.numero, 42);
            EXPECT_EQ(a.parametre, "P1010");
            // The data the server streams from where the header ends: each line, apart at the
            // file's end of line.
            EXPECT_EQ(plateforme::decode(f.octets.sliced(a.debut_donnees), a.encodage),
                      donnees_du_texte(donnees).join(a.separateur));
        }
    }
}

TEST(ProgrammationClient, DataWords)
{
    struct cas { QString donnee; QString mot; };
    const cas table[] = {
        {"A\t\"B", "A" + section + "09" + section + "34B"},
        {"", section},
        {"a b", "a" + section + "32b"},
        {QString(QChar(0)) + QChar(31) + QChar(32) + QChar(33) + QChar(34) + QChar(35),
         section + "00" + section + "31" + section + "32!" + section + "34#"},
        {section + section + "1", section + section + "1"},
        {QString(QChar(0xE9)) + ls, QString(QChar(0xE9)) + ls},
        {"$(x);'`\\", "$(x);'`\\"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.mot.toStdString());
        EXPECT_EQ(mot_donnee(c.donnee), c.mot);
    }
}

TEST(ProgrammationClient, ExampleCommandLines)
{
    struct cas { ligne_exemple exemple; QString numero; QString donnees; QString ligne; };
    const QString u8 = QStringLiteral("U8");
    const cas table[] = {
        // The worked examples: coding 1 with quiet zones, UTF-8, LF, process number 1.
        {ligne_exemple::presse_papiers, "1", "123\n45 6", "-c P0110 123 45" + section + "326"},
        {ligne_exemple::sortie_standard, "1", "123\n45 6", "-s U8 10 P0110 123 45" + section + "326"},
        {ligne_exemple::fichier, "1", "123\n45 6", "-f 1 U8 10 P0110 123 45" + section + "326"},
        {ligne_exemple::fichier, "007", "12\r\n\r\n34", "-f 7 U8 10 P0110 12 " + section + " 34"},
        // Shell characters are protected; spaces and quotes never reach the shell as such.
        {ligne_exemple::sortie_standard, "1", "a'b$HOME;x", "-s U8 10 P0110 'a'\\''b$HOME;x'"},
        {ligne_exemple::presse_papiers, "1", "*.txt\n~", "-c P0110 '*.txt' '~'"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.ligne.toStdString());
        EXPECT_EQ(ligne_commande_exemple(c.exemple, c.numero, u8, "10", "P0110", c.donnees), c.ligne);
    }
    EXPECT_EQ(ligne_chemin_exemple("/tmp/a b/c.txt"), "-p '/tmp/a b/c.txt'");
    EXPECT_EQ(ligne_chemin_exemple("/tmp/c.txt"), "-p /tmp/c.txt");
    EXPECT_TRUE(message_ligne_commande(ligne_exemple::presse_papiers, "L")
                    .contains("the clipboard\u00A0:\n\nL\n\nwere transferred"));
}

TEST(ProgrammationClient, ShellReadsEveryProtectedWordBack)
{
    const QStringList mots = {"plain", "a b", "it's", "\"q\"", "$HOME", "`id`", "$(id)", "a\\b", "a;b&c|d",
                              "*", "?", "[x]", "{a,b}", "~", "~root", "#c", "x#", "!", "<>", "\t", "\n",
                              "'", "''", "\u00A7\u00E9", "-p", "a=b", "%", "^", "\\"};
    QStringList protegees;
    for (const QString& m : mots)
        protegees << protege_shell(m);
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), {"-c", "printf '%s\\0' " + protegees.join(u' ')});
    ASSERT_TRUE(sh.waitForFinished(30000));
    const QList<QByteArray> lus = sh.readAllStandardOutput().split('\0');
    ASSERT_EQ(lus.size(), mots.size() + 1);
    for (qsizetype i = 0; i < mots.size(); ++i)
        EXPECT_EQ(QString::fromUtf8(lus[i]), mots[i]) << protegees[i].toStdString();
}

TEST(ProgrammationClient, PathTexts)
{
    struct cas { const char* chemin; QString texte; };
    const cas table[] = {
        {"/srv/q/Result_12.txt", "T: \n\n/srv/q/Result_12.txt"},
        {"/srv/a b/x", "T, fully protected by quotes because it contains one or more space chars:\n\n'/srv/a b/x'\n\n"
                       "or, alternatively, spaces protected by backslashes:\n\n/srv/a\\ b/x"},
        {"/srv/it's \"$x\"", "T, fully protected by quotes because it contains one or more space chars:\n\n"
                             "'/srv/it'\\''s \"$x\"'\n\nor, alternatively, special chars protected by backslashes:\n\n"
                             "/srv/it\\'s\\ \\\"\\$x\\\""},
        {"/srv/a$b", "T, fully protected by quotes because it contains one or more chars that a shell would "
                     "interpret:\n\n'/srv/a$b'\n\nor, alternatively, special chars protected by backslashes:\n\n/srv/a\\$b"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.chemin);
        EXPECT_EQ(texte_chemin("T", c.chemin), c.texte);
    }
    EXPECT_TRUE(texte_chemin_complet(cible_chemin::fichier_resultat, "/r").endsWith(
        "\n\nCarefull, this path depend on the currently keyed client process number!"));
}

TEST(ProgrammationClient, Menus)
{
    EXPECT_EQ(menu_exemples().size(), 9);
    EXPECT_EQ(menu_autres().size(), 7);
    ASSERT_EQ(menu_documentation().size(), 17);
    EXPECT_EQ(menu_documentation()[10].texte, "Results");
    EXPECT_EQ(menu_documentation()[10].action, action_menu::documentation);
    EXPECT_EQ(menu_documentation()[10].ancre, "resultats");
}

namespace {
class EssaiFichier : public test_ui_serveur::DossiersTest {};
} // namespace

TEST_F(EssaiFichier, TestRunPublishesTheResultAndLeavesTheFile)
{
    ASSERT_EQ(serveur::serveur_verifie_cree_dossiers(), QString());
    const QString f = temp.filePath("demande.txt");
    ecrit(f, fichier_instructions_exemple("U8", "10", "7", "P0110", "590123412345").octets);
    const issue_test r = executer_fichier_instructions(f);
    ASSERT_EQ(r.issue, issue_test::genre::succes) << r.texte.toStdString();
    EXPECT_EQ(r.texte, "The instructions file \"demande.txt\" was executed successfully.\n\nA results file "
                       "\"Result_7.txt\" is now available in the results folder.");
    EXPECT_TRUE(existe(f));
    EXPECT_TRUE(r.fichier_resultat.endsWith("/Results/Result_7.txt"));
    EXPECT_EQ(lit(r.fichier_resultat).count('\n'), 0);
    EXPECT_EQ(chemin_fichier_resultat("007"), r.fichier_resultat);
    EXPECT_FALSE(existe(reglages() + "/Quorvane_Server_New_Errors.txt"));
}

TEST_F(EssaiFichier, ServerFolderPathTexts)
{
    const QString racine = temp.filePath("partage/Quorvane_Server");
    struct cas { cible_chemin cible; QString chemin; };
    const cas table[] = {
        {cible_chemin::dossier_principal, racine},
        {cible_chemin::dossier_instructions, racine + "/Instructions"},
        {cible_chemin::dossier_resultats, racine + "/Results"},
        {cible_chemin::fichier_resultat, racine + "/Results/Result_7.txt"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.chemin.toStdString());
        const texte_a_montrer t = chemin_dossier_serveur(c.cible, "007");
        EXPECT_FALSE(t.probleme) << t.texte.toStdString();
        EXPECT_EQ(t.texte, texte_chemin_complet(c.cible, c.chemin));
        EXPECT_TRUE(QFileInfo(racine + "/Results").isDir());
    }
    // A server folder that cannot be made: the problems, no path.
    ASSERT_TRUE(QDir(racine).removeRecursively());
    ecrit(racine, "not a folder");
    const texte_a_montrer t = chemin_dossier_serveur(cible_chemin::dossier_resultats, "1");
    EXPECT_TRUE(t.probleme);
    EXPECT_TRUE(t.texte.startsWith("Carefull!\n\nOne or more errors")) << t.texte.toStdString();
}

TEST_F(EssaiFichier, ExampleFileIsWrittenWholeAndEchoSettingSaved)
{
    const QString f = temp.filePath("instructions.quorvane");
    const QByteArray octets = fichier_instructions_exemple("MR", "10", "1", "P0110", "1").octets;
    ASSERT_TRUE(enregistre_fichier_exemple(f, octets));
    EXPECT_EQ(lit(f), octets);
    EXPECT_FALSE(enregistre_fichier_exemple(temp.filePath("missing/x.quorvane"), octets));
    // A disk that fills up: the file already there is kept, and the message says why.
    plateforme::fichiers::installe_panne_ecriture(
        [](const QString& c) { return c.endsWith(QStringLiteral("/instructions.quorvane")) ? ENOSPC : 0; });
    int cause = 0;
    EXPECT_FALSE(enregistre_fichier_exemple(f, "autre contenu", &cause));
    plateforme::fichiers::installe_panne_ecriture({});
    EXPECT_EQ(cause, ENOSPC);
    EXPECT_EQ(lit(f), octets);
    EXPECT_EQ(texte_erreur_ecriture(cause),
              "An error occurred while writing the file!\n\nThis file may already be opened by another application?"
              "\n\nThe operation was aborted!\n\nCause: no space left on the disk.");

    hote.definit_lancement_selon_preferences_operateur(5);
    for (const bool coche : {true, false}) {
        ASSERT_TRUE(definit_afficher_ligne_commande(coche));
        const QByteArray o = lit(reglages() + "/Quorvane_6_0_server.prefs");
        ASSERT_EQ(o.size(), 288);
        EXPECT_EQ(o[39], coche ? 1 : 0);
    }
}

TEST_F(EssaiFichier, TestRunFailuresAreNeverTakenForSuccess)
{
    ASSERT_EQ(serveur::serveur_verifie_cree_dossiers(), QString());
    // A failure text that begins with a number would once have read as a process number.
    const QString numerote = temp.filePath("2024 orders.txt");
    ecrit(numerote, "garbage");
    ecrit(serveur::serveur_fi_dossier_resultats(serveur::mode_fi_dossier::traite) + "/Result_2024.txt", "old");
    const QString etat = temp.filePath("etat.quorvane");
    ecrit(etat, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane></quorvane>");
    for (const QString& f : {numerote, etat}) {
        SCOPED_TRACE(f.toStdString());
        const issue_test r = executer_fichier_instructions(f);
        EXPECT_EQ(r.issue, issue_test::genre::echec);
        EXPECT_EQ(r.titre, "Quorvane Server\nFile in error");
        EXPECT_TRUE(r.texte.contains(QFileInfo(f).fileName())) << r.texte.toStdString();
    }
}
