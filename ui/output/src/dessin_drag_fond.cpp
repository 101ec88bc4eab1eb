#include "dessin_drag_fond.h"

#include <QCoreApplication>

#include <pthread.h>

#include <utility>

namespace w_sorties_fonctions {

QImage dessin_drag_fond::dessine(const requete& r)
{
    // A font of its own: a font shared with the main thread would share its engine data.
    const QFont police = dessin_code_barres::police_sortie(r.type, r.nom_police, r.corps);
    return dessin_code_barres::dessine_dragpict(r.chaine, police, r.surlignage, r.plafond);
}

uint64_t dessin_drag_fond::demande(requete r)
{
    std::unique_lock<std::mutex> l(verrou_);
    const uint64_t n = ++dernier_;
    // Without an application to end it, the thread would outlive the fonts it draws with.
    if (!QCoreApplication::instance())
        return n;
    // Texts of the thread's own: their buffers are never shared with the main thread's.
    r.chaine = QString(r.chaine.constData(), r.chaine.size());
    r.nom_police = QString(r.nom_police.constData(), r.nom_police.size());
    attente_ = std::move(r);
    n_attente_ = n;
    if (!fil_.joinable()) {
        arret_ = false;
        fil_ = std::thread([this] { boucle(); });
        ::pthread_setname_np(fil_.native_handle(), "dessin_drag");
    }
    l.unlock();
    condition_.notify_all();
    return n;
}

QImage dessin_drag_fond::prend(uint64_t n, const requete& r)
{
    {
        std::unique_lock<std::mutex> l(verrou_);
        condition_.wait(l, [&] {
            return n_image_ == n || n != dernier_ || !fil_.joinable() || arret_
                || (n_attente_ != n && n_en_cours_ != n);
        });
        if (n_image_ == n)
            return image_;
    }
    return dessine(r);
}

void dessin_drag_fond::arrete()
{
    {
        std::lock_guard<std::mutex> l(verrou_);
        arret_ = true;
        attente_.reset();
        n_attente_ = 0;
    }
    condition_.notify_all();
    if (fil_.joinable())
        fil_.join();
    std::lock_guard<std::mutex> l(verrou_);
    arret_ = false;
}

void dessin_drag_fond::boucle()
{
    std::unique_lock<std::mutex> l(verrou_);
    for (;;) {
        condition_.wait(l, [&] { return arret_ || attente_.has_value(); });
        if (arret_)
            return;
        requete r = std::move(*attente_);
        attente_.reset();
        const uint64_t n = n_attente_;
        n_attente_ = 0;
        n_en_cours_ = n;
        l.unlock();
        QImage image = dessine(r);
        l.lock();
        n_en_cours_ = 0;
        if (n == dernier_) {
            image_ = std::move(image);
            n_image_ = n;
        }
        condition_.notify_all();
    }
}

} // namespace w_sorties_fonctions
