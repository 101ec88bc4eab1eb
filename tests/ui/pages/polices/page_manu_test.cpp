// The manual font page driven as the operator drives it, against real font folders that a
// private fontconfig configuration scans: list, install, uninstall, record, folder views, and
// the failures that must reach the operator and leave the page free.
#include "monde_polices.h"

#include "quorvane/core/preferences.h"
#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/tests/support/tube_guette.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/tests/support/ligne_au_clavier.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace polices_fonctions;
using essais_polices::monde;

namespace {

QStringList fichiers(const QString& dossier) { return QDir(dossier).entryList(QDir::Files, QDir::Name); }

class PolicesManu : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = std::make_unique<monde>();
        ASSERT_TRUE(m->e.ecrit_bibliotheque());
        page = new csp_polices_manu;
        page->ouvre();
        page->show();
        ui::hote().maj_depuis = [this](ui::genre_maj g) {
            diffusions << ui::nom_genre_maj(g);
            page->maj_depuis(g);
        };
    }
    void TearDown() override
    {
        delete page;
        m.reset();
    }

    void par_noms()
    {
        page->popup_lister_par->setCurrentIndex(1);
        ASSERT_EQ(page->lb_polices->topLevelItemCount(), 141);
    }
    QTreeWidgetItem* ligne(const QString& nom) const
    {
        for (QTreeWidgetItem* i : page->lb_polices->toutes_les_lignes())
            if (i->text(0) == nom)
                return i;
        return nullptr;
    }
    void selectionne(const QStringList& noms)
    {
        page->lb_polices->clearSelection();
        for (const QString& n : noms) {
            QTreeWidgetItem* i = ligne(n);
            ASSERT_NE(i, nullptr) << n.toStdString();
            i->setSelected(true);
        }
    }
    // Presses "Manual actions" and picks the item of that path.
    void choisis(const QStringList& chemin)
    {
        m->a_choisir = chemin;
        QTest::mousePress(page->bt_actions_manu, Qt::LeftButton);
        QTest::mouseRelease(page->bt_actions_manu, Qt::LeftButton);
    }
    bool libre() const
    {
        return page->lb_polices->isEnabled() && page->popup_lister_par->isEnabled() && page->bt_aide->isEnabled()
            && page->bt_actions_manu->isEnabled() && !page->lien_actions_auto->isHidden()
            && page->pb_polices->isHidden();
    }
    QString statut_affiche(const QString& nom) const
    {
        QTreeWidgetItem* i = ligne(nom);
        return i ? i->text(2) : QStringLiteral("<no row>");
    }

    std::unique_ptr<monde> m;
    csp_polices_manu* page = nullptr;
    QStringList diffusions;
};

} // namespace

TEST_F(PolicesManu, OpensWithCodingsSelectedAndNothingListedUntilTheFirstBroadcast)
{
    EXPECT_EQ(page->popup_lister_par->currentText(), QStringLiteral("codings"));
    EXPECT_EQ(page->lb_polices->topLevelItemCount(), 0);
    EXPECT_EQ(module().droits_polices, droits_tous);   // the private computer folder is writable
    page->maj_depuis(ui::genre_maj::pref);
    ASSERT_EQ(page->lb_polices->topLevelItemCount(), 23);
    EXPECT_EQ(page->lb_polices->topLevelItem(0)->text(0), QStringLiteral("APB"));
    EXPECT_EQ(page->lb_polices->topLevelItem(22)->text(0), QStringLiteral("Upc-E"));
    for (int k = 0; k < 23; ++k)
        EXPECT_FALSE(page->lb_polices->topLevelItem(k)->isExpanded());
    EXPECT_EQ(page->messages_formation().size(), 6);
}

TEST_F(PolicesManu, ListingByNamesShowsWhatFontconfigReports)
{
    // Fonts put there by other means: a user font and one in a folder that is not ours.
    ASSERT_TRUE(m->e.depose(QStringLiteral("C39Q24L"), m->e.utilisateur));
    ASSERT_TRUE(m->e.depose(QStringLiteral("MsiQ12N"), m->e.racine + QStringLiteral("/autre")));
    page->montrer();   // re-reads the active fonts
    par_noms();
    EXPECT_EQ(page->lb_polices->topLevelItem(0)->text(0), QStringLiteral("C128Q24A"));
    EXPECT_EQ(page->lb_polices->topLevelItem(0)->text(1), QStringLiteral("24"));
    EXPECT_EQ(page->lb_polices->topLevelItem(140)->text(0), QStringLiteral("UpcQ84L"));
    EXPECT_EQ(statut_affiche(QStringLiteral("C128Q24A")), QStringLiteral("not installed"));
    EXPECT_EQ(statut_affiche(QStringLiteral("C39Q24L")), QStringLiteral("user folder"));
    EXPECT_EQ(statut_affiche(QStringLiteral("MsiQ12N")), QStringLiteral("special installation"));
    EXPECT_EQ(polices_manu::liste_polices::statut(ligne(QStringLiteral("MsiQ12N"))), statut_autre_lieu);
}

