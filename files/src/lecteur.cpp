#include "quorvane/files/lecteur.h"
#include "quorvane/files/questions.h"
#include "textes_fichiers.h"

#include "quorvane/core/bibliotheque.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

using ArrayPartageStream::type_mot;

namespace {

constexpr qint64 taille_morceau = 64 * 1024;
constexpr std::int64_t caracteres_par_question = 10000;
constexpr char16_t guillemet = u'"';
constexpr char16_t lf = 10;
constexpr char16_t cr = 13;
constexpr char16_t tab = 9;
constexpr char16_t sep_ligne = 0x2028;
constexpr char16_t sep_paragraphe = 0x2029;

bool fin_de_ligne_cr(char16_t c) { return c == cr || c == sep_ligne || c == sep_paragraphe; }

} // namespace

ArrayInputStream::ArrayInputStream(const QString& fichier, plateforme::encodage codage_choisi,
                                   std::int64_t delimiteur_entree, std::int64_t delimiteur_sortie,
                                   interlocuteur_annuler_poursuivre* jauge)
    : delimiteur_entree_valeur(delimiteur_entree)
    , delimiteur_sortie_valeur(delimiteur_sortie)
    , jauge_thread_pointeur(jauge)
{
    auto f = std::make_unique<QFile>(fichier);
    if (!f->open(QIODevice::ReadOnly)) {
        erreur = true;
        return;
    }
    const qint64 taille = f->size();
    nb_octets_total = taille > 0 ? static_cast<std::uint64_t>(taille) : 0;

    // A byte-order mark, looked for only in files longer than 2 bytes, wins over the choice.
    bool marque = false;
    qint64 longueur_marque = 0;
    if (taille > 2) {
        const QByteArray debut = f->peek(3);
        if (debut.startsWith("\xEF\xBB\xBF")) {
            codage = plateforme::encodage::utf8;
            longueur_marque = 3;
            marque = true;
        } else if (debut.startsWith("\xFE\xFF")) {
            codage = plateforme::encodage::utf16be;
            longueur_marque = 2;
            marque = true;
        } else if (debut.startsWith("\xFF\xFE")) {
            codage = plateforme::encodage::utf16le;
            longueur_marque = 2;
            marque = true;
        }
    }
    if (!marque)
        codage = codage_choisi;
    nb_octets_par_caractere = (codage == plateforme::encodage::utf16le
                               || codage == plateforme::encodage::utf16be) ? 2 : 1;
    sens_utf16_correct = codage != plateforme::encodage::utf16be;
    if (longueur_marque > 0 && !f->seek(longueur_marque))
        erreur = true;
    debut_morceau = static_cast<std::uint64_t>(longueur_marque);
    octets_lus = debut_morceau;
    tis = std::move(f);

    // ASCII characters a field being filled takes as they are: all but those its state acts
    // on (transcription / preview, plain / quoted field).
    for (int sorte = 0; sorte < 2; ++sorte)
        for (int entre = 0; entre < 2; ++entre) {
            auto& t = ordinaires[sorte][entre];
            t.fill(true);
            t[lf] = t[cr] = false;
            if (delimiteur_entree >= 0 && delimiteur_entree < 128)
                t[delimiteur_entree] = false;
            if (sorte == 0 && delimiteur_sortie >= 0 && delimiteur_sortie < 128)
                t[delimiteur_sortie] = false;
            if (sorte == 1)
                t[tab] = false;
            if (entre)
                t[guillemet] = false;
        }
    eol_apercu = bibliotheque::eol(1);
}

ArrayInputStream::~ArrayInputStream() = default;

void ArrayInputStream::Close()
{
    if (!tis)
        return;
    tis->close();
    if (tis->error() != QFileDevice::NoError)
        erreur = true;
    tis.reset();
}

std::int64_t ArrayInputStream::Percent() const
{
    if (EOF_ || nb_octets_total == 0)
        return 100;
    std::uint64_t octets = debut_morceau;
    if (!texte.isEmpty())
        octets += octets_morceau * static_cast<std::uint64_t>(position)
                  / static_cast<std::uint64_t>(texte.size());
    else
        octets += octets_morceau;
    return static_cast<std::int64_t>(std::min<std::uint64_t>(octets, nb_octets_total) * 100
                                     / nb_octets_total);
}

