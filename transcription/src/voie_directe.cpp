#include "voie_directe.h"

#include <cstring>

namespace transcription_bibliotheque::interne {

voie_directe::voie_directe(int64_t numero_codage, bool reserves, int64_t controle,
                           const QString& speciale, bool utf8)
    : reserves_(reserves), controle_(controle != 0)
{
    if (!utf8)
        return;
    switch (numero_codage) {
    case 1:
        sorte_ = sorte::ean13;
        break;
    case 3:
        // Any other start/stop option is refused, which the full encoder words.
        if (speciale == QLatin1String("*") || speciale == QLatin1String("#")) {
            sorte_ = sorte::c39;
            start_stop_ = speciale.front().unicode();
        }
        break;
    case 8:
        sorte_ = sorte::c128_o;
        break;
    default:
        break;
    }
}

bool voie_directe::ajoute(QByteArrayView separateur, QStringView donnee, QByteArray& sortie) const
{
    const qsizetype n = donnee.size();
    if (sorte_ == sorte::aucune || n == 0 || n > longueur_max_directe)
        return false;
    const qsizetype debut = sortie.size();
    sortie.resize(debut + separateur.size() + 4 * n + 32);
    char* p = sortie.data() + debut;
    for (const char c : separateur)
        *p++ = c;
    const char16_t* t = donnee.utf16();
    char* fin = nullptr;
    switch (sorte_) {
    case sorte::ean13: fin = ean13_direct(t, n, reserves_, p); break;
    case sorte::c39: fin = c39_direct(t, n, reserves_, controle_, start_stop_, p); break;
    case sorte::c128_o: fin = c128_o_direct(t, n, reserves_, p); break;
    case sorte::aucune: break;
    }
    sortie.resize(fin ? fin - sortie.constData() : debut);
    return fin != nullptr;
}

} // namespace transcription_bibliotheque::interne
