#pragma once
// A server tree, a settings folder and a Trash in a fresh temporary folder, and a host that
// records what the server asks of the interface.
#include "quorvane/server/serveur.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <thread>

namespace test_serveur {

struct hote_espion : serveur::hote {
    mutable QMutex m;
    QStringList simples;
    QList<int64_t> listes;
    QStringList fichiers_lancement;
    QStringList questions;
    QStringList etats_importes;
    QStringList messages;
    QStringList dossiers_ouverts;
    int quitter = 0, montre_main = 0, montre_seul = 0, interface = 0;
    bool reponse_ok = true;
    bool affichee = true;
    bool operateur = true;

    void definit_fi_lecture_lancement(const QString& c) override { QMutexLocker l(&m); fichiers_lancement << c; }
    void quitter_par_timer() override { QMutexLocker l(&m); ++quitter; }
    void lancer_interface_operateur() override { QMutexLocker l(&m); ++interface; }
    bool fenetre_affichee() const override { QMutexLocker l(&m); return affichee; }
    bool operateur_present() const override { QMutexLocker l(&m); return operateur; }
    void montre_w_main() override { QMutexLocker l(&m); ++montre_main; }
    void montre_w_serveur_seul() override { QMutexLocker l(&m); ++montre_seul; }
    void montre_erreurs_liste(int64_t c) override { QMutexLocker l(&m); listes << c; }
    void montre_erreur_simple(const QString& t, const serveur::ordre_rapport&) override { QMutexLocker l(&m); simples << t; }
    void message(const QString& t) override { QMutexLocker l(&m); messages << t; }
    bool proposition_ok_annuler(const QString& q) override { QMutexLocker l(&m); questions << q; return reponse_ok; }
    void ouvre_dossier(const QString& c) override { QMutexLocker l(&m); dossiers_ouverts << c; }
    void importe_fichier_etat(const QString& c) override { QMutexLocker l(&m); etats_importes << c; }

    template <class T> T lit(T hote_espion::*champ) const { QMutexLocker l(&m); return this->*champ; }
};

// Every test runs in its own folders with the flags at their start values.
class ServeurTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    hote_espion espion;

    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        qputenv("QUORVANE_SHARED_DIR", temp.filePath(QStringLiteral("partage")).toLocal8Bit());
        qputenv("QUORVANE_APPDATA_DIR", temp.filePath(QStringLiteral("appdata")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", temp.filePath(QStringLiteral("donnees")).toLocal8Bit());
        QDir().mkpath(temp.filePath(QStringLiteral("partage")));
        QDir().mkpath(temp.filePath(QStringLiteral("donnees")));
        espion.definit_lancement_reel(serveur::lancement_toutes_fonctions);
        espion.definit_stade_lancement(serveur::stade_interface_prete);
        serveur::installe_hote(&espion);
        remet_drapeaux();
    }
    void TearDown() override
    {
        serveur::serveur_arrete_scan(30000);
        serveur::serveur_mutex_session_permanente(2);
        serveur::installe_hote(nullptr);
        remet_drapeaux();
    }
    static void remet_drapeaux()
    {
        serveur::serveur_en_erreur_bloquante = false;
        serveur::serveur_arret_scan_demande = false;
        serveur::serveur_rapport_type = 0;
        serveur::serveur_nb_erreurs_gardees = 5;
        serveur::serveur_afficher_ligne_commande = 0;
        serveur::serveur_erreur_dossier.vide();
        serveur::serveur_erreur_sous_dossier.vide();
    }

    QString partage() const { return temp.filePath(QStringLiteral("partage")); }
    QString principal() const { return partage() + QStringLiteral("/Quorvane_Server"); }
    QString instructions() const { return principal() + QStringLiteral("/Instructions"); }
    QString resultats() const { return principal() + QStringLiteral("/Results"); }
    QString erreurs() const { return principal() + QStringLiteral("/Errors"); }
    QString reglages() const { return temp.filePath(QStringLiteral("appdata")) + QStringLiteral("/Quorvane"); }

    void cree_arbre() const { ASSERT_EQ(serveur::serveur_verifie_cree_dossiers(), QString()); }

    static void ecrit(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
        f.write(octets);
    }
    // Dates a file a minute back, so that the scan takes it as quiet (written in place, it
    // would otherwise wait for its settle time).
    static void vieillit(const QString& chemin)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    // Every regular file of the Instructions folder (those it can).
    void vieillit_instructions() const
    {
        const timespec t[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
        for (const QString& nom : QDir(instructions()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QByteArray chemin = QFile::encodeName(instructions() + u'/' + nom);
            struct stat st;
            if (::lstat(chemin.constData(), &st) == 0 && S_ISREG(st.st_mode))
                ::utimensat(AT_FDCWD, chemin.constData(), t, AT_SYMLINK_NOFOLLOW);
        }
    }
    static QByteArray lit(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    static bool existe(const QString& chemin) { return QFileInfo::exists(chemin) || QFileInfo(chemin).isSymLink(); }
    static QStringList contenu(const QString& dossier)
    {
        QStringList l = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        l.sort();
        return l;
    }

    // Waits (serving the main thread's queue) until pred holds or ms have passed. The default
    // bound is generous: it only matters when the test fails, and a loaded machine is slow.
    static bool attend(const std::function<bool()>& pred, int ms = 30000)
    {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > fin)
                return false;
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

// An instructions file in UTF-8 without mark, LF ends.
inline QByteArray fichier_utf8(const QByteArray& numero, const QByteArray& parametre, const QByteArray& donnees)
{
    return QByteArray("\xC2\xA7Quorvane\n") + numero + '\n' + parametre + '\n' + donnees;
}

} // namespace test_serveur
