// The real program, in its own folders: a plain launch with a display loads the interface
// module; a command-line run never does. Waits are bounded polls of a condition.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <functional>
#include "quorvane/tests/support/attente.h"
#include "quorvane/server/serveur.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

constexpr int attente_ms = 30000;
const QString programme = QStringLiteral(QUORVANE_BUILD_DIR "/quorvane");
const QByteArray module = "libquorvane_interface.so";

using essais::attend;

class ModuleInterface : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        for (const char* d : {"appdata", "partage", "documents"})
            ASSERT_TRUE(QDir(dossier.path()).mkpath(QString::fromLatin1(d)));
        // The origin server settings a first run reads (report type 0, five records kept).
        QByteArray octets(288, '\0');
        const qint64 valeurs[] = {1, 0, 5, 0, 0};
        for (int i = 0; i < 5; ++i)
            qToBigEndian<qint64>(valeurs[i], octets.data() + 8 * i);
        QFile f(dossier.filePath(QStringLiteral("partage/.Quorvane_6_server.bin")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    QProcessEnvironment environnement() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QUORVANE_APPDATA_DIR"), dossier.filePath(QStringLiteral("appdata")));
        e.insert(QStringLiteral("QUORVANE_SHARED_DIR"), dossier.filePath(QStringLiteral("partage")));
        e.insert(QStringLiteral("QUORVANE_DOCUMENTS_DIR"), dossier.filePath(QStringLiteral("documents")));
        e.insert(QStringLiteral("TMPDIR"), dossier.path());
        // A display is announced; the windows are drawn offscreen.
        e.insert(QStringLiteral("DISPLAY"), QStringLiteral(":77"));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;
    }
};

QByteArray cartes(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/maps").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ModuleInterface, PlainLaunchLoadsTheInterfaceAndQuitsOnRequest)
{
    QProcess p;
    p.setProcessEnvironment(environnement());
    p.start(programme, {});
    ASSERT_TRUE(p.waitForStarted(attente_ms));
    EXPECT_TRUE(attend([&] { return cartes(p.processId()).contains(module); })) << p.readAllStandardError().constData();

    QProcess q;
    q.setProcessEnvironment(environnement());
    // The permanent instance answers once its scan runs.
    ASSERT_TRUE(attend([&] {
        return QFile::exists(dossier.filePath(QStringLiteral("partage/Quorvane_Server/Quorvane.version")));
    }));
    q.start(programme, {QStringLiteral("-q")});
    ASSERT_TRUE(q.waitForFinished(attente_ms));
    const bool fini = p.waitForFinished(attente_ms);
    if (!fini)
        p.kill();
    EXPECT_TRUE(fini);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

TEST_F(ModuleInterface, CommandLineRunsNeverLoadIt)
{
    QProcess p;
    QProcessEnvironment e = environnement();
    e.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    p.setProcessEnvironment(e);
    p.start(programme, {QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10"), QStringLiteral("P0110"),
                        QStringLiteral("123456789012")});
    ASSERT_TRUE(p.waitForFinished(attente_ms));
    EXPECT_EQ(p.exitCode(), 0);
    const QByteArray traces = p.readAllStandardError();
    // The loader's trace names the libraries it opens (so the check below can see a load).
    EXPECT_TRUE(traces.contains("libQt6Core"));
    EXPECT_FALSE(traces.contains(module));
    EXPECT_FALSE(traces.contains("libQt6Gui"));
    EXPECT_FALSE(p.readAllStandardOutput().isEmpty());
}

// The module uses the engine of the process it is loaded into: one copy of every engine global,
// set up once and destroyed once.
TEST_F(ModuleInterface, EngineGlobalsLiveOnceBesideTheModule)
{
    const QString chemin = QStringLiteral(QUORVANE_BUILD_DIR "/") + QString::fromLatin1(module);
    {
        // A program-like process whose engine state must survive the module's load and exit.
        QProcess p;
        p.setProcessEnvironment(environnement());
        p.start(QStringLiteral(QUORVANE_BUILD_DIR "/charge_module_interface"), {chemin});
        ASSERT_TRUE(p.waitForFinished(attente_ms));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().constData();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }
    // Seen from the module, an engine global or function of each layer is this process's one.
    void* poignee = ::dlopen(QFile::encodeName(chemin).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(poignee, nullptr) << ::dlerror();
    EXPECT_EQ(::dlsym(poignee, "_ZN7serveur22serveur_erreur_dossierE"),
              static_cast<void*>(&serveur::serveur_erreur_dossier));
    for (const char* nom : {"_ZN10plateforme7chemins17chemin_executableEv",
                            "_ZN19globales_generiques11Stade_debugE",
                            "_ZN21transcription_partage19numero_codage_appliE", "_ZN3app7executeEiPPc"}) {
        void* ici = ::dlsym(RTLD_DEFAULT, nom);
        EXPECT_NE(ici, nullptr) << nom;
        EXPECT_EQ(::dlsym(poignee, nom), ici) << nom;
    }
}
