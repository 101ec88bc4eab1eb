#include "quorvane/fonts/bibliotheque_polices.h"
#include "quorvane/fonts/causes_echec.h"
#include "textes_polices.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/fonts/registre.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <utility>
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

QString cite(const QString& chemin) { return u'"' + natif(chemin) + u'"'; }

// Quoted paths as a list of words: "a", "b" and "c" (or "a", "b" or "c").
QString liste_citee(const QStringList& chemins, const QString& dernier_lien)
{
    QStringList l;
    for (const QString& c : chemins)
        l << cite(c);
    const QString dernier = l.takeLast();
    return l.isEmpty() ? dernier : l.join(QStringLiteral(", ")) + dernier_lien + dernier;
}

QString entre_guillemets(const QStringList& noms)
{
    return QStringLiteral("\"") + noms.join(QStringLiteral("\", \"")) + QStringLiteral("\"");
}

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

// What to do with the entries in the way: this account removes those it can; each of the others
// is named with who can remove it, the entries that the same accounts can remove together.
QString conseil_retrait(const QList<registre::fichier_special>& entrees, bool une_police)
{
    namespace fs = plateforme::fichiers;
    const QString ensuite = une_police ? QStringLiteral(", then install the font again.")
                                       : QStringLiteral(", then install the fonts again.");
    QStringList a_retirer;
    std::vector<std::pair<QString, QStringList>> par_qui;   // who can remove them, in words
    for (const registre::fichier_special& f : entrees) {
        const fs::retrait_entree r = fs::qui_peut_retirer(f.chemin);
        if (r.par_ce_compte) {
            a_retirer << f.chemin;
            continue;
        }
        const QString qui = fs::qui_peut_retirer_en_mots(r);
        const auto g = std::find_if(par_qui.begin(), par_qui.end(), [&](const auto& x) { return x.first == qui; });
        if (g == par_qui.end())
            par_qui.push_back({qui, {f.chemin}});
        else
            g->second << f.chemin;
    }
    if (par_qui.empty()) {
        const registre::fichier_special& f = entrees.constFirst();
        const QString quoi = entrees.size() > 1 ? QStringLiteral("them")
            : f.lien                            ? QStringLiteral("the link")
                                                : QLatin1String(mots_de(f.type).a_retirer);
        return QStringLiteral("Remove ") + quoi + ensuite;
    }
    if (entrees.size() == 1)
        return QStringLiteral("This account cannot remove it: only ") + par_qui[0].first
            + QStringLiteral(" can. Ask for it to be removed") + ensuite;
    QString texte;
    if (!a_retirer.isEmpty())
        texte += QStringLiteral("Remove ") + liste_citee(a_retirer, QStringLiteral(" and ")) + QStringLiteral(". ");
    qsizetype autres = 0;
    for (const auto& [qui, chemins] : par_qui) {
        texte += QStringLiteral("This account cannot remove ") + liste_citee(chemins, QStringLiteral(" or "))
            + (chemins.size() == 1 ? QStringLiteral(": only ") : QStringLiteral(": for each, only ")) + qui
            + QStringLiteral(" can. ");
        autres += chemins.size();
    }
    return texte + (autres == 1 ? QStringLiteral("Ask for it to be removed") : QStringLiteral("Ask for them to be removed"))
        + ensuite;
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
        return nomme(speciaux[0], false) + QStringLiteral(", ") + cite(speciaux[0].chemin);
    QStringList l;
    for (const registre::fichier_special& f : speciaux)
        l << nomme(f, true) + u' ' + cite(f.chemin);
    const QString dernier = l.takeLast();
    return QString::number(speciaux.size()) + QStringLiteral(" special files, ") + l.join(QStringLiteral(", "))
        + QStringLiteral(" and ") + dernier;
}

// A font's cause, with the special files of its folder (in the order of their paths) when they
// are the cause.
struct constat {
    cause_echec c;
    QList<registre::fichier_special> speciaux;
};

// Why the font whose file goes at `fichier` in `dossier` (none: no folder of its place could be
// used) is not active; `ecriture_echouee` when writing it failed.
constat cause_de(const QString& dossier, const QString& fichier, bool ecriture_echouee)
{
    if (dossier.isEmpty())
        return {cause_echec::dossier_inutilisable, {}};
    if (element_en_travers(plateforme::fichiers::genre_entree(fichier)))
        return {cause_echec::en_travers, {}};
    if (!QFileInfo::exists(fichier))
        return {ecriture_echouee ? cause_echec::non_ecrite : cause_echec::non_extraite, {}};
    if (!registre::dossier_scanne(dossier))
        return {cause_echec::dossier_non_cherche, {}};
    QList<registre::fichier_special> speciaux = registre::fichiers_speciaux(dossier);
    if (speciaux.isEmpty())
        return {cause_echec::non_prise, {}};
    // Whatever order the folder lists them in.
    std::sort(speciaux.begin(), speciaux.end(),
              [](const registre::fichier_special& a, const registre::fichier_special& b) { return a.chemin < b.chemin; });
    return {cause_echec::dossier_ecarte, speciaux};
}