bool ArrayInputStream::remplit()
{
    if (!tis || erreur)
        return false;
    debut_morceau += octets_morceau;
    octets_morceau = 0;
    texte.clear();
    position = 0;
    while (texte.isEmpty()) {
        if (!fin_fichier) {
            const qsizetype deja = brut.size();
            brut.resize(deja + taille_morceau);
            const qint64 lus = tis->read(brut.data() + deja, taille_morceau);
            if (lus < 0) {
                brut.resize(deja);
                erreur = true;
                return false;
            }
            brut.resize(deja + lus);
            octets_lus += static_cast<std::uint64_t>(lus);
            if (lus == 0)
                fin_fichier = true;
        }
        if (brut.isEmpty())
            return false;
        const qsizetype n = fin_fichier ? brut.size() : plateforme::longueur_decodable(brut, codage);
        if (n == 0 && !fin_fichier)
            continue;
        // A lone last byte of a UTF-16 file decodes to U+FFFD, as the server reads it.
        texte = plateforme::decode(QByteArrayView(brut.constData(), n), codage);
        octets_morceau = static_cast<std::uint64_t>(n);
        brut.remove(0, n);
        if (texte.isEmpty()) {
            debut_morceau += octets_morceau;
            octets_morceau = 0;
        }
    }
    return true;
}

inline bool ArrayInputStream::a_la_fin()
{
    return position >= texte.size() && !remplit();
}

QString ArrayInputStream::message_ligne_longue(std::int64_t k)
{
    return QString::number(k * caracteres_par_question) + textes_fichiers::texte(textes_fichiers::ligne_longue);
}

bool ArrayInputStream::demande_poursuivre(std::int64_t k)
{
    const QString message = message_ligne_longue(k);
    if (jauge_thread_pointeur)
        return jauge_thread_pointeur->poursuit(message);
    // "Cancel" stands first (rightmost, default), "Go on" second.
    const bibliotheque::question_boutons<bool> poursuivre{
        .boutons = {{false, textes_fichiers::texte(textes_fichiers::annuler)},
                    {true, textes_fichiers::texte(textes_fichiers::poursuivre)}},
        .sans_choix = false};
    return questions_operateur::proposition_multi_boutons(message, poursuivre);
}

void ArrayInputStream::maj_Nb_colonnes_maxi(std::int64_t n)
{
    if (n > Nb_colonnes_maxi)
        Nb_colonnes_maxi = n;
}

QStringList ArrayInputStream::ReadArray_ListBox()
{
    return lit_enregistrement(sorte_lecture::apercu);
}

QStringList ArrayInputStream::ReadArray_Transcription()
{
    return lit_enregistrement(sorte_lecture::transcription);
}

namespace {
enum class serie { aucune, prise, abandon };
} // namespace

// One record being read: the fields found so far, the state of the field being filled and the
// long-record count. lit_enregistrement's loop is made of the steps below. The preview and the
// transcription split a file alike, with the one state machine below; they differ only in what
// a field shows (ajoute, ajoute_fin_de_ligne) and in the preview keeping an empty line as one
// empty field.
struct ArrayInputStream::lecture {
    lecture(ArrayInputStream& f, sorte_lecture sorte);

    // The field being filled, as text.
    QString termine() const;
    // Closes the field being filled and starts the next one.
    void nouveau_champ();
    // Whether the field being filled takes the code unit `u` as it is.
    bool ordinaire(const std::array<bool, 128>& table, char16_t u) const;
    // Takes at once a run of ordinary characters into the field being filled.
    serie prend_serie_ordinaire();
    // One character that the state of the record acts on, by the state of the field.
    void caractere(char16_t c);
    void hors_champ(char16_t c);
    void champ_simple(char16_t c);
    void champ_entre_guillemets(char16_t c);
    // A character the field keeps; the preview shows a TAB as two no-break spaces.
    void ajoute(char16_t c);
    // A line end inside quotes; the preview shows it as the platform end of line, once for CR LF.
    void ajoute_fin_de_ligne(char16_t c);
    // Counts a character of the record; false when the operator stops the reading.
    bool compte(char16_t c);
    // Long-record question: a wrong encoding or a file that is not delimited text would
    // otherwise be read as one endless record. False when the operator stops the reading.
    bool poursuit();
    // The operator stopped the reading: the fields so far, and the end of the file.
    QStringList abandonne();
    // The record found: an empty line gives no field (one empty field in the preview).
    QStringList termine_enregistrement();

