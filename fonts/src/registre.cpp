#include "quorvane/fonts/registre.h"
#include "quorvane/platform/codec.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace polices_fonctions::registre {
namespace {

struct config_detruite {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using config_ptr = std::unique_ptr<FcConfig, config_detruite>;

// A fresh configuration: neither Qt's nor an earlier list's cache stands in the way.
config_ptr config_fraiche(bool avec_polices)
{
    return config_ptr(avec_polices ? FcInitLoadConfigAndFonts() : FcInitLoadConfig());
}

QString texte(const FcChar8* s)
{
    return plateforme::decode(QByteArrayView(reinterpret_cast<const char*>(s)), plateforme::encodage::utf8);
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

bool disponible() { return config_fraiche(false) != nullptr; }

bool dossier_scanne(const QString& dossier)
{
    config_ptr config = config_fraiche(false);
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
    config_ptr config = config_fraiche(true);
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
    config_ptr config = config_fraiche(false);
    if (!config || !dans_dossier_scanne(config.get(), fichier))
        return false;
    const QByteArray chemin = QFile::encodeName(fichier);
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
    config_ptr config = config_fraiche(false);
    if (!config)
        return;
    const QByteArray d = QFile::encodeName(dossier);
    if (FcCache* cache = FcDirCacheRescan(reinterpret_cast<const FcChar8*>(d.constData()), config.get()))
        FcDirCacheUnload(cache);
}

} // namespace polices_fonctions::registre
