#include "quorvane/ui/tabs/CustomTabPanelTabs.h"

#include "quorvane/ui/tabs/images_onglets.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

using namespace images_onglets;

namespace {

// Sixtieths of a second since the first call.
qint64 ticks()
{
    static QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return depart.elapsed() * 60 / 1000;
}

constexpr int trames_glissement = 7;
// The overflow button's distance from the far end of a horizontal bar.
constexpr int recul_bouton = 17;

} // namespace

CustomTabPanelTabs::CustomTabPanelTabs(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // The bar's opening work: thickness, overflow button, size of reference.
    fitSize();
    scrollRightIcn = std::make_unique<LittleMiscButton>(moreTabsData(), moreTabsMask(), moreTabsMaskOver(),
                                                        moreTabsMaskClicked());
    // Shown by the first painting of a bar with tabs.
    scrollRightIcn->visible = false;
    lastWidth = width();
    lastHeight = height();
}

CustomTabPanelTabs::~CustomTabPanelTabs() = default;

void CustomTabPanelTabs::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!ouvert) {
        ouvert = true;
        emit Open();
    }
}

// ---- model ----

void CustomTabPanelTabs::clear()
{
    tabs.clear();
    drawOrder.clear();
    currentActionTab = nullptr;
    appui_en_cours = false;
    // Nothing of the removed tabs may outlive them in the layout's bookkeeping.
    hiddenIndex = 0;
    nextLoc = 0;
    Repaint();
}

QString CustomTabPanelTabs::caption(int index) const
{
    return index >= 0 && index < tabCount() ? tabs[index]->caption() : QString();
}

void CustomTabPanelTabs::setCaption(int index, const QString& text)
{
    if (index < 0 || index >= tabCount())
        return;
    tabs[index]->setCaption(text);
    sizeChanged();
    Repaint();
}

bool CustomTabPanelTabs::closeBox(int index) const
{
    return index >= 0 && index < tabCount() && tabs[index]->closeBox();
}

void CustomTabPanelTabs::setCloseBox(int index, bool flag)
{
    if (index < 0 || index >= tabCount())
        return;
    tabs[index]->setCloseBox(flag);
    sizeChanged();
    Repaint();
}

QImage CustomTabPanelTabs::icon(int index) const
{
    return index >= 0 && index < tabCount() ? tabs[index]->icon() : QImage();
}

void CustomTabPanelTabs::setIcon(int index, const QImage& picture)
{
    if (index < 0 || index >= tabCount())
        return;
    tabs[index]->setIcon(picture);
    sizeChanged();
    Repaint();
}

bool CustomTabPanelTabs::enabled(int index) const
{
    return index >= 0 && index < tabCount() && tabs[index]->enabled;
}

void CustomTabPanelTabs::setEnabled(int index, bool flag)
{
    if (index < 0 || index >= tabCount())
        return;
    tabs[index]->enabled = flag;
    Repaint();
}

int CustomTabPanelTabs::tabCount() const { return static_cast<int>(tabs.size()); }

void CustomTabPanelTabs::Repaint() { repaint(); }

void CustomTabPanelTabs::appendTab(const QString& caption, const QImage& icon, bool closeBox)
{
    appendTab(std::make_unique<CustomTab>(caption, icon, closeBox, tabFacing));
}

void CustomTabPanelTabs::appendTab(const QString& caption) { appendTab(caption, QImage(), false); }

void CustomTabPanelTabs::appendTab(const QString& caption, const QImage& icon) { appendTab(caption, icon, false); }

void CustomTabPanelTabs::appendTab(const QString& caption, bool closeBox) { appendTab(caption, QImage(), closeBox); }

void CustomTabPanelTabs::appendTab(std::unique_ptr<CustomTab> tab)
{
    switch (tabFacing) {
    case 0:
        tab->setX(nextLoc);
        tab->setY(0);
        break;
    case 1:
        tab->setX(nextLoc);
        tab->setY(tabSeparatorS().height());
        break;
    case 2:
        tab->setX(tabSeparatorW().width());
        tab->setY(nextLoc);
        break;
    case 3:
        tab->setX(0);
        tab->setY(nextLoc);
        break;
    default:
        break;
    }
    tab->setIndex(tabCount());
    drawOrder.push_back(tab.get());
    tabs.push_back(std::move(tab));
    sizeChanged();
    Repaint();
    if (value() >= 0)
        doTabChange(value());
}

int CustomTabPanelTabs::value() const { return tabs.empty() ? -1 : drawOrder.back()->index(); }

