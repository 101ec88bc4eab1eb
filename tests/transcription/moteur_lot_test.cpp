// The batch engine against the one-datum path: the whole text decoded, split at its separators,
// each datum through the transcriber, the results joined and encoded.
#include "quorvane/platform/codec.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/transcription/transcription.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

using namespace transcription_bibliotheque;
using plateforme::encodage;

constexpr encodage encodages[] = {encodage::macroman, encodage::windows_latin1, encodage::utf8,
                                  encodage::utf16le, encodage::utf16be};

bool un_octet(encodage e) { return e == encodage::macroman || e == encodage::windows_latin1; }

std::vector<QString> separateurs(encodage e)
{
    std::vector<QString> s = {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n")};
    if (!un_octet(e)) {
        s.push_back(QString(QChar(0x2028)));
        s.push_back(QString(QChar(0x2029)));
    }
    return s;
}

// The reference: what the server's one-datum path gives for a whole stream.
QByteArray reference(const reglages_lot& r, encodage e, const QString& sep, const QByteArray& octets,
                     const sortie_lot& s)
{
    QString texte = plateforme::decode(octets, e);
    QStringList lignes;
    if (sep == QLatin1String("\r\n")) {
        texte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        texte.replace(u'\r', u'\n');
        lignes = texte.split(u'\n');
    } else {
        lignes = texte.split(sep);
    }
    classe_objet_transcripteur t;
    t.init_numero_codage = r.numero_codage;
    t.init_demande_reserves = r.reserves;
    t.init_nb_car_controle = r.controle;
    t.chaine_speciale = r.chaine_speciale;
    t.init_erreurs_simplifiees = true;
    QStringList resultats;
    for (const QString& d : lignes) {
        if (d.isEmpty())
            resultats.append(QString());
        else if (!r.parametre_valide)
            resultats.append(QString::fromLatin1(texte_parametre_invalide_lot));
        else {
            t.transcrit(plateforme::texte_donnee(d, r.macroman));
            resultats.append(t.retour_chaine_resultat);
        }
    }
    return plateforme::encode(resultats.join(s.separateur), s.encodage);
}

struct resultat_flux {
    issue_lot issue;
    QByteArray octets;
    int ecritures = 0;
};

// The engine over a source that hands out 1 to `morceau_max` bytes per read.
resultat_flux par_le_moteur(const reglages_lot& r, encodage e, const QString& sep, const QByteArray& octets,
                            const sortie_lot& s, options_lot o, int morceau_max, unsigned graine,
                            const std::atomic<bool>* arret = nullptr)
{
    std::mt19937 alea(graine);
    qsizetype pos = 0;
    const lecteur_lot lire = [&](char* tampon, int64_t n) -> int64_t {
        const int64_t voulu = std::uniform_int_distribution<int64_t>(1, morceau_max)(alea);
        const int64_t k = std::min<int64_t>({n, voulu, octets.size() - pos});
        std::memcpy(tampon, octets.constData() + pos, static_cast<std::size_t>(k));
        pos += k;
        return k;
    };
    resultat_flux f;
    const ecrivain_lot ecrire = [&](QByteArrayView v) {
        f.octets.append(v);
        ++f.ecritures;
        return true;
    };
    f.issue = transcrit_flux(r, e, sep, lire, s, ecrire, arret, o);
    return f;
}

// Data that reach every path of a coding: valid and invalid, ASCII and not, empty lines.
QStringList donnees_de(int64_t codage)
{
    QStringList d = {
        "590123412345", "5901234123457", "96385074", "123456789012", "01234565", "0123456", "12345",
        "", "CODE 39", "Code 128 é€", "1234567890128", "(01)09501101530003(17)140704(10)AB-123",
        "(00)123456789012345675", "123", "A1234B", "ISBN 1-234-56789-X", "012345676", "3400930000120",
        "x", "\t", "", "a\u00A7b", QString::fromUtf16(u"\U0001D11E12"), "00012345678905", "ÀÉÎ",
        "9780201379624", "12345678901212345", "ab12", "A\tB", "123456", "1234567",
    };
    // Some random digit strings of every common length.
    std::mt19937 alea(static_cast<unsigned>(codage));
    for (int i = 0; i < 20; ++i) {
        QString s;
        const int n = std::uniform_int_distribution<int>(1, 20)(alea);
        for (int k = 0; k < n; ++k)
            s += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(alea));
        d.append(s);
    }
    return d;
}

reglages_lot reglages_de(int64_t codage, int variante)
{
    reglages_lot r;
    r.numero_codage = codage;
    r.reserves = variante % 2 == 1;
    r.controle = variante >= 2 ? 1 : 0;
    switch (codage) {
    case 3: r.chaine_speciale = variante % 2 ? "*" : "#"; break;
    case 14: r.chaine_speciale = "AB"; break;
    case 19: r.chaine_speciale = variante % 2 ? "7" : "8"; break;
    case 20: r.chaine_speciale = "978"; break;
    default: break;
    }
    return r;
}

} // namespace

