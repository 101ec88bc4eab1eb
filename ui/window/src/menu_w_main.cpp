#include "quorvane/ui/window/menu_w_main.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <cstddef>
#include <iterator>

namespace ui {
namespace {

// The name of each item, in the order of item_barre: the member's own spelling.
struct nom_item_barre {
    item_barre item;
    const char* nom;
};
#define QUORVANE_ITEM(n) nom_item_barre{item_barre::n, #n}
constexpr nom_item_barre noms_items[] = {
    QUORVANE_ITEM(menu_fichier), QUORVANE_ITEM(menu_transcrire_fichier), QUORVANE_ITEM(menu_creer_fichier),
    QUORVANE_ITEM(menu_separation), QUORVANE_ITEM(menu_enregistrer_memo), QUORVANE_ITEM(menu_ouvrir_memo),
    QUORVANE_ITEM(menu_quitter),
    QUORVANE_ITEM(menu_edition), QUORVANE_ITEM(EditCut), QUORVANE_ITEM(EditCopy), QUORVANE_ITEM(EditPaste),
    QUORVANE_ITEM(EditClear), QUORVANE_ITEM(UntitledMenu0), QUORVANE_ITEM(EditSelectAll),
    QUORVANE_ITEM(menu_code_barres), QUORVANE_ITEM(menu_objectif_codage), QUORVANE_ITEM(menu_objectif_options),
    QUORVANE_ITEM(UntitledSeparator2), QUORVANE_ITEM(menu_creer_unit), QUORVANE_ITEM(UntitledSeparator1),
    QUORVANE_ITEM(menu_transcrire_colonne),
    QUORVANE_ITEM(menu_serveur), QUORVANE_ITEM(menu_serveur_parametrer), QUORVANE_ITEM(menu_serveur_programmer),
    QUORVANE_ITEM(UntitledSeparator3), QUORVANE_ITEM(menu_serveur_dossiers), QUORVANE_ITEM(menu_serveur_erreurs),
    QUORVANE_ITEM(menu_serveur_documentation), QUORVANE_ITEM(UntitledSeparator4),
    QUORVANE_ITEM(menu_serveur_executer),
    QUORVANE_ITEM(menu_gestion), QUORVANE_ITEM(menu_polices_manu), QUORVANE_ITEM(menu_police_auto),
    QUORVANE_ITEM(UntitledSeparator6), QUORVANE_ITEM(menu_version),
    QUORVANE_ITEM(menu_aide), QUORVANE_ITEM(menu_formation), QUORVANE_ITEM(menu_aide_contextuelle),
    QUORVANE_ITEM(menu_documentation), QUORVANE_ITEM(UntitledSeparator), QUORVANE_ITEM(menu_apropos),
};
#undef QUORVANE_ITEM
// Every member has its row, at its own place.
static_assert(std::size(noms_items) == std::size_t(item_barre::menu_apropos) + 1);
static_assert([] {
    for (std::size_t i = 0; i < std::size(noms_items); ++i)
        if (noms_items[i].item != item_barre(i))
            return false;
    return true;
}());

item_menu item(item_barre nom, const QString& caption, const char* raccourci = "", bool auto_active = true)
{
    item_menu i;
    i.nom = nom;
    i.caption = caption;
    i.raccourci = QString::fromLatin1(raccourci);
    i.auto_active = auto_active;
    return i;
}

item_menu separateur(item_barre nom, int index = -1)
{
    item_menu i = item(nom, QString());
    i.genre = item_menu::genre_item::separateur;
    i.index = index;
    return i;
}

// The bars never take the keyboard focus: a menu opened with its Alt shortcut or walked with
// the arrows leaves the focused field (and its selection) to the Edit items it serves.
class style_barre : public QProxyStyle {
public:
    int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override
    {
        if (h == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(h, o, w, r);
    }
};

// A tool window in front keeps its parent window's shortcuts live, the Alt shortcuts of its
// parent's menu bar too: a bar whose window is not in front hands them to the bar of the window
// in front, when it has one.
class renvoi_mnemoniques : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut)
            return false;
        auto* barre = qobject_cast<QMenuBar*>(o);
        QWidget* devant = QApplication::activeWindow();
        if (!barre || !devant || devant == barre->window())
            return false;
        QMenuBar* autre = devant->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (!autre)
            return false;
        const QKeySequence touche = static_cast<QShortcutEvent*>(e)->key();
        for (QAction* a : autre->actions())
            if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == touche) {
                autre->setActiveAction(a);
                break;
            }
        return true;
    }
};

