#include "quorvane/ui/window/lancement.h"

#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/server/hote.h"
#include "quorvane/server/serveur.h"
#include "quorvane/ui/window/fenetre_affichee.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/widgets/alerte.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <optional>

namespace ui {
namespace {

struct etat_lancement {
    serveur::hote* app = nullptr;
    int64_t ecran_initial = 0;
    QString fichier;
    bool en_attente = false;
    // The update check has not answered yet (its answer is taken once per launch).
    bool attente_version = false;
    // The operator asked for the end (a click on the splash) while the check was under way.
    bool fin_demandee = false;
    // The check's answer made the version page the first page, to announce a newer version.
    bool version_a_annoncer = false;
    bool curseur = false;
    int64_t debut = 0;
    // Tells an answer meant for an earlier launch (tests launch several times) from this one's.
    uint64_t generation = 0;
    QPointer<QTimer> timer;
};
etat_lancement& etat()
{
    static etat_lancement e;
    return e;
}

int64_t ticks_horloge_defaut()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed() * 60 / 1000;
}

void rend_curseur()
{
    etat_lancement& e = etat();
    if (e.curseur) {
        e.curseur = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

// A newer version announced by a message over the page on display (none over the version page
// itself); the version page becomes the tab to come back to.
void annonce_nouvelle_version(w_main& w)
{
    if (w.contenu_courant == page_version)
        return;
    dialogue().message(QStringLiteral("Take care, this software is not runnig in its last version!\r\r"
                                      "For more information, go to the \"Version\" panel!"));
    w.contenu_onglet_precedent = page_version;
}

// The launch after the update check: the announcement, then the splash's remaining time.
void suite_lancement(uint64_t generation, bool prevenir)
{
    etat_lancement& e = etat();
    if (!e.attente_version || generation != e.generation)
        return;
    e.attente_version = false;
    rend_curseur();
    if (!w_main::existe())
        return;
    w_main& w = w_main::instance();
    // The operator has chosen a page meanwhile, which ended the launch on it.
    if (!e.en_attente) {
        if (prevenir)
            annonce_nouvelle_version(w);
        return;
    }
    if (prevenir) {
        if (e.ecran_initial == page_accueil) {
            annonce_nouvelle_version(w);
        } else {
            e.ecran_initial = page_version;
            e.version_a_annoncer = true;
        }
    }
    // The message may have waited for the operator, who may have clicked the splash meanwhile.
    if (!e.en_attente)
        return;
    if (e.fin_demandee) {
        lancement_termine_toutes_fonctions();
        return;
    }
    const int64_t reste = e.debut + ticks_splash - horloge_ticks();
    if (reste > 0) {
        if (e.timer)
            e.timer->deleteLater();
        e.timer = new QTimer(&w);
        e.timer->setSingleShot(true);
        e.timer->setInterval(static_cast<int>(ticks_vers_ms(reste)));
        QObject::connect(e.timer, &QTimer::timeout, &w, [] { lancement_termine_toutes_fonctions(); });
        e.timer->start();
    } else {
        lancement_termine_toutes_fonctions();
    }
}

} // namespace

std::function<int64_t()> horloge_ticks = ticks_horloge_defaut;
std::function<qsizetype(const QList<ligne_contextuelle>&, QPoint)> choix_menu_contextuel;
std::function<void()> w_sortie_recentre;

voisins_lancement& voisins_du_lancement()
{
    static voisins_lancement v;
    return v;
}

int64_t ticks_vers_ms(int64_t ticks) { return static_cast<int64_t>(static_cast<double>(ticks) * 100.0 / 6.0); }

bool lancement_en_attente() { return etat().en_attente; }

void lancement_toutes_fonctions_en_tempo_apropos(serveur::hote& app, int64_t ecran_initial, const QString& fichier)
{
    etat_lancement& e = etat();
    if (e.timer) {
        e.timer->stop();
        e.timer->deleteLater();
    }
    e.timer = nullptr;
    e.app = &app;
    e.fin_demandee = false;
    e.version_a_annoncer = false;
    e.ecran_initial = ecran_initial;
    e.fichier = fichier;
    e.en_attente = true;
    voisins_lancement& v = voisins_du_lancement();

    if (!e.curseur) {
        e.curseur = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    installe_participants_reglages();
    w_main& w = w_main::instance();
    w.show();
    definit_fenetre_affichee(&w);
    w.minimisee = false;
    const int64_t debut = horloge_ticks();
    // Files of the three drop types are taken by the window (the page on display decides).
    w.setAcceptDrops(true);

    if (preferences::importe_preferences()) {
        w.maj_depuis(genre_maj::pref);
        if (e.ecran_initial == 0) {
            const bool sans_accueil = v.ne_pas_afficher_au_demarrage && v.ne_pas_afficher_au_demarrage();
            e.ecran_initial = sans_accueil ? w.contenu_onglet_precedent : int64_t(page_accueil);
        }
    } else {
        w.maj_depuis(genre_maj::init);
        e.ecran_initial = page_accueil;
    }
    // A first page that is not in the page table (a caller's mistake) becomes the welcome page.
    if (!est_page(e.ecran_initial))
        e.ecran_initial = page_accueil;

    // The launch is under way until its end; the update check answers asynchronously.
    app.definit_stade_lancement(serveur::stade_toutes_fonctions);
    e.debut = debut;
    e.attente_version = true;
    const uint64_t generation = ++e.generation;
    if (v.verifie_version_web)
        v.verifie_version_web(e.ecran_initial == page_version,
                              [generation](bool prevenir) { suite_lancement(generation, prevenir); });
    else
        suite_lancement(generation, false);
}

namespace {
// The end itself: stage 4, the first page shown (with `origine`), then the kept file and the
// state files handed over meanwhile.
void termine(int64_t origine)
{
    etat_lancement& e = etat();
    e.en_attente = false;
    if (e.timer) {
        e.timer->stop();
        e.timer->deleteLater();
    }
    e.timer = nullptr;
    rend_curseur();
    if (e.app)
        e.app->definit_stade_lancement(serveur::stade_interface_prete);
    w_main::instance().montrer(e.ecran_initial, origine);
    // A document opened during the launch replaces the launch's own.
    if (e.app && !e.app->fi_lecture_lancement().isEmpty()) {
        e.fichier = e.app->fi_lecture_lancement();
        e.app->definit_fi_lecture_lancement({});
    }
    if (!e.fichier.isEmpty()) {
        const QString f = e.fichier;
        e.fichier.clear();
        serveur::serveur_traite_fi_operateur(f, serveur::origine_operateur);
    }
    // State files handed over by later launches meanwhile, each in turn.
    for (QString suivant = e.app ? e.app->prend_etat_recu() : QString(); !suivant.isEmpty();
         suivant = e.app->prend_etat_recu())
        serveur::serveur_traite_fi_operateur(suivant, serveur::origine_operateur);
}
} // namespace

void lancement_termine_toutes_fonctions()
{
    etat_lancement& e = etat();
    // Once only, whoever calls first (the timer, the splash click, the direct end, the
    // operator's page).
    if (!e.en_attente)
        return;
    // A click during the update check ends the launch as soon as the check has answered (it is
    // bounded by its time-out), so that its announcement is not lost.
    if (e.attente_version) {
        e.fin_demandee = true;
        return;
    }
    termine(0);
}

void lancement_termine_sur_page(int64_t page, int64_t origine)
{
    etat_lancement& e = etat();
    if (!e.en_attente)
        return;
    e.ecran_initial = page;
    termine(origine);
    // The version page was to announce a newer version: the announcement goes over this page.
    if (e.version_a_annoncer && w_main::existe())
        annonce_nouvelle_version(w_main::instance());
}

bool accepte_quitter()
{
    if (!w_main::existe())
        return true;
    w_main& w = w_main::instance();
    for (int64_t n : {page_creer_fichier, page_trans_fichier, page_trans_colonne})
        if (!w.page(n)->quitter())
            return false;
    if (w.contenu_courant == page_objectif_codage)
        w.page(page_objectif_codage)->teste_valide_saisie(true);

    voisins_lancement& v = voisins_du_lancement();
    // An ending signal asks nothing: the preferences are saved.
    const bool modificateurs = !csp_partage_un::quitter_sans_question()
                               && (v.alt_et_control ? v.alt_et_control()
                                                    : (QGuiApplication::queryKeyboardModifiers() & (Qt::AltModifier | Qt::ControlModifier))
                                                          == (Qt::AltModifier | Qt::ControlModifier));
    if (modificateurs) {
        enum class sort_preferences { detruire, laisser, enregistrer };
        // "Unchange" is the default button, so that Return and Enter leave the file as it is;
        // "Destroy" stands furthest from it.
        const bibliotheque::question_boutons<sort_preferences> q{
            .boutons = {{sort_preferences::laisser, QStringLiteral("Unchange")},
                        {sort_preferences::enregistrer, QStringLiteral("Save")},
                        {sort_preferences::detruire, QStringLiteral("Destroy")}},
            .sans_choix = sort_preferences::laisser};
        switch (dialogue().proposition_multi_boutons(QStringLiteral("Saving the state of the software"), q)) {
        case sort_preferences::detruire: preferences::detruit_preferences(); break;
        case sort_preferences::enregistrer: preferences::exporte_preferences(); break;
        case sort_preferences::laisser: break;
        }
    } else {
        preferences::exporte_preferences();
    }
    return true;
}

void reactive_toutes_fenetres(serveur::hote& app)
{
    QWidget* w = nullptr;
    if (app.lancement_reel() == serveur::lancement_toutes_fonctions) {
        w_main& m = w_main::instance();
        m.minimisee = false;
        w = &m;
    } else if (voisins_du_lancement().w_serveur_seul) {
        w = voisins_du_lancement().w_serveur_seul();
    }
    definit_fenetre_affichee(w);
    // Bring the application forward: the window on display is raised and asks for the focus
    // (a window manager may only flash its task-bar entry).
    if (w && w->isVisible()) {
        w->raise();
        w->activateWindow();
    }
}

// ---- Page buttons --------------------------------------------------------------------------

QList<ligne_contextuelle> lignes_bouton_aide(const interface_page* page)
{
    const voisins_w_main& v = voisins_fenetre();
    QList<ligne_contextuelle> r;
    using c = commande_contextuelle;
    r.append({QStringLiteral("Self learning mode"), v.formation_visible && v.formation_visible(), c::formation});
    QAction* aide = w_main::instance().item(item_barre::menu_aide_contextuelle);
    r.append({QStringLiteral("Contextual help"), aide && aide->isChecked(), c::aide_contextuelle});
    r.append({QStringLiteral("Consult the documentation online"), false, c::documentation});
    const cp_onglets* o = w_main::instance().p_onglets;
    if (page && o && (page == o->sp_creer_un() || page == o->sp_polices_auto()))
        r.append({QStringLiteral("Refocus the \"Information to print\" window"), false, c::recentrer});
    return r;
}

QStringList lignes_bouton_enregistrer_restaurer()
{
    const QString ellipse(QChar(0x2026));
    return {QStringLiteral("Save the state of the software as") + ellipse,
            QStringLiteral("Restore a saved state of the software") + ellipse};
}

namespace {
// The command of the row chosen; none when the menu is dismissed.
std::optional<commande_contextuelle> choisit(const QList<ligne_contextuelle>& lignes, QWidget* bouton)
{
    const QPoint p(bibliotheque::left_absolu(bouton) + 4, bibliotheque::top_absolu(bouton) + 8);
    qsizetype rang = -1;
    if (choix_menu_contextuel) {
        rang = choix_menu_contextuel(lignes, p);
    } else {
        QMenu menu(bouton);
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            QAction* a = menu.addAction(lignes[i].texte);
            a->setData(i);
            a->setCheckable(lignes[i].cochee);
            a->setChecked(lignes[i].cochee);
        }
        if (const QAction* a = menu.exec(p))
            rang = a->data().toLongLong();
    }
    if (rang < 0 || rang >= lignes.size())
        return std::nullopt;
    return lignes[rang].commande;
}
} // namespace

void gere_bouton_aide(QWidget* bouton, const interface_page* page)
{
    const auto choix = choisit(lignes_bouton_aide(page), bouton);
    w_main& w = w_main::instance();
    if (choix == commande_contextuelle::formation) {
        w._menu_formation_Action();
    } else if (choix == commande_contextuelle::aide_contextuelle) {
        w._menu_aide_contextuelle_Action();
    } else if (choix == commande_contextuelle::documentation) {
        if (w.contenu_courant == page_serveur_parametrer || w.contenu_courant == page_serveur_programmer)
            serveur::serveur_lance_doc_html(QString());
        else
            w.gere_menu_documentation();
    } else if (choix == commande_contextuelle::recentrer) {
        if (w_sortie_recentre)
            w_sortie_recentre();
    }
}

void gere_bouton_enregistrer_restaurer(QWidget* bouton)
{
    const QStringList textes = lignes_bouton_enregistrer_restaurer();
    const QList<ligne_contextuelle> lignes{{textes[0], false, commande_contextuelle::enregistrer},
                                           {textes[1], false, commande_contextuelle::restaurer}};
    const auto choix = choisit(lignes, bouton);
    if (choix == commande_contextuelle::enregistrer)
        preferences::exporte_fichier_etat();
    else if (choix == commande_contextuelle::restaurer)
        preferences::choisit_importe_fichier_etat();
}

void import_export_specifiques(cycle_parametres quoi, sens_parametres sens)
{
    if (quoi != cycle_parametres::init)
        return;
    QAction* aide = w_main::instance().item(item_barre::menu_aide_contextuelle);
    if (sens == sens_parametres::importe) {
        bool v = false;
        preferences::parametre_boolean(v, sens, QStringLiteral("globale"), QStringLiteral("aide"), false);
        aide->setChecked(v);
        if (v && voisins_fenetre().maj_aide_contextuelle)
            voisins_fenetre().maj_aide_contextuelle();
    } else {
        bool v = aide->isChecked();
        preferences::parametre_boolean(v, sens, QStringLiteral("globale"), QStringLiteral("aide"), false);
    }
}

// ---- Self-learning chapters ----------------------------------------------------------------

const QList<chapitre>& chapitres_formation()
{
    static const QList<chapitre> c = {
        {QStringLiteral("Set the coding of the barcodes"), 0},
        {QStringLiteral("Set the options of transcription"), 1},
        {{}, -1, action_chapitre::separateur},
        {QStringLiteral("Create one barcode"), 2},
        {QStringLiteral("Transcribe a column"), 3},
        {QStringLiteral("Transcribe or enhance an existing file"), 4},
        {QStringLiteral("Create a new file with variable data"), 5},
        {{}, -1, action_chapitre::separateur},
        {QStringLiteral("Transcribe from another software"), 6},
        {QStringLiteral("Set the server function"), 6},
        {QStringLiteral("Program a client of the server"), 12},
        {{}, -1, action_chapitre::separateur},
        {QStringLiteral("Manually manage barcode fonts"), 7},
        {QStringLiteral("Automatically manage the current font"), 8},
        {{}, -1, action_chapitre::separateur},
        {QStringLiteral("Save the state of the software"), 15},
        {{}, -1, action_chapitre::separateur},
        {QStringLiteral("Check the version of this software"), 11},
        {{}, -1, action_chapitre::separateur},
        {QStringLiteral("Consult the documentation online"), -1, action_chapitre::documentation},
        {{}, -1, action_chapitre::separateur},
        {QStringLiteral("Exit self learning mode"), -1, action_chapitre::sortie},
    };
    return c;
}

void w_formation_initialise(const std::function<void(int64_t&, const QString&, int64_t, action_chapitre)>& ajout_ligne,
                            const std::function<void(int64_t&)>& ajout_separateur)
{
    int64_t n = -1;
    for (const chapitre& c : chapitres_formation()) {
        if (c.action == action_chapitre::separateur)
            ajout_separateur(n);
        else
            ajout_ligne(n, c.texte, c.tag, c.action);
    }
}

// ---- Settings cascade participant ----------------------------------------------------------

namespace {
class participants_w_main : public preferences::participants_reglages {
public:
    void import_export_specifiques(cycle_parametres quoi, sens_parametres sens) override
    {
        ui::import_export_specifiques(quoi, sens);
    }
    void import_export_parametres(cycle_parametres quoi, sens_parametres sens) override
    {
        w_main::instance().import_export_parametres(quoi, sens);
    }
    void maj_depuis_etat() override { w_main::instance().maj_depuis(genre_maj::etat); }
    void nouvelle_version() override
    {
        if (voisins_fenetre().accueil_nouvelle_version)
            voisins_fenetre().accueil_nouvelle_version();
    }
    QObject* fenetre_principale() override { return w_main::existe() ? &w_main::instance() : nullptr; }
};
} // namespace

void installe_participants_reglages()
{
    static participants_w_main p;
    preferences::installe_participants(&p);
}

} // namespace ui