void CustomTabPanelTabs::setValue(int v)
{
    const int dernier = tabCount() - 1;
    int cible;
    if (v >= 0 && v <= dernier) {
        if (v == value())
            return;
        cible = v;
    } else if (v > dernier) {
        cible = 0;
    } else {
        if (v == value())
            return;
        cible = dernier;
    }
    if (enabled(cible)) {
        moveTabToFront(cible);
        // The new current tab is brought into view when it was hidden.
        fixLocations();
        doTabChange(cible);
    }
    Repaint();
}

void CustomTabPanelTabs::setFacing(int v)
{
    if (v == tabFacing)
        return;
    tabFacing = v;
    fitSize();
}

void CustomTabPanelTabs::setCancelRemoveTab(std::function<bool(int)> question)
{
    cancelRemoveTab = std::move(question);
}

void CustomTabPanelTabs::moveTabToFront(int index)
{
    if (tabs.empty())
        return;
    drawOrder.erase(drawOrder.begin() + drawIndex(index));
    drawOrder.push_back(tabs[index].get());
}

int CustomTabPanelTabs::drawIndex(int index) const
{
    for (std::size_t i = 0; i < drawOrder.size(); ++i)
        if (drawOrder[i]->index() == index)
            return static_cast<int>(i);
    return 0;
}

void CustomTabPanelTabs::doTabChange(int index) { emit TabChanged(index); }

void CustomTabPanelTabs::removeTab(int index)
{
    // The host maps the index to its own lists: ask only about a tab that exists.
    if (index < 0 || index >= tabCount())
        return;
    if (cancelRemoveTab && cancelRemoveTab(index))
        return;
    if (index < 0 || index >= tabCount())
        return;
    std::unique_ptr<CustomTab> retire = std::move(tabs[index]);
    drawOrder.erase(std::find(drawOrder.begin(), drawOrder.end(), retire.get()));
    tabs.erase(tabs.begin() + index);
    // No reference to the removed tab survives it.
    currentActionTab = nullptr;

    int cible = 0;
    if (index > 0) {
        const CustomTab& avant = *tabs[index - 1];
        cible = horizontal() ? avant.x() + avant.width() - rightTabOutline().width()
                             : avant.y() + avant.height() - rightTabOutline().width();
    }
    if (horizontal())
        animateTabsLeft(index, cible);
    else
        animateTabsUp(index, cible);
    doTabRemove(index);
}

void CustomTabPanelTabs::doTabRemove(int index)
{
    sizeChanged();
    emit TabRemoved(index);
}

void CustomTabPanelTabs::doCustomTabQuorvane()
{
    const QPoint p = mapToGlobal(QPoint(width(), scrollRightIcn->y));
    emit MenuCustomTabQuorvane(p.x(), p.y());
}

// ---- layout ----

void CustomTabPanelTabs::fitSize()
{
    const int epaisseur = tabBackground().height() + tabSeparator().height();
    if (horizontal()) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(epaisseur);
    } else if (tabFacing == 2 || tabFacing == 3) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(epaisseur);
    }
    updateGeometry();
}

QSize CustomTabPanelTabs::sizeHint() const
{
    const int epaisseur = tabBackground().height() + tabSeparator().height();
    return horizontal() ? QSize(200, epaisseur) : QSize(epaisseur, 200);
}

void CustomTabPanelTabs::fixLocations()
{
    nextLoc = 0;
    const int recouvrement = rightTabOutline().width();
    for (int i = 0; i < tabCount(); ++i) {
        CustomTab& t = *tabs[i];
        if (horizontal()) {
            t.setX(nextLoc);
            t.setIndex(i);
            nextLoc += t.width() - recouvrement;
        } else if (tabFacing == 2 || tabFacing == 3) {
            t.setY(nextLoc);
            t.setIndex(i);
            nextLoc += t.height() - recouvrement;
        }
    }
    montre_onglet_courant();
}

void CustomTabPanelTabs::montre_onglet_courant()
{
    if (tabs.empty() || !(horizontal() || tabFacing == 2 || tabFacing == 3))
        return;
    CustomTab& courant = *drawOrder.back();
    if (tabFits(courant))
        return;
    // The current tab takes the place of the first tabs before it that leave it no room; those
    // and the tabs after it go past the bar's end, hidden like any tab that does not fit.
    const int recouvrement = rightTabOutline().width();
    const auto place = [this](const CustomTab& t) { return horizontal() ? t.x() : t.y(); };
    const auto longueur = [this](const CustomTab& t) { return horizontal() ? t.width() : t.height(); };
    const auto pose = [this](CustomTab& t, int v) { horizontal() ? t.setX(v) : t.setY(v); };
    const int c = courant.index();
    if (c == 0)
        return;
    int k = c;
    while (k > 0) {
        --k;
        pose(courant, place(*tabs[k]));
        if (tabFits(courant))
            break;
    }
    if (!tabFits(courant)) {
        // Not even the first place holds it: the plain layout stands.
        pose(courant, place(*tabs[c - 1]) + longueur(*tabs[c - 1]) - recouvrement);
        return;
    }
    int loin = horizontal() ? width() : height();
    for (int i = k; i < tabCount(); ++i) {
        if (i == c)
            continue;
        pose(*tabs[i], loin);
        loin += longueur(*tabs[i]) - recouvrement;
    }
}

