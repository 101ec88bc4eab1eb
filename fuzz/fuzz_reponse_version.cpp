// Arbitrary bytes as the site's answer to the update check: the answer read, its version
// number read and compared, and the announcement rule, as the version page runs them.
#include "quorvane/ui/pages/version/version_web.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray corps(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> reponse = ui::lit_reponse_version(corps);
    if (!reponse)
        return 0;
    if (reponse->isEmpty() || reponse->contains(u'\n') || reponse->contains(u'\r'))
        __builtin_trap();
    const std::optional<ui::numero_version> v = ui::lit_version(*reponse);
    const std::optional<ui::numero_version> executee = ui::lit_version(QString::fromLatin1(ui::version_executee_texte));
    if (!executee)
        __builtin_trap();
    (void)ui::valeur_numerique_version(*reponse);
    if (!v)
        return 0;
    // A total order: antisymmetric, and equal to itself.
    if (ui::compare_versions(*v, *v) != 0 || ui::compare_versions(*v, *executee) != -ui::compare_versions(*executee, *v))
        __builtin_trap();
    // Never announced unless above the running version.
    for (const bool une_fois : {false, true})
        if (ui::doit_prevenir(*v, *executee, 0.0, une_fois) && ui::compare_versions(*v, *executee) <= 0)
            __builtin_trap();
    return 0;
}
