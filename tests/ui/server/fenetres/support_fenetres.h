#pragma once
// The window tests: each in its own folders, with a host that records what the windows ask of
// the application, the menus answered by a script and the browser recorded.
#include "../support.h"

#include "quorvane/core/messages.h"
#include "quorvane/ui/server/fenetres/commun.h"
#include "quorvane/ui/window/fenetre_affichee.h"

#include <QApplication>
#include <QCloseEvent>
#include <QUrl>
#include <QtEndian>
#include <QtTest/qtestspontaneevent.h>

namespace test_ui_serveur {

// The window system's close command (a spontaneous close event); true when the window accepted it.
inline bool ferme_par_le_systeme(QWidget* w)
{
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    // Straight to notify: sendEvent would clear the spontaneous mark.
    QCoreApplication::instance()->notify(w, &e);
    return e.isAccepted();
}

struct hote_fenetres : hote_test {
    int quitte = 0;
    QList<int64_t> listes;
    QStringList dossiers;
    void ouvre_dossier(const QString& c) override { dossiers << c; }
    void quitter_par_timer() override { ++quitte; }
    void montre_erreurs_liste(int64_t m) override { listes << m; }
};

class FenetresTest : public DossiersTest {
protected:
    hote_fenetres app;
    QStringList urls;
    // The rows of each menu popped up, and the answers to give in order ("" dismisses).
    QList<QStringList> menus;
    QStringList reponses_menus;

    void SetUp() override
    {
        DossiersTest::SetUp();
        app.definit_lancement_reel(5);
        app.definit_stade_lancement(4);
        serveur::installe_hote(&app);
        bibliotheque::installe_ouvreur_url([this](const QUrl& u) {
            urls << u.toString();
            return true;
        });
        ui_serveur::choix_menu = [this](const QList<ui_serveur::ligne_menu>& lignes, QPoint) {
            QStringList t;
            for (const auto& l : lignes)
                t << l.texte;
            menus << t;
            // The row of the scripted caption; -1 (dismissed) when none.
            return reponses_menus.isEmpty() ? qsizetype(-1) : t.indexOf(reponses_menus.takeFirst());
        };
        ui::definit_fenetre_affichee(nullptr);
    }
    void TearDown() override
    {
        ui_serveur::choix_menu = {};
        bibliotheque::installe_ouvreur_url({});
        ui::definit_fenetre_affichee(nullptr);
        DossiersTest::TearDown();
    }
    QByteArray reglages_serveur() const { return lit(reglages() + "/Quorvane_6_0_server.prefs"); }
    int64_t champ(int position) const
    {
        const QByteArray o = reglages_serveur();
        return o.size() == 288 ? qFromBigEndian<qint64>(o.constData() + position) : -1;
    }
};

} // namespace test_ui_serveur
