#include "quorvane/pages/trans_colonne/transcription.h"

#include "quorvane/core/bibliotheque.h"

namespace trans_colonne {

namespace {

constexpr int64_t caractere_invalide = 2;
const QString debut_erreur = QStringLiteral("Error: ");

// Whether a value needs the transcriber object itself rather than the batch engine: a CR the
// options forbid, or a value that the removal of its CRs leaves empty.
bool hors_lot(fins_de_ligne fins, const QString& v)
{
    if (fins == fins_interdites)
        return v.contains(QLatin1Char('\r'));
    if (fins == fins_a_retirer) {
        for (const QChar c : v)
            if (c != QLatin1Char('\r'))
                return false;
        return true;
    }
    return false;
}

} // namespace

fins_de_ligne fins_pour(int64_t codage, const QString& etiquette)
{
    if (codage != 8 && codage != 9)
        return fins_sans_objet;
    if (etiquette.isEmpty())
        return fins_interdites;
    if (etiquette == QString(QChar(0)))
        return fins_a_retirer;
    return fins_codees;
}

classe_objet_transcripteur transcripteur_colonne()
{
    classe_objet_transcripteur t;
    t.initie_selon_saisies_operateur();
    t.init_erreur_si_vierge = false;
    t.init_erreurs_simplifiees = false;
    return t;
}

bool transcrit_valeur(classe_objet_transcripteur& t, fins_de_ligne fins, const QString& valeur, QString& imprimer)
{
    if (valeur.isEmpty()) {
        imprimer.clear();
        return true;
    }
    bool ok = false;
    if (fins == fins_interdites && valeur.contains(QLatin1Char('\r'))) {
        QString speciale;
        t.retour_chaine_resultat =
            t.message_erreur_complet(caractere_invalide, valeur.indexOf(QLatin1Char('\r')) + 1, speciale);
    } else if (fins == fins_a_retirer) {
        QString v = valeur;
        v.remove(QLatin1Char('\r'));
        ok = t.transcrit(v);
    } else {
        ok = t.transcrit(valeur);
    }
    imprimer = t.retour_chaine_resultat;
    if (!ok) {
        imprimer.replace(bibliotheque::eol(1), QStringLiteral(" "));
        imprimer.replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    return ok;
}

transcription_colonne::transcription_colonne(const classe_objet_transcripteur& t, fins_de_ligne fins)
    : transcripteur_(t), fins_(fins)
{
    reglages_.numero_codage = t.init_numero_codage;
    reglages_.reserves = t.init_demande_reserves;
    reglages_.controle = t.init_nb_car_controle;
    reglages_.chaine_speciale = t.chaine_speciale;
    sortie_.encodage = plateforme::encodage::utf16le;
    sortie_.separateur = QStringLiteral("\n");
}

void transcription_colonne::ajoute(const QString& valeur, int64_t indice, const QString& resultat, lot_transcrit& lot)
{
    if (valeur.isEmpty()) {
        ++lot.vierges;
        lot.a_imprimer.append(QString());
        lot.mentions.append(QString());
        return;
    }
    QString imprimer = resultat;
    bool ok = true;
    // The engine words errors on one line; the page shows the complete wording. A data to print
    // that merely looks like an error is confirmed by the transcriber itself.
    if (resultat.isNull() || resultat.startsWith(debut_erreur))
        ok = transcrit_valeur(transcripteur_, fins_, valeur, imprimer);
    lot.a_imprimer.append(imprimer);
    if (ok) {
        lot.mentions.append(QString());
    } else {
        lot.mentions.append(mention_erreur);
        lot.indices_erreurs.append(indice);
    }
}

void transcription_colonne::transcrit(std::span<const QString> valeurs, int64_t debut, int64_t fin,
                                      lot_transcrit& lot)
{
    if (debut < 0 || fin > int64_t(valeurs.size()) || debut >= fin)
        return;
    donnees_.clear();
    for (int64_t i = debut; i < fin; ++i) {
        const QString& v = valeurs[std::size_t(i)];
        if (v.isEmpty() || hors_lot(fins_, v))
            donnees_.append(QString());
        else if (fins_ == fins_a_retirer && v.contains(QLatin1Char('\r')))
            donnees_.append(QString(v).remove(QLatin1Char('\r')));
        else
            donnees_.append(v);
    }
    octets_.clear();
    transcription_bibliotheque::transcrit_liste(reglages_, donnees_, sortie_, octets_);

    // One result per datum, separated by LF; a result holding an LF itself sends the whole part
    // through the transcriber object.
    const auto* p = reinterpret_cast<const char16_t*>(octets_.constData());
    const qsizetype n = octets_.size() / 2;
    QList<QStringView> morceaux;
    morceaux.reserve(donnees_.size());
    qsizetype depart = 0;
    for (qsizetype k = 0; k < n; ++k) {
        if (p[k] == u'\n') {
            morceaux.append(QStringView(p + depart, k - depart));
            depart = k + 1;
        }
    }
    morceaux.append(QStringView(p + depart, n - depart));
    const bool decoupage_sur = morceaux.size() == donnees_.size();
    for (int64_t i = debut; i < fin; ++i) {
        const QString& v = valeurs[std::size_t(i)];
        const bool par_objet = !decoupage_sur || hors_lot(fins_, v);
        ajoute(v, i, par_objet ? QString() : morceaux[qsizetype(i - debut)].toString(), lot);
    }
}

} // namespace trans_colonne