TEST_F(PolicesManu, ListingByNamesIsInCharacterOrderOfFamilyThenLetter)
{
    par_noms();
    QStringList n;
    for (int k = 0; k < page->lb_polices->topLevelItemCount(); ++k)
        n << page->lb_polices->topLevelItem(k)->text(0);
    EXPECT_EQ(n.first(), QStringLiteral("C128Q24A"));
    EXPECT_EQ(n.last(), QStringLiteral("UpcQ84L"));
    EXPECT_LT(n.indexOf(QStringLiteral("EanQ84G")), n.indexOf(QStringLiteral("EanQ30L")));
    EXPECT_LT(n.indexOf(QStringLiteral("Ean128Q90N")), n.indexOf(QStringLiteral("EanQ30G")));
    // Each name once: the 141 of the catalogue.
    n.sort();
    QStringList catalogue = noms_catalogue();
    catalogue.sort();
    EXPECT_EQ(n, catalogue);
}

TEST_F(PolicesManu, InstallThenUninstallTheSelectionThroughTheActionsMenu)
{
    par_noms();
    selectionne({QStringLiteral("C39Q24L"), QStringLiteral("C39Q12N")});
    choisis({QStringLiteral("Install 2 selected fonts in the folder"), QStringLiteral("Quorvane user")});

    const QString sous = m->e.utilisateur + QStringLiteral("/Quorvane");
    EXPECT_EQ(fichiers(sous), (QStringList{QStringLiteral("C39Q12N.ttf"), QStringLiteral("C39Q24L.ttf")}));
    EXPECT_EQ(statut_affiche(QStringLiteral("C39Q24L")), QStringLiteral("Quorvane user folder"));
    EXPECT_EQ(statut_affiche(QStringLiteral("C39Q12N")), QStringLiteral("Quorvane user folder"));
    EXPECT_TRUE(diffusions.contains(QStringLiteral("police")));
    EXPECT_EQ(page->pb_polices->maximum(), 2);
    EXPECT_EQ(page->pb_polices->value(), 2);
    EXPECT_TRUE(libre());
    ASSERT_EQ(m->dlg.questions.size(), 1);
    EXPECT_TRUE(m->dlg.questions[0].msg.startsWith(QStringLiteral("Installation done!")));
    // The selection stays, so the next menu reflects the new statuses.
    EXPECT_TRUE(ligne(QStringLiteral("C39Q24L"))->isSelected());

    m->dlg.questions.clear();
    choisis({QStringLiteral("Uninstall 2 selected fonts")});
    EXPECT_TRUE(fichiers(sous).isEmpty());
    EXPECT_EQ(statut_affiche(QStringLiteral("C39Q24L")), QStringLiteral("not installed"));
    EXPECT_EQ(statut_affiche(QStringLiteral("C39Q12N")), QStringLiteral("not installed"));
    EXPECT_TRUE(m->dlg.questions.isEmpty());   // with rights nothing is asked
    EXPECT_EQ(page->pb_polices->maximum(), 2);
    EXPECT_TRUE(libre());
}

TEST_F(PolicesManu, EachInstallItemWritesIntoItsPlace)
{
    const struct {
        const char* item;
        QString dossier;
        const char* statut;
    } cas[] = {
        {"computer", m->e.ordinateur(), "computer folder"},
        {"user", m->e.utilisateur, "user folder"},
        {"Quorvane computer", m->e.ordinateur() + QStringLiteral("/Quorvane"), "Quorvane computer folder"},
        {"Quorvane user", m->e.utilisateur + QStringLiteral("/Quorvane"), "Quorvane user folder"},
    };
    par_noms();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.item);
        selectionne({QStringLiteral("CodQ36L")});
        choisis({QStringLiteral("Install selected font in the folder"), QLatin1String(c.item)});
        EXPECT_TRUE(QFile::exists(c.dossier + QStringLiteral("/CodQ36L.ttf")));
        EXPECT_EQ(statut_affiche(QStringLiteral("CodQ36L")), QLatin1String(c.statut));
        choisis({QStringLiteral("Uninstall selected font")});
        EXPECT_EQ(statut_affiche(QStringLiteral("CodQ36L")), QStringLiteral("not installed"));
        EXPECT_TRUE(libre());
    }
}

