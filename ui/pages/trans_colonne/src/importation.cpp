#include "quorvane/ui/pages/trans_colonne/importation.h"

#include <QMimeData>

#include <cstring>

namespace trans_colonne {

namespace {

constexpr char CR = 13, LF = 10, TAB = 9, DQ = '"';

// Calls the progress when the whole percentage of i over n changes; the next threshold is kept so
// that no division is made per character.
class suivi_pourcentage {
public:
    suivi_pourcentage(int passe, qsizetype n, const std::function<void(int, int64_t)>& f)
        : passe_(passe), n_(n), f_(f)
    {
    }
    void avance(qsizetype i)
    {
        if (!f_ || i < seuil_)
            return;
        const int64_t pc = n_ > 0 ? int64_t(i) * 100 / n_ : 100;
        if (pc != montre_) {
            montre_ = pc;
            f_(passe_, pc);
        }
        // The first i whose percentage is above pc.
        seuil_ = n_ > 0 ? qsizetype(((pc + 1) * int64_t(n_) + 99) / 100) : i + 1;
    }
    void fin(int64_t pc)
    {
        if (f_ && pc != montre_) {
            montre_ = pc;
            f_(passe_, pc);
        }
    }

private:
    int passe_;
    qsizetype n_;
    const std::function<void(int, int64_t)>& f_;
    qsizetype seuil_ = 0;
    int64_t montre_ = -1;
};

} // namespace

enum_contenu_presse_papier contenu_presse_papier(const QMimeData* donnees)
{
    if (!donnees)
        return enum_contenu_presse_papier::rien;
    if (donnees->hasFormat(type_prive))
        return enum_contenu_presse_papier::export_page;
    return donnees->hasText() ? enum_contenu_presse_papier::texte : enum_contenu_presse_papier::rien;
}

QString message_echec(echec_import e)
{
    switch (e) {
    case echec_import::pas_de_colonne:
        return QStringLiteral("The clipboard doesn't contain a column!");
    case echec_import::pas_de_ligne:
        return QStringLiteral("The clipboard contains no text line!\r\rThe import is cancelled!");
    case echec_import::plusieurs_colonnes_debut:
    case echec_import::plusieurs_colonnes_valeur:
        return QStringLiteral("The clipboard appears to contain multiple columns!\r\rThe import is impossible!");
    case echec_import::aucun:
        break;
    }
    return {};
}

namespace {

// The stop request, read at each character.
struct arret_lu {
    const std::atomic<bool>* arret;
    bool operator()() const { return arret && arret->load(std::memory_order_relaxed); }
};

resultat_import_compact echec_compact(echec_import e)
{
    resultat_import_compact r;
    r.echec = e;
    return r;
}

// Read: the length of t without its trailing line ends.
qsizetype sans_fins_finales(const QByteArray& t, arret_lu arret_demande)
{
    qsizetype n = t.size();
    while (n > 0 && !arret_demande() && (t.at(n - 1) == CR || t.at(n - 1) == LF))
        --n;
    return n;
}

// Pass 1, in place: CR LF, LF and CR each become one CR. Returns the bytes kept.
qsizetype unifie_fins(char* c, qsizetype n, arret_lu arret_demande,
                      const std::function<void(int, int64_t)>& progression)
{
    qsizetype ecrits = 0;
    suivi_pourcentage suivi(1, n, progression);
    bool cr_ecrit = false;
    qsizetype i = 0;
    for (; i < n && !arret_demande(); ++i) {
        const char x = c[i];
        if (x == CR) {
            c[ecrits++] = CR;
            cr_ecrit = true;
        } else if (x == LF) {
            if (!cr_ecrit)
                c[ecrits++] = CR;
            cr_ecrit = false;
        } else {
            c[ecrits++] = x;
            cr_ecrit = false;
        }
        suivi.avance(i + 1);
    }
    suivi.fin(arret_demande() && n > 0 ? int64_t(i) * 100 / n : 100);
    return ecrits;
}

enum class etat_valeur { non_citee, citee, citee_utile };

// Pass 2, in place over the compacted bytes: each value is read at pos and written at w (a value
// is never longer than what was read for it).
struct lecture_valeurs {
    char* c;
    qsizetype fin;
    qsizetype dernier;
    arret_lu arret_demande;
    qsizetype pos = 0;
    qsizetype w = 0;
    qsizetype debut = 0;   // where the value under way is written
    etat_valeur etat = etat_valeur::non_citee;

    // The value read so far between double quotes.
    void entre_guillemets()
    {
        std::memmove(c + debut + 1, c + debut, std::size_t(w - debut));
        c[debut] = DQ;
        c[w + 1] = DQ;
        w += 2;
    }

    // One character of an unquoted value; false when the value ends.
    bool avance_non_citee(char x)
    {
        if (x == CR)
            return false;
        c[w++] = x;
        return pos != dernier;
    }

