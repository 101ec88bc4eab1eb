// Error records in the deposit file shared by the instances of the account, under a named mutex.
#include "interne_serveur.h"
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/preferences.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/verrou_nomme.h"
#include "quorvane/server/lecteur_lignes.h"
#include "quorvane/server/serveur.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <deque>
#include <vector>
#include <cerrno>
#include <memory>
#include <mutex>
#include <utility>
#include <unistd.h>

namespace serveur {

const QString serveur_nom_mutex_depot_erreur = QStringLiteral("Mutex_serveur_depot_erreur");

struct mutex_multi_try::impl {
    explicit impl(const QString& chemin) : verrou(chemin) {}
    plateforme::verrou_nomme verrou;
};

QString chemin_mutex_reglages(const QString& nom)
{
    const QString d = plateforme::chemins::dossier_reglages();
    if (QFileInfo(d).isDir())
        return d + QStringLiteral("/.") + nom + QStringLiteral(".lock");
    return plateforme::chemins::dossier_temporaire() + QStringLiteral("/.quorvane-")
        + QString::number(::geteuid()) + u'-' + nom + QStringLiteral(".lock");
}

mutex_multi_try::mutex_multi_try(const QString& nom) : nom_interne(nom) {}

mutex_multi_try::~mutex_multi_try() { delete mutex_interne; }

bool mutex_multi_try::TryEnterProgressif(int64_t n)
{
    int64_t pause = 1;
    for (int64_t i = 1; i <= n; ++i) {
        delete mutex_interne;
        mutex_interne = new impl(chemin_mutex_reglages(nom_interne));
        if (mutex_interne->verrou.essaie())
            return true;
        // A lock file that cannot be used at all (a read-only or full settings folder, a file of
        // another account) stays so: no use waiting for it.
        if (mutex_interne->verrou.refus() != 0)
            return false;
        interne::pause_ms(pause);
        ++pause;
    }
    return false;
}

void mutex_multi_try::Leave()
{
    if (mutex_interne)
        mutex_interne->verrou.libere();
}

namespace {

// Leaves the mutex on every way out.
struct tenue {
    mutex_multi_try& m;
    ~tenue() { m.Leave(); }
};

int64_t taille(const QString& chemin) { return QFileInfo(chemin).size(); }

// Keeps a file of records to its latest `garde` (each begins with a line whose first character
// is "@"; lines before the first record belong to none), every line rewritten with the platform
// end of line through a temporary file and a rename; none kept: the file is deleted.
issue_purge garde_derniers_enregistrements(const QString& chemin, int64_t garde, bool synchronise)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return f.exists() ? issue_purge::echec : issue_purge::rien_a_faire;
    const QByteArray eol = bibliotheque::eol(1).toUtf8();
    std::deque<QByteArray> gardes;
    int64_t enregistrements = 0;
    lecteur_lignes l(f);
    QByteArray ligne;
    while (l.suivante(ligne)) {
        if (ligne.startsWith('@')) {
            ++enregistrements;
            gardes.emplace_back();
            if (int64_t(gardes.size()) > garde)
                gardes.pop_front();
        }
        if (enregistrements > 0 && !gardes.empty())
            gardes.back() += ligne + eol;
    }
    f.close();
    if (l.erreur())
        return issue_purge::echec;
    if (garde >= enregistrements)
        return issue_purge::rien_a_faire;
    if (garde <= 0)
        return plateforme::fichiers::supprime(chemin) == 0 ? issue_purge::faite : issue_purge::echec;
    QByteArray contenu;
    for (const QByteArray& e : gardes)
        contenu += e;
    return plateforme::fichiers::ecrit_atomique(chemin, contenu, 0600, synchronise) == 0 ? issue_purge::faite
                                                                                       : issue_purge::echec;
}

// The deposit of an instance that no window watches keeps its latest records; one too large to
// read keeps the record just written (`dernier`) only.
void garde_depot(const QString& depot, const QByteArray& dernier)
{
    constexpr int64_t taille_max_depot = 16 << 20;
    if (taille(depot) > taille_max_depot) {
        plateforme::fichiers::ecrit_atomique(depot, dernier, 0600);
        return;
    }
    garde_derniers_enregistrements(depot, std::max<int64_t>(serveur_nb_erreurs_gardees, 1), false);
}

// Nobody takes the deposit's records: no operator here, and this instance serves the folder or
// no display can be reached (no window follows a command-line run).
bool depot_sans_lecteur(const hote& h)
{
    return !h.operateur_present() && (serveur_scan_en_cours.load() || !h.affichage_disponible());
}

std::mutex verrou_perdues;
erreurs_non_enregistrees perdues;   // guarded by verrou_perdues

} // namespace

