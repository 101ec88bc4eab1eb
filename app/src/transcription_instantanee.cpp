#include "quorvane/app/transcription_instantanee.h"
#include "textes_app.h"

#include "quorvane/app/ligne_commande.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/platform/fins_ligne.h"
#include "quorvane/server/instructions.h"
#include "quorvane/transcription/transcription.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <cmath>

namespace app {
namespace {

constexpr int64_t numero_maximum = 999999999;

// Why a request is refused before any transcription, in the order the checks run.
enum class refus_requete { aucun, nombre_mots, codage, fin_ligne, parametre };

// The leading numeric part of a word, truncated toward zero; nullopt when out of range.
std::optional<int64_t> numero_processus(const QString& mot)
{
    static const QRegularExpression nombre(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto m = nombre.match(mot);
    if (!m.hasMatch())
        return int64_t{0};
    bool ok = false;
    const double v = m.captured(0).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > double(numero_maximum) + 1)
        return std::nullopt;
    return static_cast<int64_t>(std::trunc(v));
}

} // namespace

QString decode_mot_donnee(const QString& mot)
{
    QString r = mot;
    r.replace(QString::fromUtf16(u"\u00A732"), QStringLiteral(" "));
    r.replace(QString::fromUtf16(u"\u00A734"), QStringLiteral("\""));
    return r;
}

requete_instantanee lc_prepare_requete(const QStringList& mots)
{
    requete_instantanee r;
    refus_requete erreur = refus_requete::aucun;
    qsizetype indice_parametre = 0;

    const QString& premier = mots.value(0);
    if (egal(premier, QStringLiteral("-f"))) {
        r.canal = requete_instantanee::voie::fichier;
        const auto n = numero_processus(mots.value(1));
        if (!n || *n < 1 || *n > numero_maximum) {
            r.rapport = lc_compose_message_erreur(mots);
            return r;
        }
        r.numero = *n;
        indice_parametre = 4;
        if (mots.size() < 5)
            erreur = refus_requete::nombre_mots;
    } else if (egal(premier, QStringLiteral("-s"))) {
        r.canal = requete_instantanee::voie::sortie;
        indice_parametre = 3;
        if (mots.size() < 4)
            erreur = refus_requete::nombre_mots;
    } else if (egal(premier, QStringLiteral("-c"))) {
        r.canal = requete_instantanee::voie::presse_papiers;
        indice_parametre = 1;
        r.codage = {plateforme::encodage::utf8, false};
        r.codage_choisi = true;
        r.separateur = bibliotheque::eol(1);
    } else {
        r.rapport = lc_compose_message_erreur(mots);
        return r;
    }
    // Refused for its word count, a request has no data word: its report shows every word.
    r.indice_donnees = erreur == refus_requete::nombre_mots ? mots.size() - 1 : indice_parametre + 1;

    if (r.canal != requete_instantanee::voie::presse_papiers && erreur == refus_requete::aucun) {
        const auto c = plateforme::codage_depuis_code(mots.value(indice_parametre - 2), Qt::CaseInsensitive);
        if (!c) {
            erreur = refus_requete::codage;
        } else {
            r.codage = *c;
            r.codage_choisi = true;
            const auto fin = plateforme::fin_ligne_de_etiquette(mots.value(indice_parametre - 1));
            r.separateur = fin.value_or(QString());
            if (!fin)
                erreur = refus_requete::fin_ligne;
        }
    }

    if (erreur == refus_requete::aucun) {
        // The leading "P" is accepted in lower case too. The data words are the arguments' text.
        QString texte = mots.value(indice_parametre);
        if (texte.startsWith(QLatin1Char('p')))
            texte[0] = QLatin1Char('P');
        r.reglages = serveur::reglages_du_parametre(texte, false);
        if (!r.reglages.parametre_valide)
            erreur = refus_requete::parametre;
    }

    const qsizetype n = std::max<qsizetype>(1, mots.size() - 1 - indice_parametre);
    switch (erreur) {
    case refus_requete::nombre_mots: r.lignes = {textes_app::texte(textes_app::nombre_parametres)}; return r;
    case refus_requete::codage: r.lignes = {textes_app::texte(textes_app::parametre_codage)}; return r;
    case refus_requete::fin_ligne: r.lignes = {textes_app::texte(textes_app::parametre_fin_de_ligne)}; return r;
    case refus_requete::parametre:
        for (qsizetype k = 0; k < n; ++k)
            r.lignes.append(textes_app::texte(textes_app::parametre_transcription));
        return r;
    case refus_requete::aucun: break;
    }

    if (mots.size() - 1 == indice_parametre) {
        r.lignes = {QString()};
        return r;
    }
    r.transcrire = true;
    const QString section = QString(QChar(0x00A7));
    r.donnees.reserve(mots.size() - indice_parametre - 1);
    for (qsizetype i = indice_parametre + 1; i < mots.size(); ++i) {
        const QString& mot = mots[i];
        if (mot == section)
            r.donnees.append(QString());
        else
            r.donnees.append(mot.contains(section) ? decode_mot_donnee(mot) : mot);
    }
    return r;
}

QByteArray resultats_encodes(const requete_instantanee& r, plateforme::encodage e)
{
    if (!r.transcrire)
        return plateforme::encode(r.lignes.join(r.separateur), e);
    QByteArray octets;
    transcription_bibliotheque::transcrit_liste(
        r.reglages, std::span<const QString>(r.donnees.cbegin(), r.donnees.cend()), {e, r.separateur}, octets);
    return octets;
}

QString resultats_texte(const requete_instantanee& r)
{
    if (!r.transcrire)
        return r.lignes.join(r.separateur);
    // UTF-16 in the host's order is the text's own memory.
    const auto e = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? plateforme::encodage::utf16le
                                                                 : plateforme::encodage::utf16be;
    const QByteArray octets = resultats_encodes(r, e);
    return QString(reinterpret_cast<const QChar*>(octets.constData()), octets.size() / 2);
}

QString lc_execute_plusieurs_parametres(const QStringList& mots, livraison& l)
{
    const requete_instantanee r = lc_prepare_requete(mots);
    if (!r.rapport.isEmpty())
        return r.rapport;

    bool livre = false;
    // Why the results did not reach the client (after the words of the request).
    const char16_t* echec = textes_app::non_cree;
    const char16_t* entete = textes_app::resultats_de_la_ligne;
    switch (r.canal) {
    case requete_instantanee::voie::presse_papiers:
        entete = textes_app::resultats_des_parametres;
        if (!l.session_graphique()) {
            echec = textes_app::sans_session_graphique;
            break;
        }
        livre = l.presse_papiers(resultats_texte(r));
        if (!livre)
            echec = textes_app::presse_papiers_non_pris;
        break;
    case requete_instantanee::voie::sortie:
        if (r.codage_choisi) {
            QByteArray octets = r.codage.bom ? plateforme::marque_ordre(r.codage.enc) : QByteArray();
            octets += resultats_encodes(r, r.codage.enc);
            livre = l.sortie_standard(octets);
        } else {
            livre = l.sortie_standard(resultats_encodes(r, plateforme::encodage::utf8));
        }
        break;
    case requete_instantanee::voie::fichier:
        livre = l.fichier_resultat(r.numero, resultats_texte(r),
                                   r.codage_choisi ? r.codage : plateforme::codage_texte{});
        break;
    }
    if (livre)
        return {};

    // The words from the switch to the first data word, and " ..." when more follow.
    const QString eol = bibliotheque::eol(1);
    const qsizetype dernier = std::min<qsizetype>(r.indice_donnees, mots.size() - 1);
    QStringList montres = mots.mid(0, dernier + 1);
    QString ligne = montres.join(QLatin1Char(' '));
    if (mots.size() - 1 > dernier)
        ligne += QStringLiteral(" ...");
    return textes_app::texte(entete) + eol + ligne + eol + textes_app::texte(echec);
}

} // namespace app
