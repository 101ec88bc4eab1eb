#include "quorvane/core/messages.h"
#include "textes_core.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/dialogues.h"
#include "quorvane/platform/fil_principal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <mutex>

#ifndef QUORVANE_SITE_RACINE
#define QUORVANE_SITE_RACINE "https://www.quorvane.com/"
#endif

namespace bibliotheque {
namespace {

std::mutex verrou_crochets;
std::function<void(const QString&)> afficheur;
std::function<bool(const QUrl&)> ouvreur;
std::function<void(const QUrl&)> rapport_ouverture;
std::function<void()> sonore;
std::function<void(int)> pause;
std::function<double()> horloge;

template <class F>
F copie(const F& f)
{
    std::lock_guard l(verrou_crochets);
    return f;
}

template <class F>
void installe(F& cible, F f)
{
    std::lock_guard l(verrou_crochets);
    cible = std::move(f);
}

} // namespace

bool messages_developpeur_actifs()
{
#ifdef QUORVANE_MESSAGES_DEVELOPPEUR
    return true;
#else
    return false;
#endif
}

void msgdebug(const QString& texte, bool force)
{
    if (!messages_developpeur_actifs() && !force)
        return;
    const QString message = QStringLiteral("debug : ") + texte;
    const auto f = copie(afficheur);
    if (!f) {
        static std::mutex verrou_sortie;
        std::lock_guard l(verrou_sortie);
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        return;
    }
    // A worker waits for its message to be shown: each worker's text is shown, none replaces
    // another.
    plateforme::fil_principal::execute_et_attend([&f, &message] { f(message); });
}

QString texte_erreur_fichier(const QString& ou)
{
    return textes_core::texte(textes_core::erreur_fichier)
        + eol(2) + QStringLiteral("debug dans le module « ") + ou + QStringLiteral(" »");
}

void debug_erreur_fichier(const QString& ou) { msgdebug(texte_erreur_fichier(ou), false); }

void bip(int64_t count)
{
    const auto s = copie(sonore);
    const auto p = copie(pause);
    for (int64_t i = 0; i < count; ++i) {
        if (s)
            s();
        if (p)
            p(300);
        else
            QThread::msleep(300);
    }
}

double horloge_microsecondes()
{
    if (const auto h = copie(horloge))
        return h();
    static const QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Offset so that the first reading is well above 0 (the double-click memory starts at 0).
    return static_cast<double>(depart.nsecsElapsed()) / 1000.0 + 1.0e9;
}

bool double_clic()
{
    static std::atomic<double> memo_clic_time{0.0};
    const double maintenant = horloge_microsecondes();
    if (maintenant - memo_clic_time.load() > 750000.0) {
        memo_clic_time.store(horloge_microsecondes());
        return false;
    }
    return true;
}

QString www_local_heberge() { return QStringLiteral(QUORVANE_SITE_RACINE); }

QString url_racine_site(const QString& page)
{
    if (page.isEmpty())
        return www_local_heberge();
    QStringList segments = page.split(QLatin1Char('#'));
    segments[0] += segments[0].contains(QLatin1Char('?')) ? QStringLiteral("&lg=en") : QStringLiteral("?lg=en");
    return www_local_heberge() + segments.join(QLatin1Char('#'));
}

bool lance_html_racine_site(const QString& page) { return ouvre_url(QUrl(url_racine_site(page), QUrl::TolerantMode)); }

QString texte_a_copier(const QUrl& url)
{
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
}

QString texte_ouverture_impossible(const QUrl& url, bool copie)
{
    QString debut;
    QString suite;
    if (!url.isLocalFile()) {
        debut = textes_core::texte(textes_core::page_non_ouverte);
        suite = textes_core::texte(textes_core::adresse_copiee);
    } else if (QFileInfo(url.toLocalFile()).isDir()) {
        debut = textes_core::texte(textes_core::dossier_non_ouvert);
        suite = textes_core::texte(textes_core::chemin_copie);
    } else {
        debut = textes_core::texte(textes_core::fichier_non_ouvert);
        suite = textes_core::texte(textes_core::chemin_copie);
    }
    QString t = debut + eol(2) + texte_a_copier(url);
    if (copie)
        t += eol(2) + suite;
    return t;
}

bool ouvre_url(const QUrl& url)
{
    const auto o = copie(ouvreur);
    if (!o)
        return false;
    if (o(url))
        return true;
    signale_ouverture_echouee(url);
    return false;
}

void signale_ouverture_echouee(const QUrl& url)
{
    if (const auto r = copie(rapport_ouverture))
        r(url);
    else
        alerte_message(texte_ouverture_impossible(url, false));
}

void installe_afficheur_msgdebug(std::function<void(const QString&)> f) { installe(afficheur, std::move(f)); }
void installe_ouvreur_url(std::function<bool(const QUrl&)> f) { installe(ouvreur, std::move(f)); }
void installe_rapport_ouverture(std::function<void(const QUrl&)> f) { installe(rapport_ouverture, std::move(f)); }
void installe_signal_sonore(std::function<void()> f) { installe(sonore, std::move(f)); }
void installe_pause_bip(std::function<void(int)> f) { installe(pause, std::move(f)); }
void installe_horloge_microsecondes(std::function<double()> f) { installe(horloge, std::move(f)); }

} // namespace bibliotheque
