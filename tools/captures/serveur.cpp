// The server windows in their main states (documentation pages, simple error kinds, command-line
// echo counting and stopped, error list timed, permanent and blocked, server only, launch preview
// counting and stopped) and the two server pages.
#include "captures.h"
#include "quorvane/server/serveur.h"
#include "quorvane/ui/pages/apropos/cp_apropos.h"
#include "quorvane/ui/pages/serveur_parametrer/csp_serveur_parametrer.h"
#include "quorvane/ui/pages/serveur_programmer/cp_serveur_programmer.h"
#include "quorvane/ui/server/fenetres/w_serveur_documentation.h"
#include "quorvane/ui/server/fenetres/w_serveur_erreur_simple.h"
#include "quorvane/ui/server/fenetres/w_serveur_erreurs_liste.h"
#include "quorvane/ui/server/fenetres/w_serveur_ligne_commande.h"
#include "quorvane/ui/server/fenetres/w_serveur_previsu.h"
#include "quorvane/ui/server/fenetres/w_serveur_seul.h"
#include "quorvane/ui/widgets/voisins.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace captures {

void serveur(ecrivain& e)
{
    if (!ui::voisinage().icone_64)
        ui::voisinage().icone_64 = [] { return ui::icone_64(); };
    // The settings and server folders of a throw-away home, with a few error records.
    QTemporaryDir tmp;
    const QByteArray avant_appdata = qgetenv("QUORVANE_APPDATA_DIR");
    const QByteArray avant_partage = qgetenv("QUORVANE_SHARED_DIR");
    qputenv("QUORVANE_APPDATA_DIR", tmp.filePath(QStringLiteral("appdata")).toLocal8Bit());
    qputenv("QUORVANE_SHARED_DIR", tmp.filePath(QStringLiteral("partage")).toLocal8Bit());
    QDir().mkpath(tmp.filePath(QStringLiteral("appdata/Quorvane")));
    QDir().mkpath(tmp.filePath(QStringLiteral("partage")));
    const int64_t rapport = serveur::serveur_rapport_type.load();
    serveur::serveur_rapport_type = 2;
    serveur::serveur_erreur_contextualise_enregistre_si_necessaire(
        QStringLiteral("The file \"orders.txt\", found in the instructions folder, does not have a correct process "
                       "number or has been truncated."));
    serveur::serveur_erreur_contextualise_enregistre_si_necessaire(
        QStringLiteral("The file \"labels.txt\", found in the instructions folder, has an invalid header."));
    serveur::serveur_rapport_type = rapport;

    auto& doc = ui_serveur::w_serveur_documentation::instance();
    ui_serveur::w_serveur_documentation::position_souris = [] { return QPoint(400, 200); };
    for (int p = 1; p <= 4; ++p) {
        doc.montre(p, ui_serveur::w_serveur_documentation::origine_page::bouton);
        e.ecrit(&doc, QStringLiteral("w_serveur_documentation"), QStringLiteral("page_%1").arg(p));
    }
    doc.hide();

    auto& simple = ui_serveur::w_serveur_erreur_simple::instance();
    const std::pair<const char*, const char*> messages[] = {
        {"D", "The file \"/home/ops/orders.quorvane\", designated by operator, is not an instructions file."},
        {"L", "The following command line parameters were found:\n   -s\n   U8\nbut they could not be interpreted!"},
        {"S", "The file \"labels.txt\", found in the instructions folder, has an invalid header."},
    };
    for (const auto& [genre, texte] : messages) {
        simple.cacher();
        simple.montrer(QString::fromLatin1(genre) + QString::fromUtf8(texte));
        e.ecrit(&simple, QStringLiteral("w_serveur_erreur_simple"), QString::fromLatin1(genre));
    }
    simple.montrer(QStringLiteral("SThe Results folder cannot be written."));
    e.ecrit(&simple, QStringLiteral("w_serveur_erreur_simple"), QStringLiteral("deux_messages"));
    for (int i = 3; i <= 8; ++i)
        simple.montrer(QStringLiteral("SThe file \"orders %1.txt\", found in the instructions folder, does not have a "
                                      "correct process number or has been truncated.")
                           .arg(i));
    e.ecrit(&simple, QStringLiteral("w_serveur_erreur_simple"), QStringLiteral("huit_messages"));
    simple.cacher();

    {
        auto& echo = ui_serveur::w_serveur_ligne_commande::instance();
        echo.montre(QStringLiteral("\"/usr/bin/quorvane\""), {});
        for (int i = 0; i < 30; ++i)
            echo.tick();
        e.ecrit(&echo, QStringLiteral("w_serveur_ligne_commande"), QStringLiteral("sans_parametre"));
        ui_serveur::w_serveur_ligne_commande::detruit();
        auto& echo2 = ui_serveur::w_serveur_ligne_commande::instance();
        echo2.montre(QStringLiteral("\"/usr/bin/quorvane\" -s U8 10 P0110 590123412345 978014300723"),
                     {QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10"), QStringLiteral("P0110"),
                      QStringLiteral("590123412345"), QStringLiteral("978014300723")});
        echo2.stop_timer();
        e.ecrit(&echo2, QStringLiteral("w_serveur_ligne_commande"), QStringLiteral("arrete"));
        ui_serveur::w_serveur_ligne_commande::detruit();
    }

    auto& liste = ui_serveur::w_serveur_erreurs_liste::instance();
    liste.montrer(0);
    liste.tick();
    liste.tick();
    e.ecrit(&liste, QStringLiteral("w_serveur_erreurs_liste"), QStringLiteral("temporisee"));
    liste.montrer(1);
    e.ecrit(&liste, QStringLiteral("w_serveur_erreurs_liste"), QStringLiteral("permanente"));
    serveur::serveur_en_erreur_bloquante = true;
    liste.montrer(1);
    liste.tick();
    liste.tick();
    e.ecrit(&liste, QStringLiteral("w_serveur_erreurs_liste"), QStringLiteral("bloquee"));
    serveur::serveur_en_erreur_bloquante = false;
    liste.cacher();
    ui_serveur::w_serveur_erreurs_liste::detruit();

    ui_serveur::w_serveur_seul::cree_cachee(false);
    auto& seul = ui_serveur::w_serveur_seul::instance();
    seul.montre_par_lancement();
    e.ecrit(&seul, QStringLiteral("w_serveur_seul"), QStringLiteral("affichee"));
    ui_serveur::w_serveur_seul::detruit();

    {
        ui_serveur::w_serveur_previsu previsu(false);
        previsu.montre();
        for (int i = 0; i < 30; ++i)
            previsu.tick();
        e.ecrit(&previsu, QStringLiteral("w_serveur_previsu"), QStringLiteral("compte"));
        previsu.stop_timer();
        e.ecrit(&previsu, QStringLiteral("w_serveur_previsu"), QStringLiteral("arrete"));
        previsu.choix_aide(ui_serveur::previsu_lancement::item_aide::onglet_transcrire);
    }

    csp_serveur_parametrer parametrer;
    parametrer.ouvre();
    e.ecrit(&parametrer, QStringLiteral("csp_serveur_parametrer"), QStringLiteral("page"));

    cp_serveur_programmer programmer;
    programmer.ouvre();
    programmer.mention_objectif = [] {
        return QStringLiteral("Goal: EAN 13, with quiet zones,\nwithout check character added.");
    };
    programmer.maj_depuis(ui::genre_maj::init);
    programmer.ta_info_a_coder->setPlainText(QStringLiteral("590123412345\n978014300723"));
    e.ecrit(&programmer, QStringLiteral("cp_serveur_programmer"), QStringLiteral("page"));

    ui_serveur::w_serveur_documentation::detruit();
    ui_serveur::w_serveur_documentation::position_souris = {};
    qputenv("QUORVANE_APPDATA_DIR", avant_appdata);
    qputenv("QUORVANE_SHARED_DIR", avant_partage);
    if (avant_appdata.isEmpty())
        qunsetenv("QUORVANE_APPDATA_DIR");
    if (avant_partage.isEmpty())
        qunsetenv("QUORVANE_SHARED_DIR");
}

} // namespace captures
