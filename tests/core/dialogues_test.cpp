#include "aide_dossiers.h"
#include "aide_interface.h"
#include "quorvane/core/dialogues.h"
#include "quorvane/tests/support/privileges.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace bibliotheque;

namespace {

struct Dialogues : dossiers_temporaires {
    QString a, b;
    void SetUp() override
    {
        dossiers_temporaires::SetUp();
        a = tmp.path() + QStringLiteral("/A");
        b = tmp.path() + QStringLiteral("/B");
        QDir().mkpath(a);
        QDir().mkpath(b);
        ecrit(a + QStringLiteral("/donnees.txt"), "1");
    }
};

const type_fichier etat{QStringLiteral("Quorvane"), QStringLiteral(".quorvane")};

} // namespace

TEST_F(Dialogues, RememberedFoldersFollowEachChoice)
{
    dialogues_scriptes d;
    // First use: every kind starts in the documents folder.
    for (auto kind : {genre_dossier::lecture, genre_dossier::ecriture, genre_dossier::courant})
        EXPECT_EQ(get_dossier(kind), documents);

    d.reponses = {a + QStringLiteral("/donnees.txt")};
    const auto lu = get_read_fichier(nullptr, std::nullopt, genre_dossier::lecture, QStringLiteral("Choose a data file to transcribe!"));
    ASSERT_TRUE(lu);
    EXPECT_EQ(*lu, a + QStringLiteral("/donnees.txt"));
    EXPECT_EQ(d.demandes.back().dossier_depart, documents);
    EXPECT_EQ(d.demandes.back().invite, QStringLiteral("Choose a data file to transcribe!"));
    EXPECT_EQ(d.demandes.back().titre, QStringLiteral("Quorvane"));
    EXPECT_EQ(get_dossier(genre_dossier::lecture), a);
    EXPECT_EQ(get_dossier(genre_dossier::courant), a);
    EXPECT_EQ(get_dossier(genre_dossier::ecriture), a);  // nothing saved yet: the current folder

    d.reponses = {b + QStringLiteral("/sortie.csv")};
    const auto ecrit = get_save_fichier(nullptr, etat, genre_dossier::ecriture, QStringLiteral("Quorvane_result"));
    ASSERT_TRUE(ecrit);
    EXPECT_FALSE(QFileInfo::exists(*ecrit));  // neither created nor emptied here
    EXPECT_EQ(get_dossier(genre_dossier::lecture), a);
    EXPECT_EQ(get_dossier(genre_dossier::ecriture), b);
    EXPECT_EQ(get_dossier(genre_dossier::courant), b);

    // Cancelling changes nothing.
    d.reponses = {std::nullopt, std::nullopt, std::nullopt};
    EXPECT_FALSE(get_read_fichier(nullptr, std::nullopt, genre_dossier::courant, QString()));
    EXPECT_FALSE(get_save_fichier(nullptr, etat, genre_dossier::courant, QString()));
    EXPECT_FALSE(get_save_folder(nullptr, genre_dossier::courant, QString(), QString(), QString()));
    EXPECT_EQ(dossier_lecture(), a);
    EXPECT_EQ(dossier_ecriture(), b);
    EXPECT_EQ(dossier_courant(), b);
    EXPECT_TRUE(d.alertes.isEmpty());

    // A remembered folder deleted since is skipped, not cleared.
    QDir(a).removeRecursively();
    EXPECT_EQ(get_dossier(genre_dossier::lecture), b);
    QDir(b).removeRecursively();
    EXPECT_EQ(get_dossier(genre_dossier::lecture), documents);
    EXPECT_EQ(dossier_lecture(), a);
}

// A file chosen among the kernel's own files or the devices leaves a remembered folder where no
// chooser may start (reading there can block for good): the next choosers start in the documents.
TEST_F(Dialogues, ChoosersStartOnlyInOrdinaryFolders)
{
    dialogues_scriptes d;
    const struct {
        const char* fichier;
        genre_dossier kind;
    } cas[] = {
        {"/proc/version", genre_dossier::lecture},
        {"/proc/self/status", genre_dossier::courant},
        {"/sys/kernel/uevent_seqnum", genre_dossier::lecture},
        {"/dev/null", genre_dossier::courant},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        if (!QFileInfo::exists(QString::fromLatin1(c.fichier)))
            continue;
        oublie_dossiers();
        d.reponses = {QString::fromLatin1(c.fichier)};
        get_read_fichier(nullptr, std::nullopt, c.kind, QString());
        ASSERT_FALSE(dossier_courant().isEmpty());
        d.reponses = {std::nullopt};
        get_read_fichier(nullptr, std::nullopt, c.kind, QString());
        EXPECT_EQ(d.demandes.back().dossier_depart, documents);
        for (auto kind : {genre_dossier::lecture, genre_dossier::ecriture, genre_dossier::courant})
            EXPECT_EQ(get_dossier(kind), documents);
    }
    // An ordinary folder reached through a link into the kernel's files is refused as well.
    const QString lien = tmp.path() + QStringLiteral("/vers_proc");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self"), lien));
    oublie_dossiers();
    d.reponses = {lien + QStringLiteral("/status")};
    get_read_fichier(nullptr, std::nullopt, genre_dossier::lecture, QString());
    EXPECT_EQ(get_dossier(genre_dossier::lecture), documents);
    // An ordinary one is kept.
    d.reponses = {a + QStringLiteral("/donnees.txt")};
    ASSERT_TRUE(get_read_fichier(nullptr, std::nullopt, genre_dossier::lecture, QString()));
    EXPECT_EQ(get_dossier(genre_dossier::lecture), a);
}

