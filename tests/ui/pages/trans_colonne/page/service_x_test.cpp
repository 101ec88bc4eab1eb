// The page's export served as the X clipboard by a thread of its own, read by other programs on a
// display of the test's own: every target byte for byte for a small and a large export (the large
// one in pieces), unknown targets refused, transfers that overlap, a reader gone in the middle of
// its transfer, another program taking the clipboard, and the hand-over to a clipboard manager.
#include "quorvane/tests/support/attente.h"
#include "quorvane/ui/pages/trans_colonne/exportation.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"
#include "quorvane/platform/codec.h"
#include "quorvane/ui/pages/creer_un/regles_page.h"
#include "quorvane/ui/pages/trans_colonne/page/presse_papier_x.h"

#if QUORVANE_XCB
#include "gestionnaire_x.h"
#endif

#include <QClipboard>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSet>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#if QUORVANE_XCB
#include <poll.h>
#include <xcb/xcb.h>

using namespace trans_colonne;

namespace {

// A compact text export of these lines, protected by quotes unless told.
contenu_export export_texte(const QList<QByteArray>& lignes, bool protection = true)
{
    contenu_export c;
    for (const QByteArray& l : lignes)
        c.lignes.append(QByteArrayView(l));
    c.nb_lignes = c.lignes.size();
    c.protection = protection;
    c.differe = true;
    c.prive = libelle_format(enum_formats::texte_pur).toUtf8();
    return c;
}

QList<QByteArray> lignes_grandes()
{
    QList<QByteArray> l;
    for (int i = 0; i < 120000; ++i)
        l << QByteArray::number(400638133393LL + i);   // about 1.9 MB protected: several pieces
    return l;
}

// A reader of the clipboard's UTF-8 text through a connection of its own, a step at a time, so
// that a test decides how its transfer interleaves with others, or drops it midway.
class lecteur_x {
public:
    explicit lecteur_x(const QByteArray& affichage)
    {
        c_ = xcb_connect(affichage.constData(), nullptr);
        const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        fenetre_ = xcb_generate_id(c_);
        const uint32_t masque = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, fenetre_, ecran->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          ecran->root_visual, XCB_CW_EVENT_MASK, &masque);
        presse_papier_ = atome("CLIPBOARD");
        utf8_ = atome("UTF8_STRING");
        incr_ = atome("INCR");
        propriete_ = atome("LECTEUR_ESSAI");
    }
    ~lecteur_x() { xcb_disconnect(c_); }

    // Asks for the text; true once the owner has answered with a transfer in pieces.
    bool demande()
    {
        xcb_convert_selection(c_, fenetre_, presse_papier_, utf8_, propriete_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        auto e = attend([](xcb_generic_event_t* g) { return (g->response_type & 0x7f) == XCB_SELECTION_NOTIFY; });
        if (!e || reinterpret_cast<xcb_selection_notify_event_t*>(e.get())->property == XCB_NONE)
            return false;
        auto p = lit();
        return p && p->type == incr_;
    }
    // The next piece; false after the empty one that ends the transfer, or when none comes.
    bool morceau()
    {
        auto e = attend([this](xcb_generic_event_t* g) {
            if ((g->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* n = reinterpret_cast<xcb_property_notify_event_t*>(g);
            return n->atom == propriete_ && n->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!e)
            return false;
        auto p = lit();
        const int n = p ? xcb_get_property_value_length(p.get()) : 0;
        octets.append(static_cast<const char*>(p ? xcb_get_property_value(p.get()) : nullptr), n);
        return n > 0;
    }

    QByteArray octets;

private:
    struct liberation {
        void operator()(void* p) const { std::free(p); }
    };
    template <typename T>
    using reponse = std::unique_ptr<T, liberation>;

    xcb_atom_t atome(const char* nom)
    {
        reponse<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(nom)), nom), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    reponse<xcb_get_property_reply_t> lit()
    {
        reponse<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c_, xcb_get_property(c_, 1, fenetre_, propriete_, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
        xcb_flush(c_);
        return r;
    }
    template <typename F>
    reponse<xcb_generic_event_t> attend(F&& accepte)
    {
        QDeadlineTimer limite(essais::borne_attente_ms);
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                reponse<xcb_generic_event_t> ev(e);
                if (accepte(ev.get()))
                    return ev;
            }
            if (xcb_connection_has_error(c_) || limite.hasExpired())
                return nullptr;
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, 100);
        }
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t fenetre_ = XCB_NONE;
    xcb_atom_t presse_papier_ = XCB_NONE, utf8_ = XCB_NONE, incr_ = XCB_NONE, propriete_ = XCB_NONE;
};

} // namespace

class ServeXClipboard : public ::testing::Test {
protected:
    essais::affichage_virtuel x;
    std::atomic<bool> perdu{false};

