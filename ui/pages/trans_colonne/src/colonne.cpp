#include "quorvane/ui/pages/trans_colonne/colonne.h"

#include "quorvane/platform/codec.h"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace trans_colonne {

QString texte_des_octets(QByteArrayView utf8) { return plateforme::decode(utf8, plateforme::encodage::utf8); }

void bornes_lignes::ajoute_fin(qsizetype fin)
{
    const qsizetype l = std::max<qsizetype>(fin - fin_, 0);
    if (!detaillees_) {
        if (n_ == 0)
            uniforme_ = l;
        if (l == uniforme_) {
            ++n_;
            fin_ += l;
            return;
        }
        detaille();
    }
    const qsizetype k = n_;
    if (k % bloc == 0)
        reperes_.append(fin_);
    if (l < longue) {
        longueurs_.append(char(uint8_t(l)));
    } else {
        longueurs_.append(char(longue));
        longues_.append({k, l});
    }
    ++n_;
    fin_ += l;
}

void bornes_lignes::detaille()
{
    if (detaillees_)
        return;
    detaillees_ = true;
    longueurs_.reserve(std::max(reserve_, n_ + 1));
    reperes_.reserve(std::max(reserve_, n_ + 1) / bloc + 1);
    const uint8_t octet = uniforme_ < longue ? uint8_t(uniforme_) : longue;
    longueurs_.fill(char(octet), n_);
    for (qsizetype k = 0; k < n_; k += bloc)
        reperes_.append(k * uniforme_);
    if (octet == longue)
        for (qsizetype k = 0; k < n_; ++k)
            longues_.append({k, uniforme_});
}

void bornes_lignes::reserve(qsizetype lignes)
{
    reserve_ = lignes;
    if (detaillees_) {
        longueurs_.reserve(lignes);
        reperes_.reserve(lignes / bloc + 1);
    }
}

void bornes_lignes::squeeze()
{
    longueurs_.squeeze();
    reperes_.squeeze();
    longues_.squeeze();
}

qsizetype bornes_lignes::premiere_longue(qsizetype k) const
{
    return std::lower_bound(longues_.cbegin(), longues_.cend(), k,
                            [](const ligne_longue& a, qsizetype ligne) { return a.ligne < ligne; })
        - longues_.cbegin();
}

qsizetype bornes_lignes::longueur(qsizetype k) const
{
    if (!detaillees_)
        return uniforme_;
    const uint8_t l = uint8_t(longueurs_.at(k));
    if (l < longue)
        return l;
    const qsizetype i = premiere_longue(k);
    return i < longues_.size() && longues_.at(i).ligne == k ? longues_.at(i).longueur : 0;
}

qsizetype bornes_lignes::debut(qsizetype k) const
{
    if (k >= size())
        return fin_;
    if (!detaillees_)
        return k * uniforme_;
    const qsizetype premiere = k / bloc * bloc;
    qsizetype d = reperes_.at(k / bloc);
    const auto* o = reinterpret_cast<const uint8_t*>(longueurs_.constData());
    auto longues = longues_.cend();
    for (qsizetype j = premiere; j < k; ++j) {
        if (o[j] < longue) {
            d += o[j];
            continue;
        }
        // The long lines of the block, in order.
        if (longues == longues_.cend())
            longues = longues_.cbegin() + premiere_longue(j);
        while (longues != longues_.cend() && longues->ligne < j)
            ++longues;
        if (longues != longues_.cend() && longues->ligne == j)
            d += longues->longueur;
    }
    return d;
}

void bornes_lignes::change_longueur(qsizetype k, qsizetype longueur)
{
    if (k < 0 || k >= size())
        return;
    longueur = std::max<qsizetype>(longueur, 0);
    const qsizetype ecart = longueur - this->longueur(k);
    if (ecart == 0)
        return;
    detaille();
    const auto it = longues_.begin() + premiere_longue(k);
    const bool etait_longue = it != longues_.end() && it->ligne == k;
    if (longueur < longue) {
        longueurs_[k] = char(uint8_t(longueur));
        if (etait_longue)
            longues_.erase(it);
    } else {
        longueurs_[k] = char(longue);
        if (etait_longue)
            it->longueur = longueur;
        else
            longues_.insert(it, {k, longueur});
    }
    for (qsizetype b = k / bloc + 1; b < reperes_.size(); ++b)
        reperes_[b] += ecart;
    fin_ += ecart;
}

void bornes_lignes::tronque(qsizetype n)
{
    if (n < 0 || n >= size())
        return;
    fin_ = debut(n);
    n_ = n;
    if (!detaillees_)
        return;
    longueurs_.truncate(n);
    reperes_.resize((n + bloc - 1) / bloc);
    while (!longues_.isEmpty() && longues_.constLast().ligne >= n)
        longues_.removeLast();
}

const colonne_textes::segment* colonne_textes::segment_de(qsizetype i) const
{
    if (i < 0 || i >= lignes_)
        return nullptr;
    auto it = std::upper_bound(segments_.cbegin(), segments_.cend(), i,
                               [](qsizetype l, const segment& s) { return l < s.premiere; });
    return it == segments_.cbegin() ? nullptr : &*(it - 1);
}

QByteArrayView colonne_textes::octets(qsizetype i) const
{
    const segment* s = segment_de(i);
    if (!s)
        return {};
    const qsizetype k = i - s->premiere;
    return QByteArrayView(s->texte.constData() + s->bornes.debut(k), s->bornes.longueur(k));
}

