#pragma once
// The menu bars: the main window's six menus (also shown by the transcribe-file preview) and
// the one-item copy bar of the secondary windows that show a result. Each bar is a model (its
// menus and items, in order) and one set of actions made on first use and kept for the run;
// every window that installs a bar gets its own QMenuBar over those same actions.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class QAction;
class QMenuBar;
class QStyle;
class QWidget;

namespace ui {

// The menus and items of the two bars, in bar order. Handlers, accessors and the pages name an
// item by its member, so a misspelt name does not compile; nom_item gives its name as text.
enum class item_barre {
    // File
    menu_fichier, menu_transcrire_fichier, menu_creer_fichier, menu_separation, menu_enregistrer_memo,
    menu_ouvrir_memo, menu_quitter,
    // Edit
    menu_edition, EditCut, EditCopy, EditPaste, EditClear, UntitledMenu0, EditSelectAll,
    // Barcode
    menu_code_barres, menu_objectif_codage, menu_objectif_options, UntitledSeparator2, menu_creer_unit,
    UntitledSeparator1, menu_transcrire_colonne,
    // Server
    menu_serveur, menu_serveur_parametrer, menu_serveur_programmer, UntitledSeparator3, menu_serveur_dossiers,
    menu_serveur_erreurs, menu_serveur_documentation, UntitledSeparator4, menu_serveur_executer,
    // Management
    menu_gestion, menu_polices_manu, menu_police_auto, UntitledSeparator6, menu_version,
    // Help
    menu_aide, menu_formation, menu_aide_contextuelle, menu_documentation, UntitledSeparator, menu_apropos,
};
// The item's name ("menu_creer_unit", "EditCopy"), also its action's object name.
QString nom_item(item_barre i);

// One item of a menu as the model gives it.
struct item_menu {
    item_barre nom{};     // what handlers and accessors name it by
    QString caption;      // "&" marks the mnemonic; empty for a separator
    QString raccourci;    // "Ctrl+Q", "" for none
    bool auto_active = true;
    int index = -1;       // only the two "menu_separation" items carry one (0, 1)
    bool cochable = false;
    enum class genre_item { ordinaire, quitter, apropos, separateur } genre = genre_item::ordinaire;
};
struct menu_modele {
    item_barre nom{};
    QString caption;
    std::vector<item_menu> items;
};

// The main window's menus, in bar order: File, Edit, Barcode, Server, Management, Help.
const std::vector<menu_modele>& modele_menu_w_main();
// The copy bar: "&Edit" with "&Copy".
const std::vector<menu_modele>& modele_menu_copier_windows();

// A bar's actions, made once for the run (main thread).
class barre_menus {
public:
    explicit barre_menus(const std::vector<menu_modele>& modele);
    ~barre_menus();
    barre_menus(const barre_menus&) = delete;
    barre_menus& operator=(const barre_menus&) = delete;

    // The first item of that name (menus included), nullptr when the bar has none.
    QAction* item(item_barre nom) const;
    // Every item of that name, in bar order.
    QList<QAction*> items(item_barre nom) const;
    // An item by name and index (menu_separation, 0 or 1).
    QAction* item(item_barre nom, int index) const;
    // The menus' actions, in bar order.
    QList<QAction*> menus() const;
    // The model item of an action (nullptr for a menu's own action).
    const item_menu* modele(const QAction* a) const;
    // A new menu bar over these actions, for one window.
    QMenuBar* installe(QWidget* fenetre);

    // The window the items serve now: the one whose bar's menu is open, or was until an item chosen
    // in it is triggered (the window manager may not have brought that window in front yet); else
    // the window in front, when the bar is installed on it (a shortcut); else none.
    QWidget* fenetre_servie() const;

    // The copy bar's Copy, for the window it serves: enabled when that window has bound a handler
    // to it (lie_copie), else only while a text field, which copies its selection by itself, has
    // the focus in it. suit_copie keeps it so as the focus moves and as the bar's menus open.
    void regle_copie();
    void lie_copie(QWidget* fenetre);
    void suit_copie();

private:
    struct entree {
        QAction* action;
        const item_menu* modele;
    };
    const std::vector<menu_modele>& modele_;
    QList<QAction*> menus_;
    std::vector<entree> items_;
    QWidget* proprietaire_;
    QStyle* style_ = nullptr;  // the bars' style, made with the first bar
    QList<QPointer<QWidget>> fenetres_;            // the windows the bar is installed on
    QList<QPointer<QWidget>> copie_liee_;          // those that bind a handler to Copy
    QPointer<QWidget> menu_de_;                    // the window whose bar's menu is open
    quint64 ouvertures_ = 0;                       // menus opened so far
    bool copie_suivie_ = false;

    void ouvre_menu(QWidget* fenetre);
    void ferme_menu();
};

// The two bars (made on first use).
barre_menus& menu_w_main();
barre_menus& menu_copier_windows();

} // namespace ui
