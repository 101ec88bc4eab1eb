#include "quorvane/transcription/moteur_lot.h"

#include "encodeurs.h"
#include "voie_directe.h"

#include <QStringDecoder>
#include <QSysInfo>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace transcription_bibliotheque {
namespace {

using plateforme::encodage;

// ---- Encoding and decoding into reused buffers ----------------------------------------------

// The byte of each BMP character in a single-byte encoding ('?' when it has none).
struct table_un_octet {
    std::array<char, 0x10000> octet{};
    explicit table_un_octet(encodage e)
    {
        for (char32_t c = 0; c < 0x10000; ++c) {
            const auto b = e == encodage::macroman ? plateforme::unicode_vers_macroman(c)
                                                   : plateforme::unicode_vers_latin1_windows(c);
            octet[c] = b ? static_cast<char>(*b) : '?';
        }
    }
};

const table_un_octet& table_de(encodage e)
{
    static const table_un_octet macroman(encodage::macroman);
    static const table_un_octet latin1(encodage::windows_latin1);
    return e == encodage::macroman ? macroman : latin1;
}

// Appends the encoding of a text: the bytes plateforme::encode gives.
void encode_dans(QStringView texte, encodage e, QByteArray& sortie)
{
    if (e != encodage::macroman && e != encodage::windows_latin1) {
        plateforme::encode_a_la_suite(texte, e, sortie);
        return;
    }
    const auto& table = table_de(e).octet;
    const qsizetype debut = sortie.size();
    sortie.resize(debut + texte.size());
    char* p = sortie.data() + debut;
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = texte[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && texte[i + 1].isLowSurrogate()) {
            // No character beyond the BMP exists in these encodings.
            *p++ = '?';
            ++i;
        } else {
            *p++ = table[u];
        }
    }
    sortie.resize(p - sortie.constData());
}

// Decodes bytes into a reused text: what plateforme::decode gives.
void decode_dans(QByteArrayView octets, encodage e, QString& texte)
{
    switch (e) {
    case encodage::macroman:
    case encodage::windows_latin1: {
        texte.resize(octets.size());
        QChar* out = texte.data();
        const auto* p = reinterpret_cast<const unsigned char*>(octets.data());
        const bool mr = e == encodage::macroman;
        for (qsizetype i = 0; i < octets.size(); ++i)
            out[i] = QChar(static_cast<char16_t>(mr ? plateforme::macroman_vers_unicode(p[i])
                                                    : plateforme::latin1_windows_vers_unicode(p[i])));
        return;
    }
    case encodage::utf8: {
        QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        texte.resize(d.requiredSpace(octets.size()));
        QChar* fin = d.appendToBuffer(texte.data(), octets);
        texte.resize(fin - texte.constData());
        return;
    }
    case encodage::utf16le:
    case encodage::utf16be: {
        const bool le = e == encodage::utf16le;
        const qsizetype n = octets.size() / 2;
        texte.resize(n);
        QChar* out = texte.data();
        if (le == (QSysInfo::ByteOrder == QSysInfo::LittleEndian)) {
            std::memcpy(static_cast<void*>(out), octets.data(), static_cast<std::size_t>(n) * 2);
        } else {
            const auto* p = reinterpret_cast<const unsigned char*>(octets.data());
            for (qsizetype i = 0; i < n; ++i)
                out[i] = QChar(le ? char16_t(p[2 * i] | (p[2 * i + 1] << 8))
                                  : char16_t((p[2 * i] << 8) | p[2 * i + 1]));
        }
        for (qsizetype i = 0; i < n; ++i) {
            if (out[i].isHighSurrogate() && i + 1 < n && out[i + 1].isLowSurrogate())
                ++i;
            else if (out[i].isSurrogate())
                out[i] = QChar(QChar::ReplacementCharacter);
        }
        return;
    }
    }
}

// ---- Separators ---------------------------------------------------------------------------

// How the text of a stream breaks into data.
struct decoupage {
    bool crlf = false;        // "\r\n": a CR LF pair, a lone CR or a lone LF ends a datum
    QString separateur;       // otherwise: this text ends a datum
    QByteArray motif;         // the separator's bytes in the stream's encoding (empty: none)
    qsizetype unite = 1;      // bytes per code unit of the encoding
    encodage enc = encodage::utf8;

    decoupage(const QString& sep, encodage e) : crlf(sep == QLatin1String("\r\n")), separateur(sep), enc(e)
    {
        unite = e == encodage::utf16le || e == encodage::utf16be ? 2 : 1;
        if (!crlf && !sep.isEmpty() && plateforme::encodable(sep, e))
            motif = plateforme::encode(sep, e);
    }