    void SetUp() override
    {
        // Under the thread sanitizer, a program started while the service's thread runs (the
        // readers here) makes the sanitizer end the test process ("starting new threads after
        // multi-threaded fork"); the page's tests on a display run the service there.
        if (essais::sous_tsan())
            GTEST_SKIP() << "the thread sanitizer does not follow the readers' process starts";
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty() || !x.demarre())
            GTEST_SKIP() << "Xvfb or xclip missing";
    }
    QByteArray affichage() const { return x.nom().toLocal8Bit(); }
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), x.nom());
        return e;
    }
    std::unique_ptr<service_presse_papier_x> sert(const contenu_export& c)
    {
        return service_presse_papier_x::demarre(affichage(), c, [this] { perdu = true; });
    }
    // xclip's reading of a target; its exit code in `code`.
    QByteArray lit(const QString& cible, int* code = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(env());
        p.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), cible});
        p.waitForFinished(essais::borne_attente_ms);
        if (code)
            *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return p.readAllStandardOutput();
    }
};

TEST_F(ServeXClipboard, EveryTargetIsReadBackByteForByte)
{
    struct cas {
        const char* nom;
        QList<QByteArray> lignes;
        bool protection = true;
    };
    const cas cas_[] = {
        {"small", {"590123412345", "", QStringLiteral("\u00e9t\u00e9 \"4\" \u20ac").toUtf8()}},
        {"large", lignes_grandes()},
        // A first value that begins with U+FEFF: every target carries the same text.
        {"mark", {QStringLiteral("\uFEFF590123412345").toUtf8(), "x"}, false},
    };
    for (const cas& k : cas_) {
        SCOPED_TRACE(k.nom);
        const contenu_export c = export_texte(k.lignes, k.protection);
        const QByteArray attendu = texte_utf8(c);
        auto s = sert(c);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->possede());
        const QList<QByteArray> cibles = lit(QStringLiteral("TARGETS")).split('\n');
        for (const char* t : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "text/plain", "text/plain;charset=utf-8",
                              "STRING", "TEXT", "application/x-quorvane-colonne"})
            EXPECT_TRUE(cibles.contains(t)) << t;
        EXPECT_TRUE(cibles.contains("MULTIPLE"));
        for (const char* t : {"UTF8_STRING", "text/plain", "text/plain;charset=utf-8"}) {
            const QByteArray lu = lit(QString::fromLatin1(t));
            EXPECT_EQ(lu.size(), attendu.size()) << t;
            EXPECT_TRUE(lu == attendu) << t;
        }
        // Latin-1, as Qt gives these: the euro sign is not in it, nor U+FEFF.
        const QString texte = plateforme::decode(attendu, plateforme::encodage::utf8);
        const QByteArray latin1 = texte.toLatin1();
        for (const char* t : {"STRING", "TEXT"})
            EXPECT_TRUE(lit(QString::fromLatin1(t)) == latin1) << t;
        EXPECT_TRUE(lit(plateforme::type_texte_macroman) == plateforme::encode(texte, plateforme::encodage::macroman));
        EXPECT_EQ(lit(type_prive), "pure text format");
        int code = 0;
        EXPECT_TRUE(lit(QStringLiteral("image/png"), &code).isEmpty());
        EXPECT_NE(code, 0);
    }
    EXPECT_FALSE(perdu);
}

