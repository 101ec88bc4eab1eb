// The real program on a real X server with a window manager (openbox), on a desktop whose opener
// is there but opens nothing (xdg-open ends with 3): a folder or a page asked from the menus is
// told in the dialog, its path or address copied, as when no opener is found.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include "quorvane/essais/attente.h"

#include <gtest/gtest.h>

namespace {

using essais::attend;
using essais::sortie_de;

class OuvreurSansReponse : public ::testing::Test {
protected:
    essais::affichage_virtuel affichage;
    QTemporaryDir tmp;
    QProcessEnvironment env;
    QProcess quorvane;
    QString principale;
    QString appels;  // the opener's arguments, one line each
    const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty() || !affichage.demarre(true))
            GTEST_SKIP() << "Xvfb, openbox, xdotool or xclip is missing, or the display could not start";
        env = affichage.environnement(tmp.path());
        const QString bin = tmp.path() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        appels = tmp.path() + QStringLiteral("/appels.txt");
        QFile s(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\necho \"$1\" >> '" + appels.toUtf8() + "'\nexit 3\n");
        s.close();
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
        // The installation's server settings: all functions, error report type 0, no echo window.
        QByteArray o(288, '\0');
        const qint64 v[] = {1, 0, 5, 0, 0};
        for (int i = 0; i < 5; ++i)
            qToBigEndian<qint64>(v[i], o.data() + 8 * i);
        QFile r(env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin"));
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        r.write(o);
        r.close();

        quorvane.setProcessEnvironment(env);
        quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quorvane.start(programme, {});
        ASSERT_TRUE(quorvane.waitForStarted(5000));
        principale = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane$")));
        ASSERT_NE(principale, QStringLiteral("0")) << "the main window did not appear";
        // A click on the splash ends the launch.
        xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), principale, QStringLiteral("320"),
             QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("1")});
    }

    void TearDown() override
    {
        if (quorvane.state() != QProcess::NotRunning) {
            QProcess q;
            q.setProcessEnvironment(env);
            q.start(programme, {QStringLiteral("-q")});
            q.waitForFinished(20000);
            if (!quorvane.waitForFinished(20000)) {
                quorvane.kill();
                quorvane.waitForFinished();
            }
        }
        affichage.arrete();
    }

    QString xdo(const QStringList& a) const { return affichage.xdotool(a); }

    // Server menu from the keyboard: `rang` rows below its first command.
    void menu_serveur(int rang)
    {
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), principale});
        QStringList touches{QStringLiteral("key"), QStringLiteral("alt+f"), QStringLiteral("Right"),
                            QStringLiteral("Right"), QStringLiteral("Right")};
        for (int i = 0; i < rang; ++i)
            touches << QStringLiteral("Down");
        touches << QStringLiteral("Return");
        xdo(touches);
    }

    // A dialog of the program: a visible window titled "Quorvane" other than the main window.
    QString dialogue() const
    {
        for (const QString& f : xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     QStringLiteral("^Quorvane$")})
                                    .split(u'\n', Qt::SkipEmptyParts))
            if (f.trimmed() != principale)
                return f.trimmed();
        return {};
    }

    QString presse_papiers() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), affichage.nom());
        return sortie_de(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}, e);
    }

    int nombre_appels() const
    {
        QFile f(appels);
        return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count('\n')) : 0;
    }
};

} // namespace

TEST_F(OuvreurSansReponse, FoldersAndDocumentationThatNothingOpensAreTold)
{
    struct cas {
        const char* nom;
        int rang;         // Server > Open server folders, Server > Open server online documentation
        const char* lu;   // in what the opener was given
        const char* copie;  // in what was copied
    };
    const cas lignes[] = {{"server folders", 2, "Quorvane_Server", "Quorvane_Server"},
                          {"documentation", 4, "serveur.html", "utiliser/serveur.html?lg=en"}};
    int appels_avant = 0;
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom);
        menu_serveur(c.rang);
        ASSERT_TRUE(attend([&] { return nombre_appels() > appels_avant; })) << "the opener was not run";
        appels_avant = nombre_appels();
        QString d;
        ASSERT_TRUE(attend([&] { return !(d = dialogue()).isEmpty(); })) << "nothing told the operator";
        affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_ouvreur_sans_reponse_") + QString::number(c.rang)
                          + QStringLiteral(".png"));
        EXPECT_TRUE(attend([&] { return presse_papiers().contains(QLatin1String(c.copie)); }))
            << "copied: " << presse_papiers().toStdString();
        // Return answers the dialog.
        attend([&] {
            xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), d});
            return xdo({QStringLiteral("getwindowfocus")}) == d;
        }, 10000);
        xdo({QStringLiteral("key"), QStringLiteral("Return")});
        EXPECT_TRUE(attend([&] { return dialogue().isEmpty(); })) << "the dialog did not end";
    }
}
