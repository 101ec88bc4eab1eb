// The scan thread: serves the Instructions folder, woken by file-system notifications.
#include "interne_serveur.h"
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/fil_travail.h"
#include "quorvane/server/instructions.h"
#include "quorvane/server/serveur.h"
#include "quorvane/transcription/moteur_lot.h"

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <ctime>
#include <unistd.h>

namespace serveur {
namespace {

namespace fs = plateforme::fichiers;

// Longest sleep of an idle scan: a pass runs at least this often even when no notification
// came (a file left for later, a file system that sends none).
constexpr int pause_secours_ms = 5000;
// Pause between passes when notifications cannot be had.
constexpr int pause_sans_notification_ms = 10;
// Pause between the passes of a scan blocked until the operator unlocks it.
constexpr int pause_bloque_ms = 100;
// A file written in place is served once its length and time have not changed for this long; a
// file renamed into the folder is served at once.
constexpr int64_t delai_calme_ms = 1000;
// A file set aside (no operator to unlock) is tried again after this delay, doubled at each
// failure up to the last one.
constexpr int64_t premier_nouvel_essai_ms = 1000;
constexpr int64_t dernier_nouvel_essai_ms = 30000;
// A request longer than this is served beside the scan, so that the requests behind it are not
// held up while it is transcribed.
constexpr int64_t taille_demande_longue = 1 << 20;
// Temporary files of other writers of the Results folder are removed once this old.
constexpr int64_t age_temporaires_etrangers_s = 600;

std::mutex verrou_fil;
// Made by the start and deleted once joined; never by a static destructor, which would wait for
// a thread nobody asked to stop (a library's exit()).
plateforme::fil_travail* fil = nullptr;
std::atomic<int> fd_reveil{-1};
std::atomic<int64_t> demarrage_ns{0};

int64_t horloge_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void reveille()
{
    const int fd = fd_reveil.load();
    if (fd >= 0) {
        const uint64_t un = 1;
        [[maybe_unused]] ssize_t n = ::write(fd, &un, sizeof un);
    }
}

// What the scan knows of one name of the Instructions folder.
struct suivi_entree {
    bool renomme = false;        // arrived by a rename and not written since
    int64_t taille = -1;         // length and time last seen
    int64_t modification_ns = -1;
    int64_t stable_depuis_ms = 0; // since when they have not changed
};

// A file set aside because of a blocking error, when no operator can unlock the scan.
struct mise_de_cote {
    int64_t prochain_essai_ms = 0;
    int64_t delai_ms = premier_nouvel_essai_ms;
};

QString traite_entree_protegee(const QString& chemin);

// The one long request served beside the scan. Its outcome goes back to the scan, which
// reports it and decides on a blocking error as for any other file.
class service_long {
public:
    ~service_long()
    {
        if (fil_.joinable())
            fil_.join();
    }
    bool occupe() const { return fil_.joinable(); }
    // Waits for the request under way, its outcome dropped.
    void attend()
    {
        if (fil_.joinable())
            fil_.join();
    }
    const QByteArray& nom() const { return nom_; }
    void lance(const QByteArray& nom, const QString& chemin)
    {
        nom_ = nom;
        fini_ = false;
        fil_ = std::thread([this, chemin] {
            bool bloque = false;
            interne::blocage_local(&bloque);
            QString texte;
            try {
                texte = traite_entree_protegee(chemin);
            } catch (...) {
            }
            interne::blocage_local(nullptr);
            {
                std::lock_guard l(verrou_);
                texte_ = texte;
                bloque_ = bloque;
                chemin_ = chemin;
            }
            fini_ = true;
            reveille();
        });
        ::pthread_setname_np(fil_.native_handle(), "serveur_long");
    }
    // The outcome of a finished request; false while none.
    bool recupere(QByteArray& nom, QString& chemin, QString& texte, bool& bloque)
    {
        if (!fil_.joinable() || !fini_)
            return false;
        fil_.join();
        std::lock_guard l(verrou_);
        nom = nom_;
        chemin = chemin_;
        texte = texte_;
        bloque = bloque_;
        nom_.clear();
        return true;
    }

private:
    std::thread fil_;
    std::atomic<bool> fini_{false};
    std::mutex verrou_;
    QByteArray nom_;
    QString chemin_, texte_;
    bool bloque_ = false;
};

// The scan's memory between passes (names as bytes).
struct etat_scan {
    service_long long_;
    std::map<QByteArray, suivi_entree> suivis;
    std::map<QByteArray, mise_de_cote> mises_de_cote;
    int64_t prochain_reveil_ms = -1; // when a waiting file is due, -1 for none
    bool reprise = true;             // hidden results may be left to finish
    QString dossier;                 // the Instructions folder of the last pass, "" when unusable
    void reveil_a(int64_t t)
    {
        if (prochain_reveil_ms < 0 || t < prochain_reveil_ms)
            prochain_reveil_ms = t;
    }
    // As at the first pass (no long request may be under way).
    void recommence()
    {
        suivis.clear();
        mises_de_cote.clear();
        prochain_reveil_ms = -1;
        reprise = true;
        dossier.clear();
    }
};

// The memory of the passes: the scan thread's while it runs, else that of the passes a caller
// runs itself (never both at once). Never destroyed: like the thread itself, it is not left to a
// static destructor, which could run while the thread still uses it.
etat_scan& etat_du_scan()
{
    static etat_scan& e = *new etat_scan;
    return e;
}

bool ignore(const QByteArray& nom) { return nom.isEmpty() || nom[0] == '.' || nom[0] == '_'; }

// The notifications of the Instructions folder.
class veille {
public:
    veille() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~veille()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Watches dossier; false when notifications cannot be had for it.
    bool suit(const QString& dossier)
    {
        if (fd_ < 0)
            return false;
        if (wd_ >= 0 && dossier == suivi_)
            return true;
        oublie();
        wd_ = ::inotify_add_watch(fd_, QFile::encodeName(dossier).constData(),
                                  IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF
                                      | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW);
        suivi_ = wd_ >= 0 ? dossier : QString();
        return wd_ >= 0;
    }
    void oublie()
    {
        if (wd_ >= 0)
            ::inotify_rm_watch(fd_, wd_);
        wd_ = -1;
        suivi_.clear();
    }
    // Waits for a notification, a wake-up or the time-out; takes in what arrived.
    void attend(int ms, etat_scan& e)
    {
        pollfd p[2] = {{fd_reveil.load(), POLLIN, 0}, {fd_, POLLIN, 0}};
        const int n = fd_ >= 0 ? 2 : 1;
        int r;
        do
            r = ::poll(p, nfds_t(n), ms);
        while (r < 0 && errno == EINTR);
        vide(e);
    }
    // Takes in the notifications: how each name arrived (renamed into the folder, or written in it).
    void vide(etat_scan& etat)
    {
        if (const int fr = fd_reveil.load(); fr >= 0) {
            uint64_t v;
            [[maybe_unused]] ssize_t n = ::read(fr, &v, sizeof v);
        }
        if (fd_ < 0)
            return;
        alignas(inotify_event) char tampon[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, tampon, sizeof tampon);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
                if (e->wd == wd_ && (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))) {
                    if (wd_ >= 0 && !(e->mask & IN_IGNORED))
                        ::inotify_rm_watch(fd_, wd_);
                    wd_ = -1;
                    suivi_.clear();
                } else if (e->wd == wd_ && e->len > 0) {
                    const QByteArray nom(e->name);
                    if (!ignore(nom)) {
                        if (e->mask & IN_MOVED_TO)
                            etat.suivis[nom].renomme = true;
                        else if (e->mask & (IN_CREATE | IN_CLOSE_WRITE))
                            etat.suivis[nom].renomme = false;
                    }
                }
                i += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
    }

private:
    int fd_;
    int wd_ = -1;
    QString suivi_;
};

QString message_verrouille(const QString& f)
{
    const QString e = bibliotheque::eol(1);
    return textes_serveur::texte(textes_serveur::le_fichier) + interne::nom_affichable(f)
        + textes_serveur::texte(textes_serveur::verrouille)
        + e + interne::phrase_blocage() + e
        + textes_serveur::texte(textes_serveur::deplacer_a_la_main);
}

// Reports one failure: records it as the report type asks and shows it on the main thread.
void signale(const QString& texte)
{
    if (!texte.isEmpty())
        serveur_erreur_affiche_si_non_vierge(serveur_erreur_contextualise_enregistre_si_necessaire(texte));
}

// The names of a folder as the file system holds them (bytes, whatever their encoding).
std::vector<QByteArray> noms_du_dossier(const QString& dossier) { return fs::noms_dossier(dossier); }

// Whether the bytes are a name that the program's text paths carry unchanged.
bool nom_lisible(const QByteArray& nom) { return QFile::encodeName(QFile::decodeName(nom)) == nom; }

// The name with every byte outside a valid UTF-8 sequence written "%XX".
QByteArray nom_echappe(const QByteArray& nom)
{
    QByteArray r;
    for (qsizetype i = 0; i < nom.size();) {
        const auto o = uint8_t(nom[i]);
        int n = o < 0x80 ? 1 : o >= 0xC2 && o <= 0xDF ? 2 : o >= 0xE0 && o <= 0xEF ? 3 : o >= 0xF0 && o <= 0xF4 ? 4 : 0;
        if (n > 1) {
            if (i + n > nom.size() || !nom_lisible(nom.mid(i, n)))
                n = 0;
            for (int k = 1; n && k < n; ++k)
                if ((uint8_t(nom[i + k]) & 0xC0) != 0x80)
                    n = 0;
        }
        if (n == 0) {
            r += '%' + QByteArray::number(o, 16).rightJustified(2, '0').toUpper();
            ++i;
        } else {
            r += nom.mid(i, n);
            i += n;
        }
    }
    return r;
}

// A name that is not valid UTF-8 is renamed, by its bytes, to its escaped form so that the file
// can be served, moved and reported like any other. The new path, "" when it cannot be renamed.
QString renomme_lisible(const QString& dossier, const QByteArray& nom)
{
    const QByteArray d = QFile::encodeName(dossier);
    const QByteArray base = nom_echappe(nom);
    for (int essai = 0; essai < 100; ++essai) {
        const QByteArray nouveau = essai == 0 ? base : base + '~' + QByteArray::number(essai);
        if (!nom_lisible(nouveau))
            return {};
        const int e = fs::renomme_natif(d + '/' + nom, d + '/' + nouveau, true);
        if (e == 0)
            return dossier + u'/' + QFile::decodeName(nouveau);
        if (e != EEXIST)
            return {};
    }
    return {};
}

// Whether a file can be read now: it was renamed into the folder, or it has been quiet for the
// settle time. Otherwise the scan is asked to wake when it may be.
bool pret(etat_scan& etat, const QByteArray& nom, const QByteArray& chemin, int64_t& taille)
{
    struct stat st;
    taille = 0;
    if (::lstat(chemin.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return true; // gone, or not a file: the rules of its kind decide at once
    taille = st.st_size;
    suivi_entree& s = etat.suivis[nom];
    if (s.renomme)
        return true;
    const int64_t modification = fs::instant_ns(st.st_mtim);
    const int64_t maintenant = horloge_ms();
    // A time held at the low end is older than any settle time.
    int64_t age_ns = 0;
    const int64_t age_ms = __builtin_sub_overflow(interne::horloge_fichiers_ns(), modification, &age_ns)
        ? std::numeric_limits<int64_t>::max()
        : age_ns / 1000000;
    if (age_ms >= delai_calme_ms)
        return true;
    // A time in the future: quiet once unchanged for the settle time as seen here.
    if (s.taille != st.st_size || s.modification_ns != modification) {
        s.taille = st.st_size;
        s.modification_ns = modification;
        s.stable_depuis_ms = maintenant;
    } else if (maintenant - s.stable_depuis_ms >= delai_calme_ms) {
        return true;
    }
    int64_t echeance = s.stable_depuis_ms + delai_calme_ms;
    if (age_ms >= 0)
        echeance = std::min(echeance, maintenant + delai_calme_ms - age_ms);
    etat.reveil_a(echeance + 1);
    return false;
}

// One item of the snapshot.
QString traite_entree(const QString& chemin)
{
    // Judged by the entry held: a link or a special file moved to the Errors folder is the one
    // judged, never a request renamed over it meanwhile.
    const fs::fichier_tenu tenu = fs::tient(chemin);
    if (!tenu.tenu() || S_ISDIR(tenu.vue().mode))
        return {};
    if (S_ISLNK(tenu.vue().mode))
        return interne::transfere_en_erreurs(chemin, textes_serveur::texte(textes_serveur::est_un_alias), tenu);
    if (!S_ISREG(tenu.vue().mode))
        return interne::transfere_en_erreurs(chemin, textes_serveur::texte(textes_serveur::pas_un_fichier), tenu);
    if (fs::verrouille(chemin)) {
        interne::marque_blocage();
        return message_verrouille(chemin);
    }
    return serveur_traite_fi_tous(chemin, origine_scan);
}

// traite_entree, with a failure of its own becoming that file's failure.
QString traite_entree_protegee(const QString& chemin)
{
    try {
        return traite_entree(chemin);
    } catch (...) {
        // One file's failure is that file's: it leaves the folder with its reason.
        try {
            return serveur_transfere_fi_en_erreurs(chemin, textes_serveur::texte(textes_serveur::erreur_de_traitement));
        } catch (...) {
            interne::marque_blocage();
            return {};
        }
    }
}

// Whether a file is an internal instruction (its first eight bytes are the product word).
bool est_instruction_interne(const QString& chemin)
{
    const fs::lecture lu = fs::lit_fichier_regulier(chemin, 64 * 1024);
    return !lu.erreur && genre_du_fichier(lu.octets) == genre_fichier::interne;
}

// A file whose processing raised a blocking error, with no operator to unlock the scan: it was
// recorded the first time; it waits aside, to be tried again later, while the others are served.
void met_de_cote(etat_scan& etat, const QByteArray& nom, const QString& texte)
{
    const auto it = etat.mises_de_cote.find(nom);
    if (it == etat.mises_de_cote.end())
        signale(texte);
    serveur_en_erreur_bloquante = false;
    mise_de_cote& m = etat.mises_de_cote[nom];
    if (it != etat.mises_de_cote.end())
        m.delai_ms = std::min(m.delai_ms * 2, dernier_nouvel_essai_ms);
    m.prochain_essai_ms = horloge_ms() + m.delai_ms;
    etat.reveil_a(m.prochain_essai_ms);
    etat.reprise = true;
}

// What follows one file's processing: its failure reported; a blocking error stops the scan
// when an operator can unlock it, else the file waits aside. False when the pass must stop.
bool conclut(etat_scan& etat, const QByteArray& nom, const QString& chemin, const QString& texte, bool bloque)
{
    if (bloque) {
        serveur_en_erreur_bloquante = true;
        if (hote_courant().operateur_present()) {
            signale(texte);
            return false;
        }
        met_de_cote(etat, nom, texte);
        return true;
    }
    signale(texte);
    etat.mises_de_cote.erase(nom);
    // Left in place (being written, changed while read): served once it is quiet.
    if (fs::genre_entree(chemin) != fs::genre::absent)
        etat.suivis[nom].renomme = false;
    return true;
}

} // namespace

bool serveur_scan_mono_dossier_instructions()
{
    etat_scan& etat = etat_du_scan();
    etat.dossier = serveur_fi_dossier_instructions(mode_fi_dossier::scan);
    const QString& dossier = etat.dossier;
    if (dossier.isEmpty())
        return false;
    etat.prochain_reveil_ms = -1;
    // A long request finished beside the scan.
    {
        QByteArray nom;
        QString chemin, texte;
        bool bloque = false;
        if (etat.long_.recupere(nom, chemin, texte, bloque) && !conclut(etat, nom, chemin, texte, bloque))
            return true;
    }
    // With an operator, a blocking error stops the scan until unlocked; internal instructions
    // ("Quit" above all) are still carried out.
    const bool bloque = serveur_en_erreur_bloquante.load();
    if (!bloque && etat.reprise) {
        etat.reprise = false;
        try {
            interne::reprend_resultats_caches(false, etat.long_.occupe() ? QFile::decodeName(etat.long_.nom()) : QString());
        } catch (...) {
        }
    }
    // Served in the order of their names, not as the folder lists them: internal instructions,
    // named by the time they were sent, are carried out in that order.
    std::vector<QByteArray> noms = noms_du_dossier(dossier);
    std::sort(noms.begin(), noms.end());
    const QByteArray racine = QFile::encodeName(dossier) + '/';
    // An internal instruction not yet quiet (one the scan did not see renamed into place) holds
    // back those sent after it.
    bool interne_attendue = false;
    for (const QByteArray& nom : noms) {
        if (serveur_arret_scan_demande)
            break;
        // A request left in the server's private folder while it was being removed (by a stop,
        // or because its name was taken again) gets its name back once the name is free; the
        // next pass serves it. A client's own names are left alone.
        if (fs::est_nom_retrait(nom))
            fs::restaure_retrait(racine + nom);
        if (ignore(nom) || (etat.long_.occupe() && nom == etat.long_.nom()))
            continue;
        if (const auto m = etat.mises_de_cote.find(nom);
            m != etat.mises_de_cote.end() && m->second.prochain_essai_ms > horloge_ms()) {
            etat.reveil_a(m->second.prochain_essai_ms);
            continue;
        }
        const bool interne_ = nom.startsWith(interne::prefixe_instruction_interne);
        if (interne_ && interne_attendue)
            continue;
        int64_t taille = 0;
        if (!pret(etat, nom, racine + nom, taille)) {
            interne_attendue = interne_attendue || interne_;
            continue;
        }
        const bool long_ = taille > taille_demande_longue;
        if (long_ && !bloque && etat.long_.occupe())
            continue; // its turn comes when the one beside the scan is done
        QString chemin = dossier + u'/' + QFile::decodeName(nom);
        QByteArray nom_lisible_ = nom;
        if (!nom_lisible(nom)) {
            chemin = renomme_lisible(dossier, nom);
            if (chemin.isEmpty())
                continue;
            nom_lisible_ = QFile::encodeName(QFileInfo(chemin).fileName());
        }
        if (bloque) {
            if (est_instruction_interne(chemin))
                signale(traite_entree_protegee(chemin));
            continue;
        }
        if (long_) {
            etat.long_.lance(nom_lisible_, chemin);
            continue;
        }
        const QString texte = traite_entree_protegee(chemin);
        const bool bloque_ici = serveur_en_erreur_bloquante.load();
        if (!conclut(etat, nom_lisible_, chemin, texte, bloque_ici))
            break;
    }
    // Forget the names that have left.
    std::map<QByteArray, bool> presents;
    for (const QByteArray& nom : noms)
        presents[nom] = true;
    if (etat.long_.occupe())
        presents[etat.long_.nom()] = true;
    std::erase_if(etat.suivis, [&](const auto& e) { return !presents.count(e.first); });
    std::erase_if(etat.mises_de_cote, [&](const auto& e) { return !presents.count(e.first); });
    return true;
}

namespace {

// The header of the request at chemin, read as the processing reads it: the first part, whatever
// the file's length, and the whole file only when its lines do not begin there; held in `tenu` as
// it was read. False when it cannot be read.
bool lit_entete_demande(const QString& chemin, fs::lecture& lu, analyse_instructions& a, fs::fichier_tenu& tenu)
{
    fs::lecture_en_flux flux;
    lu = flux.ouvre(chemin, taille_max_instructions, interne::debut_lu_en_flux);
    if (lu.erreur)
        return false;
    a = analyse_entete_instructions(lu.octets);
    if (!flux.entier() && (a.genre != genre_fichier::instructions || a.issue != issue_lecture::lu)) {
        lu = fs::lit_fichier_regulier(chemin, taille_max_lecture_entiere, false, &tenu);
        if (lu.erreur)
            return false;
        a = analyse_entete_instructions(lu.octets);
    } else {
        tenu = flux.tenu();
    }
    return true;
}

// The instructions file that a hidden result answers, if it is still there: same key, same
// process number, and not put there or changed since the result was complete (at fini_ns); held
// in `tenu` as it was read.
QString demande_en_attente(const QString& instructions, const QHash<QString, QString>& par_cle,
                           const QString& cle, int64_t numero, int64_t fini_ns, fs::fichier_tenu& tenu)
{
    const auto it = par_cle.find(cle);
    if (it == par_cle.end())
        return {};
    const QString chemin = instructions + u'/' + it.value();
    fs::lecture lu;
    analyse_instructions a;
    if (!lit_entete_demande(chemin, lu, a, tenu))
        return {};
    // A file renamed in or written after its answer is another request under the same name.
    if (lu.vue.changement_ns > fini_ns)
        return {};
    return a.genre == genre_fichier::instructions && a.numero == numero ? chemin : QString();
}

// The requests a stopped server left set aside in its private folders of the Instructions folder,
// each the very file it had read, by their keys (their paths).
QHash<QString, QString> demandes_mises_de_cote(const QString& instructions)
{
    QHash<QString, QString> par_cle;
    const QByteArray dossier = QFile::encodeName(instructions) + '/';
    for (const QByteArray& n : fs::noms_dossier(instructions)) {
        if (!fs::est_nom_retrait(n))
            continue;
        const QByteArray nom = fs::fichier_mis_de_cote(dossier + n);
        if (!nom.isEmpty())
            par_cle.insert(cle_instructions(QFile::decodeName(nom)), QFile::decodeName(dossier + n + '/' + nom));
    }
    return par_cle;
}

// A request that a stopped server had set aside to remove it once answered: when it is the very
// request the hidden result answers (its process number, and written before the result was
// complete at fini_ns), its removal is finished as it would have been (deleted, else put in the
// Trash) and its private folder goes, so that it is not answered again. Otherwise it is left to
// be given its name back.
void acheve_retrait(const QHash<QString, QString>& mises_de_cote, const QString& cle, int64_t numero, int64_t fini_ns)
{
    const auto it = mises_de_cote.find(cle);
    if (it == mises_de_cote.end())
        return;
    const QString& chemin = it.value();
    fs::lecture lu;
    analyse_instructions a;
    fs::fichier_tenu tenu;
    // Its change time is the set-aside's: its modification time dates its content.
    if (!lit_entete_demande(chemin, lu, a, tenu) || lu.vue.modification_ns > fini_ns
        || a.genre != genre_fichier::instructions || a.numero != numero)
        return;
    if (serveur_multi_delete(chemin, 100) || serveur_multi_moveFileTo(chemin, serveur_corbeille(), 100))
        fs::restaure_retrait(QFile::encodeName(QFileInfo(chemin).path()));
}

// What to report when the main folder or the Instructions folder was replaced by a link (never
// gone through, taken as a file in its place); "" otherwise.
QString texte_lien_dans_arbre()
{
    const QString partage = plateforme::chemins::dossier_partage();
    if (partage.isEmpty())
        return {};
    const QString principal = partage + QStringLiteral("/Quorvane_Server");
    if (fs::genre_entree(principal) == fs::genre::lien)
        return textes_serveur::texte(textes_serveur::principal_fichier);
    if (fs::genre_entree(principal + QStringLiteral("/Instructions")) == fs::genre::lien)
        return textes_serveur::texte(textes_serveur::instructions_fichier);
    return {};
}

void boucle()
{
    etat_scan& etat = etat_du_scan();
    struct fin_de_boucle {
        etat_scan& etat;
        // The scan has ended once the long request beside it has.
        ~fin_de_boucle()
        {
            etat.long_.attend();
            serveur_scan_en_cours = false;
        }
    } garde{etat};
    veille v;
    etat.recommence();
    try {
        serveur_reprend_resultats_caches(true);
    } catch (...) {
    }
    etat.reprise = false;
    QString lien_signale;   // a linked folder is reported once, until it is a folder again
    while (!serveur_arret_scan_demande) {
        // Watch first, then list: a file that arrives in between is seen by one or the other.
        bool veille_active = false;
        {
            const QString a_suivre = serveur_fi_dossier_instructions(mode_fi_dossier::scan);
            veille_active = !a_suivre.isEmpty() && v.suit(a_suivre);
        }
        v.vide(etat);
        bool utilisable = false;
        try {
            utilisable = serveur_scan_mono_dossier_instructions();
        } catch (...) {
            utilisable = true;
        }
        const QString dossier = etat.dossier;
        if (serveur_arret_scan_demande)
            break;
        if (!utilisable) {
            const QString lien = texte_lien_dans_arbre();
            if (lien != lien_signale && !lien.isEmpty())
                signale(lien);
            lien_signale = lien;
            v.oublie();
            v.attend(hote_courant().lancement_reel() == lancement_toutes_fonctions ? 1000 : 100, etat);
            continue;
        }
        lien_signale.clear();
        const bool suivi = veille_active && v.suit(dossier);
        int pause = suivi ? pause_secours_ms : pause_sans_notification_ms;
        if (serveur_en_erreur_bloquante && !suivi)
            pause = pause_bloque_ms;
        if (etat.prochain_reveil_ms >= 0)
            pause = int(std::clamp<int64_t>(etat.prochain_reveil_ms - horloge_ms(), 0, pause));
        v.attend(pause, etat);
    }
}

} // namespace

int64_t interne::horloge_fichiers_ns()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return fs::instant_ns(t);
}

int64_t interne::demarrage_serveur_ns() { return demarrage_ns; }

void serveur_reprend_resultats_caches(bool demarrage) { interne::reprend_resultats_caches(demarrage, {}); }

void interne::reprend_resultats_caches(bool demarrage, const QString& en_cours)
{
    // The request being served beside the scan is its own to finish.
    const QString cle_en_cours = en_cours.isEmpty() ? QString() : cle_instructions(en_cours);
    const QString principal = serveur_fi_dossier(mode_fi_dossier::scan);
    if (principal.isEmpty())
        return;
    const QString resultats = principal + QStringLiteral("/Results");
    const QString instructions = principal + QStringLiteral("/Instructions");
    // The names of regular files (a link to one is no result of ours).
    const auto fichiers = [](const QString& dossier, bool caches) {
        QStringList l;
        for (const QByteArray& n : fs::noms_dossier(dossier)) {
            struct stat st;
            if ((caches || !n.startsWith('.')) && fs::etat_entree(dossier + u'/' + QFile::decodeName(n), st)
                && S_ISREG(st.st_mode))
                l << QFile::decodeName(n);
        }
        return l;
    };
    const QStringList noms = fichiers(resultats, true);
    const int64_t maintenant_s = interne::horloge_fichiers_ns() / 1000000000;

    QHash<QString, QString> par_cle, mises_de_cote;
    bool cles_lues = false;
    for (const QString& nom : noms) {
        const QString chemin = resultats + u'/' + nom;
        if (!cle_en_cours.isEmpty() && nom.contains(cle_en_cours))
            continue;
        if (nom.contains(QLatin1String(fs::marque_temporaire))) {
            // The scan's own are left by a stop (only this thread writes them); another writer's
            // may still be at work.
            if (nom.startsWith(QLatin1String("..Pre_"))) {
                fs::supprime(chemin);
            } else {
                struct stat st;
                if (fs::etat_entree(chemin, st) && maintenant_s - st.st_mtim.tv_sec > age_temporaires_etrangers_s)
                    fs::supprime(chemin);
            }
            continue;
        }
        int64_t numero = 0;
        QString cle;
        if (lit_nom_resultat_cache(nom, numero, cle)) {
            if (!cles_lues) {
                cles_lues = true;
                for (const QString& n : fichiers(instructions, false))
                    par_cle.insert(cle_instructions(n), n);
                mises_de_cote = demandes_mises_de_cote(instructions);
            }
            struct stat st;
            if (!fs::etat_entree(chemin, st))
                continue;
            fs::fichier_tenu tenu;
            // The result is complete since its rename into its hidden name, which set its change
            // time.
            const int64_t fini_ns = fs::instant_ns(st.st_ctim);
            const QString demande = demande_en_attente(instructions, par_cle, cle, numero, fini_ns, tenu);
            if (demande.isEmpty())
                acheve_retrait(mises_de_cote, cle, numero, fini_ns);
            else if (interne::retire_demande(demande, tenu) == interne::sortie::echec)
                continue;
            fs::renomme(chemin, resultats + u'/' + nom_resultat(numero));
            continue;
        }
        // The earlier hidden form, without a key: published at start if nothing took its name.
        if (demarrage && nom.startsWith(QLatin1String(".Pre_")) && nom.endsWith(QLatin1String(".txt"))) {
            bool ok = false;
            const int64_t n = nom.mid(5, nom.size() - 9).toLongLong(&ok);
            if (ok && n >= 1)
                fs::renomme(chemin, resultats + u'/' + nom_resultat(n), true);
        }
    }
}

void serveur_run_en_thread()
{
    std::lock_guard l(verrou_fil);
    if (fil)
        return;
    if (fd_reveil < 0)
        fd_reveil = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    serveur_arret_scan_demande = false;
    serveur_scan_en_cours = true;
    // "-q" writes its request once it finds the session held, whether or not the scan runs yet:
    // the server started when it took the session (its scan's start, without one).
    const int64_t prise = interne::prise_session_ns();
    demarrage_ns = prise > 0 ? prise : interne::horloge_fichiers_ns();
    fil = new plateforme::fil_travail;
    fil->demarre(boucle, "serveur_scan");
    // The first large request then finds the batch engine's threads and buffers ready.
    transcription_bibliotheque::prepare_equipe();
}

void serveur_demande_arret_scan()
{
    serveur_arret_scan_demande = true;
    reveille();
}

bool serveur_arrete_scan(int64_t delai_ms)
{
    std::lock_guard l(verrou_fil);
    if (!fil)
        return true;
    serveur_demande_arret_scan();
    if (!fil->attend(delai_ms))
        return false;
    delete fil;
    fil = nullptr;
    return true;
}

void serveur_debloque()
{
    serveur_en_erreur_bloquante = false;
    reveille();
}

} // namespace serveur
