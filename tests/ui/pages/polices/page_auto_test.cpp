// The automatic font page: its change rules with and without rights, the description of the
// current font, the silent settings exchange, and the uninstall at quit against real folders.
#include "monde_polices.h"

#include "quorvane/core/globales_generiques.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/core/preferences.h"
#include "quorvane/fonts/widgets/w_polices.h"
#include "quorvane/tests/support/tube_guette.h"

#include <QComboBox>
#include "quorvane/ui/widgets/etiquettes.h"
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace polices_fonctions;
using essais_polices::monde;

namespace {

class PolicesAuto : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = std::make_unique<monde>();
        ASSERT_TRUE(m->e.ecrit_bibliotheque());
        page = new csp_polices_auto;
        page->ouvre();
    }
    void TearDown() override
    {
        delete page;
        polices_auto::voisins() = {};
        preferences::dictionnaire_parametres().clear();
        m.reset();
    }
    std::unique_ptr<monde> m;
    csp_polices_auto* page = nullptr;
};

} // namespace

TEST_F(PolicesAuto, StartsOnRowZeroEverywhere)
{
    EXPECT_EQ(page->statut_lancement, statut_ne_pas_installer);
    EXPECT_EQ(page->statut_fonctionnement_installer, statut_ne_pas_installer);
    EXPECT_FALSE(page->statut_fonctionnement_desinstaller);
    EXPECT_EQ(page->gb_lancement->title(), QStringLiteral("At the launch of Quorvane"));
    EXPECT_EQ(page->popup_fermeture->currentIndex(), 0);
    EXPECT_EQ(polices_auto::choix_courants().statut_lancement, statut_ne_pas_installer);
    // The page's text and its ten controls, then the output windows' own steps.
    ASSERT_GT(page->messages_formation().size(), 11);
    EXPECT_EQ(page->controles_formation().value(10), static_cast<QWidget*>(page->lien_creer_unit));
    EXPECT_TRUE(page->messages_formation()[0].startsWith(QStringLiteral("This screen allows you to automatically")));
    EXPECT_TRUE(m->dlg.questions.isEmpty());
}

TEST_F(PolicesAuto, InstallRowsFollowTheRights)
{
    // The caption pressed when a dialog comes; nullptr: the keyboard.
    constexpr const char* vers_utilisateur = "Install in user folder";
    constexpr const char* ne_pas_installer = "Do not install";
    constexpr const char* clavier = nullptr;
    const struct {
        int64_t droits;
        int ligne;
        const char* reponse_dialogue;
        bool question;
        int ligne_finale;
        int64_t valeur;
    } cas[] = {
        {droits_tous, 1, nullptr, false, 1, statut_ordinateur_quorvane},
        {droits_tous, 3, nullptr, false, 3, statut_ordinateur},
        {droits_utilisateur, 2, nullptr, false, 2, statut_utilisateur_quorvane},
        {droits_utilisateur, 4, nullptr, false, 4, statut_utilisateur},
        {droits_utilisateur, 3, vers_utilisateur, true, 4, statut_utilisateur},
        {droits_utilisateur, 1, vers_utilisateur, true, 2, statut_utilisateur_quorvane},
        {droits_utilisateur, 3, ne_pas_installer, true, 0, statut_ne_pas_installer},
        // A dialog closed from the keyboard keeps the default button's answer.
        {droits_utilisateur, 1, clavier, true, 0, statut_ne_pas_installer},
    };
    for (QComboBox* popup : {page->popup_lancement, page->popup_fonctionnement_installer}) {
        for (const auto& c : cas) {
            SCOPED_TRACE(popup->objectName().toStdString() + " row " + std::to_string(c.ligne) + " rights "
                         + std::to_string(c.droits) + " answer " + (c.reponse_dialogue ? c.reponse_dialogue : "keyboard"));
            popup->setCurrentIndex(0);
            m->dlg.questions.clear();
            module().droits_polices = c.droits;
            m->dlg.a_venir = {c.reponse_dialogue ? ui::alerte_factice::clic(QString::fromUtf8(c.reponse_dialogue))
                                                 : ui::alerte_factice::reponse{}};
            popup->setCurrentIndex(c.ligne);
            EXPECT_EQ(m->dlg.questions.size(), c.question ? 1 : 0);
            if (c.question) {
                EXPECT_EQ(m->dlg.questions[0].msg,
                          QStringLiteral("Installing fonts in computer folder requires Quorvane to run in a session "
                                         "with administrative right, which is not currently the case."));
                EXPECT_EQ(m->dlg.questions[0].choix, (QStringList{QStringLiteral("Do not install"), QStringLiteral("Install in user folder")}));
            }
            EXPECT_EQ(popup->currentIndex(), c.ligne_finale);
            const int64_t valeur = popup == page->popup_lancement ? page->statut_lancement
                                                                  : page->statut_fonctionnement_installer;
            EXPECT_EQ(valeur, c.valeur);
        }
    }
    page->popup_lancement->setCurrentIndex(4);
    EXPECT_EQ(page->gb_lancement->title(), QStringLiteral("At the launch of Quorvane, if it is not installed"));
    EXPECT_EQ(polices_auto::choix_courants().statut_lancement, statut_utilisateur);
}