std::vector<menu_modele> construit_w_main()
{
    using enum item_barre;
    std::vector<menu_modele> m;
    const QString ellipse = QString(QChar(0x2026));

    menu_modele fichier{menu_fichier, QStringLiteral("&File"), {}};
    fichier.items.push_back(item(menu_transcrire_fichier, QStringLiteral("Transcribe or enhance an existing file")));
    fichier.items.push_back(item(menu_creer_fichier, QStringLiteral("Create a new file with variable data")));
    fichier.items.push_back(separateur(menu_separation, 0));
    fichier.items.push_back(item(menu_enregistrer_memo, QStringLiteral("Save the state of the software as") + ellipse));
    fichier.items.push_back(item(menu_ouvrir_memo, QStringLiteral("Restore a saved state of the software") + ellipse));
    fichier.items.push_back(separateur(menu_separation, 1));
    item_menu quitter = item(menu_quitter, QStringLiteral("&Quit"), "Ctrl+Q");
    quitter.genre = item_menu::genre_item::quitter;
    fichier.items.push_back(quitter);
    m.push_back(fichier);

    menu_modele edition{menu_edition, QStringLiteral("&Edit"), {}};
    edition.items.push_back(item(EditCut, QStringLiteral("Cu&t"), "Ctrl+X", false));
    edition.items.push_back(item(EditCopy, QStringLiteral("&Copy"), "Ctrl+C", false));
    edition.items.push_back(item(EditPaste, QStringLiteral("&Paste"), "Ctrl+V", false));
    edition.items.push_back(item(EditClear, QStringLiteral("&Delete")));
    edition.items.push_back(separateur(UntitledMenu0));
    edition.items.push_back(item(EditSelectAll, QStringLiteral("Select &All"), "Ctrl+A", false));
    m.push_back(edition);

    menu_modele code{menu_code_barres, QStringLiteral("Barcode"), {}};
    code.items.push_back(item(menu_objectif_codage, QStringLiteral("Set the coding of the barcodes")));
    code.items.push_back(item(menu_objectif_options, QStringLiteral("Set the options of transcription")));
    code.items.push_back(separateur(UntitledSeparator2));
    code.items.push_back(item(menu_creer_unit, QStringLiteral("Create one barcode")));
    code.items.push_back(separateur(UntitledSeparator1));
    code.items.push_back(item(menu_transcrire_colonne, QStringLiteral("Transcribe a column")));
    code.items.push_back(item(menu_transcrire_fichier, QStringLiteral("Transcribe or enhance an existing file")));
    code.items.push_back(item(menu_creer_fichier, QStringLiteral("Create a new file with variable data")));
    m.push_back(code);

    menu_modele serveur{menu_serveur, QStringLiteral("Server"), {}};
    serveur.items.push_back(item(menu_serveur_parametrer, QStringLiteral("Set the server function")));
    serveur.items.push_back(item(menu_serveur_programmer, QStringLiteral("Program a client of the server")));
    serveur.items.push_back(separateur(UntitledSeparator3));
    serveur.items.push_back(item(menu_serveur_dossiers, QStringLiteral("Open server folders")));
    serveur.items.push_back(item(menu_serveur_erreurs, QStringLiteral("Open error history")));
    serveur.items.push_back(item(menu_serveur_documentation, QStringLiteral("Open server online documentation")));
    serveur.items.push_back(separateur(UntitledSeparator4));
    serveur.items.push_back(item(menu_serveur_executer, QStringLiteral("Execute an instructions file")));
    m.push_back(serveur);

    menu_modele gestion{menu_gestion, QStringLiteral("Management"), {}};
    gestion.items.push_back(item(menu_polices_manu, QStringLiteral("Manually manage barcode fonts")));
    gestion.items.push_back(item(menu_police_auto, QStringLiteral("Automatically manage the current font")));
    gestion.items.push_back(separateur(UntitledSeparator6));
    gestion.items.push_back(item(menu_version, QStringLiteral("Check the version of this software")));
    m.push_back(gestion);

    menu_modele aide{menu_aide, QStringLiteral("Help"), {}};
    item_menu formation = item(menu_formation, QStringLiteral("Self learning mode"), "Ctrl+?");
    formation.cochable = true;
    aide.items.push_back(formation);
    item_menu contextuelle = item(menu_aide_contextuelle, QStringLiteral("Contextual help"));
    contextuelle.cochable = true;
    aide.items.push_back(contextuelle);
    aide.items.push_back(item(menu_documentation, QStringLiteral("Consult the documentation online")));
    aide.items.push_back(separateur(UntitledSeparator));
    item_menu apropos = item(menu_apropos, QStringLiteral("About") + ellipse, "Ctrl+I");
    apropos.genre = item_menu::genre_item::apropos;
    aide.items.push_back(apropos);
    m.push_back(aide);
    return m;
}

