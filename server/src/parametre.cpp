#include "quorvane/server/parametre.h"

#include "quorvane/transcription/codages.h"
#include "quorvane/transcription/transcription.h"

#include <mutex>

namespace serveur {
namespace {

int chiffre(QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; }

std::mutex verrou_source;
std::function<options_transcription()> source_options;

} // namespace

std::optional<parametre_transcription> lit_parametre_transcription(QStringView texte)
{
    if (texte.size() < 5 || texte[0] != u'P')
        return std::nullopt;
    const int dizaines = chiffre(texte[1]), unites = chiffre(texte[2]);
    if (dizaines < 0 || unites < 0)
        return std::nullopt;
    const int codage = dizaines * 10 + unites;
    if (!transcription_bibliotheque::codage(codage))
        return std::nullopt;
    if (texte[3] != u'0' && texte[3] != u'1')
        return std::nullopt;
    const int controle = chiffre(texte[4]);
    if (controle < 0)
        return std::nullopt;
    parametre_transcription p;
    p.numero_codage = codage;
    p.reserves = texte[3] == u'1';
    p.nb_car_controle = controle;
    p.chaine_speciale = texte.mid(5).toString();
    return p;
}

QString serveur_parametre_transcription(int64_t numero_codage, const options_transcription& o)
{
    QString p = QStringLiteral("P") + QStringLiteral("%1").arg(numero_codage, 2, 10, QChar(u'0'));
    p += o.cb_reserves ? u'1' : u'0';
    p += o.cb_controle ? u'1' : u'0';
    return p + chaine_speciale_pour(numero_codage, o);
}

QString chaine_speciale_pour(int64_t numero_codage, const options_transcription& o)
{
    using transcription_bibliotheque::option_speciale;
    const auto* c = transcription_bibliotheque::codage(numero_codage);
    switch (c ? c->option : option_speciale::aucune) {
    case option_speciale::isbn:
        return o.popup_isbn;
    case option_speciale::start_stop_codabar:
        return o.popup_start_stop == start_stop::sans_legende ? o.popup_start_stop_codabar.toLower()
                                                               : o.popup_start_stop_codabar;
    case option_speciale::start_stop_code39:
        return o.popup_start_stop == start_stop::sans_legende ? QStringLiteral("#") : QStringLiteral("*");
    case option_speciale::pzn:
        return o.popup_pzn;
    case option_speciale::aucune:
        break;
    }
    return {};
}

void definit_source_options(std::function<options_transcription()> source)
{
    std::lock_guard l(verrou_source);
    source_options = std::move(source);
}

QString serveur_parametre_transcription()
{
    // The source is called outside the lock: one that hands the reading to the main thread
    // must not block a main thread that installs a source or asks at the same moment.
    std::function<options_transcription()> source;
    {
        std::lock_guard l(verrou_source);
        source = source_options;
    }
    const options_transcription o = source ? source() : options_transcription{};
    return serveur_parametre_transcription(transcription_partage::numero_codage_appli.load(), o);
}

} // namespace serveur
