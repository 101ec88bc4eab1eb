// The watched folder tree: what each mode creates, gives and words; the path files.
#include "support.h"

#include "quorvane/core/messages.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/tests/support/privileges.h"

#include <cerrno>
#include <unistd.h>

using namespace serveur;
using test_serveur::hote_espion;

namespace {
class Folders : public test_serveur::ServeurTest {};
} // namespace

TEST_F(Folders, ScanCreatesNothing)
{
    EXPECT_EQ(serveur_fi_dossier_instructions(mode_fi_dossier::scan), QString());
    EXPECT_FALSE(existe(principal()));
    EXPECT_EQ(serveur_erreur_dossier.valeur(), QString());
    serveur_fi_paths(mode_fi_paths::init, {});
    EXPECT_FALSE(existe(principal()));
}

TEST_F(Folders, OperatorCreatesTheTreeAndPathFiles)
{
    EXPECT_EQ(serveur_verifie_cree_dossiers(), QString());
    EXPECT_EQ(contenu(principal()), (QStringList{"Errors", "Instructions", "Quorvane.path_mac", "Quorvane.path_u16",
                                                 "Quorvane.path_u8", "Quorvane.version", "Results"}));
    const QString exe = plateforme::chemins::chemin_executable();
    EXPECT_EQ(lit(principal() + "/Quorvane.version"), QByteArray("6.0"));
    EXPECT_EQ(lit(principal() + "/Quorvane.path_u8"), exe.toUtf8());
    EXPECT_EQ(lit(principal() + "/Quorvane.path_mac"), plateforme::encode(exe, plateforme::encodage::macroman));
    EXPECT_EQ(lit(principal() + "/Quorvane.path_u16"), plateforme::encode(exe, plateforme::encodage::utf16le));
    EXPECT_EQ(serveur_fi_dossier_instructions(mode_fi_dossier::scan), instructions());
    EXPECT_EQ(serveur_fi_fichier_resultat(12), resultats() + "/Result_12.txt");
    // "init" rewrites them in an existing tree.
    QFile::remove(principal() + "/Quorvane.version");
    serveur_fi_paths(mode_fi_paths::init, {});
    EXPECT_EQ(lit(principal() + "/Quorvane.version"), QByteArray("6.0"));
}

// Two launches at once make the tree together: a folder that the other one makes between this
// one's look and its own mkdir is taken as it stands. The launch handing its state file over
// (open) still writes its instruction, and the instance's check of the tree finds no problem.
TEST_F(Folders, FolderMadeMeanwhileByAnotherLaunchIsTaken)
{
    struct retire_crochet {
        ~retire_crochet() { installe_avant_creation_dossier({}); }
    } garde;
    for (const QString& dossier : {principal(), instructions(), resultats(), erreurs()}) {
        SCOPED_TRACE(dossier.toStdString());
        installe_avant_creation_dossier([dossier](const QString& d) {
            if (d == dossier)
                QDir().mkdir(d);
        });
        QDir(principal()).removeRecursively();
        EXPECT_TRUE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneEtat/x/a.quorvane"), mode_fi_dossier::open));
        EXPECT_EQ(contenu(instructions()).size(), 1);
        QDir(principal()).removeRecursively();
        EXPECT_EQ(serveur_verifie_cree_dossiers(), QString());
        for (const QString& d : {instructions(), resultats(), erreurs()})
            EXPECT_TRUE(QFileInfo(d).isDir()) << d.toStdString();
    }
}

TEST_F(Folders, ProblemTexts)
{
    // A file in place of the main folder.
    ecrit(principal(), "x");
    EXPECT_EQ(serveur_verifie_cree_dossiers(), "The server main folder is is actually a file, not a directory!");
    EXPECT_EQ(serveur_fi_dossier(mode_fi_dossier::scan), QString());
    EXPECT_EQ(serveur_erreur_dossier.valeur(), QString());
    EXPECT_EQ(serveur_fi_dossier(mode_fi_dossier::open), QString());
    EXPECT_EQ(serveur_erreur_dossier.valeur(), QString());
    QFile::remove(principal());

    // Results and Errors as files: two problems joined by one end of line, Results first.
    QDir().mkpath(principal());
    ecrit(resultats(), "x");
    ecrit(erreurs(), "x");
    ecrit(instructions(), "x");
    EXPECT_EQ(serveur_verifie_cree_dossiers(),
              "The instructions folder is is actually a file, not a directory!\n"
              "The results folder is is actually a file, not a directory!\n"
              "The errors folder is is actually a file, not a directory!");
    EXPECT_EQ(serveur_fi_dossier_instructions(mode_fi_dossier::scan), QString());
    EXPECT_EQ(serveur_erreur_sous_dossier.valeur(), QString());
}

TEST_F(Folders, MainFolderThatCannotBeCreatedIsReported)
{
    qputenv("QUORVANE_SHARED_DIR", temp.filePath("manque/encore").toLocal8Bit());
    const QString attendu = "The server main folder could not be created under the path:\n\""
        + temp.filePath("manque/encore") + "\"";
    EXPECT_EQ(serveur_verifie_cree_dossiers(), attendu);
    EXPECT_EQ(serveur_fi_dossier(mode_fi_dossier::traite), QString());
    EXPECT_EQ(serveur_erreur_dossier.valeur(), attendu);
    EXPECT_EQ(serveur_fi_dossier(mode_fi_dossier::open), QString());
    EXPECT_EQ(serveur_erreur_dossier.valeur(), QString());
}

