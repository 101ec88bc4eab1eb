#include "quorvane/platform/chemins.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <unistd.h>

namespace plateforme::chemins {
namespace {

QString variable(const char* nom)
{
    const char* v = std::getenv(nom);
    return v && *v ? QDir::cleanPath(QString::fromLocal8Bit(v)) : QString();
}

QString ou(const QString& a, const QString& b) { return a.isEmpty() ? b : a; }

} // namespace

QString dossier_personnel() { return ou(variable("HOME"), QDir::homePath()); }

QString dossier_donnees_application()
{
    if (auto v = variable("QUORVANE_APPDATA_DIR"); !v.isEmpty())
        return v;
    return ou(variable("XDG_CONFIG_HOME"), dossier_personnel() + QStringLiteral("/.config"));
}

QString dossier_reglages() { return dossier_donnees_application() + QStringLiteral("/Quorvane"); }

QString dossier_documents()
{
    if (auto v = variable("QUORVANE_DOCUMENTS_DIR"); !v.isEmpty())
        return v;
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return d.isEmpty() || !QFileInfo(d).isDir() ? dossier_personnel() : d;
}

QString dossier_partage() { return ou(variable("QUORVANE_SHARED_DIR"), dossier_documents()); }

QString dossier_polices_ordinateur()
{
    return ou(variable("QUORVANE_FONTS_COMPUTER_DIR"), QStringLiteral("/usr/local/share/fonts"));
}

QString dossier_polices_utilisateur()
{
    if (auto v = variable("QUORVANE_FONTS_USER_DIR"); !v.isEmpty())
        return v;
    return ou(variable("XDG_DATA_HOME"), dossier_personnel() + QStringLiteral("/.local/share"))
        + QStringLiteral("/fonts");
}

QString chemin_executable()
{
    char tampon[4096];
    const ssize_t n = ::readlink("/proc/self/exe", tampon, sizeof tampon - 1);
    if (n <= 0)
        return {};
    return QString::fromLocal8Bit(tampon, n);
}

QString dossier_ressources()
{
    if (auto v = variable("QUORVANE_RESOURCES_DIR"); !v.isEmpty())
        return v;
    const QString exe_dir = QFileInfo(chemin_executable()).absolutePath();
    const QString installe = QDir::cleanPath(exe_dir + QStringLiteral("/../share/quorvane"));
    if (QFileInfo(installe).isDir())
        return installe;
    return exe_dir + QStringLiteral("/data");
}

QString dossier_temporaire() { return ou(variable("TMPDIR"), QStringLiteral("/tmp")); }

} // namespace plateforme::chemins
