#include "quorvane/core/chronometre.h"

#include "quorvane/core/bibliotheque.h"
#include "textes_core.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"

#include <cmath>

namespace globales_generiques {
std::atomic<int64_t> Changement_interne{0};
std::atomic<int64_t> Stade_debug{0};
} // namespace globales_generiques

chronometre::chronometre(std::function<double()> horloge) : horloge_(std::move(horloge)) {}

double chronometre::maintenant() const
{
    return horloge_ ? horloge_() : bibliotheque::horloge_microsecondes();
}

void chronometre::start()
{
    std::lock_guard l(verrou_);
    cumul = 0;
    origine = maintenant();
    marche = true;
}

void chronometre::stop()
{
    std::lock_guard l(verrou_);
    if (!marche)
        return;
    cumul += maintenant() - origine;
    marche = false;
}

void chronometre::restart()
{
    std::lock_guard l(verrou_);
    if (marche)
        return;
    origine = maintenant();
    marche = true;
}

double chronometre::microsecondes() const
{
    std::lock_guard l(verrou_);
    return cumul + (marche ? maintenant() - origine : 0.0);
}

QString chronometre::heure_minute_seconde() const { return en_mots(microsecondes()); }

QString chronometre::en_mots(double microsecondes)
{
    double s = microsecondes / 1000000.0;
    if (!std::isfinite(s))
        s = 0;
    int64_t h = 0, m = 0;
    if (s > 60) {
        m = bibliotheque::tronque_entier(std::floor(s / 60));
        s = static_cast<double>(bibliotheque::tronque_entier(s) % 60);
        if (m > 60) {
            h = m / 60;
            m %= 60;
        }
    }
    QString t;
    if (h > 0)
        t = QString::number(h) + textes_core::texte(textes_core::heure) + (h > 1 ? textes_core::texte(textes_core::pluriel) : QString());
    if (m > 0) {
        if (!t.isEmpty())
            t += QStringLiteral(", ");
        t += QString::number(m) + textes_core::texte(textes_core::minute) + (m > 1 ? textes_core::texte(textes_core::pluriel) : QString());
    }
    if (!t.isEmpty())
        t += textes_core::texte(textes_core::et);
    if (s > 0 && s < 0.1)
        s = 0.1;
    return t + bibliotheque::str_format(s, 1, bibliotheque::mode_arrondi::plus_proche)
        + textes_core::texte(textes_core::seconde) + (s > 1 ? textes_core::texte(textes_core::pluriel) : QString());
}
