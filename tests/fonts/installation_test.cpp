#include "environnement_polices.h"
#include "quorvane/fonts/registre.h"
#include "quorvane/tests/support/autre_compte.h"
#include "quorvane/tests/support/disque_plein.h"
#include "quorvane/tests/support/privileges.h"
#include "quorvane/tests/support/tube_guette.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

using namespace polices_fonctions;
using essai_polices::environnement;
using essai_polices::lit;

namespace {

void application()
{
    static int argc = 1;
    static char nom[] = "test_fonts";
    static char* argv[] = {nom, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Lets the re-check timer run until it is over.
bool attend_fin_reverification()
{
    QElapsedTimer t;
    t.start();
    while (module().timer_polices_mac && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return module().timer_polices_mac == nullptr;
}

QStringList fichiers(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::Files, QDir::Name);
}

// Why a font written into a folder that fontconfig searches is still not active.
QString pas_une_police(const QString& dossier, const QString& nom)
{
    return QStringLiteral("The font file \"") + dossier + u'/' + nom
        + QStringLiteral(".ttf\" was written in a folder that fontconfig searches, but the font \"") + nom
        + QStringLiteral("\" is not active on this computer: fontconfig does not take the file as a font.");
}

class Installation : public ::testing::Test {
protected:
    void SetUp() override { application(); }
};

} // namespace

TEST_F(Installation, OneFontFromTheManualPageIsWrittenRegisteredAndReported)
{
    environnement e;
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C39Q24L"), QStringLiteral("C39Q12N")}));
    installe_police(QStringLiteral("C39Q24L"), statut_utilisateur, depuis_page_manuelle);

    EXPECT_EQ(module().timer_polices_mac, nullptr);   // listed at once: ended before returning
    EXPECT_EQ(lit(e.utilisateur + QStringLiteral("/C39Q24L.ttf")),
              essai_polices::octets_police_essai(QStringLiteral("C39Q24L")));
    EXPECT_EQ(retourne_statut_police(QStringLiteral("C39Q24L")), statut_utilisateur);
    EXPECT_EQ(e.j.diffusions, QStringList{QStringLiteral("police")});
    EXPECT_EQ(e.j.activations, QList<int64_t>{0});
    EXPECT_EQ(e.j.barre_manu, 1.0);
    EXPECT_EQ(module().ipst_nb_succes, 1);
    EXPECT_EQ(module().ipst_nb_erreurs, 0);
    ASSERT_EQ(e.j.messages.size(), 1);
    EXPECT_EQ(e.j.cles_messages[0], QStringLiteral("install_font"));
    EXPECT_EQ(e.j.messages[0],
              QStringLiteral("Installation done!\n\nIf you do not see the font \n\n    C39Q24L\n\n"
                             "in the software where you want to view it, quit this software (not "
                             "Quorvane!) then restart it."));
    // Only the font asked for.
    EXPECT_EQ(fichiers(e.utilisateur), QStringList{QStringLiteral("C39Q24L.ttf")});
}

TEST_F(Installation, EachPlaceGetsItsFileAndItsStatusWithoutDialogForTheOtherRequesters)
{
    struct cas {
        enum_polices_statut lieu;
        const char* sous_dossier;
    };
    for (const cas c : {cas{statut_ordinateur, ""}, cas{statut_utilisateur, ""},
                        cas{statut_ordinateur_quorvane, "/Quorvane"},
                        cas{statut_utilisateur_quorvane, "/Quorvane"}}) {
        SCOPED_TRACE(c.lieu);
        environnement e;
        ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("EanQ36L"), QStringLiteral("UpcQ30L")}));
        installe_polices({QStringLiteral("EanQ36L"), QStringLiteral("UpcQ30L")}, c.lieu, depuis_creer_un);
        const QString racine = c.lieu == statut_ordinateur || c.lieu == statut_ordinateur_quorvane
            ? e.ordinateur()
            : e.utilisateur;
        const QString dossier = racine + QString::fromLatin1(c.sous_dossier);
        EXPECT_EQ(fichiers(dossier), (QStringList{QStringLiteral("EanQ36L.ttf"), QStringLiteral("UpcQ30L.ttf")}));
        EXPECT_EQ(retourne_statut_police(QStringLiteral("EanQ36L")), c.lieu);
        EXPECT_EQ(retourne_statut_police(QStringLiteral("UpcQ30L")), c.lieu);
        EXPECT_EQ(e.j.diffusions, QStringList{QStringLiteral("police")});
        EXPECT_TRUE(e.j.messages.isEmpty());
        EXPECT_TRUE(e.j.activations.isEmpty());
        EXPECT_EQ(e.j.barre_manu, 0.0);
    }
}

