// One file handed to the server: an instructions file, an internal instruction or a state file.
#include "interne.h"
#include "noyau.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/fil_principal.h"
#include "quorvane/server/instructions.h"
#include "quorvane/server/serveur.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <cerrno>
#include <unistd.h>

namespace serveur {
namespace {

namespace fs = plateforme::fichiers;

enum class issue { fait, resultats_inutilisable, corbeille, non_supprime, echec_ecriture, preexistant, erreur };

QString texte_non_interprete(const QString& f)
{
    return QStringLiteral("The file \"") + interne::nom_affichable(f)
        + QStringLiteral("\" could not be interpreted.\nIt is :\n- neither a state file;\n"
                         "- nor an instructions file;\n- nor a script file!");
}

// Carries out an internal instruction whose file is already gone.
void execute_instruction(uint32_t commande, const QString& argument)
{
    hote& h = hote_courant();
    switch (commande) {
    case commande_mont:
        if (h.stade_lancement() == 4 || h.stade_lancement() == 6)
            ft_w_principale_montrer();
        break;
    case commande_erre:
        serveur_erreur_affiche_si_non_vierge(argument);
        break;
    case commande_etat:
        interne::definit_chemin_etat(argument);
        ft_scrut_execute_fichier_etat();
        break;
    case commande_quit:
        plateforme::fil_principal::poste([] { hote_courant().quitter_par_timer(); });
        break;
    default:
        break;
    }
}

// The result of the data from a.debut_donnees on, streamed by the batch engine into the hidden
// result file; a failed attempt is retried for `delai` ms.
bool ecrit_resultat_depuis(const QString& pre, const analyse_instructions& a, QByteArrayView octets, int64_t delai)
{
    const QByteArrayView donnees = octets.sliced(qMin<qsizetype>(a.debut_donnees, octets.size()));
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
        if (ecrit_resultat_en_flux(pre, a, lire))
            return true;
        if (t.elapsed() > delai)
            return false;
        interne::pause_ms(10);
    }
}

// A file longer than this is read up to it with its header, and its data streamed.
constexpr int64_t debut_lu_en_flux = 1 << 20;

} // namespace

