// A server tree that other accounts share: nothing the server writes there is writable by them,
// whatever the umask, and an internal instruction is taken only from the server's own file.
#include "support.h"

#include "quorvane/tests/support/autre_compte.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace serveur;
using test_serveur::fichier_utf8;

namespace {

class SharedTree : public test_serveur::ServeurTest {};

} // namespace

TEST_F(SharedTree, NothingWrittenIsWritableByOthersWhateverTheUmask)
{
    const essais::umask_temporaire masque(0);
    cree_arbre();

    // A scanned request, a command line's result file and an error record.
    const QString demande = instructions() + "/a.txt";
    ecrit(demande, fichier_utf8("8", "P0110", "123\n"));
    EXPECT_EQ(serveur_traite_fi_tous(demande, origine_scan), QString());
    ASSERT_TRUE(serveur_multi_write(resultats() + "/Result_9.txt", 0, QStringLiteral("x"), QStringLiteral("U8"), 100));
    serveur_erreur_contextualise_enregistre_si_necessaire(QStringLiteral("a failure"));

    struct cas { QString chemin; int plafond; };
    const cas table[] = {
        {principal(), 0755},
        {resultats(), 0755},
        {erreurs(), 0755},
        {principal() + "/Quorvane.version", 0644},
        {principal() + "/Quorvane.path_mac", 0644},
        {principal() + "/Quorvane.path_u8", 0644},
        {principal() + "/Quorvane.path_u16", 0644},
        {resultats() + "/Result_8.txt", 0644},
        {resultats() + "/Result_9.txt", 0644},
        {serveur_fi_fichier_erreurs_depot(preferences::sens_parametres::importe), 0644},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.chemin.toStdString());
        const int mode = essais::mode_de(c.chemin);
        ASSERT_GE(mode, 0);
        EXPECT_EQ(mode & ~c.plafond, 0) << std::oct << mode;
    }
    // Clients may be let in to drop their requests, but then none removes another's.
    const int mode = essais::mode_de(instructions());
    EXPECT_TRUE((mode & 022) == 0 || (mode & S_ISVTX)) << std::oct << mode;
}

// The tree of an earlier run under umask 000 (a Results folder and a result that any account could
// write), an Instructions folder open to clients: another account rewrites the server's result
// as a quit and moves it in, and drops one of its own. Neither these files nor a file of the
// account that another could write or that has a second link is obeyed: each goes to the Errors
// folder, with the reason that holds for it.
TEST_F(SharedTree, InternalInstructionOnlyFromAFileOfTheServerAlone)
{
    if (const QString pourquoi = essais::autre_compte_indisponible(); !pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    const essais::dossier_commun commun;
    ASSERT_TRUE(commun.valide());
    qputenv("QUORVANE_SHARED_DIR", QFile::encodeName(commun.chemin()));
    cree_arbre();
    const QString arbre = commun.chemin() + "/Quorvane_Server";
    const QString instructions = arbre + "/Instructions", resultats = arbre + "/Results", erreurs = arbre + "/Errors";
    ASSERT_EQ(::chmod(QFile::encodeName(instructions).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(resultats).constData(), 0777), 0);
    const auto cree = [](const QString& chemin, mode_t mode) {
        ecrit(chemin, "QuorvaneQuit");
        ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), mode), 0);
    };

    cree(resultats + "/Result_8.txt", 0666);
    QByteArray sortie;
    ASSERT_TRUE(essais::comme_autre_compte(QStringLiteral("printf QuorvaneQuit > \"$1\" && mv \"$1\" \"$2\""),
                                           {resultats + "/Result_8.txt", instructions + "/Result_8.txt"}, &sortie))
        << sortie.toStdString();
    ASSERT_TRUE(essais::comme_autre_compte(QStringLiteral("printf QuorvaneQuit > \"$1\""), {instructions + "/etranger"},
                                           &sortie))
        << sortie.toStdString();
    cree(instructions + "/groupe", 0620);
    cree(instructions + "/lie", 0600);
    ASSERT_EQ(::link(QFile::encodeName(instructions + "/lie").constData(),
                     QFile::encodeName(resultats + "/lie").constData()), 0);

    // Each refused with its own reason: the operator looks for a different thing in each case.
    struct cas { const char* nom; const char* raison; };
    const cas refus[] = {
        {"etranger", "is an internal instruction file of another account."},
        // The server's own result, rewritten by another account through its open mode.
        {"Result_8.txt", "is an internal instruction file of this account that other accounts may write."},
        {"groupe", "is an internal instruction file of this account that other accounts may write."},
        {"lie", "is an internal instruction file of this account with more than one link"},
    };
    for (const cas& c : refus) {
        SCOPED_TRACE(c.nom);
        const QString f = instructions + u'/' + QLatin1String(c.nom);
        const QString texte = serveur_traite_fi_tous(f, origine_scan);
        EXPECT_TRUE(texte.contains(QLatin1String(c.raison))) << texte.toStdString();
        EXPECT_FALSE(existe(f));
        EXPECT_TRUE(existe(erreurs + u'/' + QLatin1String(c.nom)));
    }
    // The account's own instruction is obeyed, once: the refused ones were not.
    QString propre;
    ASSERT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneQuit"), mode_fi_dossier::operateur, &propre));
    EXPECT_EQ(serveur_traite_fi_tous(propre, origine_scan), QString());
    EXPECT_FALSE(existe(propre));
    EXPECT_TRUE(attend([&] { return espion.lit(&test_serveur::hote_espion::quitter) > 0; }));
    EXPECT_EQ(espion.lit(&test_serveur::hote_espion::quitter), 1);
}

