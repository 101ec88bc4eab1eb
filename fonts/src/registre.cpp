#include "quorvane/fonts/registre.h"
#include "quorvane/platform/codec.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace polices_fonctions::registre {
namespace {

struct config_detruite {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using config_ptr = std::unique_ptr<FcConfig, config_detruite>;

// A fresh configuration, its fonts not listed: neither Qt's nor an earlier list's cache stands in
// the way.
config_ptr config_fraiche()
{
    return config_ptr(FcInitLoadConfig());
}

QString texte(const FcChar8* s)
{
    return plateforme::decode(QByteArrayView(reinterpret_cast<const char*>(s)), plateforme::encodage::utf8);
}

// What fontconfig meets reading one folder: the folders under it and the special files in it.
struct contenu_dossier {
    std::vector<QByteArray> sous_dossiers;
    QList<fichier_special> speciaux;
};

contenu_dossier lit_dossier(const QByteArray& dossier)
{
    contenu_dossier c;
    DIR* d = ::opendir(dossier.constData());
    if (!d)
        return c;
    while (const dirent* e = ::readdir(d)) {
        // fontconfig passes over the names that start with a dot.
        if (e->d_name[0] == '.')
            continue;
        const QByteArray chemin = dossier + '/' + e->d_name;
        if (e->d_type == DT_REG)
            continue;
        if (e->d_type == DT_DIR) {
            c.sous_dossiers.push_back(chemin);
            continue;
        }
        // What the entry is, and for a link what it leads to (fontconfig follows links).
        struct stat st {};
        if (::lstat(chemin.constData(), &st) != 0)
            continue;
        const bool lien = S_ISLNK(st.st_mode);
        if (lien && ::stat(chemin.constData(), &st) != 0)
            continue;   // a broken link: opening it fails at once
        if (S_ISDIR(st.st_mode))
            c.sous_dossiers.push_back(chemin);
        else if (!S_ISREG(st.st_mode))
            c.speciaux.append({QFile::decodeName(chemin), st.st_mode & S_IFMT, lien});
    }
    ::closedir(d);
    return c;
}

// How a configuration is kept out of the folders that hold a special file: each such folder is
// left out (a folder of its own <dir>s dropped, a subfolder rejected), and the folders under it
// are read as folders of their own.
struct detour {
    std::vector<QByteArray> dossiers_gardes;   // the configuration's own folders still read
    bool dossier_propre_ecarte = false;        // one of them is left out
    std::vector<QByteArray> dossiers_ajoutes;
    std::vector<QByteArray> dossiers_rejetes;
    bool vide() const
    {
        return !dossier_propre_ecarte && dossiers_ajoutes.empty() && dossiers_rejetes.empty();
    }
};

// How fontconfig reaches a folder: as a folder of the configuration, as a subfolder of a folder it
// read, or as a folder the detour adds.
enum class acces { configuration, sous_dossier, ajout };

void parcourt(const QByteArray& dossier, acces a, std::vector<std::pair<dev_t, ino_t>>& ascendants, detour& x)
{
    struct stat st {};
    if (::stat(dossier.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    // A link back to a folder above: fontconfig would go round it again, under a longer path.
    for (const auto& asc : ascendants)
        if (asc == id) {
            if (a == acces::sous_dossier)
                x.dossiers_rejetes.push_back(dossier);
            return;
        }
    const contenu_dossier c = lit_dossier(dossier);
    const bool ecarte = !c.speciaux.isEmpty();
    if (a == acces::configuration) {
        if (ecarte)
            x.dossier_propre_ecarte = true;
        else
            x.dossiers_gardes.push_back(dossier);
    } else if (ecarte && a == acces::sous_dossier) {
        x.dossiers_rejetes.push_back(dossier);
    } else if (!ecarte && a == acces::ajout) {
        x.dossiers_ajoutes.push_back(dossier);
    }
    ascendants.push_back(id);
    for (const QByteArray& sous : c.sous_dossiers)
        parcourt(sous, ecarte ? acces::ajout : acces::sous_dossier, ascendants, x);
    ascendants.pop_back();
}

QByteArray xml_echappe(const QByteArray& t)
{
    QByteArray r;
    for (const char ch : t)
        switch (ch) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        default: r += ch;
        }
    return r;
}

// The configuration's words for a detour.
QByteArray xml_du_detour(const detour& x)
{
    QByteArray xml = "<fontconfig>";
    const auto dossier = [&xml](const QByteArray& d) { xml += "<dir>" + xml_echappe(d) + "</dir>"; };
    if (x.dossier_propre_ecarte) {
        xml += "<reset-dirs/>";
        for (const QByteArray& d : x.dossiers_gardes)
            dossier(d);
    }
    for (const QByteArray& d : x.dossiers_ajoutes)
        dossier(d);
    if (!x.dossiers_rejetes.empty()) {
        // A glob: '*' and '?' in a folder's name may reject a sibling too, never let one in.
        xml += "<selectfont><rejectfont>";
        for (const QByteArray& d : x.dossiers_rejetes)
            xml += "<glob>" + xml_echappe(d) + "</glob>";
        xml += "</rejectfont></selectfont>";
    }
    return xml + "</fontconfig>";
}

// A fresh configuration and its fonts, that never reads a folder holding a special file; null when
// fontconfig cannot be initialised.
config_ptr config_sans_fichiers_speciaux()
{
    config_ptr config = config_fraiche();
    if (!config)
        return nullptr;
    detour x;
    std::vector<std::pair<dev_t, ino_t>> ascendants;
    if (FcStrList* liste = FcConfigGetFontDirs(config.get())) {
        while (FcChar8* d = FcStrListNext(liste))
            parcourt(QByteArray(reinterpret_cast<const char*>(d)), acces::configuration, ascendants, x);
        FcStrListDone(liste);
    }
    if (!x.vide()
        && !FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(xml_du_detour(x).constData()),
                                           FcTrue))
        return nullptr;
    if (!FcConfigBuildFonts(config.get()))
        return nullptr;
    return config;
}

// Fonts this process added to its own font database, by file.
QHash<QString, int>& polices_application()
{
    static QHash<QString, int> h;
    return h;
}

// True when `fichier` lies under one of the folders the configuration scans.
bool dans_dossier_scanne(FcConfig* config, const QString& fichier)
{
    const QString chemin = QFileInfo(fichier).canonicalFilePath();
    if (chemin.isEmpty())
        return false;
    FcStrList* liste = FcConfigGetFontDirs(config);
    if (!liste)
        return false;
    bool trouve = false;
    while (FcChar8* d = FcStrListNext(liste)) {
        const QString dossier = QFileInfo(texte(d)).canonicalFilePath();
        if (!dossier.isEmpty() && chemin.startsWith(dossier + QLatin1Char('/'))) {
            trouve = true;
            break;
        }
    }
    FcStrListDone(liste);
    return trouve;
}

} // namespace

QList<fichier_special> fichiers_speciaux(const QString& dossier)
{
    return lit_dossier(QFile::encodeName(dossier)).speciaux;
}

void fixe_configuration_processus()
{
    config_ptr config = config_sans_fichiers_speciaux();
    if (!config)
        return;
    // fontconfig rereads a changed folder by itself, on a list asked of the current configuration
    // 30 s after the last look: never in this process, where only the lists above read folders.
    FcConfigSetRescanInterval(config.get(), 0);
    FcConfigSetCurrent(config.get());
}

bool disponible() { return config_fraiche() != nullptr; }

bool dossier_scanne(const QString& dossier)
{
    config_ptr config = config_fraiche();
    const QString chemin = QFileInfo(dossier).canonicalFilePath();
    if (!config || chemin.isEmpty())
        return false;
    FcStrList* liste = FcConfigGetFontDirs(config.get());
    if (!liste)
        return false;
    bool trouve = false;
    while (FcChar8* d = FcStrListNext(liste)) {
        const QString scanne = QFileInfo(texte(d)).canonicalFilePath();
        if (!scanne.isEmpty() && (chemin == scanne || chemin.startsWith(scanne + QLatin1Char('/')))) {
            trouve = true;
            break;
        }
    }
    FcStrListDone(liste);
    return trouve;
}

QList<QPair<QString, QString>> familles_et_fichiers(bool* ok)
{
    QList<QPair<QString, QString>> r;
    config_ptr config = config_sans_fichiers_speciaux();
    if (ok)
        *ok = config != nullptr;
    if (!config)
        return r;
    FcPattern* motif = FcPatternCreate();
    FcObjectSet* objets = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
    FcFontSet* ensemble = FcFontList(config.get(), motif, objets);
    if (ensemble) {
        for (int i = 0; i < ensemble->nfont; ++i) {
            FcChar8* famille = nullptr;
            FcChar8* fichier = nullptr;
            if (FcPatternGetString(ensemble->fonts[i], FC_FAMILY, 0, &famille) != FcResultMatch)
                continue;
            if (FcPatternGetString(ensemble->fonts[i], FC_FILE, 0, &fichier) != FcResultMatch)
                fichier = nullptr;
            r.append({texte(famille), fichier ? texte(fichier) : QString()});
        }
        FcFontSetDestroy(ensemble);
    }
    FcObjectSetDestroy(objets);
    FcPatternDestroy(motif);
    return r;
}

bool enregistre(const QString& fichier)
{
    config_ptr config = config_fraiche();
    if (!config || !dans_dossier_scanne(config.get(), fichier))
        return false;
    const QByteArray chemin = QFile::encodeName(fichier);
    // Only a file is opened: what a link leads to may be anything.
    struct stat st {};
    if (::lstat(chemin.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FcFontSet* faces = FcFontSetCreate();
    const unsigned int nb = FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(chemin.constData()),
                                               -1, nullptr, nullptr, faces);
    FcFontSetDestroy(faces);
    if (nb == 0)
        return false;
    rafraichit_dossier(QFileInfo(fichier).absolutePath());
    // This process draws with the font at once (output windows), when it has a font database.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && !polices_application().contains(fichier)) {
        const int id = QFontDatabase::addApplicationFont(fichier);
        if (id >= 0)
            polices_application().insert(fichier, id);
    }
    return true;
}

void desenregistre(const QString& fichier)
{
    const auto it = polices_application().find(fichier);
    if (it == polices_application().end())
        return;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QFontDatabase::removeApplicationFont(*it);
    polices_application().erase(it);
}

void rafraichit_dossier(const QString& dossier)
{
    config_ptr config = config_fraiche();
    if (!config || !fichiers_speciaux(dossier).isEmpty())
        return;
    const QByteArray d = QFile::encodeName(dossier);
    if (FcCache* cache = FcDirCacheRescan(reinterpret_cast<const FcChar8*>(d.constData()), config.get()))
        FcDirCacheUnload(cache);
}

} // namespace polices_fonctions::registre
