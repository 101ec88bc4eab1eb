#include "cle_gs1.h"
#include "code128_etapes.h"
#include "quorvane/transcription/deux_de_cinq.h"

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

// Identifiers and field formats: GS1 General Specifications, section 3.2 (figure 3.2-1), a
// subset. Against Release 24.0: 22 is X..20 there, 235 X..28, 8002 X..20, 91 to 99 X..90; 230 to
// 239 but 235, 8100 to 8102, 317n to 319n, 338n, 339n, 358n and 359n are not assigned.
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

// Identifiers whose length GS1 predefines: no separator is needed after their field (GS1
// General Specifications, Release 18, figure 7.8.4-2).
bool longueur_predefinie(int64_t deux_premiers)
{
    return deux_premiers <= 4 || (deux_premiers >= 11 && deux_premiers <= 20) ||
           (deux_premiers >= 31 && deux_premiers <= 36) || deux_premiers == 41;
}

bool est_chiffre(int64_t c) { return c >= '0' && c <= '9'; }

constexpr int64_t code_fnc1 = c128::code_fnc1;

// A character of the data after the translation of the FNC1 character and the escapes.
struct caractere {
    int64_t code;
    bool litteral = false;   // "§(", "§)", "§ ": data, never formatting
    std::size_t largeur = 1;
};

// Reads the element strings of a datum, checking each field as it ends, and keeps what is
// written: the character codes for the set optimiser, the data really coded, the caption.
class lecture_gs1 {
public:
    lecture_gs1(const std::u32string& codes, c128::speciaux sp)
        : codes_(codes), sp_(sp), dernier_(codes.size() - 1), indice_faute_(dernier_)
    {
        sortie_.reserve(2 * codes.size() + 19);
        chiffres_.reserve(2 * codes.size() + 19);
    }

    // Parse: the whole datum, identifier then field, element string after element string.
    // Returns the error code (succes, or the first fault found, with `position`).
    int64_t lit()
    {
        // Leading spaces, "(" and FNC1 characters; the last character is never skipped.
        while (curseur_ < dernier_ && (codes_[curseur_] == U' ' || codes_[curseur_] == U'('
                                       || codes_[curseur_] == sp_.fnc1))
            ++curseur_;
        ecrit_fnc1();

        while (curseur_ <= dernier_ && erreur_ == succes) {
            const caractere t = traduit(curseur_);
            if (!champ_)
                lit_identifiant(t);
            else if (!lit_champ(t))
                break;
        }

        if (erreur_ == succes) {
            if (champ_ && champ_->min != champ_->max && nb_champ_ >= champ_->min && nb_champ_ < champ_->max)
                ++nb_champs_finis_;
            if (nb_champs_finis_ != nb_ia_)
                echec(longueur_incorrecte, position_ia_, dernier_);
        }
        return erreur_;
    }

    int64_t position() const { return position_; }

    // The special text of an error: the identifier at fault, a tab, and its field so far with a
    // tab ("..." when data follow); empty for an invalid character or before any identifier.
    QString texte_faute() const
    {
        if (erreur_ == caractere_invalide || identifiant_.isEmpty())
            return {};
        QString s = identifiant_ + u'\t';
        if (nb_champ_ > 0) {
            s += reelle_.right(static_cast<qsizetype>(nb_champ_)) + u'\t';
            if (indice_faute_ < dernier_)
                s += QStringLiteral("...");
        }
        return s;
    }

    // Emit: the data to print, from the codes written, through the set optimiser.
    QString imprimer(bool reserves) const
    {
        const std::vector<bool> aucun(sortie_.size(), false);
        return c128_optimise(sortie_, aucun, aucun, chiffres_, reserves);
    }
    const QString& reelle() const { return reelle_; }
    const QString& legende() const { return legende_; }

private:
    caractere brut(std::size_t i) const { return caractere{static_cast<int64_t>(codes_[i])}; }

    // The character at i with the FNC1 character and the "§(", "§)", "§ " escapes translated.
    caractere traduit(std::size_t i) const
    {
        const char32_t c = codes_[i];
        if (c == sp_.fnc1)
            return caractere{code_fnc1};
        if (c == sp_.paragraphe && i < dernier_) {
            const char32_t s = codes_[i + 1];
            if (s == U'(' || s == U')')
                return caractere{static_cast<int64_t>(s), true, 2};
            if (s == U' ')
                return caractere{static_cast<int64_t>(sp_.insecable), true, 2};
        }
        return brut(i);
    }

    void ecrit_fnc1()
    {
        sortie_.push_back(code_fnc1);
        chiffres_.push_back(false);
        reelle_ += QStringLiteral("[FNC1]");
    }

    void ecrit(int64_t code)
    {
        sortie_.push_back(code);
        chiffres_.push_back(est_chiffre(code));
        const QChar q = code >= 32 && code <= 126 ? QChar(char16_t(code)) : QChar(QChar::ReplacementCharacter);
        reelle_ += q;
        legende_ += q;
    }