TEST_F(PolicesManu, RecordTheSelectionAsFontFiles)
{
    QTemporaryDir choisi;
    m->fichiers.dossier = choisi.path();
    par_noms();
    selectionne({QStringLiteral("UpcQ30L"), QStringLiteral("ItfQ75N"), QStringLiteral("C128Q24A")});
    m->dlg.a_venir << ui::alerte_factice::reponse{.code = 2};   // the link "Open recording folder"
    choisis({QStringLiteral("Record the 3 selected fonts as files")});
    EXPECT_EQ(fichiers(choisi.path()),
              (QStringList{QStringLiteral("C128Q24A.ttf"), QStringLiteral("ItfQ75N.ttf"), QStringLiteral("UpcQ30L.ttf")}));
    QFile f(choisi.path() + QStringLiteral("/ItfQ75N.ttf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), essai_polices::octets_police_essai(QStringLiteral("ItfQ75N")));
    ASSERT_EQ(m->dlg.questions.size(), 1);
    EXPECT_EQ(m->dlg.questions[0].msg, QStringLiteral("3 fonts were recorded as files, leaving you to install them by "
                                                      "the means of your choice"));
    EXPECT_EQ(m->dossiers_ouverts, QStringList{choisi.path()});
    // Nothing was installed.
    EXPECT_EQ(statut_affiche(QStringLiteral("UpcQ30L")), QStringLiteral("not installed"));
}

TEST_F(PolicesManu, UninstallAllAsksThenEmptiesEveryPlace)
{
    par_noms();
    selectionne({QStringLiteral("EanQ30R"), QStringLiteral("EanQ36R")});
    choisis({QStringLiteral("Install 2 selected fonts in the folder"), QStringLiteral("computer")});
    selectionne({QStringLiteral("S25Q24L")});
    choisis({QStringLiteral("Install selected font in the folder"), QStringLiteral("user")});
    m->dlg.questions.clear();

    m->dlg.a_venir << ui::alerte_factice::reponse{.code = 2};   // "Cancel"
    choisis({QStringLiteral("Uninstall all Quorvane fonts")});
    EXPECT_EQ(m->questions(), QStringList{QStringLiteral("proposition_ok_annuler: Uninstall all Quorvane fonts?")});
    EXPECT_EQ(fichiers(m->e.ordinateur()).size(), 2);

    choisis({QStringLiteral("Uninstall all Quorvane fonts")});
    EXPECT_TRUE(fichiers(m->e.ordinateur()).isEmpty());
    EXPECT_TRUE(fichiers(m->e.utilisateur).isEmpty());
    EXPECT_EQ(page->pb_polices->maximum(), 3);
    EXPECT_EQ(statut_affiche(QStringLiteral("S25Q24L")), QStringLiteral("not installed"));
    EXPECT_TRUE(libre());

    m->dlg.questions.clear();
    choisis({QStringLiteral("Uninstall all Quorvane fonts")});
    EXPECT_EQ(m->questions(),
              QStringList{QStringLiteral("message: There is no Quorvane font that can be uninstalled!")});
}

TEST_F(PolicesManu, WithoutRightsOnlyUserPlacesAreTouched)
{
    par_noms();
    // Two user fonts and one computer font, installed while the rights allowed it.
    selectionne({QStringLiteral("MsiQ24L"), QStringLiteral("MsiQ30L")});
    choisis({QStringLiteral("Install 2 selected fonts in the folder"), QStringLiteral("user")});
    selectionne({QStringLiteral("MsiQ36L")});
    choisis({QStringLiteral("Install selected font in the folder"), QStringLiteral("Quorvane computer")});
    m->dlg.questions.clear();
    module().droits_polices = droits_utilisateur;

    // A computer font alone: refused with a message.
    selectionne({QStringLiteral("MsiQ36L")});
    choisis({QStringLiteral("Uninstall selected font")});
    EXPECT_EQ(m->questions(),
              QStringList{QStringLiteral("message: Because Quorvane is not running in an administration session, "
                                         "only fonts located in user folder can be uninstalled.\n\nThe operation is "
                                         "canceled!")});
    EXPECT_EQ(statut_affiche(QStringLiteral("MsiQ36L")), QStringLiteral("Quorvane computer folder"));

    // Two user fonts and the computer one: the question names the two; OK removes only them.
    m->dlg.questions.clear();
    selectionne({QStringLiteral("MsiQ24L"), QStringLiteral("MsiQ30L"), QStringLiteral("MsiQ36L")});
    choisis({QStringLiteral("Uninstall 3 selected fonts")});
    EXPECT_EQ(m->questions(),
              QStringList{QStringLiteral("proposition_ok_annuler: Because Quorvane is not running in an "
                                         "administration session, only fonts located in user folder can be "
                                         "uninstalled.\n\nUninstall 2 Quorvane fonts likely to be?")});
    EXPECT_EQ(page->pb_polices->maximum(), 2);
    EXPECT_EQ(statut_affiche(QStringLiteral("MsiQ24L")), QStringLiteral("not installed"));
    EXPECT_EQ(statut_affiche(QStringLiteral("MsiQ30L")), QStringLiteral("not installed"));
    EXPECT_EQ(statut_affiche(QStringLiteral("MsiQ36L")), QStringLiteral("Quorvane computer folder"));

    // Uninstall all with only the computer font left.
    m->dlg.questions.clear();
    choisis({QStringLiteral("Uninstall all Quorvane fonts")});
    EXPECT_EQ(m->questions(),
              QStringList{QStringLiteral("message: This operation requires Quorvane to run in a session with "
                                         "administrative rights, which is not actually the case.\n\nThis operation "
                                         "is cancelled!")});
    EXPECT_EQ(statut_affiche(QStringLiteral("MsiQ36L")), QStringLiteral("Quorvane computer folder"));
    EXPECT_TRUE(libre());
}

TEST_F(PolicesManu, WithoutRightsAComputerInstallIsOfferedInTheUserTwin)
{
    module().droits_polices = droits_utilisateur;
    par_noms();
    const QString vers_utilisateur = QStringLiteral("Install Quorvane fonts in user folder");
    const struct {
        const char* item;
        std::optional<QString> reponse_dialogue;   // the caption pressed; none: the keyboard
        QString dossier;   // where the font lands ("" nowhere)
    } cas[] = {
        {"computer", vers_utilisateur, m->e.utilisateur},
        {"Quorvane computer", vers_utilisateur, m->e.utilisateur + QStringLiteral("/Quorvane")},
        {"computer", QStringLiteral("Cancel"), QString()},
        // A dialog closed from the keyboard installs nothing.
        {"Quorvane computer", std::nullopt, QString()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.item) + " / answer " + c.reponse_dialogue.value_or(QStringLiteral("keyboard")).toStdString());
        m->dlg.questions.clear();
        selectionne({QStringLiteral("CodQ12N")});
        m->dlg.a_venir << ui::alerte_factice::reponse{.bouton = c.reponse_dialogue};
        choisis({QStringLiteral("Install selected font in the folder"), QLatin1String(c.item)});
        ASSERT_FALSE(m->dlg.questions.isEmpty());
        EXPECT_TRUE(m->dlg.questions[0].msg.startsWith(
            QStringLiteral("Installing fonts in computer folder requires Quorvane to run in a session with "
                           "administrative right")));
        EXPECT_EQ(m->dlg.questions[0].choix, (QStringList{QStringLiteral("Cancel"), vers_utilisateur}));
        EXPECT_TRUE(fichiers(m->e.ordinateur()).isEmpty());
        if (c.dossier.isEmpty()) {
            EXPECT_EQ(m->dlg.questions.size(), 1);
            EXPECT_EQ(statut_affiche(QStringLiteral("CodQ12N")), QStringLiteral("not installed"));
        } else {
            EXPECT_TRUE(QFile::exists(c.dossier + QStringLiteral("/CodQ12N.ttf")));
            choisis({QStringLiteral("Uninstall selected font")});
        }
        EXPECT_TRUE(libre());
    }
}

TEST_F(PolicesManu, FailuresReachTheOperatorAndLeaveThePageFree)
{
    const QString bibliotheque_manquante = QStringLiteral(
        "A failing has been detected in the Quorvane installation.\n\nDownload the latest version and then start "
        "the installation again.");
    const struct {
        const char* nom;
        std::function<void(monde&)> prepare;
        const char* item;
        QString attendu;   // the start of the first dialog
    } cas[] = {
        {"missing library", [](monde& w) { QFile::remove(w.e.bibliotheque()); }, "user", bibliotheque_manquante},
        {"wrong key",
         [](monde& w) { w.e.ecrit_bibliotheque({}, QStringLiteral("another key")); },
         "Quorvane user", bibliotheque_manquante},
        {"font missing from the library",
         [](monde& w) { w.e.ecrit_bibliotheque({QStringLiteral("C39Q24L")}); },
         "user", QStringLiteral("An error seems to have occurred while installing a font!")},
        {"user font folder unusable",
         [](monde& w) {
             QFile bouchon(w.e.racine + QStringLiteral("/bouchon"));
             ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
             ::setenv("QUORVANE_FONTS_USER_DIR", QFile::encodeName(bouchon.fileName() + QStringLiteral("/fonts")), 1);
         },
         "user",
         QStringLiteral("For indeterminate reason, the user's library font folder is inaccessible.")},
    };
    par_noms();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        m->dlg.questions.clear();
        c.prepare(*m);
        selectionne({QStringLiteral("S25Q12N")});
        choisis({QStringLiteral("Install selected font in the folder"), QLatin1String(c.item)});
        // A failed install may wait for its re-check before it reports.
        ASSERT_TRUE(QTest::qWaitFor([] { return module().timer_polices_mac == nullptr; }, 10000));
        ASSERT_FALSE(m->dlg.questions.isEmpty());
        EXPECT_TRUE(m->dlg.questions[0].msg.startsWith(c.attendu)) << m->dlg.questions[0].msg.toStdString();
        EXPECT_EQ(statut_affiche(QStringLiteral("S25Q12N")), QStringLiteral("not installed"));
        EXPECT_TRUE(libre());
        m->e.ecrit_bibliotheque();
        ::setenv("QUORVANE_FONTS_USER_DIR", QFile::encodeName(m->e.utilisateur), 1);
    }
}