TEST(BatchEngine, MatchesOneDatumPathForEveryCodingEncodingAndEndOfLine)
{
    unsigned graine = 1;
    for (int64_t codage = 1; codage <= nombre_codages; ++codage) {
        const QStringList donnees = donnees_de(codage);
        for (const encodage e : encodages) {
            for (const QString& sep : separateurs(e)) {
                SCOPED_TRACE(testing::Message() << "coding " << codage << " encoding " << int(e) << " separator "
                                                << sep.toUtf8().toHex().toStdString());
                const reglages_lot r = reglages_de(codage, static_cast<int>(graine % 4));
                // Lines end with the separator, and the file with one too: N + 1 data.
                const QByteArray octets = plateforme::encode(donnees.join(sep) + sep, e);
                const sortie_lot s{e, sep};
                const QByteArray attendu = reference(r, e, sep, octets, s);
                // One thread in 1-byte chunks, then one of the pool sizes in turn.
                constexpr options_lot pools[] = {{3, 7}, {4, 64}, {0, 1 << 16}, {2, 3}, {1, 5}};
                for (const options_lot o : {options_lot{1, 1}, pools[graine % std::size(pools)]}) {
                    const resultat_flux f = par_le_moteur(r, e, sep, octets, s, o, 9, graine++);
                    ASSERT_EQ(f.issue, issue_lot::fait);
                    ASSERT_EQ(f.octets, attendu) << "threads " << o.fils << " chunk " << o.taille_morceau;
                }
            }
        }
    }
}

// Large chunks are decoded a few kilobytes at a time, each piece cut after a separator: pieces
// that end on a CR (perhaps half of a CR LF), a multi-byte character or a malformed sequence
// give the results of the whole text.
TEST(BatchEngine, LargeChunksMatchOneDatumPathForEveryEncodingAndEndOfLine)
{
    unsigned graine = 100;
    for (const int64_t codage : {1, 8, 3, 11}) {
        QStringList donnees = donnees_de(codage);
        donnees.append(QString(5000, QChar(u'7')));   // longer than a piece
        for (const encodage e : encodages) {
            for (const QString& sep : separateurs(e)) {
                SCOPED_TRACE(testing::Message() << "coding " << codage << " encoding " << int(e) << " separator "
                                                << sep.toUtf8().toHex().toStdString());
                const reglages_lot r = reglages_de(codage, static_cast<int>(graine % 4));
                // Many copies, each shifted by one more datum, so pieces end everywhere.
                QStringList lignes;
                for (int k = 0; k < 24; ++k)
                    lignes += donnees.mid(k % donnees.size()) + donnees.mid(0, k % donnees.size());
                QByteArray octets = plateforme::encode(lignes.join(sep), e);
                if (!un_octet(e) && e != encodage::utf8)
                    octets += QByteArray("\xD8\x00", 2);   // a lone half of a surrogate pair at the end
                else if (e == encodage::utf8)
                    octets.insert(octets.size() / 2, "\xE2\x82");   // a cut sequence mid-stream
                const sortie_lot s{e, sep};
                const QByteArray attendu = reference(r, e, sep, octets, s);
                for (const options_lot o : {options_lot{1, 1 << 22}, options_lot{4, 20000}, options_lot{3, 9000}}) {
                    const resultat_flux f = par_le_moteur(r, e, sep, octets, s, o, 70000, graine++);
                    ASSERT_EQ(f.issue, issue_lot::fait);
                    ASSERT_EQ(f.octets, attendu) << "threads " << o.fils << " chunk " << o.taille_morceau;
                }
            }
        }
    }
}