void CustomTabPanelTabs::sizeChanged()
{
    // The last tab shown at the last painting, kept within the tabs that exist now.
    const int n = std::min(hiddenIndex - 1, tabCount() - 1);
    if (n < 0) {
        fixLocations();
        return;
    }
    const CustomTab& fin = *tabs[n];
    const int reste = horizontal() ? width() - (fin.x() + fin.width()) : height() - (fin.y() + fin.height());
    // Half a pixel rounds away from zero.
    const int supplement = static_cast<int>(std::lround(double(reste - rightTabOutline().width()) / tabCount()));
    if (supplement != 0) {
        for (int i = 0; i <= n; ++i) {
            CustomTab& t = *tabs[i];
            if (horizontal())
                t.setWidth(t.width() + supplement);
            else
                t.setHeight(t.height() + supplement);
        }
    }
    fixLocations();
}

bool CustomTabPanelTabs::tabFits(const CustomTab& tab) const
{
    // The tab's body up to its right end must stay clear of the overflow button, which
    // takes presses first.
    const int bout = rightTabOutline().width();
    if (horizontal())
        return tab.x() + tab.width() <= width() - recul_bouton + bout;
    if (tabFacing == 2 || tabFacing == 3)
        return tab.y() + tab.height() <= height() - (scrollRightIcn->height() + 2) + bout;
    return false;
}

void CustomTabPanelTabs::CheckBackBuffer()
{
    if (width() != lastWidth || height() != lastHeight) {
        lastWidth = width();
        lastHeight = height();
        sizeChanged();
    }
}

// ---- painting ----

bool CustomTabPanelTabs::fenetre_active() const { return isActiveWindow(); }

void CustomTabPanelTabs::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    CheckBackBuffer();
    Repaint(g);
}

void CustomTabPanelTabs::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    CheckBackBuffer();
}

void CustomTabPanelTabs::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        update();
}

bool CustomTabPanelTabs::event(QEvent* e)
{
    // A child widget hears its window's activation through these two (ActivationChange goes to
    // the window alone): the veil follows it.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(e);
}

void CustomTabPanelTabs::Repaint(QPainter& g)
{
    const int W = width();
    const int H = height();
    const QColor gris(0xAA, 0xAA, 0xAA);
    g.setPen(gris);
    switch (tabFacing) {
    case 0: {
        const QImage p = tabSeparator();
        g.drawImage(QRect(0, H - p.height(), W, p.height()), p);
        g.drawLine(0, H, 0, H - p.height());
        g.drawLine(W - 1, H, W - 1, H - p.height());
        break;
    }
    case 1: {
        const QImage p = tabSeparatorS();
        g.drawImage(QRect(0, 0, W, p.height()), p);
        g.drawLine(0, 0, 0, p.height() - 1);
        g.drawLine(W - 1, 0, W - 1, p.height() - 1);
        break;
    }
    case 2: {
        const QImage p = tabSeparatorE();
        g.drawImage(QRect(0, 0, p.width(), H), p);
        g.drawLine(0, 0, p.width() - 1, 0);
        g.drawLine(0, H - 1, p.width() - 1, H - 1);
        break;
    }
    case 3: {
        const QImage p = tabSeparatorW();
        g.drawImage(QRect(W - p.width(), 0, p.width(), H), p);
        g.drawLine(W, 0, W - p.width(), 0);
        g.drawLine(W, H - 1, W - p.width(), H - 1);
        break;
    }
    default:
        break;
    }
    if (tabs.empty()) {
        // No button without tabs: it must not take presses either.
        scrollRightIcn->visible = false;
        return;
    }

    hiddenIndex = static_cast<int>(drawOrder.size()) - 1;
    for (CustomTab* t : drawOrder) {
        t->visible = tabFits(*t);
        if (!t->visible && t->index() < hiddenIndex)
            hiddenIndex = t->index();
        t->paint(g, t == drawOrder.back());
    }

    // The button stands a pixel past the room the tabs keep free for it: its hit area counts
    // both edges, and a close box may reach that room's edge.
    LittleMiscButton& b = *scrollRightIcn;
    b.x = W - recul_bouton + 1;
    switch (tabFacing) {
    case 0:
        b.y = 2;
        break;
    case 1:
        b.y = H - b.height() - 2;
        break;
    case 2:
        b.y = H - b.height() - 1;
        break;
    case 3:
        b.y = H - b.height() - 2;
        b.x = W - recul_bouton - tabSeparatorW().width() - 1;
        break;
    default:
        break;
    }
    b.visible = true;
    b.paint(g, 0, 0);

    if (!fenetre_active() || !isEnabled())
        g.fillRect(QRect(0, 0, W, H), QColor(0xFF, 0xFF, 0xFF, 255 - 0x88));
}

