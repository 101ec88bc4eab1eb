// The compact columns against plain lists, through the changes the page makes: lines of one
// length then of others (the index detailed on the way), lines of 255 bytes and more, edits,
// cuts, columns joined, copies that share their buffers until either side changes, and lines read
// in order from any line; the error mentions as bits across their words.
#include "quorvane/ui/pages/trans_colonne/colonne.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

using namespace trans_colonne;

namespace {

// Every line, read at random and in order from a few starting lines, is the list's.
void meme_contenu(const colonne_textes& c, const QStringList& attendu)
{
    ASSERT_EQ(c.size(), attendu.size());
    qsizetype octets = 0;
    for (qsizetype i = 0; i < attendu.size(); ++i) {
        ASSERT_EQ(c.value(i), attendu[i]) << "line " << i;
        octets += attendu[i].toUtf8().size();
    }
    EXPECT_EQ(c.taille_octets(), octets);
    EXPECT_TRUE(c.octets(attendu.size()).isEmpty());
    for (const qsizetype debut : {qsizetype(0), qsizetype(1), attendu.size() / 3, attendu.size() - 1, attendu.size()}) {
        if (debut < 0)
            continue;
        colonne_textes::lecteur l(c, debut);
        for (qsizetype i = debut; i < attendu.size(); ++i, l.suivante()) {
            ASSERT_EQ(l.position(), i);
            ASSERT_EQ(QString::fromUtf8(l.ligne()), attendu[i]) << "read in order from " << debut << ", line " << i;
        }
        EXPECT_TRUE(l.ligne().isEmpty());
    }
}

QString ligne(int n, char c) { return QString(n, QLatin1Char(c)); }

} // namespace

TEST(CompactStorage, LinesAsTheListsThroughEachChange)
{
    struct etape {
        const char* nom;
        std::function<void(colonne_textes&, QStringList&)> fait;
    };
    const auto ajoute = [](colonne_textes& c, QStringList& l, const QString& v) {
        c.append(v);
        l << v;
    };
    const auto remplace = [](colonne_textes& c, QStringList& l, qsizetype i, const QString& v) {
        c.remplace(i, v);
        l[i] = v;
    };
    const auto tronque = [](colonne_textes& c, QStringList& l, qsizetype n) {
        c.tronque(n);
        l = l.first(std::min(n, l.size()));
    };
    const etape etapes[] = {
        {"a hundred lines of one length", [&](colonne_textes& c, QStringList& l) {
             for (int i = 0; i < 100; ++i)
                 ajoute(c, l, QString::number(400638133393LL + i));
         }},
        {"the same length in another line", [&](colonne_textes& c, QStringList& l) { remplace(c, l, 40, ligne(12, 'x')); }},
        {"a line of another length", [&](colonne_textes& c, QStringList& l) { remplace(c, l, 70, QStringLiteral("\u00e9t\u00e9")); }},
        {"empty lines and long ones", [&](colonne_textes& c, QStringList& l) {
             for (int i = 0; i < 70; ++i)
                 ajoute(c, l, i % 7 == 0 ? QString() : i % 5 == 0 ? ligne(255 + i * 40, 'L') : QString::number(i));
         }},
        {"a long line made short, a short one long", [&](colonne_textes& c, QStringList& l) {
             remplace(c, l, 105, QStringLiteral("court"));
             remplace(c, l, 3, ligne(300, 'y'));
             remplace(c, l, 3, ligne(1000, 'z'));
             remplace(c, l, 101, QString());
         }},
        {"cut within a block", [&](colonne_textes& c, QStringList& l) { tronque(c, l, 130); }},
        {"lines after the cut", [&](colonne_textes& c, QStringList& l) {
             for (int i = 0; i < 40; ++i)
                 ajoute(c, l, i % 9 == 0 ? ligne(256, 'M') : QStringLiteral("n%1").arg(i));
         }},
        {"cut at a block's start", [&](colonne_textes& c, QStringList& l) { tronque(c, l, 128); }},
        {"another column joined, of one length", [&](colonne_textes& c, QStringList& l) {
             colonne_textes autre;
             for (int i = 0; i < 50; ++i) {
                 autre.append(ligne(16, char('a' + i % 26)));
                 l << ligne(16, char('a' + i % 26));
             }
             c.append(std::move(autre));
             EXPECT_TRUE(autre.isEmpty());
         }},
        {"an empty column joined", [&](colonne_textes& c, QStringList&) { c.append(colonne_textes()); }},
        {"one length left in the joined part", [&](colonne_textes& c, QStringList& l) { remplace(c, l, 150, ligne(17, 'q')); }},
        {"cut into the first part", [&](colonne_textes& c, QStringList& l) { tronque(c, l, 60); }},
        {"one line more, then all but one", [&](colonne_textes& c, QStringList& l) {
             ajoute(c, l, QStringLiteral("fin"));
             tronque(c, l, 1);
         }},
        {"lines of 255 bytes each", [&](colonne_textes& c, QStringList& l) {
             tronque(c, l, 0);
             c.clear();
             for (int i = 0; i < 40; ++i)
                 ajoute(c, l, ligne(255, 'w'));
             remplace(c, l, 39, ligne(254, 'v'));
         }},
    };
    colonne_textes c;
    QStringList l;
    for (const etape& e : etapes) {
        SCOPED_TRACE(e.nom);
        // A copy taken before the change keeps the lines it had.
        const colonne_textes avant = c;
        const QStringList l_avant = l;
        e.fait(c, l);
        meme_contenu(c, l);
        meme_contenu(avant, l_avant);
        colonne_textes serree = c;
        serree.squeeze();
        meme_contenu(serree, l);
    }
}