TEST(BatchEngine, MatchesOneDatumPathOnMalformedAndMixedText)
{
    // Chunk boundaries fall inside multi-byte characters, inside CR LF pairs and between the
    // units of a surrogate pair; the text has invalid UTF-8, lone surrogates, lone CRs in a CR LF
    // file, a datum that begins with U+FEFF, no final separator and an odd last UTF-16 byte.
    struct Cas {
        encodage e;
        QString sep;
        QByteArray octets;
    };
    const QByteArray utf8 = QByteArray("5901234123457\r\n\xC3\xA9\xE2\x82\xAC\r\r\n12\xF0\x9D\x84\x9E" "34\n"
                                       "\xFF\xC3\r\n\xE2\x82\r\n123456\xE2\x80\xA8" "96385074\r\n\xEF\xBB\xBF" "123\r\n\r\n\r")
        + QByteArray("\xC3", 1);
    QByteArray utf16;
    for (char16_t u : {u'1', u'2', u'\r', u'\n', char16_t(0xD834), char16_t(0xDD1E), u'\r', char16_t(0xDC00),
                       u'9', u'\n', char16_t(0xD800), u'\r', u'\r', u'\n', char16_t(0x2028), u'5'}) {
        utf16.append(char(u & 0xFF));
        utf16.append(char(u >> 8));
    }
    utf16.append('7');
    const Cas cas[] = {
        {encodage::utf8, "\r\n", utf8},
        {encodage::utf8, "\n", utf8},
        {encodage::utf8, "\r", utf8},
        {encodage::utf8, QString(QChar(0x2028)), utf8},
        {encodage::utf16le, "\r\n", utf16},
        {encodage::utf16le, "\r", utf16},
        {encodage::utf16le, QString(QChar(0x2028)), utf16},
        {encodage::macroman, "\r\n", QByteArray("\x80\x8E\r\n\xA4" "123\r\r\n\n1234567\r")},
        {encodage::windows_latin1, "\n", QByteArray("\x80\xE9\r\n\xA7" "123\n\n1234567")},
    };
    unsigned graine = 100;
    for (const auto& c : cas) {
        for (const int64_t codage : {1, 3, 8, 10, 12, 14}) {
            for (const bool macroman : {false, true}) {
                SCOPED_TRACE(testing::Message() << "coding " << codage << " encoding " << int(c.e) << " separator "
                                                << c.sep.toUtf8().toHex().toStdString() << " macroman " << macroman);
                reglages_lot r = reglages_de(codage, 1);
                r.macroman = macroman;
                for (const encodage sortie : {encodage::utf8, encodage::macroman, encodage::utf16be}) {
                    const sortie_lot s{sortie, QStringLiteral("\r\n")};
                    const QByteArray attendu = reference(r, c.e, c.sep, c.octets, s);
                    for (const qsizetype taille : {1, 2, 3, 5, 8}) {
                        const resultat_flux f = par_le_moteur(r, c.e, c.sep, c.octets, s,
                                                              {taille % 2 ? 3 : 1, taille}, 4, graine++);
                        ASSERT_EQ(f.issue, issue_lot::fait);
                        ASSERT_EQ(f.octets, attendu) << "chunk " << taille;
                    }
                }
            }
        }
    }
}

TEST(BatchEngine, InvalidParameterAndEmptyStream)
{
    reglages_lot r;
    r.parametre_valide = false;
    const sortie_lot s{encodage::utf8, "\n"};
    const QByteArray octets("a\n\nb");
    EXPECT_EQ(par_le_moteur(r, encodage::utf8, "\n", octets, s, {1, 2}, 3, 1).octets,
              "Error: invalid transcription parameter\n\nError: invalid transcription parameter");
    const resultat_flux vide = par_le_moteur(reglages_lot{}, encodage::utf8, "\n", {}, s, {}, 3, 1);
    EXPECT_EQ(vide.issue, issue_lot::fait);
    EXPECT_TRUE(vide.octets.isEmpty());
}

TEST(BatchEngine, ListMatchesOneDatumPath)
{
    const QStringList donnees = donnees_de(8);
    for (int64_t codage = 1; codage <= nombre_codages; ++codage) {
        const reglages_lot r = reglages_de(codage, 3);
        const sortie_lot s{encodage::utf16be, "\r\n"};
        QByteArray octets("mark");
        transcrit_liste(r, std::span<const QString>(donnees.begin(), donnees.end()), s, octets);
        const QByteArray texte = plateforme::encode(donnees.join('\n'), encodage::utf8);
        EXPECT_EQ(octets, "mark" + reference(r, encodage::utf8, "\n", texte, s)) << "coding " << codage;
    }
}

namespace {

// A large stream of valid EAN-13 and Code 128 data with its reference.
struct grand_flux {
    QByteArray octets;
    reglages_lot r;
    explicit grand_flux(int64_t codage, int n)
    {
        r.numero_codage = codage;
        QStringList d;
        std::mt19937 alea(7);
        for (int i = 0; i < n; ++i) {
            QString s;
            for (int k = 0; k < 12; ++k)
                s += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(alea));
            d.append(s);
        }
        octets = plateforme::encode(d.join("\r\n"), encodage::utf8);
    }
};

} // namespace

TEST(BatchEngine, ManyThreadsKeepTheOrder)
{
    for (const int64_t codage : {1, 8, 11}) {
        const grand_flux g(codage, 20000);
        const sortie_lot s{encodage::utf8, "\r\n"};
        const QByteArray attendu = reference(g.r, encodage::utf8, "\r\n", g.octets, s);
        for (const options_lot o : {options_lot{8, 97}, options_lot{16, 1024}, options_lot{2, 4096}}) {
            const resultat_flux f = par_le_moteur(g.r, encodage::utf8, "\r\n", g.octets, s, o, 5000, 3);
            EXPECT_EQ(f.issue, issue_lot::fait);
            EXPECT_EQ(f.octets, attendu) << "threads " << o.fils << " chunk " << o.taille_morceau;
            EXPECT_GT(f.ecritures, 1);
        }
    }
    // Several jobs at once, each with its own pool.
    const grand_flux g(1, 5000);
    const sortie_lot s{encodage::utf16le, "\n"};
    const QByteArray attendu = reference(g.r, encodage::utf8, "\r\n", g.octets, s);
    std::vector<std::thread> jobs;
    std::atomic<int> justes{0};
    for (int i = 0; i < 4; ++i)
        jobs.emplace_back([&, i] {
            const auto f = par_le_moteur(g.r, encodage::utf8, "\r\n", g.octets, s, {4, 200 + i}, 300, unsigned(i));
            if (f.issue == issue_lot::fait && f.octets == attendu)
                ++justes;
        });
    for (auto& j : jobs)
        j.join();
    EXPECT_EQ(justes.load(), 4);
}

