#pragma once
// The drawn tab bar: a row (or column) of tabs, one of them current, each with an optional
// icon and close box, and an overflow button at the far end. Tabs that do not fit are hidden;
// removing a tab slides the following ones into the gap. The host shows the pages.
#include "quorvane/ui/tabs/CustomTab.h"
#include "quorvane/ui/tabs/LittleMiscButton.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

struct acces_onglets;

class CustomTabPanelTabs : public QWidget {
    Q_OBJECT
public:
    explicit CustomTabPanelTabs(QWidget* parent = nullptr);
    ~CustomTabPanelTabs() override;

    // Empties the bar (no event).
    void clear();
    // Asks CancelRemoveTab, then removes the tab, slides the next ones and raises TabRemoved.
    void removeTab(int index);
    // Out-of-range indexes read "", false or a null image and change nothing.
    QString caption(int index) const;
    void setCaption(int index, const QString& text);
    bool closeBox(int index) const;
    void setCloseBox(int index, bool flag);
    QImage icon(int index) const;
    void setIcon(int index, const QImage& picture);
    bool enabled(int index) const;
    void setEnabled(int index, bool flag);
    using QWidget::setEnabled;
    int tabCount() const;
    // Redraws the bar now.
    void Repaint();
    // Appending selects the new tab and raises TabChanged with its index.
    void appendTab(const QString& caption, const QImage& icon, bool closeBox);
    void appendTab(const QString& caption);
    void appendTab(const QString& caption, const QImage& icon);
    void appendTab(const QString& caption, bool closeBox);

    // The current tab's index, -1 for an empty bar. Setting it selects that tab (raising
    // TabChanged) unless it is disabled; past the last tab selects the first, below the
    // first selects the last.
    int value() const;
    void setValue(int v);
    // 0 tabs above their pages, 1 below, 2 right of them, 3 left of them.
    int Facing() const { return tabFacing; }
    void setFacing(int v);

    // Asked before a tab is removed: true keeps it. Unset: the tab is removed.
    void setCancelRemoveTab(std::function<bool(int)> question);

    QSize sizeHint() const override;

signals:
    void Open();
    void TabChanged(int index);
    void TabRemoved(int index);
    // The overflow button was pressed: (x, y) is the screen point of a menu of the tabs.
    void MenuCustomTabQuorvane(int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    friend struct acces_onglets;

    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();

    void appendTab(std::unique_ptr<CustomTab> tab);
    void fixLocations();
    // A current tab that does not fit takes the place of the tabs before it that leave it no room.
    void montre_onglet_courant();
    void moveTabToFront(int index);
    int drawIndex(int index) const;
    void animateTabsLeft(int first, int target);
    void animateTabsUp(int first, int target);
    void CheckBackBuffer();
    void Repaint(QPainter& g);
    void doTabChange(int index);
    void doTabRemove(int index);
    void sizeChanged();
    bool tabFits(const CustomTab& tab) const;
    void fitSize();
    void doCustomTabQuorvane();
    bool horizontal() const { return tabFacing == 0 || tabFacing == 1; }
    bool fenetre_active() const;
    // Waits for the next frame of the slide.
    void attend_trame(int& dernier);

    std::vector<std::unique_ptr<CustomTab>> tabs;
    int nextLoc = 0;
    CustomTab* currentActionTab = nullptr;
    std::vector<CustomTab*> drawOrder;
    std::unique_ptr<LittleMiscButton> scrollRightIcn;
    int hiddenIndex = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    int tabFacing = 0;

    std::function<bool(int)> cancelRemoveTab;
    bool ouvert = false;
    // A press the bar took, whose drags and release it follows.
    bool appui_en_cours = false;
    // Test seam: the wait between frames of the slide.
    std::function<void()> trame_essai;
};
