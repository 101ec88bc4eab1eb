#pragma once
// Writer of delimited text files, one record per call. The written form of every field is
// decided from its kind and the quote protection asked for. The file is written under a
// temporary name and appears under its own name, complete, when it is closed.
#include "quorvane/files/champs_guillemets.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>

class ArrayOutputStream {
public:
    // `codage_choisi`: the encoding and whether the file starts with its byte-order mark (FF FE
    // for UTF-16 little-endian, FE FF big-endian, EF BB BF for UTF-8).
    // `fin_ligne` goes between records (LF, CR, CR LF, U+2028 or U+2029). Never throws: every
    // failure sets `erreur`.
    ArrayOutputStream(const QString& fichier, plateforme::codage_texte codage_choisi,
                      std::int64_t delimiteur, const QString& fin_ligne,
                      ArrayPartageStream::protection_guillemets mode);
    // Closes the file when Close was not called, so that what was written is kept.
    ~ArrayOutputStream();
    ArrayOutputStream(const ArrayOutputStream&) = delete;
    ArrayOutputStream& operator=(const ArrayOutputStream&) = delete;

    // Writes what is pending and puts the file in place under its name.
    void Close();
    // Drops what was written: whatever had the file's name stays as it was.
    void Abandonne();
    // Writes one record; every field is replaced by its written form. Returns, in mode
    // "never", the 1-based position of the first field replaced by the error text (0 when
    // none was); 0 in the other modes. `types` holds the kind of each field.
    std::int64_t WriteArray(QStringList& champs, const QList<ArrayPartageStream::type_mot>& types);
    // Writes an empty record.
    void WriteFinLigne();

    bool quotes_necessaires(const QString& texte) const;
    QString ajoute_quotes_si_necessaire(const QString& texte) const;
    static QString ajoute_quotes_inconditionnellement(const QString& texte);
    static QString ajoute_quotes_internes_si_necessaire(const QString& texte);

    // The text that replaces a field needing quotes in mode "never".
    static QString texte_erreur_guillemets();

    bool erreur = false;   // some operation failed; never goes back to false
    int cause = 0;         // the errno of the first failed write (ENOSPC...), 0 for none

private:
    void separe();
    void ecrit();   // encodes `ligne` into the buffer
    bool vide_tampon();

    std::unique_ptr<plateforme::fichiers::ecriture_atomique> tos;
    QString delimiteur_chaine;
    char32_t delimiteur_code = 0;   // the delimiter's character; 0 when out of range
    ArrayPartageStream::protection_guillemets demande_operateur_protection;
    QString fin_ligne;
    bool ecriture_commencee = false;
    QString memo_fi;
    plateforme::encodage codage = plateforme::encodage::utf8;
    QByteArray tampon;
    std::u16string ligne;   // the record being written; its room is kept
};
