// The batch engine's shortcut for plain ASCII EAN-13, Code 39 and Code 128 data: whatever it
// accepts must be byte for byte the full encoder's data to print, and it must hand everything
// else back untouched.
#include "../../transcription/src/encodeurs.h"
#include "../../transcription/src/voie_directe.h"

#include "quorvane/platform/codec.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/transcription/transcription.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using namespace transcription_bibliotheque;

struct reglage {
    int64_t codage;
    bool reserves;
    int64_t controle;
    const char* speciale;
};

constexpr reglage reglages[] = {
    {1, false, 0, ""}, {1, true, 1, ""},
    {3, false, 0, "*"}, {3, true, 1, "*"}, {3, false, 2, "#"}, {3, true, -1, "#"},
    {8, false, 0, ""}, {8, true, 0, ""},
};

// What the engine writes without the shortcut: separator, then the full encoder's data to print.
QByteArray complet(const reglage& r, const QString& d, plateforme::encodage e = plateforme::encodage::utf8)
{
    interne::tampons_transcription t;
    QString speciale = QString::fromLatin1(r.speciale);
    const int64_t code = interne::transcrit_dans(r.codage, plateforme::texte_donnee(d), r.reserves,
                                                 r.controle, speciale, t);
    EXPECT_EQ(code, succes) << r.codage << " " << d.toStdString();
    return "|" + plateforme::encode(t.sortie.imprimer, e);
}

// Appends through the shortcut; checks a refusal leaves the output as it was.
bool par_le_raccourci(const reglage& r, const QString& d, QByteArray& sortie,
                      plateforme::encodage e = plateforme::encodage::utf8)
{
    const interne::voie_directe v(r.codage, r.reserves, r.controle, QString::fromLatin1(r.speciale), e);
    sortie = "avant";
    const bool pris = v.ajoute("|", d, sortie);
    if (!pris)
        EXPECT_EQ(sortie, "avant") << r.codage << " " << d.toStdString();
    else
        sortie.remove(0, 5);
    return pris;
}

// Random data leaning on what steers the encoders: digit runs of every length between letters,
// a valid typed EAN check digit, now and then a character the shortcut must refuse.
QString donnee_au_hasard(std::mt19937& alea, int64_t codage)
{
    const auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(alea); };
    static const char16_t* const lettres[] = {u"ABCXYZ -.$/+%", u"abcxyzABC !\"'#&()*,:;<=>?@[\\]^_`{|}~"};
    QString s;
    const int longueur = codage == 1 ? de(11, 14) : de(1, 30);
    while (s.size() < longueur) {
        const int r = de(0, codage == 1 ? 300 : 99);
        if (r < 55 || r > 99) {
            for (int k = de(1, 7); k > 0; --k)
                s += QChar(char16_t(u'0' + de(0, 9)));
        } else if (r < 97) {
            const QStringView l(lettres[codage == 3 ? 0 : 1]);
            s += l[de(0, static_cast<int>(l.size()) - 1)];
        } else {
            s += QChar(char16_t(de(0, 1) ? de(0x7F, 0x2100) : de(0, 0x1F)));
        }
    }
    s.truncate(longueur);
    if (codage == 1 && s.size() == 13 && de(0, 1)) {
        // Replace the last character by the right check digit of the first twelve, when digits.
        int somme = 0;
        bool chiffres = true;
        for (int i = 0; i < 12; ++i) {
            const int c = s[i].unicode() - u'0';
            chiffres = chiffres && c >= 0 && c <= 9;
            somme += c * (i % 2 == 0 ? 1 : 3);
        }
        if (chiffres)
            s[12] = QChar(char16_t(u'0' + (10 - somme % 10 + 10) % 10));
    }
    return s;
}

