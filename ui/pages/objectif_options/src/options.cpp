#include "quorvane/ui/pages/objectif_options/options.h"

#include "quorvane/platform/fins_ligne.h"

#include <algorithm>

namespace objectif_options {
namespace {

using transcription_bibliotheque::option_speciale;

option_speciale option_de(int64_t c)
{
    const auto* info = transcription_bibliotheque::codage(c);
    return info ? info->option : option_speciale::aucune;
}

bool fait(int64_t c, bool transcription_bibliotheque::info_codage::*f)
{
    return transcription_bibliotheque::fait_du_codage(c, f);
}
using transcription_bibliotheque::info_codage;

// The caption of the row of `lignes` tagged `etiquette` (empty when none is).
QString texte_de(const std::vector<ligne_popup>& lignes, const QString& etiquette)
{
    for (const ligne_popup& l : lignes)
        if (l.etiquette == etiquette)
            return l.texte;
    return {};
}

// The text of the start/stop row that stands for `s`.
QString texte_start_stop(serveur::start_stop s)
{
    for (const ligne_start_stop& l : lignes_start_stop())
        if (l.valeur == s)
            return l.texte;
    return {};
}

} // namespace

std::vector<ligne_start_stop> lignes_start_stop()
{
    return {{QStringLiteral("with caption"), serveur::start_stop::avec_legende},
            {QStringLiteral("without caption"), serveur::start_stop::sans_legende}};
}

QStringList lignes_start_stop_codabar()
{
    QStringList l;
    for (QChar a : QStringLiteral("ABCD"))
        for (QChar b : QStringLiteral("ABCD"))
            l << QString(a) + b;
    return l;
}

std::vector<ligne_popup> lignes_isbn()
{
    return {{QStringLiteral("978 by default"), QStringLiteral("978")},
            {QStringLiteral("979 by default"), QStringLiteral("979")},
            {QStringLiteral("required input"), QString()}};
}

std::vector<ligne_popup> lignes_pzn()
{
    return {{QStringLiteral("PZN7 (until 12/31/2012)"), QStringLiteral("7")},
            {QStringLiteral("PZN8 (from 1/1/2013)"), QStringLiteral("8")}};
}

std::vector<ligne_popup> lignes_fins_ligne()
{
    std::vector<ligne_popup> l{{QStringLiteral("prohibited"), QString()},
                               {QStringLiteral("to remove"), QString(QChar(0))}};
    // Then the platform's ends of line made of control characters (LF, CR, CR LF), the text as
    // tag: the Unicode separators are not ends of line these codings code.
    for (const plateforme::rangee_fin_ligne& f : plateforme::rangees_fin_ligne) {
        const QString texte = QString::fromUtf16(f.texte);
        if (std::all_of(texte.begin(), texte.end(), [](QChar c) { return c.unicode() < 0x20; }))
            l.push_back({QString::fromUtf16(f.libelle), texte});
    }
    return l;
}

// The box is shown for the codings whose check char is a detail only while it is ticked.
bool controle_optionnel(int64_t c)
{
    const auto* info = transcription_bibliotheque::codage(c);
    return info && info->details.controle == transcription_bibliotheque::offre_detail::avec_boite;
}

visibilite visibilite_pour(int64_t c)
{
    visibilite v;
    v.cb_reserves = !fait(c, &info_codage::reserves_imposees);
    v.cb_controle = controle_optionnel(c);
    const option_speciale o = option_de(c);
    v.start_stop = o == option_speciale::start_stop_code39 || o == option_speciale::start_stop_codabar;
    v.start_stop_codabar = o == option_speciale::start_stop_codabar;
    v.isbn = o == option_speciale::isbn;
    v.fins_ligne = fait(c, &info_codage::fins_ligne);
    v.pzn = o == option_speciale::pzn;
    // None of the page's controls applies to the coding.
    v.sans_detail = !v.cb_reserves && !v.cb_controle && !v.start_stop && !v.isbn && !v.fins_ligne && !v.pzn;
    return v;
}

transcription_partage::saisies_operateur saisies_pour(int64_t c, const etat_options& e)
{
    transcription_partage::saisies_operateur s;
    s.reserves = e.cb_reserves;
    s.controle = e.cb_controle && controle_optionnel(c);
    s.chaine_speciale = serveur::chaine_speciale_pour(c, options_serveur_pour(c, e));
    return s;
}

serveur::options_transcription options_serveur_pour(int64_t c, const etat_options& e)
{
    serveur::options_transcription o;
    o.cb_reserves = e.cb_reserves;
    o.cb_controle = e.cb_controle && controle_optionnel(c);
    o.popup_start_stop = e.popup_start_stop;
    o.popup_start_stop_codabar = e.popup_start_stop_codabar;
    o.popup_pzn = e.popup_pzn;
    o.popup_isbn = e.popup_isbn;
    return o;
}

mentions_objectif construit_mentions(int64_t c, const QString& nom_codage, const etat_options& e,
                                     const QString& eol)
{
    QString l1 = QStringLiteral("Coding ") + nom_codage;
    if (option_de(c) == option_speciale::pzn)
        l1 += e.popup_pzn;
    QString l2;
    if (fait(c, &info_codage::reserves_imposees))
        l2 = QStringLiteral("with quiet zones required by the coding");
    else
        l2 = e.cb_reserves ? QStringLiteral("with quiet zones") : QStringLiteral("without quiet zones");
    QString l3;
    const auto* info = transcription_bibliotheque::codage(c);
    if (info && !info->sortie_controle && !info->controle_interne)
        l3 = QStringLiteral("without check char");
    else if (controle_optionnel(c))
        l3 = e.cb_controle ? QStringLiteral("with adding of an exteriorized check char")
                           : QStringLiteral("without adding of an exteriorized check char");
    else if (info && info->controle_interne)
        l3 = QStringLiteral("with adding of an internalized check char");
    else
        l3 = QStringLiteral("with adding or verification of an exteriorized check char");
    const QString trois = l1 + eol + l2 + eol + l3;

    mentions_objectif m;
    m.saisi = trois;
    const QString fins = QStringLiteral("line endings: ");
    const QString start_stop = texte_start_stop(e.popup_start_stop);
    if (fait(c, &info_codage::fins_ligne)) {
        m.ascii = trois + eol + fins + QString::fromUtf8("ascii char or special syntax §13 and §10");
        m.syntaxe = trois + eol + fins + QString::fromUtf8("special syntax §13 and §10");
        m.saisi += eol + fins + texte_de(lignes_fins_ligne(), e.popup_fins_ligne);
    }
    switch (option_de(c)) {
    case option_speciale::start_stop_code39:
        m.saisi += eol + QStringLiteral("with start and stop ") + start_stop;
        break;
    case option_speciale::start_stop_codabar:
        m.saisi += eol + QStringLiteral("with start ") + e.popup_start_stop_codabar.left(1)
                   + QStringLiteral(" and stop ") + e.popup_start_stop_codabar.right(1) + u' ' + start_stop;
        break;
    case option_speciale::isbn: {
        // A row without a header to add leaves the header to the data.
        m.saisi += eol + QStringLiteral("with control of the header")
                   + (e.popup_isbn.isEmpty() ? QStringLiteral(" with") : QStringLiteral(" or addition of the header"))
                   + u' ' + texte_de(lignes_isbn(), e.popup_isbn);
        break;
    }
    default:
        break;
    }
    if (m.ascii.isEmpty()) {
        m.ascii = m.saisi;
        m.syntaxe = m.saisi;
    }
    return m;
}

rangees_details rangees_pour(const drapeaux_details& d)
{
    static constexpr int creneaux[3] = {10, 65, 120};
    rangees_details r;
    int n = 0;
    if (d.checksum) {
        r.checksum = creneaux[0];
        ++n;
    }
    if (d.reel)
        r.reel = creneaux[n++];
    if (d.legende)
        r.legende = creneaux[n++];
    r.notice = n == 0;
    return r;
}

QString note_fins_ligne()
{
    return QStringList{
        QStringLiteral("The choice of line ends simultaneously addresses two questions:"),
        QStringLiteral("- are they allowed in the information to code?"),
        QStringLiteral("- by what ascii char(s) they must be represented in the barcode?"),
        QString(),
        QStringLiteral("The answer to herein applies only to both functions:"),
        QStringLiteral("- create a single barcode;"),
        QStringLiteral("- transcribe a column."),
        QString(),
        QStringLiteral("In the \"transcribe a file\" function, line endings can be introduced into the "
                       "information to be encoded in two ways:"),
        QStringLiteral("- by the character ascii(13) and/or ascii(10), in CSV format protected by quotes;"),
        QString::fromUtf8("- by the symbolic expression §13 and/or §10."),
        QString(),
        QString::fromUtf8("In the \"create a file\" or \"transcribe from another software\" functions, "
                          "are only accepted §13 and/or §10 symbolic expressions."),
    }.join(u'\n');
}

} // namespace objectif_options