// An internal instruction that cannot be written says why as it is: a link or a file in the place
// of the Instructions folder or of the main folder is not a permission refused.
TEST_F(Folders, InternalInstructionTellsWhatStandsInTheFoldersPlace)
{
    const QString ailleurs = temp.filePath(QStringLiteral("ailleurs"));
    ASSERT_TRUE(QDir().mkpath(ailleurs));
    struct cas {
        const char* nom;
        QString place;
        bool lien;
        int cause;
    };
    const cas table[] = {
        {.nom = "a link in the Instructions folder's place", .place = instructions(), .lien = true, .cause = ELOOP},
        {.nom = "a file in the Instructions folder's place", .place = instructions(), .lien = false, .cause = ENOTDIR},
        {.nom = "a link in the main folder's place", .place = principal(), .lien = true, .cause = ELOOP},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        QDir(principal()).removeRecursively();
        cree_arbre();
        QDir(c.place).removeRecursively();
        if (c.lien)
            ASSERT_TRUE(QFile::link(ailleurs, c.place));
        else
            ecrit(c.place, "x");
        for (const mode_fi_dossier mode : {mode_fi_dossier::open, mode_fi_dossier::operateur}) {
            int cause = 0;
            EXPECT_FALSE(serveur_fi_instruction_interne_cree(QStringLiteral("QuorvaneQuit"), mode, nullptr, &cause));
            EXPECT_EQ(cause, c.cause) << plateforme::fichiers::cause_ecriture(cause).toStdString();
        }
        EXPECT_TRUE(QDir(ailleurs).isEmpty());
        QFile::remove(c.place);
    }
}

TEST_F(Folders, ResultsFolderReadOnly)
{
    // Permissions do not bind root: the test then runs again as an unprivileged user.
    if (!essais::permissions_effectives()) {
        EXPECT_TRUE(essais::relance_sans_privileges());
        return;
    }
    cree_arbre();
    ASSERT_TRUE(QFile::setPermissions(resultats(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(serveur_verifie_cree_dossiers(), "The results folder is prohibited in writing!");
    EXPECT_EQ(serveur_fi_dossier_resultats(mode_fi_dossier::traite), resultats());
    EXPECT_EQ(serveur_erreur_sous_dossier.valeur(), "The results folder is prohibited in writing!");
    ASSERT_TRUE(QFile::setPermissions(instructions(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(serveur_fi_dossier_instructions(mode_fi_dossier::scan), QString());
    EXPECT_EQ(serveur_fi_dossier_instructions(mode_fi_dossier::operateur), QString());
    EXPECT_EQ(serveur_erreur_sous_dossier.valeur(), QString());
    EXPECT_EQ(serveur_fi_dossier_instructions(mode_fi_dossier::open), instructions());
    QFile::setPermissions(resultats(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(instructions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Folders, OpeningAndDocumentation)
{
    serveur_ouvre_dossiers();
    EXPECT_EQ(espion.lit(&hote_espion::dossiers_ouverts), QStringList{principal()});
    EXPECT_TRUE(espion.lit(&hote_espion::messages).isEmpty());
    ecrit(erreurs() + "_", "");
    QDir(erreurs()).removeRecursively();
    ecrit(erreurs(), "x");
    serveur_ouvre_dossiers();
    ASSERT_EQ(espion.lit(&hote_espion::messages).size(), 1);
    EXPECT_EQ(espion.lit(&hote_espion::messages)[0],
              "Carefull!\n\nOne or more errors or potential problems were detected while creating or checking "
              "folders of the scan server:\nThe errors folder is is actually a file, not a directory!");
    QStringList urls;
    bibliotheque::installe_ouvreur_url([&](const QUrl& u) { urls << u.toString(); return true; });
    serveur_lance_doc_html({});
    serveur_lance_doc_html("usage");
    bibliotheque::installe_ouvreur_url({});
    EXPECT_EQ(urls, (QStringList{bibliotheque::url_racine_site("utiliser/serveur.html"),
                                 bibliotheque::url_racine_site("utiliser/serveur.html#usage")}));
    EXPECT_TRUE(urls.value(1).endsWith("utiliser/serveur.html?lg=en#usage"));
}

TEST_F(Folders, PathsMessage)
{
    struct h : test_serveur::hote_espion {
        // The caption pressed; none: the keyboard.
        std::optional<QString> reponse;
        QString copie;
        bibliotheque::rang_bouton proposition_boutons_long(const QString&, const QStringList& boutons) override
        {
            return reponse ? bibliotheque::rang_bouton(boutons.indexOf(*reponse)) : std::nullopt;
        }
        void copie_presse_papiers(const QString& t) override { copie = t; }
    } e;
    serveur::installe_hote(&e);
    e.reponse = QStringLiteral("OK");
    serveur_fi_paths(mode_fi_paths::transmet, "/D");
    EXPECT_EQ(e.copie, QString());
    e.reponse = std::nullopt;
    serveur_fi_paths(mode_fi_paths::transmet, "/D");
    EXPECT_EQ(e.copie, "Paths of the \"Quorvane.path_...\" files, according to the internal coding of each of these files:\n\n"
                       "- MacRoman coding:\n/D/Quorvane.path_mac\n\n- UTF-8 coding:\n/D/Quorvane.path_u8\n\n"
                       "- UTF-16 coding:\n/D/Quorvane.path_u16");
    EXPECT_EQ(e.messages, QStringList{"The information has been transferred to the clipboard!"});
    serveur::installe_hote(&espion);
}
