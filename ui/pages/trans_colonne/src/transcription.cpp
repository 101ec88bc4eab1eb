#include "quorvane/pages/trans_colonne/transcription.h"

#include "quorvane/core/bibliotheque.h"

#include <algorithm>
#include <cstring>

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

namespace {

// What the engine cannot say of a line by itself: a CR the options forbid, or a value that the
// removal of its CRs leaves empty (the same rule as hors_lot, over the line's bytes).
bool hors_lot_octets(fins_de_ligne fins, QByteArrayView v)
{
    if (fins == fins_interdites)
        return v.contains('\r');
    if (fins == fins_a_retirer) {
        for (const char c : v)
            if (c != '\r')
                return false;
        return true;
    }
    return false;
}

constexpr qsizetype pas_progression = 4096;

} // namespace

resultat_transcription transcrit_colonne(const classe_objet_transcripteur& t, fins_de_ligne fins,
                                         const colonne_textes& valeurs, qsizetype debut,
                                         const std::atomic<bool>* arret,
                                         const std::function<void(int64_t)>& progression,
                                         const std::function<void(resultat_transcription&&)>& livraison)
{
    const qsizetype n = valeurs.size();
    debut = std::clamp<qsizetype>(debut, 0, n);
    if (debut >= n)
        return {};
    const auto arret_demande = [arret] { return arret && arret->load(std::memory_order_relaxed); };

    transcription_bibliotheque::reglages_lot reglages;
    reglages.numero_codage = t.init_numero_codage;
    reglages.reserves = t.init_demande_reserves;
    reglages.controle = t.init_nb_car_controle;
    reglages.chaine_speciale = t.chaine_speciale;
    transcription_bibliotheque::sortie_lot sortie;
    sortie.encodage = plateforme::encodage::utf8;
    sortie.separateur = QStringLiteral("\n");

    // Reader side: the lines joined by LF (no value holds one: the import made every line end a CR).
    qsizetype lue = debut;
    colonne_textes::lecteur a_lire(valeurs, debut);
    qsizetype dans_ligne = 0;
    bool separateur_du = false;
    bool ligne_vide_pour_moteur = false;
    qsizetype prochain_signal = debut;
    const auto lire = [&](char* tampon, int64_t max) -> int64_t {
        int64_t k = 0;
        while (k < max && lue < n) {
            if (separateur_du) {
                tampon[k++] = '\n';
                separateur_du = false;
                continue;
            }
            const QByteArrayView v = a_lire.ligne();
            if (dans_ligne == 0) {
                if (arret_demande())
                    break;
                ligne_vide_pour_moteur = hors_lot_octets(fins, v);
                if (progression && lue >= prochain_signal) {
                    progression(lue);
                    prochain_signal = lue + pas_progression;
                }
            }
            if (!ligne_vide_pour_moteur) {
                if (fins == fins_a_retirer) {
                    while (dans_ligne < v.size() && k < max) {
                        const char c = v[dans_ligne++];
                        if (c != '\r')
                            tampon[k++] = c;
                    }
                } else {
                    const qsizetype m = std::min<qsizetype>(v.size() - dans_ligne, max - k);
                    std::memcpy(tampon + k, v.data() + dans_ligne, std::size_t(m));
                    k += m;
                    dans_ligne += m;
                }
                if (dans_ligne < v.size())
                    break;   // the buffer is full
            }
            dans_ligne = 0;
            ++lue;
            a_lire.suivante();
            separateur_du = lue < n;
        }
        return k;
    };

    // Writer side: one result per LF, checked as it ends; the lines not handed over yet.
    classe_objet_transcripteur transcripteur = t;
    resultat_transcription part;   // lines livrees to livrees + bornes.size() - 1
    QByteArray texte;
    bornes_lignes bornes;
    colonne_textes::lecteur a_finir(valeurs, debut);
    qsizetype livrees = debut;     // first line of the part under way
    const qsizetype attendues = n - debut;
    const qsizetype pas = livraison ? std::max<qsizetype>(attendues / 10, 1) : attendues;
    const auto nouvelle_part = [&] {
        texte = QByteArray();
        texte.reserve(std::min(valeurs.taille_octets(), valeurs.taille_octets() / std::max<qsizetype>(attendues, 1) * pas * 2 + 64));
        bornes = {};
        bornes.reserve(std::min(pas, attendues));
    };
    nouvelle_part();
    const auto livre = [&](bool reprise) {
        part.a_imprimer = colonne_textes::depuis(std::move(texte), std::move(bornes));
        part.a_imprimer.squeeze();
        part.premiere = livrees;
        part.reprise = reprise;
        livrees += part.a_imprimer.size();
        if (livraison) {
            livraison(std::move(part));
            part = {};
        }
    };
    qsizetype debut_resultat = 0;
    static constexpr char erreur[] = "Error: ";
    const auto termine = [&] {
        const qsizetype i = livrees + bornes.size();
        const QByteArrayView v = a_finir.ligne();
        a_finir.suivante();
        bool ok = true;
        if (v.isEmpty()) {
            texte.truncate(debut_resultat);
            ++part.vierges;
        } else {
            const QByteArrayView res(texte.constData() + debut_resultat, texte.size() - debut_resultat);
            // The engine words errors on one line; the page shows the complete wording.
            if (res.startsWith(erreur) || hors_lot_octets(fins, v)) {
                QString imprimer;
                ok = transcrit_valeur(transcripteur, fins, QString::fromUtf8(v), imprimer);
                texte.truncate(debut_resultat);
                texte += imprimer.toUtf8();
            }
        }
        part.mentions.append(!ok);
        if (!ok)
            part.indices_erreurs.append(i);
        bornes.ajoute_fin(texte.size());
        debut_resultat = texte.size();
        if (livraison && bornes.size() >= pas && i + 1 < n) {
            livre(false);
            nouvelle_part();
            debut_resultat = 0;
        }
    };
    bool decalage = false;
    const auto ecrire = [&](QByteArrayView o) {
        const char* p = o.data();
        const char* fin = p + o.size();
        while (p < fin) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(fin - p)));
            const char* bout = lf ? lf : fin;
            texte.append(p, bout - p);
            p = bout;
            if (lf) {
                if (livrees + bornes.size() + 1 >= n) {
                    decalage = true;   // more results than lines: a result held an LF
                    return false;
                }
                termine();
                ++p;
            }
        }
        return true;
    };

    const transcription_bibliotheque::issue_lot issue = transcription_bibliotheque::transcrit_flux(
        reglages, plateforme::encodage::utf8, QStringLiteral("\n"), lire, sortie, ecrire, arret);
    if (issue == transcription_bibliotheque::issue_lot::fait && livrees + bornes.size() == n - 1)
        termine();
    const bool arretee = !decalage && (issue == transcription_bibliotheque::issue_lot::annule || arret_demande());
    resultat_transcription r;
    if (!arretee && (issue != transcription_bibliotheque::issue_lot::fait || livrees + bornes.size() != n)) {
        // A data to print held an LF: every line again through the transcriber object, one by
        // one, in place of what was handed over.
        part = {};
        nouvelle_part();
        livrees = debut;
        for (qsizetype i = debut; i < n && !arret_demande(); ++i) {
            const QString v = valeurs.value(i);
            QString imprimer;
            const bool ok = transcrit_valeur(transcripteur, fins, v, imprimer);
            texte += imprimer.toUtf8();
            bornes.ajoute_fin(texte.size());
            part.vierges += v.isEmpty();
            part.mentions.append(!ok);
            if (!ok)
                part.indices_erreurs.append(i);
        }
        r.arret = livrees + bornes.size() < n;
        livre(true);
    } else {
        // Only whole lines stay: a stop may leave a result half read.
        part.mentions.tronque(bornes.size());
        texte.truncate(bornes.fin());
        r.arret = livrees + bornes.size() < n;
        livre(false);
    }
    if (progression)
        progression(livrees);
    if (!livraison) {
        r = std::move(part);
        r.arret = livrees < n;
    }
    r.a_imprimer.squeeze();
    return r;
}

} // namespace trans_colonne