TEST_F(Installation, FontsNeverListedAreAwaitedElevenTimesThenReported)
{
    environnement e;
    QList<QPair<QString, QByteArray>> polices;
    for (const char* n : {"C128Q24A", "C128Q24B"})
        polices.append({QString::fromLatin1(n), essai_polices::octets_police_essai(QString::fromLatin1(n))});
    polices.append({QStringLiteral("C128Q24C"), QByteArray("not a font at all")});
    ASSERT_TRUE(ecrit_bibliotheque(e.bibliotheque(), essai_polices::cle_essai, polices, nullptr));

    installe_polices({QStringLiteral("C128Q24A"), QStringLiteral("C128Q24B"), QStringLiteral("C128Q24C")},
                     statut_utilisateur, depuis_page_manuelle);
    ASSERT_NE(module().timer_polices_mac, nullptr);
    EXPECT_TRUE(e.j.diffusions.isEmpty());
    EXPECT_EQ(module().ipst_t_noms_a_verifier, QStringList{QStringLiteral("C128Q24C")});
    ASSERT_TRUE(attend_fin_reverification());
    EXPECT_EQ(module().timer_polices_mac_nb_declenchements, 10);
    EXPECT_EQ(e.j.diffusions, QStringList{QStringLiteral("police")});
    EXPECT_EQ(e.j.activations, QList<int64_t>{0});
    EXPECT_EQ(module().ipst_nb_succes, 2);
    EXPECT_EQ(module().ipst_nb_erreurs, 1);
    ASSERT_EQ(e.j.messages.size(), 1);
    EXPECT_EQ(e.j.messages[0],
              QStringLiteral("An error seems to have occurred while installing some fonts!\n\n"
                             "Only 2 fonts out of 3 seem to have been installed!\n\n")
                  + pas_une_police(e.utilisateur, QStringLiteral("C128Q24C")));
    // The file already there is not rewritten on a second try.
    const QString mauvais = e.utilisateur + QStringLiteral("/C128Q24C.ttf");
    EXPECT_EQ(lit(mauvais), QByteArray("not a font at all"));
    e.j.messages.clear();
    installe_police(QStringLiteral("C128Q24C"), statut_utilisateur, depuis_page_manuelle);
    ASSERT_TRUE(attend_fin_reverification());
    EXPECT_EQ(e.j.messages,
              QStringList{QStringLiteral("An error seems to have occurred while installing a font!\n\n")
                          + pas_une_police(e.utilisateur, QStringLiteral("C128Q24C"))});
}

TEST_F(Installation, ResultMessages)
{
    struct cas {
        int64_t s, e;
        const char* texte;
    };
    for (const cas c : {
             cas{0, 1, "An error seems to have occurred while installing a font!"},
             cas{0, 2, "An error seems to have occurred while installing some fonts!"},
             cas{0, 0, "An error seems to have occurred while installing some fonts!"},
             cas{1, 2, "An error seems to have occurred while installing some fonts!\n\nOnly 1 font "
                       "out of 3 seems to have been installed!"},
             cas{4, 1, "An error seems to have occurred while installing some fonts!\n\nOnly 4 fonts "
                       "out of 5 seem to have been installed!"},
             cas{3, 0, "Installation done!\n\nIf you do not see the newly installed fonts in the "
                       "software where you want to view them, quit this software (not Quorvane!) "
                       "then restart it."},
         }) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(texte_message_installation(c.s, c.e, QStringLiteral("X")), QString::fromUtf8(c.texte));
    }
}

TEST_F(Installation, EarlyStopWritesNothingAndStillFreesThePagesThatWait)
{
    {
        environnement e;   // no library
        e.j.reponse_proposition = polices_fonctions::choix_bouton_lien::bouton;  // "Cancel"
        installe_police(QStringLiteral("C39Q12N"), statut_utilisateur, depuis_page_manuelle);
        EXPECT_EQ(e.j.propositions.size(), 1);
        EXPECT_TRUE(e.j.diffusions.isEmpty());
        EXPECT_TRUE(e.j.activations.isEmpty());   // the manual page re-enables itself
        EXPECT_EQ(module().timer_polices_mac, nullptr);
        EXPECT_TRUE(fichiers(e.utilisateur).isEmpty());
    }
    {
        environnement e;
        installe_police(QStringLiteral("C39Q12N"), statut_utilisateur, depuis_creer_un);
        EXPECT_TRUE(e.j.propositions.isEmpty());
        // The create-one page and the output window wait for "police" to come back.
        EXPECT_EQ(e.j.diffusions, QStringList{QStringLiteral("police")});
    }
}

