// Delimited text reader: encodings and marks, the field kinds, the preview form, line ends,
// the long-record question and progress.
#include "outils.h"

#include "quorvane/platform/codec.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <thread>

using ArrayPartageStream::type_mot;
using essai::ecrit_fichier;
using essai::T0, essai::T1, essai::T2, essai::T3, essai::T4;

namespace {

const QString nbsp2 = QStringLiteral("\u00A0\u00A0");

TEST(Lecteur, ByteOrderMarkAndCodingChosen)
{
    struct Cas {
        const char* nom;
        QByteArray octets;
        plateforme::encodage codage_demande;
        plateforme::encodage encodage;   // the encoding in force
        const char16_t* champ;           // the first field read
    };
    const Cas cas[] = {
        {"FF FE wins over Mac Roman", QByteArray("\xFF\xFE" "a\0b\0", 6), plateforme::encodage::macroman,
         plateforme::encodage::utf16le, u"ab"},
        {"FE FF wins over Mac Roman", QByteArray("\xFE\xFF\0a\0b", 6), plateforme::encodage::macroman,
         plateforme::encodage::utf16be, u"ab"},
        {"EF BB BF wins over Windows Latin 1", QByteArray("\xEF\xBB\xBF\xC3\xA9", 5),
         plateforme::encodage::windows_latin1, plateforme::encodage::utf8, u"\u00E9"},
        {"2 bytes are never examined for a mark", QByteArray("\xFF\xFE"), plateforme::encodage::macroman,
         plateforme::encodage::macroman, u"\u02C7\u02DB"},
        {"MacRoman bytes", QByteArray("\x8E\xDB"), plateforme::encodage::macroman, plateforme::encodage::macroman,
         u"\u00E9\u20AC"},
        {"Windows Latin 1 bytes", QByteArray("\xE9\x80"), plateforme::encodage::windows_latin1,
         plateforme::encodage::windows_latin1, u"\u00E9\u20AC"},
        {"UTF-8 without mark", QByteArray("\xE2\x82\xAC\xF0\x9F\x98\x80"), plateforme::encodage::utf8,
         plateforme::encodage::utf8, u"\u20AC\U0001F600"},
        {"UTF-16 LE without mark", QByteArray("\xAC\x20\x3D\xD8\x00\xDE", 6), plateforme::encodage::utf16le,
         plateforme::encodage::utf16le, u"\u20AC\U0001F600"},
        {"UTF-16 BE without mark", QByteArray("\x20\xAC\xD8\x3D\xDE\x00", 6),
         plateforme::encodage::utf16be, plateforme::encodage::utf16be,
         u"\u20AC\U0001F600"},
        {"a leading U+FEFF after the mark is data", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFz"),
         plateforme::encodage::utf8, plateforme::encodage::utf8, u"\uFEFFz"},
    };
    QTemporaryDir d;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString f = ecrit_fichier(d, QStringLiteral("m.txt"), c.octets);
        ArrayInputStream l(f, c.codage_demande, 59, 59);
        ASSERT_FALSE(l.erreur);
        EXPECT_EQ(l.encodage_en_vigueur(), c.encodage);
        // Not QString::fromUtf16: it drops a leading U+FEFF.
        EXPECT_EQ(l.ReadArray_Transcription(), QStringList{QStringView(c.champ).toString()});
        EXPECT_TRUE(l.EOF_);
        EXPECT_FALSE(l.erreur);
    }
}

TEST(Lecteur, MissingFile)
{
    QTemporaryDir d;
    ArrayInputStream l(d.filePath(QStringLiteral("absent.txt")), plateforme::encodage::utf8, 59, 59);
    EXPECT_TRUE(l.erreur);
    EXPECT_TRUE(l.ReadArray_Transcription().isEmpty());
    l.Close();
    EXPECT_TRUE(l.erreur);
}

// One call per expected record, in order, through the transcription reader.
struct Appel {
    QStringList champs;
    QList<type_mot> types;
    bool eof;
};

