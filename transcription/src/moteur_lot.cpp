#include "quorvane/transcription/moteur_lot.h"

#include "encodeurs.h"
#include "voie_directe.h"

#include <QStringDecoder>
#include <QSysInfo>
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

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
    // The chunk is decoded a window at a time, each cut after a separator, so the decoded text
    // stays small: it stays in the cache and a fresh thread faults in few pages for it.
    bool transcrit_morceau(QByteArrayView entree, const decoupage& dec, bool final, bool premier,
                           QByteArray& sortie, const std::atomic<bool>* arret)
    {
        const auto transcrit = [&](QByteArrayView octets, bool dernier) {
            decode_dans(octets, dec.enc, texte_);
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

// Chunks a job keeps in flight with n threads: one being transcribed by each, as many read ahead
// or waiting for their turn to be written, and two more for the reader and the writer.
int morceaux_en_vol(int n) { return 2 * n + 2; }

struct morceau {
    int64_t indice = 0;
    QByteArray entree;
    QByteArray sortie;
    bool final = false;
    bool complet = false;              // transcribed to its end (not stopped)
    std::atomic<int64_t> pret{-1};     // the index of the chunk transcribed here, once it is
};

// Chunks kept between jobs with their buffers' capacity: a job reuses memory already mapped
// instead of faulting in fresh pages. Handed out last in, first out, so the pages used last
// (still in the caches) serve first.
class reserve_morceaux {
public:
    static reserve_morceaux& instance()
    {
        static reserve_morceaux r;
        return r;
    }

    // A chunk; a new one is sized for `taille` bytes of input at once, so it does not grow
    // (and copy) through every step to its working size.
    std::unique_ptr<morceau> prend(qsizetype taille)
    {
        {
            std::lock_guard v(verrou_);
            if (!gardes_.empty()) {
                auto m = std::move(gardes_.back());
                gardes_.pop_back();
                return m;
            }
        }
        auto m = std::make_unique<morceau>();
        m->entree.reserve(taille + 16);
        m->sortie.reserve(taille + taille / 2);
        return m;
    }

    void rend(std::unique_ptr<morceau> m)
    {
        if (!m)
            return;
        m->entree.resize(0);
        m->sortie.resize(0);
        m->final = m->complet = false;
        m->pret.store(-1, std::memory_order_relaxed);
        std::lock_guard v(verrou_);
        if (gardes_.size() < garde_max())
            gardes_.push_back(std::move(m));
    }

private:
    // Enough for two jobs at once on every core.
    static std::size_t garde_max()
    {
        static const auto n = static_cast<std::size_t>(2 * morceaux_en_vol(coeurs_disponibles()));
        return n;
    }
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

// How long a thread spins before it sleeps: waiting for a free slot, for the next job (jobs
// often come one after another), and the calling thread for the pool's last chunks.
constexpr std::chrono::microseconds guet_fente{50};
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

// One job on the pool. Its threads (the calling thread and threads of the pool) read its chunks in
// turn into a ring of slots (chunk i in slot i mod the slot count), transcribe them, and the thread
// that finds the chunk due next done takes the writer's turn and writes it and the done ones after
// it. Chunks are claimed under the reader's lock only; the writer's turn passes without a lock.
struct chantier {
    chantier(const reglages_lot& r, const sortie_lot& s, const decoupage& d, lecteur_morceaux& l,
             const ecrivain_lot& e, int n, const std::atomic<bool>* a)
        : reglages(r), sortie(s), dec(d), lecteur(l), ecrire(e), fils(n), arret(a)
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
    std::vector<morceau*> fentes;       // the ring of slots, set before any thread starts

    // Reading.
    std::mutex verrou_lecture;
    int64_t a_lire = 0;                 // guarded by verrou_lecture: index of the next chunk read
    std::atomic<bool> lecture_finie{false};   // nothing more to read: the end, a stop or a failure

    // Writing: chunks before a_ecrire are written (or dropped after a stop) and their slots free.
    alignas(64) std::atomic<int64_t> a_ecrire{0};
    std::atomic<bool> tour_ecriture{false};   // a thread holds the writer's turn
    std::atomic<int> attendent_fente{0};      // threads waiting for a free slot
    std::mutex verrou_fente;
    std::condition_variable fente_libre;

    // How the job ends; guarded by verrou_issue.
    alignas(64) std::atomic<bool> arret_interne{false};
    std::mutex verrou_issue;
    issue_lot issue = issue_lot::fait;
    std::exception_ptr exception;       // thrown by the reader, the writer or a transcription

    // Changed under the pool's lock.
    std::atomic<int> presents{0};       // threads of the pool in the job
    bool appelant_attend = false;       // the calling thread waits for them to leave
    std::condition_variable fin;        // the last of them left

    morceau& fente(int64_t i) const { return *fentes[static_cast<std::size_t>(i % int64_t(fentes.size()))]; }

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

    // The next chunk read into its slot, or null once there is nothing more to read.
    morceau* lit_suivant()
    {
        for (;;) {
            int64_t ecrits = 0;
            {
                verrou_court v(verrou_lecture);
                if (lecteur.fini() || arret_interne.load()) {
                    lecture_finie.store(true);
                    return nullptr;
                }
                const int64_t i = a_lire;
                ecrits = a_ecrire.load(std::memory_order_acquire);
                if (i - ecrits < int64_t(fentes.size())) {
                    morceau& m = fente(i);
                    if (arrete(arret)) {
                        stoppe(issue_lot::annule);
                    } else {
                        bool lu = false;
                        try {
                            lu = lecteur.remplit(m);
                        } catch (...) {
                            stoppe(issue_lot::erreur_lecture, std::current_exception());
                            lecture_finie.store(true);
                            return nullptr;
                        }
                        if (lu) {
                            m.indice = i;
                            a_lire = i + 1;
                            return &m;
                        }
                        stoppe(issue_lot::erreur_lecture);
                    }
                    lecture_finie.store(true);
                    return nullptr;
                }
            }
            // Every slot holds a chunk not yet written: wait until the writer frees one.
            if (guette([&] { return a_ecrire.load(std::memory_order_relaxed) != ecrits; }, guet_fente))
                continue;
            std::unique_lock v(verrou_fente);
            attendent_fente.fetch_add(1);
            fente_libre.wait(v, [&] { return a_ecrire.load() != ecrits; });
            attendent_fente.fetch_sub(1);
        }
    }

    // Writes the chunks due, in order, unless another thread holds the writer's turn: that
    // thread looks again once it lets the turn go, so no chunk done is left behind.
    void ecrit_dus()
    {
        for (;;) {
            const int64_t du = a_ecrire.load();
            if (fente(du).pret.load() != du)
                return;
            bool libre = false;
            if (!tour_ecriture.compare_exchange_strong(libre, true))
                return;
            for (int64_t i = a_ecrire.load(std::memory_order_relaxed);; ++i) {
                morceau& m = fente(i);
                if (m.pret.load(std::memory_order_acquire) != i)
                    break;
                if (!arret_interne.load(std::memory_order_relaxed)) {
                    if (!m.complet) {
                        stoppe(issue_lot::annule);
                    } else if (!m.sortie.isEmpty()) {
                        try {
                            if (!ecrire(m.sortie))
                                stoppe(issue_lot::erreur_ecriture);
                        } catch (...) {
                            stoppe(issue_lot::erreur_ecriture, std::current_exception());
                        }
                    }
                }
                a_ecrire.store(i + 1);
                if (attendent_fente.load() > 0) {
                    { std::lock_guard v(verrou_fente); }
                    fente_libre.notify_all();
                }
            }
            tour_ecriture.store(false);
        }
    }
};

// The process's pool of threads, started lazily by the first job that needs it and kept for the
// next ones with each thread's workshop (its buffers keep their capacity). It grows to the most
// threads a job asked for. At exit the threads finish the chunk in hand and are joined.
class equipe {
public:
    static equipe& instance()
    {
        static equipe e;
        return e;
    }

    equipe(const equipe&) = delete;
    equipe& operator=(const equipe&) = delete;

    ~equipe()
    {
        std::vector<std::thread> ouvriers;
        {
            std::lock_guard v(verrou_);
            fermeture_ = true;
            ouvriers.swap(ouvriers_);
        }
        travail_.notify_all();
        for (auto& o : ouvriers)
            o.join();
    }

    // Runs a job whose first chunk the caller read; returns once every chunk is written or the
    // job stopped, and no thread holds any of its chunks.
    issue_lot execute(chantier& c, morceau& premier, qsizetype taille);

private:
    equipe() = default;

    // A job a thread of the pool may join, or null. Under the lock.
    chantier* a_servir() const
    {
        for (chantier* c : chantiers_)
            if (c->presents < c->fils - 1 && !c->lecture_finie.load(std::memory_order_relaxed))
                return c;
        return nullptr;
    }

    void travaille();
    static void travaille_sur(chantier& c, atelier& a, uint64_t& prepare_pour, morceau* deja_lu);

    std::mutex verrou_;
    std::condition_variable travail_;
    std::vector<chantier*> chantiers_;
    std::vector<std::thread> ouvriers_;
    uint64_t numeros_ = 0;
    std::atomic<uint64_t> postes_{0};   // jobs posted so far, watched by threads before they sleep
    bool fermeture_ = false;
};

// Reads, transcribes and hands over chunks of c until there is nothing more to read.
void equipe::travaille_sur(chantier& c, atelier& a, uint64_t& prepare_pour, morceau* deja_lu)
{
    for (;;) {
        morceau* m = deja_lu ? deja_lu : c.lit_suivant();
        deja_lu = nullptr;
        if (!m)
            return;
        bool complet = false;
        try {
            if (prepare_pour != c.numero) {
                a.prepare(c.reglages, c.sortie);
                prepare_pour = c.numero;
            }
            m->sortie.resize(0);
            if (!c.arret_interne.load(std::memory_order_relaxed) && !arrete(c.arret))
                complet = a.transcrit_morceau(m->entree, c.dec, m->final, m->indice == 0, m->sortie, c.arret);
        } catch (...) {
            c.stoppe(issue_lot::erreur_lecture, std::current_exception());
        }
        m->complet = complet;
        m->pret.store(m->indice);
        c.ecrit_dus();
    }
}

void equipe::travaille()
{
    atelier a;
    uint64_t prepare_pour = 0;
    std::unique_lock v(verrou_);
    for (;;) {
        chantier* c = a_servir();
        if (!c && !fermeture_) {
            const uint64_t vus = postes_.load(std::memory_order_relaxed);
            v.unlock();
            guette([&] { return postes_.load(std::memory_order_relaxed) != vus; }, guet_travail);
            v.lock();
            travail_.wait(v, [&] { return fermeture_ || (c = a_servir()) != nullptr; });
        }
        if (fermeture_)
            return;
        ++c->presents;
        v.unlock();
        travaille_sur(*c, a, prepare_pour, nullptr);
        v.lock();
        // Under the lock: the job cannot end (and go) before this thread lets go of it.
        if (--c->presents == 0 && c->appelant_attend)
            c->fin.notify_one();
    }
}

issue_lot equipe::execute(chantier& c, morceau& premier, qsizetype taille)
{
    // This job's chunks, taken from the reserve, given back once no thread holds any.
    struct jeu_morceaux {
        std::vector<std::unique_ptr<morceau>> tous;
        ~jeu_morceaux()
        {
            for (auto& m : tous)
                reserve_morceaux::instance().rend(std::move(m));
        }
    } jeu;
    const int n = morceaux_en_vol(c.fils);
    for (int i = 0; i < n; ++i) {
        jeu.tous.push_back(reserve_morceaux::instance().prend(taille));
        jeu.tous.back()->pret.store(-1, std::memory_order_relaxed);
        c.fentes.push_back(jeu.tous.back().get());
    }
    morceau& m = *c.fentes[0];
    std::swap(m.entree, premier.entree);
    m.final = premier.final;
    m.indice = 0;
    c.a_lire = 1;

    {
        std::lock_guard v(verrou_);
        c.numero = ++numeros_;
        // The calling thread is one of the job's threads.
        while (static_cast<int>(ouvriers_.size()) < c.fils - 1)
            ouvriers_.emplace_back([this] { travaille(); });
        chantiers_.push_back(&c);
        postes_.fetch_add(1, std::memory_order_relaxed);
    }
    travail_.notify_all();
    {
        atelier a;
        uint64_t prepare_pour = 0;
        travaille_sur(c, a, prepare_pour, &m);
    }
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
    v.unlock();
    std::lock_guard i(c.verrou_issue);
    if (c.issue == issue_lot::fait && arrete(c.arret))
        c.issue = issue_lot::annule;
    if (c.exception)
        std::rethrow_exception(c.exception);
    return c.issue;
}

} // namespace

issue_lot transcrit_flux(const reglages_lot& reglages, plateforme::encodage entree,
                         const QString& separateur, const lecteur_lot& lire, const sortie_lot& sortie,
                         const ecrivain_lot& ecrire, const std::atomic<bool>* arret,
                         const options_lot& options)
{
    const decoupage dec(separateur, entree);
    const qsizetype taille = std::max<qsizetype>(options.taille_morceau, 1);
    lecteur_morceaux lecteur(lire, dec, taille);
    const int fils = std::clamp(options.fils > 0 ? options.fils : coeurs_disponibles(), 1, fils_max);

    // The first chunk tells a small job (it holds the whole stream) from a large one.
    struct rendu {
        std::unique_ptr<morceau> m;
        ~rendu() { reserve_morceaux::instance().rend(std::move(m)); }
    } premier{reserve_morceaux::instance().prend(taille)};
    if (!lecteur.remplit(*premier.m))
        return issue_lot::erreur_lecture;
    if (fils == 1 || premier.m->final) {
        atelier a(reglages, sortie);
        return sur_ce_fil(lecteur, *premier.m, dec, a, ecrire, arret, true);
    }
    chantier c(reglages, sortie, dec, lecteur, ecrire, fils, arret);
    return equipe::instance().execute(c, *premier.m, taille);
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
