#include "quorvane/pages/trans_colonne/importation.h"

#include <QMimeData>

namespace trans_colonne {

namespace {

constexpr char16_t CR = 13, LF = 10, TAB = 9, DQ = u'"';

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

resultat_import echec(echec_import e)
{
    resultat_import r;
    r.echec = e;
    return r;
}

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

resultat_import importer_colonne(std::optional<QString> texte, const std::atomic<bool>* arret,
                                 const std::function<void(int, int64_t)>& progression)
{
    const auto arret_demande = [arret] { return arret && arret->load(std::memory_order_relaxed); };
    if (!texte) {
        if (progression)
            progression(1, 100);
        return echec(echec_import::pas_de_colonne);
    }

    // One sequence of characters, compacted in place by the first pass.
    QString t = std::move(*texte);
    qsizetype n = t.size();
    while (n > 0 && !arret_demande() && (t.at(n - 1).unicode() == CR || t.at(n - 1).unicode() == LF))
        --n;
    char16_t* c = reinterpret_cast<char16_t*>(t.data());

    // First pass: CR LF, LF and CR each become one CR.
    qsizetype ecrits = 0;
    {
        suivi_pourcentage suivi(1, n, progression);
        bool cr_ecrit = false;
        qsizetype i = 0;
        for (; i < n && !arret_demande(); ++i) {
            const char16_t x = c[i];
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
        return echec(echec_import::pas_de_ligne);
    }

    // Second pass: one value per step.
    resultat_import r;
    const qsizetype fin = ecrits;
    const qsizetype dernier = fin - 1;
    suivi_pourcentage suivi(2, fin, progression);
    QString valeur;   // keeps its room from one value to the next
    int64_t vierges_en_attente = 0;
    qsizetype pos = 0;
    while (pos < fin && !arret_demande()) {
        valeur.resize(0);
        bool ouverte = true;
        int etat = 1;
        const char16_t premier = c[pos++];
        if (premier == TAB)
            return echec(echec_import::plusieurs_colonnes_debut);
        if (premier == DQ) {
            etat = 2;
        } else if (premier == CR) {
            ouverte = false;
            ++vierges_en_attente;
        } else {
            valeur += QChar(premier);
        }

        while (ouverte && pos < fin && !arret_demande()) {
            const char16_t x = c[pos];
            if (etat == 1) {
                if (x == TAB)
                    return echec(echec_import::plusieurs_colonnes_valeur);
                if (x == CR) {
                    ouverte = false;
                } else {
                    valeur += QChar(x);
                    if (pos == dernier)
                        ouverte = false;
                }
            } else if (pos == dernier) {
                // A closing quote at the very end goes, in states 2 and 3 alike.
                if (x != DQ)
                    valeur += QChar(x);
                ouverte = false;
            } else if (x == CR || x == TAB) {
                valeur += QChar(x);
                etat = 3;
            } else if (x != DQ) {
                valeur += QChar(x);
            } else {
                const char16_t suivant = c[pos + 1];
                if (suivant == DQ) {
                    valeur += QChar(DQ);
                    etat = 3;
                    ++pos;
                } else if (suivant == CR) {
                    // Quoted without a reason: the quotes stay.
                    if (etat == 2)
                        valeur = QChar(DQ) + valeur + QChar(DQ);
                    ouverte = false;
                    ++pos;
                } else {
                    valeur = QChar(DQ) + valeur + QChar(DQ);
                    etat = 1;
                }
            }
            ++pos;
        }

        if (!valeur.isEmpty() && !arret_demande()) {
            r.nbLignesImporteesVierges += vierges_en_attente;
            for (; vierges_en_attente > 0; --vierges_en_attente)
                r.valeurs.append(QString());
            r.valeurs.append(QString(valeur.constData(), valeur.size()));
        }
        suivi.avance(pos);
    }
    r.import_restreint = arret_demande();
    if (r.valeurs.isEmpty() && !r.import_restreint)
        return echec(echec_import::pas_de_ligne);   // only quotes: said, not a silent empty run
    return r;
}

} // namespace trans_colonne