// Fonts of one folder not active for one cause.
struct groupe {
    QString dossier;
    cause_echec c;
    QStringList noms;
    int ecriture = 0;   // the write failure, for non_ecrite
    mode_t type = 0;    // what stands in the way, for en_travers
    QList<registre::fichier_special> speciaux;   // what the folder holds, for dossier_ecarte
};

// The fonts grouped by folder and cause, in the order of their first name.
std::vector<groupe> groupes_de(const QStringList& noms, const QList<enum_polices_statut>& lieux)
{
    const QHash<QString, int>& causes_ecriture = module().ipst_causes_ecriture;
    std::vector<groupe> groupes;
    for (qsizetype i = 0; i < noms.size(); ++i) {
        const QString dossier = fi_dossier_polices_installation(i < lieux.size() ? lieux[i] : 0, true, false);
        const int ecriture = causes_ecriture.value(noms[i]);
        const QString fichier = QDir(dossier).filePath(noms[i] + QStringLiteral(".ttf"));
        const constat k = cause_de(dossier, fichier, ecriture != 0);
        const int ecriture_groupe = k.c == cause_echec::non_ecrite ? ecriture : 0;
        const mode_t type_groupe = k.c == cause_echec::en_travers ? type_de(fichier) : 0;
        const auto g = std::find_if(groupes.begin(), groupes.end(), [&](const groupe& x) {
            return x.dossier == dossier && x.c == k.c && x.ecriture == ecriture_groupe && x.type == type_groupe;
        });
        if (g == groupes.end())
            groupes.push_back({dossier, k.c, {noms[i]}, ecriture_groupe, type_groupe, k.speciaux});
        else
            g->noms.append(noms[i]);
    }
    return groupes;
}

// What stands in the way of a group: the fonts' places, or the special files of their folder.
QList<registre::fichier_special> entrees_en_travers(const groupe& g)
{
    if (g.c != cause_echec::en_travers)
        return g.speciaux;
    QList<registre::fichier_special> places;
    for (const QString& police : g.noms)
        places.append({QDir(g.dossier).filePath(police + QStringLiteral(".ttf")), g.type, false});
    return places;
}

// A value the texts name, for a group.
QString valeur_de(champ c, const groupe& g)
{
    const bool une = g.noms.size() == 1;
    switch (c) {
    case champ::nom: return g.noms.constFirst();
    case champ::n: return QString::number(g.noms.size());
    case champ::dossier: return natif(g.dossier);
    case champ::fichier: return natif(QDir(g.dossier).filePath(g.noms.constFirst() + QStringLiteral(".ttf")));
    case champ::ecriture: return plateforme::fichiers::cause_ecriture(g.ecriture);
    case champ::un: return QLatin1String(mots_de(g.type).un);
    case champ::plusieurs: return QLatin1String(mots_de(g.type).plusieurs);
    case champ::speciaux: return speciaux_en_mots(g.speciaux);
    case champ::ceux: return g.speciaux.size() == 1 ? QStringLiteral("this one") : QStringLiteral("these");
    case champ::polices: return une ? QStringLiteral("the font") : QStringLiteral("the fonts");
    case champ::retrait: return conseil_retrait(entrees_en_travers(g), une);
    }
    return {};
}

} // namespace

QString remplit(QStringView modele, const std::function<QString(champ)>& valeur)
{
    QString r;
    qsizetype i = 0;
    for (qsizetype debut; (debut = modele.indexOf(u'{', i)) >= 0;) {
        const qsizetype fin = modele.indexOf(u'}', debut);
        if (fin < 0)
            break;
        const QStringView nom = modele.mid(debut + 1, fin - debut - 1);
        const auto c = std::find_if(noms_champs.begin(), noms_champs.end(),
                                    [&](const nom_champ& x) { return nom == QStringView(x.nom.data(), x.nom.size()); });
        r += modele.mid(i, debut - i);
        r += c == noms_champs.end() ? modele.mid(debut, fin + 1 - debut).toString() : valeur(c->c);
        i = fin + 1;
    }
    r += modele.mid(i);
    return r;
}

QString raison_echec_installation(const QStringList& noms, const QList<enum_polices_statut>& lieux)
{
    // One paragraph per group, its cause first; the names of the groups of several fonts come
    // after every cause, so that a long list never pushes a cause out of view.
    QStringList paragraphes, listes;
    for (const groupe& g : groupes_de(noms, lieux)) {
        const texte_cause& t = textes_causes[std::size_t(g.c)];
        const bool une = g.noms.size() == 1;
        const auto valeur = [&](champ c) { return valeur_de(c, g); };
        QString paragraphe = remplit(une ? t.une : t.plusieurs, valeur);
        if (t.reparation)
            paragraphe += u' ' + remplit(t.reparation, valeur);
        paragraphes << paragraphe;
        if (!une && t.liste)
            listes << QStringLiteral("The ") + valeur(champ::n) + remplit(t.liste, valeur) + entre_guillemets(g.noms) + u'.';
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