    int32_t unite_a(QByteArrayView o, qsizetype i) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(o.data());
        if (unite == 1)
            return p[i];
        return enc == encodage::utf16le ? (p[i] | p[i + 1] << 8) : (p[i] << 8 | p[i + 1]);
    }

    // The end of the last definitive separator in o at or after `depuis`, or -1. A CR that ends
    // the bytes read so far may begin a CR LF pair: not definitive.
    qsizetype coupe(QByteArrayView o, qsizetype depuis) const
    {
        const qsizetype n = o.size() - o.size() % unite;
        depuis -= depuis % unite;
        if (crlf) {
            for (qsizetype i = n - unite; i >= depuis; i -= unite) {
                const int32_t u = unite_a(o, i);
                if (u == '\n' || (u == '\r' && i + unite < n))
                    return i + unite;
            }
            return -1;
        }
        const qsizetype m = motif.size();
        if (m == 0)
            return -1;
        for (qsizetype i = n - m; i >= depuis; i -= unite)
            if (std::memcmp(o.data() + i, motif.constData(), static_cast<std::size_t>(m)) == 0)
                return i + m;
        return -1;
    }

    // Calls f(datum) for each datum of a decoded text; the piece after the last separator is a
    // datum only in the final chunk. f returns false to stop; then so does this.
    template <typename F>
    bool parcourt(QStringView texte, bool final, F&& f) const
    {
        const qsizetype n = texte.size();
        const QChar* t = texte.data();
        qsizetype debut = 0;
        if (crlf) {
            for (qsizetype i = 0; i < n; ++i) {
                const char16_t c = t[i].unicode();
                if (c != u'\n' && c != u'\r')
                    continue;
                if (!f(texte.sliced(debut, i - debut)))
                    return false;
                if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n')
                    ++i;
                debut = i + 1;
            }
        } else if (separateur.size() == 1) {
            const char16_t s = separateur[0].unicode();
            for (qsizetype i = 0; i < n; ++i) {
                if (t[i].unicode() != s)
                    continue;
                if (!f(texte.sliced(debut, i - debut)))
                    return false;
                debut = i + 1;
            }
        } else if (!separateur.isEmpty()) {
            for (qsizetype i; (i = texte.indexOf(separateur, debut)) >= 0;) {
                if (!f(texte.sliced(debut, i - debut)))
                    return false;
                debut = i + separateur.size();
            }
        }
        if (final)
            return f(texte.sliced(debut));
        return true;
    }
};

// ---- One thread's transcription ------------------------------------------------------------

// What one thread needs to transcribe data: its own copy of the settings and buffers that keep
// their capacity from datum to datum.
class atelier {
public:
    atelier(const reglages_lot& r, const sortie_lot& s)
        : reglages_(r), enc_(s.encodage), speciale_(r.chaine_speciale),
          directe_(r.numero_codage, r.reserves, r.controle, r.chaine_speciale, s.encodage)
    {
        encode_dans(s.separateur, enc_, separateur_);
        donnee_.macroman = r.macroman;
    }

    // Appends the separator (except before the first datum of the job) and the datum's result.
    void ajoute(QStringView d, bool premier, QByteArray& sortie)
    {
        const QByteArrayView separateur = premier ? QByteArrayView() : QByteArrayView(separateur_);
        if (d.isEmpty() || !reglages_.parametre_valide) {
            sortie.append(separateur);
            if (!d.isEmpty())
                encode_dans(parametre_invalide_, enc_, sortie);
            return;
        }
        if (directe_.ajoute(separateur, d, sortie))
            return;
        QString& texte = donnee_.texte;
        texte.resize(d.size());
        std::memcpy(static_cast<void*>(texte.data()), d.data(), static_cast<std::size_t>(d.size()) * 2);
        // Only GS1-128 writes the special option, and the dispatcher empties it first.
        const int64_t code = interne::transcrit_dans(reglages_.numero_codage, donnee_, reglages_.reserves,
                                                     reglages_.controle, speciale_, tampons_, true);
        ecrit(separateur, code == succes ? QStringView(tampons_.sortie.imprimer) : QStringView(message(code)),
              sortie);
    }

