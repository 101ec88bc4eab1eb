#include "aide_dossiers.h"
#include "aide_interface.h"
#include "quorvane/core/preferences.h"
#include "quorvane/tests/support/disque_plein.h"
#include "quorvane/platform/fichiers_surs.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace preferences;

namespace {

// The owners of the settings, reduced to integers: 55 keys in both files, 12 more and the
// contextual-help mark in the preference file only (68 in all).
struct participants_essai : participants_reglages {
    QMap<QString, int64_t> etat, init_seul;
    bool aide = false;
    int maj = 0, nouvelles = 0;

    participants_essai()
    {
        for (int i = 0; i < 55; ++i)
            etat.insert(QStringLiteral("v%1").arg(i, 2, 10, QLatin1Char('0')), i);
        for (int i = 0; i < 12; ++i)
            init_seul.insert(QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')), 100 + i);
        installe_participants(this);
        oublie_nb_preferences_fi_etat_exportables();
    }
    ~participants_essai() override { installe_participants(nullptr); }

    void import_export_specifiques(cycle_parametres quoi, sens_parametres sens) override
    {
        if (quoi == cycle_parametres::init)
            parametre_boolean(aide, sens, QStringLiteral("globale"), QStringLiteral("aide"), false);
    }
    void import_export_parametres(cycle_parametres quoi, sens_parametres sens) override
    {
        for (auto it = etat.begin(); it != etat.end(); ++it)
            parametre_integer(it.value(), sens, QStringLiteral("creer_fichier"), it.key());
        if (quoi == cycle_parametres::init)
            for (auto it = init_seul.begin(); it != init_seul.end(); ++it)
                parametre_integer(it.value(), sens, QStringLiteral("version"), it.key());
    }
    void maj_depuis_etat() override { ++maj; }
    void nouvelle_version() override { ++nouvelles; }
};

struct Cycles : dossiers_temporaires {
    QString fichier_prefs() const { return reglages() + QStringLiteral("/Quorvane_6_0.prefs"); }
    static QByteArray xml(const QMap<QString, QString>& cles, const char* racine = "quorvane")
    {
        QByteArray r = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + racine + '>';
        for (auto it = cles.cbegin(); it != cles.cend(); ++it)
            r += '<' + it.key().toUtf8() + '>' + it.value().toUtf8() + "</" + it.key().toUtf8() + '>';
        return r + "</" + racine + '>';
    }
    static QMap<QString, QString> cles_etat(int n, const QString& valeur = QStringLiteral("7"))
    {
        QMap<QString, QString> m;
        for (int i = 0; i < n; ++i)
            m.insert(QStringLiteral("creer_fichier_v%1").arg(i, 2, 10, QLatin1Char('0')), valeur);
        return m;
    }
};

} // namespace

TEST_F(Cycles, PreferenceFileOfThisOrAnEarlierVersion)
{
    const QString ancien = documents + QStringLiteral("/.Quorvane");
    const QByteArray un = xml({{"creer_fichier_v00", "1"}});
    struct Cas {
        const char* nom;
        QList<std::pair<QString, QByteArray>> fichiers;  // relative to the temporary folder
        QStringList dossiers;
        bool applique;
        int64_t v00;
        int nouvelles;
    };
    const Cas cas[] = {
        {"nothing anywhere", {}, {"appdata/Quorvane"}, false, 0, 0},
        {"this version", {{"appdata/Quorvane/Quorvane_6_0.prefs", un}, {"appdata/Quorvane/Quorvane_5_1.prefs", xml({{"creer_fichier_v00", "2"}})}},
         {}, true, 1, 0},
        {"5_1 before 4_52", {{"appdata/Quorvane/Quorvane_5_1.prefs", un}, {"documents/.Quorvane/Quorvane_4_52.prefs", xml({{"creer_fichier_v00", "2"}})}},
         {}, true, 1, 1},
        {"a folder bearing a file name", {{"appdata/Quorvane/Quorvane_5_1.prefs", un}}, {"appdata/Quorvane/Quorvane_5_11.prefs"}, true, 1, 1},
        {"4.x in the hidden documents folder", {{"documents/.Quorvane/Quorvane_4_0.prefs", un}}, {"appdata/Quorvane"}, true, 1, 1},
        {"no settings folder: no search", {{"documents/.Quorvane/Quorvane_4_0.prefs", un}}, {}, false, 0, 0},
        {"wrong root", {{"appdata/Quorvane/Quorvane_6_0.prefs", xml({{"creer_fichier_v00", "1"}}, "kestrum")}}, {}, false, 0, 0},
        {"root without settings", {{"appdata/Quorvane/Quorvane_6_0.prefs", xml({})}}, {}, false, 0, 0},
        {"truncated file", {{"appdata/Quorvane/Quorvane_6_0.prefs", un.left(60)}}, {}, false, 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QDir(donnees).removeRecursively();
        QDir(ancien).removeRecursively();
        QDir().mkpath(donnees);
        for (const QString& d : c.dossiers)
            QDir().mkpath(tmp.path() + QLatin1Char('/') + d);
        for (const auto& [chemin, octets] : c.fichiers) {
            QDir().mkpath(QFileInfo(tmp.path() + QLatin1Char('/') + chemin).absolutePath());
            ecrit(tmp.path() + QLatin1Char('/') + chemin, octets);
        }
        participants_essai p;
        EXPECT_EQ(importe_preferences(), c.applique);
        EXPECT_EQ(p.etat.value(QStringLiteral("v00")), c.v00);
        EXPECT_EQ(p.etat.value(QStringLiteral("v01")), 1);  // a key the file does not name is untouched
        EXPECT_EQ(p.nouvelles, c.nouvelles);
    }
}

TEST_F(Cycles, QuitWritesAndStartReadsEverySetting)
{
    participants_essai p;
    ASSERT_FALSE(QFileInfo::exists(reglages()));
    p.aide = true;
    p.etat[QStringLiteral("v10")] = -5;
    p.init_seul[QStringLiteral("w03")] = 1LL << 40;
    ASSERT_TRUE(exporte_preferences());  // creates the settings folder
    ASSERT_TRUE(QFileInfo(fichier_prefs()).isFile());
    nouveau_dictionnaire();
    EXPECT_EQ(importe_xml_depuis_fichier(fichier_prefs()), 68);

    participants_essai q;
    ASSERT_TRUE(importe_preferences());
    EXPECT_TRUE(q.aide);
    EXPECT_EQ(q.etat, p.etat);
    EXPECT_EQ(q.init_seul, p.init_seul);
    EXPECT_EQ(nb_preferences_fi_etat_exportees, 68);

    dialogues_scriptes d;
    detruit_preferences();
    EXPECT_FALSE(QFileInfo::exists(fichier_prefs()));
    detruit_preferences();  // nothing to delete: no message
    EXPECT_TRUE(d.alertes.isEmpty());
}

TEST_F(Cycles, NoUsableSettingsFolder)
{
    dialogues_scriptes d;
    participants_essai p;
    // The parent of the settings folder is a file: nothing can be created.
    QDir(donnees).removeRecursively();
    ecrit(donnees, "not a folder");
    EXPECT_FALSE(exporte_preferences());
    EXPECT_EQ(d.alertes, QStringList({"An error was detected in the record of the state of the software! Error #1"}));
    d.alertes.clear();
    detruit_preferences();
    EXPECT_EQ(d.alertes, QStringList({"Error: the software was unable to delete its prefs file into the directory "
                                      "\"Application Data\" of the current user!"}));
    EXPECT_FALSE(importe_preferences());
}

TEST_F(Cycles, StateFileSavedAndRestored)
{
    dialogues_scriptes d;
    participants_essai p;
    const QString fichier = documents + QStringLiteral("/etat.quorvane");
    d.reponses = {fichier};
    exporte_fichier_etat();
    ASSERT_EQ(d.demandes.size(), 1);
    EXPECT_EQ(d.demandes[0].nom_propose, QStringLiteral("etat.quorvane"));
    EXPECT_EQ(d.demandes[0].dossier_depart, documents);
    EXPECT_EQ(d.alertes.takeFirst(), QStringLiteral("The state of the software has been registered!"));
    nouveau_dictionnaire();
    EXPECT_EQ(importe_xml_depuis_fichier(fichier), 55);
    EXPECT_EQ(lit(fichier).mid(39, 8), QByteArray("quorvane"));

    // Restored at once: total.
    const auto avant = p.etat;
    p.etat[QStringLiteral("v05")] = 999;
    p.init_seul[QStringLiteral("w00")] = 999;
    d.reponses = {fichier};
    choisit_importe_fichier_etat();
    EXPECT_EQ(d.demandes.back().invite, QStringLiteral("Choose a software state log file!"));
    EXPECT_EQ(d.demandes.back().dossier_depart, documents);
    EXPECT_EQ(d.alertes.takeFirst(), QStringLiteral("The set of Quorvane has been totaly restored!"));
    EXPECT_EQ(p.etat, avant);
    EXPECT_EQ(p.init_seul[QStringLiteral("w00")], 999);  // not part of a state
    EXPECT_EQ(p.maj, 1);
    EXPECT_EQ(nb_preferences_fi_etat_exportables(), 55);
}

TEST_F(Cycles, StateFilesRefusedOrPartlyApplied)
{
    dialogues_scriptes d;
    participants_essai p;
    const QString fichier = documents + QStringLiteral("/e.quorvane");
    const char* endommage = "This file doesn't seem to be a registered state of Quorvane, or it is damaged!";
    struct Cas { const char* nom; QByteArray contenu; bool restaure; const char* message; int64_t v00; };
    auto hostile = cles_etat(50, QStringLiteral("1e999"));
    hostile.insert(QStringLiteral("creer_fichier_v01"), QStringLiteral("abc"));
    hostile.insert(QStringLiteral("version_w00"), QStringLiteral("5"));  // not a state setting
    hostile.insert(QStringLiteral("z_inconnu"), QStringLiteral("5"));
    const Cas cas[] = {
        {"47 keys", xml(cles_etat(47)), false, endommage, 0},
        {"48 keys", xml(cles_etat(48)), true, "The set of Quorvane has been partially restored!", 7},
        {"55 keys", xml(cles_etat(55)), true, "The set of Quorvane has been totaly restored!", 7},
        {"wrong root", xml(cles_etat(55), "etat"), false, "This file doesn't seem to be a registered state of Quorvane!", 0},
        {"not XML", "Quorvane", false, endommage, 0},
        {"hostile values", xml(hostile), true, "The set of Quorvane has been partially restored!", INT64_MAX},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (auto it = p.etat.begin(); it != p.etat.end(); ++it)
            it.value() = 0;
        p.init_seul[QStringLiteral("w00")] = 100;
        p.maj = 0;
        ecrit(fichier, c.contenu);
        EXPECT_EQ(importe_fichier_etat(fichier), c.restaure);
        ASSERT_EQ(d.alertes.size(), 1);
        EXPECT_EQ(d.alertes.takeFirst().toStdString(), c.message);
        EXPECT_EQ(p.etat.value(QStringLiteral("v00")), c.v00);
        EXPECT_EQ(p.maj, c.restaure ? 1 : 0);
        EXPECT_EQ(p.init_seul[QStringLiteral("w00")], 100);
    }
    EXPECT_EQ(p.etat.value(QStringLiteral("v01")), 0);    // "abc" reads as 0
    EXPECT_EQ(p.etat.value(QStringLiteral("v54")), 0);    // missing keys keep their values
}

namespace {

const QString etat_non_ecrit = QStringLiteral(
    "An error occurred while writing the file!\n\nThis file may already be opened by another application?\n\n"
    "The operation was aborted!\n\nCause: no space left on the disk.");

// Writes the preference file and a state file, then writes both again with a changed setting
// while `en_panne` makes their writes fail: both keep what they held, the state file's failure
// is told with its cause and the preference file's is silent.
void ecritures_refusees(const QString& prefs, const QString& fichier_etat, const std::function<void()>& en_panne,
                        const std::function<void()>& fin_de_panne)
{
    dialogues_scriptes d;
    participants_essai p;
    ASSERT_TRUE(exporte_preferences());
    d.reponses = {fichier_etat};
    exporte_fichier_etat();
    ASSERT_EQ(d.alertes.takeFirst(), QStringLiteral("The state of the software has been registered!"));
    const QByteArray prefs_avant = dossiers_temporaires::lit(prefs), etat_avant = dossiers_temporaires::lit(fichier_etat);
    ASSERT_GT(prefs_avant.size(), 1000);

    p.etat[QStringLiteral("v05")] = 999;
    en_panne();
    EXPECT_FALSE(exporte_preferences());
    EXPECT_TRUE(d.alertes.isEmpty()) << d.alertes.join(u'|').toStdString();
    d.reponses = {fichier_etat};
    exporte_fichier_etat();
    EXPECT_EQ(d.alertes, QStringList{etat_non_ecrit});
    fin_de_panne();

    EXPECT_EQ(dossiers_temporaires::lit(prefs), prefs_avant);
    EXPECT_EQ(dossiers_temporaires::lit(fichier_etat), etat_avant);
    // Nothing half written stays beside them.
    for (const QString& f : {prefs, fichier_etat})
        EXPECT_EQ(QDir(QFileInfo(f).path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("qvtmp")), QStringList());
    // The next quit with room again starts from the settings kept.
    p.etat[QStringLiteral("v05")] = 0;
    ASSERT_TRUE(importe_preferences());
    EXPECT_EQ(p.etat[QStringLiteral("v05")], 5);
}

} // namespace

TEST_F(Cycles, FailedWritesKeepThePreferenceAndStateFiles)
{
    ecritures_refusees(
        fichier_prefs(), documents + QStringLiteral("/etat.quorvane"),
        [] {
            plateforme::fichiers::installe_panne_ecriture([](const QString& c) {
                return c.endsWith(u"/Quorvane_6_0.prefs") || c.endsWith(u"/etat.quorvane") ? ENOSPC : 0;
            });
        },
        [] { plateforme::fichiers::installe_panne_ecriture({}); });
}

TEST_F(Cycles, FullDiskKeepsThePreferenceAndStateFiles)
{
    essais::disque_plein disque;
    if (!disque.monte())
        GTEST_SKIP() << disque.raison().toStdString();
    // The settings and documents folders both on the small disk.
    const QString donnees_pleines = disque.fichier(QStringLiteral("appdata"));
    const QString documents_pleins = disque.fichier(QStringLiteral("documents"));
    QDir().mkpath(donnees_pleines);
    QDir().mkpath(documents_pleins);
    ::setenv("QUORVANE_APPDATA_DIR", QFile::encodeName(donnees_pleines).constData(), 1);
    ::setenv("QUORVANE_DOCUMENTS_DIR", QFile::encodeName(documents_pleins).constData(), 1);
    ecritures_refusees(
        donnees_pleines + QStringLiteral("/Quorvane/Quorvane_6_0.prefs"), documents_pleins + QStringLiteral("/etat.quorvane"),
        [&] { ASSERT_TRUE(disque.remplit()); }, [&] { disque.libere(); });
}
