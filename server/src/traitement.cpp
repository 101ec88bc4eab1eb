// One file handed to the server: an instructions file, an internal instruction or a state file.
#include "interne_serveur.h"
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/fil_principal.h"
#include "quorvane/server/instructions.h"
#include "quorvane/server/serveur.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace serveur {
namespace {

namespace fs = plateforme::fichiers;

interne::porte_principale porte_reouverture;

enum class issue { fait, resultats_inutilisable, corbeille, non_supprime, echec_ecriture, preexistant, erreur, arrete };

// What was read of a request: the whole file, or its first part and the stream of the rest.
struct lecture_demande {
    fs::lecture_en_flux flux;
    fs::lecture lu;
    bool en_flux = false;
    fs::fichier_tenu tenu;   // the file read, once its reading is over
};

// One call: the file, where it came from, the phrase that begins its failure texts, and what was
// read of it.
struct demande {
    QString f;
    int64_t origine;
    bool scan;
    QString phrase;
    lecture_demande* l;
};

// The file read, held for its removal: it leaves the Instructions folder only if it is still
// the file under its name, unchanged since it was read.
const fs::fichier_tenu& tenu_lu(const demande& d)
{
    lecture_demande& l = *d.l;
    if (!l.tenu.tenu())
        l.tenu = l.flux.tenu();
    // Not opened (a link, a special file): the entry as it is now.
    if (!l.tenu.tenu())
        l.tenu = l.lu.vue.inode ? fs::tient(d.f, l.lu.vue) : fs::tient(d.f);
    return l.tenu;
}

QString fin_echec() { return bibliotheque::eol(1) + textes_serveur::texte(textes_serveur::non_traite); }

QString texte_non_interprete(const QString& f)
{
    return textes_serveur::texte(textes_serveur::le_fichier) + interne::nom_affichable(f)
        + textes_serveur::texte(textes_serveur::non_interprete);
}

// A malformed file: a scanned one goes to the Errors folder, others are left where they are.
QString refuse_mal_forme(const demande& d, const QString& raison)
{
    return d.scan ? interne::transfere_en_erreurs(d.f, raison, tenu_lu(d)) : d.phrase + raison + fin_echec();
}

QString refuse_non_reconnu(const demande& d)
{
    const QString raison = textes_serveur::texte(textes_serveur::entete_invalide);
    if (d.scan)
        return interne::transfere_en_erreurs(d.f, raison, tenu_lu(d));
    if (d.origine == origine_p)
        return d.phrase + raison + fin_echec();
    return texte_non_interprete(d.f);
}

// Carries out an internal instruction whose file is already gone; `ordre`: the order its name
// gave.
void execute_instruction(uint32_t commande, const QString& argument, const ordre_rapport& ordre)
{
    switch (commande) {
    case commande_mont:
        // Mont instructions taken before the first is carried out lead to one reopen.
        porte_reouverture.demande([] { hote_courant().Event_HandleAppleEvent_reouvre(); });
        break;
    case commande_erre:
        serveur_erreur_affiche_si_non_vierge(argument, ordre);
        break;
    case commande_etat:
        interne::ajoute_etat_recu(argument);
        ft_scrut_execute_fichier_etat();
        break;
    case commande_quit:
        plateforme::fil_principal::poste([] { hote_courant().quitter_par_timer(); });
        break;
    default:
        break;
    }
}

// A state file: kept, restored or refused as its origin says.
QString traite_fichier_etat(const demande& d)
{
    switch (d.origine) {
    case origine_ligne:
        hote_courant().definit_fi_lecture_lancement(d.f);
        return {};
    case origine_operateur:
        serveur_execute_fi_etat_avec_confirmation(d.f);
        return {};
    case origine_test:
        bibliotheque::msgdebug(QStringLiteral("Erreur en serveur_traite_fi_tous"), false);
        return QStringLiteral("0");
    default:
        return refuse_non_reconnu(d);
    }
}

// An internal instruction: only from the folder scan, only from a file of this account's alone
// (one link, writable by no other account, so that nobody else wrote it), and only once its file
// is gone, so that it is never carried out twice.
QString traite_instruction_interne(const demande& d, const analyse_instructions& a, const fs::lecture& lu)
{
    const bool connue = a.commande == commande_mont || a.commande == commande_erre
        || a.commande == commande_etat || a.commande == commande_quit;
    if (!d.scan || !connue)
        return refuse_non_reconnu(d);
    // Refused with the true reason: each asks for a different look.
    const char16_t* refus = nullptr;
    if (lu.proprietaire != ::geteuid())
        refus = textes_serveur::autre_compte;
    else if (!S_ISREG(lu.mode))
        refus = textes_serveur::pas_un_fichier;
    else if (lu.mode & (S_IWGRP | S_IWOTH))
        refus = textes_serveur::interne_inscriptible;
    else if (lu.liens != 1)
        refus = textes_serveur::interne_plusieurs_liens;
    if (refus)
        return interne::transfere_en_erreurs(d.f, textes_serveur::texte(refus), tenu_lu(d));
    if (lu.change)
        return {};
    // Carried out once the file read is gone: removed here, or replaced by its sender (what now
    // has its name is read in its turn).
    const interne::sortie s = interne::retire_demande(d.f, tenu_lu(d));
    if (s == interne::sortie::echec || s == interne::sortie::changee)
        return {};
    // A "Quit" written before this server started was meant for one that is gone.
    if (a.commande == commande_quit && lu.modification_ns < interne::demarrage_serveur_ns())
        return {};
    // A report handed over is shown at the place of its run (one named otherwise, by an earlier
    // build, as of now).
    execute_instruction(a.commande, a.argument, interne::ordre_instruction_interne(d.f).value_or(ordre_rapport_maintenant()));
    return {};
}

// The lines' early failures (before the Results folder is touched); "" when the request can be
// answered. laisse is set when a scanned file stays for a later pass.
QString verifie_lignes(const demande& d, const analyse_instructions& a, const fs::lecture& lu, bool& laisse)
{
    laisse = false;
    if (a.issue == issue_lecture::pas_de_fin_de_ligne)
        return refuse_mal_forme(d, textes_serveur::texte(textes_serveur::sans_fin_de_ligne));
    if (lu.change) {
        // Never answered from a partial read: the scan reads it again once it is quiet.
        laisse = d.scan;
        return d.scan ? QString() : d.phrase + textes_serveur::texte(textes_serveur::change_pendant_lecture) + fin_echec();
    }
    if (a.issue == issue_lecture::numero_incorrect)
        return refuse_mal_forme(d, textes_serveur::texte(textes_serveur::numero_invalide));
    if (a.issue == issue_lecture::tronque)
        return refuse_mal_forme(d, textes_serveur::texte(textes_serveur::tronque));
    return {};
}

// The transcription of the data lines into the whole result file at chemin (which appears only
// complete), streamed by the batch engine; false on a write failure. change is set when the
// file changed while it was read, arrete when the scan was asked to stop meanwhile (no result
// is then given). A scanned request's result reaches the disk before the request is removed.
bool ecrit_resultat_complet(const demande& d, const analyse_instructions& a, lecture_demande& l,
                            const QString& chemin, bool& change, bool& arrete)
{
    change = false;
    arrete = false;
    const std::atomic<bool>* arret = &serveur_arret_scan_demande;
    const auto ecrit = [&](const transcription_bibliotheque::lecteur_lot& lire) {
        if (ecrit_resultat_en_flux(chemin, a, lire, arret, d.scan))
            return true;
        arrete = arret->load();
        return false;
    };
    if (!l.en_flux) {
        const QByteArrayView donnees = QByteArrayView(l.lu.octets).sliced(qMin<qsizetype>(a.debut_donnees, l.lu.octets.size()));
        QElapsedTimer t;
        t.start();
        for (;;) {
            qsizetype pos = 0;
            const auto lire = [&](char* tampon, int64_t n) -> int64_t {
                const int64_t k = std::min<int64_t>(n, donnees.size() - pos);
                std::memcpy(tampon, donnees.data() + pos, static_cast<std::size_t>(k));
                pos += k;
                return k;
            };
            if (ecrit(lire))
                return true;
            if (arrete || t.elapsed() > 100)
                return false;
            interne::pause_ms(10);
        }
    }
    // The data read with the header, then the rest of the file.
    QByteArrayView debut = QByteArrayView(l.lu.octets).sliced(qMin<qsizetype>(a.debut_donnees, l.lu.octets.size()));
    const auto lire = [&](char* tampon, int64_t n) -> int64_t {
        if (debut.isEmpty())
            return l.flux.lit(tampon, n);
        const int64_t k = std::min<int64_t>(n, debut.size());
        std::memcpy(tampon, debut.data(), static_cast<std::size_t>(k));
        debut = debut.sliced(k);
        return k;
    };
    const bool fait = ecrit(lire);
    if (!arrete && l.flux.change()) {
        fs::supprime(chemin);
        change = true;
        return false;
    }
    return fait;
}

// The result file: an old one of the same number is removed first. A scanned request's result
// is written under its hidden name (cible), another origin's under its final name.
issue ecrit_resultat(const demande& d, const analyse_instructions& a, lecture_demande& l, QString& cible, bool& change)
{
    bool arrete = false;
    change = false;
    const QString resultats = serveur_fi_dossier_resultats(mode_fi_dossier::traite);
    if (resultats.isEmpty() || !serveur_erreur_sous_dossier.vierge())
        return issue::resultats_inutilisable;
    if (!serveur_multi_delete(resultats + u'/' + nom_resultat(a.numero), 250))
        return issue::preexistant;
    cible = resultats + u'/'
        + (d.scan ? nom_resultat_cache(a.numero, QFileInfo(d.f).fileName()) : nom_resultat(a.numero));
    if (ecrit_resultat_complet(d, a, l, cible, change, arrete))
        return issue::fait;
    return arrete ? issue::arrete : issue::echec_ecriture;
}

// A scanned request that was answered leaves the Instructions folder: deleted, else put in the
// Trash. A file its sender renamed over its name since stays for the next pass, and the answer to
// the whole file read stands. A file written anew in place may have been read half written:
// nothing, then, to publish (empty); it stays and is read again.
std::optional<issue> retire_instructions(const demande& d)
{
    bool mise_a_la_corbeille = false;
    switch (interne::retire_demande(d.f, tenu_lu(d), &mise_a_la_corbeille)) {
    case interne::sortie::faite:
        return mise_a_la_corbeille && serveur_rapport_type == rapport_message_simple ? issue::corbeille : issue::fait;
    case interne::sortie::autre:
        return issue::fait;
    case interne::sortie::changee:
        return std::nullopt;
    case interne::sortie::echec:
        break;
    }
    return issue::non_supprime;
}

// A scanned request that could not be answered. With an operator it goes to the Errors folder
// rather than being deleted, so it is not lost, and the scan stops. Without one it stays where it
// is: the scan sets it aside and tries it again.
void range_instructions_non_servies(const demande& d)
{
    if (!hote_courant().operateur_present())
        return;
    // The folder texts explain the failure to the error record: keep them.
    const QString raison_dossier = serveur_erreur_dossier.valeur();
    const QString raison_sous_dossier = serveur_erreur_sous_dossier.valeur();
    const QString erreurs = serveur_fi_dossier_erreurs(mode_fi_dossier::traite);
    if (!erreurs.isEmpty())
        interne::deplace_en_erreurs(d.f, tenu_lu(d), erreurs);
    serveur_erreur_dossier.definit(raison_dossier);
    serveur_erreur_sous_dossier.definit(raison_sous_dossier);
}

// Gives the scan's hidden result its final name, once its request has left the folder.
issue publie(const QString& cache, int64_t numero)
{
    return serveur_multi_rename(cache, nom_resultat(numero), 100) ? issue::fait : issue::echec_ecriture;
}

QString texte_issue(const demande& d, issue r, int64_t numero)
{
    QString texte;
    bool bloquant = true;
    switch (r) {
    case issue::fait:
        return d.origine == origine_test ? QString::number(numero) : QString();
    case issue::resultats_inutilisable:
        texte = textes_serveur::texte(textes_serveur::issue_non_traite);
        break;
    case issue::corbeille:
        texte = textes_serveur::texte(textes_serveur::issue_corbeille);
        bloquant = false;
        break;
    case issue::non_supprime:
        texte = textes_serveur::texte(textes_serveur::issue_non_supprime);
        break;
    case issue::echec_ecriture:
        texte = textes_serveur::texte(textes_serveur::issue_echec_ecriture);
        break;
    case issue::preexistant:
        texte = textes_serveur::texte(textes_serveur::issue_preexistant) + nom_resultat(numero)
            + textes_serveur::texte(textes_serveur::issue_preexistant_fin);
        break;
    case issue::erreur:
        texte = textes_serveur::texte(textes_serveur::erreur_de_traitement);
        break;
    case issue::arrete:
        // Stopped by a quit: nothing was written.
        texte = textes_serveur::texte(textes_serveur::issue_echec_ecriture);
        bloquant = false;
        break;
    }
    texte = d.phrase + texte;
    if (d.scan && bloquant) {
        interne::marque_blocage();
        texte += bibliotheque::eol(1) + interne::phrase_blocage();
    }
    return texte;
}

// An instructions file whose lines were read: its result written, the request removed (scan),
// the result published.
QString repond(const demande& d, const analyse_instructions& a, lecture_demande& l)
{
    QString cible;
    bool change = false;
    issue r = ecrit_resultat(d, a, l, cible, change);
    if (change)
        return d.scan ? QString() : d.phrase + textes_serveur::texte(textes_serveur::change_pendant_lecture) + fin_echec();
    // A request cut short by a quit stays where it is, for the next server.
    if (r == issue::arrete && d.scan)
        return {};
    if (!d.scan)
        return texte_issue(d, r, a.numero);
    if (r == issue::fait) {
        const std::optional<issue> retrait = retire_instructions(d);
        if (!retrait) {
            fs::supprime(cible);
            return {};
        }
        r = *retrait;
        if (r == issue::fait || r == issue::corbeille) {
            if (publie(cible, a.numero) != issue::fait)
                r = issue::echec_ecriture;
        }
    } else {
        range_instructions_non_servies(d);
    }
    return texte_issue(d, r, a.numero);
}

} // namespace