// A tree an earlier run made under a looser umask is closed again when the server checks its
// folders: the main folder, Results and Errors lose the group and other write bits, an
// Instructions folder that others may write gets the sticky bit. Nothing is ever opened wider.
TEST_F(SharedTree, FoldersOfAnEarlierRunAreClosedWhenChecked)
{
    const essais::umask_temporaire masque(0);
    struct cas {
        const char* quoi;
        int avant[4];   // main, Results, Errors, Instructions
        int apres[4];
    };
    const cas table[] = {
        {"made under umask 000", {0777, 0777, 0777, 0777}, {0755, 0755, 0755, 01777}},
        {"made under umask 002", {0775, 0775, 0775, 0775}, {0755, 0755, 0755, 01775}},
        {"writable by others only", {0757, 0757, 0757, 0757}, {0755, 0755, 0755, 01757}},
        {"already closed", {0700, 0750, 0711, 0755}, {0700, 0750, 0711, 0755}},
        {"sticky already", {0755, 0755, 0755, 01777}, {0755, 0755, 0755, 01777}},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.quoi);
        ASSERT_TRUE(QDir(principal()).removeRecursively());
        const QString dossiers[4] = {principal(), resultats(), erreurs(), instructions()};
        for (int i = 0; i < 4; ++i) {
            const QByteArray d = QFile::encodeName(dossiers[i]);
            ASSERT_EQ(::mkdir(d.constData(), 0700), 0);
            ASSERT_EQ(::chmod(d.constData(), mode_t(c.avant[i])), 0);
        }
        cree_arbre();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(essais::mode_de(dossiers[i]), c.apres[i]) << dossiers[i].toStdString() << ' ' << std::oct
                                                               << essais::mode_de(dossiers[i]);
    }
}

