// The installed program: `cmake --install` into a temporary prefix (its name holds a space) gives
// a valid desktop entry naming the installed program by its absolute path, a state-file type the
// MIME database resolves to that entry with no cache tool run by hand, the icon, and a program
// that runs from the prefix alone (engine library, modules and font library found beside it). A
// staged install (DESTDIR) names the final prefix and leaves the caches alone. On a display of
// its own (Xvfb), opening state files the way a file manager does (`gio open`, `gio launch` with
// two files) starts the installed program, which asks for each whether to restore the state.
#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "quorvane/tests/support/attente.h"
#include "quorvane/tests/support/autre_compte.h"
#include "quorvane/tests/support/fenetre_x.h"

#include <gtest/gtest.h>

namespace {

struct resultat {
    int code = -1;
    QString sortie;
};

resultat execute(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env,
                 int ms = 120000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll()).trimmed()};
}

// A run's outputs apart: what it delivers and what it says.
struct sorties {
    int code = -1;
    QByteArray sortie, erreurs;
};

// No account of the test's own: the program is run as that account.
constexpr uid_t ce_compte = uid_t(-1);

// Runs the program in the home of its environment, as the test's account or as another (setpriv,
// its groups cleared).
sorties lance(const QString& programme, const QStringList& mots, const QProcessEnvironment& env, uid_t compte = ce_compte)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(env.value(QStringLiteral("HOME")));
    if (compte == ce_compte)
        p.start(programme, mots);
    else
        p.start(QStandardPaths::findExecutable(QStringLiteral("setpriv")),
                QStringList{QStringLiteral("--reuid=%1").arg(compte), QStringLiteral("--regid=%1").arg(essais::gid_autre_compte),
                            QStringLiteral("--clear-groups"), QStringLiteral("--"), programme}
                    + mots);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

bool ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

// Settings bytes: big-endian 64-bit values, then zeros up to the length.
QByteArray octets(std::initializer_list<qint64> valeurs, int taille = 288)
{
    QByteArray o(taille, '\0');
    int i = 0;
    for (const qint64 v : valeurs) {
        qToBigEndian<qint64>(v, o.data() + i);
        i += 8;
    }
    return o;
}

bool change_mode(const QString& chemin, mode_t mode) { return ::chmod(QFile::encodeName(chemin).constData(), mode) == 0; }
bool change_proprietaire(const QString& chemin, uid_t uid, gid_t gid)
{
    return ::chown(QFile::encodeName(chemin).constData(), uid, gid) == 0;
}

class Installation : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString prefixe;
    QProcessEnvironment env_systeme = QProcessEnvironment::systemEnvironment();

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prefixe = tmp.filePath(QStringLiteral("prefixe installe"));
        env_systeme.remove(QStringLiteral("QUORVANE_RESOURCES_DIR"));
        installe_dans(prefixe);
    }
    void installe_dans(const QString& p) const
    {
        const resultat r = execute(QStringLiteral(QUORVANE_CMAKE),
                                   {QStringLiteral("--install"), QStringLiteral(QUORVANE_BUILD_DIR), QStringLiteral("--prefix"), p},
                                   env_systeme);
        ASSERT_EQ(r.code, 0) << r.sortie.toStdString();
    }
    QString installe(const QString& chemin) const { return prefixe + u'/' + chemin; }
    // The state file type known to the tools of the desktop: the prefix's data first. The
    // prefix's bin/ is not on the PATH: the entry names its program itself.
    QProcessEnvironment env_bureau(const QString& dossier) const
    {
        QProcessEnvironment env = env_systeme;
        env.insert(QStringLiteral("XDG_DATA_DIRS"), installe(QStringLiteral("share")) + QStringLiteral(":/usr/local/share:/usr/share"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dossier + QStringLiteral("/donnees"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dossier + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dossier + QStringLiteral("/config_systeme"));
        return env;
    }
    // The tools a source install runs on its prefix, and gio, which reads what they made.
    static bool outils_du_bureau()
    {
        for (const char* outil : {"gio", "update-mime-database", "update-desktop-database"})
            if (QStandardPaths::findExecutable(QLatin1String(outil)).isEmpty())
                return false;
        return true;
    }
    // The desktop tools, then `affichage` started with its window manager: what is missing, or
    // nullptr when all is there.
    static const char* bureau_manquant(essais::affichage_virtuel& affichage)
    {
        if (!outils_du_bureau())
            return "gio, update-mime-database or update-desktop-database is not installed";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() || !affichage.demarre(true))
            return "Xvfb, openbox or xdotool is not installed, or Xvfb could not start";
        return nullptr;
    }
    // The environment of the installed program started by the desktop on `affichage`.
    QProcessEnvironment env_session(const essais::affichage_virtuel& affichage, const QString& dossier) const
    {
        QDir().mkpath(dossier);
        QProcessEnvironment env = affichage.environnement(dossier);
        const QProcessEnvironment bureau = env_bureau(dossier);
        for (const char* v : {"XDG_DATA_DIRS", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            env.insert(QLatin1String(v), bureau.value(QLatin1String(v)));
        env.remove(QStringLiteral("QUORVANE_RESOURCES_DIR"));
        return env;
    }
    // The Exec line the entry gets for a program path (quoted: the path holds a space).
    static QString ligne_exec(const QString& programme)
    {
        QString p = programme;
        p.replace(u'\\', QStringLiteral("\\\\\\\\")).replace(u'$', QStringLiteral("\\\\$")).replace(u'"', QStringLiteral("\\\\\""));
        return QStringLiteral("\nExec=\"") + p + QStringLiteral("\" %f\n");
    }
    // An account that never ran the program, without a display: a home of its own and nothing
    // else (no folder redirected, no X or Wayland session, no Qt platform chosen).
    QProcessEnvironment env_compte_neuf(const QString& maison) const
    {
        QProcessEnvironment env = env_systeme;
        for (const QString& v : env.keys())
            if (v.startsWith(QLatin1String("QUORVANE_")) && v.endsWith(QLatin1String("_DIR")))
                env.remove(v);
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                              "XDG_RUNTIME_DIR", "LD_LIBRARY_PATH"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("HOME"), maison);
        env.insert(QStringLiteral("TMPDIR"), maison + QStringLiteral("/tmp"));
        return env;
    }
    QString ecrit_etat(const QString& nom)
    {
        const QString f = tmp.filePath(nom);
        QFile e(f);
        if (!e.open(QIODevice::WriteOnly))
            return {};
        e.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><quorvane><etat_page>0</etat_page></quorvane>");
        return f;
    }
};

// The program's windows of its title other than its main one: its questions and messages. Each
// is followed, from when it is first seen on screen, through its own X events (xev): its
// mappings and unmappings, selected before the test answers it (a change of a property of the
// test's own has come through), so that a showing that follows an answer at once is counted all
// the same. A window seen on screen waits for its answer: that showing is counted.
class dialogues_suivis {
public:
    dialogues_suivis(const essais::affichage_virtuel& affichage, const QProcessEnvironment& env, qulonglong principale)
        : affichage_(affichage), env_(env), principale_(QString::number(principale))
    {
    }
    dialogues_suivis(const dialogues_suivis&) = delete;
    dialogues_suivis& operator=(const dialogues_suivis&) = delete;
    ~dialogues_suivis()
    {
        for (auto& [f, s] : fenetres_) {
            s.xev->kill();
            s.xev->waitForFinished();
        }
    }

    // Follows those newly on screen and reads what each reported: how many are up now.
    int releve()
    {
        suit_les_nouvelles();
        int ensemble = 0;
        for (auto& [f, s] : fenetres_) {
            lit(s);
            ensemble += s.montree > s.finie ? 1 : 0;
        }
        ensemble_max_ = std::max(ensemble_max_, ensemble);
        return ensemble;
    }
    // Answers the one up on top with `reponse`, one question at a time: the next only once the
    // answered showing has ended, until `attendus` showings in all have been seen and none is up.
    // False past the bound, or when a window could not be followed.
    bool repond(int attendus, const std::function<void(const QString&)>& reponse)
    {
        const bool fini = essais::attend([&] {
            const int ensemble = releve();
            if (!erreur_.isEmpty())
                return true;
            if (!repondue_.isEmpty()) {
                if (fenetres_[repondue_].finie < fin_attendue_)
                    return false;
                repondue_.clear();
            }
            if (ensemble == 0)
                return montrees() >= attendus;
            const QString f = dessus();
            if (!f.isEmpty()) {
                repondue_ = f;
                fin_attendue_ = fenetres_[f].finie + 1;
                reponse(f);
            }
            return false;
        });
        return fini && erreur_.isEmpty();
    }
    int montrees() const
    {
        int n = 0;
        for (const auto& [f, s] : fenetres_)
            n += s.montree;
        return n;
    }
    // The most that were up at once.
    int ensemble_max() const { return ensemble_max_; }
    const QString& erreur() const { return erreur_; }
    // Each window with its showings begun/ended, and whether the one answered last is still up.
    std::string bilan() const
    {
        std::string b = "windows (showings begun/ended):";
        for (const auto& [f, s] : fenetres_)
            b += ' ' + f.toStdString() + ':' + std::to_string(s.montree) + '/' + std::to_string(s.finie);
        return repondue_.isEmpty() ? b : b + "; the one answered last still up";
    }

private:
    struct suivie {
        std::unique_ptr<QProcess> xev;
        QByteArray lu;
        int montree = 0;     // showings begun
        int finie = 0;       // showings ended (unmapped or destroyed)
        bool marque = false; // the test's own property change came through: its events are selected
    };

    void lit(suivie& s)
    {
        s.xev->waitForReadyRead(5);
        s.lu += s.xev->readAllStandardOutput();
        for (qsizetype fin; (fin = s.lu.indexOf('\n')) >= 0; s.lu.remove(0, fin + 1)) {
            const QByteArray ligne = s.lu.left(fin);
            if (ligne.startsWith("MapNotify event"))
                ++s.montree;
            else if (ligne.startsWith("UnmapNotify event"))
                ++s.finie;
            else if (ligne.startsWith("DestroyNotify event"))
                s.finie = s.montree;
            else if (ligne.contains("(_QUORVANE_ESSAI)"))
                s.marque = true;
        }
    }
    // A window not followed yet, on screen: followed from now on, its events selected once a
    // change of a property of the test's own is reported; the showing under way is counted.
    void suit_les_nouvelles()
    {
        for (const QString& f : affichage_.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^Quorvane$")})
                                    .split(u'\n', Qt::SkipEmptyParts)) {
            if (f == principale_ || fenetres_.count(f))
                continue;
            suivie& s = fenetres_[f];
            s.xev = std::make_unique<QProcess>();
            s.xev->setProcessEnvironment(env_);
            s.xev->start(QStringLiteral("xev"), {QStringLiteral("-id"), f, QStringLiteral("-event"), QStringLiteral("structure"),
                                                 QStringLiteral("-event"), QStringLiteral("property")});
            int essai = 0;
            const bool suivi = s.xev->waitForStarted() && essais::attend([&] {
                essais::sortie_de(QStringLiteral("xprop"), {QStringLiteral("-id"), f, QStringLiteral("-f"), QStringLiteral("_QUORVANE_ESSAI"),
                                                            QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_QUORVANE_ESSAI"),
                                                            QString::number(++essai)},
                                  env_);
                lit(s);
                return s.marque;
            });
            if (!suivi)
                erreur_ = QStringLiteral("the events of window ") + f + QStringLiteral(" could not be followed");
            ++s.montree;
        }
    }
    // The one up on top, by the window manager's stacking order when several are up.
    QString dessus() const
    {
        QStringList en_haut;
        for (const auto& [f, s] : fenetres_)
            if (s.montree > s.finie)
                en_haut << f;
        if (en_haut.size() <= 1)
            return en_haut.value(0);
        const QString pile = essais::sortie_de(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")},
                                               env_);
        QString haut;
        for (const auto& m : QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(pile))
            if (const QString f = QString::number(m.captured().toULongLong(nullptr, 16)); en_haut.contains(f))
                haut = f;
        return haut;
    }

    const essais::affichage_virtuel& affichage_;
    const QProcessEnvironment env_;
    const QString principale_;
    std::map<QString, suivie> fenetres_;
    QString erreur_;
    int ensemble_max_ = 0;
    QString repondue_; // the window answered last, until that showing has ended
    int fin_attendue_ = 0;
};

} // namespace