TEST(BatchEngine, StopAndFailuresMidStream)
{
    const grand_flux g(1, 20000);
    const sortie_lot s{encodage::utf8, "\r\n"};
    const QByteArray attendu = reference(g.r, encodage::utf8, "\r\n", g.octets, s);
    for (const int fils : {1, 6}) {
        SCOPED_TRACE(testing::Message() << "threads " << fils);
        const options_lot o{fils, 512};

        // A stop asked after the first write: the job ends as stopped, and what was written is
        // a prefix of the results.
        std::atomic<bool> arret{false};
        QByteArray ecrit;
        qsizetype pos = 0;
        const lecteur_lot lire = [&](char* t, int64_t n) -> int64_t {
            const int64_t k = std::min<int64_t>(n, g.octets.size() - pos);
            std::memcpy(t, g.octets.constData() + pos, static_cast<std::size_t>(k));
            pos += k;
            return k;
        };
        EXPECT_EQ(transcrit_flux(g.r, encodage::utf8, "\r\n", lire, s,
                                 [&](QByteArrayView v) {
                                     ecrit.append(v);
                                     arret = true;
                                     return true;
                                 },
                                 &arret, o),
                  issue_lot::annule);
        EXPECT_LT(ecrit.size(), attendu.size());
        EXPECT_TRUE(attendu.startsWith(ecrit));

        // A write that fails stops the job at once.
        int ecritures = 0;
        pos = 0;
        EXPECT_EQ(transcrit_flux(g.r, encodage::utf8, "\r\n", lire, s,
                                 [&](QByteArrayView) { return ++ecritures < 3; }, nullptr, o),
                  issue_lot::erreur_ecriture);
        EXPECT_EQ(ecritures, 3);

        // A read that fails mid-stream.
        pos = 0;
        ecrit.clear();
        const lecteur_lot casse = [&](char* t, int64_t n) -> int64_t {
            if (pos > g.octets.size() / 2)
                return -1;
            return lire(t, n);
        };
        EXPECT_EQ(transcrit_flux(g.r, encodage::utf8, "\r\n", casse, s,
                                 [&](QByteArrayView v) {
                                     ecrit.append(v);
                                     return true;
                                 },
                                 nullptr, o),
                  issue_lot::erreur_lecture);
        EXPECT_TRUE(attendu.startsWith(ecrit));

        // A stop set before the start.
        arret = true;
        pos = 0;
        EXPECT_EQ(transcrit_flux(g.r, encodage::utf8, "\r\n", lire, s, [](QByteArrayView) { return true; }, &arret, o),
                  issue_lot::annule);
    }
}

// Chunks are kept between jobs: a job that failed or was stopped half way leaves nothing in
// them that a later job would write.
TEST(BatchEngine, ChunksReusedAfterAFailedJobCarryNothingOver)
{
    const grand_flux g(8, 20000);
    const sortie_lot s{encodage::utf8, "\n"};
    const QByteArray attendu = reference(g.r, encodage::utf8, "\r\n", g.octets, s);
    for (int essai = 0; essai < 3; ++essai) {
        int appels = 0;
        qsizetype pos = 0;
        const issue_lot echec = transcrit_flux(
            g.r, encodage::utf8, "\r\n",
            [&](char* t, int64_t n) -> int64_t {
                const int64_t k = std::min<int64_t>(n, g.octets.size() - pos);
                std::memcpy(t, g.octets.constData() + pos, static_cast<std::size_t>(k));
                pos += k;
                return k;
            },
            s, [&](QByteArrayView) { return ++appels < 3; }, nullptr, {4, 4096});
        EXPECT_EQ(echec, issue_lot::erreur_ecriture);
        const resultat_flux f = par_le_moteur(g.r, encodage::utf8, "\r\n", g.octets, s, {4, 2048 + essai}, 700, 9);
        EXPECT_EQ(f.issue, issue_lot::fait);
        EXPECT_EQ(f.octets, attendu);
    }
}

