#include "quorvane/ui/pages/trans_fichier/execution.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/files/ecrivain.h"
#include "quorvane/files/lecteur.h"
#include "quorvane/platform/codec.h"
#include "quorvane/ui/window/rapport/rapport_fichier.h"

#include <QFileInfo>
#include <sys/stat.h>

using ArrayPartageStream::type_mot;

namespace trans_fichier {

namespace {

const QString titre = QStringLiteral("Transcribing a variable printing data file");


// The end-of-run report, or the error alone under the title.
QString rapport(const QString& erreur, const QString& duree, const resultat_transcription& r)
{
    ui::csp_partage_un::comptes_rapport c;
    c.lignes = r.lus;
    c.correctes = r.correctes;
    c.annule = r.quantite_restreinte;
    c.vides = r.vides;
    c.trop_courtes = r.courtes;
    c.erreurs_transcription = r.erreurs_transcription;
    c.erreurs_guillemets = r.erreurs_guillemets;
    return ui::csp_partage_un::rapport_fichier_transcrire_ou_creer(titre, erreur, duree, {QStringLiteral("processed")},
                                                                   c);
}

QString numero(int64_t n)
{
    return QString::number(n) + suffixe_ordinal(n);
}

QString fin_question(int64_t ligne)
{
    return QStringLiteral(" record of the ") + numero(ligne) + QStringLiteral(" line of the file!");
}

} // namespace

verdict verifie_prepare_saisies(const saisies_source& s, colonnes_demandees voulues, colonnes_demandees disponibles)
{
    verdict v;
    plan_colonnes& p = v.plan;
    if (s.delimiteur_origine == 0) {
        p.index_colonne_a_coder = 0;
    } else {
        const QString texte = s.numero_colonne.trimmed();
        if (texte.isEmpty()) {
            v.message = QStringLiteral("Error!\r\rIn the case of a table with several columns, the number of the "
                                       "column to transcribe must be specified!");
            return v;
        }
        bool lu = false;
        const qlonglong n = texte.toLongLong(&lu);
        if (!lu || n < 0) {
            v.message = QStringLiteral("Error!\r\rIn the case of a table with several columns, the number of the "
                                       "column to transcribe must be specified!");
            return v;
        }
        if (n == 0) {
            v.message = QStringLiteral("Error!\r\rThe column number cannot be zero!\r\rThe first column is noted 1 .");
            return v;
        }
        p.index_colonne_a_coder = n - 1;
    }
    p.ajout_colonne = s.action == action_transcription::ajouter_colonne;
    p.index_colonne_codee = p.index_colonne_a_coder + (p.ajout_colonne ? 1 : 0);
    int64_t m = p.index_colonne_codee;
    int64_t code = 0;
    if (voulues.checksum && disponibles.checksum) {
        p.index_colonne_checksum = ++m;
        code = code * 10 + 1;
    }
    if (voulues.reel && disponibles.reel) {
        p.index_colonne_reel = ++m;
        code = code * 10 + 2;
    }
    if (voulues.legende && disponibles.legende) {
        p.index_colonne_legende = ++m;
        code = code * 10 + 3;
    }
    p.colonnes_a_ajouter = code;
    v.ok = true;
    return v;
}

QString nom_resultat_defaut(const QString& nom_fichier_lecture)
{
    QStringList morceaux = QFileInfo(nom_fichier_lecture).fileName().split(u'.');
    if (morceaux.size() >= 2)
        morceaux.removeLast();
    return morceaux.join(u'.') + QStringLiteral("_result");
}

bool meme_fichier(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString refus_avant_run(const parametres_transcription& p)
{
    if (meme_fichier(p.fichier_lecture, p.fichier_ecriture))
        return QStringLiteral("Error!\r\rThe result file cannot be the data file to transcribe!\r\rPlease choose "
                              "another name for the result file.");
    if (p.sortie.fin_ligne.isEmpty() || !plateforme::encodable(p.sortie.fin_ligne, p.sortie.codage.enc))
        return QStringLiteral("Error!\r\rThe chosen end of line cannot be written in the coding \"")
               + options_fichier::texte_codage_final(p.sortie.codage)
               + QStringLiteral("\" of the result file!\r\rPlease choose another end of line or another coding.");
    return {};
}

plateforme::encodage encodage_en_vigueur(const QString& fichier, plateforme::encodage codage, int64_t delimiteur)
{
    ArrayInputStream lecteur(fichier, codage, delimiteur, 9);
    return lecteur.erreur ? codage : lecteur.encodage_en_vigueur();
}

QString message_correction_codage()
{
    return QStringLiteral("The presence of a header in the data file leads to correct your choice about its coding!");
}

QString rapport_initie()
{
    return titre + bibliotheque::eol(2);
}

QString message_erreur_lecture()
{
    return QStringLiteral("An error occurred while reading the file!\r\rThe operation shoud be aborted!");
}

QString message_erreur_ecriture(int cause)
{
    return bibliotheque::avec_cause(
        QStringLiteral("An error occurred while writing the file!\n\nThis file may already be opened by another "
                       "application?\n\nThe operation was aborted!"),
        cause);
}

bool transcrire_ligne(const parametres_transcription& p, classe_objet_transcripteur& t, QStringList& valeurs,
                      QList<type_mot>& types)
{
    const plan_colonnes& c = p.plan;
    const bool ok = t.transcrit(valeurs.at(c.index_colonne_a_coder));
    if (c.ajout_colonne) {
        valeurs.insert(c.index_colonne_codee, t.retour_chaine_resultat);
        types.insert(c.index_colonne_codee, p.type_mots_symbologie);
    } else {
        valeurs[c.index_colonne_a_coder] = t.retour_chaine_resultat;
        types[c.index_colonne_a_coder] = p.type_mots_symbologie;
    }
    if (c.index_colonne_checksum >= 0) {
        valeurs.insert(c.index_colonne_checksum, ok ? t.retour_chaine_checksum : QString());
        types.insert(c.index_colonne_checksum, type_mot::simple);
    }
    if (c.index_colonne_reel >= 0) {
        valeurs.insert(c.index_colonne_reel, ok ? t.retour_chaine_reelle : QString());
        types.insert(c.index_colonne_reel, p.type_mots_symbologie);
    }
    if (c.index_colonne_legende >= 0) {
        valeurs.insert(c.index_colonne_legende, ok ? t.retour_chaine_legende : QString());
        types.insert(c.index_colonne_legende, p.type_mots_symbologie);
    }
    return ok;
}

bool fin_apres_fin_ligne(const ArrayInputStream& lecteur, const QStringList& champs)
{
    return lecteur.EOF_ && (champs.isEmpty() || (champs.size() == 1 && champs.front().isEmpty()));
}

namespace {

bool demande(const parametres_transcription& p, const liaisons_transcription& l, genre_question g,
             const QString& texte)
{
    return l.demande && l.demande(question{g, texte, p.fichier_ecriture});
}

// The report shown at the end of a run the operator did not stop, with the result.
resultat_transcription finir(const parametres_transcription& p, const liaisons_transcription& l,
                             resultat_transcription& r, const QString& erreur)
{
    if (!r.arret) {
        r.rapport = rapport(erreur, erreur.isEmpty() && l.duree ? l.duree() : QString(), r);
        demande(p, l, genre_question::ok_visu, r.rapport);
    }
    return r;
}

enum class issue_ligne { correcte, erreur_transcription, guillemets, vide, courte };

// One run over an opened data file and result: read a record, transcribe and write it, count it;
// then close both.
struct passe_transcription {
    const parametres_transcription& p;
    const liaisons_transcription& l;
    resultat_transcription& r;
    std::atomic<bool>& demande_arret;
    ArrayInputStream& lecteur;
    ArrayOutputStream& ecrivain;
    classe_objet_transcripteur transcripteur;
    int64_t pourcentage = -1;

    bool poursuit(const QString& texte) const
    {
        return demande(p, l, genre_question::annuler_poursuivre, texte);
    }

    void progression()
    {
        if (!l.progression)
            return;
        const int64_t limite = p.nb_lignes_a_transcrire;
        const int64_t pc = limite == sans_limite ? lecteur.Percent() : (limite > 0 ? r.lus * 100 / limite : 100);
        if (pc != pourcentage) {
            pourcentage = pc;
            l.progression(pc);
        }
    }

    bool en_cours() const
    {
        return !demande_arret.load(std::memory_order_relaxed) && r.lus < p.nb_lignes_a_transcrire && !lecteur.EOF_
               && !lecteur.erreur && !ecrivain.erreur && !r.arret;
    }

    // Read: the next record and its word types; false at a read failure, a cut file or the end.
    bool lit(QStringList& valeurs, QList<type_mot>& types)
    {
        valeurs = lecteur.ReadArray_Transcription();
        if (lecteur.erreur)
            return false;   // a record cut by a read failure is not written
        if (lecteur.EOF_ && lecteur.fin_avant_taille_initiale()) {
            // The file was cut while being read: the record that met its end is not written.
            r.source_coupee = true;
            return false;
        }
        if (fin_apres_fin_ligne(lecteur, valeurs))
            return false;
        types = lecteur.Types_mots;
        if (types.size() < valeurs.size())
            types.resize(valeurs.size(), type_mot::simple);
        return true;
    }

    // Transcribe and write record n; `q` gets the column that needed quotes (0: none).
    issue_ligne ecrit(QStringList& valeurs, QList<type_mot>& types, int64_t n, int64_t& q)
    {
        const int64_t colonne = p.plan.index_colonne_a_coder;
        if (valeurs.isEmpty() && colonne == 0 && transcripteur.init_erreur_si_vierge) {
            valeurs.append(QString());
            types.append(type_mot::vierge);
        }
        if (valeurs.size() < colonne + 1) {
            if (valeurs.isEmpty()) {
                ecrivain.WriteFinLigne();
                return issue_ligne::vide;
            }
            q = ecrivain.WriteArray(valeurs, types);
            return issue_ligne::courte;
        }
        if (transcrire_ligne(p, transcripteur, valeurs, types)) {
            q = ecrivain.WriteArray(valeurs, types);
            return issue_ligne::correcte;
        }
        const bool poursuivre = !p.arret_sur_erreur
                                || poursuit(rapport_initie() + valeurs.at(p.plan.index_colonne_codee)
                                            + bibliotheque::eol(1) + QStringLiteral("in the ") + numero(colonne + 1)
                                            + fin_question(n));
        const int64_t pos = ecrivain.WriteArray(valeurs, types);
        if (poursuivre)
            q = pos;
        else
            r.arret = true;
        return issue_ligne::erreur_transcription;
    }

    // A record written with quotes it needed is counted as such, and may stop the run.
    issue_ligne verifie_guillemets(issue_ligne issue, int64_t q, int64_t n)
    {
        if (q <= 0)
            return issue;
        if (p.arret_sur_erreur
            && !poursuit(rapport_initie() + QStringLiteral("Error : quotes necessary in the ") + numero(q)
                         + fin_question(n)))
            r.arret = true;
        return issue_ligne::guillemets;
    }

    void compte(issue_ligne issue)
    {
        switch (issue) {
        case issue_ligne::correcte: ++r.correctes; break;
        case issue_ligne::erreur_transcription: ++r.erreurs_transcription; break;
        case issue_ligne::guillemets: ++r.erreurs_guillemets; break;
        case issue_ligne::vide: ++r.vides; break;
        case issue_ligne::courte: ++r.courtes; break;
        }
    }

    // A read or write failure leaves nothing that looks like a result; a stop by the operator
    // publishes the records handled, as the report says.
    resultat_transcription termine()
    {
        if (lecteur.erreur) {
            ecrivain.Abandonne();
            r.erreur_lecture = true;
            return finir(p, l, r, message_erreur_lecture());
        }
        lecteur.Close();
        if (ecrivain.erreur) {
            ecrivain.Abandonne();
            r.erreur_ecriture = true;
            return finir(p, l, r, message_erreur_ecriture(ecrivain.cause));
        }
        ecrivain.Close();   // the last flush and the rename are checked too
        if (ecrivain.erreur) {
            r.erreur_ecriture = true;
            return finir(p, l, r, message_erreur_ecriture(ecrivain.cause));
        }
        r.publie = true;
        if (r.source_coupee) {
            // The records read whole are published as after a stop; the run is a read error.
            r.erreur_lecture = true;
            r.quantite_restreinte = true;
            return finir(p, l, r, message_erreur_lecture());
        }
        if (demande_arret.load())
            r.quantite_restreinte = true;
        return finir(p, l, r, {});
    }
};

} // namespace

resultat_transcription transcription_thread(const parametres_transcription& p, const liaisons_transcription& l)
{
    resultat_transcription r;
    r.quantite_restreinte = p.quantite_restreinte;
    std::atomic<bool> arret_local{false};
    std::atomic<bool>& demande_arret = l.arret ? *l.arret : arret_local;

    // The data file is opened first: when it cannot be read, no result file is made and a file
    // that has the result's name stays as it was.
    ArrayInputStream lecteur(p.fichier_lecture, p.codage_origine, p.delimiteur_origine, p.sortie.delimiteur, l.jauge);
    if (lecteur.erreur) {
        r.erreur_lecture = true;
        return finir(p, l, r, message_erreur_lecture());
    }
    ArrayOutputStream ecrivain(p.fichier_ecriture, p.sortie.codage, p.sortie.delimiteur, p.sortie.fin_ligne,
                               p.sortie.guillemets);
    passe_transcription passe{p, l, r, demande_arret, lecteur, ecrivain, p.objet_transcripteur};
    passe.progression();

    QStringList valeurs;
    QList<type_mot> types;
    while (passe.en_cours() && passe.lit(valeurs, types)) {
        const int64_t n = ++r.lus;
        int64_t q = 0;
        const issue_ligne ecrite = passe.ecrit(valeurs, types, n, q);
        const issue_ligne issue = passe.verifie_guillemets(ecrite, q, n);
        passe.progression();
        passe.compte(issue);
    }
    return passe.termine();
}

} // namespace trans_fichier
