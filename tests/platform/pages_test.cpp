#include "quorvane/platform/pages_memoire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace plateforme;

namespace {

const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// Fresh anonymous pages of this process, none of them touched yet.
struct region {
    std::size_t taille;
    char* p;
    explicit region(std::size_t pages)
        : taille(pages * page),
          p(static_cast<char*>(::mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~region() { ::munmap(p, taille); }
    std::vector<bool> residentes() const
    {
        std::vector<unsigned char> v(taille / page);
        ::mincore(p, taille, v.data());
        std::vector<bool> r;
        for (unsigned char c : v)
            r.push_back(c & 1);
        return r;
    }
};

} // namespace

// A range maps exactly the pages holding its bytes, whatever its alignment, and changes no byte
// of them nor of the pages around it.
TEST(Pages, MappingARangeMapsItsPagesOnlyAndChangesNoByte)
{
    struct cas {
        std::size_t debut, n;      // bytes from the region's start
        int premiere, derniere;    // pages expected mapped
    };
    const cas table[] = {
        {2 * page, page, 2, 2},
        {2 * page + 100, 3 * page, 2, 5},
        {3 * page - 1, 2, 2, 3},
        {5 * page + 7, 1, 5, 5},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.debut);
        region r(8);
        ASSERT_NE(r.p, MAP_FAILED);
        if (!pages::mappe(r.p + c.debut, c.n))
            GTEST_SKIP() << "the system maps no range ahead";
        const std::vector<bool> v = r.residentes();
        for (int i = 0; i < int(v.size()); ++i)
            EXPECT_EQ(v[std::size_t(i)], i >= c.premiere && i <= c.derniere) << "page " << i;
        for (std::size_t i = 0; i < r.taille; ++i)
            ASSERT_EQ(r.p[i], 0) << i;
    }

    // Over bytes already written, in the middle of a page.
    region r(4);
    ASSERT_NE(r.p, MAP_FAILED);
    for (std::size_t i = 0; i < r.taille; ++i)
        r.p[i] = static_cast<char>(i * 7 + 3);
    EXPECT_TRUE(pages::mappe(r.p + page / 2, page));
    for (std::size_t i = 0; i < r.taille; ++i)
        ASSERT_EQ(r.p[i], static_cast<char>(i * 7 + 3)) << i;
    EXPECT_TRUE(pages::mappe(r.p, 0));
}

// A buffer readied or mapped keeps its bytes, its length and its capacity; readied, its spare
// capacity reads as zeros.
TEST(Pages, ReadyingABufferKeepsItsBytes)
{
    struct cas {
        qsizetype longueur, capacite;
        bool prepare;
    };
    const cas table[] = {
        {0, 0, true},  {0, 1, true},          {0, 64 * 1024, true},  {10, 5000, true},
        {5000, 5000, true}, {3, 3 * 4096 + 5, false}, {0, 200 * 1024, false},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.capacite);
        QByteArray o;
        o.reserve(c.capacite);
        for (qsizetype i = 0; i < c.longueur; ++i)
            o.append(static_cast<char>('a' + i % 26));
        const QByteArray avant(o.constData(), o.size());   // a copy of its own, not a shared one
        const qsizetype capacite = o.capacity();
        const char* donnees = o.constData();
        if (c.prepare)
            pages::prepare_capacite(o);
        else
            pages::mappe_capacite(o);
        EXPECT_EQ(o, avant);
        EXPECT_EQ(o.capacity(), capacite);
        EXPECT_EQ(o.constData(), donnees);
        if (c.prepare) {
            o.resize(capacite);
            EXPECT_EQ(o.sliced(c.longueur), QByteArray(capacite - c.longueur, '\0'));
        }
    }
}