void verifie_transcription(const QByteArray& octets, std::int64_t din, std::int64_t dout,
                           const QList<Appel>& attendus)
{
    QTemporaryDir d;
    const QString f = ecrit_fichier(d, QStringLiteral("t.txt"), octets);
    ArrayInputStream l(f, plateforme::encodage::utf8, din, dout);
    ASSERT_FALSE(l.erreur);
    for (int i = 0; i < attendus.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList r = l.ReadArray_Transcription();
        EXPECT_EQ(r, attendus[i].champs);
        EXPECT_EQ(l.Types_mots.mid(0, r.size()), attendus[i].types);
        EXPECT_EQ(l.EOF_, attendus[i].eof);
    }
    EXPECT_FALSE(l.erreur);
}

TEST(Lecteur, TranscriptionFieldsAndTypes)
{
    struct Cas {
        const char* nom;
        QByteArray octets;
        std::int64_t din, dout;
        QList<Appel> appels;
    };
    const Cas cas[] = {
        {"empty middle field is simple", "a;;b\n", 59, 59,
         {{{"a", "", "b"}, {T1, T1, T1}, false}, {{}, {}, true}}},
        {"empty last field stays blank", "a;\r", 59, 59,
         {{{"a", ""}, {T1, T0}, false}, {{}, {}, true}}},
        {"empty line gives no field", "x\n\ny", 59, 59,
         {{{"x"}, {T1}, false}, {{}, {}, false}, {{"y"}, {T1}, true}}},
        {"last line ended by CR", "x\r", 59, 59, {{{"x"}, {T1}, false}, {{}, {}, true}}},
        {"last line ended by CR LF", "x\r\n", 59, 59,
         {{{"x"}, {T1}, false}, {{""}, {T0}, true}}},
        {"CR LF between records", "a\r\nb", 59, 59, {{{"a"}, {T1}, false}, {{"b"}, {T1}, true}}},
        {"doubled quote", "\"a\"\"b\";c", 59, 59, {{{"a\"b", "c"}, {T4, T1}, true}}},
        {"line end inside quotes", "\"a\nb\"\n", 59, 59, {{{"a\nb"}, {T4}, false}}},
        {"CR LF inside quotes stays CR LF", "\"a\r\nb\"", 59, 59, {{{"a\r\nb"}, {T4}, true}}},
        {"output delimiter inside quotes", "\"a,b\";c", 59, 44, {{{"a,b", "c"}, {T4, T1}, true}}},
        {"input delimiter inside quotes, same output", "\"a;b\";c", 59, 59,
         {{{"a;b", "c"}, {T4, T1}, true}}},
        {"input delimiter inside quotes, other output", "\"a;b\";c", 59, 44,
         {{{"a;b", "c"}, {T2, T1}, true}}},
        {"plain quoted field", "\"abc\";d", 59, 59, {{{"abc", "d"}, {T2, T1}, true}}},
        {"text after the closing quote joins the field", "\"ab\"c", 59, 59,
         {{{"abc"}, {T2}, true}}},
        {"after such text the field is still quoted", "\"ab\"c;d", 59, 59,
         {{{"abc;d"}, {T4}, true}}},
        {"quote inside a plain field is data", "ab\"c;d", 59, 59, {{{"ab\"c", "d"}, {T1, T1}, true}}},
        {"output delimiter in a plain field", "a,b\tc", 9, 44, {{{"a,b", "c"}, {T3, T1}, true}}},
        {"U+2028 ends the record like CR", "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", 59, 59,
         {{{"a"}, {T1}, false}, {{"b"}, {T1}, false}, {{"c"}, {T1}, true}}},
        {"TAB inside a field stays a TAB", "a\tb;c", 59, 59, {{{"a\tb", "c"}, {T1, T1}, true}}},
        {"TAB delimiter inside quotes", "\"a\tb\"\tc", 9, 9, {{{"a\tb", "c"}, {T4, T1}, true}}},
        {"no delimiter: one field", "a;b,c\tz\n", 0, 59, {{{"a;b,c\tz"}, {T3}, false}}},
        {"unclosed quote keeps its kind", "\"ab", 59, 59, {{{"ab"}, {T2}, true}}},
        {"empty quoted field", "\"\";x", 59, 59, {{{"", "x"}, {T2, T1}, true}}},
        {"surrogate pair stays whole", "\xF0\x9F\x98\x80;\"\xF0\x9F\x98\x80\"", 59, 59,
         {{{"\U0001F600", "\U0001F600"}, {T1, T2}, true}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        verifie_transcription(c.octets, c.din, c.dout, c.appels);
    }
}

TEST(Lecteur, WordTypesNeverShrink)
{
    QTemporaryDir d;
    const QString f = ecrit_fichier(d, QStringLiteral("t.txt"), "\"a\";\"b\";\"c\"\nx\n");
    ArrayInputStream l(f, plateforme::encodage::utf8, 59, 59);
    EXPECT_EQ(l.ReadArray_Transcription().size(), 3);
    EXPECT_EQ(l.ReadArray_Transcription(), QStringList{"x"});
    // Elements past the record's last field are left from the earlier record.
    EXPECT_EQ(l.Types_mots, (QList<type_mot>{T1, T2, T2}));
}

TEST(Lecteur, Preview)
{
    struct Cas {
        const char* nom;
        QByteArray octets;
        std::int64_t din;
        QList<QStringList> enregistrements;   // up to the call that sets EOF
    };
    const QString eol = QStringLiteral("\n");
    const Cas cas[] = {
        {"empty line gives one empty field", "x\n\ny", 59, {{"x"}, {""}, {"y"}}},
        {"TAB becomes two no-break spaces", "a\tb;\tc", 59, {{"a" + nbsp2 + "b", nbsp2 + "c"}}},
        {"TAB delimiter inside quotes", "\"a\tb\"\tc", 9, {{"a" + nbsp2 + "b", "c"}}},
        {"CR LF inside quotes is one end of line", "\"a\r\nb\";c", 59, {{"a" + eol + "b", "c"}}},
        {"CR and U+2029 inside quotes", "\"a\rb\xE2\x80\xA9" "c\"", 59,
         {{"a" + eol + "b" + eol + "c"}}},
        {"doubled quote", "\"a\"\"b\"", 59, {{"a\"b"}}},
        {"CR LF between records", "a;b\r\nc\r\n", 59, {{"a", "b"}, {"c"}, {""}}},
    };
    QTemporaryDir d;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString f = ecrit_fichier(d, QStringLiteral("a.txt"), c.octets);
        ArrayInputStream l(f, plateforme::encodage::utf8, c.din, 0);
        for (int i = 0; i < c.enregistrements.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(l.ReadArray_ListBox(), c.enregistrements[i]);
            EXPECT_EQ(l.EOF_, i + 1 == c.enregistrements.size());
        }
    }
}

TEST(Lecteur, MaximumColumnCount)
{
    QTemporaryDir d;
    QByteArray large;
    for (int i = 0; i < 69; ++i)
        large += "c;";
    large += "c";
    {
        ArrayInputStream l(ecrit_fichier(d, "large.txt", "a;b\n" + large + "\nx;y;z\n"),
                           plateforme::encodage::utf8, 59, 0);
        while (!l.EOF_ && !l.erreur)
            l.ReadArray_ListBox();
        EXPECT_EQ(l.Nb_colonnes_maxi, 70);
    }
    {
        ArrayInputStream l(ecrit_fichier(d, "une.txt", "a\nb\n"), plateforme::encodage::utf8, 59, 0);
        while (!l.EOF_ && !l.erreur)
            l.ReadArray_ListBox();
        EXPECT_EQ(l.Nb_colonnes_maxi, 1);
    }
}

TEST(Lecteur, LongRecordQuestion)
{
    struct Cas {
        const char* nom;
        int longueur;              // characters before the line end
        QList<bool> reponses;      // true: "Go on"; false: "Cancel" or the keyboard
        int questions;
        int champ;                 // length of the field returned
        bool eof;
    };
    const Cas cas[] = {
        {"line end as the 10,000th character", 9999, {}, 0, 9999, false},
        {"cancel after 10,000", 25000, {false}, 1, 10000, true},
        {"no answer left (the keyboard)", 25000, {}, 1, 10000, true},
        {"go on, then cancel", 25000, {true, false}, 2, 20000, true},
        {"go on twice", 25000, {true, true}, 2, 25000, false},
    };
    QTemporaryDir d;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString f = ecrit_fichier(d, "long.txt", QByteArray(c.longueur, 'x') + "\nfin");
        for (bool apercu : {false, true}) {
            SCOPED_TRACE(apercu ? "preview" : "transcription");
            essai::jauge_scriptee jauge;
            jauge.reponses = c.reponses;
            ArrayInputStream l(f, plateforme::encodage::utf8, 59, 59, &jauge);
            const QStringList r = apercu ? l.ReadArray_ListBox() : l.ReadArray_Transcription();
            ASSERT_EQ(r.size(), 1);
            EXPECT_EQ(r[0].size(), c.champ);
            EXPECT_EQ(l.EOF_, c.eof);
            ASSERT_EQ(jauge.questions.size(), c.questions);
            if (c.questions >= 1) {
                EXPECT_EQ(jauge.questions[0],
                          "10000 characters have been read from the input data file without any "
                          "end of line has been found!\n\nThe selected coding for this file does "
                          "not appear correctly or this file does not appear to be structured!");
            }
            if (c.questions >= 2) {
                EXPECT_TRUE(jauge.questions[1].startsWith("20000 characters have been read"));
            }
        }
    }
}

