#include "environnement_polices.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QFileInfo>
#include <cerrno>

using namespace polices_fonctions;
using essai_polices::environnement;
using essai_polices::lit;

TEST(EnregistrementPolices, ReportsRecordedAlreadyThereAndFailed)
{
    const QString enregistre_1 = QStringLiteral(
        "The font C39Q12N has been recorded as a file, leaving you to install it by the means of "
        "your choice");
    struct cas {
        const char* quoi;
        QStringList noms;
        QStringList deja_la;
        QString rapport;
    };
    const std::vector<cas> lignes = {
        {"one recorded", {"C39Q12N"}, {}, enregistre_1},
        {"one already there", {"C39Q12N"}, {"C39Q12N"},
         "The font C39Q12N was already recorded as a file in the chosen folder!"},
        {"one failing", {"C39Q18N"}, {},   // no row in the library
         "The font C39Q18N could not be recorded as a file in the chosen folder!"},
        {"two written and one there", {"C39Q12N", "CodQ12N", "MsiQ12N"}, {"CodQ12N"},
         "2 fonts were recorded as files, leaving you to install them by the means of your "
         "choice\n\n1 font was already recorded as a file in the chosen folder!"},
        {"two failing", {"C39Q18N", "../../C39Q12N"}, {},
         "2 fonts could not be recorded as files in the chosen folder!"},
        {"one of each", {"C39Q12N", "CodQ12N", "C39Q18N"}, {"CodQ12N"},
         "1 font has been recorded as a file, leaving you to install it by the means of your "
         "choice\n\n1 font was already recorded as a file in the chosen folder!\n\n1 font could "
         "not be recorded as a file in the chosen folder!"},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.quoi);
        environnement e;
        ASSERT_TRUE(e.ecrit_bibliotheque({"C39Q12N", "CodQ12N", "MsiQ12N"}));
        e.j.dossier_choisi = e.racine + QStringLiteral("/choisi");
        QDir().mkpath(e.j.dossier_choisi);
        for (const QString& n : c.deja_la) {
            QFile f(e.j.dossier_choisi + QLatin1Char('/') + n + QStringLiteral(".ttf"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        e.j.reponse_proposition = polices_fonctions::choix_bouton_lien::bouton;  // "OK"
        enregistre_polices(c.noms, nullptr);
        ASSERT_EQ(e.j.propositions.size(), 1);
        EXPECT_EQ(e.j.propositions[0], c.rapport);
        EXPECT_TRUE(e.j.dossiers_ouverts.isEmpty());
        for (const QString& n : c.noms) {
            const QString f = e.j.dossier_choisi + QLatin1Char('/') + n + QStringLiteral(".ttf");
            if (c.deja_la.contains(n))
                EXPECT_EQ(lit(f), QByteArray("mine"));   // never overwritten
            else if (lit(f).isEmpty())
                EXPECT_FALSE(QFileInfo::exists(f));     // a failure leaves no file
            else
                EXPECT_EQ(lit(f), essai_polices::octets_police_essai(n));
        }
        // Nothing leaves the chosen folder.
        EXPECT_FALSE(QFileInfo::exists(e.racine + QStringLiteral("/C39Q12N.ttf")));
    }
}

TEST(EnregistrementPolices, NothingWithoutNamesAFolderOrALibrary)
{
    {
        environnement e;
        ASSERT_TRUE(e.ecrit_bibliotheque({"C39Q12N"}));
        e.j.dossier_choisi = e.racine;
        enregistre_polices({}, nullptr);
        e.j.dossier_choisi.clear();   // cancelled
        enregistre_polices({QStringLiteral("C39Q12N")}, nullptr);
        EXPECT_TRUE(e.j.propositions.isEmpty());
    }
    {
        environnement e;   // no library: only its own question
        e.j.dossier_choisi = e.racine;
        e.j.reponse_proposition = polices_fonctions::choix_bouton_lien::bouton;  // "Cancel"
        enregistre_polices({QStringLiteral("C39Q12N")}, nullptr);
        ASSERT_EQ(e.j.propositions.size(), 1);
        EXPECT_TRUE(e.j.propositions[0].startsWith(QStringLiteral("A failing has been detected")));
        EXPECT_FALSE(QFileInfo::exists(e.racine + QStringLiteral("/C39Q12N.ttf")));
    }
}

TEST(EnregistrementPolices, TheLinkOpensTheChosenFolder)
{
    environnement e;
    ASSERT_TRUE(e.ecrit_bibliotheque({"C39Q12N"}));
    e.j.dossier_choisi = e.racine;
    e.j.reponse_proposition = polices_fonctions::choix_bouton_lien::lien;  // "Open recording folder"
    enregistre_polices({QStringLiteral("C39Q12N")}, nullptr);
    EXPECT_EQ(e.j.dossiers_ouverts, QStringList{e.racine});
}

TEST(EnregistrementPolices, AFullFolderKeepsNoPartOfAFontAndSaysWhy)
{
    environnement e;
    ASSERT_TRUE(e.ecrit_bibliotheque({"C39Q12N", "CodQ12N"}));
    e.j.dossier_choisi = e.racine + QStringLiteral("/choisi");
    QDir().mkpath(e.j.dossier_choisi);
    plateforme::fichiers::installe_panne_ecriture(
        [](const QString& c) { return c.endsWith(QStringLiteral("/CodQ12N.ttf")) ? ENOSPC : 0; });
    enregistre_polices({"C39Q12N", "CodQ12N"}, nullptr);
    plateforme::fichiers::installe_panne_ecriture({});
    ASSERT_EQ(e.j.propositions.size(), 1);
    EXPECT_EQ(e.j.propositions[0],
              "1 font has been recorded as a file, leaving you to install it by the means of your choice\n\n"
              "1 font could not be recorded as a file in the chosen folder!\n\nCause: no space left on the disk.");
    EXPECT_EQ(QDir(e.j.dossier_choisi).entryList(QDir::Files | QDir::Hidden), QStringList{"C39Q12N.ttf"});
}