TEST(BatchShortcut, AcceptedDataGiveTheFullEncodersBytes)
{
    std::mt19937 alea(2026);
    for (const reglage& r : reglages) {
        int pris = 0;
        constexpr int n = 20000;
        for (int i = 0; i < n; ++i) {
            const QString d = donnee_au_hasard(alea, r.codage);
            QByteArray sortie;
            if (!par_le_raccourci(r, d, sortie))
                continue;
            ++pris;
            ASSERT_EQ(sortie, complet(r, d)) << "coding " << r.codage << " reserves " << r.reserves
                                             << " check " << r.controle << " datum " << d.toStdString();
            // The single-byte encodings take the same data.
            for (const auto e : {plateforme::encodage::macroman, plateforme::encodage::windows_latin1}) {
                ASSERT_TRUE(par_le_raccourci(r, d, sortie, e));
                ASSERT_EQ(sortie, complet(r, d, e)) << "coding " << r.codage << " datum " << d.toStdString();
            }
        }
        // The data above are mostly plain: the shortcut must take a good share of them.
        EXPECT_GT(pris, n / 10) << "coding " << r.codage;
    }
}

TEST(BatchShortcut, SetChangesOfCode128MatchTheFullEncoder)
{
    // Start C on four digits or on exactly two, the switch to C before an even run of at least
    // four digits, the switch back to B, odd runs, a digit run ending the datum.
    const char* const donnees[] = {"1", "12", "123", "1234", "12345", "123456", "1234567", "a1", "a12",
        "a123", "a1234", "a12345", "a123456", "12a", "1234a", "12345a", "123456a", "a1234b5678c",
        "a12345b", "99 9999 99999 999999", "12 34", "0000", "~1234~", " 1234", "`12", "1a2b3c4d"};
    for (const reglage& r : {reglage{8, false, 0, ""}, reglage{8, true, 0, ""}}) {
        for (const char* d : donnees) {
            for (const auto e : {plateforme::encodage::utf8, plateforme::encodage::macroman,
                                 plateforme::encodage::windows_latin1}) {
                QByteArray sortie;
                ASSERT_TRUE(par_le_raccourci(r, QString::fromLatin1(d), sortie, e)) << d;
                EXPECT_EQ(sortie, complet(r, QString::fromLatin1(d), e))
                    << d << " reserves " << r.reserves << " encoding " << static_cast<int>(e);
            }
        }
    }
}

TEST(BatchShortcut, LeavesToTheFullEncoderWhatItCannotVouchFor)
{
    struct cas {
        reglage r;
        const char16_t* donnee;
    };
    const cas refus[] = {
        {{1, false, 0, ""}, u"59012341234"},         // too short
        {{1, false, 0, ""}, u"59012341234570"},      // an add-on
        {{1, false, 0, ""}, u"5901234123458"},       // wrong typed check digit
        {{1, false, 0, ""}, u"59012341234A"},        // not a digit
        {{1, false, 0, ""}, u"５90123412345"},       // a full-width digit
        {{3, false, 0, "*"}, u"ABc"},                // lower case
        {{3, false, 0, "*"}, u"A\u00A0B"},           // no-break space, read as a space
        {{3, false, 0, "*"}, u"A\u2013B"},           // en dash, read as "-"
        {{3, false, 0, "x"}, u"ABC"},                // start/stop option refused
        {{3, false, 0, ""}, u"ABC"},                 // no start/stop option
        {{8, false, 0, ""}, u"AB\u0009C"},           // control character: set A
        {{8, false, 0, ""}, u"AB\u007F"},            // DEL
        {{8, false, 0, ""}, u"\u00A7\u00A71AB"},     // FNC1 sequence
        {{8, false, 0, ""}, u"A\u00DCB"},            // FNC1 character
        {{8, false, 0, ""}, u"A\u00A0B"},            // no-break space
        {{8, false, 0, ""}, u"\U0001F600"},          // beyond the BMP
        {{2, false, 0, ""}, u"5901234"},             // EAN-8: no shortcut
        {{10, false, 0, ""}, u"ABC"},                // Code 128 B: no shortcut
    };
    for (const cas& c : refus) {
        QByteArray sortie;
        EXPECT_FALSE(par_le_raccourci(c.r, QString::fromUtf16(c.donnee), sortie))
            << "coding " << c.r.codage << " " << QString::fromUtf16(c.donnee).toStdString();
    }
    // Results in UTF-16, an empty datum, a datum past the length limit.
    using plateforme::encodage;
    QByteArray sortie;
    for (const encodage e : {encodage::utf16le, encodage::utf16be}) {
        EXPECT_FALSE(interne::voie_directe(8, false, 0, QString(), e).ajoute("|", u"ABC", sortie));
        EXPECT_FALSE(interne::voie_directe(1, false, 0, QString(), e).ajoute("|", u"590123412345", sortie));
        EXPECT_FALSE(interne::voie_directe(3, false, 0, QStringLiteral("*"), e).ajoute("|", u"ABC", sortie));
    }
    const interne::voie_directe c39(3, false, 0, QStringLiteral("*"), encodage::utf8);
    EXPECT_FALSE(c39.ajoute("|", u"", sortie));
    EXPECT_FALSE(c39.ajoute("|", QString(interne::longueur_max_directe + 1, u'A'), sortie));
    EXPECT_TRUE(sortie.isEmpty());
    EXPECT_TRUE(c39.ajoute("|", QString(interne::longueur_max_directe, u'A'), sortie));
}