TEST(Lecteur, QuestionWithoutGaugeGoesToTheOperator)
{
    QTemporaryDir d;
    const QString f = ecrit_fichier(d, "long.txt", QByteArray(10500, 'x'));
    QStringList vus;
    questions_operateur::installe_proposition_multi_boutons(
        [&](const QString& m, const QStringList& boutons, const QString& cle) {
            vus << m.left(5) << boutons << cle;
            return bibliotheque::rang_bouton(boutons.indexOf(u"Go on"));
        });
    ArrayInputStream l(f, plateforme::encodage::utf8, 59, 59);
    EXPECT_EQ(l.ReadArray_Transcription()[0].size(), 10500);
    questions_operateur::installe_proposition_multi_boutons({});
    EXPECT_EQ(vus, (QStringList{"10000", "Cancel", "Go on", ""}));
}

// The question asked from a worker thread is shown on the main thread.
TEST(Lecteur, QuestionFromAWorkerGoesThroughTheMainThread)
{
    int argc = 1;
    char nom[] = "test";
    char* argv[] = {nom, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir d;
    const QString f = ecrit_fichier(d, "long.txt", QByteArray(10500, 'x'));
    std::atomic<bool> sur_le_fil_principal{false};
    questions_operateur::installe_proposition_multi_boutons(
        [&](const QString&, const QStringList& boutons, const QString&) {
            sur_le_fil_principal = QThread::currentThread() == app.thread();
            return bibliotheque::rang_bouton(boutons.indexOf(u"Cancel"));
        });
    std::atomic<bool> fini{false};
    QStringList r;
    bool eof = false;
    std::thread travailleur([&] {
        ArrayInputStream l(f, plateforme::encodage::utf8, 59, 59);
        r = l.ReadArray_Transcription();
        eof = l.EOF_;
        fini = true;
    });
    while (!fini)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    travailleur.join();
    questions_operateur::installe_proposition_multi_boutons({});
    EXPECT_TRUE(sur_le_fil_principal);
    EXPECT_TRUE(eof);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].size(), 10000);
}