TEST_F(Installation, InstalledFilesAndTheDesktopEntryAreValid)
{
    for (const char* f : {"bin/quorvane", "lib/quorvane/libquorvane_moteur.so", "lib/quorvane/libquorvane_interface.so",
                          "lib/quorvane/libquorvane_graphique.so", "share/applications/quorvane.desktop",
                          "share/mime/packages/quorvane.xml"})
        EXPECT_TRUE(QFileInfo(installe(QString::fromLatin1(f))).isFile()) << f;
    for (const int taille : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(QFileInfo(installe(QStringLiteral("share/icons/hicolor/%1x%1/apps/quorvane.png").arg(taille))).isFile())
            << taille;
    if (QFileInfo::exists(QStringLiteral(QUORVANE_BUILD_DIR "/data/library_A.bin"))) {
        QFile a(QStringLiteral(QUORVANE_BUILD_DIR "/data/library_A.bin"));
        QFile b(installe(QStringLiteral("share/quorvane/library_A.bin")));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll()) << "the font library is not the build's";
    }
    // The computer-wide origin server settings beside the font library: the values ./run.sh
    // leaves for an account (its deployment step run here on a folder of the test's), readable
    // by every account and writable by none but the installing one.
    const QString origine = installe(QStringLiteral("share/quorvane/.Quorvane_6_server.bin"));
    EXPECT_EQ(lit(origine).toHex(), octets({1, 0, 5, 0, 0}).toHex());
    EXPECT_EQ(essais::mode_de(origine), 0644) << std::oct << essais::mode_de(origine);
    QProcessEnvironment deploiement = env_systeme;
    deploiement.insert(QStringLiteral("QUORVANE_SHARED_DIR"), tmp.filePath(QStringLiteral("deploiement")));
    const resultat r_deploiement = execute(QStringLiteral(QUORVANE_BUILD_DIR "/deploie_reglages_origine"), {}, deploiement);
    EXPECT_EQ(r_deploiement.code, 0) << r_deploiement.sortie.toStdString();
    const QString deploye = tmp.filePath(QStringLiteral("deploiement/.Quorvane_6_server.bin"));
    EXPECT_EQ(lit(deploye).toHex(), lit(origine).toHex());
    EXPECT_EQ(essais::mode_de(deploye) & 022, 0) << std::oct << essais::mode_de(deploye);
    // Left writable by others (a looser umask), it is closed again at the next run, kept as it is.
    ASSERT_TRUE(change_mode(deploye, 0666));
    EXPECT_EQ(execute(QStringLiteral(QUORVANE_BUILD_DIR "/deploie_reglages_origine"), {}, deploiement).code, 0);
    EXPECT_EQ(essais::mode_de(deploye), 0644) << std::oct << essais::mode_de(deploye);
    EXPECT_EQ(lit(deploye).toHex(), lit(origine).toHex());

    const QString desktop = installe(QStringLiteral("share/applications/quorvane.desktop"));
    QFile d(desktop);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QString entree = QString::fromUtf8(d.readAll());
    // Started from the prefix whatever the PATH, one launch per file.
    EXPECT_TRUE(entree.contains(ligne_exec(installe(QStringLiteral("bin/quorvane"))))) << entree.toStdString();
    EXPECT_TRUE(entree.contains(QStringLiteral("\nMimeType=application/x-quorvane-state;\n")));
    EXPECT_TRUE(entree.contains(QStringLiteral("\nIcon=quorvane\n")));

    const QString valide = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (valide.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
    const resultat r = execute(valide, {desktop}, env_systeme);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.sortie.isEmpty()) << r.sortie.toStdString();
}

