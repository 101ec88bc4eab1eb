#include "quorvane/files/ecrivain.h"
#include "textes_fichiers.h"



using ArrayPartageStream::protection_guillemets;
using ArrayPartageStream::type_mot;

namespace {

constexpr qsizetype seuil_ecriture = 64 * 1024;

} // namespace

ArrayOutputStream::ArrayOutputStream(const QString& fichier, plateforme::codage_texte codage_choisi,
                                     std::int64_t delimiteur, const QString& fin,
                                     protection_guillemets mode)
    : demande_operateur_protection(mode)
    , fin_ligne(fin)
    , memo_fi(fichier)
{
    delimiteur_code = delimiteur >= 0 && delimiteur <= 0x10FFFF ? char32_t(delimiteur) : 0;
    delimiteur_chaine = QString::fromUcs4(&delimiteur_code, 1);

    codage = codage_choisi.enc;
    const bool marque = codage_choisi.bom;

    // Written beside under a hidden name and renamed at Close: a failed write (a full disk)
    // leaves whatever had the file's name as it was. A replaced file keeps its permissions.
    auto f = std::make_unique<plateforme::fichiers::ecriture_atomique>();
    if ((cause = f->ouvre(fichier, 0666, true)) != 0) {
        erreur = true;
        return;
    }
    if (marque)
        tampon = plateforme::marque_ordre(codage);
    tos = std::move(f);
}

ArrayOutputStream::~ArrayOutputStream()
{
    if (tos)
        Close();
}

QString ArrayOutputStream::texte_erreur_guillemets()
{
    return textes_fichiers::texte(textes_fichiers::guillemets_necessaires);
}

bool ArrayOutputStream::vide_tampon()
{
    if (!tos) {
        erreur = true;
        return false;
    }
    if (tampon.isEmpty())
        return true;
    const int e = tos->ecrit(tampon);
    tampon.resize(0);   // keeps its room for the next records
    if (e != 0) {
        if (!cause)
            cause = e;
        erreur = true;
        return false;
    }
    return true;
}

void ArrayOutputStream::ecrit()
{
    if (!tos) {
        erreur = true;
        return;
    }
    plateforme::encode_a_la_suite(QStringView(ligne.data(), qsizetype(ligne.size())), codage, tampon);
    if (tampon.size() >= seuil_ecriture)
        vide_tampon();
}

void ArrayOutputStream::Close()
{
    if (!tos) {
        erreur = true;
        return;
    }
    vide_tampon();
    if (const int e = tos->termine(true)) {
        if (!cause)
            cause = e;
        erreur = true;
    }
    tos.reset();
}

void ArrayOutputStream::Abandonne()
{
    if (!tos)
        return;
    tos->abandonne();
    tos.reset();
}

void ArrayOutputStream::separe()
{
    if (ecriture_commencee)
        ligne.append(reinterpret_cast<const char16_t*>(fin_ligne.utf16()), std::size_t(fin_ligne.size()));
    else
        ecriture_commencee = true;
}

void ArrayOutputStream::WriteFinLigne()
{
    if (!tos) {
        erreur = true;
        return;
    }
    ligne.clear();
    separe();
    if (!ligne.empty())
        ecrit();
}

std::int64_t ArrayOutputStream::WriteArray(QStringList& champs, const QList<type_mot>& types)
{
    // Checked before anything is written, so that a refused record leaves no stray line end.
    if (!tos || types.size() < champs.size()) {
        erreur = true;
        return 0;
    }
    ligne.clear();   // keeps its room for the next records
    separe();

    const auto mode = demande_operateur_protection;
    std::int64_t premier_remplace = 0;
    for (qsizetype i = 0; i < champs.size(); ++i) {
        QString& champ = champs[i];
        const type_mot t = types[i];
        bool remplace = false;
        switch (mode) {
        case protection_guillemets::jamais:
            if (t == type_mot::simple_avec_delimiteur || t == type_mot::guillemets_necessaires)
                remplace = true;
            else if (t != type_mot::vierge && t != type_mot::simple && t != type_mot::entre_guillemets)
                remplace = quotes_necessaires(champ);
            break;
        case protection_guillemets::idem_origine:
        case protection_guillemets::si_necessaire:
            if (t == type_mot::vierge || t == type_mot::simple)
                break;
            if (t == type_mot::entre_guillemets) {
                if (mode == protection_guillemets::idem_origine)
                    champ = ajoute_quotes_inconditionnellement(champ);
            } else if (t == type_mot::simple_avec_delimiteur || t == type_mot::guillemets_necessaires) {
                champ = ajoute_quotes_inconditionnellement(champ);
            } else {
                champ = ajoute_quotes_si_necessaire(champ);
            }
            break;
        default:
            // "ever": every field is enclosed below, so its quotes are doubled here, whatever
            // its kind (a plain field may hold a quote read as data).
            champ = ajoute_quotes_internes_si_necessaire(champ);
            break;
        }
        if (remplace) {
            champ = texte_erreur_guillemets();
            if (premier_remplace == 0)
                premier_remplace = i + 1;
        }
    }

    const auto ajoute = [this](const QString& t) {
        ligne.append(reinterpret_cast<const char16_t*>(t.utf16()), std::size_t(t.size()));
    };
    const bool encadre = mode == protection_guillemets::toujours;
    if (encadre)
        ligne.push_back(u'"');
    for (qsizetype i = 0; i < champs.size(); ++i) {
        if (i > 0) {
            if (encadre)
                ligne.push_back(u'"');
            ajoute(delimiteur_chaine);
            if (encadre)
                ligne.push_back(u'"');
        }
        ajoute(champs[i]);
    }
    if (encadre)
        ligne.push_back(u'"');
    ecrit();
    return mode == protection_guillemets::jamais ? premier_remplace : 0;
}

bool ArrayOutputStream::quotes_necessaires(const QString& texte) const
{
    return ArrayPartageStream::demande_guillemets(texte, std::u32string_view(&delimiteur_code, 1));
}

QString ArrayOutputStream::ajoute_quotes_si_necessaire(const QString& texte) const
{
    if (texte.isEmpty())
        return texte;
    if (!texte.contains(QLatin1Char('"')) && !quotes_necessaires(texte))
        return texte;
    return ajoute_quotes_inconditionnellement(texte);
}

QString ArrayOutputStream::ajoute_quotes_inconditionnellement(const QString& texte)
{
    return ArrayPartageStream::double_guillemets(texte, true);
}

QString ArrayOutputStream::ajoute_quotes_internes_si_necessaire(const QString& texte)
{
    return ArrayPartageStream::double_guillemets(texte, false);
}
