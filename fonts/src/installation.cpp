#include "quorvane/fonts/bibliotheque_polices.h"
#include "textes_polices.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/fonts/registre.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace polices_fonctions {
namespace {

const QString deux_lignes = QStringLiteral("\n\n");

// What stands in a font file's place and is neither written nor read there: a folder, a link, a
// special file (a named pipe would hold the installation).
bool element_en_travers(plateforme::fichiers::genre g)
{
    using plateforme::fichiers::genre;
    return g == genre::dossier || g == genre::lien || g == genre::special;
}

QString dossier_du_lieu(enum_polices_statut statut)
{
    switch (statut) {
    case statut_ordinateur: return fi_dossier_polices_ordinateur();
    case statut_utilisateur: return fi_dossier_polices_utilisateur();
    case statut_ordinateur_quorvane: return fi_dossier_polices_ordinateur_Quorvane();
    case statut_utilisateur_quorvane: return fi_dossier_polices_utilisateur_Quorvane();
    default: return {};
    }
}

void avance_barre_manu(double pas)
{
    if (services().avance_barre_manu)
        services().avance_barre_manu(pas);
    if (services().pompe_evenements)
        services().pompe_evenements();
}

void diffuse_police()
{
    if (services().maj_depuis_police)
        services().maj_depuis_police();
}

void libere_timer()
{
    etat_module& m = module();
    if (m.timer_polices_mac) {
        m.timer_polices_mac->stop();
        m.timer_polices_mac->deleteLater();
        m.timer_polices_mac = nullptr;
    }
}

} // namespace

void installe_police(const QString& nom, enum_polices_statut statut, enum_polices_depuis depuis)
{
    installe_polices(QStringList{nom}, statut, depuis);
}

void installe_polices(const QStringList& noms, enum_polices_statut statut,
                      enum_polices_depuis depuis)
{
    const int64_t n = noms.size();
    QList<enum_polices_statut> statuts(noms.size(), statut);
    installe_polices_selon_tableaux(noms, statuts, statut == statut_ordinateur ? n : 0,
                                    statut == statut_utilisateur ? n : 0,
                                    statut == statut_ordinateur_quorvane ? n : 0,
                                    statut == statut_utilisateur_quorvane ? n : 0, depuis);
}

void installe_polices_selon_tableaux(const QStringList& noms,
                                     const QList<enum_polices_statut>& statuts, int64_t nb3,
                                     int64_t nb4, int64_t nb5, int64_t nb6,
                                     enum_polices_depuis depuis)
{
    etat_module& m = module();
    const bool manu = depuis == depuis_page_manuelle;
    // An installation that stops early still tells the pages other than the manual one, which
    // re-enables itself: otherwise the create-one page and the output window stay locked.
    auto arret = [&] {
        if (!manu)
            diffuse_police();
    };
    const std::array<std::pair<enum_polices_statut, int64_t>, 4> lieux = {
        {{statut_ordinateur, nb3}, {statut_utilisateur, nb4}, {statut_ordinateur_quorvane, nb5},
         {statut_utilisateur_quorvane, nb6}}};
    for (const auto& [lieu, nb] : lieux)
        if (nb >= 1 && fi_dossier_polices_installation(lieu, true, manu).isEmpty())
            return arret();
    auto base = database_polices_ouvrir(false, manu);
    if (!base)
        return arret();

    // A re-check still pending belongs to an earlier requester: it ends now, with its own
    // end notice, rather than leaving that requester waiting for ever.
    if (m.timer_polices_mac)
        installe_polices_selon_tableaux_timer_mac(nullptr);

    m.ipst_causes_ecriture.clear();
    for (qsizetype i = 0; i < noms.size(); ++i) {
        const QString& nom = noms[i];
        if (!est_nom_catalogue(nom))
            continue;   // only catalogue names ever become file names
        const QString dossier = dossier_du_lieu(i < statuts.size() ? statuts[i] : 0);
        if (dossier.isEmpty())
            continue;
        const QString fichier = QDir(dossier).filePath(nom + QStringLiteral(".ttf"));
        const plateforme::fichiers::genre present = plateforme::fichiers::genre_entree(fichier);
        // The report names what stands in the way.
        if (element_en_travers(present))
            continue;
        int cause = 0;
        if (present != plateforme::fichiers::genre::fichier
            && !database_polices_extraire(nom, *base, fichier, nullptr, &cause)) {
            if (cause)
                m.ipst_causes_ecriture.insert(nom, cause);
            continue;
        }
        if (registre::enregistre(fichier) && manu)
            avance_barre_manu(1);
    }
    base.reset();
    maj_t_polices_actives();

    m.ipst_t_noms_a_verifier.clear();
    m.ipst_t_lieux_a_verifier.clear();
    if (manu)
        m.ipst_nom_police = noms.value(0);
    m.ipst_nb_erreurs = 0;
    for (qsizetype i = 0; i < noms.size(); ++i)
        if (!m.t_noms_polices_actives.contains(noms[i])) {
            ++m.ipst_nb_erreurs;
            m.ipst_t_noms_a_verifier.append(noms[i]);
            m.ipst_t_lieux_a_verifier.append(i < statuts.size() ? statuts[i] : 0);
        }
    m.ipst_nb_succes = noms.size() - m.ipst_nb_erreurs;
    if (m.ipst_nb_erreurs == 0)
        return installe_polices_selon_tableaux_termine(depuis);

    libere_timer();
    m.timer_polices_mac = new QTimer;
    m.timer_polices_mac->setSingleShot(true);
    m.timer_polices_mac->setInterval(m.periode_reverification_ms);
    QTimer* t = m.timer_polices_mac;
    QObject::connect(t, &QTimer::timeout, t, [t] { installe_polices_selon_tableaux_timer_mac(t); });
    m.timer_polices_mac_nb_declenchements = 0;
    m.timer_polices_mac_depuis = depuis;
    t->start();
}