TEST_F(Installation, InstalledProgramRunsFromThePrefixAlone)
{
    // Built tree out of sight: only the prefix's files can be used.
    QProcessEnvironment env = env_systeme;
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    const QString dossier = tmp.filePath(QStringLiteral("dossiers"));
    for (const char* v : {"QUORVANE_APPDATA_DIR", "QUORVANE_DOCUMENTS_DIR", "QUORVANE_SHARED_DIR"}) {
        QDir().mkpath(dossier + u'/' + QLatin1String(v));
        env.insert(QLatin1String(v), dossier + u'/' + QLatin1String(v));
    }
    env.insert(QStringLiteral("TMPDIR"), dossier);
    ASSERT_TRUE(
        essais::ecrit_reglages_origine(env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin")));
    const resultat r = execute(installe(QStringLiteral("bin/quorvane")),
                               {QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10"), QStringLiteral("P0110"),
                                QStringLiteral("590123412345")},
                               env, 60000);
    EXPECT_EQ(r.code, 0) << r.sortie.toStdString();
    EXPECT_FALSE(r.sortie.isEmpty());
    // Its engine library is the prefix's.
    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    if (!ldd.isEmpty()) {
        const resultat l = execute(ldd, {installe(QStringLiteral("bin/quorvane"))}, env);
        EXPECT_TRUE(l.sortie.contains(QStringLiteral("libquorvane_moteur.so => ") + prefixe
                                      + QStringLiteral("/bin/../lib/quorvane/libquorvane_moteur.so")))
            << l.sortie.toStdString();
        const resultat m = execute(ldd, {installe(QStringLiteral("lib/quorvane/libquorvane_interface.so"))}, env);
        EXPECT_FALSE(m.sortie.contains(QStringLiteral("not found"))) << m.sortie.toStdString();
    }
}

// An account that never ran the program (nor ./run.sh), without a display: each command-line
// run of the installed program answers at once, with the installation's origin server settings,
// which become the account's own settings file. As the test's account and, where a second
// account can be had, as that one too: the installation's file, another account's, is read.
TEST_F(Installation, FreshAccountWithoutDisplayIsAnsweredAtOnce)
{
    struct compte {
        const char* nom;
        uid_t uid;
        QString prefixe, maison;
    };
    std::vector<compte> comptes{{"this account", ce_compte, prefixe, tmp.filePath(QStringLiteral("maison"))}};
    // The second account's prefix and home sit in a folder it can reach (the test's temporary
    // folder may be closed to it).
    QTemporaryDir ouvert(QStringLiteral("/tmp/quorvane_installation-XXXXXX"));
    if (essais::autre_compte_indisponible().isEmpty()) {
        ASSERT_TRUE(ouvert.isValid() && change_mode(ouvert.path(), 0755));
        ASSERT_NO_FATAL_FAILURE(installe_dans(ouvert.filePath(QStringLiteral("prefixe"))));
        comptes.push_back({"another account", essais::uid_autre_compte, ouvert.filePath(QStringLiteral("prefixe")),
                           ouvert.filePath(QStringLiteral("maison"))});
    }
    for (const compte& c : comptes) {
        SCOPED_TRACE(c.nom);
        const QString demande = c.maison + QStringLiteral("/demande.txt");
        ASSERT_TRUE(QDir().mkpath(c.maison + QStringLiteral("/tmp")));
        ASSERT_TRUE(ecrit(demande, "\xC2\xA7Quorvane\r\n12\r\nP0110\r\n590123412345"));
        if (c.uid != ce_compte) {
            for (const QString& f : {c.maison, c.maison + QStringLiteral("/tmp"), demande})
                ASSERT_TRUE(change_proprietaire(f, c.uid, essais::gid_autre_compte)) << f.toStdString();
        }
        const QProcessEnvironment env = env_compte_neuf(c.maison);
        const QString programme = c.prefixe + QStringLiteral("/bin/quorvane");

        const sorties s = lance(programme, {"-s", "U8", "10", "P0110", "590123412345"}, env, c.uid);
        EXPECT_EQ(s.code, 0) << s.erreurs.toStdString();
        EXPECT_FALSE(s.sortie.isEmpty());
        EXPECT_FALSE(s.sortie.startsWith("Error")) << s.sortie.toStdString();
        // The same data to a result file of the account's server tree, and from a request.
        const QString resultats = c.maison + QStringLiteral("/Quorvane_Server/Results/");
        const sorties f = lance(programme, {"-f", "7", "U8", "10", "P0110", "590123412345"}, env, c.uid);
        EXPECT_EQ(f.code, 0) << f.erreurs.toStdString();
        EXPECT_EQ(lit(resultats + QStringLiteral("Result_7.txt")), s.sortie);
        const sorties p = lance(programme, {"-p", demande}, env, c.uid);
        EXPECT_EQ(p.code, 0) << p.erreurs.toStdString();
        EXPECT_EQ(lit(resultats + QStringLiteral("Result_12.txt")), s.sortie);
        // No instance runs: nothing to wait for.
        const sorties q = lance(programme, {"-q"}, env, c.uid);
        EXPECT_EQ(q.code, 0) << q.erreurs.toStdString();
        // The account now has settings of its own: all functions, report type 0, five records.
        EXPECT_EQ(lit(c.maison + QStringLiteral("/.config/Quorvane/Quorvane_6_0_server.prefs")).toHex(),
                  octets({5, 0, 5, 0, 0}).toHex());
    }
}

// Under the tightest umask (077, root's on some systems) the installation's folders and program
// are 0755 and its other files 0644 (its libraries too), the caches the desktop tools write
// included, whether the prefix is new or exists with its usual folders; another account runs the
// installed program.
TEST_F(Installation, InstallUnderATightUmaskIsOpenToEveryAccount)
{
    QTemporaryDir ouvert(QStringLiteral("/tmp/quorvane_installation-XXXXXX"));
    ASSERT_TRUE(ouvert.isValid() && change_mode(ouvert.path(), 0755));
    const struct {
        const char* nom;
        QString racine;         // the first folder the installation may make
        QString prefixe;
        QStringList existants;  // made beforehand, 0755
    } table[] = {
        {.nom = "a new prefix", .racine = ouvert.filePath(QStringLiteral("nouveau")),
         .prefixe = ouvert.filePath(QStringLiteral("nouveau/prefixe")), .existants = {}},
        {.nom = "an existing prefix with its usual folders", .racine = ouvert.filePath(QStringLiteral("existant")),
         .prefixe = ouvert.filePath(QStringLiteral("existant")),
         .existants = {QStringLiteral("bin"), QStringLiteral("lib"), QStringLiteral("share")}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        for (const QString& e : c.existants)
            ASSERT_TRUE(QDir().mkpath(c.prefixe + u'/' + e) && change_mode(c.prefixe + u'/' + e, 0755));
        if (!c.existants.isEmpty()) {
            ASSERT_TRUE(change_mode(c.prefixe, 0755));
        }
        {
            const essais::umask_temporaire serre(077);
            ASSERT_NO_FATAL_FAILURE(installe_dans(c.prefixe));
        }
        EXPECT_EQ(essais::mode_de(c.racine), 0755) << std::oct << essais::mode_de(c.racine);
        int vus = 0;
        QDirIterator i(c.racine, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QFileInfo f(i.next());
            if (f.isSymLink())
                continue;
            const bool executable = f.isDir() || f.filePath() == c.prefixe + QStringLiteral("/bin/quorvane");
            EXPECT_EQ(essais::mode_de(f.filePath()), executable ? 0755 : 0644)
                << f.filePath().toStdString() << ": " << std::oct << essais::mode_de(f.filePath());
            ++vus;
        }
        EXPECT_GT(vus, 20);

        if (!essais::autre_compte_indisponible().isEmpty())
            continue;
        const QString maison = c.racine + QStringLiteral("-maison");
        ASSERT_TRUE(QDir().mkpath(maison + QStringLiteral("/tmp")));
        for (const QString& d : {maison, maison + QStringLiteral("/tmp")})
            ASSERT_TRUE(change_proprietaire(d, essais::uid_autre_compte, essais::gid_autre_compte));
        const sorties s = lance(c.prefixe + QStringLiteral("/bin/quorvane"), {"-s", "U8", "10", "P0110", "590123412345"},
                                env_compte_neuf(maison), essais::uid_autre_compte);
        EXPECT_EQ(s.code, 0) << s.erreurs.toStdString();
        EXPECT_FALSE(s.sortie.isEmpty());
        EXPECT_FALSE(s.sortie.startsWith("Error")) << s.sortie.toStdString();
    }
}

// Which origin settings a fresh account takes: those in its own shared folder (here its home)
// first, then the installation's. A file is refused, and said with how to mend it, when it is
// broken (its length, its values), missing (the installation's), a link (never followed) or when
// another account could have chosen it: one of another account than this or root, or one others
// may write. A shared-folder file of that kind is passed over as if it were not there; a broken
// one of the account's own is not, the installation's never replaces what the account's
// deployment meant. "-q" never depends on them: where no instance runs it exits 0, saying the
// refusal all the same.
TEST_F(Installation, OriginSettingsAreTakenInOrderAndThoseNotToBeTrustedAreSaid)
{
    const QString installe_bin = installe(QStringLiteral("share/quorvane/.Quorvane_6_server.bin"));
    const QString cible = tmp.filePath(QStringLiteral("cible.bin"));
    const QByteArray origine = octets({1, 0, 5, 0, 0});
    ASSERT_EQ(lit(installe_bin).toHex(), origine.toHex());
    const bool autre_compte = essais::autre_compte_indisponible().isEmpty();
    struct cas {
        const char* nom;
        QByteArray installe;  // empty: none
        mode_t mode_installe;
        bool installe_autre_compte;
        QByteArray partage;   // empty: none in the shared folder
        mode_t mode_partage;
        QString refus;        // why and the mend (%1: the file, quoted for the shell when it holds a space); empty: nothing said
        bool partage_dit;     // the file said is the shared folder's
        qint64 lancement;     // the launch mode then saved; 0: no settings, the run refused
        bool lien_installe = false;  // the installation's is a link to a file of its bytes
    };
    const QByteArray preferes = octets({3, 1, 7, 0, 0});
    const QString reinstaller = QStringLiteral(" Reinstall Quorvane to mend it.");
    const QString ecriture = QStringLiteral("other accounts may write it. Close it to other accounts' writes to mend it: chmod go-w %1");
    const std::vector<cas> table{
        {"the installation's alone", origine, 0644, false, {}, 0, {}, false, 5},
        {"the installation's of 2 MiB", octets({1, 0, 5, 0, 0}, 2 << 20), 0644, false, {}, 0, {}, false, 5},
        {"the shared folder's first", origine, 0644, false, preferes, 0644, {}, false, 3},
        {"a shared one others may write passed over", origine, 0644, false, preferes, 0664, ecriture, true, 5},
        {"a broken shared one of the account's own not passed over", origine, 0644, false, octets({3}, 280), 0644,
         "its length, 280 bytes, is not a multiple of 8 of at least 288 bytes. Remove it to mend it (the installation's "
         "settings are then used): rm %1",
         true, 0},
        {"the installation's missing", {}, 0, false, {}, 0, "it is missing. Reinstall Quorvane to put it back.", false, 0},
        {"the installation's of a wrong length", octets({1, 0, 5, 0, 0}, 290), 0644, false, {}, 0,
         "its length, 290 bytes, is not a multiple of 8 of at least 288 bytes." + reinstaller, false, 0},
        {"the installation's with an invalid launch code", octets({4, 0, 5, 0, 0}), 0644, false, {}, 0,
         "its launch code or its report type is invalid." + reinstaller, false, 0},
        {"the installation's group-writable", origine, 0664, false, {}, 0, ecriture, false, 0},
        {"the installation's writable by all", origine, 0646, false, {}, 0, ecriture, false, 0},
        {"the installation's of another account", origine, 0644, true, {}, 0,
         "it belongs to another account. Reinstall Quorvane as root (or as this account, in a prefix of its own) to mend it.",
         false, 0},
        {"the installation's a link", origine, 0644, false, {}, 0,
         "it is a symbolic link, which is never followed. Put a copy of the file it names in its place to mend it: install -m 644 "
             + cible + " %1",
         false, 0, true},
    };
    int n = 0;
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        if (c.installe_autre_compte && !autre_compte)
            continue;
        const QString maison = tmp.filePath(QStringLiteral("maison_%1").arg(++n));
        const QString maison_q = maison + QStringLiteral("_q");
        for (const QString& m : {maison, maison_q})
            ASSERT_TRUE(QDir().mkpath(m + QStringLiteral("/tmp")));
        QFile::remove(installe_bin);
        QFile::remove(cible);
        if (!c.installe.isEmpty()) {
            const QString fichier = c.lien_installe ? cible : installe_bin;
            ASSERT_TRUE(ecrit(fichier, c.installe) && change_mode(fichier, c.mode_installe));
            ASSERT_TRUE(change_proprietaire(fichier, c.installe_autre_compte ? essais::uid_autre_compte : ::geteuid(),
                                            c.installe_autre_compte ? essais::gid_autre_compte : ::getegid()));
            if (c.lien_installe) {
                ASSERT_TRUE(QFile::link(cible, installe_bin));
            }
        }
        for (const QString& m : {maison, maison_q})
            if (!c.partage.isEmpty()) {
                const QString partage = m + QStringLiteral("/.Quorvane_6_server.bin");
                ASSERT_TRUE(ecrit(partage, c.partage) && change_mode(partage, c.mode_partage));
            }
        // What a run in the home `m` says of the file it refused (the shared folder's is that home's).
        const auto dit = [&](const QString& m) {
            if (c.refus.isEmpty())
                return QStringLiteral("origin server settings");
            const QString fichier = c.partage_dit ? m + QStringLiteral("/.Quorvane_6_server.bin") : installe_bin;
            return QStringLiteral("The origin server settings file \"") + fichier + QStringLiteral("\" was not used: ")
                + QString(c.refus).replace(QStringLiteral("%1"),
                                           fichier.contains(u' ') ? u'\'' + fichier + u'\'' : fichier);
        };

        const sorties s = lance(installe(QStringLiteral("bin/quorvane")), {"-s", "U8", "10", "P0110", "590123412345"},
                                env_compte_neuf(maison));
        const QString erreurs = QString::fromLocal8Bit(s.erreurs);
        EXPECT_EQ(s.code, c.lancement ? 0 : 1) << erreurs.toStdString();
        EXPECT_EQ(erreurs.contains(QStringLiteral("failed to import its server function settings")), c.lancement == 0)
            << erreurs.toStdString();
        EXPECT_EQ(erreurs.contains(dit(maison)), !c.refus.isEmpty()) << erreurs.toStdString();
        const QByteArray reglages = lit(maison + QStringLiteral("/.config/Quorvane/Quorvane_6_0_server.prefs"));
        EXPECT_EQ(reglages.left(8).toHex(), c.lancement ? octets({c.lancement}, 8).toHex() : QByteArray("<absent>").toHex());

        // No instance runs: "-q" has nothing to end, whatever the settings.
        const sorties q = lance(installe(QStringLiteral("bin/quorvane")), {"-q"}, env_compte_neuf(maison_q));
        const QString erreurs_q = QString::fromLocal8Bit(q.erreurs);
        EXPECT_EQ(q.code, 0) << erreurs_q.toStdString();
        EXPECT_EQ(erreurs_q.contains(dit(maison_q)), !c.refus.isEmpty()) << erreurs_q.toStdString();
    }
    QFile::remove(installe_bin);
    ASSERT_TRUE(ecrit(installe_bin, origine) && change_mode(installe_bin, 0644)
                && change_proprietaire(installe_bin, ::geteuid(), ::getegid()));
}

TEST_F(Installation, MimeDatabaseResolvesAStateFileToTheEntry)
{
    if (!outils_du_bureau())
        GTEST_SKIP() << "gio (libglib2.0-bin), update-mime-database (shared-mime-info) or update-desktop-database "
                        "(desktop-file-utils) is not installed";
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // The install itself brought the prefix's caches up to date.
    for (const char* cache : {"share/mime/mime.cache", "share/applications/mimeinfo.cache"})
        EXPECT_TRUE(QFileInfo(installe(QString::fromLatin1(cache))).isFile()) << cache;
    if (!QStandardPaths::findExecutable(QStringLiteral("gtk-update-icon-cache")).isEmpty()) {
        EXPECT_TRUE(QFileInfo(installe(QStringLiteral("share/icons/hicolor/icon-theme.cache"))).isFile());
    }
    const QProcessEnvironment env = env_bureau(tmp.path());
    // By its name, and by its content under another name.
    const QString etat = ecrit_etat(QStringLiteral("etat.quorvane"));
    const QString sans_extension = ecrit_etat(QStringLiteral("etat_sans_extension"));
    for (const QString& f : {etat, sans_extension}) {
        const resultat r = execute(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), f}, env);
        EXPECT_TRUE(r.sortie.contains(QStringLiteral("standard::content-type: application/x-quorvane-state"))) << r.sortie.toStdString();
    }
    // The entry is kept although the prefix's bin/ is not on the PATH.
    const resultat defaut = execute(gio, {QStringLiteral("mime"), QStringLiteral("application/x-quorvane-state")}, env);
    EXPECT_TRUE(defaut.sortie.contains(QStringLiteral("quorvane.desktop")))
        << defaut.sortie.toStdString();
}