std::vector<menu_modele> construit_copier()
{
    using enum item_barre;
    menu_modele edition{menu_edition, QStringLiteral("&Edit"), {}};
    edition.items.push_back(item(EditCopy, QStringLiteral("&Copy"), "Ctrl+C", true));
    return {edition};
}

} // namespace

QString nom_item(item_barre i) { return QString::fromLatin1(noms_items[std::size_t(i)].nom); }

const std::vector<menu_modele>& modele_menu_w_main()
{
    static const std::vector<menu_modele> m = construit_w_main();
    return m;
}

const std::vector<menu_modele>& modele_menu_copier_windows()
{
    static const std::vector<menu_modele> m = construit_copier();
    return m;
}

barre_menus::barre_menus(const std::vector<menu_modele>& modele)
    : modele_(modele), proprietaire_(new QWidget)
{
    for (const menu_modele& m : modele_) {
        auto* menu = new QAction(m.caption, proprietaire_);
        menu->setObjectName(nom_item(m.nom));
        menus_.append(menu);
        for (const item_menu& i : m.items) {
            auto* a = new QAction(proprietaire_);
            a->setObjectName(nom_item(i.nom));
            if (i.genre == item_menu::genre_item::separateur) {
                a->setSeparator(true);
            } else {
                a->setText(i.caption);
                if (!i.raccourci.isEmpty())
                    a->setShortcut(QKeySequence(i.raccourci));
                a->setCheckable(i.cochable);
                if (i.genre == item_menu::genre_item::quitter) {
                    a->setMenuRole(QAction::QuitRole);
                    // Quit answers in every window of ours, whichever bar it shows, if any.
                    a->setShortcutContext(Qt::ApplicationShortcut);
                } else if (i.genre == item_menu::genre_item::apropos) {
                    a->setMenuRole(QAction::AboutRole);
                } else {
                    a->setMenuRole(QAction::NoRole);
                }
                // An item served by the focused field or the page starts disabled.
                a->setEnabled(i.auto_active);
            }
            items_.push_back({a, &i});
        }
    }
}

barre_menus::~barre_menus() { delete proprietaire_; }

QAction* barre_menus::item(item_barre nom) const
{
    for (size_t m = 0; m < modele_.size(); ++m)
        if (modele_[m].nom == nom)
            return menus_[qsizetype(m)];
    for (const entree& e : items_)
        if (e.modele->nom == nom)
            return e.action;
    return nullptr;
}

QList<QAction*> barre_menus::items(item_barre nom) const
{
    QList<QAction*> r;
    for (const entree& e : items_)
        if (e.modele->nom == nom)
            r.append(e.action);
    return r;
}

