#include "quorvane/pages/trans_colonne/colonne.h"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace trans_colonne {

QByteArrayView colonne_textes::octets(qsizetype i) const
{
    if (i < 0 || i >= size())
        return {};
    const qsizetype debut = i == 0 ? 0 : fins_[std::size_t(i - 1)];
    return QByteArrayView(texte_.constData() + debut, fins_[std::size_t(i)] - debut);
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

void colonne_textes::append(QByteArrayView utf8)
{
    texte_.append(utf8);
    fins_.push_back(texte_.size());
}

void colonne_textes::append(colonne_textes&& autre)
{
    if (isEmpty()) {
        *this = std::move(autre);
        return;
    }
    const qsizetype decalage = texte_.size();
    texte_.append(autre.texte_);
    fins_.reserve(fins_.size() + autre.fins_.size());
    for (const qsizetype f : autre.fins_)
        fins_.push_back(f + decalage);
    autre.clear();
}

void colonne_textes::remplace(qsizetype i, const QString& v)
{
    if (i < 0 || i >= size())
        return;
    const QByteArray u = v.toUtf8();
    const qsizetype debut = i == 0 ? 0 : fins_[std::size_t(i - 1)];
    const qsizetype ancienne = fins_[std::size_t(i)] - debut;
    texte_.replace(debut, ancienne, u);
    const qsizetype ecart = u.size() - ancienne;
    if (ecart != 0)
        for (std::size_t k = std::size_t(i); k < fins_.size(); ++k)
            fins_[k] += ecart;
}

void colonne_textes::tronque(qsizetype n)
{
    if (n < 0 || n >= size())
        return;
    fins_.resize(std::size_t(n));
    texte_.truncate(n == 0 ? 0 : fins_.back());
}

void colonne_textes::clear()
{
    QByteArray().swap(texte_);
    std::vector<qsizetype>().swap(fins_);
}

void colonne_textes::reserve(qsizetype lignes, qsizetype octets)
{
    fins_.reserve(std::size_t(std::max<qsizetype>(lignes, 0)));
    texte_.reserve(std::max<qsizetype>(octets, 0));
}

void colonne_textes::squeeze()
{
    texte_.squeeze();
    fins_.shrink_to_fit();
}

colonne_textes colonne_textes::depuis(QByteArray texte, std::vector<qsizetype> fins)
{
    colonne_textes c;
    const qsizetype fin = fins.empty() ? 0 : std::min(fins.back(), texte.size());
    texte.truncate(fin);
    c.texte_ = std::move(texte);
    c.fins_ = std::move(fins);
    for (qsizetype& f : c.fins_)
        f = std::min(f, fin);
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

void rend_memoire()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace trans_colonne