// A packager's staged install: the entry names the program in the final prefix, never the
// staging folder, and no cache is made in the stage.
TEST_F(Installation, StagedInstallNamesTheFinalPrefixAndMakesNoCache)
{
    const QString etape = tmp.filePath(QStringLiteral("etape"));
    const QString final = QStringLiteral("/opt/quorvane essai$");
    QProcessEnvironment env = env_systeme;
    env.insert(QStringLiteral("DESTDIR"), etape);
    const resultat r = execute(QStringLiteral(QUORVANE_CMAKE),
                               {QStringLiteral("--install"), QStringLiteral(QUORVANE_BUILD_DIR), QStringLiteral("--prefix"), final},
                               env);
    ASSERT_EQ(r.code, 0) << r.sortie.toStdString();
    const QString racine = etape + final;
    QFile d(racine + QStringLiteral("/share/applications/quorvane.desktop"));
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QString entree = QString::fromUtf8(d.readAll());
    EXPECT_TRUE(entree.contains(ligne_exec(final + QStringLiteral("/bin/quorvane")))) << entree.toStdString();
    EXPECT_FALSE(entree.contains(etape));
    EXPECT_EQ(lit(racine + QStringLiteral("/share/quorvane/.Quorvane_6_server.bin")).toHex(), octets({1, 0, 5, 0, 0}).toHex());
    for (const char* cache : {"/share/mime/mime.cache", "/share/applications/mimeinfo.cache",
                              "/share/icons/hicolor/icon-theme.cache"})
        EXPECT_FALSE(QFileInfo::exists(racine + QLatin1String(cache))) << cache;
    const QString valide = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!valide.isEmpty()) {
        const resultat v = execute(valide, {d.fileName()}, env_systeme);
        EXPECT_EQ(v.code, 0);
        EXPECT_TRUE(v.sortie.isEmpty()) << v.sortie.toStdString();
    }
}

