#include "quorvane/pages/trans_colonne/colonne.h"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace trans_colonne {

const colonne_textes::segment* colonne_textes::segment_de(qsizetype i) const
{
    if (i < 0 || i >= lignes_)
        return nullptr;
    auto it = std::upper_bound(segments_.begin(), segments_.end(), i,
                               [](qsizetype l, const segment& s) { return l < s.premiere; });
    return it == segments_.begin() ? nullptr : &*(it - 1);
}

QByteArrayView colonne_textes::octets(qsizetype i) const
{
    const segment* s = segment_de(i);
    if (!s)
        return {};
    const std::size_t k = std::size_t(i - s->premiere);
    const qsizetype debut = k == 0 ? 0 : s->fins[k - 1];
    return QByteArrayView(s->texte.constData() + debut, s->fins[k] - debut);
}

QString colonne_textes::apercu(qsizetype i, qsizetype longueur) const
{
    const QByteArrayView o = octets(i);
    // At most four bytes per character: the beginning is enough to decode.
    if (o.size() <= longueur)
        return QString::fromUtf8(o);
    QString t = QString::fromUtf8(o.first(std::min(o.size(), longueur * 4)));
    if (t.size() <= longueur && o.size() <= longueur * 4)
        return t;
    t.truncate(longueur);
    if (t.back().isHighSurrogate())
        t.chop(1);
    return t + QChar(0x2026);
}

qsizetype colonne_textes::taille_octets() const
{
    qsizetype n = 0;
    for (const segment& s : segments_)
        n += s.texte.size();
    return n;
}

void colonne_textes::append(QByteArrayView utf8)
{
    if (segments_.empty())
        segments_.push_back(segment{{}, {}, lignes_});
    segment& s = segments_.back();
    s.texte.append(utf8);
    s.fins.push_back(s.texte.size());
    ++lignes_;
}

void colonne_textes::append(colonne_textes&& autre)
{
    for (segment& s : autre.segments_) {
        if (s.fins.empty())
            continue;
        s.premiere = lignes_;
        lignes_ += qsizetype(s.fins.size());
        segments_.push_back(std::move(s));
    }
    autre.clear();
}

void colonne_textes::remplace(qsizetype i, const QString& v)
{
    const segment* c = segment_de(i);
    if (!c)
        return;
    segment& s = const_cast<segment&>(*c);
    const QByteArray u = v.toUtf8();
    const std::size_t k = std::size_t(i - s.premiere);
    const qsizetype debut = k == 0 ? 0 : s.fins[k - 1];
    const qsizetype ancienne = s.fins[k] - debut;
    s.texte.replace(debut, ancienne, u);
    const qsizetype ecart = u.size() - ancienne;
    if (ecart != 0)
        for (std::size_t j = k; j < s.fins.size(); ++j)
            s.fins[j] += ecart;
}

void colonne_textes::tronque(qsizetype n)
{
    if (n < 0 || n >= lignes_)
        return;
    while (!segments_.empty() && segments_.back().premiere >= n)
        segments_.pop_back();
    if (!segments_.empty()) {
        segment& s = segments_.back();
        s.fins.resize(std::size_t(n - s.premiere));
        s.texte.truncate(s.fins.empty() ? 0 : s.fins.back());
    }
    lignes_ = n;
}

void colonne_textes::clear()
{
    std::vector<segment>().swap(segments_);
    lignes_ = 0;
}

void colonne_textes::squeeze()
{
    for (segment& s : segments_) {
        s.texte.squeeze();
        s.fins.shrink_to_fit();
    }
}

colonne_textes colonne_textes::depuis(QByteArray texte, std::vector<qsizetype> fins)
{
    colonne_textes c;
    if (fins.empty())
        return c;
    const qsizetype fin = std::min(fins.back(), texte.size());
    texte.truncate(fin);
    for (qsizetype& f : fins)
        f = std::min(f, fin);
    c.lignes_ = qsizetype(fins.size());
    c.segments_.push_back(segment{std::move(texte), std::move(fins), 0});
    return c;
}

QString colonne_mentions::value(qsizetype i) const
{
    return erreur(i) ? QStringLiteral("Error") : QString();
}

void colonne_mentions::append(colonne_mentions&& autre)
{
    if (erreurs_.empty()) {
        erreurs_ = std::move(autre.erreurs_);
    } else {
        erreurs_.insert(erreurs_.end(), autre.erreurs_.begin(), autre.erreurs_.end());
    }
    autre.clear();
}

void colonne_mentions::definit(qsizetype i, bool erreur)
{
    if (i >= 0 && i < size())
        erreurs_[std::size_t(i)] = erreur ? 1 : 0;
}

void colonne_mentions::tronque(qsizetype n)
{
    if (n >= 0 && n < size())
        erreurs_.resize(std::size_t(n));
}

void colonne_mentions::clear() { std::vector<uint8_t>().swap(erreurs_); }

void grands_blocs_rendus_a_la_liberation()
{
#if defined(__GLIBC__)
    // A fixed threshold: glibc otherwise raises it after each large block freed, and the next
    // columns then stay in the heap after they are freed.
    static const bool fait = mallopt(M_MMAP_THRESHOLD, 1024 * 1024) != 0;
    (void)fait;
#endif
}

void rend_memoire()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace trans_colonne