TEST(Lecteur, Percentage)
{
    QTemporaryDir d;
    {
        ArrayInputStream l(ecrit_fichier(d, "vide.txt", {}), plateforme::encodage::utf8, 59, 59);
        EXPECT_EQ(l.Percent(), 100);
        EXPECT_TRUE(l.ReadArray_Transcription().isEmpty());
        EXPECT_TRUE(l.EOF_);
        EXPECT_EQ(l.Percent(), 100);
    }
    {
        // 1,999 bytes read of 2,000 give 99, truncated.
        ArrayInputStream l(ecrit_fichier(d, "p.txt", QByteArray(1998, 'a') + "\nb"),
                           plateforme::encodage::macroman, 59, 59);
        EXPECT_EQ(l.Percent(), 0);
        l.ReadArray_Transcription();
        EXPECT_EQ(l.Percent(), 99);
        l.ReadArray_Transcription();
        EXPECT_TRUE(l.EOF_);
        EXPECT_EQ(l.Percent(), 100);
    }
    {
        // The mark counts: after "FF FE" and one record of 4 bytes + LF, 8 bytes of 10.
        ArrayInputStream l(ecrit_fichier(d, "u.txt", QByteArray("\xFF\xFE" "a\0b\0\n\0c\0", 10)),
                           plateforme::encodage::macroman, 59, 59);
        l.ReadArray_Transcription();
        EXPECT_EQ(l.Percent(), 80);
    }
}