TEST_F(Installation, OnlyCatalogueNamesBecomeFiles)
{
    environnement e;
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C39Q12N")}));
    installe_polices({QStringLiteral("../../evil"), QStringLiteral("C39Q12N/../../x")}, statut_utilisateur,
                     depuis_creer_un);
    attend_fin_reverification();
    EXPECT_TRUE(fichiers(e.utilisateur).isEmpty());
    QDirIterator it(e.racine, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        EXPECT_FALSE(f.endsWith(QStringLiteral(".ttf")) && !f.contains(QStringLiteral("/cache/"))) << f.toStdString();
    }
}

TEST_F(Installation, ASecondInstallationEndsThePendingRecheckOfTheFirst)
{
    environnement e;
    QList<QPair<QString, QByteArray>> polices = {
        {QStringLiteral("C39Q12N"), QByteArray("broken")},
        {QStringLiteral("C39Q18N"), essai_polices::octets_police_essai(QStringLiteral("C39Q18N"))}};
    ASSERT_TRUE(ecrit_bibliotheque(e.bibliotheque(), essai_polices::cle_essai, polices, nullptr));
    installe_police(QStringLiteral("C39Q12N"), statut_utilisateur, depuis_page_manuelle);
    ASSERT_NE(module().timer_polices_mac, nullptr);
    installe_police(QStringLiteral("C39Q18N"), statut_utilisateur, depuis_creer_un);
    // The manual page got its end notice and message; the second installation its broadcast.
    EXPECT_EQ(e.j.activations, QList<int64_t>{0});
    EXPECT_EQ(e.j.messages,
              QStringList{QStringLiteral("An error seems to have occurred while installing a font!\n\n")
                          + pas_une_police(e.utilisateur, QStringLiteral("C39Q12N"))});
    EXPECT_EQ(e.j.diffusions, (QStringList{QStringLiteral("police"), QStringLiteral("police")}));
    EXPECT_EQ(module().timer_polices_mac, nullptr);
    EXPECT_EQ(module().ipst_nb_succes, 1);
}

// --- Uninstallation -------------------------------------------------------------------

namespace {

// Fonts installed into the user folder through the module.
void installe(environnement& e, const QStringList& noms, enum_polices_statut lieu = statut_utilisateur)
{
    ASSERT_TRUE(e.ecrit_bibliotheque(noms));
    installe_polices(noms, lieu, depuis_creer_un);
    ASSERT_EQ(module().timer_polices_mac, nullptr);
    e.j = {};
}

QStringList deplacees(const environnement& e)
{
    return QDir(e.temporaire).entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
}

} // namespace

TEST_F(Installation, UninstallMovesTheFilesToTheTemporaryFolderUnderUniqueNames)
{
    environnement e;
    const QStringList noms = {QStringLiteral("S25Q24L"), QStringLiteral("S25Q30L"), QStringLiteral("S25Q36L")};
    installe(e, noms);
    QStringList a_retirer = noms;
    desinstalle_polices_selon_tableaux(a_retirer, {4, 4, 4}, 0, 3, depuis_page_manuelle);
    EXPECT_EQ(a_retirer, noms);
    EXPECT_TRUE(fichiers(e.utilisateur).isEmpty());
    const QStringList dehors = deplacees(e);
    ASSERT_EQ(dehors.size(), 3);
    for (const QString& n : noms) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_FALSE(module().t_noms_polices_actives.contains(n));
        const QStringList du_nom = dehors.filter(QRegularExpression(QStringLiteral("^") + n + QStringLiteral("_\\d+\\.ttf$")));
        EXPECT_EQ(du_nom.size(), 1);
    }
    EXPECT_EQ(e.j.diffusions, QStringList{QStringLiteral("police")});
    EXPECT_TRUE(e.j.messages.isEmpty());
    EXPECT_EQ(e.j.barre_manu, 3.0);
    maj_t_polices_actives();
    for (const QString& n : noms)
        EXPECT_EQ(retourne_statut_police(n), statut_non_installee);
}

