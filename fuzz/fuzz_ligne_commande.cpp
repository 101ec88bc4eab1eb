// Arbitrary argument lists (arguments separated by zero bytes) through the command line: the
// parameter text, its words and, for -f, -s and -c, the request or its refusal, then a delivery
// that fails and gives its report.
#include "quorvane/app/ligne_commande.h"
#include "quorvane/app/transcription_instantanee.h"

#include <cstddef>
#include <cstdint>

namespace {

struct livraison_refusee : app::livraison {
    bool sortie_standard(const QByteArray&) override { return false; }
    bool presse_papiers(const QString&) override { return false; }
    bool fichier_resultat(int64_t numero, const QString&, plateforme::codage_texte) override
    {
        if (numero < 1 || numero > 999999999)
            __builtin_trap();
        return false;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray& a : octets.split('\0'))
        arguments << QString::fromUtf8(a);
    const QString executable = QStringLiteral("/usr/bin/quorvane");
    const QString texte = app::texte_parametres(app::ligne_recue(executable, arguments), executable);
    const QStringList mots = app::mots_parametres(texte);
    if (texte.isEmpty() != mots.isEmpty())
        __builtin_trap();
    if (mots.size() < 3 || mots.size() > 64)
        return 0;
    const QString premier = mots[0].toLower();
    if (premier != QLatin1String("-f") && premier != QLatin1String("-s") && premier != QLatin1String("-c"))
        return 0;

    const app::requete_instantanee r = app::lc_prepare_requete(mots);
    // Refused as a whole, or result lines, or data words for the transcription.
    const bool contenu = !r.lignes.isEmpty() || r.transcrire;
    if (r.rapport.isEmpty() != contenu)
        __builtin_trap();
    if (r.indice_donnees < 0 || r.indice_donnees > mots.size())
        __builtin_trap();
    livraison_refusee l;
    const QString rapport = app::lc_execute_plusieurs_parametres(mots, l);
    if (rapport.isEmpty())
        __builtin_trap();
    return 0;
}
