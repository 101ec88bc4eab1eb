#pragma once
// The columns of the transcribe-column page kept compact: the texts of a column in one UTF-8
// buffer with the end of each, and the error mentions as one flag per line. No string object
// per cell: a million lines cost their bytes and eight bytes each, and emptying a column gives
// its memory back.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace trans_colonne {

class colonne_textes {
public:
    qsizetype size() const { return lignes_; }
    bool isEmpty() const { return lignes_ == 0; }
    // The bytes of line i (UTF-8); empty out of range.
    QByteArrayView octets(qsizetype i) const;
    // The text of line i; empty out of range.
    QString value(qsizetype i) const { return QString::fromUtf8(octets(i)); }
    QString operator[](qsizetype i) const { return value(i); }
    // The text of line i, cut after `longueur` characters (an ellipsis then ends it).
    QString apercu(qsizetype i, qsizetype longueur) const;
    // Bytes of all the texts.
    qsizetype taille_octets() const;

    void append(QByteArrayView utf8);
    void append(const QString& v) { append(QByteArrayView(v.toUtf8())); }
    // Another column's lines after these, taken over without a copy.
    void append(colonne_textes&& autre);
    // Line i gets another text.
    void remplace(qsizetype i, const QString& v);
    // Keeps the first n lines.
    void tronque(qsizetype n);
    // Empties the column and frees its memory.
    void clear();
    // Gives back the room reserved beyond what is used.
    void squeeze();

    // Built in place: the buffer and the end of each line (ascending, the last at most its size).
    static colonne_textes depuis(QByteArray texte, std::vector<qsizetype> fins);

private:
    // The lines come in segments (one per import, one per part of a transcription), so that
    // adding lines never copies those already there.
    struct segment {
        QByteArray texte;
        std::vector<qsizetype> fins;
        qsizetype premiere = 0;   // the column's line of fins[0]
    };
    const segment* segment_de(qsizetype i) const;
    std::vector<segment> segments_;
    qsizetype lignes_ = 0;
};

// "Error" or nothing per line.
class colonne_mentions {
public:
    qsizetype size() const { return qsizetype(erreurs_.size()); }
    bool isEmpty() const { return erreurs_.empty(); }
    bool erreur(qsizetype i) const { return i >= 0 && i < size() && erreurs_[std::size_t(i)] != 0; }
    QString value(qsizetype i) const;
    QString operator[](qsizetype i) const { return value(i); }
    void append(bool erreur) { erreurs_.push_back(erreur ? 1 : 0); }
    void append(colonne_mentions&& autre);
    void definit(qsizetype i, bool erreur);
    void tronque(qsizetype n);
    void clear();
    void reserve(qsizetype n) { erreurs_.reserve(std::size_t(n)); }

private:
    std::vector<uint8_t> erreurs_;
};

// Gives the heap's free memory back to the system (after large buffers were freed).
void rend_memoire();
// From now on every block of a megabyte or more is the system's own, given back when freed
// (the columns' buffers, the clipboard texts).
void grands_blocs_rendus_a_la_liberation();

} // namespace trans_colonne
