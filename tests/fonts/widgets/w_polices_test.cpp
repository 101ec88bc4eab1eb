#include "../environnement_polices.h"
#include "quorvane/fonts/widgets/w_polices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

using namespace polices_fonctions;
using essai_polices::environnement;

namespace {

void application()
{
    static int argc = 1;
    static char nom[] = "test_fonts_widgets";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = QCoreApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// Fonts installed through the module into the places given.
void installe(environnement& e, const QList<QPair<QString, enum_polices_statut>>& polices)
{
    QStringList noms;
    for (const auto& p : polices)
        noms << p.first;
    ASSERT_TRUE(e.ecrit_bibliotheque(noms));
    for (const auto& [nom, lieu] : polices)
        installe_police(nom, lieu, depuis_creer_un);
    e.j = {};
}

class FenetrePolices : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        w().duree_minimale = 6;   // a tenth of a second
        w_polices::police_courante = [this] { return courante; };
    }
    static w_polices& w() { return w_polices::instance(); }
    QString courante;
};

} // namespace

TEST_F(FenetrePolices, NothingInstalledShowsNothing)
{
    environnement e;
    module().droits_polices = droits_tous;
    w().desinstalle_tout(false);
    EXPECT_TRUE(w().t_noms.isEmpty());
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(w().tempo, 0);
    EXPECT_TRUE(e.j.diffusions.isEmpty());
}

TEST_F(FenetrePolices, UninstallsEverythingTheAccountMayRemove)
{
    struct cas {
        int64_t droits;
        bool sauf_courante;
        int maximum;
        QStringList restent;   // still installed afterwards
    };
    const std::vector<cas> lignes = {
        {droits_tous, false, 5, {}},
        {droits_utilisateur, false, 3, {"C39Q24N", "CodQ24L"}},   // computer places stay
        {droits_tous, true, 4, {"MsiQ12N"}},                      // the current font stays
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(testing::Message() << c.droits << " " << c.sauf_courante);
        environnement e;
        installe(e, {{"C39Q12N", statut_utilisateur}, {"C39Q18N", statut_utilisateur},
                     {"MsiQ12N", statut_utilisateur_quorvane}, {"C39Q24N", statut_ordinateur},
                     {"CodQ24L", statut_ordinateur_quorvane}});
        module().droits_polices = c.droits;
        courante = QStringLiteral("msiq12n");   // compared without regard to case
        const int64_t debut = w_polices::ticks();
        w().desinstalle_tout(c.sauf_courante);
        EXPECT_GE(w_polices::ticks() - debut, w().duree_minimale);
        EXPECT_EQ(w().pb_polices()->maximum(), c.maximum);
        EXPECT_EQ(w().pb_polices()->value(), c.maximum);
        EXPECT_EQ(w().t_noms.size(), c.maximum);
        EXPECT_FALSE(w().isVisible());
        EXPECT_EQ(w().tempo, 0);
        EXPECT_TRUE(e.j.messages.isEmpty());
        maj_t_polices_actives();
        QStringList restent = module().t_noms_polices_actives;
        restent.sort();
        EXPECT_EQ(restent, c.restent);
    }
}

TEST_F(FenetrePolices, UserRightsWithFontsOnlyInTheComputerPlacesShowNothing)
{
    environnement e;
    installe(e, {{"C39Q24N", statut_ordinateur}, {"CodQ24L", statut_ordinateur_quorvane}});
    module().droits_polices = droits_utilisateur;
    w().desinstalle_tout(false);
    EXPECT_EQ(w().nb_ordi + w().nb_ordi_QV, 2);
    EXPECT_TRUE(w().t_noms.isEmpty());
    EXPECT_EQ(w().tempo, 0);
    EXPECT_TRUE(e.j.diffusions.isEmpty());
}

TEST_F(FenetrePolices, ShowsItsMessageInBoldRedWhileItWorks)
{
    environnement e;
    installe(e, {{"C39Q12N", statut_utilisateur}});
    module().droits_polices = droits_tous;
    QString texte;
    bool visible = false;
    QFont police;
    QColor couleur;
    // Seen from inside the uninstallation, while the window is up.
    services().maj_depuis_police = [&] {
        texte = w().label_message()->text();
        police = w().label_message()->font();
        couleur = w().label_message()->palette().color(QPalette::WindowText);
        visible = w().isVisible();
    };
    w().desinstalle_tout(false);
    EXPECT_TRUE(visible);
    EXPECT_EQ(texte, QStringLiteral("Operation in progress on barcode fonts!\n\nAccording to the "
                                    "choice made in the tab \"Manage barcode fonts automatically\", "
                                    "barcode fonts are being uninstalled. Please wait!"));
    EXPECT_TRUE(police.bold());
    EXPECT_EQ(couleur, QColor(0x8C, 0x07, 0x36));
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Quorvane"));
    EXPECT_EQ(w().size(), QSize(480, 155));
    EXPECT_FALSE(w().windowFlags() & Qt::WindowCloseButtonHint);
}

// The window has no close box: the window system's close request is refused while it works.
TEST_F(FenetrePolices, RefusesTheWindowSystemsClose)
{
    environnement e;
    installe(e, {{"C39Q12N", statut_utilisateur}});
    module().droits_polices = droits_tous;
    bool acceptee = true, visible = false;
    services().maj_depuis_police = [&] {
        QCloseEvent c;
        QSpontaneKeyEvent::setSpontaneous(&c);
        QCoreApplication::instance()->notify(&w(), &c);  // sendEvent would clear the spontaneous mark
        acceptee = c.isAccepted();
        visible = w().isVisible();
    };
    w().desinstalle_tout(false);
    EXPECT_FALSE(acceptee);
    EXPECT_TRUE(visible);
}
