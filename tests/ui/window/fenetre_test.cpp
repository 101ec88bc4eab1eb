// Dropped files, minimising and closing.
#include "support.h"

#include <QCloseEvent>
#include <QMimeData>
#include <QUrl>

using namespace ui;

namespace {

TEST_F(FenetreTest, WhichDroppedFileIsTaken)
{
    const QString txt = ecrit("liste.txt", "1234\n");
    const QString csv = ecrit("liste.CSV", "1234\n");
    const QString etat = ecrit("etat.quorvane", "<quorvane/>");
    const QString autre = ecrit("image.png", "x");
    const QString dossier = tmp.path() + "/dossier.quorvane";
    QDir().mkpath(dossier);
    struct cas {
        int64_t page;
        QString fichier;
        bool pris;
    };
    const cas cas_drops[] = {
        {4, txt, true}, {4, csv, true}, {4, etat, true}, {4, autre, false}, {4, dossier, false},
        {3, txt, false}, {3, csv, false}, {3, etat, true}, {13, etat, true}, {2, autre, false},
        {2, dossier, false}, {2, tmp.path() + "/absent.quorvane", false},
    };
    for (const cas& c : cas_drops) {
        TearDown();
        SetUp();
        ouvre_sur(c.page);
        EXPECT_EQ(w().fi_dropable(c.fichier).isEmpty(), !c.pris) << c.page << " " << c.fichier.toStdString();
        QMimeData d;
        d.setUrls({QUrl::fromLocalFile(c.fichier)});
        EXPECT_EQ(w().fi_dropable(&d).isEmpty(), !c.pris);
    }
    QMimeData texte;
    texte.setText("1234");
    EXPECT_TRUE(w().fi_dropable(&texte).isEmpty());
}

TEST_F(FenetreTest, DroppedTextGoesToTheTranscribeFilePage)
{
    const QString txt = ecrit("liste.txt", "1234\n");
    ouvre_sur(page_trans_fichier);
    w().depose_fichier(txt);
    EXPECT_EQ(sp(4)->journal, QStringList{"drop_fichier " + txt});
    EXPECT_TRUE(hote.erreurs_simples.isEmpty());
}

TEST_F(FenetreTest, DroppedNativeFileGoesToTheServerOnAnyPage)
{
    // Not a state file and not an instructions file: the server reports it.
    const QString etat = ecrit("faux.quorvane", "nothing of ours");
    for (int64_t page : {page_trans_fichier, page_creer_un}) {
        hote.erreurs_simples.clear();
        ouvre_sur(page);
        w().depose_fichier(etat);
        QCoreApplication::processEvents();
        EXPECT_TRUE(sp(4)->journal.isEmpty());
        EXPECT_EQ(hote.erreurs_simples.size(), 1) << page;
        ui::w_main::detruit();
    }
}

TEST_F(FenetreTest, MinimisingTakesTheSecondaryWindowsOnScreen)
{
    QWidget formation_w, sortie_locale, details_w;
    w().inscrit_secondaire(sec_formation, &formation_w);
    w().inscrit_secondaire(sec_sortie_locale, &sortie_locale);
    w().inscrit_secondaire(sec_details, &details_w);
    w().show();
    formation_w.show();
    sortie_locale.show();
    w().minimise();
    EXPECT_TRUE(w().minimisee);
    EXPECT_FALSE(formation_w.isVisible());
    EXPECT_FALSE(sortie_locale.isVisible());
    EXPECT_TRUE(w().secondaire_minimisee(sec_formation));
    EXPECT_FALSE(w().secondaire_minimisee(sec_details));
    // The window stays iconified, never hidden: the task bar brings it back.
    EXPECT_FALSE(w().isHidden());
    EXPECT_EQ(fenetre_affichee(), nullptr);

    w().restore_depuis_minimisee();
    EXPECT_FALSE(w().minimisee);
    EXPECT_TRUE(formation_w.isVisible());
    EXPECT_TRUE(sortie_locale.isVisible());
    EXPECT_FALSE(details_w.isVisible());
    EXPECT_EQ(fenetre_affichee(), &w());
    EXPECT_FALSE(w().secondaire_minimisee(sec_formation));
}

TEST_F(FenetreTest, ClosingTheWindowAsksTheApplicationToQuit)
{
    int demandes = 0;
    voisins_fenetre().quitter_depuis_operateur = [&demandes] { ++demandes; };
    ouvre_sur(page_creer_un);
    w().show();
    w().demande_fermeture();
    QCoreApplication::processEvents();
    EXPECT_EQ(demandes, 1);
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(sp(8)->journal.contains("maj_depuis quit"));
    // The application's quit closes it with the "quit" broadcast, once.
    EXPECT_TRUE(w().close());
    w().ferme_pour_quitter();
    EXPECT_EQ(sp(8)->journal.count("maj_depuis quit"), 1);
    EXPECT_FALSE(w().isVisible());
}

} // namespace
