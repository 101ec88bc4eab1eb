// The tab bar: each facing with tabs hidden behind the overflow button, and the veil of an
// inactive window.
#include "captures.h"
#include "quorvane/ui/tabs/captures_onglets.h"

namespace captures {

void onglets(ecrivain& e)
{
    for (int facing = 0; facing < 4; ++facing)
        e.ecrit(vue_onglets(facing, true).get(), QStringLiteral("onglets"), QStringLiteral("facing_%1").arg(facing));
    e.ecrit(vue_onglets(0, false).get(), QStringLiteral("onglets"), QStringLiteral("inactive"));
}

} // namespace captures
