#pragma once
// A temporary settings and documents folder for the duration of a test.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

struct dossiers_temporaires : ::testing::Test {
    QTemporaryDir tmp;
    QString donnees, documents;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        donnees = tmp.path() + QStringLiteral("/appdata");
        documents = tmp.path() + QStringLiteral("/documents");
        QDir().mkpath(donnees);
        QDir().mkpath(documents);
        ::setenv("QUORVANE_APPDATA_DIR", QFile::encodeName(donnees).constData(), 1);
        ::setenv("QUORVANE_DOCUMENTS_DIR", QFile::encodeName(documents).constData(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("QUORVANE_APPDATA_DIR");
        ::unsetenv("QUORVANE_DOCUMENTS_DIR");
    }
    QString reglages() const { return donnees + QStringLiteral("/Quorvane"); }

    static void ecrit(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    static QByteArray lit(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