// Fonts written into a user font folder that fontconfig does not search: the report says so, for
// seven fonts as for one, and names the folder to add.
TEST_F(PolicesManu, AnInstallIntoAFolderFontconfigDoesNotSearchSaysWhy)
{
    const QString hors = m->e.racine + QStringLiteral("/hors_fontconfig");
    ASSERT_TRUE(QDir().mkpath(hors));
    ::setenv("QUORVANE_FONTS_USER_DIR", QFile::encodeName(hors).constData(), 1);
    const QStringList sept{QStringLiteral("C39Q12N"), QStringLiteral("C39Q24L"), QStringLiteral("C39Q30L"),
                           QStringLiteral("EanQ36L"), QStringLiteral("MsiQ12N"), QStringLiteral("S25Q12N"),
                           QStringLiteral("UpcQ30L")};
    const struct {
        QStringList noms;
        const char* item;
        QString debut;
        QString raison;
    } cas[] = {
        {{QStringLiteral("CodQ12N")}, "Install selected font in the folder",
         QStringLiteral("An error seems to have occurred while installing a font!\n\n"),
         QStringLiteral("\" was written, but fontconfig does not search its folder, so the font \"CodQ12N\" is not "
                        "active on this computer. Add the folder \"")
             + hors + QStringLiteral("\" to the fontconfig configuration")},
        {sept, "Install 7 selected fonts in the folder",
         QStringLiteral("An error seems to have occurred while installing some fonts!\n\n"),
         QStringLiteral("were written in \"") + hors
             + QStringLiteral("\", but fontconfig does not search this folder, so these fonts are not active on this "
                              "computer. Add the folder \"")
             + hors + QStringLiteral("\" to the fontconfig configuration")},
    };
    module().periode_reverification_ms = 20;
    par_noms();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.item);
        m->dlg.questions.clear();
        selectionne(c.noms);
        choisis({QLatin1String(c.item), QStringLiteral("user")});
        ASSERT_TRUE(QTest::qWaitFor([this] { return libre(); }, 10000));
        for (const QString& n : c.noms)
            EXPECT_TRUE(QFile::exists(hors + u'/' + n + QStringLiteral(".ttf"))) << n.toStdString();
        ASSERT_FALSE(m->dlg.questions.isEmpty());
        const QString& msg = m->dlg.questions.last().msg;
        EXPECT_TRUE(msg.startsWith(c.debut)) << msg.toStdString();
        EXPECT_TRUE(msg.contains(c.raison)) << msg.toStdString();
        for (const QString& n : c.noms)
            EXPECT_TRUE(msg.contains(QStringLiteral("\"") + n)) << n.toStdString() << " not named";
    }
    ::setenv("QUORVANE_FONTS_USER_DIR", QFile::encodeName(m->e.utilisateur), 1);
}