    void echec(int64_t code, int64_t pos, std::size_t faute)
    {
        erreur_ = code;
        position_ = pos;
        indice_faute_ = faute;
    }

    // Parse, identifier step: one character of an identifier (with, before its first one, the
    // separator of the field before it).
    void lit_identifiant(caractere t)
    {
        if (identifiant_.isEmpty()) {
            if (nb_champs_finis_ > 0) {
                if (t.code == code_fnc1 && curseur_ != dernier_) {
                    ecrit_fnc1();
                    separateur_du_ = false;
                    ++curseur_;
                    t = brut(curseur_);
                } else {
                    while (!t.litteral && (t.code == ' ' || t.code == '(') && curseur_ != dernier_) {
                        ++curseur_;
                        t = brut(curseur_);
                    }
                }
                if (separateur_du_) {
                    ecrit_fnc1();
                    separateur_du_ = false;
                }
            }
            position_ia_ = static_cast<int64_t>(curseur_) + 1;
            legende_ += nb_ia_ == 0 ? QStringLiteral("(") : QStringLiteral("  (");
            premier_zero_ = t.code == '0';
        }
        if (t.code == ')') {
            echec(identifiant_incomplet, position_ia_, curseur_);
            return;
        }
        if (!est_chiffre(t.code)) {
            echec(identifiant_errone, position_ia_, curseur_);
            return;
        }
        valeur_ia_ = valeur_ia_ * 10 + (t.code - '0');
        identifiant_ += QChar(char16_t(t.code));
        ecrit(t.code);
        if (identifiant_.size() >= 2) {
            if (const regle* trouve = cherche(valeur_ia_)) {
                ++nb_ia_;
                champ_ = trouve;
                genre_champ_ = trouve->g;
                nb_champ_ = 0;
                legende_ += QStringLiteral(") ");
            } else if (identifiant_.size() == 4 || premier_zero_) {
                echec(identifiant_incomplet, position_ia_, curseur_);
                return;
            }
        }
        curseur_ += t.largeur;
        if (curseur_ > dernier_ && !champ_)
            echec(identifiant_incomplet, position_ia_, dernier_);
    }

    // Parse, field step: one character of a field, or the separator that ends it. False when the
    // data end before the field begins.
    bool lit_champ(caractere t)
    {
        if (nb_champ_ == 0) {
            // The ")" closing a typed identifier and the spaces after it are formatting, also
            // at the end of the data: an identifier alone has no field.
            while (!t.litteral && (t.code == ' ' || t.code == ')')) {
                if (++curseur_ > dernier_)
                    break;
                t = brut(curseur_);
            }
            if (curseur_ > dernier_)
                return false;
            debut_champ_ = curseur_;
        }
        const bool variable = champ_->min != champ_->max;
        const bool dans_prefixe = genre_champ_ == prefixe_numerique;
        bool separateur = t.code == code_fnc1;
        std::size_t consomme = t.largeur;
        if (variable && !dans_prefixe && !separateur && !t.litteral) {
            if (t.code == '(' && curseur_ != dernier_ && est_chiffre(codes_[curseur_ + 1])) {
                separateur = true;
            } else if (t.code == ' ') {
                std::size_t j = curseur_ + 1;
                while (j <= dernier_ && codes_[j] == U' ')
                    ++j;
                if (j <= dernier_ && codes_[j] == U'(') {
                    separateur = true;
                    consomme = j - curseur_ + 1;
                }
            }
        }
        const int64_t position_car = static_cast<int64_t>(curseur_) + 1;
        const std::size_t indice = curseur_;
        curseur_ += consomme;

        if (separateur) {
            if (!variable) {
                echec(longueur_incorrecte, position_ia_, indice);
                return true;
            }
            if (dans_prefixe) {
                echec(hors_format, position_ia_, indice);
                return true;
            }
            if (nb_champ_ < champ_->min || curseur_ > dernier_) {
                echec(longueur_incorrecte, position_ia_, indice);
                return true;
            }
            ecrit_fnc1();
            ferme_champ();
            return true;
        }

        int64_t c = t.code;
        if (c == sp_.insecable)
            c = ' ';
        ++nb_champ_;
        ecrit(c);
        if (c < 32 || c > 126) {
            echec(caractere_invalide, position_car, indice);
            return true;
        }
        if (!est_chiffre(c)) {
            if (genre_champ_ == prefixe_numerique) {
                echec(hors_format, position_ia_, indice);
                return true;
            }
            if (genre_champ_ != alphanumerique) {
                echec(donnee_non_numerique, position_ia_, indice);
                return true;
            }
        }
        if (!verifie_cle(position_car, indice))
            return true;
        if (curseur_ > dernier_ && nb_champ_ < champ_->min) {
            echec(longueur_incorrecte, position_ia_, indice);
            return true;
        }
        if (genre_champ_ == prefixe_numerique && nb_champ_ == champ_->min)
            genre_champ_ = alphanumerique;
        if (nb_champ_ == champ_->max && verifie_champ_complet(indice)) {
            separateur_du_ = !longueur_predefinie(identifiant_.left(2).toLongLong());
            ferme_champ();
        }
        return true;
    }