    // Appends the separator and the encoding of a text; UTF-8 in one pass with one resize.
    void ecrit(QByteArrayView separateur, QStringView texte, QByteArray& sortie) const
    {
        if (enc_ != encodage::utf8) {
            sortie.append(separateur);
            encode_dans(texte, enc_, sortie);
            return;
        }
        const qsizetype debut = sortie.size();
        const qsizetype n = texte.size();
        sortie.resize(debut + separateur.size() + n * 3);
        auto* p = reinterpret_cast<unsigned char*>(sortie.data() + debut);
        if (!separateur.isEmpty()) {
            std::memcpy(p, separateur.data(), static_cast<std::size_t>(separateur.size()));
            p += separateur.size();
        }
        const QChar* t = texte.data();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = t[i].unicode();
            if (u < 0x80) {
                *p++ = static_cast<unsigned char>(u);
            } else if (u < 0x800) {
                *p++ = static_cast<unsigned char>(0xC0 | (u >> 6));
                *p++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
            } else if (QChar::isHighSurrogate(u) && i + 1 < n && t[i + 1].isLowSurrogate()) {
                const char32_t c = QChar::surrogateToUcs4(u, t[++i].unicode());
                *p++ = static_cast<unsigned char>(0xF0 | (c >> 18));
                *p++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
                *p++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            } else if (QChar::isSurrogate(u)) {
                *p++ = '?';   // a lone surrogate, as plateforme::encode gives it
            } else {
                *p++ = static_cast<unsigned char>(0xE0 | (u >> 12));
                *p++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
                *p++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
            }
        }
        sortie.resize(reinterpret_cast<const char*>(p) - sortie.constData());
    }

    // Decodes a chunk and transcribes its data; false when stopped.
    bool transcrit_morceau(QByteArrayView entree, const decoupage& dec, bool final, bool premier,
                           QByteArray& sortie, const std::atomic<bool>* arret)
    {
        decode_dans(entree, dec.enc, texte_);
        return dec.parcourt(texte_, final, [&](QStringView d) {
            if (arret && arret->load(std::memory_order_relaxed))
                return false;
            ajoute(d, premier, sortie);
            premier = false;
            return true;
        });
    }

private:
    const QString& message(int64_t code)
    {
        const auto i = static_cast<std::size_t>(code >= 0 && code < int64_t(messages_.size()) ? code : 0);
        if (messages_[i].isNull())
            messages_[i] = classe_objet_transcripteur::message_erreur_simple(i == 0 ? -1 : code);
        return messages_[i];
    }

    reglages_lot reglages_;
    encodage enc_;
    QString speciale_;
    interne::voie_directe directe_;
    QByteArray separateur_;
    const QString parametre_invalide_ = QString::fromLatin1(texte_parametre_invalide_lot);
    plateforme::texte_donnee donnee_;
    interne::tampons_transcription tampons_;
    QString texte_;
    std::array<QString, 16> messages_;   // one-line wording by code (0: any unknown code)
};

// ---- The stream ----------------------------------------------------------------------------

struct morceau {
    int64_t indice = 0;
    QByteArray entree;
    QByteArray sortie;
    bool final = false;
    bool complet = false;   // transcribed to its end (not stopped)
};

// Chunks kept between jobs with their buffers' capacity: a job reuses memory already mapped
// instead of faulting in fresh pages. At most `garde_max` are kept.
class reserve_morceaux {
public:
    static reserve_morceaux& instance()
    {
        static reserve_morceaux r;
        return r;
    }

    std::unique_ptr<morceau> prend()
    {
        {
            std::lock_guard v(verrou_);
            if (!gardes_.empty()) {
                auto m = std::move(gardes_.back());
                gardes_.pop_back();
                return m;
            }
        }
        return std::make_unique<morceau>();
    }

    void rend(std::unique_ptr<morceau> m)
    {
        if (!m)
            return;
        m->entree.resize(0);
        m->sortie.resize(0);
        m->final = m->complet = false;
        std::lock_guard v(verrou_);
        if (gardes_.size() < garde_max())
            gardes_.push_back(std::move(m));
    }

private:
    static std::size_t garde_max() { return 2 * std::max(1u, std::thread::hardware_concurrency()) + 2; }
    std::mutex verrou_;
    std::vector<std::unique_ptr<morceau>> gardes_;
};

// Reads chunks cut after their last separator; the bytes past it open the next chunk.
class lecteur_morceaux {
public:
    lecteur_morceaux(const lecteur_lot& lire, const decoupage& dec, qsizetype taille)
        : lire_(lire), dec_(dec), taille_(std::max<qsizetype>(taille, 1))
    {
    }

    bool fini() const { return fini_; }