QAction* barre_menus::item(item_barre nom, int index) const
{
    for (const entree& e : items_)
        if (e.modele->nom == nom && e.modele->index == index)
            return e.action;
    return nullptr;
}

QList<QAction*> barre_menus::menus() const { return menus_; }

const item_menu* barre_menus::modele(const QAction* a) const
{
    for (const entree& e : items_)
        if (e.action == a)
            return e.modele;
    return nullptr;
}

QMenuBar* barre_menus::installe(QWidget* fenetre)
{
    auto* barre = new QMenuBar(fenetre);
    if (!style_) {
        style_ = new style_barre;
        style_->setParent(proprietaire_);
    }
    barre->setStyle(style_);
    barre->installEventFilter(new renvoi_mnemoniques(barre));
    fenetres_.removeAll(nullptr);
    fenetres_.append(fenetre);
    size_t k = 0;
    for (int m = 0; m < menus_.size(); ++m) {
        QAction* commun = menus_[m];
        auto* menu = barre->addMenu(commun->text());
        menu->setObjectName(commun->objectName());
        // The shared menu action carries the enabled state of this menu in every bar.
        menu->menuAction()->setEnabled(commun->isEnabled());
        QObject::connect(commun, &QAction::changed, menu,
                         [menu, commun] { menu->menuAction()->setEnabled(commun->isEnabled()); });
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, fenetre] { ouvre_menu(fenetre); });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [this] { ferme_menu(); });
        for (size_t i = 0; i < modele_[m].items.size(); ++i, ++k)
            menu->addAction(items_[k].action);
    }
    return barre;
}

void barre_menus::suit_copie()
{
    if (copie_suivie_)
        return;
    copie_suivie_ = true;
    // Copy follows the window served and its focused control.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QApplication::focusChanged, proprietaire_, [this] { regle_copie(); });
        QObject::connect(app, &QGuiApplication::focusWindowChanged, proprietaire_, [this] { regle_copie(); });
    }
}

void barre_menus::lie_copie(QWidget* fenetre)
{
    copie_liee_.removeAll(nullptr);
    copie_liee_.append(fenetre);
    regle_copie();
}

void barre_menus::ouvre_menu(QWidget* fenetre)
{
    ++ouvertures_;
    menu_de_ = fenetre;
    if (copie_suivie_)
        regle_copie();
}

void barre_menus::ferme_menu()
{
    // An item chosen in the menu is triggered once the menu has closed, before the event loop
    // runs again: the menu's window is served until then.
    QMetaObject::invokeMethod(
        proprietaire_,
        [this, n = ouvertures_] {
            if (n != ouvertures_)
                return;
            menu_de_ = nullptr;
            if (copie_suivie_)
                regle_copie();
        },
        Qt::QueuedConnection);
}

QWidget* barre_menus::fenetre_servie() const
{
    if (menu_de_)
        return menu_de_;
    QWidget* devant = QApplication::activeWindow();
    return devant && fenetres_.contains(devant) ? devant : nullptr;
}

void barre_menus::regle_copie()
{
    QAction* copier = item(item_barre::EditCopy);
    QWidget* devant = fenetre_servie();
    if (!copier || !devant)
        return;
    // The window's own focused control: an open menu of its bar takes the application's focus
    // for as long as it is open, and leaves the field the item serves focused in its window.
    const QWidget* focalise = devant->focusWidget();
    const bool champ = focalise && focalise->window() == devant && focalise->isEnabled()
        && (qobject_cast<const QLineEdit*>(focalise) || qobject_cast<const QTextEdit*>(focalise)
            || qobject_cast<const QPlainTextEdit*>(focalise));
    copier->setEnabled(copie_liee_.contains(devant) || champ);
}

barre_menus& menu_w_main()
{
    static barre_menus* b = new barre_menus(modele_menu_w_main());
    return *b;
}

barre_menus& menu_copier_windows()
{
    static barre_menus* b = [] {
        auto* barre = new barre_menus(modele_menu_copier_windows());
        barre->suit_copie();
        return barre;
    }();
    return *b;
}

} // namespace ui