void installe_polices_selon_tableaux_timer_mac(QTimer* timer)
{
    etat_module& m = module();
    // A firing of a timer that has since been replaced does nothing.
    if (timer && timer != m.timer_polices_mac)
        return;
    maj_t_polices_actives();
    int64_t trouves = 0;
    for (qsizetype i = m.ipst_t_noms_a_verifier.size() - 1; i >= 0; --i)
        if (m.t_noms_polices_actives.contains(m.ipst_t_noms_a_verifier[i])) {
            m.ipst_t_noms_a_verifier.removeAt(i);
            if (i < m.ipst_t_lieux_a_verifier.size())
                m.ipst_t_lieux_a_verifier.removeAt(i);
            ++m.ipst_nb_succes;
            --m.ipst_nb_erreurs;
            ++trouves;
        }
    // Without a timer (an installation taking over) this is the last firing.
    if (!timer || m.ipst_nb_erreurs == 0
        || m.timer_polices_mac_nb_declenchements >= m.nb_rearmements_max) {
        const enum_polices_depuis depuis = m.timer_polices_mac_depuis;
        libere_timer();
        installe_polices_selon_tableaux_termine(depuis);
        return;
    }
    if (m.timer_polices_mac_depuis == depuis_page_manuelle)
        avance_barre_manu(static_cast<double>(trouves));
    ++m.timer_polices_mac_nb_declenchements;
    m.timer_polices_mac->start();
}

void installe_polices_selon_tableaux_termine(enum_polices_depuis depuis)
{
    diffuse_police();
    if (depuis == depuis_page_manuelle) {
        if (services().activer_interface_manu)
            services().activer_interface_manu(0);
        installe_polices_selon_tableaux_message();
    }
}

QString texte_message_installation(int64_t s, int64_t e, const QString& nom)
{
    const QString t = QString::number(s + e);
    const QString erreur_plusieurs =
        textes_polices::texte(textes_polices::erreur_installation_plusieurs);
    if (s == 0)
        return e == 1 ? textes_polices::texte(textes_polices::erreur_installation_une)
                      : erreur_plusieurs;
    if (e >= 1) {
        if (s == 1)
            return erreur_plusieurs + textes_polices::texte(textes_polices::une_police_sur) + t
                + textes_polices::texte(textes_polices::semble_installee);
        return erreur_plusieurs + textes_polices::texte(textes_polices::seulement_) + QString::number(s)
            + textes_polices::texte(textes_polices::polices_sur) + t + textes_polices::texte(textes_polices::semblent_installees);
    }
    if (s == 1)
        return textes_polices::texte(textes_polices::installation_faite) + deux_lignes
            + textes_polices::texte(textes_polices::si_vous_ne_voyez_pas_la_police) + deux_lignes + textes_polices::texte(textes_polices::retrait)
            + nom + deux_lignes
            + textes_polices::texte(textes_polices::quittez_le_logiciel_une);
    return textes_polices::texte(textes_polices::installation_faite) + deux_lignes
        + textes_polices::texte(textes_polices::quittez_le_logiciel_plusieurs);
}

