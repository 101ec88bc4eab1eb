#include "quorvane/files/partage.h"

namespace ArrayPartageStream {

type_mot type_mot_depuis_entier(std::int64_t v)
{
    return v >= 0 && v <= 5 ? static_cast<type_mot>(v) : type_mot::simple;
}

protection_guillemets protection_depuis_entier(std::int64_t v)
{
    return v >= 0 && v <= 3 ? static_cast<protection_guillemets>(v)
                            : protection_guillemets::si_necessaire;
}

} // namespace ArrayPartageStream