// Only the account's own folders are changed: a folder of another account keeps its owner and
// mode, and a link in place of a folder is not gone through (its target is left as it is).
TEST_F(SharedTree, FoldersOfOtherAccountsAndLinksAreLeftAsTheyStand)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another account needs root";
    const essais::umask_temporaire masque(0);
    cree_arbre();
    const QByteArray r = QFile::encodeName(resultats());
    ASSERT_EQ(::chmod(r.constData(), 0777), 0);
    ASSERT_EQ(::chown(r.constData(), essais::uid_autre_compte, essais::gid_autre_compte), 0);
    const QString ailleurs = temp.filePath(QStringLiteral("ailleurs"));
    const QByteArray a = QFile::encodeName(ailleurs);
    ASSERT_EQ(::mkdir(a.constData(), 0777), 0);
    ASSERT_TRUE(QDir(erreurs()).removeRecursively());
    ASSERT_EQ(::symlink(a.constData(), QFile::encodeName(erreurs()).constData()), 0);
    const QByteArray i = QFile::encodeName(instructions());
    ASSERT_EQ(::chmod(i.constData(), 0777), 0);
    ASSERT_EQ(::chown(i.constData(), essais::uid_autre_compte, essais::gid_autre_compte), 0);

    serveur_verifie_cree_dossiers();

    struct stat st;
    ASSERT_EQ(::lstat(r.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0777u);
    EXPECT_EQ(st.st_uid, essais::uid_autre_compte);
    ASSERT_EQ(::lstat(i.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0777u);
    EXPECT_EQ(st.st_uid, essais::uid_autre_compte);
    EXPECT_EQ(essais::mode_de(ailleurs), 0777);
    EXPECT_TRUE(QFileInfo(erreurs()).isSymLink());
}

// The shared folder the session lock lives in, made by the server when missing, is never open
// to other accounts whatever the umask: none could put a tree of its own in its place.
TEST_F(SharedTree, SharedFolderMadeForTheLockIsNotWritableByOthers)
{
    const essais::umask_temporaire masque(0);
    const QString partage = temp.filePath(QStringLiteral("nouveau/partage"));
    qputenv("QUORVANE_SHARED_DIR", partage.toLocal8Bit());
    ASSERT_TRUE(serveur_mutex_session_permanente(session_prendre));
    serveur_mutex_session_permanente(session_liberer);
    for (const QString& d : {partage, temp.filePath(QStringLiteral("nouveau"))}) {
        SCOPED_TRACE(d.toStdString());
        const int mode = essais::mode_de(d);
        ASSERT_GE(mode, 0);
        EXPECT_EQ(mode & 022, 0) << std::oct << mode;
    }
}

// The files an earlier run left open to others (made under umask 000) are closed again when the
// server checks its tree, as its folders are: results, records, path files and its own requests.
// A client's request of another account, a link and what it points to are left as they stand.
TEST_F(SharedTree, OwnFilesOfAnEarlierRunAreClosedWhenChecked)
{
    const essais::umask_temporaire masque(0);
    cree_arbre();
    const QString dehors = temp.filePath(QStringLiteral("dehors.txt"));
    const auto fichier = [](const QString& chemin, mode_t mode) {
        ecrit(chemin, "x");
        ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), mode), 0);
    };
    fichier(dehors, 0666);
    struct cas { QString chemin; mode_t avant, apres; };
    const cas propres[] = {
        {resultats() + "/Result_900.txt", 0666, 0644},
        {resultats() + "/.Pre_901.txt", 0664, 0644},
        {erreurs() + "/mauvais.txt", 0646, 0644},
        {principal() + "/Quorvane.path_u8", 0666, 0644},
        {instructions() + "/propre.txt", 0622, 0600},
        {resultats() + "/deja.txt", 0600, 0600},
    };
    for (const cas& c : propres)
        fichier(c.chemin, c.avant);
    const QString lien = resultats() + "/lien.txt";
    ASSERT_EQ(::symlink(QFile::encodeName(dehors).constData(), QFile::encodeName(lien).constData()), 0);
    const QString client = instructions() + "/client.txt";
    const bool autre = ::geteuid() == 0;
    if (autre) {
        fichier(client, 0666);
        ASSERT_EQ(::chown(QFile::encodeName(client).constData(), essais::uid_autre_compte, essais::gid_autre_compte), 0);
    }

    serveur_verifie_cree_dossiers();

    for (const cas& c : propres) {
        EXPECT_EQ(essais::mode_de(c.chemin), int(c.apres)) << c.chemin.toStdString() << ' ' << std::oct
                                                           << essais::mode_de(c.chemin);
    }
    EXPECT_EQ(essais::mode_de(dehors), 0666);
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
    if (autre) {
        EXPECT_EQ(essais::mode_de(client), 0666);
    }
}

