// The operator interface as the program sees it (app::interface_operateur), and the two entry
// points the program resolves after loading this module.
#include "quorvane/app/interface_operateur.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/ouverture.h"
#include "quorvane/ui/widgets/touches.h"
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/core/preferences.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/fonts/registre.h"
#include "quorvane/server/hote.h"
#include "quorvane/server/serveur.h"
#include "quorvane/ui/pages/apropos/images_apropos.h"
#include "quorvane/ui/server/fenetres/w_serveur_erreur_simple.h"
#include "quorvane/ui/server/fenetres/w_serveur_erreurs_liste.h"
#include "quorvane/ui/server/fenetres/w_serveur_ligne_commande.h"
#include "quorvane/ui/server/fenetres/w_serveur_previsu.h"
#include "quorvane/ui/server/fenetres/w_serveur_seul.h"
#include "quorvane/ui/window/fenetre_affichee.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/w_main.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

namespace ui_module {
// Registers every built page with the main window (written by the build).
void inscrit_pages_construites();
} // namespace ui_module

namespace {

// An exception escaping an event handler is reported and counts as handled: the run goes on.
class application_interface : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override
    {
        try {
            return QApplication::notify(o, e);
        } catch (const std::exception& x) {
            bibliotheque::msgdebug(QStringLiteral("Exception non gérée : ") + QString::fromUtf8(x.what()));
        } catch (...) {
            bibliotheque::msgdebug(QStringLiteral("Exception non gérée"));
        }
        return true;
    }
};

// Whether the command line's only word is this switch (else the saved setting chose the mode).
bool par_commutateur(const char* commutateur)
{
    const QStringList mots = serveur::serveur_t_parametres_lc();
    return mots.size() == 1 && mots[0].compare(QLatin1String(commutateur), Qt::CaseInsensitive) == 0;
}

class interface_qt : public app::interface_operateur {
public:
    bool montre_echo(const QString& recue, const QStringList& mots) override
    {
        const bool quitte = ui_serveur::w_serveur_ligne_commande::instance().montre_et_attend(recue, mots);
        ui_serveur::w_serveur_ligne_commande::detruit();
        return quitte;
    }
    bool lancer(int64_t lancement, int64_t ecran_initial, const QString& fichier) override
    {
        serveur::hote& h = serveur::hote_courant();
        if (lancement == serveur::lancement_previsu) {
            // The preview decides the mode (5 or 2) and may ask for the server settings page.
            ui_serveur::w_serveur_previsu w(par_commutateur("-w"));
            w.montre_et_attend();
            if (w.quitte())
                return true;
            ecran_previsu_ = w.choix().ecran_initial();
            // The window has no room to say it: a remembered choice that could not be saved.
            if (!w.choix().enregistrement_reussi())
                ui::dialogue().message(QStringLiteral(
                    "Quorvane could not save the launch mode chosen for its future launches: this choice "
                    "applies to this session only."));
        } else if (lancement == serveur::lancement_serveur_seul) {
            ui_serveur::w_serveur_seul::vers_toutes_fonctions = [] {
                serveur::hote& app = serveur::hote_courant();
                app.definit_lancement_reel(serveur::lancement_toutes_fonctions);
                ui_serveur::w_serveur_seul::detruit();
                ui::lancement_toutes_fonctions_en_tempo_apropos(app, ui::page_serveur_parametrer, QString());
            };
            ui_serveur::w_serveur_seul::cree_cachee(par_commutateur("-o"));
        } else if (lancement == serveur::lancement_toutes_fonctions) {
            ui::lancement_toutes_fonctions_en_tempo_apropos(h, ecran_initial != 0 ? ecran_initial : ecran_previsu_,
                                                            fichier);
        }
        return false;
    }
    bool fenetre_affichee() const override
    {
        return ui::fenetre_affichee() || (ui::w_main::existe() && ui::w_main::instance().isVisible());
    }
    void reactive_toutes_fenetres() override { ui::reactive_toutes_fenetres(serveur::hote_courant()); }
    void montre_w_main() override
    {
        // A later launch asks for the window: bring it back from the task bar with its
        // secondary windows, or only forward when it is on screen.
        if (!ui::w_main::existe())
            return;
        ui::w_main& w = ui::w_main::instance();
        if (w.minimisee || w.isMinimized() || !w.isVisible())
            w.restore_depuis_minimisee();
        else
            ui::reactive_toutes_fenetres(serveur::hote_courant());
    }
    void montre_w_serveur_seul() override
    {
        if (ui_serveur::w_serveur_seul::existe())
            ui_serveur::w_serveur_seul::instance().montre_par_lancement();
    }
    void montre_erreurs_liste(int64_t comment_montrer) override
    {
        ui_serveur::w_serveur_erreurs_liste::instance().montrer(comment_montrer);
    }
    void montre_erreur_simple(const QString& message, const serveur::ordre_rapport& ordre) override
    {
        ui_serveur::w_serveur_erreur_simple::instance().montrer(message, ordre);
    }
    void message(const QString& texte) override { ui::dialogue().message(texte); }
    bool proposition_ok_annuler(const QString& question) override
    {
        return ui::dialogue().proposition_ok_annuler(question, false);
    }
    bibliotheque::rang_bouton proposition_boutons(const QString& message, const QStringList& boutons) override
    {
        return ui::dialogue().proposition_multi_boutons(message, bibliotheque::question_relayee(boutons));
    }
    void proposition_multi_boutons_titre(const QString& titre, const QString& message, const QString& b1,
                                         const QString& cle) override
    {
        ui::dialogue().proposition_multi_boutons_titre(titre, message, bibliotheque::question_relayee({b1}), cle);
    }
    void copie_presse_papiers(const QString& texte) override
    {
        if (QClipboard* c = QGuiApplication::clipboard())
            c->setText(texte);
    }
    void ouvre_url(const QString& url) override { bibliotheque::ouvre_url(QUrl(url)); }
    void importe_fichier_etat(const QString& chemin) override
    {
        ui::installe_participants_reglages();
        preferences::importe_fichier_etat(chemin);
    }
    void rafraichit_polices() override
    {
        polices_fonctions::maj_t_polices_actives();
        if (ui::w_main::existe())
            ui::w_main::instance().maj_depuis(ui::genre_maj::police);
    }
    bool accepte_quitter() override { return ui::accepte_quitter(); }
    void impose_fin() override { ui::csp_partage_un::quitter_sans_question() = true; }
    void arrete_travaux(int delai_ms) override { ui::jauge_thread::quitter_toutes(delai_ms); }

private:
    int64_t ecran_previsu_ = 0;
};

