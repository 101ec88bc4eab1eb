// The drag picture drawn ahead on a thread of its own: whatever the order of requests, a drag
// gets the picture of the output it starts from, pixel for pixel the one drawn on the spot.
#include "dessin_drag_fond.h"
#include "etat_sortie.h"

#include "polices_mesurees.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace w_sorties_fonctions;

namespace {

// A request for `n` characters of a Code 128 font (or the text font without the library).
dessin_drag_fond::requete requete_de(int n, QChar premier)
{
    static const QString famille = polices_mesurees::charge_police(QStringLiteral("C128Q36N"));
    dessin_drag_fond::requete r;
    for (int i = 0; i < n; ++i)
        r.chaine += QChar(premier.unicode() + i % 40);
    r.type = famille.isEmpty() ? dessin_code_barres::police_absente : dessin_code_barres::police_cb;
    r.nom_police = famille;
    r.corps = 108;
    r.surlignage = QColor(0x30, 0x60, 0xC0);
    r.plafond = QSize(1440, 900);
    return r;
}

// The drawing threads of the process (they carry its name).
int fils_de_dessin()
{
    int n = 0;
    const QString taches = QStringLiteral("/proc/self/task");
    for (const QString& t : QDir(taches).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(taches + u'/' + t + QStringLiteral("/comm"));
        n += f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "dessin_drag";
    }
    return n;
}

} // namespace

TEST(DragPictureDrawnAhead, EachRequestGetsItsOwnPictureWhateverCameAfter)
{
    polices_mesurees::application();
    dessin_drag_fond d;
    std::vector<dessin_drag_fond::requete> r;
    for (int i = 0; i < 4; ++i)
        r.push_back(requete_de(600 + 50 * i, QChar(u'!' + i)));
    const QImage attendue = dessin_drag_fond::dessine(r[2]);
    ASSERT_FALSE(attendue.isNull());

    // Requests in a row: the newest is drawn by the thread, an older one here.
    const uint64_t n0 = d.demande(r[0]);
    const uint64_t n1 = d.demande(r[1]);
    const uint64_t n2 = d.demande(r[2]);
    EXPECT_EQ(d.prend(n2, r[2]), attendue);
    EXPECT_EQ(d.prend(n2, r[2]), attendue);   // taken again: the same picture
    EXPECT_EQ(d.prend(n0, r[0]), dessin_drag_fond::dessine(r[0]));
    EXPECT_EQ(d.prend(n1, r[1]), dessin_drag_fond::dessine(r[1]));

    // Many changes while the thread draws: the last one's picture comes.
    uint64_t n = 0;
    for (int i = 0; i < 40; ++i)
        n = d.demande(r[std::size_t(i % 4)]);
    EXPECT_EQ(d.prend(n, r[3]), dessin_drag_fond::dessine(r[3]));

    // Stopped with a request pending: taken without waiting for a thread that is gone.
    const uint64_t n_arret = d.demande(r[1]);
    d.arrete();
    EXPECT_EQ(d.prend(n_arret, r[1]), dessin_drag_fond::dessine(r[1]));
    // And a later request starts it again.
    const uint64_t n_reprise = d.demande(r[2]);
    EXPECT_EQ(d.prend(n_reprise, r[2]), attendue);
}

// The windows' drawing thread lives no longer than the application: joined when it goes, started
// again by a request under the next one. Run in a process of its own, whose application goes.
TEST(DragPictureDrawnAhead, WindowsThreadEndsWithTheApplication)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto deux_applications = [] {
        static int argc = 1;
        static char nom[] = "test_ui_output";
        static char* argv[] = {nom, nullptr};
        for (int tour = 0; tour < 2; ++tour) {
            if (!QCoreApplication::instance())
                new QApplication(argc, argv);
            const dessin_drag_fond::requete r = requete_de(300, QChar(u'A'));
            const uint64_t n = dessin_en_fond().demande(r);
            if (dessin_en_fond().prend(n, r).isNull())
                return 1;
            if (fils_de_dessin() != 1)
                return 2;
            delete QCoreApplication::instance();
            if (fils_de_dessin() != 0)
                return 3;
        }
        return 0;
    };
    EXPECT_EXIT(std::exit(deux_applications()), ::testing::ExitedWithCode(0), "");
}