TEST_F(PolicesManu, PageStaysLockedWhileAnInstallWaitsForItsFonts)
{
    m->e.ecrit_bibliotheque({QStringLiteral("C39Q24L")});   // C39Q30L cannot be extracted
    module().periode_reverification_ms = 50;
    par_noms();
    selectionne({QStringLiteral("C39Q24L"), QStringLiteral("C39Q30L")});
    choisis({QStringLiteral("Install 2 selected fonts in the folder"), QStringLiteral("user")});
    ASSERT_NE(module().timer_polices_mac, nullptr);
    EXPECT_FALSE(libre());
    EXPECT_FALSE(page->lb_polices->isEnabled());
    EXPECT_TRUE(page->pb_polices->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return libre(); }, 10000));
    EXPECT_EQ(statut_affiche(QStringLiteral("C39Q24L")), QStringLiteral("user folder"));
    EXPECT_EQ(statut_affiche(QStringLiteral("C39Q30L")), QStringLiteral("not installed"));
    ASSERT_FALSE(m->dlg.questions.isEmpty());
    EXPECT_EQ(m->dlg.questions.last().msg, QStringLiteral("An error seems to have occurred while installing some "
                                                          "fonts!\n\nOnly 1 font out of 2 seems to have been "
                                                          "installed!\n\nThe font \"C39Q30L\" could not be taken "
                                                          "from the font library into \"")
                                               + m->e.utilisateur
                                               + QStringLiteral("\": the font library may be unreadable."));
}

TEST_F(PolicesManu, LockDisablesThePageAndOneUnlockFreesEverything)
{
    page->activer_interface(3);
    page->activer_interface(12);
    EXPECT_EQ(page->pb_polices->maximum(), 12);
    EXPECT_EQ(page->pb_polices->value(), 0);
    EXPECT_TRUE(page->pb_polices->isVisible());
    EXPECT_TRUE(page->lien_actions_auto->isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{page->lb_polices, page->popup_lister_par, page->bt_aide,
                                                      page->bt_actions_manu, page->lien_actions_auto})
        EXPECT_FALSE(w->isEnabled());
    page->pb_polices->setValue(5);
    page->activer_interface(0);
    EXPECT_TRUE(libre());
    EXPECT_EQ(page->pb_polices->value(), 5);
}

TEST_F(PolicesManu, FolderViewsOpenThroughTheSeamOrSayWhy)
{
    page->voir_dossier_polices(polices_manu::menu_voir_utilisateur);
    page->voir_dossier_polices(polices_manu::menu_voir_utilisateur_quorvane);
    page->voir_dossier_polices(polices_manu::menu_voir_ordinateur_quorvane);
    EXPECT_EQ(m->dossiers_ouverts,
              (QStringList{m->e.utilisateur, m->e.utilisateur + QStringLiteral("/Quorvane"),
                           m->e.ordinateur() + QStringLiteral("/Quorvane")}));
    EXPECT_TRUE(QFileInfo(m->e.utilisateur + QStringLiteral("/Quorvane")).isDir());
    EXPECT_TRUE(m->dlg.questions.isEmpty());

    // Without a computer font folder both computer views explain themselves and open nothing.
    m->dossiers_ouverts.clear();
    QDir(m->e.ordinateur()).removeRecursively();
    reinitialise_module();
    page->voir_dossier_polices(polices_manu::menu_voir_ordinateur);
    page->voir_dossier_polices(polices_manu::menu_voir_ordinateur_quorvane);
    EXPECT_TRUE(m->dossiers_ouverts.isEmpty());
    EXPECT_EQ(m->questions(),
              (QStringList{QStringLiteral("message: For indeterminate reason, the computer's library font folder is "
                                          "inaccessible.\n\nThe operation is canceled."),
                           QStringLiteral("message: To create a Quorvane subfolder in the computer's fonts folder, "
                                          "start Quorvane in an administration session.\n\nYou can also save barcode "
                                          "fonts as files and install them at your convenience and on your own.")}));
    // The menu's view items reach the same views.
    m->dlg.questions.clear();
    choisis({QStringLiteral("View the folder"), QStringLiteral("user")});
    EXPECT_EQ(m->dossiers_ouverts, QStringList{m->e.utilisateur});
}

