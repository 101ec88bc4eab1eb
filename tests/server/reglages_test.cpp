// The 288-byte server settings file and the origin settings file.
#include "support.h"

#include "quorvane/tests/support/autre_compte.h"

#include <QtEndian>
#include <sys/stat.h>

using namespace serveur;

namespace {

class ServerSettings : public test_serveur::ServeurTest {
protected:
    // The installation's folder (where its origin settings go) is the test's own, empty.
    void SetUp() override
    {
        test_serveur::ServeurTest::SetUp();
        qputenv("QUORVANE_RESOURCES_DIR", QFile::encodeName(ressources()));
        ASSERT_TRUE(QDir().mkpath(ressources()));
    }
    void TearDown() override
    {
        qunsetenv("QUORVANE_RESOURCES_DIR");
        test_serveur::ServeurTest::TearDown();
    }
    QString ressources() const { return temp.filePath("ressources"); }
    QString installe_bin() const { return ressources() + "/.Quorvane_6_server.bin"; }
    QString fichier() const { return reglages() + "/Quorvane_6_0_server.prefs"; }
    void valeurs(int64_t mode, int64_t rapport, int64_t gardees, int64_t echo)
    {
        espion.definit_lancement_selon_preferences_operateur(mode);
        serveur_rapport_type = rapport;
        serveur_nb_erreurs_gardees = gardees;
        serveur_afficher_ligne_commande = echo;
    }
    std::array<int64_t, 4> lues() const
    {
        return {espion.lancement_selon_preferences_operateur(), serveur_rapport_type.load(),
                serveur_nb_erreurs_gardees.load(), serveur_afficher_ligne_commande.load()};
    }
};

QByteArray octets(std::initializer_list<int64_t> v, int taille = 288)
{
    QByteArray o(taille, '\0');
    int i = 0;
    for (int64_t x : v) {
        qToBigEndian<qint64>(x, o.data() + i);
        i += 8;
    }
    return o;
}

} // namespace

TEST_F(ServerSettings, ExportByteForByte)
{
    valeurs(3, 1, 12, 1);
    ASSERT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
    const QByteArray o = lit(fichier());
    EXPECT_EQ(o.toHex(), octets({3, 1, 12, 0, 1}).toHex());
    valeurs(0, 0, 5, 0);
    ASSERT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
    EXPECT_EQ(lues(), (std::array<int64_t, 4>{3, 1, 12, 1}));
    // Private folder, private file, nothing left beside it.
    EXPECT_EQ(QFileInfo(fichier()).permissions() & (QFileDevice::WriteOther | QFileDevice::WriteGroup), 0);
    EXPECT_EQ(contenu(reglages()), QStringList{"Quorvane_6_0_server.prefs"});
}

TEST_F(ServerSettings, RoundTripOfEveryCombination)
{
    for (int64_t mode : {5, 3, 2})
        for (int64_t rapport = 0; rapport <= 3; ++rapport)
            for (int64_t gardees : {0, 5, 99})
                for (int64_t echo : {0, 1}) {
                    valeurs(mode, rapport, gardees, echo);
                    ASSERT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
                    valeurs(0, 0, 5, 0);
                    ASSERT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
                    ASSERT_EQ(lues(), (std::array<int64_t, 4>{mode, rapport, gardees, echo}));
                }
}