TEST(BatchShortcut, EngineJobsWithChangingSettingsMatchTheOneDatumPath)
{
    // Jobs one after another on the same threads, each with other settings: a shortcut left from
    // the job before would show here.
    const reglage suite[] = {{1, false, 0, ""}, {8, true, 0, ""}, {3, true, 1, "*"}, {1, true, 0, ""},
                             {8, false, 0, ""}, {3, false, 0, "#"}, {3, false, 0, "x"}, {10, false, 0, ""}};
    using plateforme::encodage;
    const encodage sorties[] = {encodage::utf8, encodage::macroman, encodage::windows_latin1, encodage::utf16le};
    std::mt19937 alea(7);
    int job = 0;
    for (const int fils : {1, 4}) {
        for (const reglage& r : suite) {
            const encodage e = sorties[job++ % 4];
            QStringList donnees;
            for (int i = 0; i < 3000; ++i) {
                // One datum per line: no line break inside.
                QString d = donnee_au_hasard(alea, r.codage);
                d.replace(u'\n', u'\t').replace(u'\r', u'\t');
                donnees.append(d);
            }
            classe_objet_transcripteur t;
            t.init_numero_codage = r.codage;
            t.init_demande_reserves = r.reserves;
            t.init_nb_car_controle = r.controle;
            t.chaine_speciale = QString::fromLatin1(r.speciale);
            t.init_erreurs_simplifiees = true;
            QStringList attendu;
            for (const QString& d : donnees) {
                t.transcrit(plateforme::texte_donnee(d));
                attendu.append(t.retour_chaine_resultat);
            }

            reglages_lot rl;
            rl.numero_codage = r.codage;
            rl.reserves = r.reserves;
            rl.controle = r.controle;
            rl.chaine_speciale = QString::fromLatin1(r.speciale);
            const QByteArray entree = donnees.join(u'\n').toUtf8();
            qsizetype pos = 0;
            QByteArray sortie;
            const issue_lot issue = transcrit_flux(
                rl, plateforme::encodage::utf8, QStringLiteral("\n"),
                [&](char* tampon, int64_t n) -> int64_t {
                    const int64_t k = std::min<int64_t>(n, entree.size() - pos);
                    std::memcpy(tampon, entree.constData() + pos, static_cast<std::size_t>(k));
                    pos += k;
                    return k;
                },
                {e, QStringLiteral("\r\n")},
                [&](QByteArrayView v) {
                    sortie.append(v);
                    return true;
                },
                nullptr, {fils, 997});
            ASSERT_EQ(issue, issue_lot::fait);
            ASSERT_EQ(sortie, plateforme::encode(attendu.join(QStringLiteral("\r\n")), e))
                << "coding " << r.codage << " reserves " << r.reserves << " threads " << fils
                << " encoding " << static_cast<int>(e);
        }
    }
}

} // namespace
