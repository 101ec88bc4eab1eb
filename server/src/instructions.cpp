// Recognising an instructions file, reading its lines and composing its result file.
#include "quorvane/server/instructions.h"

#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/parametre.h"

#include <QtEndian>

namespace serveur {
namespace {

using plateforme::encodage;

struct rangee {
    uint64_t entete;
    encodage enc;
    int longueur;
    code_marque code_bom;
};

constexpr uint64_t octets(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f, uint8_t g,
                          uint8_t h)
{
    return (uint64_t(a) << 56) | (uint64_t(b) << 48) | (uint64_t(c) << 40) | (uint64_t(d) << 32)
        | (uint64_t(e) << 24) | (uint64_t(f) << 16) | (uint64_t(g) << 8) | uint64_t(h);
}

// "Quorvane" = 51 75 6F 72 76 61 6E 65.
constexpr rangee rangees[] = {
    {octets(0xA7, 'Q', 'u', 'o', 'r', 'v', 'a', 'n'), encodage::windows_latin1, 9, code_bom_aucun},
    {octets(0xC2, 0xA7, 'Q', 'u', 'o', 'r', 'v', 'a'), encodage::utf8, 10, code_bom_aucun},
    {octets(0xEF, 0xBB, 0xBF, 0xC2, 0xA7, 'Q', 'u', 'o'), encodage::utf8, 13, code_bom_utf8},
    {octets(0xFF, 0xFE, 0xA7, 0, 'Q', 0, 'u', 0), encodage::utf16le, 20, code_bom_utf16le},
    {octets(0xA7, 0, 'Q', 0, 'u', 0, 'o', 0), encodage::utf16le, 18, code_bom_aucun},
    {octets(0xFE, 0xFF, 0, 0xA7, 0, 'Q', 0, 'u'), encodage::utf16be, 20, code_bom_utf16be},
    {octets(0, 0xA7, 0, 'Q', 0, 'u', 0, 'o'), encodage::utf16be, 18, code_bom_aucun},
    {octets(0xA4, 'Q', 'u', 'o', 'r', 'v', 'a', 'n'), encodage::macroman, 9, code_bom_aucun},
};
constexpr uint64_t entete_interne = octets('Q', 'u', 'o', 'r', 'v', 'a', 'n', 'e');
constexpr uint64_t entete_xml = octets(0x3C, 0x3F, 0x78, 0x6D, 0x6C, 0x20, 0x76, 0x65);

bool est_utf16(encodage e) { return e == encodage::utf16le || e == encodage::utf16be; }

// One unit at pos in the file's read unit; -1 past the end.
int32_t unite(QByteArrayView o, qsizetype pos, encodage e)
{
    if (est_utf16(e)) {
        if (pos + 2 > o.size())
            return -1;
        const auto a = uint8_t(o[pos]), b = uint8_t(o[pos + 1]);
        return e == encodage::utf16le ? (b << 8 | a) : (a << 8 | b);
    }
    return pos < o.size() ? uint8_t(o[pos]) : -1;
}

} // namespace

int64_t lit_numero_processus(QStringView ligne)
{
    qsizetype i = 0;
    while (i < ligne.size() && (ligne[i] == u' ' || ligne[i] == u'\t'))
        ++i;
    bool negatif = false;
    if (i < ligne.size() && (ligne[i] == u'+' || ligne[i] == u'-'))
        negatif = ligne[i++] == u'-';
    int64_t n = 0;
    bool chiffres = false;
    for (; i < ligne.size() && ligne[i] >= u'0' && ligne[i] <= u'9'; ++i) {
        chiffres = true;
        const int d = ligne[i].unicode() - u'0';
        if (n > (INT64_MAX - d) / 10)
            return negatif ? 0 : -1;
        n = n * 10 + d;
    }
    if (!chiffres || negatif)
        return 0;
    return n;
}

namespace {

// The first eight bytes as one big-endian integer; a shorter file reads as zeros past its end.
uint64_t huit_premiers_octets(QByteArrayView o)
{
    uint8_t tete[8] = {};
    for (qsizetype i = 0; i < 8 && i < o.size(); ++i)
        tete[i] = uint8_t(o[i]);
    return qFromBigEndian<uint64_t>(tete);
}

// The instructions header that the first eight bytes are, if any.
const rangee* rangee_de(uint64_t entete)
{
    for (const rangee& r : rangees)
        if (r.entete == entete)
            return &r;
    return nullptr;
}

// A file without an instructions header: an internal command, a state file, zeros or unknown.
genre_fichier autre_genre(QByteArrayView o, uint64_t entete)
{
    if (entete == entete_interne)
        return genre_fichier::interne;
    if (entete == entete_xml) {
        const QString mot = o.size() >= 47 ? QString::fromLatin1(o.sliced(39, 8)) : QString();
        return mot.compare(QLatin1String("quorvane"), Qt::CaseInsensitive) == 0 ? genre_fichier::etat
                                                                                : genre_fichier::non_reconnu;
    }
    return entete == 0 ? genre_fichier::zeros : genre_fichier::non_reconnu;
}

// The command of an internal instruction file and its argument.
void lit_commande(QByteArrayView o, analyse_instructions& a)
{
    uint8_t c[4] = {};
    for (qsizetype i = 0; i < 4 && 8 + i < o.size(); ++i)
        c[i] = uint8_t(o[8 + i]);
    a.commande = qFromBigEndian<uint32_t>(c);
    if (o.size() > 12)
        a.argument = plateforme::decode(o.sliced(12), encodage::utf8);
}

// The first end of line, right after the header, fixes the separator; `pos` goes past it.
// False, with the issue set, when there is none the encoding can hold.
bool lit_separateur(QByteArrayView o, const rangee& r, qsizetype& pos, analyse_instructions& a)
{
    const qsizetype pas = est_utf16(r.enc) ? 2 : 1;
    int32_t c = unite(o, pos, r.enc);
    if (r.enc == encodage::utf8 && c == 0xE2 && pos + 3 <= o.size() && uint8_t(o[pos + 1]) == 0x80
        && (uint8_t(o[pos + 2]) == 0xA8 || uint8_t(o[pos + 2]) == 0xA9)) {
        c = uint8_t(o[pos + 2]) == 0xA8 ? 0x2028 : 0x2029;
        pos += 3;
    } else {
        pos += pas;
    }
    if (c == '\n' || (c == 0x2028 || c == 0x2029)) {
        if ((c == 0x2028 || c == 0x2029) && (r.enc == encodage::windows_latin1 || r.enc == encodage::macroman)) {
            a.issue = issue_lecture::pas_de_fin_de_ligne;
            return false;
        }
        a.separateur = QChar(char16_t(c));
    } else if (c == '\r') {
        if (unite(o, pos, r.enc) == '\n') {
            a.separateur = QStringLiteral("\r\n");
            pos += pas;
        } else {
            a.separateur = QStringLiteral("\r");
        }
    } else {
        a.issue = issue_lecture::pas_de_fin_de_ligne;
        return false;
    }
    return true;
}

// Where the line from `depuis` ends, and in `fin` where the next one begins (-1, and the end of
// the file, when no separator follows). With "\r\n" a lone CR or LF ends a line too.
qsizetype coupure_ligne(QByteArrayView o, const rangee& r, const QString& separateur, qsizetype depuis,
                        qsizetype& fin)
{
    const qsizetype pas = est_utf16(r.enc) ? 2 : 1;
    const bool crlf = separateur == QLatin1String("\r\n");
    const char16_t sep = separateur.at(0).unicode();
    for (qsizetype i = depuis; i < o.size(); i += pas) {
        const int32_t u = unite(o, i, r.enc);
        if (u < 0)
            break;
        if (crlf) {
            if (u == '\n') {
                fin = i + pas;
                return i;
            }
            if (u == '\r') {
                fin = unite(o, i + pas, r.enc) == '\n' ? i + 2 * pas : i + pas;
                return i;
            }
        } else if (r.enc == encodage::utf8 && sep >= 0x80) {
            if (u == 0xE2 && i + 3 <= o.size() && uint8_t(o[i + 1]) == 0x80
                && uint8_t(o[i + 2]) == (sep == 0x2028 ? 0xA8 : 0xA9)) {
                fin = i + 3;
                return i;
            }
        } else if (u == sep) {
            fin = i + pas;
            return i;
        }
    }
    fin = -1;
    return o.size();
}

// Line 0 (the process number) and line 1 (the parameter) end at their first breaks; the data
// begin after the second.
void lit_numero_et_parametre(QByteArrayView o, const rangee& r, qsizetype pos, analyse_instructions& a)
{
    pos = qMin(pos, o.size());
    qsizetype fin0 = -1;
    const qsizetype c0 = coupure_ligne(o, r, a.separateur, pos, fin0);
    const QByteArrayView ligne0 = o.sliced(pos, c0 - pos);
    const QString texte0 = plateforme::decode(ligne0, r.enc);
    a.numero = lit_numero_processus(texte0);
    if (a.numero < 1 || a.numero > numero_processus_maximum) {
        a.issue = issue_lecture::numero_incorrect;
        return;
    }
    qsizetype fin1 = -1;
    const qsizetype c1 = fin0 < 0 ? o.size() : coupure_ligne(o, r, a.separateur, fin0, fin1);
    if (fin0 < 0 || fin1 < 0) {
        a.issue = issue_lecture::tronque;
        return;
    }
    a.parametre = plateforme::decode(o.sliced(fin0, c1 - fin0), r.enc);
    a.debut_donnees = fin1;
}

} // namespace

genre_fichier genre_du_fichier(QByteArrayView o)
{
    const uint64_t entete = huit_premiers_octets(o);
    return rangee_de(entete) ? genre_fichier::instructions : autre_genre(o, entete);
}

// Stages: the header's kind, the separator, then the process number and the parameter.
analyse_instructions analyse_entete_instructions(QByteArrayView o)
{
    analyse_instructions a;
    const uint64_t entete = huit_premiers_octets(o);
    const rangee* r = rangee_de(entete);
    if (!r) {
        a.genre = autre_genre(o, entete);
        if (a.genre == genre_fichier::interne)
            lit_commande(o, a);
        return a;
    }
    a.genre = genre_fichier::instructions;
    a.encodage = r->enc;
    a.code_bom = r->code_bom;
    a.longueur_entete = r->longueur;
    qsizetype pos = r->longueur;
    if (lit_separateur(o, *r, pos, a))
        lit_numero_et_parametre(o, *r, pos, a);
    return a;
}

QByteArray marque_de_code(code_marque code_bom)
{
    switch (code_bom) {
    case code_bom_utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case code_bom_utf16le: return QByteArray("\xFF\xFE", 2);
    case code_bom_utf16be: return QByteArray("\xFE\xFF", 2);
    default: return {};
    }
}

QByteArray compose_instructions(plateforme::codage_texte codage, const QString& separateur,
                                const QString& numero, const QString& parametre,
                                const QStringList& donnees)
{
    const QString texte = QString(QChar(0x00A7)) + QStringLiteral("Quorvane") + separateur + numero
        + separateur + parametre + separateur + donnees.join(separateur);
    return plateforme::encode(texte, codage);
}

transcription_bibliotheque::reglages_lot reglages_du_parametre(const QString& parametre, bool macroman)
{
    transcription_bibliotheque::reglages_lot r;
    r.macroman = macroman;
    const auto p = lit_parametre_transcription(parametre);
    r.parametre_valide = p.has_value();
    if (p) {
        r.numero_codage = p->numero_codage;
        r.reserves = p->reserves;
        r.controle = p->nb_car_controle;
        r.chaine_speciale = p->chaine_speciale;
    }
    return r;
}

bool ecrit_resultat_en_flux(const QString& chemin, const analyse_instructions& a,
                            const transcription_bibliotheque::lecteur_lot& lire,
                            const std::atomic<bool>* arret, bool synchronise)
{
    namespace tb = transcription_bibliotheque;
    plateforme::fichiers::ecriture_atomique f;
    // Read by clients, written by the server alone.
    if (f.ouvre(chemin, 0644) != 0 || f.ecrit(marque_de_code(a.code_bom)) != 0)
        return false;
    const tb::issue_lot i = tb::transcrit_flux(
        reglages_du_parametre(a.parametre, a.encodage == encodage::macroman), a.encodage, a.separateur, lire,
        {a.encodage, a.separateur}, [&](QByteArrayView octets) { return f.ecrit(octets) == 0; }, arret);
    return i == tb::issue_lot::fait && f.termine(synchronise) == 0;
}

} // namespace serveur