namespace {

QString natif(const QString& chemin) { return QDir::toNativeSeparators(chemin); }

QString entre_guillemets(const QStringList& noms)
{
    return QStringLiteral("\"") + noms.join(QStringLiteral("\", \"")) + QStringLiteral("\"");
}

enum class cause {
    dossier_inutilisable,
    non_ecrite,
    non_extraite,
    en_travers,
    dossier_non_cherche,
    dossier_ecarte,
    non_prise
};

// An entry that is not a font file, in words: one, several, and the one to remove.
struct mots_entree {
    const char* un;
    const char* plusieurs;
    const char* a_retirer;
};

mots_entree mots_de(mode_t type)
{
    switch (type) {
    case S_IFDIR: return {"a folder", "folders", "the folder"};
    case S_IFLNK: return {"a symbolic link", "symbolic links", "the link"};
    case S_IFIFO: return {"a named pipe", "named pipes", "the named pipe"};
    case S_IFSOCK: return {"a socket", "sockets", "the socket"};
    default: return {"a device file", "device files", "the device file"};
    }
}

// What stands in a path (lstat), as a file type; 0 for nothing.
mode_t type_de(const QString& chemin)
{
    struct stat st {};
    return plateforme::fichiers::etat_entree(chemin, st) ? st.st_mode & S_IFMT : 0;
}

// What to do with entries in the way: remove them, or, when this account cannot remove one, who
// can (`quoi`: what to remove, as the sentence names it).
QString conseil_retrait(const QStringList& chemins, const QString& quoi, bool une_police)
{
    namespace fs = plateforme::fichiers;
    const QString ensuite = une_police ? QStringLiteral(", then install the font again.")
                                       : QStringLiteral(", then install the fonts again.");
    for (const QString& c : chemins) {
        const fs::retrait_entree r = fs::qui_peut_retirer(c);
        if (r.par_ce_compte)
            continue;
        return QStringLiteral("This account cannot remove ")
            + (chemins.size() == 1 ? QStringLiteral("it") : u'"' + natif(c) + u'"') + QStringLiteral(": only ")
            + fs::qui_peut_retirer_en_mots(r) + QStringLiteral(" can. Ask for it to be removed") + ensuite;
    }
    return QStringLiteral("Remove ") + quoi + ensuite;
}

// The special files of a folder, in words: "a named pipe, "P"", or "2 special files, the named
// pipe "P" and the socket "S"".
QString speciaux_en_mots(const QList<registre::fichier_special>& speciaux)
{
    const auto nomme = [](const registre::fichier_special& f, bool article_defini) {
        const mots_entree m = mots_de(f.type);
        QString quoi = article_defini ? QLatin1String(m.a_retirer) : QLatin1String(m.un);
        if (f.lien)
            quoi = (article_defini ? QStringLiteral("the link to ") : QStringLiteral("a link to "))
                + QLatin1String(m.un);
        return quoi;
    };
    if (speciaux.size() == 1)
        return nomme(speciaux[0], false) + QStringLiteral(", \"") + natif(speciaux[0].chemin) + u'"';
    QStringList l;
    for (const registre::fichier_special& f : speciaux)
        l << nomme(f, true) + QStringLiteral(" \"") + natif(f.chemin) + u'"';
    const QString dernier = l.takeLast();
    return QString::number(speciaux.size()) + QStringLiteral(" special files, ") + l.join(QStringLiteral(", "))
        + QStringLiteral(" and ") + dernier;
}

} // namespace

