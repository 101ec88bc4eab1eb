#pragma once
// The main window: the page table and page switching, the change broadcast and the settings
// cascade, dropped files, minimising and closing, the menu bar and its commands.
#include "quorvane/ui/window/cp_onglets.h"
#include "quorvane/ui/window/menu_w_main.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/widgets/voisins.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QMimeData;

namespace ui {

// The secondary windows that follow the main window when it is minimised.
enum secondaire : int { sec_formation = 0, sec_sortie_globale, sec_sortie_locale, sec_details,
                        sec_serveur_documentation, nb_secondaires };

// What the main window needs of its neighbours: the self-learning window, the output windows
// and the application object. The owners install them; until then each hook
// answers as a run without that neighbour would.
struct voisins_w_main {
    // Self-learning window: its refresh after a page switch (origine 0, 1, 2), whether it is
    // visible, its width, its menu command and the contextual help.
    std::function<void(int64_t origine)> formation_maj;
    std::function<bool()> formation_visible;
    std::function<int()> largeur_formation;
    std::function<void()> gere_menu_formation;
    std::function<void()> gere_menu_aide_contextuelle;
    std::function<void()> maj_aide_contextuelle;
    // The welcome page opens on its news-of-the-version stage (an earlier version's preferences).
    std::function<void()> accueil_nouvelle_version;
    // The docked output window's width.
    std::function<int()> largeur_sortie_locale;
    // Application object: quit at the operator's request; bring the application forward.
    std::function<void()> quitter_depuis_operateur;
    std::function<void()> reactive_toutes_fenetres;
    // The client-programming page's test run of an instructions file.
    std::function<void()> executer_fichier_instructions;
    // The server's error history, shown at once in display mode 1.
    std::function<void()> montre_erreurs_liste;
};
voisins_w_main& voisins_fenetre();

class w_main : public QMainWindow {
    Q_OBJECT
public:
    // The single window, made on first use (it makes every page).
    static w_main& instance();
    static bool existe();
    // Deletes the window (tests; the program keeps it for the run).
    static void detruit();

    // Pages.
    cp_onglets* p_onglets = nullptr;
    interface_page* p_serveur_programmer = nullptr;
    interface_page* p_accueil = nullptr;
    interface_page* p_formation_memo = nullptr;
    interface_page* p_apropos = nullptr;

    int64_t contenu_courant = page_apropos;
    int64_t contenu_onglet_precedent = 0;
    int64_t memo_numero_quorvane = 0;
    bool minimisee = false;
    bool barre_menus_active = true;
    bool drag_en_cours = false;

    // The page object of a number of the page table; nullptr (and a developer message) otherwise.
    interface_page* page(int64_t n) const;
    interface_page* page_courante() const { return page(contenu_courant); }
    // Goes to a page under the leaving rules of the page on display. Not re-entrant: a request
    // made while a switch is under way is dropped. A number outside the page table is refused.
    void montrer(int64_t page, int64_t origine);
    // The welcome page's initial stage, set each time the window shows it (its page sets it).
    std::function<void()> accueil_stade_initial;

    // Self-learning and contextual help over the pages: debut sends every page to its step 0,
    // another move moves the step of the page on display only.
    void maj_formation(mouvement_formation m);
    // Every page's help tags after the "Contextual help" check mark, in page order.
    void maj_aide_contextuelle();
    // The two switches of the Help menu.
    void gere_menu_formation();
    void gere_menu_aide_contextuelle();

    // Change broadcast and settings cascade.
    void maj_depuis(genre_maj genre);
    void import_export_parametres(cycle_parametres quoi, sens_parametres sens);

    // Dropped files: the file a drop would give on the page on display ("" when none).
    QString fi_dropable(const QMimeData* donnees) const;
    QString fi_dropable(const QString& chemin) const;
    // The drop itself (tests call it with a path).
    void depose_fichier(const QString& chemin);

    // Minimising and restoring.
    void inscrit_secondaire(secondaire s, QWidget* w);
    QWidget* fenetre_secondaire(secondaire s) const { return secondaires_[s]; }
    bool secondaire_minimisee(secondaire s) const { return minimisees_[s]; }
    void minimise();
    void restore_depuis_minimisee();
    void restore_w_secondaires();
    // The application quits: the window closes with the quit broadcast, once.
    void ferme_pour_quitter();
    // The operator's close box: the application is asked to quit (it may refuse).
    void demande_fermeture();

    // Menus: accessors by item, the menu-enabling event, the commands.
    QAction* item(item_barre nom) const;
    QAction* menu_separation(int index) const;
    void Event_EnableMenuItems();
    // Runs the command bound to an item; false when no handler is bound to it.
    bool commande(item_barre nom);
    void gere_menu_documentation();

    bool _menu_aide_contextuelle_Action();
    bool _menu_apropos_Action();
    bool _menu_creer_fichier_Action();
    bool _menu_creer_unit_Action();
    bool _menu_documentation_Action();
    bool _menu_enregistrer_memo_Action();
    bool _menu_formation_Action();
    bool _menu_objectif_codage_Action();
    bool _menu_objectif_options_Action();
    bool _menu_ouvrir_memo_Action();
    bool _menu_transcrire_colonne_Action();
    bool _menu_transcrire_fichier_Action();
    bool _menu_version_Action();
    bool _menu_serveur_parametrer_Action();
    bool _menu_serveur_programmer_Action();
    bool _menu_serveur_dossiers_Action();
    bool _menu_serveur_erreurs_Action();
    bool _menu_serveur_documentation_Action();
    bool _menu_serveur_executer_Action();
    bool _menu_polices_manu_Action();
    bool _menu_police_auto_Action();

    // Placement of the window for a screen's available area (left and width) and the widths
    // of the self-learning and docked output windows: the left edge, and whether the top goes
    // below the menu bar (else the window stays vertically centred).
    struct placement {
        int left;
        bool top_sous_barre;
    };
    static placement calcule_placement(int L, int W, int Wm, int Wf, int Wo);

    static constexpr int largeur = 640;
    static constexpr int hauteur = 430;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    w_main();
    ~w_main() override;
    void Event_Open();
    void installe_hote();
    void page_commande(int64_t n);
    void lie_commandes();
    void maj_edition();
    // The control the Edit items serve: the focused control of this window, or the one that
    // had the focus before the menu bar took it for keyboard navigation.
    QWidget* controle_edition() const;

    QWidget* centre_ = nullptr;
    std::array<QPointer<QWidget>, nb_secondaires> secondaires_{};
    std::array<bool, nb_secondaires> minimisees_{};
    bool en_changement_ = false;
    QPointer<QWidget> dernier_focus_;
    bool quitte_ = false;
    bool quit_diffuse_ = false;
    bool restauration_ = false;
};

// The tab page of number n in the main window's tab container; nullptr while the window or its
// container does not exist (a page made alone, in tests or captures).
interface_page* page_onglet(int64_t n);

} // namespace ui
