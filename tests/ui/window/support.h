#pragma once
// A fresh main window of stand-in pages for each test, in a temporary home, offscreen.
#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/tests/support/dossiers.h"
#include "quorvane/server/hote.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/window/fenetre_affichee.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}'; }
QT_END_NAMESPACE

inline QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_window";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Records what the server engine asks of the application.
struct hote_essai : serveur::hote {
    QStringList erreurs_simples;
    QStringList messages;
    QList<int64_t> listes;
    void montre_erreur_simple(const QString& m, const serveur::ordre_rapport&) override { erreurs_simples << m; }
    void message(const QString& t) override { messages << t; }
    void montre_erreurs_liste(int64_t c) override { listes << c; }
};

class FenetreTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    hote_essai hote;
    QStringList urls;
    QStringList formation;  // each formation_maj(origine) as its number
    ui::alerte_factice alerte;  // the one dialog: every question recorded, dismissed unless a test answers
    ui::alerte_factice::reponse reponse_alerte;   // the answer to every question (the keyboard by default)
    // Each question as "message|caption,caption|key".
    QStringList questions() const
    {
        QStringList r;
        for (const auto& q : alerte.questions)
            r << q.msg + u'|' + q.choix.join(u',') + u'|' + q.clef;
        return r;
    }

    void SetUp() override
    {
        application();
        ASSERT_TRUE(tmp.isValid());
        essais::redirige_dossiers(tmp.path());
        serveur::installe_hote(&hote);
        alerte.repondeur = [this](const ui::alerte_factice::question&) {
            return reponse_alerte;
        };
        alerte.questions.clear();
        ui::installe_dialogue(&alerte);
        bibliotheque::installe_ouvreur_url([this](const QUrl& u) {
            urls << u.toString();
            return true;
        });
        ui::oublie_pages_inscrites();
        ui::voisins_fenetre() = {};
        ui::voisins_fenetre().formation_maj = [this](int64_t o) { formation << QString::number(o); };
        ui::voisins_du_lancement() = {};
        ui::voisins_du_lancement().alt_et_control = [] { return false; };
        transcription_partage::numero_codage_appli = 1;
        preferences::installe_participants(nullptr);
        preferences::nouveau_dictionnaire();
        // The menu bar's actions live for the run: each test starts with no check mark.
        for (ui::item_barre nom : {ui::item_barre::menu_formation, ui::item_barre::menu_aide_contextuelle})
            ui::menu_w_main().item(nom)->setChecked(false);
    }
    void TearDown() override
    {
        ui::w_main::detruit();
        preferences::installe_participants(nullptr);
        serveur::installe_hote(nullptr);
        ui::installe_dialogue(nullptr);
        bibliotheque::installe_ouvreur_url({});
        ui::voisins_fenetre() = {};
        ui::voisins_du_lancement() = {};
        ::unsetenv("QUORVANE_APPDATA_DIR");
        ::unsetenv("QUORVANE_DOCUMENTS_DIR");
        ::unsetenv("QUORVANE_SHARED_DIR");
    }

    static ui::w_main& w() { return ui::w_main::instance(); }
    static ui::page_provisoire* sp(int64_t n) { return dynamic_cast<ui::page_provisoire*>(w().page(n)); }
    // A window whose launch is over: tabs 0, 1, 2 open, page n on display.
    static void ouvre_sur(int64_t n)
    {
        w().maj_depuis(ui::genre_maj::init);
        w().montrer(n, 0);
        for (int64_t p : ui::toutes_les_pages)
            sp(p)->journal.clear();
    }
    QString ecrit(const QString& nom, const QByteArray& octets) const
    {
        const QString chemin = tmp.path() + u'/' + nom;
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly))
            f.write(octets);
        return chemin;
    }
};
