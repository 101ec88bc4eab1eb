// The watched folder tree "Quorvane_Server" with its Instructions, Results and Errors folders,
// the path files for client programs and the online documentation.
#include "interne_serveur.h"
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/serveur.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace serveur {
namespace {

namespace fs = plateforme::fichiers;

std::mutex verrou_crochet;
std::function<void(const QString&)> avant_creation;   // guarded by verrou_crochet

// Modes of the tree's folders (less the umask): only Instructions may let other accounts in, to
// drop requests, and then none removes another's (sticky).
constexpr mode_t mode_dossier = 0755, mode_instructions = 01777;
// Path files: read by clients, written by the server alone.
constexpr mode_t mode_fichier_path = 0644;

// Makes one folder of the tree by the platform's one rule: 0 when a folder stands there (made
// here or by another launch meanwhile), ENOTDIR when something else does (a link included), else
// errno.
int cree(const QString& d, mode_t mode, bool* cree_ici)
{
    std::function<void(const QString&)> crochet;
    {
        std::lock_guard v(verrou_crochet);
        crochet = avant_creation;
    }
    if (crochet)
        crochet(d);
    return fs::cree_dossier_si_absent(d, mode, cree_ici);
}

bool accessible(const QString& chemin, int droits)
{
    return ::access(chemin.toLocal8Bit().constData(), droits) == 0;
}

bool inscriptible(const QString& chemin)
{
    return accessible(chemin, W_OK | X_OK) && !fs::verrouille(chemin);
}

QString entre_guillemets(const QString& t) { return u'"' + t + u'"'; }

// Nothing there that lstat can see: the folder is to be made.
bool absent(fs::genre g) { return g == fs::genre::absent || g == fs::genre::inaccessible; }

enum class trouve { dossier, laisse_absent, non_cree, pas_un_dossier, autre_compte };

// Whether a folder of the tree may be used: this account's own, or root's (a tree an
// administrator made). Another account's could be emptied, filled or rewritten by it under the
// server's feet.
bool proprietaire_admis(uid_t proprietaire) { return proprietaire == ::geteuid() || proprietaire == 0; }

// A folder of the tree, made (cree) when nothing is there and `creer` is set; a folder another
// launch made meanwhile is taken as found. A link in the folder's place is not gone through: it
// is taken as a file there. A folder of another account is not taken. `cree_ici` tells whether
// this call made it.
trouve assure_dossier(const QString& d, mode_t mode, bool creer, bool* cree_ici = nullptr)
{
    const fs::genre g = fs::genre_entree(d);
    if (absent(g)) {
        if (!creer)
            return trouve::laisse_absent;
        const int e = cree(d, mode, cree_ici);
        if (e == ENOTDIR && !absent(fs::genre_entree(d)))
            return trouve::pas_un_dossier;
        if (e != 0)
            return trouve::non_cree;
    } else if (g != fs::genre::dossier) {
        return trouve::pas_un_dossier;
    }
    struct stat st;
    if (!fs::etat_entree(d, st) || !S_ISDIR(st.st_mode))
        return trouve::pas_un_dossier;
    return proprietaire_admis(st.st_uid) ? trouve::dossier : trouve::autre_compte;
}

// The words for a folder of the tree that is not this account's (or root's), naming it, whose
// it is and who can remove it.
QString texte_autre_compte(const QString& d)
{
    namespace t = textes_serveur;
    struct stat st;
    QString texte = t::texte(t::dossier_refuse_debut) + d + t::texte(t::dossier_autre_compte);
    if (fs::etat_entree(d, st))
        texte += QStringLiteral(", ") + interne::compte_cite(st.st_uid);
    return texte + t::texte(t::dossier_autre_compte_fin)
        + interne::conseil_retrait(d);
}

struct textes_sous_dossier {
    const char* nom;
    const char16_t* creation;
    const char16_t* pas_un_dossier;
    const char16_t* interdit;
};

const textes_sous_dossier resultats{"Results", textes_serveur::resultats_non_cree, textes_serveur::resultats_fichier,
                                    textes_serveur::resultats_interdit};
const textes_sous_dossier erreurs{"Errors", textes_serveur::erreurs_non_cree, textes_serveur::erreurs_fichier,
                                  textes_serveur::erreurs_interdit};

// Results and Errors behave alike in every mode.
QString sous_dossier_ecriture(mode_fi_dossier mode, const textes_sous_dossier& t)
{
    serveur_erreur_sous_dossier.vide();
    const QString principal = serveur_fi_dossier(mode);
    if (principal.isEmpty())
        return {};
    const QString d = principal + u'/' + QLatin1String(t.nom);
    const trouve r = assure_dossier(d, mode_dossier, true);
    if (r == trouve::non_cree) {
        serveur_erreur_sous_dossier.definit(textes_serveur::texte(t.creation) + u'\n' + entre_guillemets(d));
        return {};
    }
    if (r == trouve::autre_compte) {
        serveur_erreur_sous_dossier.definit(texte_autre_compte(d));
        return {};
    }
    if (r != trouve::dossier) {
        serveur_erreur_sous_dossier.definit(textes_serveur::texte(t.pas_un_dossier));
        return {};
    }
    if (!inscriptible(d))
        serveur_erreur_sous_dossier.definit(textes_serveur::texte(t.interdit));
    return d;
}

// A folder of the account's that an earlier run left open to others (made under a looser umask)
// is closed again as it is found: no write for others in the main folder, Results and Errors, and
// an Instructions folder others may write gets the sticky bit. One of another account is not ours
// to change; a link in a folder's place is not gone through.
void resserre(const QString& principal)
{
    const auto sans_ecriture_autres = [](mode_t m) { return mode_t(m & ~(S_IWGRP | S_IWOTH)); };
    for (const char* nom : {"", "/Results", "/Errors"})
        fs::corrige_mode_dossier(principal + QLatin1String(nom), sans_ecriture_autres);
    fs::corrige_mode_dossier(principal + QStringLiteral("/Instructions"),
                             [](mode_t m) { return mode_t(m & (S_IWGRP | S_IWOTH) ? m | S_ISVTX : m); });
    // The account's own files that run left in them (results, records, path files, its own
    // requests) are closed the same way; clients' requests of other accounts are theirs.
    for (const char* nom : {"", "/Results", "/Errors", "/Instructions"})
        fs::corrige_mode_fichiers(principal + QLatin1String(nom), sans_ecriture_autres);
}

QString chemin_principal()
{
    const QString partage = plateforme::chemins::dossier_partage();
    if (partage.isEmpty())
        return {};
    // The tree's folders are never reached through a link.
    const QString principal = partage + QStringLiteral("/Quorvane_Server");
    fs::definit_racine_protegee(principal);
    return principal;
}

} // namespace

QString serveur_fi_dossier(mode_fi_dossier mode)
{
    serveur_erreur_dossier.vide();
    const QString d = chemin_principal();
    if (d.isEmpty())
        return {};
    // The shared folder itself is left as it is: it is not ours to change.
    bool cree_ici = false;
    const trouve r = assure_dossier(d, mode_dossier, mode != mode_fi_dossier::scan, &cree_ici);
    if (r == trouve::non_cree) {
        // Worded in operateur too, so that the check of the tree never passes on a missing
        // main folder.
        if (mode == mode_fi_dossier::traite || mode == mode_fi_dossier::operateur)
            serveur_erreur_dossier.definit(
                textes_serveur::texte(textes_serveur::principal_non_cree) + u'\n'
                + entre_guillemets(plateforme::chemins::dossier_partage()));
        return {};
    }
    if (cree_ici)
        serveur_fi_paths(mode_fi_paths::cree, d);
    if (r == trouve::autre_compte) {
        if (mode == mode_fi_dossier::traite || mode == mode_fi_dossier::operateur)
            serveur_erreur_dossier.definit(texte_autre_compte(d));
        return {};
    }
    // Left absent only in scan, which says nothing.
    if (r != trouve::dossier) {
        if (mode != mode_fi_dossier::scan && mode != mode_fi_dossier::open)
            serveur_erreur_dossier.definit(
                textes_serveur::texte(textes_serveur::principal_fichier));
        return {};
    }
    if (!inscriptible(d)) {
        if (mode == mode_fi_dossier::operateur) {
            serveur_erreur_dossier.definit(textes_serveur::texte(textes_serveur::principal_interdit));
            return {};
        }
        if (mode == mode_fi_dossier::open)
            return {};
    }
    return d;
}

int interne::cause_dossier_instructions()
{
    const QString principal = chemin_principal();
    if (principal.isEmpty())
        return ENOENT;
    // Why this account cannot write in a folder (0 when it can).
    const auto refus_ecriture = [](const QString& d) {
        const QByteArray n = QFile::encodeName(d);
        return ::access(n.constData(), W_OK | X_OK) == 0 ? 0 : errno;
    };
    QString parent = plateforme::chemins::dossier_partage();
    for (const QString& d : {principal, principal + QStringLiteral("/Instructions")}) {
        switch (fs::genre_entree(d)) {
        case fs::genre::lien: return ELOOP;
        case fs::genre::fichier:
        case fs::genre::special: return ENOTDIR;
        case fs::genre::inaccessible: return EACCES;
        case fs::genre::absent: {
            const int e = refus_ecriture(parent);
            return e ? e : ENOENT;
        }
        case fs::genre::dossier: break;
        }
        struct stat st;
        if (!fs::etat_entree(d, st) || !proprietaire_admis(st.st_uid) || fs::verrouille(d))
            return EPERM;
        if (const int e = refus_ecriture(d))
            return e;
        parent = d;
    }
    return EACCES;
}

QString serveur_fi_dossier_instructions(mode_fi_dossier mode)
{
    serveur_erreur_sous_dossier.vide();
    const QString principal = serveur_fi_dossier(mode);
    if (principal.isEmpty())
        return {};
    const QString d = principal + QStringLiteral("/Instructions");
    const bool parle = mode != mode_fi_dossier::scan && mode != mode_fi_dossier::open;
    const trouve r = assure_dossier(d, mode_instructions, mode != mode_fi_dossier::scan);
    if (r == trouve::non_cree) {
        if (mode != mode_fi_dossier::open)
            serveur_erreur_sous_dossier.definit(
                textes_serveur::texte(textes_serveur::instructions_non_cree) + u'\n'
                + entre_guillemets(d));
        return {};
    }
    if (r == trouve::autre_compte) {
        if (parle)
            serveur_erreur_sous_dossier.definit(texte_autre_compte(d));
        return {};
    }
    if (r != trouve::dossier) {
        if (parle)
            serveur_erreur_sous_dossier.definit(
                textes_serveur::texte(textes_serveur::instructions_fichier));
        return {};
    }
    if (!accessible(d, R_OK | X_OK)) {
        if (parle)
            serveur_erreur_sous_dossier.definit(textes_serveur::texte(textes_serveur::instructions_interdit));
        return {};
    }
    if (mode == mode_fi_dossier::open)
        return d;
    return inscriptible(d) ? d : QString();
}

QString serveur_fi_dossier_resultats(mode_fi_dossier mode) { return sous_dossier_ecriture(mode, resultats); }

QString serveur_fi_dossier_erreurs(mode_fi_dossier mode) { return sous_dossier_ecriture(mode, erreurs); }

QString serveur_fi_fichier_resultat(int64_t numero)
{
    const QString d = serveur_fi_dossier_resultats(mode_fi_dossier::operateur);
    return d.isEmpty() ? QString() : d + u'/' + nom_resultat(numero);
}

void installe_avant_creation_dossier(std::function<void(const QString& chemin)> f)
{
    std::lock_guard v(verrou_crochet);
    avant_creation = std::move(f);
}

QString serveur_verifie_cree_dossiers()
{
    const QString d = serveur_fi_dossier(mode_fi_dossier::operateur);
    if (d.isEmpty())
        return serveur_erreur_dossier.valeur();
    resserre(d);
    serveur_fi_dossier_instructions(mode_fi_dossier::operateur);
    QString r = serveur_erreur_sous_dossier.valeur();
    for (auto f : {serveur_fi_dossier_resultats, serveur_fi_dossier_erreurs}) {
        f(mode_fi_dossier::operateur);
        const QString t = serveur_erreur_sous_dossier.valeur();
        if (!t.isEmpty())
            r += (r.isEmpty() ? QString() : bibliotheque::eol(1)) + t;
    }
    const QString principal = serveur_erreur_dossier.valeur();
    if (!r.isEmpty() && !principal.isEmpty())
        r = principal + bibliotheque::eol(1) + r;
    return r;
}

QString serveur_arbre_refuse()
{
    const QString principal = chemin_principal();
    if (principal.isEmpty())
        return {};
    const QString dossiers[] = {principal, principal + QStringLiteral("/Instructions"),
                                principal + QStringLiteral("/Results"), principal + QStringLiteral("/Errors")};
    for (const QString& d : dossiers) {
        struct stat st;
        if (!fs::etat_entree(d, st)) {
            // Nothing there: the folder is made for this account when needed.
            if (d == principal)
                return {};
            continue;
        }
        QString raison;
        if (S_ISLNK(st.st_mode))
            raison = textes_serveur::texte(textes_serveur::dossier_refuse_debut) + d
                + textes_serveur::texte(textes_serveur::dossier_lien_fin) + interne::conseil_retrait(d);
        else if (S_ISDIR(st.st_mode) && !proprietaire_admis(st.st_uid))
            raison = texte_autre_compte(d);
        else if (!S_ISDIR(st.st_mode) && d == principal)
            return {};
        if (!raison.isEmpty())
            return raison + u' ' + textes_serveur::texte(textes_serveur::arbre_refuse_fin);
    }
    return {};
}

void serveur_ouvre_dossiers()
{
    const QString problemes = serveur_verifie_cree_dossiers();
    const QString principal = serveur_fi_dossier(mode_fi_dossier::operateur);
    if (!principal.isEmpty())
        hote_courant().ouvre_dossier(principal);
    serveur_fi_dossier_resultats(mode_fi_dossier::operateur);
    serveur_fi_dossier_instructions(mode_fi_dossier::operateur);
    if (!problemes.isEmpty())
        hote_courant().message(
            textes_serveur::texte(textes_serveur::problemes_dossiers)
            + bibliotheque::eol(1) + problemes);
}

void serveur_fi_path_create(const QString& dossier, const QString& nom, const QString& contenu,
                            plateforme::encodage encodage)
{
    if (dossier.isEmpty() || nom.isEmpty())
        return;
    const QString texte = contenu.isEmpty() ? plateforme::chemins::chemin_executable() : contenu;
    fs::ecrit_atomique(dossier + u'/' + nom, plateforme::encode(texte, encodage), mode_fichier_path);
}

void serveur_fi_paths(mode_fi_paths mode, const QString& dossier)
{
    QString cible;
    switch (mode) {
    case mode_fi_paths::init:
        cible = serveur_fi_dossier(mode_fi_dossier::scan);
        if (cible.isEmpty())
            return;
        break;
    case mode_fi_paths::cree:
        cible = dossier;
        break;
    case mode_fi_paths::transmet: {
        const QString e = bibliotheque::eol(1);
        const QString texte = textes_serveur::texte(textes_serveur::chemins_fichiers_path)
            + e + e + textes_serveur::texte(textes_serveur::codage_macroman) + e + dossier + QStringLiteral("/Quorvane.path_mac")
            + e + e + textes_serveur::texte(textes_serveur::codage_utf8) + e + dossier + QStringLiteral("/Quorvane.path_u8")
            + e + e + textes_serveur::texte(textes_serveur::codage_utf16) + e + dossier + QStringLiteral("/Quorvane.path_u16");
        // Anything but "OK" copies, a dismissed dialog included.
        const bibliotheque::question_boutons<bool> copier{
            .boutons = {{false, textes_serveur::texte(textes_serveur::ok)},
                        {true, textes_serveur::texte(textes_serveur::transferer_presse_papiers)}},
            .sans_choix = true};
        if (copier.sens_du_rang(hote_courant().proposition_boutons_long(texte, copier.libelles()))) {
            hote_courant().copie_presse_papiers(texte);
            hote_courant().message(textes_serveur::texte(textes_serveur::transfere_presse_papiers));
        }
        return;
    }
    }
    serveur_fi_path_create(cible, QStringLiteral("Quorvane.version"), QStringLiteral("6.0"), plateforme::encodage::utf8);
    serveur_fi_path_create(cible, QStringLiteral("Quorvane.path_mac"), {}, plateforme::encodage::macroman);
    serveur_fi_path_create(cible, QStringLiteral("Quorvane.path_u8"), {}, plateforme::encodage::utf8);
    serveur_fi_path_create(cible, QStringLiteral("Quorvane.path_u16"), {}, plateforme::encodage::utf16le);
}

void serveur_lance_doc_html(const QString& ancre)
{
    QString page = QStringLiteral("utiliser/serveur.html");
    if (!ancre.isEmpty())
        page += u'#' + ancre;
    bibliotheque::lance_html_racine_site(page);
}

namespace interne {

QString compte_cite(uid_t uid) { return u'"' + fs::nom_compte(uid) + u'"'; }

QString retrait_interdit(const QString& chemin)
{
    namespace t = textes_serveur;
    const fs::retrait_entree r = fs::qui_peut_retirer(chemin);
    if (r.par_ce_compte)
        return {};
    return t::texte(t::retrait_interdit) + fs::qui_peut_retirer_en_mots(r) + t::texte(t::retrait_interdit_fin);
}

QString conseil_retrait(const QString& chemin)
{
    namespace t = textes_serveur;
    const QString interdit = retrait_interdit(chemin);
    return interdit.isEmpty() ? t::texte(t::retirer) : interdit + t::texte(t::retrait_demande);
}

} // namespace interne
} // namespace serveur
