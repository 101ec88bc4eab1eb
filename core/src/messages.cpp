#include "quorvane/core/messages.h"
#include "textes.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/fil_principal.h"

#include <QElapsedTimer>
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

void lance_html_racine_site(const QString& page)
{
    if (const auto o = copie(ouvreur))
        o(QUrl(url_racine_site(page), QUrl::TolerantMode));
}

void installe_afficheur_msgdebug(std::function<void(const QString&)> f) { installe(afficheur, std::move(f)); }
void installe_ouvreur_url(std::function<bool(const QUrl&)> f) { installe(ouvreur, std::move(f)); }
void installe_signal_sonore(std::function<void()> f) { installe(sonore, std::move(f)); }
void installe_pause_bip(std::function<void(int)> f) { installe(pause, std::move(f)); }
void installe_horloge_microsecondes(std::function<double()> f) { installe(horloge, std::move(f)); }

} // namespace bibliotheque
