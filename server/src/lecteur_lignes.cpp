#include "quorvane/server/lecteur_lignes.h"

namespace serveur {

bool lecteur_lignes::remplit()
{
    if (pos_ > 0) {
        tampon_.remove(0, pos_);
        pos_ = 0;
    }
    char bloc[65536];
    const qint64 n = f_.read(bloc, sizeof bloc);
    if (n < 0) {
        erreur_ = true;
        return false;
    }
    if (n == 0)
        return false;
    tampon_.append(bloc, n);
    lus_ += n;
    return true;
}

bool lecteur_lignes::suivante(QByteArray& ligne)
{
    if (erreur_)
        return false;
    qsizetype depuis = pos_;
    for (;;) {
        qsizetype i = depuis;
        while (i < tampon_.size() && tampon_[i] != '\n' && tampon_[i] != '\r')
            ++i;
        if (i < tampon_.size()) {
            if (tampon_[i] == '\r' && i + 1 == tampon_.size()) {
                // A CR at the end of what is buffered: its LF may follow.
                const qsizetype decalage = i - pos_;
                const bool plus = remplit();
                if (erreur_)
                    return false;
                i = pos_ + decalage;
                if (plus) {
                    depuis = i;
                    continue;
                }
            }
            ligne = tampon_.mid(pos_, i - pos_);
            qsizetype fin = i + 1;
            if (tampon_[i] == '\r' && fin < tampon_.size() && tampon_[fin] == '\n')
                ++fin;
            pos_ = fin;
            return true;
        }
        const qsizetype decalage = i - pos_;
        if (!remplit()) {
            if (erreur_ || pos_ >= tampon_.size())
                return false;
            // The last line, without an end.
            ligne = tampon_.mid(pos_);
            pos_ = tampon_.size();
            return true;
        }
        depuis = pos_ + decalage;
    }
}

} // namespace serveur
