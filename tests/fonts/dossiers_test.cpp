#include "environnement_polices.h"
#include "quorvane/tests/support/disque_plein.h"
#include "quorvane/tests/support/privileges.h"

#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

using namespace polices_fonctions;
using essai_polices::environnement;

TEST(DossiersPolices, UserFolderIsMadeComputerFolderNeverIs)
{
    environnement e;
    ASSERT_FALSE(QFileInfo::exists(e.utilisateur));
    EXPECT_EQ(fi_dossier_polices_utilisateur(), e.utilisateur);
    EXPECT_TRUE(QFileInfo(e.utilisateur).isDir());

    ASSERT_TRUE(QDir(e.ordinateur()).removeRecursively());
    EXPECT_TRUE(fi_dossier_polices_ordinateur().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(e.ordinateur()));
    EXPECT_TRUE(fi_dossier_polices_ordinateur_Quorvane().isEmpty());
    // Once back, the next call finds it again.
    QDir().mkpath(e.ordinateur());
    EXPECT_EQ(fi_dossier_polices_ordinateur(), e.ordinateur());
}

TEST(DossiersPolices, QuorvaneSubfoldersAreMadeWithoutWriteAccessForEveryone)
{
    environnement e;
    ASSERT_EQ(::chmod(QFile::encodeName(e.ordinateur()).constData(), 02775), 0);
    const QString sous_ordi = fi_dossier_polices_ordinateur_Quorvane();
    ASSERT_EQ(sous_ordi, e.ordinateur() + QStringLiteral("/Quorvane"));
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(sous_ordi).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & S_IWOTH, 0u);
    EXPECT_NE(s.st_mode & S_IWGRP, 0u);   // shared through the folder's group, as its parent
    EXPECT_EQ(fi_dossier_polices_utilisateur_Quorvane(), e.utilisateur + QStringLiteral("/Quorvane"));
}

// The user's font folders the program makes are never writable by other accounts, whatever the
// umask: no one else could place a font of their own there.
TEST(DossiersPolices, UserFoldersAreMadeWithoutWriteAccessForOthersWhateverTheUmask)
{
    environnement e;
    const mode_t avant = ::umask(0);
    const QString sous = fi_dossier_polices_utilisateur_Quorvane();
    ::umask(avant);
    ASSERT_EQ(sous, e.utilisateur + QStringLiteral("/Quorvane"));
    for (const QString& d : {e.utilisateur, sous}) {
        SCOPED_TRACE(d.toStdString());
        struct stat s {};
        ASSERT_EQ(::stat(QFile::encodeName(d).constData(), &s), 0);
        EXPECT_EQ(s.st_mode & (S_IWGRP | S_IWOTH), 0u) << std::oct << s.st_mode;
    }
}

TEST(DossiersPolices, TargetFolderOfEachPlace)
{
    environnement e;
    struct cas {
        enum_polices_statut statut;
        QString attendu;
    };
    const QString q = QStringLiteral("/Quorvane");
    for (const cas& c : {cas{3, e.ordinateur()}, cas{4, e.utilisateur}, cas{5, e.ordinateur() + q},
                         cas{6, e.utilisateur + q}, cas{7, e.ordinateur()}, cas{0, e.ordinateur()}}) {
        SCOPED_TRACE(c.statut);
        EXPECT_EQ(fi_dossier_polices_installation(c.statut, true, true), c.attendu);
    }
    EXPECT_TRUE(e.j.messages.isEmpty());

    ASSERT_TRUE(QDir(e.ordinateur()).removeRecursively());
    EXPECT_TRUE(fi_dossier_polices_installation(3, true, false).isEmpty());
    EXPECT_TRUE(e.j.messages.isEmpty());
    EXPECT_TRUE(fi_dossier_polices_installation(3, true, true).isEmpty());
    ASSERT_EQ(e.j.messages.size(), 1);
    EXPECT_EQ(e.j.messages[0], QStringLiteral("For indeterminate reason, the computer's library font "
                                              "folder is inaccessible.\n\nThe operation is canceled."));
}

TEST(DossiersPolices, RightsAreDecidedOnceAndAMissingComputerFolderLeavesTheUserPlaces)
{
    {
        environnement e;
        droits_version_polices_affecte();
        EXPECT_EQ(module().droits_polices, ::getuid() == 0 || ::access(QFile::encodeName(e.ordinateur()).constData(), W_OK) == 0 ? 4 : 2);
        module().droits_polices = 2;
        droits_version_polices_affecte();
        EXPECT_EQ(module().droits_polices, 2);
    }
    {
        environnement e;
        ASSERT_TRUE(QDir(e.ordinateur()).removeRecursively());
        droits_version_polices_affecte();
        EXPECT_EQ(module().droits_polices, droits_utilisateur);
    }
}