TEST_F(PolicesManu, ClickOnAFolderRowTogglesItWithoutTouchingTheSelection)
{
    page->maj_depuis(ui::genre_maj::init);
    QTreeWidget* lb = page->lb_polices;
    auto centre = [lb](QTreeWidgetItem* i) {
        lb->doItemsLayout();
        lb->scrollToItem(i);
        return lb->visualItemRect(i).center();
    };
    QTreeWidgetItem* code39 = lb->topLevelItem(11);
    ASSERT_EQ(code39->text(0), QStringLiteral("Code 39"));
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, centre(code39));
    ASSERT_TRUE(code39->isExpanded());
    EXPECT_FALSE(code39->isSelected());
    ASSERT_EQ(code39->childCount(), 2);
    QTreeWidgetItem* avec = code39->child(0);
    EXPECT_EQ(avec->text(0), QStringLiteral("Code 39, with caption"));
    EXPECT_TRUE(avec->font(0).italic());
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, centre(avec));
    ASSERT_EQ(avec->childCount(), 7);
    EXPECT_EQ(avec->child(0)->text(0), QStringLiteral("C39Q24L"));
    QTreeWidgetItem* police = avec->child(2);
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, centre(police));
    EXPECT_TRUE(police->isSelected());
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, centre(avec));
    EXPECT_FALSE(avec->isExpanded());
    EXPECT_EQ(avec->childCount(), 0);   // closing forgets the rows
    EXPECT_TRUE(lb->selectedItems().isEmpty());
}

TEST_F(PolicesManu, OnlyOneCodingRowStaysOpenAndTheOpenedRowKeepsItsPlace)
{
    page->maj_depuis(ui::genre_maj::init);
    polices_manu::liste_polices* lb = page->lb_polices;
    auto coding = [lb](const QString& t) {
        for (int k = 0; k < lb->topLevelItemCount(); ++k)
            if (lb->topLevelItem(k)->text(0) == t)
                return lb->topLevelItem(k);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    QTreeWidgetItem* code39 = coding(QStringLiteral("Code 39"));
    code39->setExpanded(true);
    code39->child(0)->setExpanded(true);
    lb->definit_premiere_visible(20);
    QTreeWidgetItem* msi = coding(QStringLiteral("MSI"));
    const int avant = lb->lignes_visibles().indexOf(msi) - lb->premiere_visible();
    ASSERT_EQ(avant, 8);   // on screen, below the open group
    msi->setExpanded(true);
    EXPECT_FALSE(code39->isExpanded());
    EXPECT_EQ(code39->childCount(), 0);
    EXPECT_EQ(lb->lignes_visibles().indexOf(msi) - lb->premiere_visible(), avant);

    // A caption group opened beside another of the same coding leaves both open.
    msi->child(0)->setExpanded(true);
    msi->child(1)->setExpanded(true);
    EXPECT_TRUE(msi->child(0)->isExpanded());
    EXPECT_TRUE(msi->child(1)->isExpanded());

    // Rows that open straight onto fonts.
    const std::pair<const char*, const char*> directs[] = {
        {"CIP 39", "C39Q24L"}, {"PZN", "C39Q12N"}, {"ITF 14", "ItfQ75N"}, {"ISBN", "EanQ30L"}, {"CIP HR", "E25Q24L"}};
    for (const auto& [texte, premiere] : directs) {
        QTreeWidgetItem* r = coding(QLatin1String(texte));
        r->setExpanded(true);
        ASSERT_GT(r->childCount(), 0) << texte;
        EXPECT_EQ(r->child(0)->text(0), QLatin1String(premiere)) << texte;
        EXPECT_FALSE(msi->isExpanded());
    }
    QTreeWidgetItem* ean8 = coding(QStringLiteral("Ean 8"));
    ean8->setExpanded(true);
    EXPECT_EQ(ean8->child(0)->text(0), QStringLiteral("Ean 13 and 8, standard caption"));
}

TEST_F(PolicesManu, PoliceBroadcastRefreshesStatusesInPlace)
{
    page->maj_depuis(ui::genre_maj::init);
    QTreeWidgetItem* cip = page->lb_polices->topLevelItem(2);
    cip->setExpanded(true);
    cip->child(1)->setSelected(true);
    EXPECT_EQ(cip->child(1)->text(2), QStringLiteral("not installed"));
    ASSERT_TRUE(m->e.depose(QStringLiteral("C39Q30L"), m->e.utilisateur + QStringLiteral("/Quorvane")));
    page->montrer();
    EXPECT_EQ(cip->child(1)->text(2), QStringLiteral("Quorvane user folder"));
    EXPECT_TRUE(cip->isExpanded());
    EXPECT_TRUE(cip->child(1)->isSelected());
}

TEST_F(PolicesManu, ListingSettingAndWhyAndUnselectAll)
{
    preferences::dictionnaire_parametres().clear();
    preferences::dictionnaire_parametres().insert(QStringLiteral("polices_manu_popup_lister_par"), QStringLiteral("1"));
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_EQ(page->popup_lister_par->currentText(), QStringLiteral("names"));
    EXPECT_EQ(page->lb_polices->topLevelItemCount(), 141);
    preferences::dictionnaire_parametres().insert(QStringLiteral("polices_manu_popup_lister_par"), QStringLiteral("7"));
    page->import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::importe);
    EXPECT_EQ(page->popup_lister_par->currentText(), QStringLiteral("names"));
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    EXPECT_EQ(preferences::dictionnaire_parametres().value(QStringLiteral("polices_manu_popup_lister_par")),
              QStringLiteral("1"));

    choisis({QStringLiteral("Why are the items above disabled?")});
    selectionne({QStringLiteral("EanQ48G")});
    choisis({QStringLiteral("Unselect all")});
    EXPECT_TRUE(page->lb_polices->selectedItems().isEmpty());
    page->popup_lister_par->setCurrentIndex(0);
    page->maj_depuis(ui::genre_maj::pref);
    choisis({QStringLiteral("Why are the items above disabled?")});
    ASSERT_EQ(m->dlg.questions.size(), 2);
    EXPECT_EQ(m->dlg.questions[0].msg, QStringLiteral("Because you must first select one or more fonts."));
    EXPECT_TRUE(m->dlg.questions[1].msg.startsWith(QStringLiteral("Because you must first deploy")));
    preferences::dictionnaire_parametres().clear();
}