TEST_F(Installation, StateFileOpenedByTheDesktopStartsTheInstalledProgram)
{
    essais::affichage_virtuel affichage;
    if (const char* manque = bureau_manquant(affichage))
        GTEST_SKIP() << manque;
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    const QProcessEnvironment env = env_session(affichage, tmp.filePath(QStringLiteral("session")));
    const QString etat = ecrit_etat(QStringLiteral("etat.quorvane"));
    const resultat ouvre = execute(gio, {QStringLiteral("open"), etat}, env, 30000);
    ASSERT_EQ(ouvre.code, 0) << ouvre.sortie.toStdString();
    // The program asks whether to restore the state, in its own window.
    const qulonglong id = affichage.attend_fenetre(QStringLiteral("^Quorvane$"));
    // The question comes in the dialog, a second window of that title, over the main window.
    EXPECT_TRUE(essais::attend([&] {
        return affichage.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                  QStringLiteral("^Quorvane$")}).split(u'\n', Qt::SkipEmptyParts).size() >= 2;
    })) << "the restore question did not appear";
    QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
    EXPECT_TRUE(affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_etat_ouvert_par_le_bureau.png")));
    ASSERT_NE(id, 0u) << "no window of the installed program appeared";
    const QString pid = affichage.xdotool({QStringLiteral("getwindowpid"), QString::number(id)});
    ASSERT_FALSE(pid.isEmpty());
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).canonicalFilePath(),
              QFileInfo(installe(QStringLiteral("bin/quorvane"))).canonicalFilePath());
    QFile ligne(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
    ASSERT_TRUE(ligne.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ligne.readAll().split('\0').contains(QFile::encodeName(etat))) << "the program was not given the file";
    // Ends as any instance ends: "-q" given to the installed program.
    execute(installe(QStringLiteral("bin/quorvane")), {QStringLiteral("-q")}, env, 30000);
    const bool fini = essais::attend([&] { return !QFileInfo::exists(QStringLiteral("/proc/") + pid); });
    if (!fini)
        QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-9"), pid});
    EXPECT_TRUE(fini) << "the instance did not end on -q";
}

// Two state files opened together ("Open with" on a selection): the entry starts one launch per
// file; the first becomes the instance, the second hands its file to it, and the operator is
// asked about each in turn.
TEST_F(Installation, TwoStateFilesLaunchedTogetherAreEachOffered)
{
    essais::affichage_virtuel affichage;
    if (const char* manque = bureau_manquant(affichage))
        GTEST_SKIP() << manque;
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    const QProcessEnvironment env = env_session(affichage, tmp.filePath(QStringLiteral("session")));
    QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
    const QString premier = ecrit_etat(QStringLiteral("premier.quorvane"));
    const QString second = ecrit_etat(QStringLiteral("second.quorvane"));
    const resultat lance = execute(gio, {QStringLiteral("launch"), installe(QStringLiteral("share/applications/quorvane.desktop")),
                                         premier, second},
                                   env, 30000);
    ASSERT_EQ(lance.code, 0) << lance.sortie.toStdString();
    const qulonglong principale = affichage.attend_fenetre(QStringLiteral("^Quorvane$"));
    ASSERT_NE(principale, 0u) << "no window of the installed program appeared";
    const QString pid = affichage.xdotool({QStringLiteral("getwindowpid"), QString::number(principale)});
    ASSERT_FALSE(pid.isEmpty());
    // Each restore question is a window of that title over the main window (the one dialog,
    // shown again for the next question), answered with Escape (nothing restored).
    dialogues_suivis questions(affichage, env, principale);
    int reponses = 0;
    const bool deux = questions.repond(2, [&](const QString& f) {
        if (++reponses == 1)
            affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_deux_etats_premiere_question.png"));
        affichage.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), f, QStringLiteral("key"),
                           QStringLiteral("Escape")});
    });
    EXPECT_TRUE(questions.erreur().isEmpty()) << questions.erreur().toStdString();
    EXPECT_TRUE(deux) << "questions answered: " << reponses << "; " << questions.bilan();
    EXPECT_EQ(reponses, 2) << "one question for each file";
    // Both files reached that one instance, the first on its command line.
    QFile ligne(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
    ASSERT_TRUE(ligne.open(QIODevice::ReadOnly));
    const QByteArrayList mots = ligne.readAll().split('\0');
    EXPECT_TRUE(mots.contains(QFile::encodeName(premier)) || mots.contains(QFile::encodeName(second)));
    execute(installe(QStringLiteral("bin/quorvane")), {QStringLiteral("-q")}, env, 30000);
    const bool fini = essais::attend([&] { return !QFileInfo::exists(QStringLiteral("/proc/") + pid); });
    if (!fini)
        QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-9"), pid});
    EXPECT_TRUE(fini) << "the instance did not end on -q";
}

// State files handed over to an instance already running: while a restore question is up, the
// next file waits for its answer, and the files are offered, and restored, in the order they
// came, the questions answered from the keyboard as with the mouse. Every window of that title other than the main one is followed through its own X events,
// so that each showing is seen, however short.
TEST_F(Installation, StateFilesHandedToARunningInstanceAreOfferedOneAfterAnother)
{
    essais::affichage_virtuel affichage;
    if (const char* manque = bureau_manquant(affichage))
        GTEST_SKIP() << manque;
    const QProcessEnvironment env = env_session(affichage, tmp.filePath(QStringLiteral("session")));
    // Two saved states that differ in one text: the one restored last is the one the quit saves.
    QFile modele(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/installation/etat_essai.quorvane"));
    ASSERT_TRUE(modele.open(QIODevice::ReadOnly));
    const QByteArray etat = modele.readAll();
    const QByteArray vide = "<creer_fichier_tf_gauche></creer_fichier_tf_gauche>";
    ASSERT_TRUE(etat.contains(vide));
    const auto avec_marque = [&](const QString& nom, const QByteArray& marque) {
        const QString f = tmp.filePath(nom);
        QFile e(f);
        QByteArray octets = etat;
        octets.replace(vide, "<creer_fichier_tf_gauche>" + marque + "</creer_fichier_tf_gauche>");
        return e.open(QIODevice::WriteOnly) && e.write(octets) == octets.size() ? f : QString();
    };
    const QString premier = avec_marque(QStringLiteral("premier.quorvane"), "PREMIER");
    const QString second = avec_marque(QStringLiteral("second.quorvane"), "SECOND");
    ASSERT_FALSE(premier.isEmpty() || second.isEmpty());
    const QString programme = installe(QStringLiteral("bin/quorvane"));
    const QString instructions = env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/Quorvane_Server/Instructions");

    // The running instance, its launch ended by a click on its splash.
    QProcess instance;
    instance.setProcessEnvironment(env);
    instance.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    instance.start(programme, {});
    ASSERT_TRUE(instance.waitForStarted(5000));
    const qulonglong principale = affichage.attend_fenetre(QStringLiteral("^Quorvane$"));
    ASSERT_NE(principale, 0u) << "the main window did not appear";
    essais::clic_ecran(affichage, essais::sur_page(affichage, QString::number(principale), 430, {320, 281}));
    const double echelle = essais::echelle(affichage, QString::number(principale), 640);

    // The dialogs of the program.
    dialogues_suivis dialogues(affichage, env, principale);

    // The first file; its question comes up. The second comes while it is up.
    execute(programme, {premier}, env, 30000);
    ASSERT_TRUE(essais::attend([&] { return dialogues.releve() >= 1; })) << "no restore question appeared";
    execute(programme, {second}, env, 30000);
    const auto internes = [&] {
        return QDir(instructions).entryList({QStringLiteral("Quorvane_instruction_interne_*")}, QDir::Files);
    };
    EXPECT_TRUE(essais::attend([&] { dialogues.releve(); return internes().isEmpty(); })) << "the instance did not take the second file";

    // The operator answers OK to each question and each outcome, the one on top first, until two
    // questions and their outcomes have been shown and nothing is left, once the dialog is the
    // active window: with the keys given in turn (Return, the keypad's Enter: they press OK, the
    // default button), or without keys by a click on OK, in the dialog's bottom right corner.
    const auto repond = [&](int attendus, const QStringList& touches = {}) {
        int n = 0;
        const bool fini = dialogues.repond(attendus, [&](const QString& f) {
            if (!touches.isEmpty()) {
                affichage.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), f, QStringLiteral("key"),
                                   touches.value(n++ % touches.size())});
                return;
            }
            affichage.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), f});
            essais::clic_ecran(affichage, essais::premier_bouton(affichage, f, echelle));
        });
        EXPECT_TRUE(dialogues.erreur().isEmpty()) << dialogues.erreur().toStdString();
        EXPECT_TRUE(fini) << dialogues.bilan();
        EXPECT_EQ(dialogues.ensemble_max(), 1) << "several dialogs were up at once";
        EXPECT_EQ(dialogues.montrees(), attendus) << "a question and its outcome for each file";
        return fini;
    };
    QDir().mkpath(QStringLiteral(QUORVANE_BUILD_DIR "/captures"));
    // From the keyboard: the second question, which waited for the first, restores as a click does.
    const bool premiers = repond(4, {QStringLiteral("Return"), QStringLiteral("KP_Enter"), QStringLiteral("KP_Enter"),
                                     QStringLiteral("Return")});
    affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_etats_remis_a_une_instance.png"));

    // Two more opened together through the desktop's entry (a launch each, at the same time):
    // damaged states, which leave the state restored alone.
    if (premiers) {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        const resultat lance = execute(gio, {QStringLiteral("launch"), installe(QStringLiteral("share/applications/quorvane.desktop")),
                                             ecrit_etat(QStringLiteral("troisieme.quorvane")),
                                             ecrit_etat(QStringLiteral("quatrieme.quorvane"))},
                                       env, 30000);
        EXPECT_EQ(lance.code, 0) << lance.sortie.toStdString();
        repond(8);
    }

    // The quit saves the state restored last: the second file's.
    execute(programme, {QStringLiteral("-q")}, env, 30000);
    if (!instance.waitForFinished(20000)) {
        instance.kill();
        instance.waitForFinished();
        ADD_FAILURE() << "the instance did not end on -q";
    }
    QFile preferences(env.value(QStringLiteral("QUORVANE_APPDATA_DIR")) + QStringLiteral("/Quorvane/Quorvane_6_0.prefs"));
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    EXPECT_TRUE(preferences.readAll().contains("<creer_fichier_tf_gauche>SECOND</creer_fichier_tf_gauche>"))
        << "the first file was not restored first";
}

