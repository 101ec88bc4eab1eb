#pragma once
// The update check: the version texts, their order, the reading of the site's answer, the
// announcement rule, and one asynchronous GET with a time-out and a capped body.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

class QNetworkAccessManager;
#include <QNetworkReply>
class QTimer;

namespace ui {

// The running version.
inline constexpr const char* version_executee_texte = "6.0";

// A version as dotted integers and an optional pre-release tag ("6.1.beta", "6.1b2").
struct numero_version {
    std::vector<int64_t> nombres;  // trailing zeros dropped: "6.0" and "6" are equal
    QString pre_version;           // empty for a release
    bool valide() const { return !nombres.empty(); }
};
// Reads "6", "6.0", "6.10", "6.1.beta", "6.1-rc2"; nullopt for anything else.
std::optional<numero_version> lit_version(QStringView texte);
// -1, 0 or 1. Components compare as integers (6.10 is above 6.9); a pre-release ranks below
// its release (6.1.beta < 6.1) and pre-release tags compare as text.
int compare_versions(const numero_version& a, const numero_version& b);

// The answer of the site: exactly "version = <number>" (the first word in any case); the
// number without its end of line. nullopt when it cannot be read or reads as 0.
std::optional<QString> lit_reponse_version(const QByteArray& corps);

// The number of a version text as the preference file keeps it (the leading decimal number).
double valeur_numerique_version(QStringView texte);

// Whether the launch announces the available version: only above the running one; then at
// every launch unless "prevent only one time" is ticked, in which case only when it is above
// the last one seen, and a version had been seen before.
bool doit_prevenir(const numero_version& disponible, const numero_version& executee,
                   double derniere_observee, bool prevenir_une_fois);

// The URL of the check on the maker's site.
QUrl url_verification_version();

// Largest answer read; a longer one is dropped as no answer.
inline constexpr qint64 taille_max_reponse = 512;

// One GET: the body of a 2xx answer no longer than taille_max_reponse, else nothing. Redirects
// are followed only within the same origin. `termine` is emitted once per request, on the
// main thread, never from inside `demande`.
class requete_version : public QObject {
    Q_OBJECT
public:
    explicit requete_version(QObject* parent = nullptr);
    ~requete_version() override;

    // Starts a request (a previous one still running is dropped).
    void demande(const QUrl& url, int delai_ms);
    bool en_cours() const { return reponse_ != nullptr; }
    // Drops the request in progress; `termine` is not emitted for it.
    void abandonne();

signals:
    // The body (obtenu true), or obtenu false when nothing usable came back.
    void termine(bool obtenu, const QByteArray& corps);

private:
    void fin();
    QNetworkAccessManager* reseau_ = nullptr;
    QPointer<QNetworkReply> reponse_;
    bool trop_long_ = false;
};

} // namespace ui