// The pool's threads are kept between jobs and shared by jobs running at once: each thread sets
// its buffers up again for every job, so jobs with other settings, encodings and thread counts,
// at once and one after another, each give their own results.
TEST(BatchEngine, PoolServesJobsWithOtherSettingsAtOnceAndInTurn)
{
    struct cas {
        int64_t codage;
        const char* speciale;
        sortie_lot sortie;
        options_lot options;
    };
    const cas table[] = {
        {1, "", {encodage::utf16le, "\n"}, {3, 300}},
        {8, "", {encodage::utf8, "\r\n"}, {5, 700}},
        {3, "*", {encodage::macroman, "\r"}, {16, 450}},
        {11, "", {encodage::utf16be, QString(QChar(0x2028))}, {2, 1000}},
    };
    struct attendu {
        grand_flux g;
        QByteArray octets;
    };
    std::vector<attendu> attendus;
    for (const cas& c : table) {
        grand_flux g(c.codage, 4000);
        g.r.chaine_speciale = QString::fromLatin1(c.speciale);
        const QByteArray octets = reference(g.r, encodage::utf8, "\r\n", g.octets, c.sortie);
        attendus.push_back({std::move(g), octets});
    }
    for (int tour = 0; tour < 3; ++tour) {
        std::vector<std::thread> jobs;
        std::array<std::atomic<bool>, std::size(table)> justes{};
        for (std::size_t i = 0; i < std::size(table); ++i)
            jobs.emplace_back([&, i] {
                const attendu& a = attendus[i];
                const auto f = par_le_moteur(a.g.r, encodage::utf8, "\r\n", a.g.octets, table[i].sortie,
                                             table[i].options, 900, unsigned(tour * 10 + int(i)));
                justes[i] = f.issue == issue_lot::fait && f.octets == a.octets;
            });
        for (auto& j : jobs)
            j.join();
        for (std::size_t i = 0; i < std::size(table); ++i)
            EXPECT_TRUE(justes[i].load()) << "round " << tour << " coding " << table[i].codage;
        // The same jobs one after another.
        for (std::size_t i = 0; i < std::size(table); ++i) {
            const auto f = par_le_moteur(attendus[i].g.r, encodage::utf8, "\r\n", attendus[i].g.octets,
                                         table[i].sortie, table[i].options, 5000, unsigned(tour));
            EXPECT_EQ(f.issue, issue_lot::fait);
            EXPECT_EQ(f.octets, attendus[i].octets) << "round " << tour << " coding " << table[i].codage;
        }
    }
}

// The pool's threads take turns at reading and at writing: never two reads or two writes at once,
// every write in the order of the stream. A small job, or one thread, stays on the calling thread
// (a larger one also runs on it, beside threads of the pool).
TEST(BatchEngine, ReaderAndWriterCalledOneAtATime)
{
    const grand_flux g(1, 20000);
    const sortie_lot s{encodage::utf8, "\n"};
    const QByteArray attendu = reference(g.r, encodage::utf8, "\r\n", g.octets, s);
    struct cas {
        options_lot options;
        qsizetype longueur;   // bytes of the stream used
        bool sur_l_appelant;
    };
    const cas table[] = {
        {{12, 256}, g.octets.size(), false},
        {{4, 4096}, g.octets.size(), false},
        {{1, 256}, g.octets.size(), true},
        {{12, 1 << 20}, g.octets.size(), true},   // the whole stream in the first chunk
        {{12, 256}, 13, true},                    // one datum
    };
    for (const cas& c : table) {
        SCOPED_TRACE(testing::Message() << "threads " << c.options.fils << " chunk " << c.options.taille_morceau);
        const QByteArray octets = g.octets.left(c.longueur);
        std::atomic<int> lecteurs{0}, ecrivains{0};
        std::atomic<bool> ensemble{false}, ailleurs{false};
        const auto appelant = std::this_thread::get_id();
        const auto entre = [&](std::atomic<int>& dedans) {
            if (dedans.fetch_add(1) != 0)
                ensemble = true;
            if (std::this_thread::get_id() != appelant)
                ailleurs = true;
        };
        qsizetype pos = 0;
        QByteArray ecrit;
        const issue_lot i = transcrit_flux(
            g.r, encodage::utf8, "\r\n",
            [&](char* t, int64_t n) -> int64_t {
                entre(lecteurs);
                const int64_t k = std::min<int64_t>({n, 97, octets.size() - pos});
                std::memcpy(t, octets.constData() + pos, static_cast<std::size_t>(k));
                pos += k;
                --lecteurs;
                return k;
            },
            s,
            [&](QByteArrayView v) {
                entre(ecrivains);
                ecrit.append(v);
                --ecrivains;
                return true;
            },
            nullptr, c.options);
        EXPECT_EQ(i, issue_lot::fait);
        EXPECT_FALSE(ensemble.load());
        if (c.sur_l_appelant) {
            EXPECT_FALSE(ailleurs.load());
        }
        EXPECT_EQ(ecrit, reference(g.r, encodage::utf8, "\r\n", octets, s));
    }
}

// A reader or writer that throws on a thread of the pool: the exception reaches the caller once
// no thread holds the job's chunks, and the pool serves the next job.
TEST(BatchEngine, ExceptionFromReaderOrWriterReachesTheCaller)
{
    const grand_flux g(8, 20000);
    const sortie_lot s{encodage::utf8, "\n"};
    const QByteArray attendu = reference(g.r, encodage::utf8, "\r\n", g.octets, s);
    for (const bool dans_l_ecrivain : {true, false}) {
        for (const int fils : {1, 6}) {
            SCOPED_TRACE(testing::Message() << "writer " << dans_l_ecrivain << " threads " << fils);
            qsizetype pos = 0;
            int appels = 0;
            const auto lance = [&] {
                return transcrit_flux(
                    g.r, encodage::utf8, "\r\n",
                    [&](char* t, int64_t n) -> int64_t {
                        if (!dans_l_ecrivain && pos > g.octets.size() / 2)
                            throw std::runtime_error("read");
                        const int64_t k = std::min<int64_t>(n, g.octets.size() - pos);
                        std::memcpy(t, g.octets.constData() + pos, static_cast<std::size_t>(k));
                        pos += k;
                        return k;
                    },
                    s,
                    [&](QByteArrayView) {
                        if (dans_l_ecrivain && ++appels == 3)
                            throw std::runtime_error("write");
                        return true;
                    },
                    nullptr, {fils, 2048});
            };
            EXPECT_THROW(lance(), std::runtime_error);
            const resultat_flux f = par_le_moteur(g.r, encodage::utf8, "\r\n", g.octets, s, {fils, 2048}, 700, 5);
            EXPECT_EQ(f.issue, issue_lot::fait);
            EXPECT_EQ(f.octets, attendu);
        }
    }
}

