// Pages, files and folders that the desktop does not open are told in the dialog, with their
// address or path put on the clipboard.
#include "aide_ui.h"
#include "quorvane/core/messages.h"
#include "quorvane/ui/widgets/ouverture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

class Ouvertures : public fixture_ui {
protected:
    ui::alerte_factice fausse;
    QList<QUrl> demandees;
    bool reussit = false;
    void SetUp() override
    {
        fixture_ui::SetUp();
        ui::installe_dialogue(&fausse);
        ui::installe_ouvertures();
        bibliotheque::installe_ouvreur_url([this](const QUrl& u) {
            demandees << u;
            return reussit;
        });
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        bibliotheque::installe_ouvreur_url({});
        bibliotheque::installe_rapport_ouverture({});
        fixture_ui::TearDown();
    }
};

} // namespace

TEST_F(Ouvertures, WhatNothingOpensIsToldAndCopied)
{
    QTemporaryDir d;
    const QString fichier = d.filePath(QStringLiteral("Result_7.txt"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct cas {
        QString nom;
        std::function<void()> ouvre;
        QString copie;
        const char* debut;
        const char* fin;
    };
    const QString page = bibliotheque::url_racine_site(QStringLiteral("utiliser.html"));
    const cas lignes[] = {
        {"web page", [] { bibliotheque::lance_html_racine_site(QStringLiteral("utiliser.html")); }, page,
         "Quorvane could not open this page: no web browser answered.", "Its address has been copied to the clipboard."},
        {"folder", [&] { ui::voisinage().ouvre_dossier(d.path()); }, QDir::toNativeSeparators(d.path()),
         "Quorvane could not open this folder: no file manager answered.", "Its path has been copied to the clipboard."},
        {"folder of a file", [&] { ui::voisinage().ouvre_dossier_de(fichier); }, QDir::toNativeSeparators(d.path()),
         "Quorvane could not open this folder: no file manager answered.", "Its path has been copied to the clipboard."},
        {"file", [&] { bibliotheque::ouvre_url(QUrl::fromLocalFile(fichier)); }, QDir::toNativeSeparators(fichier),
         "Quorvane could not open this file: no application answered.", "Its path has been copied to the clipboard."},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom.toStdString());
        fausse.questions.clear();
        demandees.clear();
        c.ouvre();
        ASSERT_EQ(demandees.size(), 1);
        ASSERT_EQ(fausse.questions.size(), 1);
        EXPECT_EQ(fausse.questions[0].forme, QStringLiteral("message"));
        EXPECT_EQ(fausse.questions[0].msg, QString::fromUtf8(c.debut) + QStringLiteral("\n\n") + c.copie
                                               + QStringLiteral("\n\n") + QString::fromUtf8(c.fin));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copie);
    }
    // An opening that succeeds says nothing and leaves the clipboard alone.
    reussit = true;
    fausse.questions.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_TRUE(bibliotheque::lance_html_racine_site(QStringLiteral("utiliser.html")));
    ui::voisinage().ouvre_dossier(d.path());
    EXPECT_TRUE(fausse.questions.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}
