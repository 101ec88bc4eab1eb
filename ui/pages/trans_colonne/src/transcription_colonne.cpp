#include "quorvane/ui/pages/trans_colonne/transcription_colonne.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/transcription/codages.h"

#include <algorithm>
#include <cstring>

namespace trans_colonne {

namespace {

constexpr int64_t caractere_invalide = 2;

} // namespace

fins_de_ligne fins_pour(int64_t codage, const QString& etiquette)
{
    if (!transcription_bibliotheque::fait_du_codage(codage, &transcription_bibliotheque::info_codage::fins_ligne))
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

namespace {

// What the engine cannot say of a line by itself: a CR the options forbid, or a value that the
// removal of its CRs leaves empty.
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

bool arret_pose(const std::atomic<bool>* arret)
{
    return arret && arret->load(std::memory_order_relaxed);
}

transcription_bibliotheque::reglages_lot reglages_pour(const classe_objet_transcripteur& t)
{
    transcription_bibliotheque::reglages_lot reglages;
    reglages.numero_codage = t.init_numero_codage;
    reglages.reserves = t.init_demande_reserves;
    reglages.controle = t.init_nb_car_controle;
    reglages.chaine_speciale = t.chaine_speciale;
    return reglages;
}

// Read: the lines from debut joined by LF, as the engine asks for them (no value holds an LF:
// the import made every line end a CR).
class lecture_lignes {
public:
    lecture_lignes(const colonne_textes& valeurs, qsizetype debut, fins_de_ligne fins,
                   const std::atomic<bool>* arret, const std::function<void(int64_t)>& progression)
        : n_(valeurs.size()), lue_(debut), a_lire_(valeurs, debut), prochain_signal_(debut), fins_(fins),
          arret_(arret), progression_(progression)
    {
    }

    int64_t lit(char* tampon, int64_t max)
    {
        int64_t k = 0;
        while (k < max && lue_ < n_) {
            if (separateur_du_) {
                tampon[k++] = '\n';
                separateur_du_ = false;
                continue;
            }
            const QByteArrayView v = a_lire_.ligne();
            if (dans_ligne_ == 0 && !entame_ligne(v))
                break;
            if (!ligne_vide_pour_moteur_ && !copie(v, tampon, k, max))
                break;   // the buffer is full
            dans_ligne_ = 0;
            ++lue_;
            a_lire_.suivante();
            separateur_du_ = lue_ < n_;
        }
        return k;
    }

private:
    // The start of a line: false on a stop.
    bool entame_ligne(QByteArrayView v)
    {
        if (arret_pose(arret_))
            return false;
        ligne_vide_pour_moteur_ = hors_lot_octets(fins_, v);
        if (progression_ && lue_ >= prochain_signal_) {
            progression_(lue_);
            prochain_signal_ = lue_ + pas_progression;
        }
        return true;
    }

    // What fits of the rest of the line; true when the line went whole.
    bool copie(QByteArrayView v, char* tampon, int64_t& k, int64_t max)
    {
        if (fins_ == fins_a_retirer) {
            while (dans_ligne_ < v.size() && k < max) {
                const char c = v[dans_ligne_++];
                if (c != '\r')
                    tampon[k++] = c;
            }
        } else {
            const qsizetype m = std::min<qsizetype>(v.size() - dans_ligne_, max - k);
            std::memcpy(tampon + k, v.data() + dans_ligne_, std::size_t(m));
            k += m;
            dans_ligne_ += m;
        }
        return dans_ligne_ >= v.size();
    }

    const qsizetype n_;
    qsizetype lue_;
    colonne_textes::lecteur a_lire_;
    qsizetype prochain_signal_;
    const fins_de_ligne fins_;
    const std::atomic<bool>* const arret_;
    const std::function<void(int64_t)>& progression_;
    qsizetype dans_ligne_ = 0;
    bool separateur_du_ = false;
    bool ligne_vide_pour_moteur_ = false;
};

// Hand over: one result per LF, checked as it ends; the lines not handed over yet make the part
// under way (lines livrees_ to livrees_ + bornes_.size() - 1).
class ecriture_lignes {
public:
    ecriture_lignes(const classe_objet_transcripteur& t, fins_de_ligne fins, const colonne_textes& valeurs,
                    qsizetype debut, const std::function<void(resultat_transcription&&)>& livraison)
        : transcripteur_(t), fins_(fins), valeurs_(valeurs), n_(valeurs.size()), debut_(debut),
          a_finir_(valeurs, debut), livrees_(debut), attendues_(n_ - debut),
          pas_(livraison ? std::max<qsizetype>(attendues_ / 10, 1) : attendues_), livraison_(livraison)
    {
        nouvelle_part();
    }

    // The engine's output: false when it holds more results than lines (a result held an LF).
    bool ecrit(QByteArrayView o)
    {
        const char* p = o.data();
        const char* fin = p + o.size();
        while (p < fin) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(fin - p)));
            const char* bout = lf ? lf : fin;
            texte_.append(p, bout - p);
            p = bout;
            if (lf) {
                if (faites() + 1 >= n_) {
                    decalage_ = true;
                    return false;
                }
                termine();
                ++p;
            }
        }
        return true;
    }