QString colonne_textes::apercu(qsizetype i, qsizetype longueur) const
{
    const QByteArrayView o = octets(i);
    // At most four bytes per character: the beginning is enough to decode.
    if (o.size() <= longueur)
        return texte_des_octets(o);
    QString t = texte_des_octets(o.first(std::min(o.size(), longueur * 4)));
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
    if (segments_.isEmpty())
        segments_.append(segment{{}, {}, lignes_});
    segment& s = segments_.last();
    s.texte.append(utf8);
    s.bornes.ajoute_fin(s.texte.size());
    ++lignes_;
}

void colonne_textes::append(colonne_textes&& autre)
{
    for (segment& s : autre.segments_) {
        if (s.bornes.empty())
            continue;
        s.premiere = lignes_;
        lignes_ += s.bornes.size();
        segments_.append(std::move(s));
    }
    autre.clear();
}

void colonne_textes::remplace(qsizetype i, const QString& v)
{
    const segment* c = segment_de(i);
    if (!c)
        return;
    segment& s = segments_[c - segments_.constData()];
    const QByteArray u = v.toUtf8();
    const qsizetype k = i - s.premiere;
    s.texte.replace(s.bornes.debut(k), s.bornes.longueur(k), u);
    s.bornes.change_longueur(k, u.size());
}

void colonne_textes::tronque(qsizetype n)
{
    if (n < 0 || n >= lignes_)
        return;
    while (!segments_.isEmpty() && segments_.constLast().premiere >= n)
        segments_.removeLast();
    if (!segments_.isEmpty()) {
        segment& s = segments_.last();
        s.bornes.tronque(n - s.premiere);
        s.texte.truncate(s.bornes.fin());
    }
    lignes_ = n;
}

void colonne_textes::clear()
{
    QList<segment>().swap(segments_);
    lignes_ = 0;
}

void colonne_textes::squeeze()
{
    for (segment& s : segments_) {
        s.texte.squeeze();
        s.bornes.squeeze();
    }
}

colonne_textes colonne_textes::depuis(QByteArray texte, bornes_lignes bornes)
{
    colonne_textes c;
    if (bornes.empty())
        return c;
    if (texte.size() != bornes.fin())
        texte.resize(bornes.fin(), '\0');
    c.lignes_ = bornes.size();
    c.segments_.append(segment{std::move(texte), std::move(bornes), 0});
    return c;
}

colonne_textes::lecteur::lecteur(const colonne_textes& c, qsizetype debut) : c_(&c)
{
    position_ = std::clamp<qsizetype>(debut, 0, c.lignes_);
    if (const segment* s = c.segment_de(position_)) {
        segment_ = std::size_t(s - c.segments_.constData());
        k_ = position_ - s->premiere;
        debut_ = s->bornes.debut(k_);
    } else {
        segment_ = std::size_t(c.segments_.size());
    }
}

QByteArrayView colonne_textes::lecteur::ligne() const
{
    if (segment_ >= std::size_t(c_->segments_.size()))
        return {};
    const segment& s = c_->segments_.at(qsizetype(segment_));
    return QByteArrayView(s.texte.constData() + debut_, s.bornes.longueur(k_));
}

void colonne_textes::lecteur::suivante()
{
    const auto n = std::size_t(c_->segments_.size());
    if (segment_ >= n)
        return;
    const segment* s = &c_->segments_.at(qsizetype(segment_));
    debut_ += s->bornes.longueur(k_);
    ++k_;
    ++position_;
    while (k_ >= s->bornes.size()) {
        k_ = 0;
        debut_ = 0;
        if (++segment_ >= n)
            return;
        s = &c_->segments_.at(qsizetype(segment_));
    }
}

QString colonne_mentions::value(qsizetype i) const
{
    return erreur(i) ? mention_erreur : QString();
}

void colonne_mentions::append(bool erreur)
{
    if (std::size_t(n_) % 64 == 0)
        bits_.push_back(0);
    if (erreur)
        bits_.back() |= uint64_t(1) << (std::size_t(n_) % 64);
    ++n_;
}

void colonne_mentions::append(colonne_mentions&& autre)
{
    if (n_ == 0) {
        bits_ = std::move(autre.bits_);
        n_ = autre.n_;
    } else {
        reserve(n_ + autre.n_);
        for (qsizetype i = 0; i < autre.n_; ++i)
            append(autre.erreur(i));
    }
    autre.clear();
}

void colonne_mentions::definit(qsizetype i, bool erreur)
{
    if (i < 0 || i >= n_)
        return;
    const uint64_t bit = uint64_t(1) << (std::size_t(i) % 64);
    if (erreur)
        bits_[std::size_t(i) / 64] |= bit;
    else
        bits_[std::size_t(i) / 64] &= ~bit;
}

void colonne_mentions::tronque(qsizetype n)
{
    if (n < 0 || n >= n_)
        return;
    bits_.resize((std::size_t(n) + 63) / 64);
    if (std::size_t(n) % 64 != 0)
        bits_.back() &= (uint64_t(1) << (std::size_t(n) % 64)) - 1;
    n_ = n;
}

void colonne_mentions::clear()
{
    std::vector<uint64_t>().swap(bits_);
    n_ = 0;
}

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
