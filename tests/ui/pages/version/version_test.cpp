// Version texts and their order, the site's answer, the announcement rule, and the GET
// against a local HTTP server (never the network).
#include "quorvane/ui/pages/version/version_web.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <functional>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_version";
    static char* argv[] = {nom, nullptr};
    // Listing the tests (at build time) runs without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
const bool application_prete = (application(), true);

ui::numero_version v(const char* t)
{
    auto r = ui::lit_version(QString::fromLatin1(t));
    EXPECT_TRUE(r.has_value()) << t;
    return r.value_or(ui::numero_version{});
}

TEST(CompareVersions, DottedIntegersWithPreReleaseBelowRelease)
{
    struct cas {
        const char *a, *b;
        int attendu;
    } const table[] = {
        {"6.1", "6.0", 1},       {"6.0", "6", 0},          {"6.0", "6.0.0", 0},
        {"6.10", "6.9", 1},      {"6.1.beta", "6.1", -1},  {"6.0.beta", "6.0", -1},
        {"6.1.beta", "6.0", 1},  {"6.1b2", "6.1b1", 1},    {"6.005", "6.0", 1},
        {"7", "6.99", 1},        {"6.1-rc1", "6.1.beta", 1},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(ui::compare_versions(v(c.a), v(c.b)), c.attendu);
        EXPECT_EQ(ui::compare_versions(v(c.b), v(c.a)), -c.attendu);
    }
    for (const char* faux : {"", "beta", "6.", ".6", "6..1", "6.1 ", "6,1", "6.1.beta.2", "<html>"})
        EXPECT_FALSE(ui::lit_version(QString::fromLatin1(faux)).has_value()) << faux;
}

TEST(LitReponseVersion, AnswerTable)
{
    struct cas {
        const char* corps;
        const char* attendu;  // nullptr: unreadable
    } const table[] = {
        {"version = 6.1", "6.1"},
        {"VERSION = 6.1", "6.1"},
        {"version = 6.1\n", "6.1"},
        {"version = 6.1\r\n", "6.1"},
        {"version = 6.0", "6.0"},
        {"version=6.1", nullptr},
        {"version  = 6.1", nullptr},
        {"version = 6.1 extra", nullptr},
        {"release = 6.1", nullptr},
        {"version : 6.1", nullptr},
        {"version = 0", nullptr},
        {"version = 0.0", nullptr},
        {"version = <script>", nullptr},
        {"", nullptr},
        {"<html><body>Login to the hotspot</body></html>", nullptr},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.corps);
        const auto r = ui::lit_reponse_version(QByteArray(c.corps));
        if (c.attendu)
            EXPECT_EQ(r.value_or("?"), QString::fromLatin1(c.attendu));
        else
            EXPECT_FALSE(r.has_value());
    }
    EXPECT_FALSE(ui::lit_reponse_version(QByteArray("version = 6.1") + QByteArray(600, ' ')).has_value());
}

TEST(DoitPrevenir, AnnouncementRules)
{
    const auto executee = v("6.0");
    struct cas {
        const char* nom;
        const char* disponible;
        double derniere;
        bool une_fois;
        bool attendu;
    } const table[] = {
        {"newer, every launch", "6.1", 0, false, true},
        {"same version never", "6.0", 0, false, false},
        {"older never", "5.11", 6.1, false, false},
        {"once: newer than the last seen", "6.2", 6.1, true, true},
        {"once: already seen", "6.1", 6.1, true, false},
        {"once: nothing seen before", "6.1", 0, true, false},
        {"a hair above the running one is announced and the page agrees", "6.005", 0, false, true},
        {"pre-release of the running version is not newer", "6.0.beta", 0, false, false},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ui::doit_prevenir(v(c.disponible), executee, c.derniere, c.une_fois), c.attendu);
    }
}

TEST(UrlVerificationVersion, HttpsOnTheFixedSite)
{
    const QUrl u = ui::url_verification_version();
    EXPECT_EQ(u.scheme(), "https");
    EXPECT_TRUE(u.path().endsWith("serveur/version.html"));
    EXPECT_EQ(u.query(), "cp=quorvane&plateforme=linux");
}