TEST(CompactStorage, BuiltInPlaceFromTheEndsOfItsLines)
{
    // As the import writes them: the buffer, then where each line ends; the rest of the buffer goes.
    bornes_lignes b;
    const QByteArray texte = "abcdefghij-reste";
    for (const qsizetype fin : {2, 2, 5, 10})
        b.ajoute_fin(fin);
    EXPECT_EQ(b.size(), 4);
    EXPECT_EQ(b.fin(), 10);
    const colonne_textes c = colonne_textes::depuis(texte, b);
    meme_contenu(c, {"ab", "", "cde", "fghij"});
    EXPECT_TRUE(colonne_textes::depuis(texte, {}).isEmpty());
}

TEST(CompactStorage, MentionsAsTheListAcrossWords)
{
    colonne_mentions m;
    QList<bool> l;
    const auto meme = [&] {
        ASSERT_EQ(m.size(), l.size());
        for (qsizetype i = 0; i < l.size(); ++i)
            ASSERT_EQ(m.erreur(i), l[i]) << i;
        EXPECT_FALSE(m.erreur(l.size()));
        EXPECT_FALSE(m.erreur(-1));
    };
    for (int i = 0; i < 130; ++i) {
        m.append(i % 3 == 0);
        l << (i % 3 == 0);
    }
    meme();
    m.definit(64, true);
    m.definit(63, false);
    l[64] = true;
    l[63] = false;
    meme();
    // A cut clears the bits past it: the lines appended after it have only their own.
    m.tronque(70);
    l = l.first(70);
    for (int i = 0; i < 10; ++i) {
        m.append(false);
        l << false;
    }
    meme();
    // Parts joined at any bit, the first taken over whole.
    for (const int n : {1, 63, 64, 100}) {
        colonne_mentions part;
        for (int i = 0; i < n; ++i) {
            part.append(i % 2 == 1);
            l << (i % 2 == 1);
        }
        m.append(std::move(part));
        EXPECT_TRUE(part.isEmpty());
        meme();
    }
    colonne_mentions vide;
    vide.append(std::move(m));
    m = std::move(vide);
    meme();
    EXPECT_EQ(m.value(1), QString());
    EXPECT_EQ(m.value(0), QStringLiteral("Error"));
}