TEST_F(PolicesAuto, UninstallChoicesWarnWithoutRightsAndStay)
{
    const QString avertissement = QStringLiteral("message: Quorvane not running in an administrative session, only "
                                                 "fonts installed in the user folder can be deleted!");
    module().droits_polices = droits_utilisateur;
    page->popup_fonctionnement_desinstaller->setCurrentIndex(1);
    EXPECT_TRUE(page->statut_fonctionnement_desinstaller);
    page->popup_fonctionnement_desinstaller->setCurrentIndex(0);
    EXPECT_FALSE(page->statut_fonctionnement_desinstaller);
    page->popup_fermeture->setCurrentIndex(2);
    page->popup_fermeture->setCurrentIndex(0);
    page->popup_fermeture->setCurrentIndex(1);
    EXPECT_EQ(page->popup_fermeture->currentIndex(), 1);
    EXPECT_EQ(m->questions(), (QStringList{avertissement, avertissement, avertissement}));

    m->dlg.questions.clear();
    module().droits_polices = droits_tous;
    page->popup_fonctionnement_desinstaller->setCurrentIndex(1);
    page->popup_fermeture->setCurrentIndex(2);
    EXPECT_TRUE(m->dlg.questions.isEmpty());
}

TEST_F(PolicesAuto, RestoredRowsApplyTheRulesSilently)
{
    auto& d = preferences::dictionnaire_parametres();
    const auto remplit = [&d] {
        d.clear();
        d.insert(QStringLiteral("polices_auto_popup_lancement"), QStringLiteral("3"));
        d.insert(QStringLiteral("polices_auto_popup_fonctionnement_installer"), QStringLiteral("1"));
        d.insert(QStringLiteral("polices_auto_popup_fonctionnement_desinstaller"), QStringLiteral("1"));
        d.insert(QStringLiteral("polices_auto_popup_fermeture"), QStringLiteral("2"));
    };
    module().droits_polices = droits_utilisateur;
    remplit();
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_TRUE(m->dlg.questions.isEmpty());
    EXPECT_EQ(page->popup_lancement->currentIndex(), 0);
    EXPECT_EQ(page->statut_lancement, statut_ne_pas_installer);
    EXPECT_EQ(page->popup_fonctionnement_installer->currentIndex(), 0);
    EXPECT_TRUE(page->statut_fonctionnement_desinstaller);
    EXPECT_EQ(page->popup_fermeture->currentIndex(), 2);
    EXPECT_EQ(globales_generiques::Changement_interne.load(), 0);

    module().droits_polices = droits_tous;
    remplit();
    page->import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::importe);
    EXPECT_EQ(page->statut_lancement, statut_ordinateur);
    EXPECT_EQ(page->statut_fonctionnement_installer, statut_ordinateur_quorvane);

    // Rows outside a pop-up's range leave it as it is.
    d.clear();
    d.insert(QStringLiteral("polices_auto_popup_lancement"), QStringLiteral("5"));
    d.insert(QStringLiteral("polices_auto_popup_fonctionnement_desinstaller"), QStringLiteral("2"));
    page->import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::importe);
    EXPECT_EQ(page->popup_lancement->currentIndex(), 3);
    EXPECT_EQ(page->popup_fonctionnement_desinstaller->currentIndex(), 1);

    d.clear();
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    EXPECT_EQ(d.value(QStringLiteral("polices_auto_popup_lancement")), QStringLiteral("3"));
    EXPECT_EQ(d.value(QStringLiteral("polices_auto_popup_fermeture")), QStringLiteral("2"));
}