// A one-request-at-a-time HTTP server: `repond` gets the request line and returns the raw
// answer; an empty answer leaves the connection open and silent.
class serveur_local : public QObject {
public:
    std::function<QByteArray(const QByteArray& ligne)> repond;
    QTcpServer tcp;
    serveur_local()
    {
        tcp.listen(QHostAddress::LocalHost);
        connect(&tcp, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = tcp.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray demande = s->readAll();
                    const QByteArray reponse = repond(demande.left(demande.indexOf('\r')));
                    if (!reponse.isEmpty()) {
                        s->write(reponse);
                        s->disconnectFromHost();
                    }
                });
            }
        });
    }
    QUrl url(const QString& chemin = "/serveur/version.html") const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(tcp.serverPort()).arg(chemin));
    }
};

QByteArray http(int statut, const QByteArray& corps, const QByteArray& entetes = {})
{
    return "HTTP/1.1 " + QByteArray::number(statut) + " X\r\nContent-Length: " + QByteArray::number(corps.size())
           + "\r\nConnection: close\r\n" + entetes + "\r\n" + corps;
}

std::optional<QByteArray> attend(ui::requete_version& r)
{
    QSignalSpy spy(&r, &ui::requete_version::termine);
    EXPECT_TRUE(spy.wait(20000));
    if (spy.isEmpty())
        return QByteArray("no answer");
    const QList<QVariant> a = spy.takeFirst();
    if (!a.at(0).toBool())
        return std::nullopt;
    return a.at(1).toByteArray();
}

TEST(RequeteVersion, TwoHundredBodyIsReturned)
{
    serveur_local s;
    s.repond = [](const QByteArray&) { return http(200, "version = 6.1\n"); };
    ui::requete_version r;
    QSignalSpy spy(&r, &ui::requete_version::termine);
    r.demande(s.url(), 5000);
    EXPECT_EQ(spy.count(), 0);  // never from inside the call
    ASSERT_TRUE(spy.wait(20000));
    const QList<QVariant> a = spy.takeFirst();
    EXPECT_TRUE(a.at(0).toBool());
    EXPECT_EQ(a.at(1).toByteArray(), QByteArray("version = 6.1\n"));
}

TEST(RequeteVersion, ErrorStatusOversizedBodyAndSilenceGiveNothing)
{
    serveur_local s;
    ui::requete_version r;
    s.repond = [](const QByteArray&) { return http(404, "version = 9.9"); };
    r.demande(s.url(), 5000);
    EXPECT_FALSE(attend(r).has_value());

    s.repond = [](const QByteArray&) { return http(200, QByteArray(100000, 'x')); };
    r.demande(s.url(), 5000);
    EXPECT_FALSE(attend(r).has_value());

    // No length announced, a body streaming past the cap.
    s.repond = [](const QByteArray&) {
        return QByteArray("HTTP/1.0 200 OK\r\n\r\n") + QByteArray(5000, 'y');
    };
    r.demande(s.url(), 5000);
    EXPECT_FALSE(attend(r).has_value());

    s.repond = [](const QByteArray&) { return QByteArray(); };
    r.demande(s.url(), 300);
    EXPECT_FALSE(attend(r).has_value());
}

TEST(RequeteVersion, RedirectsFollowedWithinTheOriginOnly)
{
    serveur_local s, autre;
    autre.repond = [](const QByteArray&) { return http(200, "version = 9.9"); };
    s.repond = [&](const QByteArray& ligne) {
        if (ligne.contains("/ailleurs"))
            return http(302, "", "Location: " + autre.url("/x").toEncoded() + "\r\n");
        if (ligne.contains("/ici"))
            return http(302, "", "Location: /serveur/version.html\r\n");
        return http(200, "version = 6.2");
    };
    ui::requete_version r;
    r.demande(s.url("/ici"), 5000);
    EXPECT_EQ(attend(r).value_or("none"), QByteArray("version = 6.2"));
    r.demande(s.url("/ailleurs"), 5000);
    EXPECT_FALSE(attend(r).has_value());
}

} // namespace