    // A double quote inside a quoted value, before its last character.
    bool guillemet()
    {
        const char suivant = c[pos + 1];
        if (suivant == DQ) {
            c[w++] = DQ;
            etat = etat_valeur::citee_utile;
            ++pos;
            return true;
        }
        if (suivant == CR) {
            // Quoted without a reason: the quotes stay.
            if (etat == etat_valeur::citee)
                entre_guillemets();
            ++pos;
            return false;
        }
        entre_guillemets();
        etat = etat_valeur::non_citee;
        return true;
    }

    // One character of a quoted value; false when the value ends.
    bool avance_citee(char x)
    {
        if (pos == dernier) {
            // A closing quote at the very end goes, quoted for a reason or not.
            if (x != DQ)
                c[w++] = x;
            return false;
        }
        if (x == CR || x == TAB) {
            c[w++] = x;
            etat = etat_valeur::citee_utile;
            return true;
        }
        if (x != DQ) {
            c[w++] = x;
            return true;
        }
        return guillemet();
    }

    // Split: one value from pos, written from w; an empty line only counts in vierges_en_attente.
    echec_import lit_valeur(int64_t& vierges_en_attente)
    {
        debut = w;
        etat = etat_valeur::non_citee;
        const char premier = c[pos++];
        if (premier == TAB)
            return echec_import::plusieurs_colonnes_debut;
        if (premier == CR) {
            ++vierges_en_attente;
            return echec_import::aucun;
        }
        if (premier == DQ)
            etat = etat_valeur::citee;
        else
            c[w++] = premier;
        bool ouverte = true;
        while (ouverte && pos < fin && !arret_demande()) {
            const char x = c[pos];
            if (etat != etat_valeur::non_citee)
                ouverte = avance_citee(x);
            else if (x == TAB)
                return echec_import::plusieurs_colonnes_valeur;
            else
                ouverte = avance_non_citee(x);
            ++pos;
        }
        return echec_import::aucun;
    }

    // Hand over: a value read whole keeps the empty lines before it; a value cut by a stop goes.
    void garde_valeur(bornes_lignes& fins, int64_t& vierges, int64_t& vierges_en_attente)
    {
        if (w > debut && !arret_demande()) {
            vierges += vierges_en_attente;
            for (; vierges_en_attente > 0; --vierges_en_attente)
                fins.ajoute_fin(debut);
            fins.ajoute_fin(w);
        } else {
            w = debut;
        }
    }

    echec_import lit_valeurs(bornes_lignes& fins, int64_t& vierges,
                             const std::function<void(int, int64_t)>& progression)
    {
        suivi_pourcentage suivi(2, fin, progression);
        int64_t vierges_en_attente = 0;
        while (pos < fin && !arret_demande()) {
            const echec_import e = lit_valeur(vierges_en_attente);
            if (e != echec_import::aucun)
                return e;
            garde_valeur(fins, vierges, vierges_en_attente);
            suivi.avance(pos);
        }
        return echec_import::aucun;
    }
};

} // namespace

resultat_import_compact importer_colonne_utf8(std::optional<QByteArray> texte, const std::atomic<bool>* arret,
                                             const std::function<void(int, int64_t)>& progression)
{
    const arret_lu arret_demande{arret};
    if (!texte) {
        if (progression)
            progression(1, 100);
        return echec_compact(echec_import::pas_de_colonne);
    }

    // One sequence of bytes, compacted in place by the first pass; the values are then written
    // in place too, one after the other. CR, LF, TAB and the double quote are single bytes that
    // no other UTF-8 character holds.
    QByteArray t = std::move(*texte);
    const qsizetype n = sans_fins_finales(t, arret_demande);
    char* c = t.data();
    const qsizetype ecrits = unifie_fins(c, n, arret_demande, progression);
    if (ecrits == 0) {
        if (progression)
            progression(1, 100);
        return echec_compact(echec_import::pas_de_ligne);
    }

    bornes_lignes fins;
    int64_t vierges = 0;
    lecture_valeurs lecture{c, ecrits, ecrits - 1, arret_demande};
    // A second column ends the reading; the values read before it stay.
    const echec_import e = lecture.lit_valeurs(fins, vierges, progression);

    resultat_import_compact r;
    r.echec = e;
    r.import_restreint = e == echec_import::aucun && arret_demande();
    if (fins.empty() && e == echec_import::aucun && !r.import_restreint)
        return echec_compact(echec_import::pas_de_ligne);   // only quotes: said, not a silent empty run
    r.nbLignesImporteesVierges = vierges;
    r.valeurs = colonne_textes::depuis(std::move(t), std::move(fins));
    r.valeurs.squeeze();
    return r;
}

} // namespace trans_colonne
