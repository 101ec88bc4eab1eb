#pragma once
// Instant transcription of a command line: -f (result file), -s (standard output),
// -c (clipboard).
#include "quorvane/platform/codec.h"
#include "quorvane/transcription/moteur_lot.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace app {

// Where the results of an instant transcription go.
class livraison {
public:
    virtual ~livraison() = default;
    // Bytes to standard output; false when any write failed.
    virtual bool sortie_standard(const QByteArray& octets) = 0;
    // Whether a graphical session (X11 or Wayland) is there to hold the clipboard.
    virtual bool session_graphique() const { return true; }
    // Text to the clipboard; false when it cannot be delivered.
    virtual bool presse_papiers(const QString& texte) = 0;
    // "Result_<numero>.txt" in the Results folder, published complete; false on failure.
    virtual bool fichier_resultat(int64_t numero, const QString& texte, plateforme::codage_texte codage) = 0;
};

// What a request asks for, once its words are read.
struct requete_instantanee {
    enum class voie { fichier, sortie, presse_papiers };
    voie canal = voie::sortie;
    int64_t numero = 0;                 // -f process number
    plateforme::codage_texte codage;    // encoding and mark of -f and -s
    bool codage_choisi = false;         // false: no mark, UTF-8 text (errors 1 and 2)
    QString separateur;                 // between result lines
    QStringList lignes;                 // result lines, when nothing is to be transcribed
    bool transcrire = false;            // the data words go through the batch engine
    QStringList donnees;                // data words, "§32"/"§34" decoded ("§" alone: empty)
    transcription_bibliotheque::reglages_lot reglages;
    qsizetype indice_donnees = 0;       // index of the first data word
    QString rapport;                    // not empty: the request is refused as a whole
};

// The result lines joined by the request's separator, encoded (no mark).
QByteArray resultats_encodes(const requete_instantanee& r, plateforme::encodage e);
// The same as text.
QString resultats_texte(const requete_instantanee& r);

// Reads the words of a -f, -s or -c command line and transcribes its data words.
requete_instantanee lc_prepare_requete(const QStringList& mots);

// The whole operation: empty when the results were delivered, else the report.
QString lc_execute_plusieurs_parametres(const QStringList& mots, livraison& l);

// "§32" becomes a space, then "§34" a double quote.
QString decode_mot_donnee(const QString& mot);

} // namespace app