TEST_F(Installation, UninstallGoesOnPastAFontTheSystemDoesNotKnow)
{
    environnement e;
    installe(e, {QStringLiteral("CodQ24L"), QStringLiteral("CodQ30L")});
    QStringList noms = {QStringLiteral("CodQ12N"), QStringLiteral("CodQ24L"), QStringLiteral("CodQ30L")};
    desinstalle_polices_selon_tableaux(noms, {2, 4, 4}, 0, 2, depuis_page_manuelle);
    EXPECT_EQ(noms, (QStringList{QStringLiteral("CodQ24L"), QStringLiteral("CodQ30L")}));
    ASSERT_EQ(e.j.messages.size(), 1);
    EXPECT_EQ(e.j.messages[0],
              QStringLiteral("An error seems to have occurred while uninstalling some fonts!\n\nFor "
                             "the 3 fonts to uninstall, only 2 files could be uninstalled."));
    EXPECT_EQ(e.j.diffusions, (QStringList{QStringLiteral("police"), QStringLiteral("police")}));
}

TEST_F(Installation, UninstallNeverMovesAFileOutsideTheFourPlaces)
{
    environnement e;
    ASSERT_TRUE(e.depose(QStringLiteral("MsiQ12N"), e.racine + QStringLiteral("/autre")));
    maj_t_polices_actives();
    ASSERT_EQ(retourne_statut_police(QStringLiteral("MsiQ12N")), statut_autre_lieu);
    desinstalle_police(QStringLiteral("MsiQ12N"), depuis_page_manuelle);
    EXPECT_TRUE(QFileInfo::exists(e.racine + QStringLiteral("/autre/MsiQ12N.ttf")));
    EXPECT_TRUE(deplacees(e).isEmpty());
    EXPECT_EQ(e.j.messages,
              QStringList{QStringLiteral("An error seems to have occurred while uninstalling a font!")});
}

TEST_F(Installation, UninstallByRequester)
{
    struct cas {
        enum_polices_depuis depuis;
        bool diffusion;
        bool liste_mise_a_jour;
        double barre_auto;
    };
    for (const cas c : {cas{depuis_abandon, true, true, 0}, cas{depuis_remplacement, false, false, 0},
                        cas{depuis_fenetre_auto, true, true, 2}}) {
        SCOPED_TRACE(c.depuis);
        environnement e;
        installe(e, {QStringLiteral("E25Q12N"), QStringLiteral("E25Q18N")});
        QStringList noms = {QStringLiteral("E25Q12N"), QStringLiteral("E25Q18N")};
        desinstalle_polices_selon_tableaux(noms, {4, 4}, 0, 2, c.depuis);
        EXPECT_EQ(noms.size(), 2);
        EXPECT_TRUE(fichiers(e.utilisateur).isEmpty());
        EXPECT_EQ(!e.j.diffusions.isEmpty(), c.diffusion);
        EXPECT_EQ(!module().t_noms_polices_actives.contains(QStringLiteral("E25Q12N")), c.liste_mise_a_jour);
        EXPECT_EQ(e.j.barre_auto, c.barre_auto);
        EXPECT_TRUE(e.j.messages.isEmpty());
    }
}

TEST_F(Installation, UninstallOfNothingStillBroadcastsAndReportsToTheManualPage)
{
    environnement e;
    QStringList noms;
    desinstalle_polices_selon_tableaux(noms, {}, 0, 0, depuis_page_manuelle);
    EXPECT_FALSE(e.j.diffusions.isEmpty());
    EXPECT_EQ(e.j.messages,
              QStringList{QStringLiteral("An error seems to have occurred while uninstalling some fonts!")});
}