    ArrayInputStream& flux;
    const bool transcription;
    // Code units are compared with the delimiters; a code that no unit can have never matches.
    // The output delimiter matters to the transcription only (the kind of a field).
    const int din;
    const int dout;
    const std::array<std::array<bool, 128>, 2>& tables;
    char16_t& precedente;   // kept from one record to the next
    // The field being filled; its room is kept from one field and one call to the next.
    std::u16string& champ;
    QStringList r;
    type_mot etat = type_mot::vierge;   // the kind of the current field
    bool vide = false;                  // the record is an empty line
    bool fin_enregistrement = false;
    std::int64_t compteur = 0;
    std::int64_t questions = 0;
};

namespace {
constexpr std::u16string_view deux_espaces_insecables = u"\u00A0\u00A0";
int en_unite(std::int64_t v) { return v >= 0 && v <= 0xFFFF ? int(v) : -1; }
} // namespace

ArrayInputStream::lecture::lecture(ArrayInputStream& f, sorte_lecture sorte)
    : flux(f)
    , transcription(sorte == sorte_lecture::transcription)
    , din(en_unite(f.delimiteur_entree_valeur))
    , dout(transcription ? en_unite(f.delimiteur_sortie_valeur) : -1)
    , tables(f.ordinaires[transcription ? 0 : 1])
    , precedente(f.valeur_precedente)
    , champ(f.champ_en_cours)
{
    r.reserve(f.champs_precedents);
    champ.clear();
}

QString ArrayInputStream::lecture::termine() const
{
    return QString(reinterpret_cast<const QChar*>(champ.data()), qsizetype(champ.size()));
}

void ArrayInputStream::lecture::nouveau_champ()
{
    if (transcription) {
        auto& types = flux.Types_mots;
        types[r.size()] = etat;
        r.append(termine());
        if (types.size() <= r.size())
            types.append(type_mot::vierge);
        else
            types[r.size()] = type_mot::vierge;
    } else {
        r.append(termine());
    }
    etat = type_mot::vierge;
    champ.clear();
}

bool ArrayInputStream::lecture::ordinaire(const std::array<bool, 128>& table, char16_t u) const
{
    if (u < 128)
        return table[u];
    return u != sep_ligne && u != sep_paragraphe && int(u) != din && int(u) != dout;
}

serie ArrayInputStream::lecture::prend_serie_ordinaire()
{
    if (etat == type_mot::vierge)
        return serie::aucune;
    const bool entre = etat == type_mot::entre_guillemets || etat == type_mot::guillemets_necessaires;
    const auto& table = tables[entre ? 1 : 0];
    const QString& texte_lu = flux.texte;
    qsizetype& lu = flux.position;
    const char16_t* p = reinterpret_cast<const char16_t*>(texte_lu.constData());
    // No further than the characters left before the question. A pair of surrogates
    // counts once, at its second unit, so the question never splits it; the run may
    // then stop short of the question and the next one goes on.
    const qsizetype n = std::min(texte_lu.size(), lu + (caracteres_par_question - compteur));
    qsizetype i = lu;
    bool hors_ascii = false;
    for (; i < n; ++i) {
        const char16_t u = p[i];
        if (u < 128) {
            if (!table[u])
                break;
        } else {
            if (!ordinaire(table, u))
                break;
            hors_ascii = true;
        }
    }
    if (i == lu)
        return serie::aucune;
    qsizetype compte = i - lu;
    if (hors_ascii)
        for (qsizetype k = lu; k < i; ++k)
            compte -= QChar::isHighSurrogate(p[k]);
    champ.append(p + lu, std::size_t(i - lu));
    lu = i;
    precedente = 0;
    compteur += compte;
    if (compteur == caracteres_par_question && !poursuit())
        return serie::abandon;
    return serie::prise;
}

inline void ArrayInputStream::lecture::ajoute(char16_t c)
{
    if (!transcription && c == tab)
        champ.append(deux_espaces_insecables);
    else
        champ.push_back(c);
}

inline void ArrayInputStream::lecture::ajoute_fin_de_ligne(char16_t c)
{
    if (transcription) {
        champ.push_back(c);
    } else if (c != lf || precedente != cr) {
        const QString& eol = flux.eol_apercu;
        champ.append(reinterpret_cast<const char16_t*>(eol.utf16()), std::size_t(eol.size()));
    }
}

void ArrayInputStream::lecture::caractere(char16_t c)
{
    switch (etat) {
    case type_mot::vierge:
        hors_champ(c);
        break;
    case type_mot::simple:
    case type_mot::simple_avec_delimiteur:
        champ_simple(c);
        break;
    default:   // entre_guillemets, guillemets_necessaires
        champ_entre_guillemets(c);
        break;
    }
}

