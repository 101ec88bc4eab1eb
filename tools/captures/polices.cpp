// The two font pages with a few fonts installed in a private font world (temporary font
// folders that a private fontconfig configuration scans), the actions menu, the locked page and
// the automatic choices. The real font folders are never touched.
#include "captures.h"
#include "quorvane/fonts/catalogue_polices.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/fonts/services.h"
#include "quorvane/fonts/widgets/w_polices.h"
#include "quorvane/ui/pages/polices/csp_polices_auto.h"
#include "quorvane/ui/pages/polices/csp_polices_manu.h"
#include "quorvane/ui/pages/polices/polices_pages.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/w_secondaire.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <cstdlib>

namespace captures {
namespace {

// Environment variables set for the capture and put back after it.
class variables {
public:
    void regle(const char* nom, const QString& valeur)
    {
        const char* v = std::getenv(nom);
        anciennes_.append({nom, v ? QByteArray(v) : QByteArray()});
        ::setenv(nom, QFile::encodeName(valeur).constData(), 1);
    }
    ~variables()
    {
        for (const auto& [nom, valeur] : anciennes_)
            if (valeur.isNull())
                ::unsetenv(nom);
            else
                ::setenv(nom, valeur.constData(), 1);
    }

private:
    QList<QPair<const char*, QByteArray>> anciennes_;
};

void selectionne(csp_polices_manu& p, const QStringList& noms)
{
    p.lb_polices->clearSelection();
    for (QTreeWidgetItem* i : p.lb_polices->toutes_les_lignes())
        if (noms.contains(i->text(0)))
            i->setSelected(true);
}

} // namespace

void polices(ecrivain& e)
{
    QTemporaryDir racine;
    if (!racine.isValid())
        return;
    const QString ordinateur = racine.filePath(QStringLiteral("ordinateur"));
    const QString utilisateur = racine.filePath(QStringLiteral("utilisateur"));
    QDir().mkpath(ordinateur);
    QDir().mkpath(utilisateur);
    QFile conf(racine.filePath(QStringLiteral("fonts.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return;
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                              "<fontconfig><dir>%1</dir><dir>%2</dir><cachedir>%3</cachedir></fontconfig>\n")
                   .arg(ordinateur, utilisateur, racine.filePath(QStringLiteral("cache")))
                   .toUtf8());
    conf.close();
    variables v;
    v.regle("FONTCONFIG_FILE", conf.fileName());
    v.regle("QUORVANE_FONTS_COMPUTER_DIR", ordinateur);
    v.regle("QUORVANE_FONTS_USER_DIR", utilisateur);
    v.regle("TMPDIR", racine.filePath(QStringLiteral("tmp")));
    QDir().mkpath(racine.filePath(QStringLiteral("tmp")));

    polices_fonctions::reinitialise_module();
    const polices_fonctions::services_polices services_avant = polices_fonctions::services();
    ui::alerte_factice muet;
    ui::installe_dialogue(&muet);
    polices_pages::installe_services_polices();

    {
        csp_polices_manu manu;
        manu.ouvre();
        // A few fonts installed through the page itself, from the build's font library.
        manu.popup_lister_par->setCurrentIndex(1);
        const std::pair<QStringList, int64_t> poses[] = {
            {{QStringLiteral("C128Q24C"), QStringLiteral("C128Q36C"), QStringLiteral("C128Q12N")},
             polices_manu::menu_installer_utilisateur_quorvane},
            {{QStringLiteral("C128Q48C")}, polices_manu::menu_installer_utilisateur},
            {{QStringLiteral("C128Q30C")}, polices_manu::menu_installer_ordinateur_quorvane},
        };
        for (const auto& [noms, tag] : poses) {
            selectionne(manu, noms);
            manu.menu_manuel_compose(polices_manu::menu_forme_bouton);
            manu.menu_manuel_traite(tag);
        }
        manu.montrer();   // the statuses as fontconfig now reports them
        selectionne(manu, {QStringLiteral("C128Q30C"), QStringLiteral("C128Q72C")});
        manu.lb_polices->definit_premiere_visible(13);
        e.ecrit(&manu, QStringLiteral("polices_manu"), QStringLiteral("noms"));

        manu.popup_lister_par->setCurrentIndex(0);
        for (int k = 0; k < manu.lb_polices->topLevelItemCount(); ++k) {
            QTreeWidgetItem* i = manu.lb_polices->topLevelItem(k);
            if (i->text(0) == QLatin1String("Code 128 set C only")) {
                i->setExpanded(true);
                i->child(0)->setExpanded(true);
                if (i->child(0)->childCount() > 1)
                    i->child(0)->child(1)->setSelected(true);
                manu.lb_polices->definit_premiere_visible(k - 1);
            }
        }
        e.ecrit(&manu, QStringLiteral("polices_manu"), QStringLiteral("codages"));

        QMenu menu;
        for (const polices_manu::item_menu& i : manu.menu_manuel_compose(polices_manu::menu_forme_bouton)) {
            QAction* a = i.sous_menu.isEmpty() ? menu.addAction(i.texte) : menu.addMenu(i.texte)->menuAction();
            a->setEnabled(i.actif);
        }
        menu.adjustSize();
        e.ecrit(&menu, QStringLiteral("polices_manu"), QStringLiteral("menu_actions"));

        manu.activer_interface(5);
        manu.pb_polices->setValue(2);
        e.ecrit(&manu, QStringLiteral("polices_manu"), QStringLiteral("verrouillee"));
        manu.activer_interface(0);

        // The report of 134 fonts installed into a user folder that fills up after 18 of them,
        // on the real dialog.
        QStringList noms;
        for (const QString& n : polices_fonctions::noms_catalogue()) {
            bool posee = false;
            for (const auto& p : poses)
                posee = posee || p.first.contains(n);
            if (!posee && noms.size() < 134)
                noms << n;
        }
        const QStringList ecrites = noms.mid(0, 18);
        plateforme::fichiers::installe_panne_ecriture([ecrites](const QString& c) {
            return ecrites.contains(QFileInfo(c).completeBaseName()) ? 0 : ENOSPC;
        });
        const int periode = polices_fonctions::module().periode_reverification_ms;
        polices_fonctions::module().periode_reverification_ms = 1;
        ui::installe_dialogue(nullptr);
        {
            ui::script_modal s(60000);
            s.ajoute([&](ui::w_secondaire& w) {
                e.ecrit(&w, QStringLiteral("w_alerte"), QStringLiteral("rapport_polices_long"));
                QTest::keyClick(&w, Qt::Key_Escape);
            });
            manu.activer_interface(noms.size());
            polices_fonctions::installe_polices(noms, polices_fonctions::statut_utilisateur,
                                                polices_fonctions::depuis_page_manuelle);
            QElapsedTimer t;
            t.start();
            while (s.nb_affichages() == 0 && t.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ui::installe_dialogue(&muet);
        polices_fonctions::module().periode_reverification_ms = periode;
        plateforme::fichiers::installe_panne_ecriture({});
        manu.activer_interface(0);
    }
    {
        csp_polices_auto autom;
        autom.ouvre();
        autom.maj_police_courante(QStringLiteral("C128Q24C"));
        autom.label_objectif->setText(polices_auto::description_police(QStringLiteral("Code 128 C"), 24,
                                                                       QStringLiteral("automatic, standard"), true));
        e.ecrit(&autom, QStringLiteral("polices_auto"), QStringLiteral("defaut"));
        autom.popup_lancement->setCurrentIndex(2);
        autom.popup_fonctionnement_installer->setCurrentIndex(4);
        autom.popup_fonctionnement_desinstaller->setCurrentIndex(1);
        autom.popup_fermeture->setCurrentIndex(1);
        e.ecrit(&autom, QStringLiteral("polices_auto"), QStringLiteral("choix"));
    }

    {
        // The uninstall at quit, caught as it removes its first font.
        w_polices& w = w_polices::instance();
        w.duree_minimale = 0;
        const int64_t droits = polices_fonctions::module().droits_polices;
        polices_fonctions::module().droits_polices = polices_fonctions::droits_tous;
        bool vu = false;
        polices_fonctions::services().pompe_evenements = [&] {
            if (!vu) {
                vu = true;
                e.ecrit(&w, QStringLiteral("w_polices"), QStringLiteral("desinstallation"));
            }
        };
        w.desinstalle_tout(false);
        w.hide();
        polices_fonctions::module().droits_polices = droits;
    }

    ui::installe_dialogue(nullptr);
    polices_fonctions::services() = services_avant;
    polices_fonctions::reinitialise_module();
}

} // namespace captures