TEST_F(PolicesAuto, DescriptionOfTheCurrentFont)
{
    EXPECT_EQ(polices_auto::description_police(QStringLiteral("Code 128"), 24, QStringLiteral("automatic, standard"), true),
              QStringLiteral("Coding Code 128, TrueType/OpenType technology, nominal size 24, caption automatic "
                             "standard"));
    EXPECT_EQ(polices_auto::description_police(QStringLiteral("EAN 13"), 36,
                                               QStringLiteral("may be added using a classic font"), false),
              QStringLiteral("Coding EAN 13, TrueType/OpenType technology, nominal size 36, without caption"));
    EXPECT_TRUE(polices_auto::description_police(QString(), 1, QStringLiteral("a, b, c"), true).endsWith(
        QStringLiteral("caption a b, c")));

    int montree = -1;
    auto& v = polices_auto::voisins();
    v.nom_codage = [] { return QStringLiteral("ITF 14"); };
    v.corps_nominal = [] { return int64_t{120}; };
    v.texte_legende = [] { return QStringLiteral("without"); };
    v.avec_legende = [] { return false; };
    v.w_sortie_montrer = [&montree](int64_t p) { montree = static_cast<int>(p); };
    int64_t stade = 3;
    ui::hote().stade_lancement = [&stade] { return stade; };
    page->montrer();
    EXPECT_TRUE(page->label_objectif->text().isEmpty());
    EXPECT_EQ(montree, -1);
    stade = 4;
    page->montrer();
    EXPECT_EQ(page->label_objectif->text(),
              QStringLiteral("Coding ITF 14, TrueType/OpenType technology, nominal size 120, without caption"));
    EXPECT_EQ(montree, 8);
    EXPECT_EQ(globales_generiques::Changement_interne.load(), 0);
}

TEST_F(PolicesAuto, QuitUninstallsAsChosen)
{
    w_polices::instance().duree_minimale = 0;
    for (const QString& n : {QStringLiteral("C128Q24C"), QStringLiteral("C128Q30C"), QStringLiteral("EanQ36L")})
        ASSERT_TRUE(m->e.depose(n, m->e.utilisateur));
    ASSERT_TRUE(m->e.depose(QStringLiteral("MsiQ24L"), m->e.racine + QStringLiteral("/autre")));
    maj_t_polices_actives();
    page->maj_police_courante(QStringLiteral("C128Q30C"));
    EXPECT_EQ(page->tf_police_courante->text(), QStringLiteral("C128Q30C"));

    page->maj_depuis(ui::genre_maj::quit);   // row 0: nothing
    EXPECT_EQ(QDir(m->e.utilisateur).entryList(QDir::Files).size(), 3);

    page->popup_fermeture->setCurrentIndex(1);
    page->maj_depuis(ui::genre_maj::quit);
    EXPECT_EQ(QDir(m->e.utilisateur).entryList(QDir::Files), QStringList{QStringLiteral("C128Q30C.ttf")});
    // A font that is not in our places stays.
    EXPECT_TRUE(QFile::exists(m->e.racine + QStringLiteral("/autre/MsiQ24L.ttf")));

    page->popup_fermeture->setCurrentIndex(2);
    page->maj_depuis(ui::genre_maj::quit);
    EXPECT_TRUE(QDir(m->e.utilisateur).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(w_polices::instance().isHidden());

    // Other broadcasts change nothing.
    page->maj_depuis(ui::genre_maj::init);
    page->maj_depuis(ui::genre_maj::pref);
    EXPECT_EQ(page->popup_fermeture->currentIndex(), 2);
}

// The uninstall at quit beside a named pipe in the user font folder: the fonts of the other places
// go, and nothing opens the pipe (fontconfig would wait on it for ever, and the quit with it).
TEST_F(PolicesAuto, QuitUninstallBesideANamedPipeNeverOpensIt)
{
    w_polices::instance().duree_minimale = 0;
    const QString UQ = m->e.utilisateur + QStringLiteral("/Quorvane");
    ASSERT_TRUE(m->e.depose(QStringLiteral("C128Q24C"), UQ));
    ASSERT_TRUE(m->e.depose(QStringLiteral("EanQ36L"), m->e.ordinateur()));
    essais::tube_guette tube(m->e.utilisateur + QStringLiteral("/C128Q30C.ttf"));
    ASSERT_TRUE(tube.valide());
    maj_t_polices_actives();
    EXPECT_EQ(retourne_statut_police(QStringLiteral("C128Q24C")), statut_utilisateur_quorvane);
    EXPECT_EQ(retourne_statut_police(QStringLiteral("EanQ36L")), statut_ordinateur);
    page->maj_police_courante(QStringLiteral("C128Q30C"));
    page->montrer();

    page->popup_fermeture->setCurrentIndex(2);
    page->maj_depuis(ui::genre_maj::quit);
    EXPECT_TRUE(QDir(UQ).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(m->e.ordinateur()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(w_polices::instance().isHidden());
    tube.arrete();
    EXPECT_EQ(tube.lecteurs(), 0) << "the named pipe was opened";
}