QString serveur_traite_fi_tous(const QString& f, int64_t origine)
{
    const QString phrase = serveur_message_un_fi_erreur(f, origine);
    const QString fin = noyau::eol(1) + QStringLiteral("It could not be processed!");
    const bool scan = origine == origine_scan;

    // A malformed file: a scanned one goes to the Errors folder, others are left where they are.
    auto precoce = [&](const QString& raison) {
        return scan ? serveur_transfere_fi_en_erreurs(f, raison) : phrase + raison + fin;
    };
    auto non_reconnu = [&] {
        if (scan)
            return serveur_transfere_fi_en_erreurs(
                f, QStringLiteral("does not have a valid instructions file header or has been truncated."));
        if (origine == origine_p)
            return phrase + QStringLiteral("does not have a valid instructions file header or has been truncated.") + fin;
        return texte_non_interprete(f);
    };

    // 1-2. Read the file: a special file is never opened, a huge one is refused, and in the
    // folder others write a link is not followed (a path the operator gives may be one). A large
    // file is read up to its data here; the batch engine streams the rest.
    fs::lecture_en_flux flux;
    fs::lecture lu = flux.ouvre(f, taille_max_instructions, debut_lu_en_flux, !scan);
    if (lu.erreur == EINVAL)
        return precoce(QStringLiteral("is not a regular file."));
    if (lu.erreur == EFBIG)
        return precoce(QStringLiteral("is too large to be an instructions file."));
    if (lu.erreur)
        return scan ? QString() : phrase + QStringLiteral("could not be opened for reading.") + fin;
    if (scan && lu.taille == 0)
        return {};

    // 3. Header.
    analyse_instructions a = analyse_entete_instructions(lu.octets);
    if (!flux.entier() && (a.genre != genre_fichier::instructions || a.issue != issue_lecture::lu)) {
        // Not an instructions file whose lines begin in its first part: read it whole, within
        // what a whole reading may hold.
        lu = fs::lit_fichier_regulier(f, taille_max_lecture_entiere, !scan);
        if (lu.erreur == EINVAL)
            return precoce(QStringLiteral("is not a regular file."));
        if (lu.erreur == EFBIG)
            return precoce(QStringLiteral("is too large to be an instructions file."));
        if (lu.erreur)
            return scan ? QString() : phrase + QStringLiteral("could not be opened for reading.") + fin;
        a = analyse_entete_instructions(lu.octets);
    }
    const bool en_flux = !flux.entier() && lu.octets.size() < lu.taille;
    switch (a.genre) {
    case genre_fichier::zeros:
        if (scan)
            return {};
        return non_reconnu();
    case genre_fichier::non_reconnu:
        return non_reconnu();
    case genre_fichier::etat:
        // 5. State file.
        switch (origine) {
        case origine_ligne:
            hote_courant().definit_fi_lecture_lancement(f);
            return {};
        case origine_operateur:
            serveur_execute_fi_etat_avec_confirmation(f);
            return {};
        case origine_test:
            noyau::msgdebug(QStringLiteral("Erreur en serveur_traite_fi_tous"));
            return QStringLiteral("0");
        default:
            return non_reconnu();
        }
    case genre_fichier::interne: {
        // 4. Internal instruction: only from the folder scan, only from this account's files,
        // and only once its file is gone, so that it is never carried out twice.
        const bool connue = a.commande == commande_mont || a.commande == commande_erre
            || a.commande == commande_etat || a.commande == commande_quit;
        if (!scan || !connue)
            return non_reconnu();
        if (lu.proprietaire != ::geteuid())
            return serveur_transfere_fi_en_erreurs(
                f, QStringLiteral("is an internal instruction file of another account."));
        if (lu.change)
            return {};
        if (!serveur_multi_delete(f, 100) && !serveur_multi_moveFileTo(f, serveur_corbeille(), 100))
            return {};
        // A "Quit" written before this server started was meant for one that is gone.
        if (a.commande == commande_quit && lu.modification_ns < interne::demarrage_scan_ns())
            return {};
        execute_instruction(a.commande, a.argument);
        return {};
    }
    case genre_fichier::instructions:
        break;
    }

    // 7-10. Lines.
    if (a.issue == issue_lecture::pas_de_fin_de_ligne)
        return precoce(QStringLiteral("does not have a first end of line of instructions file or has been truncated."));
    if (lu.change) {
        if (scan)
            return {};
        return phrase + QStringLiteral("changed while it was read.") + fin;
    }
    if (a.issue == issue_lecture::numero_incorrect)
        return precoce(QStringLiteral("does not have a correct process number or has been truncated."));
    if (a.issue == issue_lecture::tronque)
        return precoce(QStringLiteral("has been truncated."));

    // 12-15. Result under its hidden name.
    const QString numero = QString::number(a.numero);
    const QString nom_final = QStringLiteral("Result_") + numero + QStringLiteral(".txt");
    const QString resultats = serveur_fi_dossier_resultats(QStringLiteral("traite"));
    QString pre;
    issue r = issue::fait;
    if (resultats.isEmpty() || !serveur_erreur_sous_dossier.vierge()) {
        r = issue::resultats_inutilisable;
    } else if (!serveur_multi_delete(resultats + u'/' + nom_final, 250)) {
        r = issue::preexistant;
    } else {
        pre = resultats + QStringLiteral("/.Pre_") + numero + QStringLiteral(".txt");
        if (!en_flux) {
            if (!ecrit_resultat_depuis(pre, a, lu.octets, 100))
                r = issue::echec_ecriture;
        } else {
            // The data read with the header, then the rest of the file.
            QByteArrayView debut = QByteArrayView(lu.octets).sliced(qMin<qsizetype>(a.debut_donnees, lu.octets.size()));
            const auto lire = [&](char* tampon, int64_t n) -> int64_t {
                if (debut.isEmpty())
                    return flux.lit(tampon, n);
                const int64_t k = std::min<int64_t>(n, debut.size());
                std::memcpy(tampon, debut.data(), static_cast<std::size_t>(k));
                debut = debut.sliced(k);
                return k;
            };
            if (!ecrit_resultat_en_flux(pre, a, lire))
                r = issue::echec_ecriture;
            if (flux.change()) {
                // Changed while it was read: its result is not given.
                fs::supprime(pre);
                if (scan)
                    return {};
                return phrase + QStringLiteral("changed while it was read.") + fin;
            }
        }
    }

    // 16. A scanned file leaves the Instructions folder. A request that could not be answered
    // goes to the Errors folder rather than being deleted, so it is not lost.
    if (scan) {
        if (r == issue::fait) {
            if (!serveur_multi_delete(f, 100)) {
                if (!serveur_multi_moveFileTo(f, serveur_corbeille(), 100))
                    r = issue::non_supprime;
                else if (serveur_rapport_type == 3)
                    r = issue::corbeille;
            }
        } else {
            // The folder texts explain the failure to the error record: keep them.
            const QString raison_dossier = serveur_erreur_dossier.valeur();
            const QString raison_sous_dossier = serveur_erreur_sous_dossier.valeur();
            const QString erreurs = serveur_fi_dossier_erreurs(QStringLiteral("traite"));
            if (!erreurs.isEmpty()) {
                const QString homonyme = erreurs + u'/' + QFileInfo(f).fileName();
                if (fs::genre_entree(homonyme) != fs::genre::absent)
                    serveur_multi_delete(homonyme, 250);
                serveur_multi_moveFileTo(f, erreurs, 250);
            }
            serveur_erreur_dossier.definit(raison_dossier);
            serveur_erreur_sous_dossier.definit(raison_sous_dossier);
        }
    }

    // 17. Publish, once the instructions file is gone.
    if ((r == issue::fait || r == issue::corbeille) && !serveur_multi_rename(pre, nom_final, 100))
        r = issue::echec_ecriture;

    // 18. Result text.
    QString texte;
    bool bloquant = true;
    switch (r) {
    case issue::fait:
        return origine == origine_test ? numero : QString();
    case issue::resultats_inutilisable:
        texte = QStringLiteral("could not be processed!");
        break;
    case issue::corbeille:
        texte = QStringLiteral("was processed but the corresponding instructions file could not be deleted and was put in the trash.");
        bloquant = false;
        break;
    case issue::non_supprime:
        texte = QStringLiteral("was processed but the corresponding instructions file could not be deleted.");
        break;
    case issue::echec_ecriture:
        texte = QStringLiteral("could not be processed due to a write failure in the results folder.");
        break;
    case issue::preexistant:
        texte = QStringLiteral("could not be processed because\na results file named \"") + nom_final
            + QStringLiteral("\" pre-exists in the results folder!");
        break;
    case issue::erreur:
        texte = QStringLiteral("could not be processed due to an error.");
        break;
    }
    texte = phrase + texte;
    if (scan && bloquant) {
        serveur_en_erreur_bloquante = true;
        texte += noyau::eol(1) + QStringLiteral("This error causes the server to stop its scanning!");
    }
    return texte;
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
