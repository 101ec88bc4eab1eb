// File operations retried until a time-out, and the transfer of bad files to the Errors folder.
#include "interne_serveur.h"
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/instructions.h"
#include "quorvane/server/serveur.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <mutex>
#include <thread>

namespace serveur {
namespace fs = plateforme::fichiers;

namespace interne {

QString nom_affichable(const QString& chemin)
{
    QString n = QFileInfo(chemin).fileName();
    for (QChar& c : n)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0x2028) || c == QChar(0x2029))
            c = QChar(0xFFFD);
    return n;
}

namespace {
thread_local bool* blocage_du_fil = nullptr;
} // namespace

void marque_blocage()
{
    if (blocage_du_fil)
        *blocage_du_fil = true;
    else
        serveur_en_erreur_bloquante = true;
}

bool blocage_marque() { return blocage_du_fil ? *blocage_du_fil : serveur_en_erreur_bloquante.load(); }

void blocage_local(bool* drapeau) { blocage_du_fil = drapeau; }

QString phrase_blocage()
{
    return hote_courant().operateur_present()
        ? textes_serveur::texte(textes_serveur::blocage_arrete_scan)
        : textes_serveur::texte(textes_serveur::blocage_mis_de_cote);
}

void pause_ms(int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {
std::mutex verrou_crochet_retrait;
std::function<void(const QString&)> crochet_retrait;   // guarded by verrou_crochet_retrait
} // namespace

void avant_retrait(const QString& chemin)
{
    std::function<void(const QString&)> f;
    {
        std::lock_guard v(verrou_crochet_retrait);
        f = crochet_retrait;
    }
    if (f)
        f(chemin);
}

} // namespace interne

namespace {

const QLatin1String corbeille("\x01trash");

// Microseconds of a monotonic clock, for the unique temporary names of the Trash.
QString horloge_microsecondes()
{
    static QElapsedTimer depart = [] { QElapsedTimer t; t.start(); return t; }();
    return QString::number(depart.nsecsElapsed() / 1000);
}

QString dans_le_dossier_de(const QString& fi, const QString& nom)
{
    return QFileInfo(fi).path() + u'/' + nom;
}

// The move's loop: tries until done or the item gone (ENOENT), else until the time-out has passed.
bool deplace_jusqua(const std::function<int()>& essai, int64_t delai)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        const int e = essai();
        if (e == 0 || e == ENOENT)
            return true;
        if (t.elapsed() > delai)
            return false;
        interne::pause_ms(10);
    }
}

} // namespace

QString serveur_corbeille() { return corbeille; }

void installe_avant_retrait(std::function<void(const QString& chemin)> f)
{
    std::lock_guard v(interne::verrou_crochet_retrait);
    interne::crochet_retrait = std::move(f);
}

bool serveur_multi_delete(const QString& fi, int64_t delai)
{
    if (fi.isEmpty())
        return false;
    QElapsedTimer t;
    t.start();
    for (;;) {
        const int e = fs::supprime(fi);
        if (e == 0 || e == ENOENT)
            return true;
        if (t.elapsed() > delai)
            return false;
        interne::pause_ms(1);
    }
}

bool serveur_multi_rename(const QString& fi, const QString& nom, int64_t delai)
{
    if (fi.isEmpty() || nom.isEmpty() || nom.contains(u'/'))
        return false;
    const QString cible = dans_le_dossier_de(fi, nom);
    if (fs::renomme(fi, cible) == 0)
        return true;
    QElapsedTimer t;
    t.start();
    for (;;) {
        interne::pause_ms(10);
        if (fs::renomme(fi, cible) == 0)
            return true;
        if (t.elapsed() > delai)
            return false;
    }
}

bool serveur_multi_moveFileTo(const QString& fi, const QString& dossier, int64_t delai)
{
    if (fi.isEmpty() || dossier.isEmpty())
        return false;
    QString source = fi;
    const bool vers_corbeille = dossier == corbeille;
    if (vers_corbeille) {
        const QString temporaire = dans_le_dossier_de(
            fi, QStringLiteral(".Quorvane_") + horloge_microsecondes() + QStringLiteral(".temporary"));
        const int e = fs::renomme(fi, temporaire, true);
        if (e == ENOENT)
            return true;
        if (e == 0)
            source = temporaire;
    }
    const QString cible = dossier + u'/' + QFileInfo(fi).fileName();
    const bool fait = deplace_jusqua([&] {
        if (!vers_corbeille)
            return fs::renomme(source, cible);
        return QFile::moveToTrash(source) ? 0 : (QFileInfo::exists(source) || fs::genre_entree(source) != fs::genre::absent ? EIO : ENOENT);
    }, delai);
    // Not moved: the file keeps the name its sender gave it.
    if (!fait && source != fi)
        fs::renomme(source, fi, true);
    return fait;
}

