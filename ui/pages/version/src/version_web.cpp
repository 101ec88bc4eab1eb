#include "quorvane/ui/pages/version/version_web.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrlQuery>

namespace ui {

std::optional<numero_version> lit_version(QStringView texte)
{
    static const QRegularExpression forme(
        QStringLiteral("^(\\d{1,9}(?:\\.\\d{1,9})*)(?:[.\\-]?([A-Za-z][A-Za-z0-9]{0,15}))?$"));
    const QRegularExpressionMatch m = forme.match(texte.toString());
    if (!m.hasMatch())
        return std::nullopt;
    numero_version v;
    for (const QString& n : m.captured(1).split(QLatin1Char('.')))
        v.nombres.push_back(n.toLongLong());
    while (v.nombres.size() > 1 && v.nombres.back() == 0)
        v.nombres.pop_back();
    v.pre_version = m.captured(2).toLower();
    return v;
}

int compare_versions(const numero_version& a, const numero_version& b)
{
    const size_t n = std::max(a.nombres.size(), b.nombres.size());
    for (size_t i = 0; i < n; ++i) {
        const int64_t x = i < a.nombres.size() ? a.nombres[i] : 0;
        const int64_t y = i < b.nombres.size() ? b.nombres[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.pre_version == b.pre_version)
        return 0;
    if (a.pre_version.isEmpty())
        return 1;
    if (b.pre_version.isEmpty())
        return -1;
    return a.pre_version < b.pre_version ? -1 : 1;
}

std::optional<QString> lit_reponse_version(const QByteArray& corps)
{
    if (corps.isEmpty() || corps.size() > taille_max_reponse)
        return std::nullopt;
    // Windows-1252 and Latin-1 agree on every character a readable answer may hold.
    QString texte = QString::fromLatin1(corps);
    // An end of line after the number is not part of it.
    while (texte.endsWith(QLatin1Char('\n')) || texte.endsWith(QLatin1Char('\r')))
        texte.chop(1);
    const QStringList mots = texte.split(QLatin1Char(' '));
    if (mots.size() != 3 || mots[0].compare(QLatin1String("version"), Qt::CaseInsensitive) != 0
        || mots[1] != QLatin1String("="))
        return std::nullopt;
    const std::optional<numero_version> v = lit_version(mots[2]);
    if (!v || valeur_numerique_version(mots[2]) <= 0)
        return std::nullopt;
    return mots[2];
}

double valeur_numerique_version(QStringView texte) { return bibliotheque::lecture_souple(texte); }

bool doit_prevenir(const numero_version& disponible, const numero_version& executee, double derniere_observee,
                   bool prevenir_une_fois)
{
    if (compare_versions(disponible, executee) <= 0)
        return false;
    if (!prevenir_une_fois)
        return true;
    if (derniere_observee <= 0)
        return false;
    const std::optional<numero_version> vue = lit_version(QString::number(derniere_observee, 'g', 15));
    return !vue || compare_versions(disponible, *vue) > 0;
}

QUrl url_verification_version()
{
    QUrl url(bibliotheque::www_local_heberge() + QStringLiteral("serveur/version.html"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("cp"), bibliotheque::nom_basique_appli().toLower());
    q.addQueryItem(QStringLiteral("plateforme"), QStringLiteral("linux"));
    url.setQuery(q);
    return url;
}

requete_version::requete_version(QObject* parent) : QObject(parent), reseau_(new QNetworkAccessManager(this)) {}

requete_version::~requete_version() { abandonne(); }

void requete_version::abandonne()
{
    if (QNetworkReply* r = reponse_.data()) {
        reponse_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void requete_version::demande(const QUrl& url, int delai_ms)
{
    abandonne();
    trop_long_ = false;
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    req.setMaximumRedirectsAllowed(3);
    req.setTransferTimeout(std::max(1, delai_ms));
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quorvane/") + QLatin1String(version_executee_texte));
    QNetworkReply* r = reseau_->get(req);
    reponse_ = r;
    r->setReadBufferSize(taille_max_reponse + 1);
    auto verifie_taille = [this, r] {
        if (r->bytesAvailable() > taille_max_reponse) {
            trop_long_ = true;
            r->abort();
        }
    };
    connect(r, &QNetworkReply::readyRead, this, verifie_taille);
    connect(r, &QNetworkReply::metaDataChanged, this, [this, r] {
        const qint64 annonce = r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (annonce > taille_max_reponse) {
            trop_long_ = true;
            r->abort();
        }
    });
    connect(r, &QNetworkReply::finished, this, &requete_version::fin);
}

void requete_version::fin()
{
    QNetworkReply* r = reponse_.data();
    if (!r || sender() != r)
        return;
    reponse_ = nullptr;
    std::optional<QByteArray> corps;
    const int statut = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!trop_long_ && r->error() == QNetworkReply::NoError && statut >= 200 && statut < 300) {
        QByteArray b = r->read(taille_max_reponse + 1);
        if (!b.isEmpty() && b.size() <= taille_max_reponse && r->bytesAvailable() == 0)
            corps = b;
    }
    if (!corps) {
        bibliotheque::msgdebug(QStringLiteral("Erreur d'acquisition du web_service en url : ") + bibliotheque::eol(1)
                               + r->url().toString() + bibliotheque::eol(1));
    }
    r->deleteLater();
    emit termine(corps.has_value(), corps.value_or(QByteArray()));
}

} // namespace ui