    // Check: a key's typed check digit, once the field reaches it.
    bool verifie_cle(int64_t position_car, std::size_t indice)
    {
        if (champ_->cle != nb_champ_)
            return true;
        const QStringView cle = QStringView(reelle_).right(nb_champ_);
        const auto corps = std::span<const char16_t>(cle.utf16(), static_cast<std::size_t>(nb_champ_ - 1));
        if (static_cast<uint32_t>(cle.back().unicode() - u'0') == cle_gs1(corps))
            return true;
        echec(controle_faux, position_car, indice);
        return false;
    }

    // Check: a field at its full length; a GTIN gets (or has checked) its check digit, a date
    // its month and day. False on an error.
    bool verifie_champ_complet(std::size_t indice)
    {
        const QString champ_ecrit = reelle_.right(static_cast<qsizetype>(nb_champ_));
        const auto chiffre = [&](int k) { return static_cast<int64_t>(champ_ecrit[k].unicode() - u'0'); };
        if (genre_champ_ == avec_cle) {
            const int64_t d = c25_checksum(codes_, static_cast<int64_t>(debut_champ_),
                                           static_cast<int64_t>(debut_champ_) + 12);
            if (curseur_ <= dernier_) {
                const char32_t suivant = codes_[curseur_];
                if (est_chiffre(suivant) && suivant != U'0' + d) {
                    echec(controle_faux, static_cast<int64_t>(curseur_) + 1, curseur_);
                    return false;
                }
                if (!est_chiffre(suivant) && suivant != U' ' && suivant != U'(' && suivant != sp_.fnc1) {
                    echec(donnee_non_numerique, position_ia_, curseur_);
                    return false;
                }
                ++curseur_;
            }
            ecrit('0' + d);
        } else if (genre_champ_ == date_aamm || genre_champ_ == date_aammjj) {
            const int64_t mois = 10 * chiffre(2) + chiffre(3);
            if (mois < 1 || mois > 12) {
                echec(date_hors_aamm, position_ia_, indice);
                return false;
            }
            if (genre_champ_ == date_aammjj) {
                const int64_t annee = 10 * chiffre(0) + chiffre(1);
                constexpr int64_t longueurs[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
                const int64_t jours = mois == 2 && annee % 4 == 0 ? 29 : longueurs[mois - 1];
                if (10 * chiffre(4) + chiffre(5) > jours) {
                    echec(date_hors_aammjj, position_ia_, indice);
                    return false;
                }
            }
        }
        return true;
    }

    void ferme_champ()
    {
        ++nb_champs_finis_;
        identifiant_.clear();
        valeur_ia_ = 0;
        champ_ = nullptr;
        nb_champ_ = 0;
    }

    const std::u32string& codes_;
    const c128::speciaux sp_;
    const std::size_t dernier_;

    // What is written, one entry per character code.
    std::vector<int64_t> sortie_;
    std::vector<bool> chiffres_;
    QString reelle_, legende_;

    std::size_t curseur_ = 0;
    QString identifiant_;          // its digits as typed
    int64_t valeur_ia_ = 0;
    bool premier_zero_ = false;
    int64_t position_ia_ = 0;
    const regle* champ_ = nullptr;
    genre genre_champ_ = numerique;
    int64_t nb_champ_ = 0;
    std::size_t debut_champ_ = 0;
    int64_t nb_ia_ = 0, nb_champs_finis_ = 0;
    bool separateur_du_ = false;   // the last field needs an FNC1 before the next identifier

    int64_t erreur_ = succes, position_ = 0;
    std::size_t indice_faute_;
};

} // namespace

int64_t c128_ean_GS1_code(const plateforme::texte_donnee& donnees, bool reserves,
                          QString& chaine_speciale, QString& imprimer, QString& reelle,
                          QString& legende, int64_t& position_erreur)
{
    const c128::ouverture o = c128::ouvre(donnees, imprimer, reelle, legende, false);
    if (o.n == 0)
        return succes;

    // Parse and check, then emit.
    lecture_gs1 l(o.codes, o.sp);
    if (const int64_t erreur = l.lit(); erreur != succes) {
        if (const QString faute = l.texte_faute(); !faute.isEmpty())
            chaine_speciale = faute;
        position_erreur = l.position();
        return erreur;
    }
    imprimer = l.imprimer(reserves);
    reelle = l.reelle();
    legende = l.legende();
    position_erreur = 0;
    return succes;
}

} // namespace transcription_bibliotheque