// A font folder that fills up: a font lands whole or not at all, the reason names the full disk,
// and nothing extracted is left anywhere, in the font folder or the temporary folder.
TEST_F(Installation, FullFolderLeavesNoBrokenFontAndSaysWhy)
{
    const QStringList noms = {QStringLiteral("C39Q24L"), QStringLiteral("C39Q12N"), QStringLiteral("CodQ12N")};
    for (const bool reel : {false, true}) {
        SCOPED_TRACE(reel ? "full disk" : "fault hook");
        environnement e;
        ASSERT_TRUE(e.ecrit_bibliotheque(noms));
        std::optional<essais::disque_plein> disque;
        if (reel) {
            disque.emplace(256, e.utilisateur);
            if (!disque->monte())
                GTEST_SKIP() << disque->raison().toStdString();
            // The first font fits, then the folder is full.
            installe_police(noms[0], statut_utilisateur, depuis_page_manuelle);
            ASSERT_TRUE(attend_fin_reverification());
            ASSERT_TRUE(disque->remplit());
            e.j.messages.clear();
        } else {
            ASSERT_TRUE(e.depose(noms[0], e.utilisateur));
            plateforme::fichiers::installe_panne_ecriture(
                [](const QString& c) { return c.endsWith(QStringLiteral("Q12N.ttf")) ? ENOSPC : 0; });
        }
        installe_polices(noms, statut_utilisateur, depuis_page_manuelle);
        ASSERT_TRUE(attend_fin_reverification());
        plateforme::fichiers::installe_panne_ecriture({});

        EXPECT_EQ(fichiers(e.utilisateur), QStringList{QStringLiteral("C39Q24L.ttf")});
        EXPECT_EQ(QDir(e.utilisateur).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("qvtmp")),
                  QStringList());
        EXPECT_EQ(QDir(e.temporaire).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        ASSERT_EQ(e.j.messages.size(), 1);
        EXPECT_EQ(e.j.messages[0],
                  QStringLiteral("An error seems to have occurred while installing some fonts!\n\nOnly 1 font out of 3 "
                                 "seems to have been installed!\n\n2 fonts could not be written into \"")
                      + e.utilisateur
                      + QStringLiteral("\": no space left on the disk.\n\nThe 2 fonts not written: \"C39Q12N\", "
                                       "\"CodQ12N\"."));
        EXPECT_EQ(module().ipst_nb_erreurs, 2);
        // With room again the same installation completes.
        if (disque)
            disque->libere();
        else
            continue;
        e.j.messages.clear();
        installe_polices(noms, statut_utilisateur, depuis_page_manuelle);
        ASSERT_TRUE(attend_fin_reverification());
        EXPECT_EQ(module().ipst_nb_erreurs, 0);
        for (const QString& n : noms)
            EXPECT_EQ(lit(e.utilisateur + u'/' + n + QStringLiteral(".ttf")), essai_polices::octets_police_essai(n));
    }
}

// A long report (most of 134 fonts could not be written into a folder that filled up): the cause
// follows the count at once, and the list of the fonts concerned comes last, so that the cause
// shows at the top of the dialog however long the list is.
TEST_F(Installation, LongReportGivesTheCauseBeforeTheNames)
{
    environnement e;
    const QStringList noms = noms_catalogue().mid(0, 134);
    ASSERT_EQ(noms.size(), 134);
    ASSERT_TRUE(e.ecrit_bibliotheque(noms));
    const QStringList ecrites = noms.mid(0, 18);
    plateforme::fichiers::installe_panne_ecriture([ecrites](const QString& c) {
        return ecrites.contains(QFileInfo(c).completeBaseName()) ? 0 : ENOSPC;
    });
    installe_polices(noms, statut_utilisateur, depuis_page_manuelle);
    ASSERT_TRUE(attend_fin_reverification());
    plateforme::fichiers::installe_panne_ecriture({});

    ASSERT_EQ(module().ipst_nb_succes, 18);
    QStringList perdues;
    for (const QString& n : noms.mid(18))
        perdues << QStringLiteral("\"") + n + QStringLiteral("\"");
    ASSERT_EQ(e.j.messages.size(), 1);
    EXPECT_EQ(e.j.messages[0].toStdString(),
              (QStringLiteral("An error seems to have occurred while installing some fonts!\n\nOnly 18 fonts out of 134 "
                              "seem to have been installed!\n\n116 fonts could not be written into \"")
               + e.utilisateur + QStringLiteral("\": no space left on the disk.\n\nThe 116 fonts not written: ")
               + perdues.join(QStringLiteral(", ")) + u'.')
                  .toStdString());
}

