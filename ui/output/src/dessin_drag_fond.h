#pragma once
// The drag picture drawn on a thread of its own as soon as the output changes, so that a drag
// finds it ready instead of drawing a long string in a large font when the button goes down.
// A new request replaces one not yet started; only the newest request's picture is kept.
#include "quorvane/ui/output/dessin_code_barres.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace w_sorties_fonctions {

class dessin_drag_fond {
public:
    struct requete {
        QString chaine;
        dessin_code_barres::enum_type_dessin_sortie type = dessin_code_barres::vide;
        QString nom_police;
        double corps = 0;
        QColor surlignage;
        QSize plafond;
    };

    dessin_drag_fond() = default;
    ~dessin_drag_fond() { arrete(); }
    dessin_drag_fond(const dessin_drag_fond&) = delete;
    dessin_drag_fond& operator=(const dessin_drag_fond&) = delete;

    // Asks for the picture of `r` (starting the thread if needed); returns the request's number.
    uint64_t demande(requete r);
    // The picture of request `n`: waits while the thread draws it; drawn here when the thread
    // is stopped or `n` is not the newest request any more.
    QImage prend(uint64_t n, const requete& r);
    // Stops the thread (the request it draws is finished first); a later request starts it again.
    void arrete();

    // The picture of a request, wherever it is drawn.
    static QImage dessine(const requete& r);

private:
    void boucle();

    std::mutex verrou_;
    std::condition_variable condition_;
    std::thread fil_;
    bool arret_ = false;
    std::optional<requete> attente_;  // not started yet
    uint64_t n_attente_ = 0;
    uint64_t n_en_cours_ = 0;         // 0: none being drawn
    uint64_t dernier_ = 0;            // the newest request's number
    QImage image_;
    uint64_t n_image_ = 0;
};

} // namespace w_sorties_fonctions