// A tree another account made in a folder every account writes (before this account's first
// launch) is not this account's to serve: the folder functions give none of its folders, say
// which one in the modes that word, and the launch check names it. A tree of this account's own,
// or root's, is served as before.
TEST_F(SharedTree, FoldersOfAnotherAccountAreNeverServed)
{
    if (const QString pourquoi = essais::autre_compte_indisponible(); !pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    const essais::dossier_commun commun;
    ASSERT_TRUE(commun.valide());
    qputenv("QUORVANE_SHARED_DIR", QFile::encodeName(commun.chemin()));
    const QString arbre = commun.chemin() + "/Quorvane_Server";
    QByteArray sortie;
    ASSERT_TRUE(essais::comme_autre_compte(
        QStringLiteral("umask 0 && mkdir \"$1\" \"$1/Instructions\" \"$1/Results\" \"$1/Errors\""), {arbre}, &sortie))
        << sortie.toStdString();

    EXPECT_TRUE(serveur_arbre_refuse().contains(arbre + "\" belongs to another account"))
        << serveur_arbre_refuse().toStdString();
    for (mode_fi_dossier m : {mode_fi_dossier::scan, mode_fi_dossier::traite, mode_fi_dossier::operateur,
                              mode_fi_dossier::open}) {
        SCOPED_TRACE(int(m));
        EXPECT_EQ(serveur_fi_dossier(m), QString());
        EXPECT_EQ(serveur_fi_dossier_instructions(m), QString());
        EXPECT_EQ(serveur_fi_dossier_resultats(m), QString());
        EXPECT_EQ(serveur_fi_dossier_erreurs(m), QString());
    }
    EXPECT_TRUE(serveur_verifie_cree_dossiers().contains(arbre + "\" belongs to another account"));
    // Nothing was written into it, and its modes are the other account's business.
    EXPECT_TRUE(QDir(arbre).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(essais::mode_de(arbre + "/Results"), 0777);

    // This account's main folder with another account's Results folder in it: Results refused.
    ASSERT_TRUE(essais::comme_autre_compte(QStringLiteral("rm -r \"$1\""), {arbre}, &sortie)) << sortie.toStdString();
    const essais::umask_temporaire masque(0);
    cree_arbre();
    ASSERT_TRUE(QDir(arbre + "/Results").removeRecursively());
    ASSERT_EQ(::chmod(QFile::encodeName(arbre).constData(), 0777), 0);
    ASSERT_TRUE(essais::comme_autre_compte(QStringLiteral("umask 0 && mkdir \"$1\""), {arbre + "/Results"}, &sortie))
        << sortie.toStdString();
    EXPECT_TRUE(serveur_arbre_refuse().contains(arbre + "/Results\" belongs to another account"));
    EXPECT_EQ(serveur_fi_dossier_resultats(mode_fi_dossier::traite), QString());
    EXPECT_TRUE(serveur_erreur_sous_dossier.valeur().contains(arbre + "/Results"));
    ASSERT_TRUE(essais::comme_autre_compte(QStringLiteral("rmdir \"$1\""), {arbre + "/Results"}, &sortie))
        << sortie.toStdString();

    // A link in a folder's place is named too; the account's own tree is served.
    ASSERT_EQ(::symlink(QFile::encodeName(temp.path()).constData(), QFile::encodeName(arbre + "/Results").constData()), 0);
    EXPECT_TRUE(serveur_arbre_refuse().contains(arbre + "/Results\" is a link"));
    ASSERT_TRUE(QFile::remove(arbre + "/Results"));
    EXPECT_EQ(serveur_arbre_refuse(), QString());
    EXPECT_EQ(serveur_fi_dossier_resultats(mode_fi_dossier::traite), arbre + "/Results");
}
