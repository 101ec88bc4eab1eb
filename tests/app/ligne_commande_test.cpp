#include "quorvane/app/ligne_commande.h"
#include "quorvane/app/transcription_instantanee.h"

#include <gtest/gtest.h>

using namespace app;

namespace {
const QString exe = QStringLiteral("/opt/Quor vane/quorvane");
QStringList mots_de(const QStringList& arguments)
{
    return mots_parametres(texte_parametres(ligne_recue(exe, arguments), exe));
}
} // namespace

TEST(CommandLine, ParameterTextAndWords)
{
    struct Cas { QStringList arguments; QStringList mots; };
    const Cas cas[] = {
        {{"-p", "/tmp/a b.txt"}, {"-p", "/tmp/a b.txt"}},
        {{"-p", "/Volumes/My\\", "Disk/x.txt"}, {"-p", "/Volumes/My Disk/x.txt"}},
        {{" \"-o\"\u00A0"}, {"-o"}},
        {{"-psn_0_1234"}, {}},
        {{"-o", "", "-w"}, {"-o", "", "-w"}},
        {{"/tmp/a b.txt"}, {"/tmp/a b.txt"}},
        // A data word ending in a backslash keeps it.
        {{"-s", "U8", "10", "P1010", "AB\\", "C"}, {"-s", "U8", "10", "P1010", "AB\\", "C"}},
        {{"-p"}, {"-p"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        EXPECT_EQ(mots_de(c.arguments), c.mots);
    }
    EXPECT_TRUE(texte_parametres(ligne_recue(exe, {}), exe).isEmpty());
}

TEST(CommandLine, EchoShownWhenSetUnlessAnInternalRelaunch)
{
    EXPECT_TRUE(echo_a_montrer(1, ""));
    EXPECT_TRUE(echo_a_montrer(1, "-s U8 10 P0110 1"));
    EXPECT_FALSE(echo_a_montrer(1, "-@ report"));
    EXPECT_FALSE(echo_a_montrer(0, ""));
}

TEST(CommandLine, GeneralErrorText)
{
    EXPECT_EQ(lc_compose_message_erreur({"-x"}),
              "The following command line parameter was found:\n -x\nbut it  could not be interpreted!");
    EXPECT_EQ(lc_compose_message_erreur({"-o", "-w"}),
              "The following command line parameters were found:\n   -o\n   -w\nbut they could not be interpreted!");
    EXPECT_EQ(lc_compose_message_erreur({"-o", "", "-w"}),
              "The following command line parameters were found:\n   -o\n   \n   -w\nbut they could not be interpreted!");
    EXPECT_EQ(lc_compose_message_erreur({"1", "2", "3", "4", "5", "6"}).count("\n   "), 6);
    EXPECT_EQ(lc_compose_message_erreur({"1", "2", "3", "4", "5", "6", "7"}),
              "The following command line parameters were found:\n   1\n   2\n   3\n   4\n   5\n   etc...\n"
              "but they could not be interpreted!");
}

namespace {
struct livraison_test : livraison {
    QByteArray sortie;
    QString presse;
    int64_t numero = 0;
    QString texte;
    plateforme::codage_texte codage;
    bool reussit = true;
    bool session = true;
    bool sortie_standard(const QByteArray& o) override { sortie = o; return reussit; }
    bool session_graphique() const override { return session; }
    bool presse_papiers(const QString& t) override { presse = t; return reussit; }
    bool fichier_resultat(int64_t n, const QString& t, plateforme::codage_texte c) override
    {
        numero = n; texte = t; codage = c;
        return reussit;
    }
};
const QString section = QString(QChar(0x00A7));
} // namespace

TEST(InstantTranscription, StandardOutputBytes)
{
    struct Cas { QStringList mots; QByteArray attendu; };
    const Cas cas[] = {
        // EAN-13, UTF-8: the data to print only.
        {{"-s", "U8", "10", "P0100", "123456789012"}, {}},
        {{"-s", "U16B", "10", "P0100", section}, QByteArray("\xFF\xFE", 2)},
        {{"-s", "u16b", "10", "p0100", section}, QByteArray("\xFF\xFE", 2)},
        {{"-s", "U8", "1310", "P2400", "a", "b"},
         "Error: invalid transcription parameter\r\nError: invalid transcription parameter"},
        {{"-s", "XX", "10", "P0100", "a"}, "Error: invalid encoding parameter in the command line"},
        {{"-s", "U8", "11", "P0100", "a"}, "Error: invalid end_of_line parameter in the command line"},
        {{"-s", "U8", "10"}, "Error: invalid number of parameters in the command line"},
        {{"-s", "U8", "10", "P010", "1"}, "Error: invalid transcription parameter"},
        {{"-s", "U8", "10", "X0100", "1"}, "Error: invalid transcription parameter"},
        {{"-s", "U8", "10", "P0A00", "1"}, "Error: invalid transcription parameter"},
        {{"-s", "U8", "10", "P0120", "1"}, "Error: invalid transcription parameter"},
        {{"-s", "U8", "10", "P010X", "1"}, "Error: invalid transcription parameter"},
        {{"-s", "U8", "10", "P0100", "", section, "12"},
         "\n\nError: invalid number of chars"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mots.join(' ').toStdString());
        livraison_test l;
        EXPECT_TRUE(lc_execute_plusieurs_parametres(c.mots, l).isEmpty());
        if (!c.attendu.isEmpty() || c.mots[4] == section)
            EXPECT_EQ(l.sortie, c.attendu);
        else
            EXPECT_FALSE(l.sortie.isEmpty());
    }
    // UTF-16 big-endian with mark: FE FF then the error line.
    livraison_test l;
    lc_execute_plusieurs_parametres({"-s", "U61B", "10", "P0100", "12"}, l);
    EXPECT_EQ(l.sortie, plateforme::encode(u"Error: invalid number of chars",
                                           plateforme::codage_texte{plateforme::encodage::utf16be, true}));
}

TEST(InstantTranscription, ResultFileAndClipboard)
{
    livraison_test l;
    EXPECT_TRUE(lc_execute_plusieurs_parametres({"-f", "1.9", "U8B", "1310", "P0100"}, l).isEmpty());
    EXPECT_EQ(l.numero, 1);
    EXPECT_EQ(l.texte, QString());
    EXPECT_TRUE(l.codage.bom);

    for (const QString& n : {QStringLiteral("0"), QStringLiteral("1000000000"), QStringLiteral("abc")}) {
        livraison_test r;
        const QStringList mots{"-f", n, "U8", "10", "P0100", "1"};
        EXPECT_EQ(lc_execute_plusieurs_parametres(mots, r), lc_compose_message_erreur(mots));
        EXPECT_EQ(r.numero, 0);
    }

    // Code 39 with "*": three data words, the middle one empty, the last decoded.
    livraison_test c;
    EXPECT_TRUE(lc_execute_plusieurs_parametres({"-c", "P0300*", "AB", section, "K" + section + "32Z"}, c).isEmpty());
    const QStringList lignes = c.presse.split('\n');
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_FALSE(lignes[0].isEmpty());
    EXPECT_TRUE(lignes[1].isEmpty());
    livraison_test seul;
    lc_execute_plusieurs_parametres({"-c", "P0300*", "K Z"}, seul);
    EXPECT_EQ(lignes[2], seul.presse);

    EXPECT_EQ(decode_mot_donnee(section + "34ABC" + section + "34"), "\"ABC\"");
    EXPECT_EQ(decode_mot_donnee(section + "5"), section + "5");
}

TEST(InstantTranscription, FailedDeliveryReport)
{
    livraison_test l;
    l.reussit = false;
    EXPECT_EQ(lc_execute_plusieurs_parametres({"-f", "7", "U8", "10", "P0100", "a", "b", "c"}, l),
              "The results file corresponding to the command line parameters:\n"
              "-f 7 U8 10 P0100 a ...\ncould not be created!");
    // No data word: the words stop at the last one, with nothing after.
    EXPECT_EQ(lc_execute_plusieurs_parametres({"-s", "U8", "10", "P0100"}, l),
              "The results file corresponding to the command line parameters:\n"
              "-s U8 10 P0100\ncould not be created!");
    // Refused for its word count: the words present.
    EXPECT_EQ(lc_execute_plusieurs_parametres({"-s", "U8", "10"}, l),
              "The results file corresponding to the command line parameters:\n"
              "-s U8 10\ncould not be created!");
    EXPECT_EQ(lc_execute_plusieurs_parametres({"-f", "7", "U8", "10"}, l),
              "The results file corresponding to the command line parameters:\n"
              "-f 7 U8 10\ncould not be created!");
}

// A clipboard request that cannot be delivered says why: no graphical session to hold the
// clipboard, or one that would not take it. It names no results file, which it never had.
TEST(InstantTranscription, FailedClipboardDeliveryReport)
{
    struct cas {
        const char* nom;
        bool session;
        const char* attendu;
    };
    const cas table[] = {
        {.nom = "no graphical session",
         .session = false,
         .attendu = "The results corresponding to the command line parameters:\n-c P0110 590123412345 ...\n"
                    "could not be put on the clipboard: there is no graphical session (X11 or Wayland) here."},
        {.nom = "clipboard not taken",
         .session = true,
         .attendu = "The results corresponding to the command line parameters:\n-c P0110 590123412345 ...\n"
                    "could not be put on the clipboard!"},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        livraison_test l;
        l.reussit = false;
        l.session = c.session;
        EXPECT_EQ(lc_execute_plusieurs_parametres({"-c", "P0110", "590123412345", "400638133393"}, l),
                  QString::fromLatin1(c.attendu));
        // Without a session nothing is tried.
        EXPECT_EQ(l.presse.isEmpty(), !c.session);
    }
}
