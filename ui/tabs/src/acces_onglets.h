#pragma once
// Inside views of the tab bar, its tabs and buttons, for the tests and the captures.
#include "quorvane/ui/tabs/CustomTabPanelTabs.h"

#include <functional>

struct acces_onglets {
    // Called in place of the wait before each frame of the slide.
    static void trame(CustomTabPanelTabs& b, std::function<void()> f) { b.trame_essai = std::move(f); }
    static int hiddenIndex(const CustomTabPanelTabs& b) { return b.hiddenIndex; }
    static int nextLoc(const CustomTabPanelTabs& b) { return b.nextLoc; }
    static CustomTab& onglet(CustomTabPanelTabs& b, int i) { return *b.tabs.at(i); }
    static LittleMiscButton& bouton(CustomTabPanelTabs& b) { return *b.scrollRightIcn; }
    static void sizeChanged(CustomTabPanelTabs& b) { b.sizeChanged(); }
    static void fixLocations(CustomTabPanelTabs& b) { b.fixLocations(); }
    static int ordre(const CustomTabPanelTabs& b, int i) { return b.drawOrder.at(i)->index(); }
    static bool a_onglet_actif(const CustomTabPanelTabs& b) { return b.currentActionTab != nullptr; }

    static int constructions(const CustomTab& t) { return t.constructions; }
    static bool mouseHit(const CustomTab& t) { return t.mouseHit; }
    static LittleMiscButton* fermeture(CustomTab& t) { return t.closeBoxButton.get(); }
    static const QImage& tabData(const CustomTab& t) { return t.tabData; }
    static void buildTab(CustomTab& t, int size, bool force) { t.buildTab(size, force); }
    static int optimumSize(CustomTab& t) { return t.optimumSize(); }
    static bool hit(const CustomTab& t, int x, int y) { return t.hit(x, y); }

    static bool survole(const LittleMiscButton& b) { return b.toggle; }
    static bool enfonce(const LittleMiscButton& b) { return b.clicked; }
};
