#include "quorvane/transcription/moteur_lot.h"

#include "encodeurs.h"
#include "voie_directe.h"
#include "quorvane/platform/pages_memoire.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>
#include <sched.h>

namespace transcription_bibliotheque {
namespace {

using plateforme::encodage;

// ---- Encoding into reused buffers ------------------------------------------------------------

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

    // The start of the first separator in o (a CR or LF of "\r\n"), or -1.
    qsizetype premier(QByteArrayView o) const
    {
        const qsizetype n = o.size() - o.size() % unite;
        if (unite == 1 && (crlf || !motif.isEmpty())) {
            // Bytes: memchr goes through a long datum at memory speed.
            const auto* d = o.data();
            const auto trouve = [&](char c, qsizetype depuis) -> qsizetype {
                const void* p = std::memchr(d + depuis, c, static_cast<std::size_t>(n - depuis));
                return p ? static_cast<const char*>(p) - d : -1;
            };
            if (crlf) {
                const qsizetype lf = trouve('\n', 0);
                const qsizetype cr = trouve('\r', 0);
                return lf < 0 ? cr : cr < 0 ? lf : std::min(lf, cr);
            }
            const qsizetype m = motif.size();
            for (qsizetype i = 0; i + m <= n && (i = trouve(motif[0], i)) >= 0 && i + m <= n; ++i)
                if (std::memcmp(d + i, motif.constData(), static_cast<std::size_t>(m)) == 0)
                    return i;
            return -1;
        }
        if (crlf) {
            for (qsizetype i = 0; i < n; i += unite) {
                const int32_t u = unite_a(o, i);
                if (u == '\n' || u == '\r')
                    return i;
            }
            return -1;
        }
        const qsizetype m = motif.size();
        if (m == 0)
            return -1;
        for (qsizetype i = 0; i + m <= n; i += unite)
            if (std::memcmp(o.data() + i, motif.constData(), static_cast<std::size_t>(m)) == 0)
                return i;
        return -1;
    }

    // Bytes of a separator looked for by premier().
    qsizetype longueur_separateur() const { return crlf ? unite : motif.size(); }