QString serveur_traite_fi_tous(const QString& f, int64_t origine)
{
    lecture_demande l;
    const demande d{f, origine, origine == origine_scan, serveur_message_un_fi_erreur(f, origine), &l};

    // Read the file: a special file is never opened, a huge one is refused, and in the folder
    // others write a link is not followed (a path the operator gives may be one). A large file
    // is read up to its data here; the batch engine streams the rest.
    l.lu = l.flux.ouvre(f, taille_max_instructions, interne::debut_lu_en_flux, !d.scan);
    const auto echec_lecture = [&](const fs::lecture& lu) -> std::optional<QString> {
        if (lu.erreur == EINVAL)
            return refuse_mal_forme(d, textes_serveur::texte(textes_serveur::pas_un_fichier));
        if (lu.erreur == EFBIG)
            return refuse_mal_forme(d, textes_serveur::texte(textes_serveur::trop_grand));
        if (lu.erreur)
            return d.scan ? QString() : d.phrase + textes_serveur::texte(textes_serveur::non_ouvert) + fin_echec();
        return std::nullopt;
    };
    if (const auto e = echec_lecture(l.lu))
        return *e;
    if (d.scan && l.lu.taille == 0)
        return {};
    analyse_instructions a = analyse_entete_instructions(l.lu.octets);
    if (!l.flux.entier() && (a.genre != genre_fichier::instructions || a.issue != issue_lecture::lu)) {
        // Not an instructions file whose lines begin in its first part: read it whole, within
        // what a whole reading may hold.
        l.lu = fs::lit_fichier_regulier(f, taille_max_lecture_entiere, !d.scan, &l.tenu);
        if (const auto e = echec_lecture(l.lu))
            return *e;
        a = analyse_entete_instructions(l.lu.octets);
    }
    l.en_flux = !l.flux.entier() && l.lu.octets.size() < l.lu.taille;
    const fs::lecture& lu = l.lu;
    switch (a.genre) {
    case genre_fichier::zeros:
        return d.scan ? QString() : refuse_non_reconnu(d);
    case genre_fichier::non_reconnu:
        return refuse_non_reconnu(d);
    case genre_fichier::etat:
        return traite_fichier_etat(d);
    case genre_fichier::interne:
        return traite_instruction_interne(d, a, lu);
    case genre_fichier::instructions:
        break;
    }

    bool laisse = false;
    const QString echec = verifie_lignes(d, a, lu, laisse);
    if (!echec.isEmpty() || laisse)
        return echec;
    return repond(d, a, l);
}

void serveur_traite_fi_operateur(const QString& f, int64_t origine)
{
    const QString r = serveur_traite_fi_tous(f, origine);
    if (r.isEmpty())
        return;
    definit_vt_serv_erreur_simple_message(u'D' + r);
    ft_serv_erreur_affiche_w_erreur_simple();
}

} // namespace serveur
