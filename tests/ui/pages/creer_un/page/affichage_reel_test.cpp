// The page on a real X server (Xvfb): a datum typed with xdotool and sent with Return reaches
// the X clipboard, read back with xclip in its text, RTF and HTML targets. The test runs this
// same program a second time as the page's process (the child case below).
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"
#include "quorvane/ui/pages/objectif_options/options.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QComboBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "quorvane/tests/support/attente.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const char* const variable_enfant = "QUORVANE_ESSAI_CREER_UN_ENFANT";
const QString titre = QStringLiteral("creer_un_essai_affichage");

class polices_vides : public creer_un::service_polices {
public:
    QStringList actives() const override { return {}; }
    void maj_actives() override {}
    void installe(const QString&, int64_t, int64_t) override {}
    void desinstalle(const QString&, int64_t) override {}
    bool en_cours() const override { return false; }
};

using essais::attend;
using essais::sortie_de;

const char* const variable_enfant_police = "QUORVANE_ESSAI_CREER_UN_POLICE";
const QString titre_police = QStringLiteral("creer_un_essai_police");

// A font install on a slow disk: it starts, says so with a file, and returns once the test
// lets it go on (another file).
class polices_lentes : public creer_un::service_polices {
public:
    explicit polices_lentes(QString d) : dossier(std::move(d)) {}
    QStringList actives() const override { return installees; }
    void maj_actives() override {}
    void installe(const QString& nom, int64_t, int64_t) override
    {
        QFile(dossier + QStringLiteral("/installe")).open(QIODevice::WriteOnly);
        attend([&] { return QFileInfo::exists(dossier + QStringLiteral("/suite")); });
        installees << nom;
    }
    void desinstalle(const QString&, int64_t) override {}
    bool en_cours() const override { return false; }

private:
    QString dossier;
    QStringList installees;
};

// Pixels of a link drawn in its blue (enabled) colour inside a rectangle of a screenshot.
int pixels_bleus(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() - std::max(c.red(), c.green()) > 40)
                ++n;
        }
    return n;
}

QString donnees_a_imprimer(const QString& donnee)
{
    transcription_partage::numero_codage_appli = 1;
    transcription_partage::definit_source_saisies(
        [] { return objectif_options::saisies_pour(1, objectif_options::etat_options{}); });
    classe_objet_transcripteur t;
    t.initie_selon_saisies_operateur();
    const bool ok = t.transcrit(donnee);
    transcription_partage::definit_source_saisies({});
    return ok ? t.retour_chaine_resultat : QString();
}

// The application of a page's process: dialogs answered by nobody, coding 1 on the default
// options.
struct enfant_page {
    int argc = 1;
    char nom[22] = "test_ui_creer_un_page";
    char* argv[2] = {nom, nullptr};
    QApplication app{argc, argv};
    ui::alerte_factice muet;
    enfant_page()
    {
        ui::installe_dialogue(&muet);
        transcription_partage::numero_codage_appli = 1;
        transcription_partage::definit_source_saisies(
            [] { return objectif_options::saisies_pour(1, objectif_options::etat_options{}); });
    }
    // Runs until the test writes "fin" in `dossier`, then leaves the dialogs and the options alone.
    void tourne_jusqu_a_la_fin(const QString& dossier)
    {
        QTimer fin;
        QObject::connect(&fin, &QTimer::timeout, &app, [&] {
            if (QFileInfo::exists(dossier + QStringLiteral("/fin")))
                app.quit();
        });
        fin.start(50);
        QTimer::singleShot(60000, &app, &QApplication::quit);
        app.exec();
        ui::installe_dialogue(nullptr);
        transcription_partage::definit_source_saisies({});
    }
};

} // namespace