namespace {

const char* const variable_copie = "QUORVANE_ESSAI_COPIE_PRETE";

// One MULTIPLE request for `cibles`, as a clipboard manager makes it: each target with the
// property it came in (an empty name for a target refused) and the bytes there.
std::vector<std::pair<QByteArray, QByteArray>> multiple_x(const QByteArray& affichage, const QList<QByteArray>& cibles)
{
    struct liberation {
        void operator()(void* p) const { std::free(p); }
    };
    std::vector<std::pair<QByteArray, QByteArray>> r;
    xcb_connection_t* c = xcb_connect(affichage.constData(), nullptr);
    const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, ecran->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      ecran->root_visual, 0, nullptr);
    const auto atome = [&](const QByteArray& nom) {
        std::unique_ptr<xcb_intern_atom_reply_t, liberation> a(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(nom.size()), nom.constData()), nullptr));
        return a ? a->atom : xcb_atom_t(XCB_NONE);
    };
    const auto nom_de = [&](xcb_atom_t a) {
        std::unique_ptr<xcb_get_atom_name_reply_t, liberation> n(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr));
        return n ? QByteArray(xcb_get_atom_name_name(n.get()), xcb_get_atom_name_name_length(n.get())) : QByteArray();
    };
    const auto lit = [&](xcb_atom_t p) {
        std::unique_ptr<xcb_get_property_reply_t, liberation> v(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, p, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
        return v;
    };
    std::vector<xcb_atom_t> paires;
    for (qsizetype i = 0; i < cibles.size(); ++i)
        paires.insert(paires.end(), {atome(cibles[i]), atome("ESSAI_MULTIPLE_" + QByteArray::number(i))});
    const xcb_atom_t liste = atome("ESSAI_MULTIPLE");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, liste, atome("ATOM_PAIR"), 32, uint32_t(paires.size()),
                        paires.data());
    xcb_convert_selection(c, w, atome("CLIPBOARD"), atome("MULTIPLE"), liste, XCB_CURRENT_TIME);
    xcb_flush(c);
    QDeadlineTimer limite(essais::borne_attente_ms);
    bool notifie = false, repondu = false;
    while (!notifie && !limite.hasExpired() && !xcb_connection_has_error(c)) {
        if (std::unique_ptr<xcb_generic_event_t, liberation> e(xcb_poll_for_event(c)); e) {
            notifie = (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            repondu = notifie && reinterpret_cast<xcb_selection_notify_event_t*>(e.get())->property == liste;
            continue;
        }
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&p, 1, 100);
    }
    if (repondu) {
        const auto l = lit(liste);
        const auto* d = static_cast<const xcb_atom_t*>(xcb_get_property_value(l.get()));
        for (int i = 0; i + 1 < xcb_get_property_value_length(l.get()) / 4; i += 2) {
            if (d[i + 1] == XCB_NONE) {
                r.emplace_back(QByteArray(), QByteArray());
                continue;
            }
            const auto v = lit(d[i + 1]);
            r.emplace_back(nom_de(d[i]), QByteArray(static_cast<const char*>(xcb_get_property_value(v.get())),
                                                    xcb_get_property_value_length(v.get())));
        }
    }
    xcb_disconnect(c);
    return r;
}

// The targets a clipboard owner offers, as xclip lists them, in a set.
QSet<QByteArray> ensemble(const QByteArray& cibles)
{
    QSet<QByteArray> s;
    for (const QByteArray& c : cibles.split('\n'))
        if (!c.isEmpty())
            s.insert(c);
    return s;
}

} // namespace

// The same kind of content offers the same targets: a text export of the column page offers
// what the create-one page's text copy offers (through Qt), MULTIPLE and SAVE_TARGETS included,
// and MULTIPLE gives each target asked for.
TEST_F(ServeXClipboard, TextExportOffersTheTargetsOfTheCreateOneCopy)
{
    QTemporaryDir dossier;
    const QString pret = dossier.filePath(QStringLiteral("pret"));
    QProcess copie;
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), essais::sans_bus_de_session(dossier.path()));
    e.insert(QString::fromLatin1(variable_copie), pret);
    copie.setProcessEnvironment(e);
    copie.setStandardOutputFile(QProcess::nullDevice());
    copie.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copie.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=ServeXClipboardChild.*")});
    ASSERT_TRUE(copie.waitForStarted());
    ASSERT_TRUE(essais::attend([&] { return QFileInfo::exists(pret) || copie.waitForFinished(0); }));
    const QSet<QByteArray> creer_un = ensemble(lit(QStringLiteral("TARGETS")));
    copie.kill();
    copie.waitForFinished();
    ASSERT_TRUE(creer_un.contains("UTF8_STRING"));

    auto s = sert(export_texte({"590123412345"}));
    ASSERT_TRUE(s);
    QSet<QByteArray> colonne = ensemble(lit(QStringLiteral("TARGETS")));
    // The page's private type marks its own export; the rest is one list.
    EXPECT_TRUE(colonne.remove(type_prive.toLatin1()));
    EXPECT_EQ(colonne, creer_un) << QList<QByteArray>(colonne.begin(), colonne.end()).join(' ').toStdString() << " / "
                                 << QList<QByteArray>(creer_un.begin(), creer_un.end()).join(' ').toStdString();

    // MULTIPLE as a clipboard manager sends it: the text and the MacRoman text at once, an
    // unknown target given back as refused.
    const std::vector<std::pair<QByteArray, QByteArray>> multiples =
        multiple_x(affichage(), {"UTF8_STRING", plateforme::type_texte_macroman.toLatin1(), "image/png"});
    ASSERT_EQ(multiples.size(), 3u);
    EXPECT_EQ(multiples[0].second, texte_utf8(export_texte({"590123412345"})));
    EXPECT_EQ(multiples[1].second, plateforme::encode(texte_des_octets(texte_utf8(export_texte({"590123412345"}))),
                                                      plateforme::encodage::macroman));
    EXPECT_EQ(multiples[2].first, QByteArray());
}