    // Fills m with the next chunk; false on a read error.
    bool remplit(morceau& m)
    {
        m.entree.resize(0);
        m.entree.append(reste_);
        reste_.resize(0);
        m.final = false;
        qsizetype depuis = 0;
        for (;;) {
            while (!fin_ && m.entree.size() < taille_) {
                if (!lit(m.entree, taille_ - m.entree.size()))
                    return false;
            }
            if (fin_) {
                m.final = true;
                fini_ = true;
                return true;
            }
            const qsizetype c = dec_.coupe(m.entree, depuis);
            if (c >= 0) {
                reste_.append(QByteArrayView(m.entree).sliced(c));
                m.entree.truncate(c);
                return true;
            }
            // A datum longer than a chunk: read on until its separator.
            depuis = std::max<qsizetype>(0, m.entree.size() - std::max<qsizetype>(dec_.motif.size(), 2));
            if (!lit(m.entree, taille_))
                return false;
        }
    }

private:
    bool lit(QByteArray& o, qsizetype n)
    {
        const qsizetype debut = o.size();
        o.resize(debut + n);
        const int64_t lu = lire_(o.data() + debut, n);
        if (lu < 0 || lu > n) {
            o.resize(debut);
            return false;
        }
        o.resize(debut + lu);
        if (lu == 0)
            fin_ = true;
        return true;
    }

    const lecteur_lot& lire_;
    const decoupage& dec_;
    qsizetype taille_;
    QByteArray reste_;
    bool fin_ = false;
    bool fini_ = false;
};

bool arrete(const std::atomic<bool>* arret) { return arret && arret->load(); }

// Everything on the calling thread, one chunk at a time.
issue_lot sur_ce_fil(lecteur_morceaux& l, morceau& m, const decoupage& dec, atelier& a,
                     const ecrivain_lot& ecrire, const std::atomic<bool>* arret, bool deja_lu)
{
    bool premier = true;
    for (;;) {
        if (!deja_lu && !l.remplit(m))
            return issue_lot::erreur_lecture;
        deja_lu = false;
        if (arrete(arret))
            return issue_lot::annule;
        m.sortie.resize(0);
        if (!a.transcrit_morceau(m.entree, dec, m.final, premier, m.sortie, arret))
            return issue_lot::annule;
        premier = false;
        if (!m.sortie.isEmpty() && !ecrire(m.sortie))
            return issue_lot::erreur_ecriture;
        if (m.final)
            return issue_lot::fait;
    }
}

// Chunks transcribed by a pool of threads and written in order by the calling thread, which
// also reads. A fixed set of chunks circulates, so memory does not grow with the stream.
class chantier {
public:
    chantier(const reglages_lot& r, const sortie_lot& s, const decoupage& dec, int fils,
             const std::atomic<bool>* arret)
        : dec_(dec), arret_(arret)
    {
        const int n = std::max(1, fils);
        for (int i = 0; i < 2 * n + 2; ++i) {
            morceaux_.push_back(reserve_morceaux::instance().prend());
            libres_.push_back(morceaux_.back().get());
        }
        for (int i = 0; i < n; ++i)
            ouvriers_.emplace_back([this, &r, &s] { travaille(r, s); });
    }

    ~chantier()
    {
        {
            std::lock_guard v(verrou_);
            fermeture_ = true;
        }
        travail_.notify_all();
        for (auto& o : ouvriers_)
            o.join();
        for (auto& m : morceaux_)
            reserve_morceaux::instance().rend(std::move(m));
    }

    // One of this job's chunks, for the first one read.
    morceau* prend_libre()
    {
        std::lock_guard v(verrou_);
        morceau* m = libres_.front();
        libres_.pop_front();
        return m;
    }