namespace {

// The checks of an account that may not write into the computer font folder. Returns an
// empty text when all hold, else what failed.
QString controles_sans_droits(const QString& ordinateur)
{
    environnement e(ordinateur);
    if (!e.ecrit_bibliotheque({QStringLiteral("C39Q12N")}))
        return QStringLiteral("library not written");
    droits_version_polices_affecte();
    if (module().droits_polices != droits_utilisateur)
        return QStringLiteral("rights %1").arg(module().droits_polices);
    if (!fi_dossier_polices_installation(3, true, false).isEmpty() || !e.j.messages.isEmpty())
        return QStringLiteral("silent refusal");
    if (!fi_dossier_polices_installation(3, true, true).isEmpty()
        || e.j.messages.value(0)
            != QStringLiteral("The currently running session does not have write rights to the "
                              "installation folder of the font(s) to be processed, \"")
                + ordinateur + QStringLiteral("\". \n\nThis operation is cancelled!"))
        return QStringLiteral("write refusal: ") + e.j.messages.value(0);
    if (!fi_dossier_polices_installation(5, true, true).isEmpty()
        || !e.j.messages.value(1).startsWith(QStringLiteral(
            "This operation can not be performed by default of administration right.\n\n")))
        return QStringLiteral("subfolder refusal: ") + e.j.messages.value(1);
    if (!fi_dossier_polices_installation(5, false, true).isEmpty()
        || !e.j.messages.value(2).startsWith(QStringLiteral(
            "The Quorvane fonts subfolder can not be created by default administrative right.")))
        return QStringLiteral("subfolder read refusal: ") + e.j.messages.value(2);
    // A refused installation writes nothing, and the manual page re-enables itself.
    e.j.messages.clear();
    installe_police(QStringLiteral("C39Q12N"), statut_ordinateur, depuis_page_manuelle);
    if (e.j.messages.size() != 1 || !e.j.diffusions.isEmpty() || !e.j.activations.isEmpty()
        || QFileInfo::exists(ordinateur + QStringLiteral("/C39Q12N.ttf"))
        || module().timer_polices_mac)
        return QStringLiteral("installation not refused");
    // The user places stay open.
    if (fi_dossier_polices_installation(6, true, true).isEmpty())
        return QStringLiteral("user place refused");
    // A font of the computer folder cannot be moved away: it stays, and the failure is told.
    e.j.messages.clear();
    maj_t_polices_actives();
    if (retourne_statut_police(QStringLiteral("C39Q18N")) != statut_ordinateur)
        return QStringLiteral("computer font not seen");
    desinstalle_police(QStringLiteral("C39Q18N"), depuis_page_manuelle);
    if (!QFileInfo::exists(ordinateur + QStringLiteral("/C39Q18N.ttf"))
        || e.j.messages
            != QStringList{QStringLiteral("An error seems to have occurred while uninstalling a font!")}
        || !QDir(e.temporaire).entryList(QDir::Files).isEmpty())
        return QStringLiteral("computer font moved: ") + e.j.messages.join(QLatin1Char('|'));
    return {};
}

} // namespace

// Run as an account without write access to the computer font folder: the folder is made
// read-only for the running account. Permissions do not bind root (CI): the test then runs again
// without the capabilities that pass over them, so it reaches its folders wherever the temporary
// folder lies.
TEST(DossiersPolices, AccountWithoutComputerRightsIsRefusedWithTheMessages)
{
    if (!essais::permissions_effectives()) {
        EXPECT_TRUE(essais::relance_sans_privileges());
        return;
    }
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString ordinateur = parent.path() + QStringLiteral("/ordinateur");
    ASSERT_TRUE(QDir().mkpath(ordinateur));
    {
        QFile f(ordinateur + QStringLiteral("/C39Q18N.ttf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(essai_polices::octets_police_essai(QStringLiteral("C39Q18N")));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(ordinateur).constData(), 0555), 0);
    EXPECT_EQ(controles_sans_droits(ordinateur), QString());
    ::chmod(QFile::encodeName(ordinateur).constData(), 0755);
}

// A user font folder on a read-only file system (root too cannot write there): the refusal names
// the folder and says that it is read-only, not that the session lacks rights; the subfolder that
// cannot be made there is not blamed on administration rights either.
TEST(DossiersPolices, ReadOnlyFolderRefusalNamesTheFolderAndTheCause)
{
    const QString q = QStringLiteral("/Quorvane");
    const QString fin = QStringLiteral(" \n\nThis operation is cancelled!");
    struct cas {
        const char* nom;
        enum_polices_statut statut;
        bool sous_dossier_fait;   // the "Quorvane" subfolder was made before
    };
    const cas table[] = {
        {.nom = "user font folder", .statut = statut_utilisateur, .sous_dossier_fait = false},
        {.nom = "its Quorvane subfolder", .statut = statut_utilisateur_quorvane, .sous_dossier_fait = true},
        {.nom = "its Quorvane subfolder, to be made", .statut = statut_utilisateur_quorvane, .sous_dossier_fait = false},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        environnement e;
        essais::disque_plein disque(256, e.utilisateur);
        if (!disque.monte())
            GTEST_SKIP() << disque.raison().toStdString();
        if (c.sous_dossier_fait) {
            ASSERT_TRUE(QDir().mkdir(e.utilisateur + q));
        }
        ASSERT_TRUE(disque.lecture_seule());
        EXPECT_TRUE(fi_dossier_polices_installation(c.statut, true, false).isEmpty());
        EXPECT_TRUE(e.j.messages.isEmpty());
        EXPECT_TRUE(fi_dossier_polices_installation(c.statut, true, true).isEmpty());
        const QString attendu = c.statut == statut_utilisateur || c.sous_dossier_fait
            ? QStringLiteral("The installation folder of the font(s) to be processed, \"")
                + (c.statut == statut_utilisateur ? e.utilisateur : e.utilisateur + q)
                + QStringLiteral("\", is on a read-only file system: nothing can be written there.") + fin
            : QStringLiteral("The installation folder of the font(s) to be processed cannot be made in \"")
                + e.utilisateur + QStringLiteral("\": it is on a read-only file system.") + fin;
        EXPECT_EQ(e.j.messages, QStringList{attendu});
        // Reading stays allowed.
        if (c.sous_dossier_fait || c.statut == statut_utilisateur) {
            EXPECT_FALSE(fi_dossier_polices_installation(c.statut, false, true).isEmpty());
        }
    }
}