// Every refused origin settings file is said with how to mend it, and that text, followed as
// written by the account it is shown to, mends it: the command it gives is run as that account
// (or, where it says that account cannot, checked to fail as that account and run as root, whom
// it names), a reinstall is made as that account or as root when it says so, and the next launch
// of that account says nothing of the file and takes settings. In the shared folder (sticky and
// root's, or the account's own) and in the installation, shown to root or to another account.
TEST_F(Installation, RepairTextsFollowedAsWrittenMendTheCase)
{
    if (const QString pourquoi = essais::autre_compte_indisponible(); !pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    const std::optional<essais::compte> daemon = essais::compte_tiers();
    if (!daemon)
        GTEST_SKIP() << "no account named daemon to own an entry";
    const uid_t tiers = daemon->uid;
    const uid_t nobody = essais::uid_autre_compte;
    // A prefix and homes every account can reach.
    QTemporaryDir ouvert(QStringLiteral("/tmp/quorvane_reparations-XXXXXX"));
    ASSERT_TRUE(ouvert.isValid() && change_mode(ouvert.path(), 0755));
    const QString prefixe_ouvert = ouvert.filePath(QStringLiteral("prefixe"));
    ASSERT_NO_FATAL_FAILURE(installe_dans(prefixe_ouvert));
    const QString programme = prefixe_ouvert + QStringLiteral("/bin/quorvane");
    const QString installe_bin = prefixe_ouvert + QStringLiteral("/share/quorvane/.Quorvane_6_server.bin");
    const QByteArray origine = octets({1, 0, 5, 0, 0});
    ASSERT_EQ(lit(installe_bin).toHex(), origine.toHex());
    // Settings an account may want (launch mode 3), settings of an invalid launch code, and a
    // path that leads nowhere: $2, $4 and $3 of the scripts below.
    const QString reglages = ouvert.filePath(QStringLiteral("reglages.bin"));
    const QString invalides = ouvert.filePath(QStringLiteral("invalides.bin"));
    const QString nulle_part = ouvert.filePath(QStringLiteral("nulle_part"));
    ASSERT_TRUE(ecrit(reglages, octets({3, 0, 5, 0, 0})) && change_mode(reglages, 0644));
    ASSERT_TRUE(ecrit(invalides, octets({4, 0, 5, 0, 0})) && change_mode(invalides, 0644));

    enum class dossier_partage { colle, du_lecteur };
    struct cas {
        const char* nom;
        bool installation;        // the entry is the installation's, else the shared folder's
        dossier_partage partage;  // sticky and root's (as /tmp), or the reader's own
        uid_t lecteur;            // the account that runs the program and is shown the text
        const char* script;       // run as root: makes the entry $1
        uid_t proprietaire;       // the entry's owner, once made
        QString texte;            // after "was not used: "; %1 the entry, %2 $2
        qint64 lancement;         // the launch mode taken once mended
    };
    const QString qui_tiers = QStringLiteral(" This account cannot remove it: only its owner, \"%1\", or root, the owner of "
                                             "its folder, can.")
                                  .arg(daemon->nom);
    const QString qui_root = QStringLiteral(" This account cannot remove it: only root, the owner of its folder, can.");
    const QString demande = QStringLiteral(" Ask for it to be removed to mend it (the installation's settings are then used): rm %1");
    const QString retirer = QStringLiteral(" Remove it to mend it (the installation's settings are then used): rm %1");
    const QString lien = QStringLiteral("it is a symbolic link, which is never followed.");
    const QString lien_autre = QStringLiteral("it is a symbolic link of another account.");
    const QString copie = QStringLiteral(" Put a copy of the file it names in its place to mend it: install -m 644 %2 %1");
    const QString longueur = QStringLiteral("its length, 280 bytes, is not a multiple of 8 of at least 288 bytes.");
    const QString inscriptible = QStringLiteral("other accounts may write it.");
    const QString fermer = QStringLiteral(" Close it to other accounts' writes to mend it: chmod go-w %1");
    const QString fermer_root = QStringLiteral(" Close it to other accounts' writes to mend it, as root: chmod go-w %1");
    const QString reinstaller = QStringLiteral(" Reinstall Quorvane to mend it.");
    const QString reinstaller_compte =
        QStringLiteral(" Reinstall Quorvane as root (or as this account, in a prefix of its own) to mend it.");
    const uid_t root = 0;
    const dossier_partage colle = dossier_partage::colle, propre = dossier_partage::du_lecteur;
    const std::vector<cas> table{
        // The shared folder's.
        {"another account's link in a sticky shared folder", false, colle, nobody, "ln -s \"$2\" \"$1\"", tiers,
         lien_autre + qui_tiers + demande, 5},
        {"another account's link in the reader's own shared folder", false, propre, root, "ln -s \"$2\" \"$1\"", nobody,
         lien_autre + retirer, 5},
        {"another account's file in a sticky shared folder", false, colle, nobody, "cp \"$2\" \"$1\" && chmod 644 \"$1\"", tiers,
         "it belongs to another account." + qui_tiers + demande, 5},
        {"another account's unreadable file in a sticky shared folder", false, colle, nobody,
         "cp \"$2\" \"$1\" && chmod 600 \"$1\"", tiers, "it belongs to another account." + qui_tiers + demande, 5},
        {"a dangling link of the reader's own", false, propre, root, "ln -s \"$3\" \"$1\"", root, lien + retirer, 5},
        {"a dangling link of the reader's own in a sticky shared folder", false, colle, nobody, "ln -s \"$3\" \"$1\"", nobody,
         lien + retirer, 5},
        {"a link of the reader's own to a settings file", false, propre, root, "ln -s \"$2\" \"$1\"", root, lien + copie, 3},
        {"root's link in a sticky shared folder, shown to another account", false, colle, nobody, "ln -s \"$2\" \"$1\"", root,
         lien + qui_root + demande, 5},
        {"root's file of a wrong length in a sticky shared folder, shown to another account", false, colle, nobody,
         "head -c 280 \"$2\" > \"$1\" && chmod 644 \"$1\"", root, longueur + qui_root + demande, 5},
        {"a file of the reader's own of a wrong length", false, propre, root, "head -c 280 \"$2\" > \"$1\"", root,
         longueur + retirer, 5},
        {"a file of the reader's own with an invalid launch code", false, propre, root, "cp \"$4\" \"$1\"", root,
         "its launch code or its report type is invalid." + retirer, 5},
        {"a file of the reader's own others may write", false, propre, root, "cp \"$2\" \"$1\" && chmod 666 \"$1\"", root,
         inscriptible + fermer, 3},
        {"root's file others may write, shown to another account", false, colle, nobody,
         "cp \"$2\" \"$1\" && chmod 666 \"$1\"", root, inscriptible + fermer_root, 3},
        {"a file of the reader's own it cannot read", false, colle, nobody, "cp \"$2\" \"$1\" && chmod 200 \"$1\"", nobody,
         "it cannot be read (Permission denied). Let this account read it to mend it: chmod a+r %1", 3},
        {"a folder in its place", false, propre, root, "mkdir \"$1\" && : > \"$1/x\"", root,
         "it is not a regular file. Remove it to mend it (the installation's settings are then used): rm -r %1", 5},
        // The installation's.
        {"the installation's missing", true, propre, root, "rm \"$1\"", root, "it is missing. Reinstall Quorvane to put it back.", 5},
        {"the installation's missing, shown to another account", true, propre, nobody, "rm \"$1\"", root,
         "it is missing. Reinstall Quorvane as root to put it back.", 5},
        {"the installation's of a wrong length", true, propre, root, "head -c 280 \"$2\" > \"$1\"", root, longueur + reinstaller, 5},
        {"the installation's with an invalid launch code", true, propre, root, "cp \"$4\" \"$1\"", root,
         "its launch code or its report type is invalid." + reinstaller, 5},
        {"another account's file in the installation", true, propre, root, ":", nobody,
         "it belongs to another account." + reinstaller_compte, 5},
        {"another account's link in the installation", true, propre, root, "rm \"$1\" && ln -s \"$2\" \"$1\"", nobody,
         lien_autre + reinstaller_compte, 5},
        {"a dangling link in the installation", true, propre, root, "rm \"$1\" && ln -s \"$3\" \"$1\"", root, lien + reinstaller, 5},
        {"a link in the installation to a settings file", true, propre, root, "rm \"$1\" && ln -s \"$2\" \"$1\"", root,
         lien + copie, 3},
        {"the installation's writable by others", true, propre, root, "chmod 666 \"$1\"", root, inscriptible + fermer, 5},
        {"the installation's writable by others, shown to another account", true, propre, nobody, "chmod 666 \"$1\"", root,
         inscriptible + fermer_root, 5},
        {"the installation's unreadable, shown to another account", true, propre, nobody, "chmod 600 \"$1\"", root,
         "it cannot be read (Permission denied). Let this account read it to mend it, as root: chmod a+r %1", 5},
        {"a folder in the installation's place", true, propre, root, "rm \"$1\" && mkdir \"$1\"", root,
         "it is not a regular file. Reinstall Quorvane to mend it.", 5},
    };
    const auto compte = [](uid_t uid) { return uid == 0 ? ce_compte : uid; };
    int n = 0;
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        const QString rang = QString::number(++n);
        // The shared folder, and a new home for each launch: a launch that takes settings keeps
        // them as the account's own, and the next would not read origin settings again.
        const QString partage = ouvert.filePath(QStringLiteral("partage_") + rang);
        ASSERT_TRUE(QDir().mkdir(partage));
        if (c.partage == colle) {
            ASSERT_TRUE(change_mode(partage, 01777));
        } else {
            ASSERT_TRUE(change_mode(partage, 0755) && change_proprietaire(partage, c.lecteur, c.lecteur ? essais::gid_autre_compte : 0));
        }
        int maisons = 0;
        const auto lance_lecteur = [&] {
            const QString maison = ouvert.filePath(QStringLiteral("maison_%1_%2").arg(rang).arg(++maisons));
            EXPECT_TRUE(QDir().mkpath(maison + QStringLiteral("/tmp")));
            for (const QString& d : {maison, maison + QStringLiteral("/tmp")})
                EXPECT_TRUE(change_proprietaire(d, c.lecteur, c.lecteur ? essais::gid_autre_compte : 0));
            QProcessEnvironment env = env_compte_neuf(maison);
            env.insert(QStringLiteral("QUORVANE_SHARED_DIR"), partage);
            const sorties s = lance(programme, {"-s", "U8", "10", "P0110", "590123412345"}, env, compte(c.lecteur));
            const QByteArray reglages_pris = lit(maison + QStringLiteral("/.config/Quorvane/Quorvane_6_0_server.prefs"));
            return std::make_tuple(s, reglages_pris.left(8), env);
        };
        // A command run as an account; its status.
        const auto comme = [&](uid_t uid, const QString& programme_lance, const QStringList& mots, const QProcessEnvironment& env) {
            const sorties s = lance(programme_lance, mots, env, compte(uid));
            return s.code;
        };

        const QString entree = c.installation ? installe_bin : partage + QStringLiteral("/.Quorvane_6_server.bin");
        QProcess script;
        script.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script), QStringLiteral("sh"), entree,
                                                 reglages, nulle_part, invalides});
        ASSERT_TRUE(script.waitForFinished(30000) && script.exitCode() == 0) << script.readAll().toStdString();
        if (essais::mode_de(entree) >= 0) {
            ASSERT_EQ(::lchown(QFile::encodeName(entree).constData(), c.proprietaire, c.proprietaire ? essais::gid_autre_compte : 0), 0);
        }

        // What the reader is told.
        const auto [avant, pris_avant, env] = lance_lecteur();
        const QString erreurs = QString::fromLocal8Bit(avant.erreurs);
        const QString debut = QStringLiteral("The origin server settings file \"") + entree + QStringLiteral("\" was not used: ");
        const qsizetype ou = erreurs.indexOf(debut);
        ASSERT_GE(ou, 0) << erreurs.toStdString();
        const QString dit = erreurs.mid(ou + debut.size()).section(u'\n', 0, 0);
        EXPECT_EQ(dit.toStdString(), QString(c.texte).replace(QStringLiteral("%2"), reglages).replace(QStringLiteral("%1"), entree).toStdString());

        // The text followed as written: the mend is what comes after the reason's sentence.
        const QString remede = dit.mid(dit.indexOf(QStringLiteral(". ")) + 1);
        if (remede.startsWith(QStringLiteral(" Reinstall Quorvane"))) {
            const uid_t qui = remede.contains(QStringLiteral(" as root")) ? root : c.lecteur;
            comme(qui, QStringLiteral(QUORVANE_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(QUORVANE_BUILD_DIR), QStringLiteral("--prefix"), prefixe_ouvert}, env);
        } else if (const qsizetype deux_points = remede.lastIndexOf(QStringLiteral(": ")); deux_points >= 0) {
            const QStringList commande{QStringLiteral("-c"), remede.mid(deux_points + 2)};
            uid_t qui = c.lecteur;
            if (remede.contains(QStringLiteral("This account cannot"))) {
                // As it says: this account cannot; root, whom it names, can.
                EXPECT_NE(comme(c.lecteur, QStringLiteral("/bin/sh"), commande, env), 0) << "the reader could run it";
                EXPECT_TRUE(remede.contains(QStringLiteral(" root")));
                qui = root;
            } else if (remede.contains(QStringLiteral(", as root:"))) {
                qui = root;
            }
            EXPECT_EQ(comme(qui, QStringLiteral("/bin/sh"), commande, env), 0) << remede.toStdString();
        } else {
            ADD_FAILURE() << "the text gives nothing to follow: " << remede.toStdString();
        }

        // Mended: the next launch of the reader says nothing of the file and takes settings.
        const auto [apres, pris, env_apres] = lance_lecteur();
        const QString erreurs_apres = QString::fromLocal8Bit(apres.erreurs);
        EXPECT_FALSE(erreurs_apres.contains(QStringLiteral("The origin server settings file"))) << erreurs_apres.toStdString();
        EXPECT_EQ(apres.code, 0) << erreurs_apres.toStdString();
        EXPECT_EQ(pris.toHex(), octets({c.lancement}, 8).toHex());

        // The installation as it was installed, for the next case.
        QProcess remet;
        remet.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("rm -rf \"$1\""), QStringLiteral("sh"), installe_bin});
        ASSERT_TRUE(remet.waitForFinished(30000));
        ASSERT_NO_FATAL_FAILURE(installe_dans(prefixe_ouvert));
        ASSERT_EQ(lit(installe_bin).toHex(), origine.toHex());
    }
}

