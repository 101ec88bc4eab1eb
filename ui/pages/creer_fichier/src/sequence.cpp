#include "quorvane/ui/pages/creer_fichier/sequence.h"

#include "encodages.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/ui/pages/creer_fichier/creation.h"

#include <algorithm>
#include <limits>

using ArrayPartageStream::protection_guillemets;
using ArrayPartageStream::type_mot;

namespace creer_fichier {

uint64_t valeur_champ(QStringView texte)
{
    uint64_t v = 0;
    for (const QChar c : texte) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const uint64_t chiffre = uint64_t(c.unicode() - u'0');
        if (v > (std::numeric_limits<uint64_t>::max() - chiffre) / 10)
            return std::numeric_limits<uint64_t>::max();
        v = v * 10 + chiffre;
    }
    return v;
}

void ajoute_nombre_complete(QString& sortie, uint64_t valeur, int64_t nb_chiffres_mini)
{
    // Written from the right into a buffer wide enough for the zeros a field can ask (at most
    // nine) and the twenty digits of the largest value; wider widths are added in front.
    char16_t t[32];
    int debut = 32;
    do {
        t[--debut] = char16_t(u'0' + valeur % 10);
        valeur /= 10;
    } while (valeur != 0);
    int64_t zeros = nb_chiffres_mini - (32 - debut);
    for (; zeros > 0 && debut > 0; --zeros)
        t[--debut] = u'0';
    for (; zeros > 0; --zeros)
        sortie += QLatin1Char('0');
    sortie.append(QStringView(t + debut, 32 - debut));
}

QString nombre_complete(uint64_t valeur, int64_t nb_chiffres_mini)
{
    QString s;
    ajoute_nombre_complete(s, valeur, nb_chiffres_mini);
    return s;
}

qsizetype plan_colonnes::nb_colonnes() const
{
    return 2 + (index_colonne_checksum >= 0) + (index_colonne_reel >= 0) + (index_colonne_legende >= 0);
}

plan_colonnes numerote_colonnes(colonnes_demandees choix, colonnes_demandees disponibles)
{
    plan_colonnes p;
    int64_t suivant = 2;
    if (choix.checksum && disponibles.checksum) {
        p.colonnes_a_ajouter = p.colonnes_a_ajouter * 10 + 1;
        p.index_colonne_checksum = suivant++;
    }
    if (choix.reel && disponibles.reel) {
        p.colonnes_a_ajouter = p.colonnes_a_ajouter * 10 + 2;
        p.index_colonne_reel = suivant++;
    }
    if (choix.legende && disponibles.legende) {
        p.colonnes_a_ajouter = p.colonnes_a_ajouter * 10 + 3;
        p.index_colonne_legende = suivant++;
    }
    return p;
}

QList<type_mot> types_colonnes(const plan_colonnes& p, type_mot type_transcription)
{
    QList<type_mot> t(p.nb_colonnes(), type_mot::simple);
    t[0] = type_mot::a_proteger_si_necessaire;
    t[1] = type_transcription;
    if (p.index_colonne_checksum >= 0)
        t[p.index_colonne_checksum] = type_mot::simple;
    if (p.index_colonne_reel >= 0)
        t[p.index_colonne_reel] = type_transcription;
    if (p.index_colonne_legende >= 0)
        t[p.index_colonne_legende] = type_transcription;
    return t;
}

classe_objet_transcripteur nouveau_transcripteur()
{
    classe_objet_transcripteur t;
    t.initie_selon_saisies_operateur();
    t.init_erreur_si_vierge = false;
    t.init_erreurs_simplifiees = true;
    return t;
}

void modele_creer_fichier::increment_change(QStringView texte)
{
    increment = valeur_champ(texte);
}

void modele_creer_fichier::nb_lignes_change(QStringView texte)
{
    nb_lignes_a_creer = int64_t(std::min<uint64_t>(valeur_champ(texte), uint64_t(INT64_MAX)));
}

apercus modele_creer_fichier::maj_saisie(const QString& gauche, const QString& variable, const QString& droite)
{
    apercus a;
    if (variable.isEmpty())
        return a;
    a.tout_premier = gauche + variable + droite;
    if (increment != 0 && nb_lignes_a_creer != 0) {
        chaine_gauche_initiale = gauche;
        chaine_droite_initiale = droite;
        valeur_variable_initiale = valeur_champ(variable);
        valeur_variable_a_coder = valeur_variable_initiale + uint64_t(nb_lignes_a_creer - 1) * increment;
        nb_chiffres_mini = variable.size();
        a.tout_dernier = calcul_chaine_a_coder();
    }
    return a;
}

QString modele_creer_fichier::calcul_chaine_a_coder() const
{
    QString s = chaine_gauche_initiale;
    ajoute_nombre_complete(s, valeur_variable_a_coder, nb_chiffres_mini);
    s += chaine_droite_initiale;
    return s;
}

namespace {

verdict refus(const QString& message, champ_fautif champ, int64_t debut = 0, int64_t longueur = -1)
{
    verdict v;
    v.message = message;
    v.champ = champ;
    v.selection_debut = debut;
    v.selection_longueur = longueur;
    return v;
}

// A failed test transcription: the sentence, the one-line error, the character at fault selected
// in the preview (the whole preview when no position applies).
verdict refus_transcription(const QString& phrase, const classe_objet_transcripteur& t, champ_fautif champ)
{
    const QString message = phrase + bibliotheque::eol(2) + t.retour_chaine_resultat;
    if (t.retour_emplacement_erreur >= 1)
        return refus(message, champ, t.retour_emplacement_erreur - 1, 1);
    return refus(message, champ);
}

// Whether a field needs double quotes in a file with this delimiter, as the writer decides it.
bool demande_guillemets(const QString& texte, int64_t delimiteur)
{
    const char32_t d = char32_t(delimiteur);
    const bool caractere = delimiteur >= 0 && delimiteur <= 0x10FFFF;   // else only line breaks count
    return ArrayPartageStream::demande_guillemets(texte, std::u32string_view(&d, caractere ? 1 : 0));
}

QString nom_constante(champ_fautif c)
{
    return c == champ_fautif::tf_gauche ? QStringLiteral("left constant") : QStringLiteral("right constant");
}

} // namespace