void interne::retient_non_enregistre(const QString& enregistrement, int cause)
{
    std::lock_guard v(verrou_perdues);
    perdues.enregistrements.append(enregistrement);
    if (perdues.enregistrements.size() > 100)
        perdues.enregistrements.removeFirst();
    perdues.cause = cause;
}

erreurs_non_enregistrees serveur_prend_erreurs_non_enregistrees()
{
    std::lock_guard v(verrou_perdues);
    return std::exchange(perdues, erreurs_non_enregistrees{});
}

QString serveur_rapport_a_transmettre(const QString& texte)
{
    if (!texte.startsWith(u'@'))
        return texte;
    std::lock_guard v(verrou_perdues);
    const qsizetype i = perdues.enregistrements.lastIndexOf(texte);
    if (i < 0)
        return texte;
    perdues.enregistrements.removeAt(i);
    return u'!' + QString::number(perdues.cause) + texte;
}

bool serveur_lit_non_enregistre(const QString& texte, QString& enregistrement, int& cause)
{
    if (!texte.startsWith(u'!'))
        return false;
    const qsizetype arobase = texte.indexOf(u'@');
    if (arobase < 2)
        return false;
    bool ok = false;
    const int c = QStringView(texte).sliced(1, arobase - 1).toInt(&ok);
    if (!ok || c <= 0)
        return false;
    enregistrement = texte.mid(arobase);
    cause = c;
    return true;
}

QString serveur_fi_fichier_erreurs_depot(preferences::sens_parametres sens)
{
    const QString d = preferences::dossier_preferences(preferences::mode_de(sens));
    return d.isEmpty() ? QString() : d + QStringLiteral("/Quorvane_Server_New_Errors.txt");
}

QString serveur_fi_fichier_erreurs_memo(preferences::sens_parametres sens)
{
    const QString d = preferences::dossier_preferences(preferences::mode_de(sens));
    return d.isEmpty() ? QString() : d + QStringLiteral("/Quorvane_Server_Errors.txt");
}