namespace {

// The paths under a folder, relative to it, a folder's ending in '/'; links are not gone through.
QStringList arborescence(const QString& racine)
{
    QStringList chemins;
    QDirIterator i(racine, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QFileInfo f(i.next());
        chemins << QDir(racine).relativeFilePath(f.filePath()) + (f.isDir() && !f.isSymLink() ? QStringLiteral("/") : QString());
    }
    chemins.sort();
    return chemins;
}

// The uninstall steps the README gives (the indented lines of its section), for a prefix in
// place of /usr/local.
QString etapes_desinstallation(const QString& prefixe)
{
    QFile f(QStringLiteral(QUORVANE_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texte = QString::fromUtf8(f.readAll());
    const qsizetype debut = texte.indexOf(QStringLiteral("\n### Uninstalling\n"));
    if (debut < 0)
        return {};
    QString etapes;
    for (const QString& ligne : texte.mid(debut + 1).split(u'\n').mid(1)) {
        if (ligne.startsWith(u'#'))
            break;
        if (ligne.startsWith(QStringLiteral("    ")))
            etapes += ligne.mid(4).replace(QStringLiteral("/usr/local"), prefixe) + u'\n';
    }
    return etapes;
}

} // namespace

// What another program has in a prefix beside Quorvane.
enum class autre_programme {
    rien,
    entree, // a desktop entry that types nothing (a launcher)
    tout,   // a program, a library folder, a desktop entry, a state type and an icon
};

// Installed into a prefix (once, or twice over) and uninstalled as the README says, nothing the
// install made is left: a new prefix is gone again, an empty one is empty again, and a cache the
// desktop tools had made before is as they make it without Quorvane. In a prefix that held
// another program's files (with the caches the desktop tools made of them, or none) those stay,
// with their caches, which no longer name anything of the program; the folders the tools made for
// the program's type alone (another media type than the other program's) are gone. Another
// program's files put there after the install keep the caches they were made for.
TEST_F(Installation, UninstallAsTheReadmeSaysLeavesThePrefixAsItWas)
{
    const QString etapes = etapes_desinstallation(QStringLiteral("\"$1\""));
    ASSERT_FALSE(etapes.isEmpty()) << "no uninstall steps in the README";
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    const QString bureau = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    const QString icones = QStandardPaths::findExecutable(QStringLiteral("gtk-update-icon-cache"));
    using enum autre_programme;
    const struct {
        const char* nom;
        bool existe;                    // the prefix is there before the install
        autre_programme autres;         // another program's files in it
        int installations;              // installs made one over the other
        bool caches = true;             // the desktop tools run on the prefix before the install
        bool autres_apres = false;      // the other program's files (and caches) put there after the installs
        const char* type_autre = "application/x-autre-essai";   // the other program's state type
    } table[] = {
        {.nom = "a new prefix", .existe = false, .autres = rien, .installations = 1, .caches = false},
        {.nom = "an empty prefix", .existe = true, .autres = rien, .installations = 1, .caches = false},
        {.nom = "a prefix holding another program's files", .existe = true, .autres = tout, .installations = 1},
        {.nom = "a new prefix installed into twice", .existe = false, .autres = rien, .installations = 2, .caches = false},
        {.nom = "a prefix holding another program's files installed into twice", .existe = true, .autres = tout,
         .installations = 2},
        {.nom = "a prefix holding another program's type of another media type", .existe = true, .autres = tout,
         .installations = 1, .type_autre = "text/x-autre-essai"},
        {.nom = "a prefix holding the desktop tools' caches of nothing", .existe = true, .autres = rien, .installations = 1},
        {.nom = "a prefix holding another program's desktop entry and no caches", .existe = true, .autres = entree,
         .installations = 1, .caches = false},
        {.nom = "a prefix holding another program's files and no caches", .existe = true, .autres = tout, .installations = 1,
         .caches = false},
        {.nom = "a new prefix another program is installed into after", .existe = false, .autres = tout, .installations = 1,
         .autres_apres = true},
    };
    int n = 0;
    for (const auto& c : table) {
        SCOPED_TRACE(c.nom);
        const QString travail = tmp.filePath(QStringLiteral("desinstallation_%1").arg(++n));
        const QString p = travail + QStringLiteral("/prefixe");
        ASSERT_TRUE(QDir().mkpath(travail));
        // The other program's files in a prefix, and its caches, as its own install made them.
        const auto installe_autre = [&](const QString& d) {
            // The tools' folders, for caches made of nothing.
            if (c.caches) {
                for (const char* f : {"share/applications", "share/mime/packages", "share/icons/hicolor"})
                    ASSERT_TRUE(QDir().mkpath(d + u'/' + QLatin1String(f)));
            }
            if (c.autres == entree) {
                ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/share/applications")));
                ASSERT_TRUE(ecrit(d + QStringLiteral("/share/applications/autre.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=Autre\nExec=autre\n"));
            } else if (c.autres == tout) {
                for (const char* f : {"bin", "lib/autre", "share/applications", "share/mime/packages",
                                      "share/icons/hicolor/48x48/apps"})
                    ASSERT_TRUE(QDir().mkpath(d + u'/' + QLatin1String(f)));
                ASSERT_TRUE(ecrit(d + QStringLiteral("/bin/autre"), "#!/bin/sh\n") && change_mode(d + QStringLiteral("/bin/autre"), 0755));
                ASSERT_TRUE(ecrit(d + QStringLiteral("/lib/autre/libautre.so"), "autre"));
                const QByteArray type_autre(c.type_autre);
                ASSERT_TRUE(ecrit(d + QStringLiteral("/share/applications/autre.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=Autre\nExec=autre %f\nMimeType=" + type_autre + ";\n"));
                ASSERT_TRUE(ecrit(d + QStringLiteral("/share/mime/packages/autre.xml"),
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                  "  <mime-type type=\"" + type_autre + "\"><comment>Autre</comment>"
                                  "<glob pattern=\"*.autre\"/></mime-type>\n</mime-info>\n"));
                ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVANE_BUILD_DIR "/icones/hicolor/48x48/apps/quorvane.png"),
                                        d + QStringLiteral("/share/icons/hicolor/48x48/apps/autre.png")));
            }
            if (!c.caches)
                return;
            if (!mime.isEmpty()) {
                EXPECT_EQ(execute(mime, {d + QStringLiteral("/share/mime")}, env_systeme).code, 0);
            }
            if (!bureau.isEmpty()) {
                EXPECT_EQ(execute(bureau, {d + QStringLiteral("/share/applications")}, env_systeme).code, 0);
            }
            if (!icones.isEmpty()) {
                EXPECT_EQ(execute(icones, {QStringLiteral("-q"), QStringLiteral("-f"), QStringLiteral("-t"),
                                           d + QStringLiteral("/share/icons/hicolor")},
                                  env_systeme).code,
                          0);
            }
        };
        if (c.existe) {
            ASSERT_TRUE(QDir().mkpath(p));
        }
        // What the prefix holds without Quorvane: the other program's files, put there before
        // the install or, beside it, as they would be after.
        const QString sans = c.autres_apres ? travail + QStringLiteral("/sans_quorvane") : p;
        if (c.caches || c.autres != rien) {
            ASSERT_NO_FATAL_FAILURE(installe_autre(sans));
        }
        const QStringList avant = arborescence(sans);

        for (int i = 0; i < c.installations; ++i)
            ASSERT_NO_FATAL_FAILURE(installe_dans(p));
        ASSERT_TRUE(QFileInfo(p + QStringLiteral("/bin/quorvane")).isFile());
        if (c.autres_apres) {
            ASSERT_NO_FATAL_FAILURE(installe_autre(p));
        }
        QProcess desinstalle;
        desinstalle.setWorkingDirectory(travail);
        desinstalle.setProcessChannelMode(QProcess::MergedChannels);
        desinstalle.start(QStringLiteral("/bin/sh"), {QStringLiteral("-ec"), etapes, QStringLiteral("sh"), p});
        ASSERT_TRUE(desinstalle.waitForFinished(60000));
        EXPECT_EQ(desinstalle.exitCode(), 0) << etapes.toStdString() << desinstalle.readAll().toStdString();

        EXPECT_EQ(QFileInfo::exists(p), c.existe || c.autres_apres);
        EXPECT_EQ(arborescence(p).join(u'\n').toStdString(), avant.join(u'\n').toStdString());
        // The caches left are valid: they name nothing of this program, and the other program's
        // types where they name them.
        const bool types_autres = c.autres == tout && c.caches;
        const struct {
            const char* cache;
            const QString& outil;
            const char* autre;   // what it names of the other program's
        } caches[] = {
            {"/share/mime/globs2", mime, "*.autre"},
            {"/share/mime/mime.cache", mime, "autre"},
            {"/share/applications/mimeinfo.cache", bureau, "autre.desktop"},
            {"/share/icons/hicolor/icon-theme.cache", icones, "autre"},
        };
        for (const auto& k : caches) {
            SCOPED_TRACE(k.cache);
            const QByteArray contenu = lit(p + QLatin1String(k.cache));
            EXPECT_FALSE(contenu.contains("quorvane"));
            if (types_autres && !k.outil.isEmpty()) {
                EXPECT_TRUE(contenu.contains(k.autre));
            }
        }
    }
}
