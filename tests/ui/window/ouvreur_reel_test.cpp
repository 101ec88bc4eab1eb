// The real program on a real X server with a window manager (openbox), on a desktop whose opener
// is there but opens nothing (xdg-open ends with 3): a folder or a page asked from the menus is
// told in the dialog, its path or address copied, as when no opener is found.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "quorvane/tests/support/attente.h"
#include "programme_reel.h"

#include <gtest/gtest.h>

namespace {

using essais::attend;
using essais::sortie_de;

class OuvreurSansReponse : public essais_fenetre::ProgrammeReel {
protected:
    QString appels;  // the opener's arguments, one line each

    void SetUp() override
    {
        appels = tmp.path() + QStringLiteral("/appels.txt");
        prepare({"xdotool", "xclip"}, "echo \"$1\" >> '" + appels.toUtf8() + "'\nexit 3\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        lance();
    }

    QString presse_papiers() const
    {
        return sortie_de(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}, env_x());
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