verdict modele_creer_fichier::verifie_prepare_saisies(const saisies& textes, const choix_sortie& sortie,
                                                      colonnes_demandees disponibles)
{
    return verifie_prepare_saisies(textes, sortie, disponibles, nouveau_transcripteur());
}

verdict modele_creer_fichier::verifie_prepare_saisies(const saisies& textes, const choix_sortie& sortie,
                                                      colonnes_demandees disponibles,
                                                      const classe_objet_transcripteur& transcripteur)
{
    objet_transcripteur = transcripteur;

    if (textes.variable.isEmpty())
        return refus(QStringLiteral("Error, entering a initial numeric variable is required!"),
                     champ_fautif::tf_variable, 0, 0);
    if (textes.increment.isEmpty() || increment == 0)
        return refus(QStringLiteral("Error, entering a non-zero numeric increment is required!"),
                     champ_fautif::tf_increment);
    if (textes.nb_lignes.isEmpty() || nb_lignes_a_creer == 0)
        return refus(QStringLiteral("Error, entering a non-zero amount of rows to be generated is required!"),
                     champ_fautif::tf_nb_lignes);
    if (!objet_transcripteur.transcrit(textes.tout_premier))
        return refus_transcription(QStringLiteral("Error in the data to code of the first line!"),
                                   objet_transcripteur, champ_fautif::tf_tout_premier);
    if (!objet_transcripteur.transcrit(textes.tout_dernier))
        return refus_transcription(QStringLiteral("Error in the data to code of the last line!"),
                                   objet_transcripteur, champ_fautif::tf_tout_dernier);

    // What the file could not hold: refused now rather than found in every row.
    const plateforme::encodage enc = sortie.codage.enc;
    for (const auto& [texte, champ] : {std::pair{textes.gauche, champ_fautif::tf_gauche},
                                       std::pair{textes.droite, champ_fautif::tf_droite}}) {
        if (sortie.guillemets == protection_guillemets::jamais && demande_guillemets(texte, sortie.delimiteur))
            return refus(QStringLiteral("Error, the ") + nom_constante(champ)
                             + QStringLiteral(" holds the delimiter of the output file or an end of line, which "
                                              "needs double quotes, and the quotes are set to \"never\"!"),
                         champ);
        if (const qsizetype i = premier_non_encodable(texte, enc); i >= 0)
            return refus(QStringLiteral("Error, the ") + nom_constante(champ)
                             + QStringLiteral(" holds a char that the coding \"") + texte_codage_final(sortie.codage)
                             + QStringLiteral("\" of the output file cannot write!"),
                         champ, i, 1);
    }
    if (premier_non_encodable(sortie.fin_ligne, enc) >= 0)
        return refus(QStringLiteral("Error, the end of line of the output file cannot be written in the coding \"")
                         + texte_codage_final(sortie.codage) + QStringLiteral("\"!"),
                     champ_fautif::popup_fin_ligne, 0, 0);
    if (memoriser_derniere_valeur) {
        const uint64_t suivante = valeur_variable_initiale + uint64_t(nb_lignes_a_creer) * increment;
        if (suivante > variable_maxi)
            return refus(QStringLiteral("Error, the value that follows the last row, ")
                             + nombre_complete(suivante, nb_chiffres_mini)
                             + QStringLiteral(", has more than 9 digits: the variable cannot remember it!")
                             + bibliotheque::eol(2)
                             + QStringLiteral("Reduce the amount of rows, or untick \"Remember the last value\"."),
                         champ_fautif::tf_nb_lignes);
    }

    const plan_colonnes p =
        numerote_colonnes(colonnes_demandees{colonne_checksum, colonne_reel, colonne_legende}, disponibles);
    colonnes_a_ajouter = p.colonnes_a_ajouter;
    index_colonne_checksum = p.index_colonne_checksum;
    index_colonne_reel = p.index_colonne_reel;
    index_colonne_legende = p.index_colonne_legende;
    verdict v;
    v.ok = true;
    return v;
}

parametres_creation modele_creer_fichier::parametres_run(const QString& fichier, const choix_sortie& sortie,
                                                          type_mot type_transcription) const
{
    parametres_creation p;
    p.fichier = fichier;
    p.sortie = sortie;
    p.chaine_gauche_initiale = chaine_gauche_initiale;
    p.chaine_droite_initiale = chaine_droite_initiale;
    p.valeur_variable_initiale = valeur_variable_initiale;
    p.increment = increment;
    p.nb_lignes_a_creer = nb_lignes_a_creer;
    p.nb_chiffres_mini = nb_chiffres_mini;
    p.colonnes.colonnes_a_ajouter = colonnes_a_ajouter;
    p.colonnes.index_colonne_checksum = index_colonne_checksum;
    p.colonnes.index_colonne_reel = index_colonne_reel;
    p.colonnes.index_colonne_legende = index_colonne_legende;
    p.types = types_colonnes(p.colonnes, type_transcription);
    p.objet_transcripteur = objet_transcripteur;
    p.arret_sur_erreur = arret_sur_erreur;
    p.memoriser_derniere_valeur = memoriser_derniere_valeur;
    return p;
}

} // namespace creer_fichier