// Each listing row chosen from the keyboard lists the fonts its own way and explains the disabled
// items its own way; the settings store the row.
TEST_F(PolicesManu, EachListingRowListsAndExplainsItsOwnWay)
{
    struct cas {
        const char* ligne;
        int touches_bas;
        int lignes;   // top-level rows
        bool a_ouvrir;
        const char* premiere;
        const char* pourquoi;
        const char* reglage;   // what the settings store
    };
    const cas table[] = {
        {.ligne = "names", .touches_bas = 1, .lignes = 141, .a_ouvrir = false, .premiere = "C128Q24A",
         .pourquoi = "Because you must first select one or more fonts.", .reglage = "1"},
        {.ligne = "codings", .touches_bas = 0, .lignes = 23, .a_ouvrir = true, .premiere = "APB",
         .pourquoi = "Because you must first deploy the barcode font list:", .reglage = "0"},
    };
    page->maj_depuis(ui::genre_maj::init);
    for (const cas& c : table) {
        SCOPED_TRACE(c.ligne);
        essais::choisit_ligne_au_clavier(page->popup_lister_par, c.touches_bas);
        ASSERT_EQ(page->popup_lister_par->currentText(), QString::fromLatin1(c.ligne));
        ASSERT_EQ(page->lb_polices->topLevelItemCount(), c.lignes);
        EXPECT_EQ(page->lb_polices->topLevelItem(0)->text(0), QString::fromLatin1(c.premiere));
        EXPECT_EQ(page->lb_polices->rootIsDecorated(), c.a_ouvrir);
        EXPECT_EQ(page->focusWidget(), page->lb_polices) << "the list takes the keyboard";
        m->dlg.questions.clear();
        choisis({QStringLiteral("Why are the items above disabled?")});
        ASSERT_EQ(m->dlg.questions.size(), 1);
        EXPECT_TRUE(m->dlg.questions[0].msg.startsWith(QString::fromLatin1(c.pourquoi)))
            << m->dlg.questions[0].msg.toStdString();
        preferences::dictionnaire_parametres().clear();
        page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
        EXPECT_EQ(preferences::dictionnaire_parametres().value(QStringLiteral("polices_manu_popup_lister_par")),
                  QString::fromLatin1(c.reglage));
    }
    preferences::dictionnaire_parametres().clear();
}

TEST_F(PolicesManu, SelectingANamedFontSwitchesToNames)
{
    page->maj_depuis(ui::genre_maj::init);
    page->affiche_polices_avec_une_selectionnee(QStringLiteral("MsiQ60N"));
    EXPECT_EQ(page->popup_lister_par->currentText(), QStringLiteral("names"));
    const QList<QTreeWidgetItem*> sel = page->lb_polices->selectedItems();
    ASSERT_EQ(sel.size(), 1);
    EXPECT_EQ(sel[0]->text(0), QStringLiteral("MsiQ60N"));
    EXPECT_EQ(page->lb_polices->lignes_visibles().indexOf(sel[0]), page->lb_polices->premiere_visible());
    page->affiche_polices_avec_une_selectionnee(QStringLiteral("Nothing12X"));
    EXPECT_TRUE(page->lb_polices->selectedItems().isEmpty());
}

TEST_F(PolicesManu, ContextualMenuKeepsTheSelectionAndNamesTheRowFolder)
{
    par_noms();
    selectionne({QStringLiteral("E25Q24L")});
    choisis({QStringLiteral("Install selected font in the folder"), QStringLiteral("Quorvane computer")});
    selectionne({QStringLiteral("E25Q12N"), QStringLiteral("E25Q24L")});
    QTreeWidgetItem* r = ligne(QStringLiteral("E25Q24L"));
    page->lb_polices->scrollToItem(r);
    const QPoint p = page->lb_polices->visualItemRect(r).center();
    m->a_choisir = {QStringLiteral("View the folder Quorvane computer")};
    QTest::mousePress(page->lb_polices->viewport(), Qt::RightButton, {}, p);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, page->lb_polices->viewport()->mapToGlobal(p));
    QCoreApplication::sendEvent(page->lb_polices->viewport(), &menu);
    EXPECT_EQ(page->lb_polices->selectedItems().size(), 2);
    EXPECT_EQ(essais_polices::textes(m->menu_vu).first(), QStringLiteral("Install 1 font out of the 2 selected in the folder"));
    EXPECT_EQ(m->dossiers_ouverts, QStringList{m->e.ordinateur() + QStringLiteral("/Quorvane")});
}