TEST_F(ServerSettings, ReadingInvalidFiles)
{
    QDir().mkpath(reglages());
    struct cas { const char* nom; QByteArray o; bool ok; std::array<int64_t, 4> attendu; };
    const cas table[] = {
        {"150 gardees", octets({5, 0, 150, 0, 0}), true, {5, 0, 5, 0}},
        {"echo 2", octets({2, 3, 7, 0, 2}), true, {2, 3, 7, 0}},
        {"reserve ignore", octets({2, 1, 7, 99, 1}) , true, {2, 1, 7, 1}},
        {"287", octets({3, 1, 12, 0, 1}, 287), false, {0, 0, 5, 0}},
        {"289", octets({3, 1, 12, 0, 1}, 289), false, {0, 0, 5, 0}},
        {"mode 4", octets({4, 1, 12, 0, 1}), false, {0, 0, 5, 0}},
        {"mode 0", octets({0, 1, 12, 0, 1}), false, {0, 0, 5, 0}},
        {"rapport 7", octets({5, 7, 12, 0, 1}), false, {0, 0, 5, 0}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        valeurs(3, 2, 9, 1);
        ecrit(fichier(), c.o);
        EXPECT_EQ(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe), c.ok);
        EXPECT_EQ(lues(), c.attendu);
    }
}

