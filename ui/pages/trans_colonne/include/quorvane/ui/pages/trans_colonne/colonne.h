#pragma once
// The columns of the transcribe-column page kept compact: the texts of a column in UTF-8 buffers
// with the length of each line in one byte (none while every line has the same length), and the
// error mentions as one bit per line. No string object per cell: a million lines cost their bytes
// and at most a little over one byte each, and emptying a column gives its memory back. A copy
// shares the buffers until either side changes.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace trans_colonne {

// The text of UTF-8 bytes of the column, decoded as the platform's codec does: a U+FEFF that
// starts them is a character of the value, not a byte-order mark to drop (QString::fromUtf8
// drops it).
QString texte_des_octets(QByteArrayView utf8);

// Where the lines of a buffer end, built line by line: nothing more than their length while they
// all have the same (a column of codes of one length), else one byte per line for its length, a
// longer line kept apart, and the start of every 32nd line.
class bornes_lignes {
public:
    qsizetype size() const { return n_; }
    bool empty() const { return n_ == 0; }
    // The end of the last line (0 without lines).
    qsizetype fin() const { return fin_; }
    // The next line ends at `fin` (at least the end of the one before).
    void ajoute_fin(qsizetype fin);
    void reserve(qsizetype lignes);
    // Keeps the first n lines.
    void tronque(qsizetype n);
    void squeeze();

    qsizetype longueur(qsizetype k) const;
    qsizetype debut(qsizetype k) const;
    // Line k becomes `longueur` bytes long (the lines after it move).
    void change_longueur(qsizetype k, qsizetype longueur);

private:
    // The lines so far, all of length uniforme_, described one by one.
    void detaille();
    // The index in longues_ of the first long line at or after line k.
    qsizetype premiere_longue(qsizetype k) const;

    static constexpr int bloc = 32;
    static constexpr uint8_t longue = 255;
    struct ligne_longue {
        qsizetype ligne;
        qsizetype longueur;
    };
    QByteArray longueurs_;
    QList<qsizetype> reperes_;        // start of lines 0, 32, 64...
    QList<ligne_longue> longues_;     // the lines of 255 bytes or more, by line
    qsizetype n_ = 0;
    qsizetype fin_ = 0;
    qsizetype uniforme_ = 0;          // the length of every line, while `detaillees_` is false
    bool detaillees_ = false;
    qsizetype reserve_ = 0;
};

class colonne_textes {
public:
    qsizetype size() const { return lignes_; }
    bool isEmpty() const { return lignes_ == 0; }
    // The bytes of line i (UTF-8); empty out of range.
    QByteArrayView octets(qsizetype i) const;
    // The text of line i; empty out of range.
    QString value(qsizetype i) const { return texte_des_octets(octets(i)); }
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

    // Built in place: the buffer and the ends of its lines (the buffer is cut after the last one).
    static colonne_textes depuis(QByteArray texte, bornes_lignes bornes);

    // Reads the lines one after the other from line `debut`, each in constant time.
    class lecteur {
    public:
        explicit lecteur(const colonne_textes& c, qsizetype debut = 0);
        // The current line's bytes (empty past the end); suivante() moves to the next one.
        QByteArrayView ligne() const;
        void suivante();
        qsizetype position() const { return position_; }

    private:
        const colonne_textes* c_;
        std::size_t segment_ = 0;
        qsizetype k_ = 0;        // the line within its segment
        qsizetype debut_ = 0;    // its first byte
        qsizetype position_ = 0;
    };

private:
    // The lines come in segments (one per import, one per part of a transcription), so that
    // adding lines never copies those already there.
    struct segment {
        QByteArray texte;
        bornes_lignes bornes;
        qsizetype premiere = 0;   // the column's line of the segment's first
    };
    const segment* segment_de(qsizetype i) const;
    QList<segment> segments_;
    qsizetype lignes_ = 0;
};

// The words the page writes for a line in error.
inline const QString mention_erreur = QStringLiteral("Error");

// mention_erreur or nothing per line.
class colonne_mentions {
public:
    qsizetype size() const { return n_; }
    bool isEmpty() const { return n_ == 0; }
    bool erreur(qsizetype i) const
    {
        return i >= 0 && i < n_ && (bits_[std::size_t(i) / 64] >> (std::size_t(i) % 64) & 1) != 0;
    }
    QString value(qsizetype i) const;
    QString operator[](qsizetype i) const { return value(i); }
    void append(bool erreur);
    void append(colonne_mentions&& autre);
    void definit(qsizetype i, bool erreur);
    void tronque(qsizetype n);
    void clear();
    void reserve(qsizetype n) { bits_.reserve((std::size_t(n) + 63) / 64); }

private:
    std::vector<uint64_t> bits_;
    qsizetype n_ = 0;
};

// Gives the heap's free memory back to the system (after large buffers were freed).
void rend_memoire();
// From now on every block of a megabyte or more is the system's own, given back when freed
// (the columns' buffers, the clipboard texts).
void grands_blocs_rendus_a_la_liberation();

} // namespace trans_colonne