// The page's process: shown on the display it is given, it copies its output once transcribed
// and stays the clipboard's owner until told to end.
TEST(RealDisplayChild, PageOnTheDisplay)
{
    const QString dossier = qEnvironmentVariable(variable_enfant);
    if (dossier.isEmpty())
        GTEST_SKIP() << "run by RealDisplay only";
    enfant_page e;
    polices_vides polices;
    csp_creer_un page(nullptr, &polices);
    bool selectionnee = false;
    page.voisins.options = [] { return objectif_options::etat_options{}; };
    page.voisins.sortie_selectionnee = [&] { return selectionnee; };
    page.voisins.deselectionne_sortie = [&] { selectionnee = false; };
    page.voisins.type_dessin = [] { return int64_t{1}; };
    page.voisins.selectionne_sortie = [&] {
        selectionnee = true;
        // The operator's Edit > Copy on the selected output.
        QTimer::singleShot(0, &page, [&] {
            if (page.commande_edition(ui::item_edition::copier)) {
                QFile f(dossier + QStringLiteral("/copie"));
                f.open(QIODevice::WriteOnly);
            }
        });
    };
    page.ouvre();
    page.maj_depuis(ui::genre_maj::init);
    page.setWindowTitle(titre);
    page.show();
    page.activateWindow();
    page.tf_entree_mono->setFocus();
    e.tourne_jusqu_a_la_fin(dossier);
}

TEST(RealDisplay, TypedDatumReachesTheXClipboard)
{
    if (!qEnvironmentVariableIsEmpty(variable_enfant))
        GTEST_SKIP();
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    essais::affichage_virtuel affichage;
    if (xdotool.isEmpty() || xclip.isEmpty() || !affichage.demarre())
        GTEST_SKIP() << "Xvfb, xdotool or xclip is not installed, or Xvfb could not start";

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcessEnvironment env = affichage.environnement(tmp.path());
    env.insert(QString::fromLatin1(variable_enfant), tmp.path());

    QProcess enfant;
    enfant.setProcessEnvironment(env);
    enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    enfant.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                 {QStringLiteral("--gtest_filter=RealDisplayChild.*")});
    ASSERT_TRUE(enfant.waitForStarted(5000));

    QString fenetre;
    const bool vue = attend(
        [&] {
            fenetre = sortie_de(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--name"), QStringLiteral("^") + titre + u'$'},
                                env);
            return !fenetre.isEmpty() || enfant.state() == QProcess::NotRunning;
        },
        30000);
    EXPECT_TRUE(vue && !fenetre.isEmpty()) << "the page did not appear";
    if (!fenetre.isEmpty()) {
        fenetre = fenetre.section(u'\n', 0, 0);
        sortie_de(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fenetre}, env);
        sortie_de(xdotool, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                            QStringLiteral("590123412345")},
                  env);
        sortie_de(xdotool, {QStringLiteral("key"), QStringLiteral("Return")}, env);
        EXPECT_TRUE(attend([&] { return QFileInfo::exists(tmp.filePath(QStringLiteral("copie"))); }, 20000))
            << "the page did not copy its output";

        const QString cibles = sortie_de(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                 QStringLiteral("-o"), QStringLiteral("-t"), QStringLiteral("TARGETS")},
                                         env);
        EXPECT_TRUE(cibles.contains(QStringLiteral("text/rtf"))) << cibles.toStdString();
        EXPECT_TRUE(cibles.contains(QStringLiteral("text/html"))) << cibles.toStdString();
        QByteArray texte;
        sortie_de(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                          QStringLiteral("-t"), QStringLiteral("UTF8_STRING")},
                  env, &texte);
        const QString attendu = donnees_a_imprimer(QStringLiteral("590123412345"));
        ASSERT_FALSE(attendu.isEmpty());
        EXPECT_EQ(QString::fromUtf8(texte), attendu);
        QByteArray rtf;
        sortie_de(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                          QStringLiteral("-t"), QStringLiteral("text/rtf")},
                  env, &rtf);
        EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.left(60).toStdString();
    }

    QFile(tmp.filePath(QStringLiteral("fin"))).open(QIODevice::WriteOnly);
    if (!enfant.waitForFinished(20000)) {
        enfant.kill();
        enfant.waitForFinished();
    }
}