    issue_lot execute(lecteur_morceaux& lecteur, morceau* premier, const ecrivain_lot& ecrire)
    {
        issue_lot issue = issue_lot::fait;
        int64_t a_lire = 0, a_ecrire = 0;
        bool lecture_finie = false;
        morceau* pret_a_envoyer = premier;
        std::unique_lock v(verrou_);
        for (;;) {
            // Hand out the chunk read last.
            if (pret_a_envoyer) {
                pret_a_envoyer->indice = a_lire++;
                pret_a_envoyer->complet = false;
                if (pret_a_envoyer->final)
                    lecture_finie = true;
                a_faire_.push_back(pret_a_envoyer);
                pret_a_envoyer = nullptr;
                v.unlock();
                travail_.notify_one();
                v.lock();
            }
            // Write the chunks that are done, in order.
            while (!faits_.empty() && faits_.front()->indice == a_ecrire) {
                morceau* m = faits_.front();
                faits_.pop_front();
                ++a_ecrire;
                v.unlock();
                if (issue == issue_lot::fait) {
                    if (!m->complet)
                        issue = issue_lot::annule;
                    else if (!m->sortie.isEmpty() && !ecrire(m->sortie))
                        issue = issue_lot::erreur_ecriture;
                }
                v.lock();
                libres_.push_back(m);
                if (issue != issue_lot::fait)
                    arret_interne_.store(true);
            }
            if (issue == issue_lot::fait && arrete(arret_)) {
                issue = issue_lot::annule;
                arret_interne_.store(true);
            }
            const bool en_cours = a_ecrire < a_lire;
            if ((lecture_finie || issue != issue_lot::fait) && !en_cours)
                return issue;
            if (!lecture_finie && issue == issue_lot::fait && !libres_.empty()) {
                morceau* m = libres_.front();
                libres_.pop_front();
                v.unlock();
                const bool lu = lecteur.remplit(*m);
                v.lock();
                if (!lu) {
                    issue = issue_lot::erreur_lecture;
                    arret_interne_.store(true);
                    libres_.push_back(m);
                } else {
                    pret_a_envoyer = m;
                }
                continue;
            }
            fait_.wait(v, [&] { return !faits_.empty() && faits_.front()->indice == a_ecrire; });
        }
    }

private:
    void travaille(const reglages_lot& r, const sortie_lot& s)
    {
        atelier a(r, s);
        std::unique_lock v(verrou_);
        for (;;) {
            travail_.wait(v, [&] { return fermeture_ || !a_faire_.empty(); });
            if (a_faire_.empty())
                return;
            morceau* m = a_faire_.front();
            a_faire_.pop_front();
            v.unlock();
            m->sortie.resize(0);
            bool complet = false;
            if (!arret_interne_.load() && !arrete(arret_))
                complet = a.transcrit_morceau(m->entree, dec_, m->final, m->indice == 0, m->sortie, arret_);
            v.lock();
            m->complet = complet && !arret_interne_.load();
            // Kept in order of their index, so the writer finds the next one first.
            auto p = std::find_if(faits_.begin(), faits_.end(), [&](morceau* x) { return x->indice > m->indice; });
            faits_.insert(p, m);
            fait_.notify_one();
        }
    }

    const decoupage& dec_;
    const std::atomic<bool>* arret_;
    std::atomic<bool> arret_interne_{false};
    std::mutex verrou_;
    std::condition_variable travail_, fait_;
    std::vector<std::unique_ptr<morceau>> morceaux_;
    std::deque<morceau*> libres_, a_faire_, faits_;
    bool fermeture_ = false;
    std::vector<std::thread> ouvriers_;
};

} // namespace

issue_lot transcrit_flux(const reglages_lot& reglages, plateforme::encodage entree,
                         const QString& separateur, const lecteur_lot& lire, const sortie_lot& sortie,
                         const ecrivain_lot& ecrire, const std::atomic<bool>* arret,
                         const options_lot& options)
{
    const decoupage dec(separateur, entree);
    lecteur_morceaux lecteur(lire, dec, options.taille_morceau);
    int fils = options.fils > 0 ? options.fils : static_cast<int>(std::thread::hardware_concurrency());
    fils = std::max(fils, 1);

    // The first chunk tells a small job (it holds the whole stream) from a large one.
    struct rendu {
        std::unique_ptr<morceau> m = reserve_morceaux::instance().prend();
        ~rendu() { reserve_morceaux::instance().rend(std::move(m)); }
    } premier;
    if (!lecteur.remplit(*premier.m))
        return issue_lot::erreur_lecture;
    if (fils == 1 || premier.m->final) {
        atelier a(reglages, sortie);
        return sur_ce_fil(lecteur, *premier.m, dec, a, ecrire, arret, true);
    }
    chantier c(reglages, sortie, dec, fils, arret);
    morceau* m = c.prend_libre();
    std::swap(m->entree, premier.m->entree);
    m->final = premier.m->final;
    return c.execute(lecteur, m, ecrire);
}

void transcrit_liste(const reglages_lot& reglages, std::span<const QString> donnees,
                     const sortie_lot& sortie, QByteArray& octets)
{
    atelier a(reglages, sortie);
    bool premier = true;
    for (const QString& d : donnees) {
        a.ajoute(d, premier, octets);
        premier = false;
    }
}

} // namespace transcription_bibliotheque
