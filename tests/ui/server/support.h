#pragma once
// Each test in its own settings and server folders, with the server flags at their start values.
#include "quorvane/server/serveur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test_ui_serveur {

struct hote_test : serveur::hote {
    QStringList messages;
    void message(const QString& t) override { messages << t; }
};

class DossiersTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    hote_test hote;

    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        qputenv("QUORVANE_SHARED_DIR", temp.filePath(QStringLiteral("partage")).toLocal8Bit());
        qputenv("QUORVANE_APPDATA_DIR", temp.filePath(QStringLiteral("appdata")).toLocal8Bit());
        qputenv("QUORVANE_DOCUMENTS_DIR", temp.filePath(QStringLiteral("documents")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", temp.filePath(QStringLiteral("donnees")).toLocal8Bit());
        for (const char* d : {"partage", "appdata/Quorvane", "documents", "donnees"})
            ASSERT_TRUE(QDir().mkpath(temp.filePath(QString::fromLatin1(d))));
        hote.definit_lancement_reel(5);
        hote.definit_stade_lancement(4);
        serveur::installe_hote(&hote);
        remet_drapeaux();
    }
    void TearDown() override
    {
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
    }

    QString reglages() const { return temp.filePath(QStringLiteral("appdata/Quorvane")); }
    QString depot() const { return reglages() + QStringLiteral("/Quorvane_Server_New_Errors.txt"); }
    QString memo() const { return reglages() + QStringLiteral("/Quorvane_Server_Errors.txt"); }

    static void ecrit(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
        f.write(octets);
    }
    static QByteArray lit(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    static bool existe(const QString& chemin) { return QFileInfo::exists(chemin); }
};

} // namespace test_ui_serveur
