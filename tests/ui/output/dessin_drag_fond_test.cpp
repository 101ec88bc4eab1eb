// The drag picture drawn ahead on a thread of its own: whatever the order of requests, a drag
// gets the picture of the output it starts from, pixel for pixel the one drawn on the spot.
#include "dessin_drag_fond.h"

#include "polices_mesurees.h"

#include <gtest/gtest.h>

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
