#include "interne_polices.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/fonts/registre.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <array>
#include <cstring>

namespace polices_fonctions {
namespace {

constexpr std::array<const char*, 10> codes_familles = {"EanQ", "C128", "C39Q", "UpcQ", "E25Q",
                                                        "Ean1", "ItfQ", "MsiQ", "CodQ", "S25Q"};

uint32_t code_de(const char* quatre)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(quatre[0]))
        | static_cast<uint32_t>(static_cast<unsigned char>(quatre[1])) << 8
        | static_cast<uint32_t>(static_cast<unsigned char>(quatre[2])) << 16
        | static_cast<uint32_t>(static_cast<unsigned char>(quatre[3])) << 24;
}

QString canonique(const QString& d)
{
    const QString c = QFileInfo(d).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(d) : c;
}

} // namespace

etat_module& module()
{
    static etat_module m;
    return m;
}

void reinitialise_module()
{
    etat_module& m = module();
    delete m.timer_polices_mac;
    m = etat_module{};
    interne::fichiers_actifs().clear();
    interne::oublie_cache_ordinateur();
}

QHash<QString, QString>& interne::fichiers_actifs()
{
    static QHash<QString, QString> h;
    return h;
}

int64_t interne::lieu_du_fichier(const QString& fichier)
{
    if (fichier.isEmpty())
        return statut_indetermine;
    const QString dossier = canonique(QFileInfo(fichier).absolutePath());
    const QString ordinateur = fi_dossier_polices_ordinateur();
    const QString utilisateur = fi_dossier_polices_utilisateur();
    const std::array<std::pair<QString, int64_t>, 4> lieux = {{
        {ordinateur.isEmpty() ? QString() : ordinateur + QStringLiteral("/Quorvane"),
         statut_ordinateur_quorvane},
        {utilisateur.isEmpty() ? QString() : utilisateur + QStringLiteral("/Quorvane"),
         statut_utilisateur_quorvane},
        {ordinateur, statut_ordinateur},
        {utilisateur, statut_utilisateur},
    }};
    for (const auto& [lieu, statut] : lieux)
        if (!lieu.isEmpty() && canonique(lieu) == dossier)
            return statut;
    return statut_autre_lieu;
}

bool maj_t_polices_actives_valide_police(uint32_t code)
{
    for (const char* c : codes_familles)
        if (code_de(c) == code)
            return true;
    return false;
}

void maj_t_polices_actives()
{
    etat_module& m = module();
    m.t_noms_polices_actives.clear();
    interne::fichiers_actifs().clear();
    for (const auto& [famille, fichier] : registre::familles_et_fichiers()) {
        const QByteArray octets = famille.toUtf8();
        if (octets.size() <= 6 || !maj_t_polices_actives_valide_police(code_de(octets.constData())))
            continue;
        m.t_noms_polices_actives.append(famille);
        if (!interne::fichiers_actifs().contains(famille))
            interne::fichiers_actifs().insert(famille, fichier);
    }
}

enum_polices_statut retourne_statut_police(const QString& nom)
{
    if (!module().t_noms_polices_actives.contains(nom))
        return statut_non_installee;
    return interne::lieu_du_fichier(interne::fichiers_actifs().value(nom));
}

} // namespace polices_fonctions
