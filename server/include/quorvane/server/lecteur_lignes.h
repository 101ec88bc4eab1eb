#pragma once
// Reads a file line by line without reading it whole; a line ends at CR, LF or CR LF.
#include <QByteArray>
#include <QFile>
#include <cstdint>

namespace serveur {

class lecteur_lignes {
public:
    explicit lecteur_lignes(QFile& f) : f_(f) {}
    // The next line without its end; false at the end of what the file holds now (a later call
    // reads what was appended meanwhile) or on a read failure.
    bool suivante(QByteArray& ligne);
    bool erreur() const { return erreur_; }
    // Bytes of the file handed out so far as lines, their ends included.
    int64_t position() const { return lus_ - (tampon_.size() - pos_); }

private:
    bool remplit();

    QFile& f_;
    QByteArray tampon_;
    qsizetype pos_ = 0;
    int64_t lus_ = 0;
    bool erreur_ = false;
};

} // namespace serveur