void installe_crochets()
{
    ui_module::inscrit_pages_construites();
    bibliotheque::installe_interface_qt();
    bibliotheque::installe_alerte([](const QString& m) { ui::dialogue().message(m); });
    ui::installe_ouvertures();
    // The main window's neighbours: the window on display and the application's quit.
    ui::voisinage().w_affichee = [] { return ui::fenetre_affichee(); };
    ui::voisinage().reactive_toutes_fenetres = [] { ui::reactive_toutes_fenetres(serveur::hote_courant()); };
    ui::voisins_fenetre().quitter_depuis_operateur = [] { serveur::hote_courant().quitter_par_timer(); };
    ui::installe_quitter_sous_modale([] { serveur::hote_courant().quitter_par_timer(); });
    ui::voisins_fenetre().reactive_toutes_fenetres = [] { ui::reactive_toutes_fenetres(serveur::hote_courant()); };
    // The logo of the server windows, which may open before the main window and its pages.
    if (!ui::voisinage().icone_64)
        ui::voisinage().icone_64 = [] { return ui::icone_64(); };
    // The server's windows: the error history from the main window's menu, the server-only
    // window made the window on display by a reactivation.
    ui::voisins_fenetre().montre_erreurs_liste = [] {
        serveur::definit_vt_serv_erreurs_liste_comment_montrer(serveur::rapport_montre_jusqu_a_fermeture);
        serveur::ft_serv_erreur_affiche_w_erreurs_liste();
    };
    ui::voisins_du_lancement().w_serveur_seul = []() -> QWidget* {
        return ui_serveur::w_serveur_seul::existe() ? &ui_serveur::w_serveur_seul::instance() : nullptr;
    };
}

} // namespace

// `repli`: the Qt platform that draws nowhere, last of those the arguments ask for; when Qt had to
// fall back on it, no window can reach the display: nothing is made (null).
extern "C" Q_DECL_EXPORT QCoreApplication* quorvane_cree_application_interface(int* argc, char** argv, const char* repli)
{
    // Before Qt lists the fonts: a special file in a font folder must not hold the start-up.
    polices_fonctions::registre::fixe_configuration_processus();
    auto* a = new application_interface(*argc, argv);
    if (repli && *repli && QGuiApplication::platformName() == QLatin1String(repli)) {
        delete a;
        return nullptr;
    }
    a->setQuitOnLastWindowClosed(false);
    installe_crochets();
    return a;
}

extern "C" Q_DECL_EXPORT app::interface_operateur* quorvane_interface_operateur()
{
    static interface_qt i;
    return &i;
}