// Something other than a font file in a font's place (a folder, a link): nothing is written or
// registered there, and the report names what stands in the way instead of saying that a file
// was written.
TEST_F(Installation, WhatStandsInAFontFilesPlaceIsNamed)
{
    const QStringList noms = {QStringLiteral("MsiQ24L"), QStringLiteral("MsiQ12N")};
    ASSERT_TRUE(est_nom_catalogue(noms[0]) && est_nom_catalogue(noms[1]));
    using place = std::function<bool(const QString&)>;
    const place dossier = [](const QString& c) { return QDir().mkdir(c); };
    const place lien = [](const QString& c) { return QFile::link(QStringLiteral("/nowhere/font.ttf"), c); };
    const QString echec = QStringLiteral("An error seems to have occurred while installing some fonts!\n\n");
    struct cas {
        const char* nom;
        place premiere, seconde;   // what stands in the place of each font's file (none: nothing)
        QString attendu;           // "D" for the folder
    };
    const cas table[] = {
        {.nom = "a folder in one font's place",
         .premiere = dossier,
         .seconde = {},
         .attendu = echec
             + "Only 1 font out of 2 seems to have been installed!\n\nIn \"D\", a folder named \"MsiQ24L.ttf\" stands "
               "where the font file of \"MsiQ24L\" goes: nothing was written there. Remove the folder, then install "
               "the font again."},
        {.nom = "a folder in each font's place",
         .premiere = dossier,
         .seconde = dossier,
         .attendu = echec
             + "In \"D\", folders stand where the font files of 2 fonts go: nothing was written there. Remove them, "
               "then install the fonts again.\n\nThe 2 fonts whose files' places are taken by folders: \"MsiQ24L\", "
               "\"MsiQ12N\"."},
        {.nom = "a link and a folder",
         .premiere = lien,
         .seconde = dossier,
         .attendu = echec
             + "In \"D\", a symbolic link named \"MsiQ24L.ttf\" stands where the font file of \"MsiQ24L\" goes: "
               "nothing was written there. Remove the link, then install the font again.\n\nIn \"D\", a folder named "
               "\"MsiQ12N.ttf\" stands where the font file of \"MsiQ12N\" goes: nothing was written there. Remove "
               "the folder, then install the font again."},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        environnement e;
        ASSERT_TRUE(e.ecrit_bibliotheque(noms));
        const QString premiere = e.ordinateur() + QStringLiteral("/MsiQ24L.ttf");
        const QString seconde = e.ordinateur() + QStringLiteral("/MsiQ12N.ttf");
        ASSERT_TRUE(c.premiere(premiere));
        ASSERT_TRUE(!c.seconde || c.seconde(seconde));
        installe_polices(noms, statut_ordinateur, depuis_page_manuelle);
        ASSERT_TRUE(attend_fin_reverification());
        ASSERT_EQ(e.j.messages.size(), 1);
        EXPECT_EQ(e.j.messages[0].toStdString(),
                  QString(c.attendu).replace(QStringLiteral("\"D\""), u'"' + e.ordinateur() + u'"').toStdString());
        EXPECT_EQ(fichiers(e.ordinateur()), c.seconde ? QStringList() : QStringList{QStringLiteral("MsiQ12N.ttf")});
        EXPECT_TRUE(!QFileInfo(premiere).isDir() || QDir(premiere).isEmpty());
    }
}

