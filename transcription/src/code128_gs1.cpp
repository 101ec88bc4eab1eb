#include "code128.h"
#include "deux_de_cinq.h"

#include <algorithm>

// Coding 12: GS1-128. Reads element strings (identifier, then field), with or without the
// parentheses and spaces of a caption, checks them against the identifier table and hands the
// character codes, FNC1 first, to the set optimiser.
namespace transcription_bibliotheque {
namespace {

enum genre : int { numerique = 1, alphanumerique, date_aamm, date_aammjj, avec_cle, prefixe_numerique };

struct regle {
    int64_t de, a;   // identifier values de..a
    genre g;
    int64_t min, max;
    int64_t cle = 0; // the field's check digit is its digit number `cle` (0: none, or avec_cle)
};

// Looked up in this order, by value alone. Identifiers 12 and 16 are YYMMDD dates; 14 and 18
// are not assigned. 3370 to 3379 fall in 3100..3699, as 337 alone is no identifier.
// Keys with a check digit: SSCC (00), GTIN (01, 02, and the first 14 digits of 8006), GSIN (402),
// GLN (410 to 417), GRAI (the first 14 digits of 8003) and GSRN (8018).
constexpr regle table_ia[] = {
    {0, 0, numerique, 18, 18, 18},    {8006, 8006, numerique, 18, 18, 14},
    {8018, 8018, numerique, 18, 18, 18}, {1, 2, avec_cle, 13, 13},
    {10, 10, alphanumerique, 1, 20},  {21, 21, alphanumerique, 1, 20},
    {420, 420, alphanumerique, 1, 20},
    {11, 13, date_aammjj, 6, 6},      {15, 17, date_aammjj, 6, 6},
    {20, 20, numerique, 2, 2},        {8102, 8102, numerique, 2, 2},
    {22, 22, alphanumerique, 1, 29},  {230, 239, numerique, 1, 19},
    {240, 241, alphanumerique, 1, 30}, {250, 250, alphanumerique, 1, 30},
    {30, 30, numerique, 1, 8},        {37, 37, numerique, 1, 8},
    {3100, 3699, numerique, 6, 6},    {8005, 8005, numerique, 6, 6},
    {8100, 8100, numerique, 6, 6},    {400, 401, alphanumerique, 1, 30},
    {403, 403, alphanumerique, 1, 30}, {8002, 8002, alphanumerique, 1, 30},
    {8004, 8004, alphanumerique, 1, 30}, {402, 402, numerique, 17, 17, 17},
    {410, 417, numerique, 13, 13, 13},    {421, 421, prefixe_numerique, 3, 12},
    {422, 422, numerique, 3, 3},      {8001, 8001, numerique, 14, 14},
    {8003, 8003, prefixe_numerique, 14, 30, 14}, {8101, 8101, numerique, 10, 10},
    {90, 99, alphanumerique, 1, 30},
};
static_assert(std::size(table_ia) == 32);

const regle* cherche(int64_t valeur)
{
    for (const regle& r : table_ia)
        if (valeur >= r.de && valeur <= r.a)
            return &r;
    return nullptr;
}

// Identifiers whose length GS1 predefines: no separator is needed after their field.
bool longueur_predefinie(int64_t deux_premiers)
{
    return deux_premiers <= 4 || (deux_premiers >= 11 && deux_premiers <= 20) ||
           (deux_premiers >= 31 && deux_premiers <= 36) || deux_premiers == 41;
}

bool est_chiffre(int64_t c) { return c >= '0' && c <= '9'; }

// The GS1 check digit of the digits of `chiffres` (weights 3 and 1 from the right).
int64_t cle_gs1(QStringView chiffres)
{
    int64_t somme = 0;
    const qsizetype n = chiffres.size();
    for (qsizetype i = 0; i < n; ++i)
        somme += ((n - i) % 2 == 1 ? 3 : 1) * (chiffres[i].unicode() - u'0');
    return (10 - somme % 10) % 10;
}

constexpr int64_t code_fnc1 = c128::code_fnc1;

// A character of the data after the translation of the FNC1 character and the escapes.
struct caractere {
    int64_t code;
    bool litteral = false;   // "§(", "§)", "§ ": data, never formatting
    std::size_t largeur = 1;
};

} // namespace

int64_t c128_ean_GS1_code(const plateforme::texte_donnee& donnees, bool reserves,
                          QString& chaine_speciale, QString& imprimer, QString& reelle,
                          QString& legende, int64_t& position_erreur)
{
    const c128::ouverture o = c128::ouvre(donnees, imprimer, reelle, legende, false);
    const std::u32string& codes = o.codes;
    const c128::speciaux sp = o.sp;
    const std::size_t n = o.n;
    if (n == 0)
        return succes;
    const std::size_t dernier = n - 1;

    const auto brut = [&](std::size_t i) { return caractere{static_cast<int64_t>(codes[i])}; };
    const auto traduit = [&](std::size_t i) {
        const char32_t c = codes[i];
        if (c == sp.fnc1)
            return caractere{code_fnc1};
        if (c == sp.paragraphe && i < dernier) {
            const char32_t s = codes[i + 1];
            if (s == U'(' || s == U')')
                return caractere{static_cast<int64_t>(s), true, 2};
            if (s == U' ')
                return caractere{static_cast<int64_t>(sp.insecable), true, 2};
        }
        return brut(i);
    };

    // What is written, one entry per character code.
    std::vector<int64_t> sortie;
    std::vector<bool> chiffres;
    QString r, l;
    sortie.reserve(2 * n + 19);
    chiffres.reserve(2 * n + 19);
    const auto ecrit_fnc1 = [&] {
        sortie.push_back(code_fnc1);
        chiffres.push_back(false);
        r += QStringLiteral("[FNC1]");
    };
    const auto ecrit = [&](int64_t code) {
        sortie.push_back(code);
        chiffres.push_back(est_chiffre(code));
        const QChar q = code >= 32 && code <= 126 ? QChar(char16_t(code)) : QChar(QChar::ReplacementCharacter);
        r += q;
        l += q;
    };

    // Parse state.
    std::size_t curseur = 0;
    QString identifiant;          // its digits as typed
    int64_t valeur_ia = 0;
    bool premier_zero = false;
    int64_t position_ia = 0;
    const regle* champ = nullptr;
    genre genre_champ = numerique;
    int64_t nb_champ = 0;
    std::size_t debut_champ = 0;
    int64_t nb_ia = 0, nb_champs_finis = 0;
    bool separateur_du = false;   // the last field needs an FNC1 before the next identifier

    int64_t erreur = succes, position = 0;
    std::size_t indice_faute = dernier;
    const auto echec = [&](int64_t code, int64_t pos, std::size_t faute) {
        erreur = code;
        position = pos;
        indice_faute = faute;
    };

    // Leading spaces, "(" and FNC1 characters; the last character is never skipped.
    while (curseur < dernier &&
           (codes[curseur] == U' ' || codes[curseur] == U'(' || codes[curseur] == sp.fnc1))
        ++curseur;
    ecrit_fnc1();

    while (curseur <= dernier && erreur == succes) {
        caractere t = traduit(curseur);

        if (!champ) {
            // Identifier step.
            if (identifiant.isEmpty()) {
                if (nb_champs_finis > 0) {
                    if (t.code == code_fnc1 && curseur != dernier) {
                        ecrit_fnc1();
                        separateur_du = false;
                        ++curseur;
                        t = brut(curseur);
                    } else {
                        while (!t.litteral && (t.code == ' ' || t.code == '(') && curseur != dernier) {
                            ++curseur;
                            t = brut(curseur);
                        }
                    }
                    if (separateur_du) {
                        ecrit_fnc1();
                        separateur_du = false;
                    }
                }
                position_ia = static_cast<int64_t>(curseur) + 1;
                l += nb_ia == 0 ? QStringLiteral("(") : QStringLiteral("  (");
                premier_zero = t.code == '0';
            }
            if (t.code == ')') {
                echec(identifiant_incomplet, position_ia, curseur);
                break;
            }
            if (!est_chiffre(t.code)) {
                echec(identifiant_errone, position_ia, curseur);
                break;
            }
            valeur_ia = valeur_ia * 10 + (t.code - '0');
            identifiant += QChar(char16_t(t.code));
            ecrit(t.code);
            if (identifiant.size() >= 2) {
                if (const regle* trouve = cherche(valeur_ia)) {
                    ++nb_ia;
                    champ = trouve;
                    genre_champ = trouve->g;
                    nb_champ = 0;
                    l += QStringLiteral(") ");
                } else if (identifiant.size() == 4 || premier_zero) {
                    echec(identifiant_incomplet, position_ia, curseur);
                    break;
                }
            }
            curseur += t.largeur;
            if (curseur > dernier && !champ)
                echec(identifiant_incomplet, position_ia, dernier);
            continue;
        }

        // Field step.
        if (nb_champ == 0) {
            // The ")" closing a typed identifier and the spaces after it are formatting, also
            // at the end of the data: an identifier alone has no field.
            while (!t.litteral && (t.code == ' ' || t.code == ')')) {
                if (++curseur > dernier)
                    break;
                t = brut(curseur);
            }
            if (curseur > dernier)
                break;
            debut_champ = curseur;
        }
        const bool variable = champ->min != champ->max;
        const bool dans_prefixe = genre_champ == prefixe_numerique;
        bool separateur = t.code == code_fnc1;
        std::size_t consomme = t.largeur;
        if (variable && !dans_prefixe && !separateur && !t.litteral) {
            if (t.code == '(' && curseur != dernier && est_chiffre(codes[curseur + 1])) {
                separateur = true;
            } else if (t.code == ' ') {
                std::size_t j = curseur + 1;
                while (j <= dernier && codes[j] == U' ')
                    ++j;
                if (j <= dernier && codes[j] == U'(') {
                    separateur = true;
                    consomme = j - curseur + 1;
                }
            }
        }
        const int64_t position_car = static_cast<int64_t>(curseur) + 1;
        const std::size_t indice = curseur;
        curseur += consomme;

        bool fini = false;
        if (separateur) {
            if (!variable) {
                echec(longueur_incorrecte, position_ia, indice);
                break;
            }
            if (dans_prefixe) {
                echec(hors_format, position_ia, indice);
                break;
            }
            if (nb_champ < champ->min || curseur > dernier) {
                echec(longueur_incorrecte, position_ia, indice);
                break;
            }
            ecrit_fnc1();
            fini = true;
        } else {
            int64_t c = t.code;
            if (c == sp.insecable)
                c = ' ';
            ++nb_champ;
            ecrit(c);
            if (c < 32 || c > 126) {
                echec(caractere_invalide, position_car, indice);
                break;
            }
            if (!est_chiffre(c)) {
                if (genre_champ == prefixe_numerique) {
                    echec(hors_format, position_ia, indice);
                    break;
                }
                if (genre_champ != alphanumerique) {
                    echec(donnee_non_numerique, position_ia, indice);
                    break;
                }
            }
            if (champ->cle == nb_champ) {
                // A key's check digit, typed: it must match.
                const QStringView cle = QStringView(r).right(nb_champ);
                if (cle.back().unicode() - u'0' != cle_gs1(cle.first(nb_champ - 1))) {
                    echec(controle_faux, position_car, indice);
                    break;
                }
            }
            if (curseur > dernier && nb_champ < champ->min) {
                echec(longueur_incorrecte, position_ia, indice);
                break;
            }
            if (genre_champ == prefixe_numerique && nb_champ == champ->min)
                genre_champ = alphanumerique;
            if (nb_champ == champ->max) {
                const QString champ_ecrit = r.right(static_cast<qsizetype>(nb_champ));
                const auto chiffre = [&](int k) { return static_cast<int64_t>(champ_ecrit[k].unicode() - u'0'); };
                if (genre_champ == avec_cle) {
                    const int64_t d = c25_checksum(codes, static_cast<int64_t>(debut_champ),
                                                   static_cast<int64_t>(debut_champ) + 12);
                    if (curseur <= dernier) {
                        const char32_t suivant = codes[curseur];
                        if (est_chiffre(suivant) && suivant != U'0' + d) {
                            echec(controle_faux, static_cast<int64_t>(curseur) + 1, curseur);
                            break;
                        }
                        if (!est_chiffre(suivant) && suivant != U' ' && suivant != U'(' &&
                            suivant != sp.fnc1) {
                            echec(donnee_non_numerique, position_ia, curseur);
                            break;
                        }
                        ++curseur;
                    }
                    ecrit('0' + d);
                } else if (genre_champ == date_aamm || genre_champ == date_aammjj) {
                    const int64_t mois = 10 * chiffre(2) + chiffre(3);
                    if (mois < 1 || mois > 12) {
                        echec(date_hors_aamm, position_ia, indice);
                        break;
                    }
                    if (genre_champ == date_aammjj) {
                        const int64_t annee = 10 * chiffre(0) + chiffre(1);
                        constexpr int64_t longueurs[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
                        const int64_t jours = mois == 2 && annee % 4 == 0 ? 29 : longueurs[mois - 1];
                        if (10 * chiffre(4) + chiffre(5) > jours) {
                            echec(date_hors_aammjj, position_ia, indice);
                            break;
                        }
                    }
                }
                fini = true;
                separateur_du = !longueur_predefinie(identifiant.left(2).toLongLong());
            }
        }
        if (fini) {
            ++nb_champs_finis;
            identifiant.clear();
            valeur_ia = 0;
            champ = nullptr;
            nb_champ = 0;
        }
    }

    if (erreur == succes) {
        if (champ && champ->min != champ->max && nb_champ >= champ->min && nb_champ < champ->max)
            ++nb_champs_finis;
        if (nb_champs_finis != nb_ia)
            echec(longueur_incorrecte, position_ia, dernier);
    }
    if (erreur != succes) {
        if (erreur != caractere_invalide && !identifiant.isEmpty()) {
            QString s = identifiant + u'\t';
            if (nb_champ > 0) {
                s += r.right(static_cast<qsizetype>(nb_champ)) + u'\t';
                if (indice_faute < dernier)
                    s += QStringLiteral("...");
            }
            chaine_speciale = s;
        }
        position_erreur = position;
        return erreur;
    }

    const std::vector<bool> aucun(sortie.size(), false);
    imprimer = c128_optimise(sortie, aucun, aucun, chiffres, reserves);
    reelle = r;
    legende = l;
    position_erreur = 0;
    return succes;
}

} // namespace transcription_bibliotheque