interne::sortie interne::retire_si_inchange(const QString& chemin, const fs::fichier_tenu& tenu, int64_t delai,
                                            int64_t pause, const std::function<bool(const QString& prive)>& retire)
{
    avant_retrait(chemin);
    fs::retrait r;
    QElapsedTimer t;
    t.start();
    for (;;) {
        switch (r.prend(chemin, tenu)) {
        case fs::retrait::prise::prise:
            if (!retire(r.prive()))
                return sortie::echec;   // given its name back by r
            r.fini();
            return sortie::faite;
        case fs::retrait::prise::autre:
            return sortie::autre;
        case fs::retrait::prise::changee:
        case fs::retrait::prise::non_tenu:   // whether it changed cannot be told: read again
            return sortie::changee;
        case fs::retrait::prise::echec:
            break;
        }
        if (t.elapsed() > delai)
            return sortie::echec;
        pause_ms(pause);
    }
}

interne::sortie interne::retire_demande(const QString& chemin, const fs::fichier_tenu& tenu, bool* mise_a_la_corbeille)
{
    bool jetee = false;
    const sortie s = retire_si_inchange(chemin, tenu, 100, 1, [&](const QString& prive) {
        if (serveur_multi_delete(prive, 100))
            return true;
        jetee = serveur_multi_moveFileTo(prive, serveur_corbeille(), 100);
        return jetee;
    });
    if (mise_a_la_corbeille)
        *mise_a_la_corbeille = s == sortie::faite && jetee;
    return s;
}

interne::sortie interne::deplace_en_erreurs(const QString& chemin, const fs::fichier_tenu& tenu, const QString& dossier_erreurs)
{
    const QString cible = dossier_erreurs + u'/' + QFileInfo(chemin).fileName();
    return retire_si_inchange(chemin, tenu, 250, 10, [&](const QString& prive) {
        if (fs::genre_entree(cible) != fs::genre::absent)
            serveur_multi_delete(cible, 250);
        return deplace_jusqua([&] { return fs::renomme(prive, cible); }, 250);
    });
}

bool serveur_multi_write_octets(const QString& fi, const QByteArray& octets, int64_t delai)
{
    if (fi.isEmpty())
        return false;
    QElapsedTimer t;
    t.start();
    for (;;) {
        // Read by clients, written by the server alone.
        if (fs::ecrit_atomique(fi, octets, 0644) == 0)
            return true;
        if (t.elapsed() > delai)
            return false;
        interne::pause_ms(10);
    }
}

bool serveur_multi_write(const QString& fi, int bom, const QString& texte, const QString& encodage,
                         int64_t delai)
{
    const auto c = plateforme::codage_depuis_code(encodage);
    const plateforme::encodage e = c ? c->enc : plateforme::encodage::utf8;
    // A value that is no mark's code writes no mark.
    const QByteArray marque = marque_de_code(static_cast<code_marque>(bom));
    return serveur_multi_write_octets(fi, marque + plateforme::encode(texte, e), delai);
}

QString serveur_transfere_fi_en_erreurs(const QString& fichier, const QString& raison)
{
    return interne::transfere_en_erreurs(fichier, raison, fs::tient(fichier));
}

QString interne::transfere_en_erreurs(const QString& fichier, const QString& raison, const fs::fichier_tenu& tenu)
{
    const QString dossier_erreurs = serveur_fi_dossier_erreurs(mode_fi_dossier::traite);
    if (dossier_erreurs.isEmpty()) {
        interne::marque_blocage();
    } else {
        switch (deplace_en_erreurs(fichier, tenu, dossier_erreurs)) {
        case sortie::faite:
            break;
        case sortie::autre:
        case sortie::changee:
            return {};
        case sortie::echec:
            interne::marque_blocage();
            break;
        }
    }
    const QString debut = textes_serveur::texte(textes_serveur::le_fichier) + interne::nom_affichable(fichier)
        + textes_serveur::texte(textes_serveur::venu_scan_ferme) + raison + bibliotheque::eol(1);
    if (interne::blocage_marque())
        return debut + textes_serveur::texte(textes_serveur::non_transfere_erreurs) + bibliotheque::eol(1)
            + interne::phrase_blocage();
    serveur_erreur_dossier.vide();
    serveur_erreur_sous_dossier.vide();
    return debut + textes_serveur::texte(textes_serveur::transfere_erreurs);
}

} // namespace serveur