// A named pipe beside the font in another account's folder that every account writes (mode 1777),
// left there by that account: this account cannot remove it, and the report says who can instead
// of telling it to.
TEST_F(Installation, ANamedPipeThisAccountCannotRemoveNamesWhoCan)
{
    if (const QString pourquoi = essais::autre_compte_indisponible(); !pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    // Permissions do not bind root: the test runs again without the capabilities that pass over them.
    if (!essais::permissions_effectives()) {
        EXPECT_TRUE(essais::relance_sans_privileges());
        return;
    }
    const essais::dossier_commun commun;
    ASSERT_TRUE(commun.valide());
    const QString dossier = commun.chemin();
    ASSERT_EQ(::chown(QFile::encodeName(dossier).constData(), essais::uid_autre_compte, essais::gid_autre_compte), 0);
    environnement e(dossier);
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C39Q24L")}));
    const QString tube_chemin = dossier + QStringLiteral("/Autre.ttf");
    {
        essais::tube_guette tube(tube_chemin);
        ASSERT_TRUE(tube.valide());
        ASSERT_EQ(::chown(tube.chemin().constData(), essais::uid_autre_compte, essais::gid_autre_compte), 0);

        installe_police(QStringLiteral("C39Q24L"), statut_ordinateur, depuis_page_manuelle);
        ASSERT_TRUE(attend_fin_reverification());
        ASSERT_EQ(e.j.messages.size(), 1);
        EXPECT_EQ(e.j.messages[0].toStdString(),
                  (QStringLiteral("An error seems to have occurred while installing a font!\n\nThe font file \"") + dossier
                   + QStringLiteral("/C39Q24L.ttf\" was written, but its folder also holds a named pipe, \"") + tube_chemin
                   + QStringLiteral("\": fontconfig opens every file of the folders it searches and could wait for ever "
                                    "on this one, so the folder is left out of the font list and the font \"C39Q24L\" "
                                    "is not active on this computer. This account cannot remove it: only its owner, "
                                    "\"nobody\", who also owns its folder, or root can. Ask for it to be removed, then "
                                    "install the font again."))
                      .toStdString());
        tube.arrete();
        EXPECT_EQ(tube.lecteurs(), 0) << "the named pipe was opened";
    }
    EXPECT_TRUE(essais::comme_autre_compte(QStringLiteral("rm -f \"$1\""), {tube_chemin}));
    EXPECT_TRUE(QFile::remove(dossier + QStringLiteral("/C39Q24L.ttf")));
}

// Several special files beside the font in another account's folder that every account writes
// (mode 1777), left there by the other accounts and by this one: the report names every one, each
// with who can remove it, and that text followed as written (this account removes what it is told
// to, an account it names removes each of the others) mends the case in one go: the next
// installation is done.
TEST_F(Installation, SpecialFilesInTheWayAreEachNamedWithWhoCanRemoveThem)
{
    if (const QString pourquoi = essais::autre_compte_indisponible(); !pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    const std::optional<essais::compte> tiers = essais::compte_tiers();
    if (!tiers)
        GTEST_SKIP() << "no account named daemon to own an entry";
    // Permissions do not bind root: the test runs again without the capabilities that pass over them.
    if (!essais::permissions_effectives()) {
        EXPECT_TRUE(essais::relance_sans_privileges());
        return;
    }
    const essais::dossier_commun commun;
    ASSERT_TRUE(commun.valide());
    const QString dossier = commun.chemin();
    ASSERT_EQ(::chown(QFile::encodeName(dossier).constData(), tiers->uid, tiers->gid), 0);
    environnement e(dossier);
    ASSERT_TRUE(e.ecrit_bibliotheque({QStringLiteral("C39Q24L")}));
    // As the program does at its start, before the special files come: Qt's font list, which the
    // installation adds the font to, never reads the folder again.
    registre::fixe_configuration_processus();

    struct entree {
        const char* nom;
        bool tube;   // a named pipe, else a socket
        uid_t proprietaire;
        gid_t groupe;
    };
    const entree entrees[] = {
        {.nom = "Autre1.ttf", .tube = true, .proprietaire = essais::uid_autre_compte, .groupe = essais::gid_autre_compte},
        {.nom = "Autre2.ttf", .tube = true, .proprietaire = tiers->uid, .groupe = tiers->gid},
        {.nom = "Autre3.ttf", .tube = true, .proprietaire = ::geteuid(), .groupe = ::getegid()},
        {.nom = "prise", .tube = false, .proprietaire = essais::uid_autre_compte, .groupe = essais::gid_autre_compte},
    };
    const auto chemin = [&](const entree& x) { return dossier + u'/' + QLatin1String(x.nom); };
    // Whatever is left of them at the end goes, each removed by its owner.
    const std::shared_ptr<void> nettoyage(nullptr, [&](void*) {
        for (const entree& x : entrees)
            essais::comme_compte(x.proprietaire, x.groupe, QStringLiteral("rm -f -- \"$1\""), {chemin(x)});
    });
    std::vector<std::unique_ptr<essais::tube_guette>> tubes;
    for (const entree& x : entrees) {
        const QByteArray c = QFile::encodeName(chemin(x));
        if (x.tube) {
            tubes.push_back(std::make_unique<essais::tube_guette>(chemin(x)));
            ASSERT_TRUE(tubes.back()->valide());
            // Open to every account, so that the watch sees any reader, whoever owns it.
            ASSERT_EQ(::chmod(c.constData(), 0666), 0);
        } else {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_GE(fd, 0);
            sockaddr_un adresse{};
            adresse.sun_family = AF_UNIX;
            ASSERT_LT(size_t(c.size()), sizeof adresse.sun_path);
            std::memcpy(adresse.sun_path, c.constData(), size_t(c.size()));
            const int lie = ::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse);
            ::close(fd);
            ASSERT_EQ(lie, 0);
        }
        ASSERT_EQ(::lchown(c.constData(), x.proprietaire, x.groupe), 0);
    }

    installe_police(QStringLiteral("C39Q24L"), statut_ordinateur, depuis_page_manuelle);
    ASSERT_TRUE(attend_fin_reverification());
    ASSERT_EQ(e.j.messages.size(), 1);
    const QString dit = e.j.messages[0];
    const auto cite = [&](int i) { return u'"' + chemin(entrees[i]) + u'"'; };
    EXPECT_EQ(dit.toStdString(),
              (QStringLiteral("An error seems to have occurred while installing a font!\n\nThe font file \"") + dossier
               + QStringLiteral("/C39Q24L.ttf\" was written, but its folder also holds 4 special files, the named pipe ")
               + cite(0) + QStringLiteral(", the named pipe ") + cite(1) + QStringLiteral(", the named pipe ") + cite(2)
               + QStringLiteral(" and the socket ") + cite(3)
               + QStringLiteral(": fontconfig opens every file of the folders it searches and could wait for ever on "
                                "these, so the folder is left out of the font list and the font \"C39Q24L\" is not "
                                "active on this computer. Remove ")
               + cite(2) + QStringLiteral(". This account cannot remove ") + cite(0) + QStringLiteral(" or ") + cite(3)
               + QStringLiteral(": for each, only its owner, \"nobody\", the owner of its folder, \"") + tiers->nom
               + QStringLiteral("\", or root can. This account cannot remove ") + cite(1)
               + QStringLiteral(": only its owner, \"") + tiers->nom
               + QStringLiteral("\", who also owns its folder, or root can. Ask for them to be removed, then install "
                                "the font again."))
                  .toStdString());

    // The text followed as written.
    const auto cites = [](const QString& t) {
        QStringList l;
        for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("\"([^\"]*)\"")).globalMatch(t))
            l << m.captured(1);
        return l;
    };
    const QString remede = dit.mid(dit.indexOf(QStringLiteral(" is not active on this computer. ")));
    const QRegularExpression retirer(QStringLiteral(R"(\. Remove ((?:"[^"]*"(?:, | and )?)+)\. )"));
    for (const QString& c : cites(retirer.match(remede).captured(1)))
        EXPECT_EQ(::unlink(QFile::encodeName(c).constData()), 0) << c.toStdString() << ": " << std::strerror(errno);
    const QRegularExpression demander(
        QStringLiteral(R"(This account cannot remove ((?:"[^"]*"(?:, | or )?)+): (?:for each, )?only (.*?) can\. )"));
    for (const QRegularExpressionMatch& m : demander.globalMatch(remede)) {
        const QStringList chemins = cites(m.captured(1));
        // As it says, this account cannot; the first account it names can.
        for (const QString& c : chemins)
            EXPECT_NE(::unlink(QFile::encodeName(c).constData()), 0) << c.toStdString();
        const QString qui = cites(m.captured(2)).value(0, QStringLiteral("root"));
        const passwd* compte = ::getpwnam(QFile::encodeName(qui).constData());
        ASSERT_NE(compte, nullptr) << qui.toStdString();
        EXPECT_TRUE(essais::comme_compte(compte->pw_uid, compte->pw_gid, QStringLiteral("rm -- \"$@\""), chemins));
    }
    EXPECT_TRUE(remede.endsWith(QStringLiteral(" then install the font again."))) << remede.toStdString();

    e.j.messages.clear();
    installe_police(QStringLiteral("C39Q24L"), statut_ordinateur, depuis_page_manuelle);
    ASSERT_TRUE(attend_fin_reverification());
    EXPECT_EQ(module().ipst_nb_erreurs, 0);
    ASSERT_EQ(e.j.messages.size(), 1);
    EXPECT_TRUE(e.j.messages[0].startsWith(QStringLiteral("Installation done!"))) << e.j.messages[0].toStdString();
    for (const entree& x : entrees)
        EXPECT_EQ(plateforme::fichiers::genre_entree(chemin(x)), plateforme::fichiers::genre::absent) << x.nom;
    for (const auto& t : tubes) {
        t->arrete();
        EXPECT_EQ(t->lecteurs(), 0) << "a named pipe was opened: " << t->chemin().constData();
    }
    EXPECT_TRUE(QFile::remove(dossier + QStringLiteral("/C39Q24L.ttf")));
}