    // The result of the next line is whole.
    void termine()
    {
        const qsizetype i = faites();
        const QByteArrayView v = a_finir_.ligne();
        a_finir_.suivante();
        const bool ok = verifie_resultat(v);
        part_.mentions.append(!ok);
        if (!ok)
            part_.indices_erreurs.append(i);
        bornes_.ajoute_fin(texte_.size());
        debut_resultat_ = texte_.size();
        if (livraison_ && bornes_.size() >= pas_ && i + 1 < n_) {
            livre(false);
            nouvelle_part();
            debut_resultat_ = 0;
        }
    }

    // A data to print held an LF: every line again through the transcriber object, one by one,
    // in place of what was handed over.
    void reprend_une_a_une(const std::atomic<bool>* arret)
    {
        part_ = {};
        nouvelle_part();
        livrees_ = debut_;
        for (qsizetype i = debut_; i < n_ && !arret_pose(arret); ++i) {
            const QString v = valeurs_.value(i);
            QString imprimer;
            const bool ok = transcrit_valeur(transcripteur_, fins_, v, imprimer);
            texte_ += imprimer.toUtf8();
            bornes_.ajoute_fin(texte_.size());
            part_.vierges += v.isEmpty();
            part_.mentions.append(!ok);
            if (!ok)
                part_.indices_erreurs.append(i);
        }
    }

    // Only whole lines stay: a stop may leave a result half read.
    void garde_lignes_entieres()
    {
        part_.mentions.tronque(bornes_.size());
        texte_.truncate(bornes_.fin());
    }

    void livre(bool reprise)
    {
        part_.a_imprimer = colonne_textes::depuis(std::move(texte_), std::move(bornes_));
        part_.a_imprimer.squeeze();
        part_.premiere = livrees_;
        part_.reprise = reprise;
        livrees_ += part_.a_imprimer.size();
        if (livraison_) {
            livraison_(std::move(part_));
            part_ = {};
        }
    }

    qsizetype faites() const { return livrees_ + bornes_.size(); }
    qsizetype livrees() const { return livrees_; }
    bool decalage() const { return decalage_; }
    resultat_transcription&& part() { return std::move(part_); }

private:
    void nouvelle_part()
    {
        texte_ = QByteArray();
        texte_.reserve(std::min(valeurs_.taille_octets(),
                                valeurs_.taille_octets() / std::max<qsizetype>(attendues_, 1) * pas_ * 2 + 64));
        bornes_ = {};
        bornes_.reserve(std::min(pas_, attendues_));
    }

    // The engine words errors on one line; the page shows the complete wording. True on success.
    bool verifie_resultat(QByteArrayView v)
    {
        static constexpr char erreur[] = "Error: ";
        if (v.isEmpty()) {
            texte_.truncate(debut_resultat_);
            ++part_.vierges;
            return true;
        }
        const QByteArrayView res(texte_.constData() + debut_resultat_, texte_.size() - debut_resultat_);
        if (!res.startsWith(erreur) && !hors_lot_octets(fins_, v))
            return true;
        QString imprimer;
        const bool ok = transcrit_valeur(transcripteur_, fins_, texte_des_octets(v), imprimer);
        texte_.truncate(debut_resultat_);
        texte_ += imprimer.toUtf8();
        return ok;
    }

    classe_objet_transcripteur transcripteur_;
    const fins_de_ligne fins_;
    const colonne_textes& valeurs_;
    const qsizetype n_;
    const qsizetype debut_;
    colonne_textes::lecteur a_finir_;
    qsizetype livrees_;   // first line of the part under way
    const qsizetype attendues_;
    const qsizetype pas_;
    const std::function<void(resultat_transcription&&)>& livraison_;
    resultat_transcription part_;
    QByteArray texte_;
    bornes_lignes bornes_;
    qsizetype debut_resultat_ = 0;
    bool decalage_ = false;
};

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

    transcription_bibliotheque::sortie_lot sortie;
    sortie.encodage = plateforme::encodage::utf8;
    sortie.separateur = QStringLiteral("\n");
    lecture_lignes lecture(valeurs, debut, fins, arret, progression);
    ecriture_lignes ecriture(t, fins, valeurs, debut, livraison);
    using transcription_bibliotheque::issue_lot;
    const issue_lot issue = transcription_bibliotheque::transcrit_flux(
        reglages_pour(t), plateforme::encodage::utf8, QStringLiteral("\n"),
        [&lecture](char* tampon, int64_t max) { return lecture.lit(tampon, max); }, sortie,
        [&ecriture](QByteArrayView o) { return ecriture.ecrit(o); }, arret);
    if (issue == issue_lot::fait && ecriture.faites() == n - 1)
        ecriture.termine();

    const bool arretee = !ecriture.decalage() && (issue == issue_lot::annule || arret_pose(arret));
    const bool reprise = !arretee && (issue != issue_lot::fait || ecriture.faites() != n);
    if (reprise)
        ecriture.reprend_une_a_une(arret);
    else
        ecriture.garde_lignes_entieres();
    resultat_transcription r;
    r.arret = ecriture.faites() < n;
    ecriture.livre(reprise);
    if (progression)
        progression(ecriture.livrees());
    if (!livraison) {
        r = ecriture.part();
        r.arret = ecriture.livrees() < n;
    }
    r.a_imprimer.squeeze();
    return r;
}

} // namespace trans_colonne