// Before the first character of a field.
void ArrayInputStream::lecture::hors_champ(char16_t c)
{
    if (c == guillemet) {
        etat = type_mot::entre_guillemets;
        precedente = 0;
    } else if (int(c) == din) {
        etat = type_mot::simple;
        nouveau_champ();
        precedente = 0;
    } else if (c == lf) {
        // The LF of a CR LF pair ends nothing more.
        if (precedente != cr) {
            fin_enregistrement = true;
            vide = r.isEmpty();
        }
        precedente = 0;
    } else if (fin_de_ligne_cr(c)) {
        fin_enregistrement = true;
        vide = r.isEmpty();
        precedente = cr;
    } else {
        etat = type_mot::simple;
        ajoute(c);
        precedente = 0;
    }
}

// A field without quotes: a delimiter ends it, a line end ends the record.
void ArrayInputStream::lecture::champ_simple(char16_t c)
{
    if (int(c) == din) {
        nouveau_champ();
        precedente = 0;
    } else if (int(c) == dout) {
        champ.push_back(c);
        etat = type_mot::simple_avec_delimiteur;
        precedente = 0;
    } else if (c == lf) {
        fin_enregistrement = true;
        precedente = 0;
    } else if (fin_de_ligne_cr(c)) {
        fin_enregistrement = true;
        precedente = cr;
    } else {
        ajoute(c);
        precedente = 0;
    }
}

// A field opened by a quote: a delimiter or a line end right after a quote closes it; a doubled
// quote is one quote of the data.
void ArrayInputStream::lecture::champ_entre_guillemets(char16_t c)
{
    const bool apres_guillemet = precedente == guillemet;
    if (c == guillemet) {
        if (apres_guillemet) {
            champ.push_back(guillemet);
            etat = type_mot::guillemets_necessaires;
            precedente = 0;
        } else {
            precedente = guillemet;
        }
    } else if (int(c) == din) {
        if (apres_guillemet) {
            nouveau_champ();
        } else {
            ajoute(c);
            if (din == dout)
                etat = type_mot::guillemets_necessaires;
        }
        precedente = 0;
    } else if (int(c) == dout) {
        champ.push_back(c);
        etat = type_mot::guillemets_necessaires;
        precedente = 0;
    } else if (c == lf || fin_de_ligne_cr(c)) {
        if (apres_guillemet) {
            fin_enregistrement = true;
        } else {
            ajoute_fin_de_ligne(c);
            etat = type_mot::guillemets_necessaires;
        }
        precedente = c == lf ? 0 : c;
    } else {
        ajoute(c);
        precedente = 0;
    }
}

bool ArrayInputStream::lecture::compte(char16_t c)
{
    return fin_enregistrement || QChar::isHighSurrogate(c) || ++compteur != caracteres_par_question
           || poursuit();
}

bool ArrayInputStream::lecture::poursuit()
{
    if (flux.demande_poursuivre(++questions)) {
        compteur = 0;
        return true;
    }
    return false;
}

QStringList ArrayInputStream::lecture::abandonne()
{
    if (transcription)
        flux.Types_mots[r.size()] = etat;
    r.append(termine());
    flux.EOF_ = true;
    return r;
}

QStringList ArrayInputStream::lecture::termine_enregistrement()
{
    flux.EOF_ = !fin_enregistrement;
    if (vide && transcription) {
        r.clear();
    } else {
        if (transcription)
            flux.Types_mots[r.size()] = etat;
        r.append(termine());
        flux.champs_precedents = r.size();
    }
    if (!transcription)
        flux.maj_Nb_colonnes_maxi(r.size());
    return r;
}

QStringList ArrayInputStream::lit_enregistrement(sorte_lecture sorte)
{
    if (!tis) {
        erreur = true;
        return {};
    }
    lecture l(*this, sorte);
    if (l.transcription)
        Types_mots[0] = type_mot::vierge;
    if (a_la_fin()) {
        if (erreur)
            return {};
        EOF_ = true;
        return l.r;
    }
    while (!l.fin_enregistrement && !a_la_fin()) {
        const serie s = l.prend_serie_ordinaire();
        if (s == serie::abandon)
            return l.abandonne();
        if (s == serie::prise)
            continue;
        const char16_t c = texte.at(position++).unicode();
        l.caractere(c);
        if (!l.compte(c))
            return l.abandonne();
    }
    if (erreur)
        return {};
    return l.termine_enregistrement();
}
