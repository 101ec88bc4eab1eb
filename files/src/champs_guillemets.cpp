#include "quorvane/files/champs_guillemets.h"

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

QString double_guillemets(const QString& texte, bool encadre)
{
    const auto* d = reinterpret_cast<const char16_t*>(texte.utf16());
    const auto* fin = d + texte.size();
    const qsizetype bord = encadre ? 1 : 0;
    const qsizetype taille = taille_guillemets_doubles(d, fin);
    if (taille == texte.size() && !encadre)
        return texte;
    QString r(taille + 2 * bord, Qt::Uninitialized);
    auto* w = reinterpret_cast<char16_t*>(r.data());
    if (encadre)
        *w++ = u'"';
    w = ecrit_guillemets_doubles(w, d, fin);
    if (encadre)
        *w = u'"';
    return r;
}

bool demande_guillemets(QStringView texte, std::u32string_view signes)
{
    const char16_t* d = texte.utf16();
    const char16_t* fin = d + texte.size();
    for (; d != fin; ++d) {
        char32_t c = *d;
        if (saut_de_ligne(*d))
            return true;
        if (QChar::isHighSurrogate(c) && d + 1 != fin && QChar::isLowSurrogate(d[1])) {
            c = QChar::surrogateToUcs4(*d, d[1]);
            ++d;
        }
        if (signes.find(c) != std::u32string_view::npos)
            return true;
    }
    return false;
}

} // namespace ArrayPartageStream
