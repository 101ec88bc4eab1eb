#pragma once
// Reader of delimited text files: one record per call, fields separated by one delimiter
// character and optionally enclosed in double quotes. The file is streamed: memory stays
// flat whatever its size.
#include "quorvane/files/champs_guillemets.h"
#include "quorvane/platform/codec.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class interlocuteur_annuler_poursuivre;

class ArrayInputStream {
public:
    // Opens `fichier` in the encoding of a source row; a byte-order mark at the start of a file
    // longer than 2 bytes wins over it. Delimiter codes: 0 none, 9, 59, 44, 124. `jauge` (not
    // owned, may be null) asks the long-record question. Never throws: test `erreur` before
    // reading.
    ArrayInputStream(const QString& fichier, plateforme::encodage codage_choisi,
                     std::int64_t delimiteur_entree, std::int64_t delimiteur_sortie,
                     interlocuteur_annuler_poursuivre* jauge = nullptr);
    ~ArrayInputStream();
    ArrayInputStream(const ArrayInputStream&) = delete;
    ArrayInputStream& operator=(const ArrayInputStream&) = delete;

    void Close();
    // Progress 0..100 (100 once EOF is set, and for an empty file).
    std::int64_t Percent() const;
    // Next record for the preview table (TAB shown as two no-break spaces, line ends inside
    // quotes as the platform end of line). Raises Nb_colonnes_maxi.
    QStringList ReadArray_ListBox();
    // Next record for the transcription; sets Types_mots.
    QStringList ReadArray_Transcription();
    // The encoding in force (the byte-order mark's when one was found).
    plateforme::encodage encodage_en_vigueur() const { return codage; }
    // The end of the file came before the size it had when it was opened: it was cut while
    // being read, and the record that met the end may be cut too.
    bool fin_avant_taille_initiale() const { return fin_fichier && octets_lus < nb_octets_total; }

    std::int64_t Nb_colonnes_maxi = 1;
    QList<ArrayPartageStream::type_mot> Types_mots{ArrayPartageStream::type_mot::vierge};
    // The last call ended without finding a record end (EOF is a macro of the C library).
    bool EOF_ = false;
    bool erreur = false;    // opening, reading or closing failed; never goes back to false

    // Message of the long-record question number k (k × 10000 characters without an end of line).
    static QString message_ligne_longue(std::int64_t k);

private:
    enum class sorte_lecture { transcription, apercu };
    struct lecture;   // one record being read, step by step
    QStringList lit_enregistrement(sorte_lecture sorte);
    // Makes the next decoded text available; false at the end of the file or on a failure.
    bool remplit();
    bool a_la_fin();
    bool demande_poursuivre(std::int64_t k);
    void maj_Nb_colonnes_maxi(std::int64_t n);

    std::int64_t delimiteur_entree_valeur = 0;
    std::int64_t delimiteur_sortie_valeur = 0;
    std::uint64_t nb_octets_total = 0;
    std::unique_ptr<QFile> tis;
    plateforme::encodage codage = plateforme::encodage::utf8;
    bool sens_utf16_correct = true;
    std::int64_t nb_octets_par_caractere = 1;
    char16_t valeur_precedente = 0;
    interlocuteur_annuler_poursuivre* jauge_thread_pointeur = nullptr;

    // Streaming state: the raw bytes not yet decoded, the decoded text of the last chunk and
    // where reading stands in it, and the byte span that chunk came from (for Percent).
    QByteArray brut;
    QString texte;
    qsizetype position = 0;
    std::uint64_t debut_morceau = 0;    // byte offset of the first byte of `texte`
    std::uint64_t octets_morceau = 0;   // bytes that `texte` was decoded from
    bool fin_fichier = false;           // every byte of the file has been read into `brut`
    std::uint64_t octets_lus = 0;       // bytes read from the file, byte-order mark included

    // Fields of the last record (room made for as many in the next).
    qsizetype champs_precedents = 1;
    // ASCII characters taken as they are by a field being filled: [transcription, preview]
    // × [plain, quoted].
    std::array<std::array<std::array<bool, 128>, 2>, 2> ordinaires{};
    QString eol_apercu;   // what a line end inside quotes becomes in the preview
    std::u16string champ_en_cours;
};