// The writer stalls on its first call until the other threads are busy: they fill every chunk
// in flight, wait for the writer to free one, and go on once it does.
// What the stalled write then does decides the job's end; every outcome keeps the order.
TEST(BatchEngine, WriterStalledWhileEveryChunkIsInFlight)
{
    const grand_flux g(8, 20000);
    const sortie_lot s{encodage::utf8, "\n"};
    const QByteArray attendu = reference(g.r, encodage::utf8, "\r\n", g.octets, s);
    enum class suite { continue_, echoue, lance, arrete };
    struct cas {
        const char* nom;
        suite apres;
        issue_lot issue;
    };
    const cas table[] = {
        {"goes on", suite::continue_, issue_lot::fait},
        {"fails", suite::echoue, issue_lot::erreur_ecriture},
        {"throws", suite::lance, issue_lot::fait},
        {"stop asked", suite::arrete, issue_lot::annule},
    };
    for (const cas& c : table) {
        for (const int fils : {2, 5}) {
            SCOPED_TRACE(testing::Message() << c.nom << " threads " << fils);
            std::mutex verrou;
            std::condition_variable lu;
            qsizetype pos = 0, lus = 0;   // lus: pos, guarded by verrou
            int ecritures = 0;
            QByteArray ecrit;
            std::atomic<bool> arret{false};
            const auto lance = [&] {
                return transcrit_flux(
                    g.r, encodage::utf8, "\r\n",
                    [&](char* t, int64_t n) -> int64_t {
                        const int64_t k = std::min<int64_t>({n, 100, g.octets.size() - pos});
                        std::memcpy(t, g.octets.constData() + pos, static_cast<std::size_t>(k));
                        pos += k;
                        {
                            std::lock_guard v(verrou);
                            lus = pos;
                        }
                        lu.notify_all();
                        return k;
                    },
                    s,
                    [&](QByteArrayView v) {
                        if (++ecritures == 1) {
                            // Until the other threads' first chunks are read: one in flight per
                            // thread at least, so this never waits for ever.
                            std::unique_lock l(verrou);
                            lu.wait(l, [&] { return lus >= 300 * (fils - 1); });
                            switch (c.apres) {
                            case suite::continue_: break;
                            case suite::echoue: return false;
                            case suite::lance: throw std::runtime_error("write");
                            case suite::arrete: arret = true; break;
                            }
                        }
                        ecrit.append(v);
                        return true;
                    },
                    &arret, {fils, 300});
            };
            if (c.apres == suite::lance) {
                EXPECT_THROW(lance(), std::runtime_error);
                continue;
            }
            EXPECT_EQ(lance(), c.issue);
            if (c.issue == issue_lot::fait) {
                EXPECT_EQ(ecrit, attendu);
            } else {
                EXPECT_LT(ecrit.size(), attendu.size());
                EXPECT_TRUE(attendu.startsWith(ecrit));
            }
            if (c.apres == suite::echoue) {
                EXPECT_EQ(ecritures, 1);
            }
        }
    }
}

// Threads started ahead of a job: ready once waited for, growing to the most asked for, and their
// mapped buffers (the calling thread's too) give the first jobs the same bytes.
TEST(BatchEngine, PreparedThreadsAreReadyAndTheirFirstJobsMatch)
{
    prepare_equipe({4, 1000});
    ASSERT_TRUE(attend_equipe_prete(std::chrono::seconds(60)));
    EXPECT_GE(fils_prets(), 3);
    prepare_equipe({6, 1000});
    ASSERT_TRUE(attend_equipe_prete(std::chrono::seconds(60)));
    EXPECT_GE(fils_prets(), 5);

    struct cas {
        int64_t codage;
        encodage sortie;
        const char* separateur;
        options_lot options;
    };
    const cas table[] = {
        {1, encodage::utf8, "\n", {6, 1000}},
        {8, encodage::utf8, "\r\n", {6, 1000}},     // fonts' codes beyond U+07FF: 3 bytes each
        {8, encodage::utf16le, "\n", {4, 4096}},
        {11, encodage::macroman, "\r", {6, 300}},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.codage);
        const grand_flux g(c.codage, 20000);
        const sortie_lot s{c.sortie, c.separateur};
        const resultat_flux f = par_le_moteur(g.r, encodage::utf8, "\r\n", g.octets, s, c.options, 5000, 9);
        EXPECT_EQ(f.issue, issue_lot::fait);
        EXPECT_EQ(f.octets, reference(g.r, encodage::utf8, "\r\n", g.octets, s));
        EXPECT_GT(f.ecritures, 1);
    }
}