QString raison_echec_installation(const QStringList& noms, const QList<enum_polices_statut>& lieux)
{
    // The fonts grouped by folder and cause, in the order of their first name.
    namespace fs = plateforme::fichiers;
    struct groupe {
        QString dossier;
        cause c;
        QStringList noms;
        int ecriture = 0;   // the write failure, for non_ecrite
        mode_t type = 0;    // what stands in the way, for en_travers
        QList<registre::fichier_special> speciaux;   // what the folder holds, for dossier_ecarte
    };
    const QHash<QString, int>& causes_ecriture = module().ipst_causes_ecriture;
    std::vector<groupe> groupes;
    for (qsizetype i = 0; i < noms.size(); ++i) {
        const QString dossier = fi_dossier_polices_installation(i < lieux.size() ? lieux[i] : 0, true, false);
        cause c = cause::non_prise;
        const int ecriture = causes_ecriture.value(noms[i]);
        const QString fichier = QDir(dossier).filePath(noms[i] + QStringLiteral(".ttf"));
        const fs::genre present = dossier.isEmpty() ? fs::genre::absent : fs::genre_entree(fichier);
        QList<registre::fichier_special> speciaux;
        if (dossier.isEmpty())
            c = cause::dossier_inutilisable;
        else if (element_en_travers(present))
            c = cause::en_travers;
        else if (!QFileInfo::exists(fichier))
            c = ecriture ? cause::non_ecrite : cause::non_extraite;
        else if (!registre::dossier_scanne(dossier))
            c = cause::dossier_non_cherche;
        else if (!(speciaux = registre::fichiers_speciaux(dossier)).isEmpty())
            c = cause::dossier_ecarte;
        const int ecriture_groupe = c == cause::non_ecrite ? ecriture : 0;
        const mode_t type_groupe = c == cause::en_travers ? type_de(fichier) : 0;
        const auto g = std::find_if(groupes.begin(), groupes.end(), [&](const groupe& x) {
            return x.dossier == dossier && x.c == c && x.ecriture == ecriture_groupe && x.type == type_groupe;
        });
        if (g == groupes.end())
            groupes.push_back({dossier, c, {noms[i]}, ecriture_groupe, type_groupe, speciaux});
        else
            g->noms.append(noms[i]);
    }
    // One paragraph per group, its cause first; the names of the groups of several fonts come
    // after every cause, so that a long list never pushes a cause out of view.
    QStringList paragraphes, listes;
    for (const groupe& g : groupes) {
        const bool une = g.noms.size() == 1;
        const QString& nom = g.noms.constFirst();
        const QString n = QString::number(g.noms.size());
        const QString dossier = natif(g.dossier);
        const QString fichier = natif(QDir(g.dossier).filePath(nom + QStringLiteral(".ttf")));
        QString liste;   // what the list of names of a group of several fonts says of them
        switch (g.c) {
        case cause::dossier_inutilisable:
            paragraphes << (une ? QStringLiteral("The font folder chosen for it cannot be written.")
                                : QStringLiteral("The font folder chosen for them cannot be written."));
            break;
        case cause::non_ecrite:
            paragraphes << (une ? QStringLiteral("The font \"") + nom + QStringLiteral("\" could not be written into \"")
                                : n + QStringLiteral(" fonts could not be written into \""))
                    + dossier + QStringLiteral("\": ") + plateforme::fichiers::cause_ecriture(g.ecriture)
                    + QStringLiteral(".");
            liste = QStringLiteral(" fonts not written: ");
            break;
        case cause::non_extraite:
            paragraphes << (une ? QStringLiteral("The font \"") + nom
                                      + QStringLiteral("\" could not be taken from the font library into \"")
                                : n + QStringLiteral(" fonts could not be taken from the font library into \""))
                    + dossier + QStringLiteral("\": the font library may be unreadable.");
            liste = QStringLiteral(" fonts not taken from the font library: ");
            break;
        case cause::en_travers: {
            const mots_entree mots = mots_de(g.type);
            QStringList chemins;
            for (const QString& police : g.noms)
                chemins << QDir(g.dossier).filePath(police + QStringLiteral(".ttf"));
            paragraphes << QStringLiteral("In \"") + dossier
                    + (une ? QStringLiteral("\", ") + QLatin1String(mots.un) + QStringLiteral(" named \"") + nom
                                 + QStringLiteral(".ttf\" stands where the font file of \"") + nom
                                 + QStringLiteral("\" goes: nothing was written there. ")
                           : QStringLiteral("\", ") + QLatin1String(mots.plusieurs)
                                 + QStringLiteral(" stand where the font files of ") + n
                                 + QStringLiteral(" fonts go: nothing was written there. "))
                    + conseil_retrait(chemins, une ? QLatin1String(mots.a_retirer) : QStringLiteral("them"), une);
            liste = QStringLiteral(" fonts whose files' places are taken by ") + QLatin1String(mots.plusieurs) + QStringLiteral(": ");
            break;
        }
        case cause::dossier_non_cherche:
            paragraphes << (une ? QStringLiteral("The font file \"") + fichier
                                      + QStringLiteral("\" was written, but fontconfig does not search its folder, so "
                                                       "the font \"")
                                      + nom + QStringLiteral("\" is not active on this computer. Add the folder \"")
                                      + dossier
                                      + QStringLiteral("\" to the fontconfig configuration (a <dir> entry in "
                                                       "fonts.conf), then install the font again.")
                                : QStringLiteral("The files of ") + n + QStringLiteral(" fonts were written in \"")
                                      + dossier
                                      + QStringLiteral("\", but fontconfig does not search this folder, so these "
                                                       "fonts are not active on this computer. Add the folder \"")
                                      + dossier
                                      + QStringLiteral("\" to the fontconfig configuration (a <dir> entry in "
                                                       "fonts.conf), then install the fonts again."));
            liste = QStringLiteral(" fonts in a folder that fontconfig does not search: ");
            break;
        case cause::dossier_ecarte: {
            const QList<registre::fichier_special>& speciaux = g.speciaux;
            QStringList chemins;
            for (const registre::fichier_special& f : speciaux)
                chemins << f.chemin;
            const bool un_seul = speciaux.size() == 1;
            paragraphes << (une ? QStringLiteral("The font file \"") + fichier
                                      + QStringLiteral("\" was written, but its folder also holds ")
                                : QStringLiteral("The files of ") + n + QStringLiteral(" fonts were written in \"")
                                      + dossier + QStringLiteral("\", but this folder also holds "))
                    + speciaux_en_mots(speciaux)
                    + (un_seul ? QStringLiteral(": fontconfig opens every file of the folders it searches and could "
                                                "wait for ever on this one, so the folder is left out of the font list")
                               : QStringLiteral(": fontconfig opens every file of the folders it searches and could "
                                                "wait for ever on these, so the folder is left out of the font list"))
                    + (une ? QStringLiteral(" and the font \"") + nom + QStringLiteral("\" is not active on this computer. ")
                           : QStringLiteral(" and these fonts are not active on this computer. "))
                    + conseil_retrait(chemins,
                                      !un_seul             ? QStringLiteral("them")
                                          : speciaux[0].lien ? QStringLiteral("the link")
                                                             : QLatin1String(mots_de(speciaux[0].type).a_retirer),
                                      une);
            liste = QStringLiteral(" fonts in a folder left out of the font list: ");
            break;
        }
        case cause::non_prise:
            paragraphes << (une ? QStringLiteral("The font file \"") + fichier
                                      + QStringLiteral("\" was written in a folder that fontconfig searches, but the "
                                                       "font \"")
                                      + nom
                                      + QStringLiteral("\" is not active on this computer: fontconfig does not take "
                                                       "the file as a font.")
                                : QStringLiteral("The files of ") + n + QStringLiteral(" fonts were written in \"")
                                      + dossier
                                      + QStringLiteral("\", a folder that fontconfig searches, but these fonts are "
                                                       "not active on this computer: fontconfig does not take the "
                                                       "files as fonts."));
            liste = QStringLiteral(" fonts that fontconfig does not take: ");
            break;
        }
        if (!une && !liste.isEmpty())
            listes << QStringLiteral("The ") + n + liste + entre_guillemets(g.noms) + QStringLiteral(".");
    }
    return (paragraphes + listes).join(deux_lignes);
}

void installe_polices_selon_tableaux_message()
{
    const etat_module& m = module();
    if (!services().message)
        return;
    QString texte = texte_message_installation(m.ipst_nb_succes, m.ipst_nb_erreurs, m.ipst_nom_police);
    // A failure says why.
    if (m.ipst_nb_erreurs >= 1 && !m.ipst_t_noms_a_verifier.isEmpty())
        texte += deux_lignes + raison_echec_installation(m.ipst_t_noms_a_verifier, m.ipst_t_lieux_a_verifier);
    services().message(texte, QStringLiteral("install_font"), 0);
}

} // namespace polices_fonctions