    // Bytes kept of a datum too long to transcribe: they decode to more than the longest datum
    // (UTF-8: three bytes at most per code unit, and a cut sequence still gives one).
    qsizetype garde_longue() const
    {
        const bool utf8 = enc == encodage::utf8;
        return longueur_max_donnee_lot * (utf8 ? 3 : unite) + (utf8 ? 4 : unite);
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

// Bytes of input decoded at once.
constexpr qsizetype fenetre_decodage = 4096;

// What one thread needs to transcribe data: its own copy of the settings and buffers that keep
// their capacity from datum to datum.
class atelier {
public:
    atelier() = default;
    atelier(const reglages_lot& r, const sortie_lot& s) { prepare(r, s); }

    // Set up for a job; the buffers keep their capacity.
    void prepare(const reglages_lot& r, const sortie_lot& s)
    {
        reglages_ = r;
        enc_ = s.encodage;
        speciale_ = r.chaine_speciale;
        directe_ = interne::voie_directe(r.numero_codage, r.reserves, r.controle, r.chaine_speciale, s.encodage);
        separateur_.resize(0);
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
        // Before the direct way, which would take a datum of any length.
        if (d.size() > longueur_max_donnee_lot) {
            ecrit(separateur, message(nombre_caracteres), sortie);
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
        char* p = sortie.data() + debut;
        if (!separateur.isEmpty()) {
            std::memcpy(p, separateur.data(), static_cast<std::size_t>(separateur.size()));
            p += separateur.size();
        }
        p = plateforme::ecrit_utf8(texte.data(), n, p);
        sortie.resize(p - sortie.constData());
    }

    // Decodes a chunk and transcribes its data; false when stopped.
    // The chunk is decoded a window at a time, each cut after a separator, so the decoded text
    // stays small: it stays in the cache and a fresh thread faults in few pages for it.
    bool transcrit_morceau(QByteArrayView entree, const decoupage& dec, bool final, bool premier,
                           QByteArray& sortie, const std::atomic<bool>* arret)
    {
        const auto transcrit = [&](QByteArrayView octets, bool dernier) {
            plateforme::decode_dans(octets, dec.enc, texte_);
            return dec.parcourt(texte_, dernier, [&](QStringView d) {
                if (arret && arret->load(std::memory_order_relaxed))
                    return false;
                ajoute(d, premier, sortie);
                premier = false;
                return true;
            });
        };
        while (entree.size() > 2 * fenetre_decodage) {
            const qsizetype c = dec.coupe(entree.first(fenetre_decodage), 0);
            if (c <= 0)
                break;   // a datum longer than the window: the rest at once
            if (!transcrit(entree.first(c), false))
                return false;
            entree = entree.sliced(c);
        }
        return transcrit(entree, final);
    }

    // Sizes and writes the decoded text for the largest window once.
    void touche()
    {
        texte_.resize(2 * fenetre_decodage + 16);
        texte_.fill(QChar(u' '));
        texte_.resize(0);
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
    encodage enc_ = encodage::utf8;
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

// The cores this process may run on (its affinity), at least one.
int coeurs_disponibles()
{
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    if (::sched_getaffinity(0, sizeof ensemble, &ensemble) == 0 && CPU_COUNT(&ensemble) > 0)
        return CPU_COUNT(&ensemble);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Most threads a job may ask for.
constexpr int fils_max = 64;

// The threads and the chunk size a job with these options runs with.
int fils_du_travail(const options_lot& o)
{
    return std::clamp(o.fils > 0 ? o.fils : coeurs_disponibles(), 1, fils_max);
}
qsizetype taille_des_morceaux(const options_lot& o) { return std::max<qsizetype>(o.taille_morceau, 1); }

struct morceau {
    explicit morceau(qsizetype taille)
    {
        entree.reserve(taille + 16);
        sortie.reserve(taille + taille / 2);
    }
    void vide()
    {
        entree.resize(0);
        sortie.resize(0);
        final = false;
    }
    void touche()
    {
        plateforme::pages::prepare_capacite(entree);
        plateforme::pages::prepare_capacite(sortie);
    }
    QByteArray entree;
    QByteArray sortie;
    bool final = false;
};

// Buffers kept between jobs with their capacity: a job reuses memory already mapped instead of
// faulting in fresh pages. Handed out last in, first out, so the pages used last (still in the
// caches) serve first. A new one is sized for `taille` bytes of input at once, so it does not
// grow (and copy) through every step to its working size.
template <typename T>
class reserve {
public:
    static reserve& instance()
    {
        static reserve r;
        return r;
    }

    std::unique_ptr<T> prend(qsizetype taille)
    {
        {
            std::lock_guard v(verrou_);
            if (!gardes_.empty()) {
                auto m = std::move(gardes_.back());
                gardes_.pop_back();
                return m;
            }
        }
        return std::make_unique<T>(taille);
    }

    void rend(std::unique_ptr<T> m)
    {
        if (!m)
            return;
        m->vide();
        // Enough for a job at once on every core.
        static const auto garde_max = static_cast<std::size_t>(coeurs_disponibles());
        std::lock_guard v(verrou_);
        if (gardes_.size() < garde_max)
            gardes_.push_back(std::move(m));
    }

private:
    std::mutex verrou_;
    std::vector<std::unique_ptr<T>> gardes_;
};

// A buffer taken from its reserve, given back when it goes.
template <typename T>
struct pris {
    explicit pris(qsizetype taille) : m(reserve<T>::instance().prend(taille)) {}
    ~pris() { reserve<T>::instance().rend(std::move(m)); }
    pris(const pris&) = delete;
    pris& operator=(const pris&) = delete;
    std::unique_ptr<T> m;
};

bool arrete(const std::atomic<bool>* arret) { return arret && arret->load(); }

// Reads chunks cut after their last separator; the bytes past it open the next chunk. A datum
// too long to transcribe keeps only its first bytes (garde_longue) and the rest of it is read
// past without being held.
class lecteur_morceaux {
public:
    lecteur_morceaux(const lecteur_lot& lire, const decoupage& dec, qsizetype taille,
                     const std::atomic<bool>* arret)
        : lire_(lire), dec_(dec), taille_(std::max<qsizetype>(taille, 1)), arret_(arret),
          garde_(dec.garde_longue())
    {
    }

    bool fini() const { return fini_; }
    // The last failed fill was a stop, not a read error.
    bool arrete() const { return arrete_; }

    // Fills m with the next chunk; false on a read error or a stop.
    bool remplit(morceau& m) { return remplit(m.entree, m.final); }

    // Reads the next chunk into `entree`; `final`: it ends the stream. False on a read error or
    // a stop.
    bool remplit(QByteArray& entree, bool& final)
    {
        entree.resize(0);
        entree.append(reste_);
        reste_.resize(0);
        final = false;
        qsizetype depuis = 0;
        bool saute = false;
        for (;;) {
            while (!fin_ && entree.size() < taille_) {
                if (!lit(entree, taille_ - entree.size()))
                    return false;
            }
            if (fin_) {
                final = true;
                fini_ = true;
                return true;
            }
            const qsizetype c = dec_.coupe(entree, depuis);
            if (c >= 0) {
                reste_.append(QByteArrayView(entree).sliced(c));
                entree.truncate(c);
                return true;
            }
            // No separator yet: the chunk is one datum (a CR at its very end may begin one).
            if (!saute && entree.size() >= garde_ + dec_.unite) {
                if (!saute_la_donnee(entree))
                    return false;
                saute = true;
                depuis = garde_;
                continue;
            }
            // A datum longer than a chunk: read on until its separator.
            depuis = std::max<qsizetype>(0, entree.size() - std::max<qsizetype>(dec_.motif.size(), 2));
            if (arrete_maintenant() || !lit(entree, taille_))
                return false;
        }
    }

private:
    bool arrete_maintenant()
    {
        arrete_ = arret_ && arret_->load();
        return arrete_;
    }

    // Keeps the first garde_ bytes of the datum that fills `entree` and reads past the rest of
    // it: `entree` then ends with its separator and what follows, or at the end of the stream.
    bool saute_la_donnee(QByteArray& entree)
    {
        QByteArray queue = entree.sliced(garde_);
        entree.truncate(garde_);
        const qsizetype bloc = std::max<qsizetype>(taille_, 64 * 1024);
        // Bytes that may begin a separator cut by a read.
        const qsizetype recouvrement = dec_.longueur_separateur() - dec_.unite;
        for (;;) {
            const qsizetype p = dec_.premier(queue);
            if (p >= 0) {
                entree.append(QByteArrayView(queue).sliced(p));
                return true;
            }
            if (fin_)
                return true;
            const qsizetype alignes = queue.size() - queue.size() % dec_.unite;
            queue.remove(0, std::max<qsizetype>(0, alignes - std::max<qsizetype>(recouvrement, 0)));
            if (arrete_maintenant() || !lit(queue, bloc))
                return false;
        }
    }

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
    const std::atomic<bool>* arret_;
    qsizetype garde_;
    QByteArray reste_;
    bool fin_ = false;
    bool fini_ = false;
    bool arrete_ = false;
};



// Everything on the calling thread, one chunk at a time.
issue_lot sur_ce_fil(lecteur_morceaux& l, morceau& m, const decoupage& dec, atelier& a,
                     const ecrivain_lot& ecrire, const std::atomic<bool>* arret, bool deja_lu)
{
    bool premier = true;
    for (;;) {
        if (!deja_lu && !l.remplit(m))
            return l.arrete() ? issue_lot::annule : issue_lot::erreur_lecture;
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

// Waits a moment in a spin loop.
inline void patiente()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits in a spin loop until `condition` holds or `duree` has passed; whether it holds. For
// waits that are usually short: a thread that sleeps needs a system call and some tens of
// microseconds to be woken up again.
template <typename F>
bool guette(F&& condition, std::chrono::microseconds duree)
{
    const auto limite = std::chrono::steady_clock::now() + duree;
    for (int i = 1;; ++i) {
        if (condition())
            return true;
        patiente();
        if (i % 32 == 0 && std::chrono::steady_clock::now() >= limite)
            return condition();
    }
}

// How long a thread spins before it sleeps: waiting for an output buffer of its own to be
// written, for the next job (jobs often come one after another), and the calling thread for the
// pool's last chunks.
constexpr std::chrono::microseconds guet_sortie{50};
constexpr std::chrono::microseconds guet_travail{100};
constexpr std::chrono::microseconds guet_fin{200};

// Takes a lock held only briefly: a few tries in a spin loop first, since sleeping and being
// woken up cost more than such a wait.
void verrouille_court(std::mutex& verrou)
{
    for (int i = 0; i < 64; ++i) {
        if (verrou.try_lock())
            return;
        for (int k = 0; k < 16; ++k)
            patiente();
    }
    verrou.lock();
}

struct verrou_court {
    std::mutex& verrou;
    explicit verrou_court(std::mutex& v) : verrou(v) { verrouille_court(verrou); }
    ~verrou_court() { verrou.unlock(); }
    verrou_court(const verrou_court&) = delete;
    verrou_court& operator=(const verrou_court&) = delete;
};

// Output buffers every thread makes: one being filled, the others waiting for their turn to be
// written.
constexpr int sorties_par_fil = 3;
// Most chunks of one job a thread may hold before they are written: it reads a chunk only once
// fewer of its own wait for the writer. The writer waits for the oldest chunk, so this is how far
// the others run on while one thread is held up (preempted, or woken up late): with too few, one
// thread that loses the processor for a moment leaves every other one asleep. A job whose writer
// is slower than its threads keeps that many of each thread's waiting.
constexpr int sorties_en_attente_max = 16;
// Bytes of output buffers beyond sorties_par_fil that a thread started ahead makes ready for its
// first job: with chunks of the default size, all a job may hold.
constexpr qsizetype sorties_d_avance_max = 512 * 1024;
// Bytes of output those buffers hold per byte of input without growing: a coding's text in a
// single-byte encoding, or in UTF-8 below U+0800.
constexpr qsizetype sorties_d_avance_facteur = 2;

struct poste;

// A thread's output buffer. The thread that fills it keeps its pages in its own cache; the
// writer gives it back once written.
struct alignas(64) sortie_fil {
    // capacite: bytes reserved (0: one and a half bytes a byte of input).
    sortie_fil(poste* p, qsizetype taille, qsizetype capacite = 0) : proprietaire(p)
    {
        octets.reserve(capacite > 0 ? capacite : taille + taille / 2);
    }
    QByteArray octets;
    std::atomic<bool> libre{true};
    poste* const proprietaire;
    uint64_t numero = 0;   // the job it was last filled for; only its thread uses it

    inline void rend();
};

// What a thread of a job works with, kept from job to job by the pool's threads: its workshop,
// its input buffer and its output buffers.
struct poste {
    atelier a;
    uint64_t prepare_pour = 0;          // the job the workshop is set up for
    QByteArray entree;
    std::vector<std::unique_ptr<sortie_fil>> sorties;
    qsizetype taille;
    std::atomic<bool> attend{false};    // waits for one of its output buffers
    std::mutex verrou;
    std::condition_variable rendue;

    explicit poste(qsizetype t) : taille(t)
    {
        entree.reserve(taille + 16);
        for (int i = 0; i < sorties_par_fil; ++i)
            sorties.push_back(std::make_unique<sortie_fil>(this, taille));
    }
    poste(const poste&) = delete;
    poste& operator=(const poste&) = delete;
    void vide() {}   // every output buffer is free once its job is over

    // Readies every buffer before a job needs it: a job that makes or first uses one pays for
    // each of its pages, and a job whose writer is the slower side ends up holding
    // sorties_en_attente_max of them on every thread, so those are made here too (within
    // sorties_d_avance_max). The first output buffers are sized for three bytes a byte of input
    // (UTF-8 of codes beyond U+07FF): they then seldom grow in a job.
    void touche()
    {
        plateforme::pages::prepare_capacite(entree);
        for (const auto& s : sorties)
            s->octets.reserve(3 * taille + 64);
        const qsizetype capacite = sorties_d_avance_facteur * taille;
        const auto en_plus = std::min<qsizetype>(sorties_en_attente_max - sorties_par_fil,
                                                  sorties_d_avance_max / capacite);
        for (qsizetype i = 0; i < en_plus; ++i)
            sorties.push_back(std::make_unique<sortie_fil>(this, taille, capacite));
        for (const auto& s : sorties)
            plateforme::pages::prepare_capacite(s->octets);
        a.touche();
    }

    // A free output buffer for job `numero` (the first one free: the same few serve again and
    // again), once fewer than sorties_en_attente_max of them wait for this job's writer. Those waiting for another
    // job's writer do not hold this job up: one more buffer is made if none is free.
    sortie_fil& prend_sortie(uint64_t numero)
    {
        const auto peut_prendre = [&] {
            int de_ce_travail = 0;
            for (const auto& s : sorties)
                de_ce_travail += !s->libre.load() && s->numero == numero;
            return de_ce_travail < sorties_en_attente_max;
        };
        if (!peut_prendre() && !guette(peut_prendre, guet_sortie)) {
            std::unique_lock v(verrou);
            attend.store(true);
            rendue.wait(v, peut_prendre);
            attend.store(false);
        }
        sortie_fil* libre = nullptr;
        for (const auto& s : sorties) {
            if (s->libre.load(std::memory_order_acquire)) {
                libre = s.get();
                break;
            }
        }
        if (!libre) {
            sorties.push_back(std::make_unique<sortie_fil>(this, taille));
            libre = sorties.back().get();
            // Made in the middle of a job: its pages mapped at once rather than one fault at a
            // time while the chunk is written.
            plateforme::pages::mappe_capacite(libre->octets);
        }
        libre->libre.store(false, std::memory_order_relaxed);
        libre->numero = numero;
        return *libre;
    }
};

inline void sortie_fil::rend()
{
    libre.store(true);
    if (proprietaire->attend.load()) {
        { std::lock_guard v(proprietaire->verrou); }
        proprietaire->rendue.notify_one();
    }
}

// A place in a job's order: chunk i in slot i mod the slot count.
struct fente {
    std::atomic<int64_t> pret{-1};      // the index of the chunk transcribed here, once it is
    int64_t indice = 0;
    bool final = false;
    bool complet = false;               // transcribed to its end (not stopped)
    sortie_fil* sortie = nullptr;
};

// One job on the pool. Its threads (the calling thread and threads of the pool) read its chunks in
// turn, each into its own buffers, transcribe them, and the thread that finds the chunk due next
// done takes the writer's turn and writes it and the done ones after it. Chunks are claimed under
// the reader's lock only; the writer's turn passes without a lock.
struct chantier {
    chantier(const reglages_lot& r, const sortie_lot& s, const decoupage& d, lecteur_morceaux& l,
             const ecrivain_lot& e, int n, const std::atomic<bool>* a)
        : reglages(r), sortie(s), dec(d), lecteur(l), ecrire(e), fils(n), arret(a),
          // A thread holds at most sorties_en_attente_max chunks not yet written: a slot is always free.
          fentes(static_cast<std::size_t>(n * sorties_en_attente_max + 1))
    {
    }
    const reglages_lot& reglages;
    const sortie_lot& sortie;
    const decoupage& dec;
    lecteur_morceaux& lecteur;          // guarded by verrou_lecture
    const ecrivain_lot& ecrire;         // called by the one thread holding the writer's turn
    const int fils;                     // threads of the job, the calling thread included
    const std::atomic<bool>* arret;
    uint64_t numero = 0;                // tells the threads' workshops a new job from the last
    std::vector<fente> fentes;

    // Reading.
    std::mutex verrou_lecture;
    int64_t a_lire = 0;                 // guarded by verrou_lecture: index of the next chunk read
    std::atomic<bool> lecture_finie{false};   // nothing more to read: the end, a stop or a failure

    // Writing: chunks before a_ecrire are written (or dropped after a stop), their slots free.
    alignas(64) std::atomic<int64_t> a_ecrire{0};
    std::atomic<bool> tour_ecriture{false};   // a thread holds the writer's turn

    // How the job ends; guarded by verrou_issue.
    alignas(64) std::atomic<bool> arret_interne{false};
    std::mutex verrou_issue;
    issue_lot issue = issue_lot::fait;
    std::exception_ptr exception;       // thrown by the reader, the writer or a transcription

    // Changed under the pool's lock.
    std::atomic<int> presents{0};       // threads of the pool in the job
    bool appelant_attend = false;       // the calling thread waits for them to leave
    std::condition_variable fin;        // the last of them left

    fente& fente_de(int64_t i) { return fentes[static_cast<std::size_t>(i % int64_t(fentes.size()))]; }

    // Ends the job early; the first reason and the first exception stay.
    void stoppe(issue_lot i, std::exception_ptr e = nullptr)
    {
        std::lock_guard v(verrou_issue);
        if (issue == issue_lot::fait)
            issue = i;
        if (e && !exception)
            exception = e;
        arret_interne.store(true);
    }

    // Reads the next chunk into `entree`: its slot, or null once there is nothing more to read.
    fente* lit_suivant(QByteArray& entree)
    {
        verrou_court v(verrou_lecture);
        if (lecteur.fini() || arret_interne.load()) {
            lecture_finie.store(true);
            return nullptr;
        }
        // The slot's last chunk is written: a thread holds at most sorties_en_attente_max chunks not
        // yet written, so this never waits. Reading a_ecrire also orders the slot's reuse after
        // the writer's last look at it.
        while (a_lire - a_ecrire.load(std::memory_order_acquire) >= int64_t(fentes.size()))
            patiente();
        fente& f = fente_de(a_lire);
        if (arrete(arret)) {
            stoppe(issue_lot::annule);
        } else {
            try {
                if (lecteur.remplit(entree, f.final)) {
                    f.indice = a_lire++;
                    return &f;
                }
                stoppe(lecteur.arrete() ? issue_lot::annule : issue_lot::erreur_lecture);
            } catch (...) {
                stoppe(issue_lot::erreur_lecture, std::current_exception());
            }
        }
        lecture_finie.store(true);
        return nullptr;
    }

    // Writes the chunks due, in order, unless another thread holds the writer's turn: that
    // thread looks again once it lets the turn go, so no chunk done is left behind.
    void ecrit_dus()
    {
        for (;;) {
            const int64_t du = a_ecrire.load();
            if (fente_de(du).pret.load() != du)
                return;
            bool libre = false;
            if (!tour_ecriture.compare_exchange_strong(libre, true))
                return;
            for (int64_t i = a_ecrire.load(std::memory_order_relaxed);; ++i) {
                fente& f = fente_de(i);
                if (f.pret.load(std::memory_order_acquire) != i)
                    break;
                sortie_fil& s = *f.sortie;
                if (!arret_interne.load(std::memory_order_relaxed)) {
                    if (!f.complet) {
                        stoppe(issue_lot::annule);
                    } else if (!s.octets.isEmpty()) {
                        try {
                            if (!ecrire(s.octets))
                                stoppe(issue_lot::erreur_ecriture);
                        } catch (...) {
                            stoppe(issue_lot::erreur_ecriture, std::current_exception());
                        }
                    }
                }
                a_ecrire.store(i + 1);
                s.rend();
            }
            tour_ecriture.store(false);
        }
    }

    // Reads, transcribes and hands over chunks until there is nothing more to read. `premier`:
    // the first chunk is already in p.entree.
    void travaille(poste& p, bool premier)
    {
        for (;;) {
            sortie_fil& s = p.prend_sortie(numero);
            fente* f = premier ? &fente_de(0) : lit_suivant(p.entree);
            premier = false;
            if (!f) {
                s.libre.store(true, std::memory_order_relaxed);
                return;
            }
            f->sortie = &s;
            bool complet = false;
            try {
                if (p.prepare_pour != numero) {
                    p.a.prepare(reglages, sortie);
                    p.prepare_pour = numero;
                }
                s.octets.resize(0);
                if (!arret_interne.load(std::memory_order_relaxed) && !arrete(arret))
                    complet = p.a.transcrit_morceau(p.entree, dec, f->final, f->indice == 0, s.octets, arret);
            } catch (...) {
                stoppe(issue_lot::erreur_lecture, std::current_exception());
            }
            f->complet = complet;
            f->pret.store(f->indice);
            ecrit_dus();
        }
    }
};

void termine_avec_l_application();

// The process's pool of threads, started lazily by the first job that needs it and kept for the
// next ones with each thread's buffers (they keep their capacity). It grows to the most threads
// a job asked for. The threads live no longer than the application that started them: they
// finish the chunk in hand and are joined when it goes. In a process without an application,
// the last job running joins them as it ends.
class equipe {
public:
    static equipe& instance()
    {
        // The reserves its threads use are made first, so that they go after the threads are joined.
        reserve<morceau>::instance();
        reserve<poste>::instance();
        static equipe e;
        return e;
    }

    equipe(const equipe&) = delete;
    equipe& operator=(const equipe&) = delete;

    ~equipe()
    {
        {
            std::lock_guard v(verrou_);
            fermeture_ = true;
        }
        joint_ouvriers();
    }

    // Runs a job whose first chunk the caller read; returns once every chunk is written or the
    // job stopped, and no thread holds any of its chunks.
    issue_lot execute(chantier& c, morceau& premier, qsizetype taille);

    // Starts the threads a job of `fils` threads needs, without waiting for them: each one maps
    // its buffers, and the first also a calling thread's, before it waits for work.
    void prepare(int fils, qsizetype taille)
    {
        std::lock_guard v(verrou_);
        if (!fermeture_)
            complete(fils, taille, true);
    }

    // Joins the threads; the next job starts new ones.
    void termine() { joint_ouvriers(); }

    // The application goes: a later one registers again when its jobs start threads.
    void fin_d_application()
    {
        {
            std::lock_guard v(verrou_);
            inscrite_ = false;
        }
        termine();
    }

    int prets() const { return prets_.load(); }

    bool attend_prets(std::chrono::milliseconds limite)
    {
        std::unique_lock v(verrou_);
        return prete_.wait_for(v, limite, [&] { return prets_.load() >= static_cast<int>(ouvriers_.size()); });
    }

private:
    // Tells every thread started so far to end and joins them. Threads started meanwhile
    // belong to the next generation: they are not told, so ends asked from several threads at
    // once never wake one another's threads to nothing.
    void joint_ouvriers()
    {
        std::vector<std::thread> ouvriers;
        {
            std::lock_guard v(verrou_);
            ouvriers = congedie();
        }
        joint(ouvriers);
    }

    // Tells every thread started so far to end, and hands them over to be joined. Under the lock.
    std::vector<std::thread> congedie()
    {
        ++generation_;
        appelant_prepare_ = false;
        prets_.store(0);
        return std::exchange(ouvriers_, {});
    }

    void joint(std::vector<std::thread>& ouvriers)
    {
        if (ouvriers.empty())
            return;
        travail_.notify_all();
        for (auto& o : ouvriers)
            o.join();
    }

    equipe() = default;

    // A job a thread of the pool may join, or null. Under the lock.
    chantier* a_servir() const
    {
        for (chantier* c : chantiers_)
            if (c->presents < c->fils - 1 && !c->lecture_finie.load(std::memory_order_relaxed))
                return c;
        return nullptr;
    }

    void travaille(qsizetype taille, bool a_l_avance, bool appelant, uint64_t generation);

    // Starts threads until a job of `fils` threads (the calling thread is one of them) has them
    // all; `a_l_avance`: each maps its buffers first, and the first one also a calling thread's.
    // Under the lock.
    void complete(int fils, qsizetype taille, bool a_l_avance)
    {
        while (static_cast<int>(ouvriers_.size()) < fils - 1) {
            const bool appelant = a_l_avance && !appelant_prepare_;
            appelant_prepare_ = appelant_prepare_ || appelant;
            ouvriers_.emplace_back([=, this, g = generation_] { travaille(taille, a_l_avance, appelant, g); });
            ::pthread_setname_np(ouvriers_.back().native_handle(), "quorvane_lot");
        }
        inscrit_aupres_de_l_application();
    }

    // Once per application: its end joins the threads, before anything they use goes. Under
    // the lock.
    void inscrit_aupres_de_l_application()
    {
        if (!ouvriers_.empty() && !inscrite_ && QCoreApplication::instance()) {
            inscrite_ = true;
            qAddPostRoutine(termine_avec_l_application);
        }
    }

    std::mutex verrou_;
    std::condition_variable travail_;
    std::vector<chantier*> chantiers_;
    int en_cours_ = 0;                  // jobs not ended yet, served or not
    std::vector<std::thread> ouvriers_;
    uint64_t numeros_ = 0;
    std::atomic<uint64_t> postes_{0};   // jobs posted so far, watched by threads before they sleep
    uint64_t generation_ = 0;           // threads of an earlier one are told to end
    bool fermeture_ = false;            // the pool is gone: nothing starts any more
    bool appelant_prepare_ = false;     // a thread mapped a calling thread's buffers
    bool inscrite_ = false;             // the application's end joins the threads
    std::atomic<int> prets_{0};         // threads whose buffers are made (and mapped, when ahead)
    std::condition_variable prete_;
};

void equipe::travaille(qsizetype taille, bool a_l_avance, bool appelant, uint64_t generation)
{
    poste p(taille);
    if (a_l_avance) {
        p.touche();
        if (appelant) {
            // The calling thread's first chunk and buffers, left in their reserves.
            const pris<morceau> m(taille);
            m.m->touche();
            const pris<poste> q(taille);
            q.m->touche();
        }
    }
    {
        std::lock_guard v(verrou_);
        if (generation == generation_)
            prets_.fetch_add(1);
    }
    prete_.notify_all();
    std::unique_lock v(verrou_);
    for (;;) {
        chantier* c = a_servir();
        const auto fini = [&] { return generation != generation_; };
        if (!c && !fini()) {
            const uint64_t vus = postes_.load(std::memory_order_relaxed);
            v.unlock();
            guette([&] { return postes_.load(std::memory_order_relaxed) != vus; }, guet_travail);
            v.lock();
            travail_.wait(v, [&] { return fini() || (c = a_servir()) != nullptr; });
        }
        if (fini())
            return;
        ++c->presents;
        v.unlock();
        c->travaille(p, false);
        v.lock();
        // Under the lock: the job cannot end (and go) before this thread lets go of it.
        if (--c->presents == 0 && c->appelant_attend)
            c->fin.notify_one();
    }
}

issue_lot equipe::execute(chantier& c, morceau& premier, qsizetype taille)
{
    const pris<poste> poste_appelant(taille);
    poste& p = *poste_appelant.m;
    std::swap(p.entree, premier.entree);
    c.fente_de(0).final = premier.final;
    c.a_lire = 1;
    {
        std::lock_guard v(verrou_);
        c.numero = ++numeros_;
        complete(c.fils, taille, false);
        chantiers_.push_back(&c);
        ++en_cours_;
        postes_.fetch_add(1, std::memory_order_relaxed);
    }
    travail_.notify_all();
    c.travaille(p, true);
    std::unique_lock v(verrou_);
    chantiers_.erase(std::find(chantiers_.begin(), chantiers_.end(), &c));
    if (c.presents.load() > 0) {
        v.unlock();
        guette([&] { return c.presents.load(std::memory_order_relaxed) == 0; }, guet_fin);
        // Taken again before the job goes: the last thread still holds it while it leaves.
        v.lock();
    }
    c.appelant_attend = true;
    c.fin.wait(v, [&] { return c.presents == 0; });
    // No application to end them: the threads go with the last job. Told under the lock that
    // saw no job left running (a thread that left a job may hold chunks another one still
    // writes), so that none posted after it is served by a thread that goes.
    inscrit_aupres_de_l_application();
    std::vector<std::thread> congedies;
    if (--en_cours_ == 0 && !QCoreApplication::instance())
        congedies = congedie();
    v.unlock();
    joint(congedies);
    std::swap(p.entree, premier.entree);
    std::lock_guard i(c.verrou_issue);
    if (c.issue == issue_lot::fait && arrete(c.arret))
        c.issue = issue_lot::annule;
    if (c.exception)
        std::rethrow_exception(c.exception);
    return c.issue;
}

void termine_avec_l_application() { equipe::instance().fin_d_application(); }

} // namespace

issue_lot transcrit_flux(const reglages_lot& reglages, plateforme::encodage entree,
                         const QString& separateur, const lecteur_lot& lire, const sortie_lot& sortie,
                         const ecrivain_lot& ecrire, const std::atomic<bool>* arret,
                         const options_lot& options)
{
    const decoupage dec(separateur, entree);
    const qsizetype taille = taille_des_morceaux(options);
    lecteur_morceaux lecteur(lire, dec, taille, arret);
    const int fils = fils_du_travail(options);

    // The first chunk tells a small job (it holds the whole stream) from a large one.
    const pris<morceau> premier(taille);
    if (!lecteur.remplit(*premier.m))
        return lecteur.arrete() ? issue_lot::annule : issue_lot::erreur_lecture;
    if (fils == 1 || premier.m->final) {
        atelier a(reglages, sortie);
        return sur_ce_fil(lecteur, *premier.m, dec, a, ecrire, arret, true);
    }
    chantier c(reglages, sortie, dec, lecteur, ecrire, fils, arret);
    return equipe::instance().execute(c, *premier.m, taille);
}

void prepare_equipe(const options_lot& options)
{
    const int fils = fils_du_travail(options);
    if (fils > 1)
        equipe::instance().prepare(fils, taille_des_morceaux(options));
}

void termine_equipe() { equipe::instance().termine(); }

int fils_prets() { return equipe::instance().prets(); }

bool attend_equipe_prete(std::chrono::milliseconds limite) { return equipe::instance().attend_prets(limite); }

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
