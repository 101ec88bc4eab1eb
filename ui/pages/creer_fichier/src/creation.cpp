#include "quorvane/ui/pages/creer_fichier/creation.h"

#include "lignes.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/preferences.h"
#include "quorvane/files/ecrivain.h"
#include "quorvane/ui/pages/creer_fichier/reglages.h"
#include "quorvane/ui/window/rapport/rapport_fichier.h"

#include <QFileInfo>
#include <QStringList>
#include <optional>

using ArrayPartageStream::type_mot;

namespace creer_fichier {

namespace {

const QString titre = QStringLiteral("Creating a variable printing data file");

// With the cause found (a full disk, a folder not writable) after the usual text.
QString message_ecriture(int cause)
{
    return bibliotheque::avec_cause(
        QStringLiteral("An error occurred while writing the file!\n\nThis file may already be opened by another "
                       "application?\n\nThe operation was aborted!"),
        cause);
}

QString ligne_n(int64_t n)
{
    return QStringLiteral("in the ") + QString::number(n) + suffixe_ordinal(n) + QStringLiteral(" created line!");
}

} // namespace

QString rapport_initie()
{
    return titre + bibliotheque::eol(2);
}

namespace {

bool demande(const parametres_creation& p, const liaisons_creation& l, genre_question g, const QString& texte)
{
    return l.demande && l.demande(question{g, texte, p.fichier});
}

// The progress shown: once a percent.
struct progression_creation {
    const liaisons_creation& l;
    int64_t maximum;
    int64_t pourcentage_montre = -1;

    void operator()(int64_t valeur)
    {
        if (!l.progression || maximum <= 0)
            return;
        const int64_t pc = valeur * 100 / maximum;
        if (pc != pourcentage_montre) {
            pourcentage_montre = pc;
            l.progression(valeur, maximum);
        }
    }
};

// The writing of the rows: each row made ahead is placed in the record, written and counted.
struct passe_creation {
    const parametres_creation& p;
    const liaisons_creation& l;
    resultat_creation& r;
    std::atomic<bool>& arret;
    ArrayOutputStream& ecrivain;
    QStringList mots;
    QList<type_mot> types;

    passe_creation(const parametres_creation& p_, const liaisons_creation& l_, resultat_creation& r_,
                   std::atomic<bool>& arret_, ArrayOutputStream& ecrivain_)
        : p(p_), l(l_), r(r_), arret(arret_), ecrivain(ecrivain_), mots(p_.colonnes.nb_colonnes())
    {
        const qsizetype nb_colonnes = p.colonnes.nb_colonnes();
        types = p.types.size() == nb_colonnes ? p.types
                                              : QList<type_mot>(nb_colonnes, type_mot::a_proteger_si_necessaire);
    }

    void demande_poursuivre(const QString& texte)
    {
        if (!demande(p, l, genre_question::annuler_poursuivre, texte))
            arret = true;
    }

    bool en_cours() const
    {
        return !arret.load(std::memory_order_relaxed) && r.valeur < p.nb_lignes_a_creer && !ecrivain.erreur;
    }

    // The row's texts are swapped in, not copied: every buffer goes back to the thread that made
    // it, to be filled again, and none is freed here.
    void place(ligne_transcrite& t)
    {
        mots[0].swap(t.code);
        mots[1].swap(t.resultat);
        if (p.colonnes.index_colonne_checksum >= 0)
            mots[p.colonnes.index_colonne_checksum].swap(t.checksum);
        if (p.colonnes.index_colonne_reel >= 0)
            mots[p.colonnes.index_colonne_reel].swap(t.reelle);
        if (p.colonnes.index_colonne_legende >= 0)
            mots[p.colonnes.index_colonne_legende].swap(t.legende);
    }

