#pragma once
// A private font world for the tests: redirected computer and user font folders, a
// fontconfig configuration that scans only them, a resources folder with a font library
// written with a test key, and services that record what the module asks of the interface.
#include "quorvane/fonts/bibliotheque_polices.h"
#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/fonts/services.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace essai_polices {

inline const QString cle_essai = QStringLiteral("test key for font library fixtures");

inline QString dossier_polices_essai() { return QStringLiteral(QUORVANE_POLICES_ESSAI); }

// The bytes of a file, empty when it cannot be read.
inline QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray octets_police_essai(const QString& nom)
{
    return lit(QDir(dossier_polices_essai()).filePath(nom + QStringLiteral(".ttf")));
}

// What the module asked of the interface.
struct journal {
    QStringList messages;
    QStringList cles_messages;
    QStringList propositions;
    QStringList diffusions;
    QList<int64_t> activations;
    double barre_manu = 0;
    double barre_auto = 0;
    QStringList pages_web;
    QStringList dossiers_ouverts;
    QStringList debug;
    polices_fonctions::choix_bouton_lien reponse_proposition = polices_fonctions::choix_bouton_lien::aucun;  // what the operator "clicks"
    QString dossier_choisi;        // what the choose-folder dialog answers
};

class environnement {
public:
    // `ordinateur`: an existing computer font folder to use instead of a fresh one.
    explicit environnement(const QString& ordinateur = {})
    {
        racine = dir.path();
        ordinateur_ = ordinateur.isEmpty() ? racine + QStringLiteral("/ordinateur") : ordinateur;
        utilisateur = racine + QStringLiteral("/utilisateur");
        ressources = racine + QStringLiteral("/ressources");
        temporaire = racine + QStringLiteral("/tmp");
        for (const QString& d : {ordinateur_, ressources, temporaire, racine + QStringLiteral("/cache")})
            QDir().mkpath(d);
        const QString conf = racine + QStringLiteral("/fonts.conf");
        QFile f(conf);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                                   "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                   "<fontconfig><dir>%1</dir><dir>%2</dir><dir>%3</dir>"
                                   "<cachedir>%4/cache</cachedir></fontconfig>\n")
                        .arg(ordinateur_, utilisateur, racine + QStringLiteral("/autre"), racine)
                        .toUtf8());
        f.close();
        regle("FONTCONFIG_FILE", conf);
        regle("QUORVANE_FONTS_COMPUTER_DIR", ordinateur_);
        regle("QUORVANE_FONTS_USER_DIR", utilisateur);
        regle("QUORVANE_RESOURCES_DIR", ressources);
        regle("TMPDIR", temporaire);
        regle("XDG_CACHE_HOME", racine + QStringLiteral("/cache"));
        ::unsetenv("QUORVANE_LIBRARY_KEY");
        polices_fonctions::definir_cle_bibliotheque(cle_essai);
        polices_fonctions::reinitialise_module();
        polices_fonctions::module().periode_reverification_ms = 20;
        installe_services();
    }
    ~environnement()
    {
        for (const auto& [nom, valeur] : anciennes)
            if (valeur.isNull())
                ::unsetenv(nom);
            else
                ::setenv(nom, valeur.constData(), 1);
        polices_fonctions::reinitialise_module();
        polices_fonctions::services_par_defaut();
        polices_fonctions::definir_cle_bibliotheque({});
    }

    const QString& ordinateur() const { return ordinateur_; }
    QString bibliotheque() const { return ressources + QStringLiteral("/library_A.bin"); }

    // A library holding the test fonts of `noms` (all 141 when empty).
    bool ecrit_bibliotheque(QStringList noms = {}, const QString& cle = cle_essai)
    {
        if (noms.isEmpty())
            noms = polices_fonctions::noms_catalogue();
        QList<QPair<QString, QByteArray>> polices;
        for (const QString& n : noms)
            polices.append({n, octets_police_essai(n)});
        return polices_fonctions::ecrit_bibliotheque(bibliotheque(), cle, polices, nullptr);
    }

    // Puts a test font file straight into a folder (as another installer would).
    bool depose(const QString& nom, const QString& dossier)
    {
        QDir().mkpath(dossier);
        QFile f(QDir(dossier).filePath(nom + QStringLiteral(".ttf")));
        return f.open(QIODevice::WriteOnly) && f.write(octets_police_essai(nom)) > 0;
    }

    journal j;
    QTemporaryDir dir;
    QString racine, utilisateur, ressources, temporaire;

private:
    void regle(const char* nom, const QString& valeur)
    {
        const char* v = std::getenv(nom);
        anciennes.append({nom, v ? QByteArray(v) : QByteArray()});
        ::setenv(nom, QFile::encodeName(valeur).constData(), 1);
    }

    void installe_services()
    {
        auto& s = polices_fonctions::services();
        s.message = [this](const QString& t, const QString& cle, int64_t) {
            j.messages << t;
            j.cles_messages << cle;
        };
        s.proposition_bouton_lien = [this](const QString& t, const QString&, const QString&,
                                           const QString&) {
            j.propositions << t;
            return j.reponse_proposition;
        };
        s.maj_depuis_police = [this] { j.diffusions << QStringLiteral("police"); };
        s.activer_interface_manu = [this](int64_t n) { j.activations << n; };
        s.avance_barre_manu = [this](double p) { j.barre_manu += p; };
        s.avance_barre_auto = [this](double p) { j.barre_auto += p; };
        s.lance_html_racine_site = [this](const QString& p) { j.pages_web << p; };
        s.ouvrir_dossier = [this](const QString& d) { j.dossiers_ouverts << d; };
        s.msgdebug = [this](const QString& t) { j.debug << t; };
        s.get_save_folder = [this](QObject*, const QString&, const QString&, const QString&) {
            return j.dossier_choisi;
        };
    }

    QString ordinateur_;
    QList<QPair<const char*, QByteArray>> anciennes;
};

} // namespace essai_polices