TEST_F(Dialogues, PromptsAndSuggestedNames)
{
    dialogues_scriptes d;
    struct Cas { type_fichier type; QString nom; const char* propose; const char* filtre; };
    const Cas cas[] = {
        {etat, QStringLiteral("etat"), "etat.quorvane", "Quorvane (*.quorvane)"},
        {etat, QString(), "without name.quorvane", "Quorvane (*.quorvane)"},
        {{QStringLiteral("CSV"), QStringLiteral(".csv;.txt")}, QStringLiteral("r"), "r.csv", "CSV (*.csv *.txt)"},
        {{QStringLiteral("Any"), QString()}, QStringLiteral("r"), "r", "Any (*)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.propose);
        get_save_fichier(nullptr, c.type, genre_dossier::courant, c.nom);
        EXPECT_EQ(d.demandes.back().nom_propose.toStdString(), c.propose);
        EXPECT_EQ(d.demandes.back().invite, QStringLiteral("Choose a folder and a name for the file to save !"));
        ASSERT_TRUE(d.demandes.back().type);
        EXPECT_EQ(d.demandes.back().type->filtre().toStdString(), c.filtre);
    }
    get_read_fichier(nullptr, std::nullopt, genre_dossier::courant, QString());
    EXPECT_EQ(d.demandes.back().invite, QStringLiteral("Select the file to open !"));
    EXPECT_FALSE(d.demandes.back().type);
    get_save_folder(nullptr, genre_dossier::courant, QStringLiteral("Choose this folder"), QString(), QString());
    EXPECT_EQ(d.demandes.back().invite, QStringLiteral("Choose a folder for the file or files to save !"));
    EXPECT_EQ(d.demandes.back().bouton, QStringLiteral("Choose this folder"));
    EXPECT_EQ(d.genres, QStringList({"enregistrer", "enregistrer", "enregistrer", "enregistrer", "ouvrir", "dossier"}));
}

TEST_F(Dialogues, RefusedChoicesAreReported)
{
    // Permissions do not bind root: the test then runs again as an unprivileged user.
    if (!essais::permissions_effectives()) {
        EXPECT_TRUE(essais::relance_sans_privileges());
        return;
    }
    dialogues_scriptes d;
    const QString protege = tmp.path() + QStringLiteral("/protege");
    QDir().mkpath(protege);
    ecrit(protege + QStringLiteral("/f.quorvane"), "x");
    ecrit(b + QStringLiteral("/lecture_seule.quorvane"), "x");
    ::chmod(QFile::encodeName(b + QStringLiteral("/lecture_seule.quorvane")).constData(), 0444);
    ::chmod(QFile::encodeName(protege).constData(), 0555);

    const QString dossier_protege = QStringLiteral("Error !\n\nThe chosen directory is write-protected, it will not be "
                                                   "possible to save a file there!\n\nThe operation is cancelled!");
    // Open: a missing file; the folders move before the check.
    d.reponses = {b + QStringLiteral("/absent.txt")};
    EXPECT_FALSE(get_read_fichier(nullptr, std::nullopt, genre_dossier::lecture, QString()));
    EXPECT_EQ(d.alertes.takeFirst(), QStringLiteral("File not readable!\n\nOpen cancelled !"));
    EXPECT_EQ(dossier_lecture(), b);

    // Save into a write-protected folder.
    d.reponses = {protege + QStringLiteral("/g.quorvane")};
    EXPECT_FALSE(get_save_fichier(nullptr, etat, genre_dossier::ecriture, QString()));
    EXPECT_EQ(d.alertes.takeFirst(), dossier_protege);
    EXPECT_EQ(dossier_courant(), protege);
    EXPECT_EQ(dossier_ecriture(), QString());

    // Save over a write-protected file: refused, the current folder has moved.
    d.reponses = {b + QStringLiteral("/lecture_seule.quorvane")};
    EXPECT_FALSE(get_save_fichier(nullptr, etat, genre_dossier::ecriture, QString()));
    EXPECT_EQ(d.alertes.takeFirst(), QStringLiteral("Error !\n\nThe pre-existing file is write-protected, it will not be "
                                                    "possible to overwrite it!\n\nThe operation is cancelled!"));
    EXPECT_EQ(dossier_courant(), b);
    EXPECT_EQ(dossier_ecriture(), QString());

    // A protected folder: the caller's message, or the default; nothing remembered.
    d.reponses = {protege, protege};
    EXPECT_FALSE(get_save_folder(nullptr, genre_dossier::courant, QString(), QString(), QStringLiteral("Pas ici")));
    EXPECT_EQ(d.alertes.takeFirst(), QStringLiteral("Pas ici"));
    EXPECT_FALSE(get_save_folder(nullptr, genre_dossier::courant, QString(), QString(), QString()));
    EXPECT_EQ(d.alertes.takeFirst(), dossier_protege);
    EXPECT_EQ(dossier_courant(), b);
    // "courant" does not start in a folder it cannot write.
    EXPECT_EQ(get_dossier(genre_dossier::lecture), b);
    ::chmod(QFile::encodeName(protege).constData(), 0755);

    d.reponses = {a};
    EXPECT_EQ(get_save_folder(nullptr, genre_dossier::courant, QString(), QString(), QString()), a);
    EXPECT_EQ(dossier_courant(), a);
    EXPECT_EQ(dossier_ecriture(), a);
}

TEST_F(Dialogues, WithoutDialogsThereIsNoFile)
{
    bibliotheque::installe_dialogues(nullptr);
    EXPECT_FALSE(get_read_fichier(nullptr, std::nullopt, genre_dossier::courant, QString()));
    EXPECT_FALSE(get_save_fichier(nullptr, etat, genre_dossier::courant, QString()));
    EXPECT_FALSE(get_save_folder(nullptr, genre_dossier::courant, QString(), QString(), QString()));
}