// A named pipe in a folder that fontconfig searches: fontconfig opens every file of such a folder
// without O_NONBLOCK, and would wait on the pipe for ever. Whatever folder holds it, installing a
// font and uninstalling every font from the page, and listing the fonts, never open it; the report
// of an install that the pipe stands in the way of names it, what it is and what to do.
TEST_F(PolicesManu, ANamedPipeInAFontFolderIsNeverOpenedAndTheReportNamesIt)
{
    const QString U = m->e.utilisateur, UQ = U + QStringLiteral("/Quorvane"), C = m->e.ordinateur(),
                  CQ = C + QStringLiteral("/Quorvane"), autre = m->e.racine + QStringLiteral("/autre");
    const QString echec = QStringLiteral("An error seems to have occurred while installing a font!\n\n");
    // The font's file written beside the pipe, in a folder then left out of the font list.
    const auto ecarte = [](const QString& fichier, const QString& tube) {
        return QStringLiteral("The font file \"") + fichier + QStringLiteral("\" was written, but its folder also holds a named pipe, \"")
            + tube
            + QStringLiteral("\": fontconfig opens every file of the folders it searches and could wait for ever on "
                             "this one, so the folder is left out of the font list and the font \"C39Q24L\" is not "
                             "active on this computer. Remove the named pipe, then install the font again.");
    };
    const struct {
        const char* nom;
        QString tube;
        const char* lieu;      // the install item
        const char* statut;    // shown for the font once installed
        QString rapport;       // "" for a font installed
    } cas[] = {
        {"beside the font, in the user folder", U + QStringLiteral("/C39Q12N.ttf"), "user", "not installed",
         echec + ecarte(U + QStringLiteral("/C39Q24L.ttf"), U + QStringLiteral("/C39Q12N.ttf"))},
        {"in the font file's own place", U + QStringLiteral("/C39Q24L.ttf"), "user", "not installed",
         echec + QStringLiteral("In \"") + U
             + QStringLiteral("\", a named pipe named \"C39Q24L.ttf\" stands where the font file of \"C39Q24L\" goes: "
                              "nothing was written there. Remove the named pipe, then install the font again.")},
        {"in the Quorvane user subfolder", UQ + QStringLiteral("/Autre.otf"), "Quorvane user", "not installed",
         echec + ecarte(UQ + QStringLiteral("/C39Q24L.ttf"), UQ + QStringLiteral("/Autre.otf"))},
        {"in the computer font folder", C + QStringLiteral("/C39Q12N.ttf"), "computer", "not installed",
         echec + ecarte(C + QStringLiteral("/C39Q24L.ttf"), C + QStringLiteral("/C39Q12N.ttf"))},
        {"in the user folder, the font going into its Quorvane subfolder", U + QStringLiteral("/C39Q12N.ttf"),
         "Quorvane user", "Quorvane user folder", QString()},
        {"in a folder fontconfig searches that is not ours", autre + QStringLiteral("/Autre.ttf"), "user",
         "user folder", QString()},
    };
    par_noms();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const QString& d : {U, C, autre}) {
            QDir(d).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(d));
        }
        ASSERT_TRUE(QDir().mkpath(UQ));
        // A font installed elsewhere, listed then uninstalled beside the pipe.
        ASSERT_TRUE(m->e.depose(QStringLiteral("CodQ12N"), CQ));
        essais::tube_guette tube(c.tube);
        ASSERT_TRUE(tube.valide());

        page->montrer();
        EXPECT_EQ(statut_affiche(QStringLiteral("CodQ12N")), QStringLiteral("Quorvane computer folder"));
        m->dlg.questions.clear();
        selectionne({QStringLiteral("C39Q24L")});
        choisis({QStringLiteral("Install selected font in the folder"), QLatin1String(c.lieu)});
        ASSERT_TRUE(QTest::qWaitFor([this] { return libre(); }, 10000));
        ASSERT_FALSE(m->dlg.questions.isEmpty());
        const QString& rapport = m->dlg.questions.last().msg;
        if (c.rapport.isEmpty())
            EXPECT_TRUE(rapport.startsWith(QStringLiteral("Installation done!"))) << rapport.toStdString();
        else
            EXPECT_EQ(rapport.toStdString(), c.rapport.toStdString());
        EXPECT_EQ(statut_affiche(QStringLiteral("C39Q24L")), QLatin1String(c.statut));
        // The pipe is left where it is.
        EXPECT_TRUE(QFileInfo(c.tube).exists() && !QFileInfo(c.tube).isFile());

        m->dlg.questions.clear();
        choisis({QStringLiteral("Uninstall all Quorvane fonts")});
        EXPECT_FALSE(QFile::exists(CQ + QStringLiteral("/CodQ12N.ttf")));
        EXPECT_EQ(statut_affiche(QStringLiteral("CodQ12N")), QStringLiteral("not installed"));
        EXPECT_EQ(statut_affiche(QStringLiteral("C39Q24L")), QStringLiteral("not installed"));
        EXPECT_TRUE(libre());
        tube.arrete();
        EXPECT_EQ(tube.lecteurs(), 0) << "the named pipe was opened";
    }
}
