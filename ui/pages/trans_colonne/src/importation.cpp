#include "quorvane/pages/trans_colonne/importation.h"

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

resultat_import_compact importer_colonne_utf8(std::optional<QByteArray> texte, const std::atomic<bool>* arret,
                                             const std::function<void(int, int64_t)>& progression)
{
    const auto arret_demande = [arret] { return arret && arret->load(std::memory_order_relaxed); };
    const auto echec_compact = [](echec_import e) {
        resultat_import_compact r;
        r.echec = e;
        return r;
    };
    if (!texte) {
        if (progression)
            progression(1, 100);
        return echec_compact(echec_import::pas_de_colonne);
    }

    // One sequence of bytes, compacted in place by the first pass; the values are then written
    // in place too, one after the other (a value is never longer than what was read for it).
    // CR, LF, TAB and the double quote are single bytes that no other UTF-8 character holds.
    QByteArray t = std::move(*texte);
    qsizetype n = t.size();
    while (n > 0 && !arret_demande() && (t.at(n - 1) == CR || t.at(n - 1) == LF))
        --n;
    char* c = t.data();

    // First pass: CR LF, LF and CR each become one CR.
    qsizetype ecrits = 0;
    {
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
    }
    if (ecrits == 0) {
        if (progression)
            progression(1, 100);
        return echec_compact(echec_import::pas_de_ligne);
    }

    // Second pass: one value per step, written at w.
    bornes_lignes fins;
    int64_t vierges = 0;
    const qsizetype fin = ecrits;
    const qsizetype dernier = fin - 1;
    suivi_pourcentage suivi(2, fin, progression);
    int64_t vierges_en_attente = 0;
    qsizetype pos = 0;
    qsizetype w = 0;
    while (pos < fin && !arret_demande()) {
        const qsizetype debut = w;
        bool ouverte = true;
        int etat = 1;
        const char premier = c[pos++];
        if (premier == TAB)
            return echec_compact(echec_import::plusieurs_colonnes_debut);
        if (premier == DQ) {
            etat = 2;
        } else if (premier == CR) {
            ouverte = false;
            ++vierges_en_attente;
        } else {
            c[w++] = premier;
        }
        // The value read so far between double quotes.
        const auto entre_guillemets = [&] {
            std::memmove(c + debut + 1, c + debut, std::size_t(w - debut));
            c[debut] = DQ;
            c[w + 1] = DQ;
            w += 2;
        };

        while (ouverte && pos < fin && !arret_demande()) {
            const char x = c[pos];
            if (etat == 1) {
                if (x == TAB)
                    return echec_compact(echec_import::plusieurs_colonnes_valeur);
                if (x == CR) {
                    ouverte = false;
                } else {
                    c[w++] = x;
                    if (pos == dernier)
                        ouverte = false;
                }
            } else if (pos == dernier) {
                // A closing quote at the very end goes, in states 2 and 3 alike.
                if (x != DQ)
                    c[w++] = x;
                ouverte = false;
            } else if (x == CR || x == TAB) {
                c[w++] = x;
                etat = 3;
            } else if (x != DQ) {
                c[w++] = x;
            } else {
                const char suivant = c[pos + 1];
                if (suivant == DQ) {
                    c[w++] = DQ;
                    etat = 3;
                    ++pos;
                } else if (suivant == CR) {
                    // Quoted without a reason: the quotes stay.
                    if (etat == 2)
                        entre_guillemets();
                    ouverte = false;
                    ++pos;
                } else {
                    entre_guillemets();
                    etat = 1;
                }
            }
            ++pos;
        }

        if (w > debut && !arret_demande()) {
            vierges += vierges_en_attente;
            for (; vierges_en_attente > 0; --vierges_en_attente)
                fins.ajoute_fin(debut);
            fins.ajoute_fin(w);
        } else {
            w = debut;
        }
        suivi.avance(pos);
    }
    resultat_import_compact r;
    r.import_restreint = arret_demande();
    if (fins.empty() && !r.import_restreint)
        return echec_compact(echec_import::pas_de_ligne);   // only quotes: said, not a silent empty run
    r.nbLignesImporteesVierges = vierges;
    r.valeurs = colonne_textes::depuis(std::move(t), std::move(fins));
    r.valeurs.squeeze();
    return r;
}

resultat_import importer_colonne(std::optional<QString> texte, const std::atomic<bool>* arret,
                                 const std::function<void(int, int64_t)>& progression)
{
    std::optional<QByteArray> octets;
    if (texte)
        octets = texte->toUtf8();
    texte.reset();
    resultat_import_compact c = importer_colonne_utf8(std::move(octets), arret, progression);
    resultat_import r;
    r.nbLignesImporteesVierges = c.nbLignesImporteesVierges;
    r.import_restreint = c.import_restreint;
    r.echec = c.echec;
    r.valeurs.reserve(c.valeurs.size());
    for (qsizetype i = 0; i < c.valeurs.size(); ++i)
        r.valeurs.append(c.valeurs.value(i));
    return r;
}

} // namespace trans_colonne
