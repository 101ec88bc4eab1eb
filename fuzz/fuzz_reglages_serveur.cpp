// Arbitrary bytes as the server settings file (first byte even) or as the origin settings file
// (odd): a read either fails and leaves the values as they were, or gives values in range that
// are written and read back unchanged.
#include "quorvane/core/preferences.h"
#include "quorvane/server/serveur.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

std::array<int64_t, 4> valeurs()
{
    return {serveur::hote_courant().lancement_selon_preferences_operateur(), serveur::serveur_rapport_type.load(),
            serveur::serveur_nb_erreurs_gardees.load(), serveur::serveur_afficher_ligne_commande.load()};
}

bool dans_les_bornes(const std::array<int64_t, 4>& v)
{
    return (v[0] == 2 || v[0] == 3 || v[0] == 5) && v[1] >= 0 && v[1] <= 3 && v[2] >= 0 && v[2] <= 99
        && (v[3] == 0 || v[3] == 1);
}

void ecrit(const QString& chemin, QByteArrayView octets)
{
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(octets.data(), octets.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dossier;
    static const bool pret = [] {
        qputenv("QUORVANE_APPDATA_DIR", dossier.filePath(QStringLiteral("appdata")).toLocal8Bit());
        qputenv("QUORVANE_SHARED_DIR", dossier.filePath(QStringLiteral("partage")).toLocal8Bit());
        return QDir().mkpath(dossier.filePath(QStringLiteral("appdata/Quorvane")))
            && QDir().mkpath(dossier.filePath(QStringLiteral("partage")));
    }();
    if (!pret || size < 1)
        return 0;
    const QByteArrayView octets(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const bool origine = data[0] % 2;

    // Known values before the read.
    serveur::hote_courant().definit_lancement_selon_preferences_operateur(3);
    serveur::serveur_rapport_type = 2;
    serveur::serveur_nb_erreurs_gardees = 9;
    serveur::serveur_afficher_ligne_commande = 1;
    bool lu;
    if (origine) {
        ecrit(dossier.filePath(QStringLiteral("partage/.Quorvane_6_server.bin")), octets);
        lu = serveur::serveur_import_preferences_origine();
    } else {
        ecrit(dossier.filePath(QStringLiteral("appdata/Quorvane/Quorvane_6_0_server.prefs")), octets);
        lu = serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::importe);
    }
    const auto v = valeurs();
    if (!lu) {
        // The origin file leaves the counts alone; the settings file resets to the defaults.
        if (origine && (v[2] != 9 || v[3] != 1))
            __builtin_trap();
        return 0;
    }
    if (!dans_les_bornes(v))
        __builtin_trap();
    // What was read is written and read back unchanged.
    if (serveur::serveur_preferences_octets().size() != serveur::taille_preferences_serveur)
        __builtin_trap();
    if (!serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte)
        || !serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::importe) || valeurs() != v)
        __builtin_trap();
    return 0;
}