TEST_F(ServerSettings, EarlierVersions)
{
    QDir().mkpath(reglages());
    valeurs(3, 2, 9, 1);
    EXPECT_FALSE(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
    EXPECT_EQ(lues(), (std::array<int64_t, 4>{3, 2, 9, 1}));
    ecrit(reglages() + "/Quorvane_5_02_server.prefs", octets({2, 1, 1, 0, 0}));
    EXPECT_FALSE(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
    ecrit(reglages() + "/Quorvane_5_1_server.prefs", octets({5, 0, 3, 0, 0}));
    ecrit(reglages() + "/Quorvane_5_11_server.prefs", octets({2, 1, 4, 0, 1}));
    EXPECT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
    EXPECT_EQ(lues(), (std::array<int64_t, 4>{2, 1, 4, 1}));
    EXPECT_FALSE(existe(fichier()));
    QFile::remove(reglages() + "/Quorvane_5_11_server.prefs");
    EXPECT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
    EXPECT_EQ(lues(), (std::array<int64_t, 4>{5, 0, 3, 0}));
}

// Every instance writes the settings from its memory: a value that another process wrote since
// this one last read or wrote the file is kept (the echo window's "do not show" box ticked in
// another launch), unless this process changed that same value meanwhile.
TEST_F(ServerSettings, ExportKeepsWhatAnotherProcessChanged)
{
    QDir().mkpath(reglages());
    struct cas {
        const char* nom;
        std::array<int64_t, 4> ici;      // this process's values when it exports
        QByteArray ailleurs;             // the file as another process left it
        std::array<int64_t, 4> attendu;  // the file and this process's values after the export
    };
    const cas table[] = {
        {"echo cleared elsewhere, report type changed here", {5, 2, 5, 1}, octets({5, 0, 5, 0, 0}), {5, 2, 5, 0}},
        {"records kept changed elsewhere, echo changed here", {5, 0, 5, 0}, octets({5, 0, 9, 0, 1}), {5, 0, 9, 0}},
        {"the same value changed on both sides: this process's", {5, 3, 5, 1}, octets({5, 1, 5, 0, 1}), {5, 3, 5, 1}},
        {"launch mode changed elsewhere", {5, 0, 5, 1}, octets({2, 0, 5, 0, 1}), {2, 0, 5, 1}},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        // Read at launch: all functions, report type 0, five records, echo on.
        ecrit(fichier(), octets({5, 0, 5, 0, 1}));
        ASSERT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
        ecrit(fichier(), c.ailleurs);
        valeurs(c.ici[0], c.ici[1], c.ici[2], c.ici[3]);
        ASSERT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
        EXPECT_EQ(lues(), c.attendu);
        valeurs(0, 0, 0, 0);
        ASSERT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
        EXPECT_EQ(lues(), c.attendu);
    }
}

TEST_F(ServerSettings, FirstExportCreatesTheFolder)
{
    EXPECT_FALSE(existe(reglages()));
    valeurs(0, 0, 5, 0);
    EXPECT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
    EXPECT_EQ(lit(fichier()).left(8).toHex(), QByteArray(8, '\0').toHex());
    EXPECT_FALSE(serveur_import_export_preferences_serveur(preferences::sens_parametres::importe));
}

TEST_F(ServerSettings, OriginFile)
{
    const QString origine = partage() + "/.Quorvane_6_server.bin";
    struct cas { const char* nom; QByteArray o; bool ok; std::array<int64_t, 4> attendu; };
    const cas table[] = {
        {"code 1", octets({1, 2, 7, 0, 1}), true, {5, 2, 7, 1}},
        {"code 2", octets({2, 0, 150, 0, 0}, 296), true, {2, 0, 5, 0}},
        {"code 3", octets({3, 3, 0, 0, 0}), true, {3, 3, 0, 0}},
        // An invalid file changes neither the kept count nor the echo flag.
        {"code 4", octets({4, 1, 0, 0, 0}), false, {0, 0, 9, 1}},
        // The echo flag is 0 or 1, as in the settings file.
        {"echo 5", octets({1, 1, 7, 0, 5}), true, {5, 1, 7, 0}},
        {"280", octets({1, 1, 7, 0, 1}, 280), false, {3, 2, 9, 1}},
        {"290", octets({1, 1, 7, 0, 1}, 290), false, {3, 2, 9, 1}},
        // No length is too long: only the first 288 bytes are read.
        {"2 MiB", octets({1, 2, 7, 0, 1}, 2 << 20), true, {5, 2, 7, 1}},
        {"2 MiB and 4 bytes", octets({1, 2, 7, 0, 1}, (2 << 20) + 4), false, {3, 2, 9, 1}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        valeurs(3, 2, 9, 1);
        ecrit(origine, c.o);
        EXPECT_EQ(serveur_import_preferences_origine(), c.ok);
        EXPECT_EQ(lues(), c.attendu);
        // A file refused for its length is said with that length.
        if (c.o.size() % 8 != 0 || c.o.size() < 288) {
            EXPECT_TRUE(serveur_origine_refusee().contains(QStringLiteral("its length, %1 bytes,").arg(c.o.size())))
                << serveur_origine_refusee().toStdString();
        }
    }
    QFile::remove(origine);
    EXPECT_FALSE(serveur_import_preferences_origine());
}

// In a folder that other accounts write, the origin settings count only when they belong to this
// account (or to root): another account's file reads as missing, and changes nothing. A link
// there is never followed, whatever it names: another account's reads as missing too, and one
// of this account's own is refused.
TEST_F(ServerSettings, OriginFileOfAnotherAccountReadAsMissing)
{
    if (const QString pourquoi = essais::autre_compte_indisponible(); !pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    const essais::dossier_commun commun;
    ASSERT_TRUE(commun.valide());
    qputenv("QUORVANE_SHARED_DIR", QFile::encodeName(commun.chemin()));
    const QString source = commun.parent() + "/reglages.bin";
    ecrit(source, octets({3, 1, 12, 0, 1}));
    ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString origine = commun.chemin() + "/.Quorvane_6_server.bin";
    QByteArray sortie;
    ASSERT_TRUE(essais::comme_autre_compte(QStringLiteral("cp \"$1\" \"$2\""), {source, origine}, &sortie))
        << sortie.toStdString();
    valeurs(5, 2, 9, 0);
    EXPECT_FALSE(serveur_import_preferences_origine());
    EXPECT_EQ(lues(), (std::array<int64_t, 4>{5, 2, 9, 0}));
    const QString manquante = "\nThe origin server settings file \"" + installe_bin()
        + "\" was not used: it is missing. Reinstall Quorvane to put it back.";
    const QString retirer = " Remove it to mend it (the installation's settings are then used): rm " + origine;
    EXPECT_EQ(serveur_origine_refusee(), "The origin server settings file \"" + origine
                                             + "\" was not used: it belongs to another account." + retirer + manquante);
    // The same bytes in the account's own file are read.
    ASSERT_TRUE(QFile::remove(origine));
    ASSERT_TRUE(QFile::copy(source, origine));
    EXPECT_TRUE(serveur_import_preferences_origine());
    EXPECT_EQ(lues(), (std::array<int64_t, 4>{3, 1, 12, 1}));

    // Another account's link to a file of root's (this account's) that holds launch code 2,
    // report type 3 and 9 records.
    ASSERT_TRUE(QFile::remove(origine));
    ecrit(source, octets({2, 3, 9, 0, 0}));
    ASSERT_TRUE(essais::comme_autre_compte(QStringLiteral("ln -s \"$1\" \"$2\""), {source, origine}, &sortie))
        << sortie.toStdString();
    valeurs(5, 2, 5, 0);
    EXPECT_FALSE(serveur_import_preferences_origine());
    EXPECT_EQ(lues(), (std::array<int64_t, 4>{5, 2, 5, 0}));
    EXPECT_EQ(serveur_origine_refusee(), "The origin server settings file \"" + origine
                                             + "\" was not used: it is a symbolic link of another account." + retirer
                                             + manquante);
    // Passed over as missing: the installation's settings are read in its place.
    ecrit(installe_bin(), octets({1, 0, 5, 0, 0}));
    EXPECT_TRUE(serveur_import_preferences_origine());
    EXPECT_EQ(lues(), (std::array<int64_t, 4>{5, 0, 5, 0}));
    // This account's own link is not followed either, and not passed over.
    ASSERT_TRUE(QFile::remove(origine));
    ASSERT_TRUE(QFile::link(source, origine));
    valeurs(5, 2, 5, 0);
    EXPECT_FALSE(serveur_import_preferences_origine());
    EXPECT_EQ(lues(), (std::array<int64_t, 4>{5, 2, 5, 0}));
    EXPECT_EQ(serveur_origine_refusee(), "The origin server settings file \"" + origine
                                             + "\" was not used: it is a symbolic link, which is never followed. Put a "
                                               "copy of the file it names in its place to mend it: install -m 644 "
                                             + source + " " + origine);
}

// The installation's origin settings (in the resources folder) stand in for the shared folder's
// when that one is missing or could have been chosen by another account (here: others may write
// it), never when it is broken. Every file passed over or refused is named with why and how to
// mend it; so is the installation's when it is missing. A link is never followed, in either place.
TEST_F(ServerSettings, OriginFileOfTheInstallationAfterTheSharedFolders)
{
    const QString partage_bin = partage() + "/.Quorvane_6_server.bin";
    const QString cible = temp.filePath("cible.bin");
    const QByteArray installe = octets({2, 1, 9, 0, 1});
    const QByteArray propre = octets({3, 0, 4, 0, 0});
    const QString inscriptible = "other accounts may write it. Close it to other accounts' writes to mend it: chmod go-w ";
    // A link to a file is mended by a copy of that file in its place.
    const QString lien = "it is a symbolic link, which is never followed. Put a copy of the file it names in its place to mend it: "
                         "install -m 644 " + cible + " ";
    struct cas {
        const char* nom;
        QByteArray partage;   // empty: none
        int mode_partage;
        QByteArray installe;  // empty: none
        bool ok;
        std::array<int64_t, 4> attendu;
        QString refus;        // the file said, with why and the mend ("" when none is said)
        bool lien_partage = false;   // the shared folder's is a link to a file holding its bytes
        bool lien_installe = false;  // the same for the installation's
    };
    const cas table[] = {
        {"none", {}, 0, {}, false, {5, 2, 8, 0},
         installe_bin() + "\" was not used: it is missing. Reinstall Quorvane to put it back."},
        {"the installation's alone", {}, 0, installe, true, {2, 1, 9, 1}, ""},
        {"the shared folder's first", propre, 0644, installe, true, {3, 0, 4, 0}, ""},
        {"group-writable: passed over", propre, 0664, installe, true, {2, 1, 9, 1}, partage_bin + "\" was not used: " + inscriptible + partage_bin},
        {"writable by all: passed over", propre, 0646, installe, true, {2, 1, 9, 1}, partage_bin + "\" was not used: " + inscriptible + partage_bin},
        {"writable by others and none installed", propre, 0664, {}, false, {5, 2, 8, 0}, partage_bin + "\" was not used: " + inscriptible},
        {"broken: not passed over", octets({3}, 280), 0644, installe, false, {5, 2, 8, 0},
         partage_bin + "\" was not used: its length, 280 bytes, is not a multiple of 8 of at least 288 bytes. Remove it to mend it "
                       "(the installation's settings are then used): rm " + partage_bin},
        {"the installation's invalid", {}, 0, octets({7, 0, 5, 0, 0}), false, {0, 0, 8, 0},
         installe_bin() + "\" was not used: its launch code or its report type is invalid. Reinstall Quorvane to mend it."},
        {"the shared folder's a link of this account's", propre, 0644, installe, false, {5, 2, 8, 0},
         partage_bin + "\" was not used: " + lien + partage_bin, true},
        {"the installation's a link", {}, 0, installe, false, {5, 2, 8, 0}, installe_bin() + "\" was not used: " + lien + installe_bin(),
         false, true},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        valeurs(5, 2, 8, 0);
        QFile::remove(partage_bin);
        QFile::remove(installe_bin());
        QFile::remove(cible);
        if (!c.partage.isEmpty()) {
            ecrit(c.lien_partage ? cible : partage_bin, c.partage);
            ASSERT_EQ(::chmod(QFile::encodeName(c.lien_partage ? cible : partage_bin).constData(), mode_t(c.mode_partage)), 0);
            if (c.lien_partage) {
                ASSERT_TRUE(QFile::link(cible, partage_bin));
            }
        }
        if (!c.installe.isEmpty()) {
            ecrit(c.lien_installe ? cible : installe_bin(), c.installe);
            if (c.lien_installe) {
                ASSERT_TRUE(QFile::link(cible, installe_bin()));
            }
        }
        EXPECT_EQ(serveur_import_preferences_origine(), c.ok);
        EXPECT_EQ(lues(), c.attendu);
        const QString refus = serveur_origine_refusee();
        EXPECT_EQ(refus.isEmpty(), c.refus.isEmpty()) << refus.toStdString();
        EXPECT_TRUE(refus.contains(c.refus)) << refus.toStdString();
    }
    // A folder in the file's place is no settings file.
    QFile::remove(installe_bin());
    ASSERT_TRUE(QDir().mkdir(installe_bin()));
    EXPECT_FALSE(serveur_import_preferences_origine());
    EXPECT_EQ(serveur_origine_refusee(), "The origin server settings file \"" + installe_bin()
                                             + "\" was not used: it is not a regular file. Reinstall Quorvane to mend it.");
}

TEST_F(ServerSettings, WriteFailureReportedOnceTheInterfaceIsReady)
{
    struct h : test_serveur::hote_espion {
        QStringList titres;
        void proposition_multi_boutons_titre(const QString& t, const QString& texte, const QString&, const QString& cle) override
        {
            titres << t + "|" + texte + "|" + cle;
        }
    } e;
    e.definit_stade_lancement(stade_interface_prete);
    serveur::installe_hote(&e);
    // No settings folder: false without a word.
    ecrit(temp.filePath("appdata"), "un fichier a la place du dossier");
    EXPECT_FALSE(serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
    EXPECT_TRUE(e.titres.isEmpty());
    // A write that fails in the folder: false, and the operator is told.
    QFile::remove(temp.filePath("appdata"));
    QDir().mkpath(fichier() + "/occupe");
    EXPECT_FALSE(serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
    EXPECT_EQ(e.titres, QStringList{"Quorvane Server|Quorvane could not save the changes of settings of its server "
                                    "function!\n\nCause: is a directory.\n\nTo overcome this defect at best, close the instances of Quorvane "
                                    "that are open on the computer, restart the computer then restart Quorvane.|prefs_serveur"});
    serveur::installe_hote(&espion);
}
