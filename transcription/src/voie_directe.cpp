#include "voie_directe.h"

#include "quorvane/transcription/codages.h"

#include <cstring>

namespace transcription_bibliotheque::interne {

voie_directe::voie_directe(int64_t numero_codage, bool reserves, int64_t controle,
                           const QString& speciale, plateforme::encodage sortie)
    : sortie_(sortie), reserves_(reserves), controle_(controle != 0)
{
    using plateforme::encodage;
    const bool ascii = sortie == encodage::utf8 || sortie == encodage::macroman
        || sortie == encodage::windows_latin1;
    const info_codage* c = codage(numero_codage);
    switch (c ? c->raccourci : raccourci::aucun) {
    case raccourci::ean13:
        if (ascii)
            sorte_ = raccourci::ean13;
        break;
    case raccourci::c39:
        // Any other start/stop option is refused, which the full encoder words.
        if (ascii && (speciale == QLatin1String("*") || speciale == QLatin1String("#"))) {
            sorte_ = raccourci::c39;
            start_stop_ = speciale.front().unicode();
        }
        break;
    case raccourci::c128_o:
        if (c128_o_direct_possible(sortie))
            sorte_ = raccourci::c128_o;
        break;
    case raccourci::aucun:
        break;
    }
}

bool voie_directe::ajoute(QByteArrayView separateur, QStringView donnee, QByteArray& sortie) const
{
    const qsizetype n = donnee.size();
    if (sorte_ == raccourci::aucun || n == 0 || n > longueur_max_directe || separateur.size() > 8)
        return false;
    // Composed on the stack, then appended in one go: nothing reaches the output on a refusal.
    char tampon[8 + 4 * longueur_max_directe + 32];
    char* p = tampon;
    for (const char c : separateur)
        *p++ = c;
    const char16_t* t = donnee.utf16();
    char* fin = nullptr;
    switch (sorte_) {
    case raccourci::ean13: fin = ean13_direct(t, n, reserves_, p); break;
    case raccourci::c39: fin = c39_direct(t, n, reserves_, controle_, start_stop_, p); break;
    case raccourci::c128_o: fin = c128_o_direct(t, n, reserves_, sortie_, p); break;
    case raccourci::aucun: break;
    }
    if (!fin)
        return false;
    // One resize and a copy cost about half of QByteArray::append here.
    const qsizetype debut = sortie.size(), longueur = fin - tampon;
    sortie.resize(debut + longueur);
    std::memcpy(sortie.data() + debut, tampon, static_cast<std::size_t>(longueur));
    return true;
}

} // namespace transcription_bibliotheque::interne