    // Writes row n as placed and counts it; a row in error may stop the run.
    void ecrit(bool ok, int64_t n)
    {
        if (!ok) {
            ++r.erreurs_transcription;
            if (p.arret_sur_erreur)
                demande_poursuivre(rapport_initie() + mots[1] + bibliotheque::eol(1) + ligne_n(n));
        }
        const int64_t remplace = ecrivain.WriteArray(mots, types);
        if (!ok)
            return;
        if (remplace <= 0) {
            ++r.correctes;
            return;
        }
        ++r.erreurs_guillemets;
        if (p.arret_sur_erreur)
            demande_poursuivre(rapport_initie() + QStringLiteral("Error: double quotes necessary ") + ligne_n(n));
    }
};

QString rapport_fin(const resultat_creation& r, const liaisons_creation& l)
{
    ui::csp_partage_un::comptes_rapport comptes;
    comptes.lignes = r.valeur;
    comptes.correctes = r.correctes;
    comptes.annule = r.arret;
    comptes.erreurs_transcription = r.erreurs_transcription;
    comptes.erreurs_guillemets = r.erreurs_guillemets;
    return ui::csp_partage_un::rapport_fichier_transcrire_ou_creer(
        titre, QString(), l.duree ? l.duree() : QString(), {QStringLiteral("created")}, comptes);
}

// The end of the question that asks to remember the last value of a run stopped or in error;
// empty for a clean run.
QString fin_question_valeur(const resultat_creation& r)
{
    const int64_t en_erreur = r.valeur - r.correctes;
    if (r.arret)
        return QStringLiteral(", despite the cancel?");
    if (en_erreur == 1)
        return QStringLiteral(", despite the encountered error?");
    if (en_erreur > 1)
        return QStringLiteral(", despite the encountered errors?");
    return {};
}

// The report, and the last value offered to remember when the page asks for it.
void conclut(const parametres_creation& p, const liaisons_creation& l, resultat_creation& r)
{
    const QString texte = rapport_fin(r, l);
    if (!p.memoriser_derniere_valeur) {
        demande(p, l, genre_question::ok_visu, texte);
        return;
    }
    const uint64_t derniere = r.valeur_variable_a_coder;
    const QString v = nombre_complete(derniere, p.nb_chiffres_mini);
    if (derniere > variable_maxi) {
        // The variable field could not take it: said, never dropped in silence.
        demande(p, l, genre_question::ok_visu,
                texte + bibliotheque::eol(2) + QStringLiteral("The last value computed, ") + v
                    + QStringLiteral(", has more than 9 digits: the variable cannot remember it, it is not registered!"));
        return;
    }
    const QString fin_question = fin_question_valeur(r);
    if (fin_question.isEmpty()) {
        r.valeur_variable_finale = v;
        demande(p, l, genre_question::ok_visu, texte);
    } else if (demande(p, l, genre_question::ok_annuler,
                       texte + bibliotheque::eol(2)
                           + QStringLiteral("Do you want to register the last value computed, that is to say ") + v
                           + fin_question)) {
        r.valeur_variable_finale = v;
    }
}

} // namespace

resultat_creation creer_thread(const parametres_creation& p, const liaisons_creation& l)
{
    resultat_creation r;
    std::atomic<bool> arret_local{false};
    std::atomic<bool>& arret = l.arret ? *l.arret : arret_local;
    progression_creation progression{l, p.nb_lignes_a_creer};
    progression(0);
    uint64_t valeur_variable_a_coder = p.valeur_variable_initiale;

    ArrayOutputStream buffer_ecriture(p.fichier, p.sortie.codage, p.sortie.delimiteur, p.sortie.fin_ligne,
                                      p.sortie.guillemets);
    passe_creation passe(p, l, r, arret, buffer_ecriture);
    // The rows are transcribed ahead, in order; only the writing and the questions are done here.
    std::optional<source_lignes> lignes(std::in_place, p, buffer_ecriture.erreur ? 1 : p.fils);
    while (passe.en_cours()) {
        ligne_transcrite& t = lignes->ligne(r.valeur);
        const int64_t n = ++r.valeur;
        const bool ok = t.ok;
        passe.place(t);
        passe.ecrit(ok, n);
        valeur_variable_a_coder += p.increment;
        progression(r.valeur);
    }
    lignes.reset();   // the helpers stop before the report waits for the operator
    buffer_ecriture.Close();

    r.arret = arret.load();
    r.valeur_variable_a_coder = valeur_variable_a_coder;
    if (buffer_ecriture.erreur) {
        r.erreur_ecriture = true;
        demande(p, l, genre_question::ok_visu, message_ecriture(buffer_ecriture.cause));
        return r;
    }
    conclut(p, l, r);
    return r;
}

bool memorise_valeur_variable(const QString& valeur)
{
    const QString fichier = preferences::fi_preferences(preferences::mode_preferences::exporte);
    if (fichier.isEmpty())
        return false;
    // The file as it stands, with only this key changed: the other settings are written at quit,
    // as the operator decides then. Without a readable file, the whole of it from every page.
    preferences::nouveau_dictionnaire();
    if (!QFileInfo::exists(fichier) || preferences::importe_xml_depuis_fichier(fichier) <= 0) {
        preferences::nouveau_dictionnaire();
        preferences::import_export_parametres(preferences::cycle_parametres::init,
                                              preferences::sens_parametres::exporte);
    }
    preferences::dictionnaire_parametres().insert(section_reglages + QStringLiteral("_tf_variable"), valeur);
    const bool ecrit = preferences::exporte_xml(fichier);
    preferences::nouveau_dictionnaire();
    return ecrit;
}

} // namespace creer_fichier