QString serveur_erreur_contextualise_enregistre_si_necessaire(const QString& message)
{
    const hote& h = hote_courant();
    const int64_t lancement = h.lancement_reel();
    const bool bloquant = serveur_en_erreur_bloquante;
    const int64_t rapport = serveur_rapport_type;
    if (!bloquant && (rapport == rapport_message_simple || lancement == lancement_fichier)) {
        const QChar genre = lancement == lancement_parametres ? u'L' : lancement == lancement_fichier ? u'D' : u'S';
        return genre + message;
    }

    const QString e = bibliotheque::eol(1);
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QTime t = maintenant.time();
    // A message line beginning with "@" would read as a record header: it gets a leading blank.
    static const QRegularExpression debut_arobase(QStringLiteral("(^|[\\r\\n\\x{2028}\\x{2029}])@"));
    QString corps = message;
    corps.replace(debut_arobase, QStringLiteral("\\1 @"));
    QString r = u'@' + bibliotheque::middle_date(maintenant) + QStringLiteral(" - ") + QString::number(t.hour())
        + QStringLiteral("h ") + QString::number(t.minute()) + QStringLiteral("mn ")
        + QString::number(t.second()) + QStringLiteral("s - ")
        + textes_serveur::texte(lancement == lancement_parametres ? textes_serveur::origine_ligne_commande
                                                                  : textes_serveur::origine_scan)
        + e + corps;

    const QString principal = serveur_erreur_dossier.valeur();
    const QString sous = serveur_erreur_sous_dossier.valeur();
    if (bloquant && (!principal.isEmpty() || !sous.isEmpty())) {
        r += e + textes_serveur::texte(textes_serveur::raisons_possibles) + e;
        if (!principal.isEmpty()) {
            r += principal;
            serveur_erreur_dossier.vide();
            if (!sous.isEmpty())
                r += e + sous;
        } else {
            r += sous;
        }
        serveur_erreur_sous_dossier.vide();
    }

    const QString depot = serveur_fi_fichier_erreurs_depot(preferences::sens_parametres::exporte);
    int cause = 0;
    if (depot.isEmpty()) {
        // No usable settings folder: why, as the system tells it.
        cause = preferences::cause_dossier_preferences(preferences::mode_preferences::exporte);
    } else {
        mutex_multi_try m(serveur_nom_mutex_depot_erreur);
        // A peer that keeps the mutex past every try must not cost the record: it is appended
        // anyway, in one write, which O_APPEND keeps whole among the other records.
        const bool tenu = m.TryEnterProgressif(200);
        const QByteArray octets = (r + e).toUtf8();
        cause = plateforme::fichiers::ajoute_entier(depot, octets, 0600);
        if (!cause && tenu && depot_sans_lecteur(h))
            garde_depot(depot, octets);
        if (tenu)
            m.Leave();
    }
    if (cause)
        interne::retient_non_enregistre(r, cause);
    // Type 2 shows nothing of a record kept; one that could not be written is shown all the same.
    if (rapport == rapport_enregistre_seul && !bloquant && !cause)
        return {};
    return r;
}

bool serveur_transfere_depot_erreurs(const QString& depot, const QString& memo, QList<QByteArray>& lignes)
{
    QFile d(depot);
    if (!d.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const int64_t avant = taille(memo);
    plateforme::fichiers::ajout_entier m;   // whole or not at all: abandoned, it cuts back
    if (m.ouvre(memo, 0600) != 0)
        return false;

    const QByteArray eol = bibliotheque::eol(1).toUtf8();
    lecteur_lignes l(d);
    QByteArray ligne, sortie;
    // An append that could not wait for the mutex may land while we read: read on until the
    // deposit holds nothing more than what was copied.
    for (int tour = 0;; ++tour) {
        while (l.suivante(ligne)) {
            lignes.append(ligne);
            sortie += ligne + eol;
            if (sortie.size() >= 65536) {
                if (m.ecrit(sortie) != 0)
                    return false;
                sortie.clear();
            }
        }
        if (l.erreur())
            return false;
        if (taille(depot) <= l.position() || tour >= 1000)
            break;
    }
    if (m.ecrit(sortie) != 0 || m.termine(true) != 0)
        return false;
    QFile::setPermissions(memo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (taille(depot) > l.position() || !QFile::remove(depot)) {
        QFile::resize(memo, avant);
        return false;
    }
    return true;
}

issue_purge serveur_purge_memo_erreurs(int64_t tentatives)
{
    // A settings folder that cannot be written holds no lock, and its memo cannot be rewritten.
    const QString memo = serveur_fi_fichier_erreurs_memo(preferences::sens_parametres::exporte);
    const QString depot = serveur_fi_fichier_erreurs_depot(preferences::sens_parametres::exporte);
    if (memo.isEmpty() || depot.isEmpty()) {
        const QString lu = serveur_fi_fichier_erreurs_memo(preferences::sens_parametres::importe);
        return !lu.isEmpty() && QFileInfo::exists(lu) ? issue_purge::echec : issue_purge::rien_a_faire;
    }
    mutex_multi_try m(serveur_nom_mutex_depot_erreur);
    if (!m.TryEnterProgressif(tentatives))
        return issue_purge::mutex_occupe;
    tenue t{m};
    QList<QByteArray> lignes;
    serveur_transfere_depot_erreurs(depot, memo, lignes);
    return garde_derniers_enregistrements(memo, std::clamp<int64_t>(serveur_nb_erreurs_gardees.load(), 0, 99), true);
}

} // namespace serveur