// ---- slide after a removal ----

void CustomTabPanelTabs::attend_trame(int& dernier)
{
    if (trame_essai) {
        trame_essai();
        return;
    }
    // Paced on the tick counter; the bar repaints synchronously between frames.
    while (ticks() < dernier + 1)
        QThread::msleep(2);
    dernier = static_cast<int>(ticks());
}

void CustomTabPanelTabs::animateTabsLeft(int first, int target)
{
    if (first > tabCount() - 1) {
        Repaint();
        return;
    }
    const int pas = (tabs[first]->x() - target) / trames_glissement;
    int dernier = 0;
    for (int k = 0; k < trames_glissement; ++k) {
        for (int i = first; i < tabCount(); ++i)
            tabs[i]->setX(tabs[i]->x() - pas);
        attend_trame(dernier);
        Repaint();
    }
}

void CustomTabPanelTabs::animateTabsUp(int first, int target)
{
    if (first > tabCount() - 1) {
        Repaint();
        return;
    }
    const int pas = (tabs[first]->y() - target) / trames_glissement;
    int dernier = 0;
    for (int k = 0; k < trames_glissement; ++k) {
        for (int i = first; i < tabCount(); ++i)
            tabs[i]->setY(tabs[i]->y() - pas);
        attend_trame(dernier);
        Repaint();
    }
}

// ---- mouse ----

bool CustomTabPanelTabs::Event_MouseDown(int x, int y)
{
    if (!isEnabled())
        return false;
    currentActionTab = nullptr;
    if (scrollRightIcn->mouseDown(x, y)) {
        Repaint();
        QPointer<CustomTabPanelTabs> moi(this);
        doCustomTabQuorvane();
        if (!moi)
            return true;
        // A menu shown modally by the host has taken the release: back to the rest look,
        // with the hover following the pointer.
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            const QPoint ici = mapFromGlobal(QCursor::pos());
            scrollRightIcn->mouseUp(ici.x(), ici.y());
            appui_en_cours = false;
            Repaint();
        }
        return true;
    }
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        if ((*it)->mouseDown(x, y)) {
            currentActionTab = *it;
            break;
        }
    }
    Repaint();
    return currentActionTab != nullptr;
}

void CustomTabPanelTabs::Event_MouseDrag(int x, int y)
{
    if (currentActionTab && currentActionTab->mouseDrag(x, y))
        Repaint();
}

void CustomTabPanelTabs::Event_MouseUp(int x, int y)
{
    if (!currentActionTab) {
        scrollRightIcn->mouseUp(x, y);
        Repaint();
        return;
    }
    CustomTab* t = currentActionTab;
    const bool fermeture = t->isClosing();
    const bool relache = t->mouseUp(x, y);
    const int index = t->index();
    if (fermeture && relache)
        removeTab(index);
    else if (relache)
        setValue(index);
    Repaint();
}

void CustomTabPanelTabs::Event_MouseMove(int x, int y)
{
    bool change = false;
    for (auto& t : tabs)
        change = t->mouseMove(x, y) || change;
    if (!change)
        change = scrollRightIcn->mouseMove(x, y);
    if (change)
        Repaint();
}

void CustomTabPanelTabs::Event_MouseExit()
{
    // The close boxes lose their hover too: the pointer is no longer over any of them.
    bool change = scrollRightIcn->mouseMove(-1, -1);
    for (auto& t : tabs)
        change = t->mouseMove(-1, -1) || change;
    if (change)
        Repaint();
}

void CustomTabPanelTabs::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPoint p = e->position().toPoint();
    appui_en_cours = true;
    QPointer<CustomTabPanelTabs> moi(this);
    const bool pris = Event_MouseDown(p.x(), p.y());
    if (!moi)
        return;
    if (!pris)
        appui_en_cours = false;
    e->setAccepted(pris);
}

void CustomTabPanelTabs::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->buttons() & Qt::LeftButton) {
        if (appui_en_cours)
            Event_MouseDrag(p.x(), p.y());
    } else {
        Event_MouseMove(p.x(), p.y());
    }
}

void CustomTabPanelTabs::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !appui_en_cours) {
        e->ignore();
        return;
    }
    appui_en_cours = false;
    const QPoint p = e->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void CustomTabPanelTabs::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    Event_MouseExit();
}

void CustomTabPanelTabs::wheelEvent(QWheelEvent* e) { e->ignore(); }
