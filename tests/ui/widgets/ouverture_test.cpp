// Pages, files and folders that the desktop does not open are told in the dialog, with their
// address or path put on the clipboard.
#include "aide_ui.h"
#include "quorvane/core/messages.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/ui/widgets/ouverture.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

namespace {

class Ouvertures : public fixture_ui {
protected:
    ui::alerte_factice fausse;
    QList<QUrl> demandees;
    bool reussit = false;
    void SetUp() override
    {
        fixture_ui::SetUp();
        ui::installe_dialogue(&fausse);
        ui::installe_ouvertures();
        bibliotheque::installe_ouvreur_url([this](const QUrl& u) {
            demandees << u;
            return reussit;
        });
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        bibliotheque::installe_ouvreur_url({});
        bibliotheque::installe_rapport_ouverture({});
        fixture_ui::TearDown();
    }
};

} // namespace

TEST_F(Ouvertures, WhatNothingOpensIsToldAndCopied)
{
    QTemporaryDir d;
    const QString fichier = d.filePath(QStringLiteral("Result_7.txt"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct cas {
        QString nom;
        std::function<void()> ouvre;
        QString copie;
        const char* debut;
        const char* fin;
    };
    const QString page = bibliotheque::url_racine_site(QStringLiteral("utiliser.html"));
    const cas lignes[] = {
        {"web page", [] { bibliotheque::lance_html_racine_site(QStringLiteral("utiliser.html")); }, page,
         "Quorvane could not open this page: no web browser answered.", "Its address has been copied to the clipboard."},
        {"folder", [&] { ui::voisinage().ouvre_dossier(d.path()); }, QDir::toNativeSeparators(d.path()),
         "Quorvane could not open this folder: no file manager answered.", "Its path has been copied to the clipboard."},
        {"folder of a file", [&] { ui::voisinage().ouvre_dossier_de(fichier); }, QDir::toNativeSeparators(d.path()),
         "Quorvane could not open this folder: no file manager answered.", "Its path has been copied to the clipboard."},
        {"file", [&] { bibliotheque::ouvre_url(QUrl::fromLocalFile(fichier)); }, QDir::toNativeSeparators(fichier),
         "Quorvane could not open this file: no application answered.", "Its path has been copied to the clipboard."},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom.toStdString());
        fausse.questions.clear();
        demandees.clear();
        c.ouvre();
        ASSERT_EQ(demandees.size(), 1);
        ASSERT_EQ(fausse.questions.size(), 1);
        EXPECT_EQ(fausse.questions[0].forme, QStringLiteral("message"));
        EXPECT_EQ(fausse.questions[0].msg, QString::fromUtf8(c.debut) + QStringLiteral("\n\n") + c.copie
                                               + QStringLiteral("\n\n") + QString::fromUtf8(c.fin));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copie);
    }
    // An opening that succeeds says nothing and leaves the clipboard alone.
    reussit = true;
    fausse.questions.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_TRUE(bibliotheque::lance_html_racine_site(QStringLiteral("utiliser.html")));
    ui::voisinage().ouvre_dossier(d.path());
    EXPECT_TRUE(fausse.questions.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

namespace {

// The desktop's opener stands in as a script on PATH: it notes its process id and its argument,
// then ends with status 0 for an argument holding "ouvrable", 3 (nothing to open it with)
// otherwise.
class OuvreurDuBureau : public Ouvertures {
protected:
    QTemporaryDir bin;
    QByteArray path_avant;
    void SetUp() override
    {
        Ouvertures::SetUp();
        QFile s(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\necho $$ > \"" + bin.path().toUtf8() + "/pid.tmp\"\n"
                "mv \"" + bin.path().toUtf8() + "/pid.tmp\" \"" + bin.path().toUtf8() + "/pid\"\n"
                "case \"$1\" in *ouvrable*) exit 0;; esac\nexit 3\n");
        s.close();
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        path_avant = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + path_avant);
        // The program's own opener, as the interface installs it; the rest back to the tests'.
        bibliotheque::installe_interface_qt();
        bibliotheque::installe_afficheur_msgdebug({});
        bibliotheque::installe_alerte({});
        bibliotheque::installe_dialogues(nullptr);
        bibliotheque::installe_signal_sonore([this] { ++bips; });
    }
    void TearDown() override
    {
        qputenv("PATH", path_avant);
        Ouvertures::TearDown();
    }
    // The process id the last opener noted, once it has noted it.
    qint64 pid_note()
    {
        QFile f(bin.filePath(QStringLiteral("pid")));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return f.readAll().trimmed().toLongLong();
    }
};

bool attend_ouvreur(const std::function<bool()>& condition)
{
    QDeadlineTimer fin(30000);
    while (!condition() && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return condition();
}

} // namespace

TEST_F(OuvreurDuBureau, AnOpenerThatRunsAndFailsIsToldAndCopied)
{
    QTemporaryDir d;
    const QString ouvrable = d.filePath(QStringLiteral("ouvrable"));
    const QString autre = d.filePath(QStringLiteral("autre"));
    ASSERT_TRUE(QDir().mkpath(ouvrable));
    ASSERT_TRUE(QDir().mkpath(autre));
    // Status 0: nothing is told, once the opener has ended and been reaped.
    ui::voisinage().ouvre_dossier(ouvrable);
    qint64 pid = 0;
    ASSERT_TRUE(attend_ouvreur([&] { return (pid = pid_note()) > 0; }));
    ASSERT_TRUE(attend_ouvreur([&] { return ::kill(static_cast<pid_t>(pid), 0) != 0; }));
    QFile::remove(bin.filePath(QStringLiteral("pid")));
    // Status 3: the folder is told and its path copied.
    ui::voisinage().ouvre_dossier(autre);
    ASSERT_TRUE(attend_ouvreur([&] { return !fausse.questions.isEmpty(); })) << "a failed opener was not told";
    ASSERT_EQ(fausse.questions.size(), 1) << "the opener that succeeded was told too";
    EXPECT_EQ(fausse.questions[0].msg, QStringLiteral("Quorvane could not open this folder: no file manager answered.\n\n")
                                           + QDir::toNativeSeparators(autre)
                                           + QStringLiteral("\n\nIts path has been copied to the clipboard."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(autre));
    // A web page as well.
    fausse.questions.clear();
    bibliotheque::lance_html_racine_site(QStringLiteral("utiliser.html"));
    ASSERT_TRUE(attend_ouvreur([&] { return !fausse.questions.isEmpty(); }));
    EXPECT_TRUE(fausse.questions[0].msg.startsWith(QStringLiteral("Quorvane could not open this page")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), bibliotheque::url_racine_site(QStringLiteral("utiliser.html")));
}
