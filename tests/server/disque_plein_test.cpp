// The server's own files on a disk that fills up: error records land whole or not at all and the
// ones not kept are known; the settings, path files and internal instructions keep what they had
// and say why they failed. Each case once with the writers' fault hook, once on a real full disk.
#include "support.h"

#include "quorvane/tests/support/disque_plein.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/instructions.h"

#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <utility>

using namespace serveur;

namespace {

class FullDisk : public test_serveur::ServeurTest {
protected:
    QString depot() const { return reglages() + "/Quorvane_Server_New_Errors.txt"; }
    // The settings and shared folders moved onto the small disk.
    void sur_le_disque(const essais::disque_plein& d)
    {
        qputenv("QUORVANE_SHARED_DIR", QFile::encodeName(d.fichier("partage")));
        qputenv("QUORVANE_APPDATA_DIR", QFile::encodeName(d.fichier("appdata")));
        QDir().mkpath(d.fichier("partage"));
        QDir().mkpath(d.fichier("appdata"));
        racine_ = d.chemin();
    }
    QString reglages() const
    {
        return racine_.isEmpty() ? ServeurTest::reglages() : racine_ + QStringLiteral("/appdata/Quorvane");
    }
    QString principal() const
    {
        return racine_.isEmpty() ? ServeurTest::principal() : racine_ + QStringLiteral("/partage/Quorvane_Server");
    }
    QString racine_;
};

// Every write of a file whose name holds `nom` fails with ENOSPC while it lives.
struct panne_disque {
    explicit panne_disque(const QString& nom)
    {
        plateforme::fichiers::installe_panne_ecriture([nom](const QString& c) { return c.contains(nom) ? ENOSPC : 0; });
    }
    ~panne_disque() { plateforme::fichiers::installe_panne_ecriture({}); }
};

const QString long_message = QString(6000, u'x');

} // namespace

TEST_F(FullDisk, ErrorRecordLandsWholeOrNotAtAll)
{
    essais::disque_plein disque;
    if (!disque.monte())
        GTEST_SKIP() << disque.raison().toStdString();
    sur_le_disque(disque);
    serveur_prend_erreurs_non_enregistrees();
    serveur_rapport_type = 2;
    const QString premier = serveur_erreur_contextualise_enregistre_si_necessaire("premier");
    EXPECT_EQ(premier, QString());
    const QByteArray avant = lit(depot());
    ASSERT_TRUE(avant.endsWith("premier\n")) << avant.toStdString();
    ASSERT_TRUE(disque.remplit());

    serveur_rapport_type = 0;
    const QString perdu = serveur_erreur_contextualise_enregistre_si_necessaire(long_message);
    EXPECT_TRUE(perdu.endsWith(long_message));
    // Not a byte of it: the next record does not glue onto a cut one.
    EXPECT_EQ(lit(depot()), avant);
    const erreurs_non_enregistrees p = serveur_prend_erreurs_non_enregistrees();
    EXPECT_EQ(p.enregistrements, QStringList{perdu});
    EXPECT_EQ(p.cause, ENOSPC);
    EXPECT_TRUE(serveur_prend_erreurs_non_enregistrees().enregistrements.isEmpty());

    disque.libere();
    const QString suivant = serveur_erreur_contextualise_enregistre_si_necessaire("suivant");
    EXPECT_EQ(lit(depot()), avant + (suivant + "\n").toUtf8());
    EXPECT_TRUE(serveur_prend_erreurs_non_enregistrees().enregistrements.isEmpty());
}

TEST_F(FullDisk, ErrorRecordNotKeptIsKnownWithItsCause)
{
    serveur_prend_erreurs_non_enregistrees();
    serveur_rapport_type = 0;
    const QString premier = serveur_erreur_contextualise_enregistre_si_necessaire("premier");
    const QByteArray avant = lit(depot());
    {
        panne_disque p("Quorvane_Server_New_Errors.txt");
        const QString perdu = serveur_erreur_contextualise_enregistre_si_necessaire(long_message);
        EXPECT_EQ(lit(depot()), avant);
        const erreurs_non_enregistrees n = serveur_prend_erreurs_non_enregistrees();
        EXPECT_EQ(n.enregistrements, QStringList{perdu});
        EXPECT_EQ(n.cause, ENOSPC);
    }
    // No settings folder at all: nothing written, and known as such, with the cause the system
    // gives (a file where a folder is needed), not a permission refused.
    QDir(temp.filePath("appdata")).removeRecursively();
    ecrit(temp.filePath("appdata"), "un fichier a la place du dossier");
    const QString sans_dossier = serveur_erreur_contextualise_enregistre_si_necessaire("sans dossier");
    const erreurs_non_enregistrees n = serveur_prend_erreurs_non_enregistrees();
    EXPECT_EQ(n.enregistrements, QStringList{sans_dossier});
    EXPECT_EQ(n.cause, ENOTDIR);
}