// The page's process for the slow install: the caption pop-up has the focus, the automatic font
// page installs a missing font, and the link's place on screen is written for the test.
TEST(RealDisplayChild, PageInstallingASlowFont)
{
    const QString dossier = qEnvironmentVariable(variable_enfant_police);
    if (dossier.isEmpty())
        GTEST_SKIP() << "run by RealDisplay only";
    enfant_page e;
    polices_lentes polices(dossier);
    csp_creer_un page(nullptr, &polices);
    page.voisins.options = [] { return objectif_options::etat_options{}; };
    page.voisins.statut_fonctionnement_installer = [] { return int64_t{1}; };
    page.voisins.case_police_cochee = [] { return true; };
    page.ouvre();
    page.maj_depuis(ui::genre_maj::init);
    page.setWindowTitle(titre_police);
    page.move(40, 40);
    page.show();
    page.activateWindow();
    page.popup_legende->setFocus();
    QTimer lien;
    QObject::connect(&lien, &QTimer::timeout, &e.app, [&] {
        if (!page.isActiveWindow() || !page.popup_legende->hasFocus())
            return;
        lien.stop();
        const QRect r(page.lien_objectif_codage->mapToGlobal(QPoint(0, 0)), page.lien_objectif_codage->size());
        QFile f(dossier + QStringLiteral("/lien.tmp"));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QStringLiteral("%1 %2 %3 %4 %5\n")
                        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                        .arg(page.popup_legende->currentIndex())
                        .toLatin1());
            f.close();
            f.rename(dossier + QStringLiteral("/lien"));
        }
    });
    lien.start(20);
    e.tourne_jusqu_a_la_fin(dossier);
}

TEST(RealDisplay, PageDrawsItsLockDuringASlowFontInstall)
{
    if (!qEnvironmentVariableIsEmpty(variable_enfant) || !qEnvironmentVariableIsEmpty(variable_enfant_police))
        GTEST_SKIP();
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    essais::affichage_virtuel affichage;
    if (xdotool.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()
        || !affichage.demarre(true))
        GTEST_SKIP() << "Xvfb, openbox, xdotool or import is not installed, or Xvfb could not start";

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcessEnvironment env = affichage.environnement(tmp.path());
    env.insert(QString::fromLatin1(variable_enfant_police), tmp.path());
    QProcess enfant;
    enfant.setProcessEnvironment(env);
    enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    enfant.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                 {QStringLiteral("--gtest_filter=RealDisplayChild.PageInstallingASlowFont")});
    ASSERT_TRUE(enfant.waitForStarted(5000));
    struct fin_enfant {
        QProcess& p;
        QString fin;
        ~fin_enfant()
        {
            QFile(fin).open(QIODevice::WriteOnly);
            if (!p.waitForFinished(20000)) {
                p.kill();
                p.waitForFinished();
            }
        }
    } garde{enfant, tmp.filePath(QStringLiteral("fin"))};

    const QString chemin_lien = tmp.filePath(QStringLiteral("lien"));
    ASSERT_TRUE(attend([&] { return QFileInfo::exists(chemin_lien) || enfant.state() == QProcess::NotRunning; }))
        << "the page did not appear";
    QFile f(chemin_lien);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList n = QString::fromLatin1(f.readAll()).simplified().split(u' ');
    ASSERT_EQ(n.size(), 5);
    const QRect lien(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    const QString png = tmp.filePath(QStringLiteral("ecran.png"));
    // Free: the link is drawn blue.
    ASSERT_TRUE(attend([&] { return affichage.capture(png) && pixels_bleus(QImage(png), lien) > 0; }))
        << "the link was never drawn in its colour";

    // The operator picks the next caption: its font is missing and installs, slowly.
    const QString fenetre = sortie_de(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--name"), QStringLiteral("^") + titre_police + u'$'},
                                      env)
                                .section(u'\n', 0, 0);
    ASSERT_FALSE(fenetre.isEmpty());
    sortie_de(xdotool, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre}, env);
    sortie_de(xdotool, {QStringLiteral("key"), QStringLiteral("Down")}, env);
    ASSERT_TRUE(attend([&] { return QFileInfo::exists(tmp.filePath(QStringLiteral("installe"))); }))
        << "no install started";

    // During the install the page shows its lock: the link is grey.
    ASSERT_TRUE(affichage.capture(png));
    const QImage pendant(png);
    EXPECT_EQ(pixels_bleus(pendant, lien), 0) << "the page looks free while its font installs";
    pendant.copy(lien).save(tmp.filePath(QStringLiteral("lien_pendant.png")));

    // Once the install is over, blue again.
    QFile(tmp.filePath(QStringLiteral("suite"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(attend([&] { return affichage.capture(png) && pixels_bleus(QImage(png), lien) > 0; }))
        << "the page stayed locked after the install";
}
