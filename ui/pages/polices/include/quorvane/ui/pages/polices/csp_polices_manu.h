#pragma once
// The manual font page (page 7): every barcode font in one hierarchical list with its nominal
// size and install folder; the actions menu installs, uninstalls and records the selected
// fonts and opens the font folders. The font module does the work; the page asks the operator,
// locks itself while fonts are processed and shows what fontconfig reports afterwards.
#include "quorvane/fonts/types.h"
#include "quorvane/ui/pages/polices/liste_polices.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace ui {
class label_lien;
}

namespace polices_manu {

// How a cell of the list is painted: its fill (invalid: none), bold, and its text colour
// (invalid: the list's ordinary colour).
struct apparence {
    QColor fond;
    bool gras = false;
    QColor texte;
};
apparence apparence_cellule(bool selectionnee, polices_fonctions::enum_polices_statut statut);

// The list: a click on a folder row opens or closes it without touching the selection; the
// right button leaves the selection as it is and asks for the actions menu at the pointer.
class liste_polices : public QTreeWidget {
    Q_OBJECT
public:
    explicit liste_polices(QWidget* parent = nullptr);
    // Folder rows have an empty second column.
    static bool est_dossier(const QTreeWidgetItem* item);
    // The status stored with a row (column 2's data).
    static polices_fonctions::enum_polices_statut statut(const QTreeWidgetItem* item);
    // Every row in list order (open rows' children right after them).
    QList<QTreeWidgetItem*> toutes_les_lignes() const;
    // The rows shown, in order, and the index of the first one on screen.
    QList<QTreeWidgetItem*> lignes_visibles() const;
    int premiere_visible() const;
    void definit_premiere_visible(int n);

signals:
    void menu_contextuel(const QPoint& global);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void drawBranches(QPainter* g, const QRect& rect, const QModelIndex& index) const override;
};

} // namespace polices_manu

class csp_polices_manu : public ui::classe_page, public ui::interface_page {
    Q_OBJECT
public:
    explicit csp_polices_manu(QWidget* parent = nullptr);
    ~csp_polices_manu() override;
    QWidget* widget() override { return this; }

    // The main window's calls.
    void maj_depuis(ui::genre_maj genre) override;
    void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override;
    void montrer() override;

    // Lock (n fonts to process) or unlock (0).
    void activer_interface(int64_t n);
    // Lists by names and selects one font (another page then shows this one).
    void affiche_polices_avec_une_selectionnee(const QString& nom);

    // The list, as popup_lister_par's row says in its data: "codings" or "names".
    enum class liste_par { codages, noms };
    liste_par liste_choisie() const;
    void lister_selon_popup();
    void lister_par_codages();
    void lister_par_noms();
    QTreeWidgetItem* ajoute_dossier(const QString& texte, polices_manu::enum_codage codage,
                                    polices_manu::enum_style style, QTreeWidgetItem* parent = nullptr);
    void ajoute_polices(const polices_manu::jeu_polices& jeu, QTreeWidgetItem* parent = nullptr);
    void lb_polices_ExpandRow(QTreeWidgetItem* item);

    // The actions menu: composed from the selection (form 0 button, 1 contextual), then run.
    QList<polices_manu::item_menu> menu_manuel_compose(int64_t forme);
    void menu_manuel_traite(int64_t action);
    // One of the four menu_voir_* actions: shows that font folder, or says why it cannot.
    void voir_dossier_polices(polices_manu::enum_menu_manuel vue);
    void menu_manuel_traite_installer(int64_t action);
    void menu_manuel_traite_desinstaller_selection(int64_t action);
    void menu_manuel_traite_desinstaller_tout(int64_t action);

    // Pops the actions menu at a screen point and runs the item chosen.
    void pop_menu(int64_t forme, const QPoint& ou);
    void bt_actions_manu_MouseDown();

    // Seam: shows a menu at a screen point; the action chosen, nullptr when dismissed.
    static inline std::function<QAction*(QMenu& menu, const QPoint& ou)> choix_menu;

    // The selection as the last composition of the menu read it.
    QStringList t_noms_polices_installees;
    QStringList t_noms_polices_non_installees;
    QStringList t_noms_polices_selectionnees;
    QList<polices_fonctions::enum_polices_statut> t_statuts_polices_installees;
    int64_t nb_util = 0;
    int64_t nb_util_QV = 0;
    int64_t nb_ordi = 0;
    int64_t nb_ordi_QV = 0;

    QLabel* label_titre;
    QLabel* label_polices;
    QLabel* label_corps;
    QLabel* label_lister_par;
    QComboBox* popup_lister_par;
    QLabel* label_dossier_installation;
    polices_manu::liste_polices* lb_polices;
    QLabel* label_selection_multiple;
    QPushButton* bt_aide;
    QProgressBar* pb_polices;
    ui::label_lien* lien_actions_auto;
    QPushButton* bt_actions_manu;

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;
    void ouverture() override;

private:
    void popup_lister_par_Change();
    void rafraichit_statuts();
    void desinstalle_tableaux(int64_t nombre);
    liste_par memo_ = liste_par::codages;
    bool accordeon_ = false;
};