// Report type 2 records without showing; a record that cannot be written is shown all the same,
// as with the other types: returned, kept as not recorded with its cause, and no deposit is left
// behind empty.
TEST_F(FullDisk, ReportTypeTwoNotRecordedIsShownWithItsCause)
{
    struct cas {
        const char* nom;
        bool reel;
        int cause;
    };
    const cas table[] = {
        {.nom = "fault hook", .reel = false, .cause = ENOSPC},
        {.nom = "full disk", .reel = true, .cause = ENOSPC},
        {.nom = "read-only disk", .reel = true, .cause = EROFS},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        essais::disque_plein disque;
        std::optional<panne_disque> panne;
        if (c.reel) {
            if (!disque.monte())
                GTEST_SKIP() << disque.raison().toStdString();
            sur_le_disque(disque);
            ASSERT_TRUE(c.cause == EROFS ? disque.lecture_seule() : QDir().mkpath(reglages()) && disque.remplit());
        } else {
            panne.emplace(QStringLiteral("Quorvane_Server_New_Errors.txt"));
        }
        serveur_prend_erreurs_non_enregistrees();
        serveur_rapport_type = 2;
        const QString r = serveur_erreur_contextualise_enregistre_si_necessaire(QStringLiteral("perdu"));
        EXPECT_TRUE(r.startsWith(u'@') && r.endsWith(QStringLiteral("perdu"))) << r.toStdString();
        EXPECT_FALSE(QFileInfo::exists(depot()));
        const erreurs_non_enregistrees n = serveur_prend_erreurs_non_enregistrees();
        EXPECT_EQ(n.enregistrements, QStringList{r});
        EXPECT_EQ(n.cause, c.cause);
        racine_.clear();
        qputenv("QUORVANE_SHARED_DIR", temp.filePath(QStringLiteral("partage")).toLocal8Bit());
        qputenv("QUORVANE_APPDATA_DIR", temp.filePath(QStringLiteral("appdata")).toLocal8Bit());
    }
}

// The other server writers, each with its old content kept and its failure said where it has a
// message.
TEST_F(FullDisk, SettingsPathFilesAndInstructionsKeepWhatTheyHad)
{
    struct h : test_serveur::hote_espion {
        QStringList textes;
        void proposition_multi_boutons_titre(const QString&, const QString& texte, const QString&, const QString&) override
        {
            textes << texte;
        }
    };
    for (const bool reel : {false, true}) {
        SCOPED_TRACE(reel ? "full disk" : "fault hook");
        essais::disque_plein disque;
        if (reel) {
            if (!disque.monte())
                GTEST_SKIP() << disque.raison().toStdString();
            sur_le_disque(disque);
        }
        h e;
        e.definit_stade_lancement(stade_interface_prete);
        serveur::installe_hote(&e);
        cree_arbre();
        serveur_rapport_type = 1;
        ASSERT_TRUE(serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
        const QString reglages_serveur = reglages() + "/Quorvane_6_0_server.prefs";
        const QString version = principal() + "/Quorvane.version", chemin_u8 = principal() + "/Quorvane.path_u8";
        ecrit(version, "ancienne version");
        ecrit(chemin_u8, "ancien chemin");
        const QByteArray reglages_avant = lit(reglages_serveur);

        std::optional<panne_disque> panne;
        if (reel)
            ASSERT_TRUE(disque.remplit());
        else
            panne.emplace(QStringLiteral("Quorvane"));

        serveur_rapport_type = 2;
        EXPECT_FALSE(serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte));
        EXPECT_EQ(e.textes.join(u'|').toStdString(), std::string("Quorvane could not save the changes of settings of its server function!\n\n"
                                        "Cause: no space left on the disk.\n\nTo overcome this defect at best, close "
                                        "the instances of Quorvane that are open on the computer, restart the computer "
                                        "then restart Quorvane."));
        EXPECT_EQ(lit(reglages_serveur), reglages_avant);

        serveur_fi_paths(mode_fi_paths::init, {});
        EXPECT_EQ(lit(version), "ancienne version");
        EXPECT_EQ(lit(chemin_u8), "ancien chemin");

        int cause = 0;
        QString chemin;
        EXPECT_FALSE(serveur_fi_instruction_interne_cree("QuorvaneEtat/un/etat.quorvane", mode_fi_dossier::open, &chemin, &cause));
        EXPECT_EQ(cause, ENOSPC);
        EXPECT_EQ(QDir(principal() + "/Instructions").entryList(QDir::Files | QDir::Hidden), QStringList());

        // Nothing half written stays anywhere.
        for (const QString& d : {reglages(), principal()})
            EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("qvtmp")), QStringList());
        serveur::installe_hote(&espion);
        racine_.clear();
        qputenv("QUORVANE_SHARED_DIR", temp.filePath(QStringLiteral("partage")).toLocal8Bit());
        qputenv("QUORVANE_APPDATA_DIR", temp.filePath(QStringLiteral("appdata")).toLocal8Bit());
    }
}

// The result files, streamed for an instructions file or written whole for "-f": an old result of
// the same name stays as it was and the writer answers false.
TEST_F(FullDisk, ResultFilesKeepWhatTheyHad)
{
    const QString chemin = temp.filePath("Result_7.txt"), pre = temp.filePath("Pre_8.txt");
    ecrit(chemin, "ancien resultat");
    ecrit(pre, "ancien resultat");
    const analyse_instructions a = analyse_entete_instructions(QByteArray::fromHex("C2A7") + "Quorvane\n7\nP0110\n");
    panne_disque p("Result_7.txt");
    bool lu = false;
    EXPECT_FALSE(ecrit_resultat_en_flux(chemin, a, [&](char* t, int64_t) -> int64_t {
        if (std::exchange(lu, true))
            return 0;
        t[0] = '1';
        return 1;
    }, nullptr, true));
    EXPECT_EQ(lit(chemin), "ancien resultat");
    panne_disque q("Pre_8.txt");
    EXPECT_FALSE(serveur_multi_write(pre, 0, "resultat", "U8", 30));
    EXPECT_EQ(lit(pre), "ancien resultat");
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("qvtmp")), QStringList());
}
