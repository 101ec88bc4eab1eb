// Arbitrary data and options through the encoder dispatcher.
#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int64_t codage = data[0] % 25;     // 0 and 24 test the range check
    const bool reserves = data[1] & 1;
    const int64_t controle = (data[1] >> 1) % 3 - 1;
    const bool macroman = data[1] & 0x80;
    const uint8_t lg_speciale = data[2] % 8;
    const char* p = reinterpret_cast<const char*>(data + 3);
    size_t reste = size - 3;
    const size_t n = lg_speciale < reste ? lg_speciale : reste;
    QString speciale = QString::fromUtf8(p, static_cast<qsizetype>(n));
    const QString texte = QString::fromUtf8(p + n, static_cast<qsizetype>(reste - n));

    QString imprimer, reelle, legende, checksum;
    int64_t position = 77;   // a stale value the dispatcher must not leave
    const int64_t code = transcription_bibliotheque::QuorvaneBasic(
        codage, plateforme::texte_donnee(texte, macroman), reserves, controle, speciale, imprimer,
        reelle, legende, checksum, position);
    // Texts are empty exactly when the code is not 0.
    if (code != 0 && (!imprimer.isEmpty() || !reelle.isEmpty() || !legende.isEmpty() || !checksum.isEmpty()))
        __builtin_trap();
    if (code == 0 && imprimer.isEmpty() && !texte.isEmpty())
        __builtin_trap();
    namespace tb = transcription_bibliotheque;
    // Known codes only; 0 on success; a coding outside the registry is an invalid parameter at 1.
    if (code < tb::succes || code > tb::hors_format || (code == tb::succes && position != 0) || position < 0)
        __builtin_trap();
    const tb::info_codage* info = tb::codage(codage);
    if (!info && (code != tb::parametre_invalide || position != 1))
        __builtin_trap();
    // The data to print holds glyphs only: U+0021..U+00FB, never a space.
    for (QChar c : imprimer)
        if (c.unicode() < 0x21 || c.unicode() > 0xFB)
            __builtin_trap();
    // A coding without a check output gives none.
    if (info && !info->sortie_controle && !checksum.isEmpty())
        __builtin_trap();
    return 0;
}