TEST(ServeXClipboardChild, CreateOneCopyOnTheDisplay)
{
    const QString pret = qEnvironmentVariable(variable_copie);
    if (pret.isEmpty())
        GTEST_SKIP() << "run by ServeXClipboard only";
    static int argc = 1;
    static char nom[] = "test_ui_trans_colonne";
    static char* argv[] = {nom, nullptr};
    QGuiApplication app(argc, argv);
    // The create-one page's copy of a text, as it fills the clipboard.
    auto* m = new QMimeData;
    creer_un::remplit_donnees(*m, creer_un::contenu_pour(QStringLiteral("590123412345"),
                                                         creer_un::logiciel::traitement_texte, 0, {}, 0));
    QGuiApplication::clipboard()->setMimeData(m);
    {
        QFile f(pret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    app.exec();
}

TEST_F(ServeXClipboard, DocumentExportOffersItsOwnType)
{
    contenu_export c;
    c.rtf = "{\\rtf1 abc}";
    c.prive = libelle_format(enum_formats::rtf_tableau).toUtf8();
    auto s = sert(c);
    ASSERT_TRUE(s);
    const QList<QByteArray> cibles = lit(QStringLiteral("TARGETS")).split('\n');
    EXPECT_TRUE(cibles.contains("text/rtf"));
    EXPECT_FALSE(cibles.contains("UTF8_STRING"));
    EXPECT_EQ(lit(QStringLiteral("text/rtf")), c.rtf);
    EXPECT_EQ(lit(type_prive), "RTF table");
    int code = 0;
    EXPECT_TRUE(lit(QStringLiteral("UTF8_STRING"), &code).isEmpty());
    EXPECT_NE(code, 0);
}

TEST_F(ServeXClipboard, TransfersAtOnceAndAReaderGoneMidway)
{
    const contenu_export c = export_texte(lignes_grandes());
    const QByteArray attendu = texte_utf8(c);
    auto s = sert(c);
    ASSERT_TRUE(s);
    lecteur_x a(affichage());
    lecteur_x b(affichage());
    auto parti = std::make_unique<lecteur_x>(affichage());
    ASSERT_TRUE(a.demande());
    ASSERT_TRUE(b.demande());
    ASSERT_TRUE(parti->demande());
    // Piece by piece in turn; the third reader leaves after its first piece.
    ASSERT_TRUE(parti->morceau());
    parti.reset();
    bool suite_a = true;
    bool suite_b = true;
    while (suite_a || suite_b) {
        if (suite_a)
            suite_a = a.morceau();
        if (suite_b)
            suite_b = b.morceau();
    }
    EXPECT_TRUE(a.octets == attendu);
    EXPECT_TRUE(b.octets == attendu);
    // A reader after them is served whole too.
    EXPECT_TRUE(lit(QStringLiteral("UTF8_STRING")) == attendu);
    EXPECT_TRUE(s->possede());
}

TEST_F(ServeXClipboard, AnotherOwnerEndsTheServing)
{
    auto s = sert(export_texte({"abc"}));
    ASSERT_TRUE(s);
    QTemporaryDir dossier;
    const QString f = dossier.filePath(QStringLiteral("autre"));
    {
        QFile q(f);
        ASSERT_TRUE(q.open(QIODevice::WriteOnly));
        q.write("other");
    }
    QProcess autre;
    autre.setProcessEnvironment(env());
    autre.setStandardOutputFile(QProcess::nullDevice());
    autre.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-i"), f});
    ASSERT_TRUE(autre.waitForStarted());
    EXPECT_TRUE(essais::attend([&] { return perdu.load(); }));
    EXPECT_FALSE(s->possede());
    EXPECT_EQ(lit(QStringLiteral("UTF8_STRING")), "other");
    s.reset();
    autre.kill();
    autre.waitForFinished();
}

TEST_F(ServeXClipboard, ClipboardManagerKeepsTheExportAtTheEnd)
{
    const contenu_export c = export_texte(lignes_grandes());
    const QByteArray attendu = texte_utf8(c);
    auto s = sert(c);
    ASSERT_TRUE(s);
    gestionnaire_x gestionnaire(affichage());
    s->termine(true, essais::borne_attente_ms);
    ASSERT_TRUE(gestionnaire.a_garde());
    EXPECT_TRUE(gestionnaire.garde() == attendu);
    EXPECT_FALSE(s->possede());
}
#endif