// Characters cut by the reader's chunks come out whole.
TEST(Lecteur, CharactersAcrossTwoChunks)
{
    struct Cas {
        const char* nom;
        plateforme::encodage enc;
        int decalage;   // ASCII characters before the straddling one
    };
    const Cas cas[] = {
        {"UTF-8, 4 bytes", plateforme::encodage::utf8, 65535},
        {"UTF-8, 3 bytes", plateforme::encodage::utf8, 65534},
        {"UTF-8, 2 bytes", plateforme::encodage::utf8, 65535},
        {"UTF-16 LE pair", plateforme::encodage::utf16le, 32767},
        {"UTF-16 BE pair", plateforme::encodage::utf16be, 32767},
    };
    QTemporaryDir d;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Lines of 99 characters and LF, then the straddling character.
        QString texte;
        while (texte.size() + 100 <= c.decalage)
            texte += QString(99, QLatin1Char('a')) + QLatin1Char('\n');
        texte += QString(c.decalage - texte.size(), QLatin1Char('b'));
        const QString special = std::string_view(c.nom).find("3 bytes") != std::string_view::npos
            ? QStringLiteral("\u20AC") : std::string_view(c.nom).find("2 bytes") != std::string_view::npos
            ? QStringLiteral("\u00E9") : QStringLiteral("\U0001F600");
        texte += special + QStringLiteral("z\nfin");
        const QString f = ecrit_fichier(d, "m.txt", plateforme::encode(texte, c.enc));
        ArrayInputStream l(f, c.enc, 59, 59);
        QStringList lignes;
        for (const auto& e : essai::lit_tout(l))
            lignes << e.champs.join(QLatin1Char(';'));
        EXPECT_FALSE(l.erreur);
        EXPECT_EQ(lignes.join(QLatin1Char('\n')), texte);
    }
}

TEST(Lecteur, LoneLastByteOfAUtf16File)
{
    QTemporaryDir d;
    const QString f = ecrit_fichier(d, "impair.txt", QByteArray("a\0b\0c", 5));
    ArrayInputStream l(f, plateforme::encodage::utf16le, 59, 59);
    EXPECT_EQ(l.ReadArray_Transcription(), QStringList{QStringLiteral("ab\uFFFD")});
}

} // namespace

namespace {

// A character outside the basic plane counts once, though it takes two units.
TEST(Lecteur, QuestionCountsCharacters)
{
    QTemporaryDir d;
    QString emoji;
    for (int i = 0; i < 10001; ++i)
        emoji += QString::fromUcs4(U"\U0001F600");
    struct Cas { int caracteres; int questions; qsizetype unites; };
    for (const Cas& c : {Cas{9999, 0, 19998}, Cas{10001, 1, 20000}}) {
        SCOPED_TRACE(c.caracteres);
        const QString f = ecrit_fichier(d, "e.txt", (emoji.left(2 * c.caracteres) + "\nz").toUtf8());
        essai::jauge_scriptee jauge;
        jauge.reponses = {false};
        ArrayInputStream l(f, plateforme::encodage::utf8, 59, 59, &jauge);
        const QStringList r = l.ReadArray_Transcription();
        EXPECT_EQ(jauge.questions.size(), c.questions);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].size(), c.unites);
    }
}

} // namespace