// One thread, or a machine of one core, needs no pool: nothing is started for it.
TEST(BatchEngine, PreparingForOneThreadStartsNone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            prepare_equipe({1, 1000});
            std::exit(attend_equipe_prete(std::chrono::seconds(60)) && fils_prets() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A process that ends while its threads still map their buffers joins them and exits cleanly.
TEST(BatchEngine, ExitWhilePreparingJoinsEveryThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            prepare_equipe({8, 2 << 20});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// The results a stream gives when every datum longer than the engine takes gets the length error.
QByteArray reference_bornee(const reglages_lot& r, const QStringList& donnees, const sortie_lot& s)
{
    classe_objet_transcripteur t;
    t.init_numero_codage = r.numero_codage;
    t.init_erreurs_simplifiees = true;
    QStringList resultats;
    for (const QString& d : donnees) {
        if (d.isEmpty())
            resultats.append(QString());
        else if (d.size() > plateforme::longueur_max_donnee)
            resultats.append(classe_objet_transcripteur::message_erreur_simple(nombre_caracteres));
        else {
            t.transcrit(plateforme::texte_donnee(d, r.macroman));
            resultats.append(t.retour_chaine_resultat);
        }
    }
    return plateforme::encode(resultats.join(s.separateur), s.encodage);
}

reglages_lot code_128_b()
{
    reglages_lot r;
    r.numero_codage = 10;   // Code 128 B: no length rule of its own
    return r;
}

// Threads of the pool in this process (they carry its name).
int fils_du_processus()
{
    int n = 0;
    const QString taches = QStringLiteral("/proc/self/task");
    for (const QString& t : QDir(taches).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(taches + u'/' + t + QStringLiteral("/comm"));
        n += f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "quorvane_lot";
    }
    return n;
}

} // namespace

// A datum longer than any barcode gets the length error; the data around it are transcribed as
// usual, the longest datum taken included, in every encoding and with every end of line.
TEST(BatchEngine, DatumLongerThanTheLongestTakenGetsTheLengthError)
{
    const QString plus_long_pris(plateforme::longueur_max_donnee, QChar(u'A'));
    const QStringList donnees = {
        "590123412345", plus_long_pris, plus_long_pris + u'A', "", QString(200000, QChar(u'B')),
        QString(plateforme::longueur_max_donnee / 2 + 1, QChar(0x20AC)),   // three bytes each in UTF-8
        "123", QString(3 * plateforme::longueur_max_donnee, QChar(u'7')),
    };
    unsigned graine = 7;
    for (const encodage e : encodages) {
        for (const QString& sep : separateurs(e)) {
            SCOPED_TRACE(testing::Message() << "encoding " << int(e) << " separator " << sep.toUtf8().toHex().toStdString());
            const reglages_lot r = code_128_b();
            const sortie_lot s{e, sep};
            const QByteArray octets = plateforme::encode(donnees.join(sep), e);
            const QByteArray attendu = reference_bornee(r, donnees, s);
            for (const options_lot o : {options_lot{1, 5}, options_lot{1, 16 * 1024}, options_lot{4, 3000}}) {
                const resultat_flux f = par_le_moteur(r, e, sep, octets, s, o, 40000, graine++);
                ASSERT_EQ(f.issue, issue_lot::fait);
                ASSERT_EQ(f.octets, attendu) << "threads " << o.fils << " chunk " << o.taille_morceau;
            }
        }
    }
    // The longest datum taken is a barcode.
    EXPECT_FALSE(reference_bornee(code_128_b(), {plus_long_pris}, {}).startsWith("Error"));
}

// Every way of transcribing answers a datum past the bound with the length error, whatever the
// coding: the transcriber object (both wordings), a list in memory and a stream. The longest datum
// taken is transcribed by all of them alike.
TEST(BatchEngine, EveryWayTakesTheSameLongestDatum)
{
    const qsizetype borne = plateforme::longueur_max_donnee;
    for (int64_t codage = 1; codage <= 23; ++codage) {
        SCOPED_TRACE(testing::Message() << "coding " << codage);
        reglages_lot r;
        r.numero_codage = codage;
        const QString trop_long(borne + 1, QChar(u'1'));
        classe_objet_transcripteur t;
        t.init_numero_codage = codage;
        EXPECT_FALSE(t.transcrit(trop_long));
        EXPECT_EQ(t.retour_code_erreur, nombre_caracteres);
        t.init_erreurs_simplifiees = true;
        EXPECT_FALSE(t.transcrit(trop_long));
        EXPECT_EQ(t.retour_chaine_resultat, "Error: invalid number of chars");
        QByteArray liste;
        const QString donnees[] = {trop_long};
        transcrit_liste(r, donnees, {}, liste);
        EXPECT_EQ(liste, "Error: invalid number of chars");
    }
    reglages_lot r = code_128_b();
    const QString pris(borne, QChar(u'B'));
    classe_objet_transcripteur t;
    t.init_numero_codage = r.numero_codage;
    t.init_erreurs_simplifiees = true;
    ASSERT_TRUE(t.transcrit(pris));
    QByteArray liste;
    const QString donnees[] = {pris, pris + u'B'};
    transcrit_liste(r, donnees, {}, liste);
    EXPECT_EQ(liste, t.retour_chaine_resultat.toUtf8() + "\nError: invalid number of chars");
    const resultat_flux f = par_le_moteur(r, encodage::utf8, QStringLiteral("\n"),
                                          (pris + u'\n' + pris + u'B').toUtf8(), {}, options_lot{1, 16 * 1024}, 40000, 3);
    ASSERT_EQ(f.issue, issue_lot::fait);
    EXPECT_EQ(f.octets, liste);
}

// A datum that never ends is read past in a few buffers of memory, and a stop reaches it within
// a read. (Held whole, it would grow until the source gives up after some hundred megabytes.)
TEST(BatchEngine, StopReachesADatumThatNeverEnds)
{
    for (const int fils : {1, 6}) {
        SCOPED_TRACE(testing::Message() << "threads " << fils);
        std::atomic<bool> arret{false};
        int64_t lectures = 0, apres_arret = 0, plus_grand = 0;
        const lecteur_lot sans_fin = [&](char* t, int64_t n) -> int64_t {
            if (++lectures > 10000)
                return -1;
            if (arret)
                ++apres_arret;
            plus_grand = std::max(plus_grand, n);
            std::memset(t, 'A', static_cast<std::size_t>(n));
            // Asked to stop once some tens of megabytes went by.
            if (lectures == 1000)
                arret = true;
            return n;
        };
        QByteArray ecrit;
        const issue_lot i = transcrit_flux(code_128_b(), encodage::utf8, "\n", sans_fin, {},
                                           [&](QByteArrayView v) { ecrit.append(v); return true; }, &arret,
                                           options_lot{fils, 16 * 1024});
        EXPECT_EQ(i, issue_lot::annule);
        EXPECT_LE(apres_arret, 1);
        EXPECT_LE(plus_grand, 64 * 1024);
        EXPECT_TRUE(ecrit.isEmpty());
    }
}

// The pool's threads end when asked, and the next large job starts them again.
TEST(BatchEngine, EndedPoolStartsAgainForTheNextJob)
{
    termine_equipe();
    const int avant = fils_du_processus();
    EXPECT_EQ(avant, 0);
    const options_lot o{4, 512};
    prepare_equipe(o);
    ASSERT_TRUE(attend_equipe_prete(std::chrono::seconds(30)));
    EXPECT_EQ(fils_du_processus(), avant + 3);
    termine_equipe();
    EXPECT_EQ(fils_du_processus(), avant);
    EXPECT_EQ(fils_prets(), 0);

    const grand_flux g(8, 3000);
    const sortie_lot s{encodage::utf8, "\r\n"};
    const resultat_flux f = par_le_moteur(g.r, encodage::utf8, "\r\n", g.octets, s, o, 700, 3);
    EXPECT_EQ(f.issue, issue_lot::fait);
    EXPECT_EQ(f.octets, reference(g.r, encodage::utf8, "\r\n", g.octets, s));
    termine_equipe();
    EXPECT_EQ(fils_du_processus(), avant);
}

// The pool's threads live no longer than their user: the application that ran the job (kept
// between its jobs, joined when it goes, started again by the next one), or, in a process
// without an application, the job itself. Each case runs in a process of its own.
TEST(BatchEngine, PoolThreadsEndWithTheApplicationOrTheJob)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const grand_flux g(1, 20000);
    const sortie_lot s{encodage::utf8, "\r\n"};
    const QByteArray attendu = reference(g.r, encodage::utf8, "\r\n", g.octets, s);
    const auto job_complet = [&] {
        const resultat_flux f = par_le_moteur(g.r, encodage::utf8, "\r\n", g.octets, s, {4, 1000}, 5000, 3);
        return f.issue == issue_lot::fait && f.octets == attendu;
    };
    // Under an application, twice: the second application's jobs start the threads again.
    const auto sous_application = [&] {
        const int avant = fils_du_processus();
        for (int tour = 0; tour < 2; ++tour) {
            int argc = 1;
            char nom[] = "test_transcription";
            char* argv[] = {nom, nullptr};
            auto app = std::make_unique<QCoreApplication>(argc, argv);
            if (!job_complet() || !job_complet())
                return 1;
            if (fils_du_processus() <= avant)
                return 2;  // the threads stay between the application's jobs
            app.reset();
            if (fils_du_processus() != avant)
                return 3;
        }
        return 0;
    };
    const auto sans_application = [&] {
        const int avant = fils_du_processus();
        for (int tour = 0; tour < 2; ++tour) {
            if (!job_complet())
                return 1;
            if (fils_du_processus() != avant)
                return 3;
        }
        return 0;
    };
    EXPECT_EXIT(std::exit(sous_application()), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(sans_application()), ::testing::ExitedWithCode(0), "");
}
