#pragma once
// The tab container of the main window: the ten tab pages in a page panel, the drawn tab bar
// over them, the list of open tabs (ascending page numbers), and its part of the change
// broadcast and of the settings cascade.
#include "quorvane/ui/window/pages.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>

class CustomTabPanelTabs;
class QStackedWidget;

namespace ui {

class w_main;

class cp_onglets : public QWidget {
    Q_OBJECT
public:
    explicit cp_onglets(w_main* fenetre, QWidget* parent);
    ~cp_onglets() override;

    // The tab pages (by page number, tab pages only; nullptr for another number).
    interface_page* page(int64_t n) const;
    interface_page* sp_creer_un() const { return page(page_creer_un); }
    interface_page* sp_trans_fichier() const { return page(page_trans_fichier); }
    interface_page* sp_polices_auto() const { return page(page_polices_auto); }

    // Opens the tab of a tab page when it is not open, selects it (without taking that as the
    // operator's choice), lets the page refresh itself and shows its panel. Another number is
    // ignored.
    void montrer(int64_t page);
    // Tabs rebuilt for the previous run's pages without showing any page (start-up).
    void ouvre_onglet(int64_t page);
    // Close boxes: none on a lone tab, one on each tab otherwise.
    void maj_cases_fermetures();

    // Change broadcast and settings cascade.
    void maj_depuis(genre_maj genre);
    void import_export_parametres(cycle_parametres quoi, sens_parametres sens);

    // Open tabs, their titles, the tabs of the previous run.
    QList<int64_t> tableau_contenus_courants;
    QStringList tableau_titres_courants;
    QList<int64_t> tableau_contenus_session_precedante;
    QStringList tableau_tous_titres;

    CustomTabPanelTabs* bt_onglets() const { return bt_onglets_; }
    QStackedWidget* pp_onglets() const { return pp_onglets_; }

    // Tab-bar events (public so tests drive them as the bar does).
    void bt_onglets_TabChanged(int index);
    void bt_onglets_TabRemoved(int index);
    bool bt_onglets_CancelRemoveTab(int index);
    void bt_onglets_MenuCustomTabQuorvane(int x, int y);

    // The overflow menu's rows (title, page, checked), and the seam that pops it up: the page
    // chosen, or -1 when dismissed.
    struct ligne_menu {
        QString titre;
        int64_t page;
        bool cochee;
    };
    QList<ligne_menu> lignes_menu_onglets() const;
    std::function<int64_t(const QList<ligne_menu>&, int x, int y)> choix_menu;

protected:
    bool event(QEvent* e) override;

private:
    int position(int64_t page) const;
    // Selects a position on the bar as the program (the event it raises is not an operator's choice).
    void selectionne_en_interne(int p);
    void ajoute_onglet(int64_t page);

    w_main* fenetre_;
    CustomTabPanelTabs* bt_onglets_;
    QStackedWidget* pp_onglets_;
    std::map<int64_t, interface_page*> pages_;
    bool tab_changed_interne_ = false;
};

} // namespace ui
