#include "quorvane/core/widgets/interface_qt.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/boites_fenetre.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFontMetricsF>
#include <QImage>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#if QUORVANE_XCB
#include "quorvane/core/widgets/reponses_x.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>
#endif

namespace bibliotheque {
namespace {

QWidget* parent_de(const demande_dialogue& d) { return qobject_cast<QWidget*>(d.fenetre); }

// Once: the windows of the program are watched as they show and hide (below).
void surveille_fenetres();

// The chooser's icons and kinds of files, told from the names alone. Qt's own provider reads the
// start of each file to tell its kind, on the interface's thread: among the kernel's files a read
// may never end (/proc/kmsg), and the program with it.
class icones_par_noms : public QFileIconProvider {
public:
    QIcon icon(IconType t) const override { return QFileIconProvider::icon(t); }
    QIcon icon(const QFileInfo& fi) const override
    {
        if (fi.isDir())
            return QFileIconProvider::icon(QFileIconProvider::Folder);
        const QMimeType m = QMimeDatabase().mimeTypeForFile(fi, QMimeDatabase::MatchExtension);
        return QIcon::fromTheme(m.iconName(),
                                QIcon::fromTheme(m.genericIconName(), QFileIconProvider::icon(QFileIconProvider::File)));
    }
    QString type(const QFileInfo& fi) const override
    {
        if (fi.isDir())
            return QFileIconProvider::type(fi);
        return QMimeDatabase().mimeTypeForFile(fi, QMimeDatabase::MatchExtension).comment();
    }
};

std::optional<QString> montre(const demande_dialogue& d, dialogues_qt::genre g)
{
    icones_par_noms icones;  // outlives the dialog and its file model
    QFileDialog dlg(parent_de(d));
    dialogues_qt::prepare(dlg, d, g);
    dlg.setIconProvider(&icones);
    // Closed, moved and resized only: a minimise would take the window it stands over with it.
    regle_boites(&dlg, genre_fenetre::dialogue_fichier);
    QWidget* bloquee = QApplication::activeModalWidget();
    empile_fenetre(&dlg, bloquee ? bloquee : parent_de(d), true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

// Openers still running, kept from the process's end: a child left behind when the program quits
// (a browser the opener became) goes on running instead of being killed with its QProcess.
QList<QProcess*>& ouvreurs_en_cours()
{
    static auto* l = new QList<QProcess*>;
    return *l;
}

} // namespace

bool ouvre_par_le_bureau(const QUrl& url)
{
    const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdg.isEmpty())
        return QDesktopServices::openUrl(url);
    // Run as a child, never through a shell: its status tells whether anything opened the page.
    auto* p = new QProcess;
    p->setProgram(xdg);
    p->setArguments({QString::fromUtf8(url.toEncoded())});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    ouvreurs_en_cours().append(p);
    const auto fin = [p, url](bool echec) {
        ouvreurs_en_cours().removeOne(p);
        p->deleteLater();
        if (echec)
            signale_ouverture_echouee(url);
    };
    QObject::connect(p, &QProcess::finished, p, [fin](int code, QProcess::ExitStatus etat) {
        fin(etat != QProcess::NormalExit || code != 0);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [fin](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            fin(true);
    });
    p->start();
    return true;
}

void dialogues_qt::prepare(QFileDialog& dlg, const demande_dialogue& d, genre g)
{
    dlg.setWindowTitle(d.invite.isEmpty() ? d.titre : d.titre + QStringLiteral(" - ") + d.invite);
    dlg.setDirectory(d.dossier_depart);
    if (d.fenetre)
        dlg.setWindowModality(Qt::WindowModal);
    switch (g) {
    case genre::ouvrir:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        break;
    case genre::enregistrer:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);  // asks before replacing
        if (!d.nom_propose.isEmpty())
            dlg.selectFile(d.nom_propose);
        break;
    case genre::dossier:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (d.type) {
        dlg.setNameFilter(d.type->filtre());
        // A name typed without an extension gets the type's first one, as desktop save dialogs
        // give it; the replace question then names that file.
        if (g == genre::enregistrer) {
            const QStringList extensions = d.type->liste_extensions();
            if (!extensions.isEmpty())
                dlg.setDefaultSuffix(extensions.constFirst().mid(extensions.constFirst().startsWith(u'.') ? 1 : 0));
        }
    }
    if (!d.bouton.isEmpty())
        dlg.setLabelText(QFileDialog::Accept, d.bouton);
}

std::optional<QString> dialogues_qt::ouvrir(const demande_dialogue& d) { return montre(d, genre::ouvrir); }
std::optional<QString> dialogues_qt::enregistrer(const demande_dialogue& d) { return montre(d, genre::enregistrer); }
std::optional<QString> dialogues_qt::choisir_dossier(const demande_dialogue& d) { return montre(d, genre::dossier); }

void installe_interface_qt()
{
    static dialogues_qt dialogues;
    installe_dialogues(&dialogues);
    surveille_fenetres();
    installe_afficheur_msgdebug([](const QString& m) { QMessageBox::information(nullptr, QString(), m); });
    installe_alerte([](const QString& m) {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Quorvane"), m);
    });
    installe_ouvreur_url([](const QUrl& u) { return ouvre_par_le_bureau(u); });
    installe_signal_sonore([] { QApplication::beep(); });
}

namespace {

// A window of ours that another can stand over: shown, not minimised, managed by the window
// manager (neither a pop-up nor a tooltip).
bool porteuse(const QWidget* t, const QWidget* w)
{
    if (!t || t == w || !t->isWindow() || !t->isVisible() || t->isMinimized())
        return false;
    const Qt::WindowType g = t->windowType();
    return g != Qt::Popup && g != Qt::ToolTip && g != Qt::SplashScreen && g != Qt::Desktop;
}

constexpr const char* genre_d_origine = "quorvane_genre_d_origine";

// Whether the modal window `m` blocks `w`, as the platform decides which windows take no input.
bool bloquee_par(QWindow* w, QWindow* m)
{
    if (!w || !m || w == m || m->isAncestorOf(w, QWindow::IncludeTransients))
        return false;
    if (m->modality() == Qt::ApplicationModal)
        return true;
    if (m->modality() != Qt::WindowModal)
        return false;
    for (QWindow* a = w; a; a = a->parent() ? a->parent() : a->transientParent())
        for (QWindow* b = m; b; b = b->parent() ? b->parent() : b->transientParent())
            if (a == b)
                return true;
    return false;
}

bool geree(const QWidget* t)
{
    const Qt::WindowType g = t->windowType();
    return t->isWindow() && g != Qt::Popup && g != Qt::ToolTip && g != Qt::SplashScreen && g != Qt::Desktop;
}

// While a modal window of ours is on screen, no window of ours kept on top stands in the
// always-on-top layer with it: they leave that layer, where the modal windows stand while one of
// ours is kept on top, so a click on one of them can never raise it over a modal window. Once the
// last modal window has gone, each window gets its own layer back.
void ajuste_couches()
{
    const QWidgetList fenetres = QApplication::topLevelWidgets();
    bool modales = false, dessus = false;
    for (const QWidget* t : fenetres) {
        if (!t->isVisible() || !geree(t) || !t->windowHandle())
            continue;
        if (t->isModal())
            modales = true;
        else if (t->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            dessus = true;
    }
    for (QWidget* t : fenetres) {
        QWindow* f = t->windowHandle();
        if (!f || !geree(t))
            continue;
        const bool modale = t->isModal() && t->isVisible();
        const bool propre = t->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        const bool voulu = modale ? propre || dessus : propre && !modales;
        // The platform window only: the widget keeps its own flags to come back to.
        Qt::WindowFlags d = f->flags();
        d.setFlag(Qt::WindowStaysOnTopHint, voulu);
        if (d != f->flags())
            f->setFlags(d);
    }
}

// A window of ours that stood over `porteuse`, now hidden, stands over nothing: the window manager
// would otherwise keep it with a window that is off screen. Qt writes a window's WM_TRANSIENT_FOR
// only as it maps it, so the property of a window on screen is changed here.
void quitte_porteuse_cachee(QWidget* porteuse)
{
    QWindow* h = porteuse->windowHandle();
    if (!h || QCoreApplication::closingDown())
        return;
    QList<QPointer<QWidget>> portees;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != porteuse && t->isVisible() && !t->isModal() && geree(t) && t->windowHandle()
            && t->windowHandle()->transientParent() == h)
            portees << t;
    if (portees.isEmpty())
        return;
    QTimer::singleShot(0, qApp, [p = QPointer<QWidget>(porteuse), portees] {
        for (const QPointer<QWidget>& t : portees) {
            if (!p || p->isVisible() || !t || !t->isVisible() || !t->windowHandle()
                || t->windowHandle()->transientParent() != p->windowHandle())
                continue;
            t->windowHandle()->setTransientParent(nullptr);
#if QUORVANE_XCB
            auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
            if (xcb_connection_t* c = x ? x->connection() : nullptr) {
                xcb_delete_property(c, static_cast<xcb_window_t>(t->winId()), XCB_ATOM_WM_TRANSIENT_FOR);
                xcb_flush(c);
            }
#endif
        }
    });
}

// A window that a modal window blocks takes no keys: when the window manager activates it (a
// click on its title bar), the modal window takes the activation back, so that its keys (Escape,
// Return) still reach it. The windows' layers follow the modal windows on screen, and a window
// whose carrier hides is carried by another.
class rend_au_modal : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            QWidget* m = QApplication::activeModalWidget();
            if (w->isWindow() && m && m != w && m->isVisible() && bloquee_par(w->windowHandle(), m->windowHandle())) {
                QPointer<QWidget> modale(m);
                QTimer::singleShot(0, m, [modale] {
                    if (modale && modale->isVisible())
                        modale->activateWindow();
                });
            }
        } else if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType()
                   && static_cast<QWidget*>(o)->isWindow()) {
            ajuste_couches();
            if (e->type() == QEvent::Hide)
                quitte_porteuse_cachee(static_cast<QWidget*>(o));
        }
        return QObject::eventFilter(o, e);
    }
};

// Qt takes a window for active as soon as the activation it asks for a click on it comes back
// from the X server, before the window manager has given it the keyboard. A window the click hid
// meanwhile (the swap of the output windows) then stays Qt's active window although the manager,
// answering too late, never gave it the keyboard: no focus event comes, and the keys typed to the
// window that kept the keyboard go to the hidden one. Qt is told again which window of ours has
// the keyboard, in the activation message it heeds, sent to the program alone (requestActivate
// would not do: for a window whose transient window is active, Qt sets the X focus, unchanged,
// instead of asking the manager, and no message comes back).
void suit_le_clavier(QWindow* active)
{
    if (!active || active->isVisible() || QCoreApplication::closingDown())
        return;
#if QUORVANE_XCB
    auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x ? x->connection() : nullptr;
    if (!c)
        return;
    const reponse_x<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!r)
        return;
    const xcb_window_t clavier = r->focus;
    if (clavier == XCB_NONE || clavier == XCB_INPUT_FOCUS_POINTER_ROOT)
        return;
    QWindow* f = nullptr;
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == clavier && w->isVisible())
            f = w;
    while (f && f->parent())
        f = f->parent();
    if (!f || f == active)
        return;
    const xcb_atom_t activation = atome_x(c, "_NET_ACTIVE_WINDOW");
    if (activation == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = static_cast<xcb_window_t>(f->winId());
    m.type = activation;
    m.data.data32[0] = 1;
    // With no event mask, the server hands the event to the window's owner alone.
    xcb_send_event(c, 0, m.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
#endif
}

void surveille_fenetres()
{
    static QPointer<rend_au_modal> filtre;
    if (!filtre && qApp) {
        filtre = new rend_au_modal(qApp);
        qApp->installEventFilter(filtre);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, filtre, &suit_le_clavier);
    }
}

} // namespace

void empile_fenetre(QWidget* w, QWidget* maitre, bool devant)
{
    if (!w)
        return;
    surveille_fenetres();
    if (maitre)
        maitre = maitre->window();
    if (!porteuse(maitre, w))
        maitre = nullptr;
    // A window in front with nothing named to stand over stands over the active window, or any
    // window of ours on screen, so that it stays among them.
    if (!maitre && devant) {
        if (porteuse(QApplication::activeWindow(), w))
            maitre = QApplication::activeWindow();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!maitre && porteuse(t, w))
                maitre = t;
    }
    // A dialog or tool window without a window to stand over would be made transient for the
    // platform's hidden leader window, which the window manager stacks above the whole program:
    // it is shown as an ordinary window instead until a window of ours can carry it.
    if (!w->isVisible()) {
        const QVariant origine = w->property(genre_d_origine);
        const Qt::WindowType genre = w->windowType();
        Qt::WindowType voulu = origine.isValid() ? static_cast<Qt::WindowType>(origine.toInt()) : genre;
        if (!maitre && (voulu == Qt::Dialog || voulu == Qt::Tool))
            voulu = Qt::Window;
        if (voulu != genre) {
            if (!origine.isValid())
                w->setProperty(genre_d_origine, static_cast<int>(genre));
            const bool placee = w->testAttribute(Qt::WA_Moved);
            const QPoint p = w->pos();
            w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | voulu);
            if (placee)
                w->move(p);
        }
    }
    if (devant) {
        bool dessus = false;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != w && t->isVisible() && t->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                dessus = true;
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != dessus) {
            // A window not placed yet keeps its platform placement (a dialog centres on its parent).
            const bool placee = w->testAttribute(Qt::WA_Moved);
            const QRect g = w->geometry();
            w->setWindowFlag(Qt::WindowStaysOnTopHint, dessus);
            if (placee)
                w->setGeometry(g);
        }
    }
    w->winId();
    if (QWindow* f = w->windowHandle())
        f->setTransientParent(maitre ? maitre->windowHandle() : nullptr);
}

QString famille_reelle(const QString& famille)
{
    if (famille.isEmpty() || famille == QLatin1String(famille_controles))
        return QStringLiteral("DejaVu Sans");
    return famille;
}

QFont police_ui(const QString& famille, int taille_px, bool gras, bool italique)
{
    QFont f(famille_reelle(famille));
    f.setPixelSize(taille_px > 0 ? taille_px : 13);
    f.setBold(gras);
    f.setItalic(italique);
    f.setKerning(true);
    return f;
}

QFont police_page(int taille_px, bool gras, bool italique)
{
    return police_ui(QString::fromLatin1(famille_controles), taille_px, gras, italique);
}

QString bulle_aide(const QString& texte)
{
    // Qt wraps a rich-text tag (at about 80 average characters) and never a plain one; a short
    // single line stays plain.
    const QString lignes = lignes_affichees(texte);
    if (lignes.size() <= 60 && !lignes.contains(u'\n'))
        return lignes;
    return Qt::convertFromPlainText(lignes, Qt::WhiteSpaceNormal);
}

int string_width(const QString& texte, const QString& police, int taille, bool gras, bool italique)
{
    if (texte.isEmpty())
        return 0;
    QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(police_ui(police, taille, gras, italique));
    const QFontMetricsF m(p.font(), &image);
    double l = 0;
    for (const QString& ligne : texte.split(u'\n'))
        l = std::max(l, m.horizontalAdvance(ligne));
    return std::isfinite(l) ? static_cast<int>(std::trunc(l)) : 0;
}

forme_encadre forme_encadre_controle(const QWidget* c, int decalage)
{
    constexpr int plume = 4;
    forme_encadre f;
    if (!c)
        return f;
    // The control's position in its window, which adds the container it may sit in.
    const QPoint p = c->window() == c ? QPoint(0, 0) : c->mapTo(c->window(), QPoint(0, 0));
    f.rect = QRect(p.x() - plume, p.y() - decalage - plume, c->width() + 2 * plume, c->height() + 2 * plume);
    if (qobject_cast<const QPushButton*>(c))
        f.diametre_coins = 3 * plume;
    else if (qobject_cast<const QToolButton*>(c) || qobject_cast<const QTextEdit*>(c)
             || qobject_cast<const QPlainTextEdit*>(c))
        f.diametre_coins = 0;
    else if (qobject_cast<const QComboBox*>(c))
        f.diametre_coins = plume;
    else if (qobject_cast<const QAbstractSpinBox*>(c))
        f.diametre_coins = 2 * plume;
    return f;
}

void encadre_controle(QPainter& g, const QWidget* c, int decalage)
{
    if (!c)
        return;
    const forme_encadre f = forme_encadre_controle(c, decalage);
    g.save();
    QPen plume(QColor(0x8C, 0x07, 0x36));
    plume.setWidth(4);
    plume.setJoinStyle(Qt::MiterJoin);
    g.setPen(plume);
    g.setBrush(Qt::NoBrush);
    // The pen is centred on the path: draw half a pen inside so the frame stays within rect.
    const QRectF r = QRectF(f.rect).adjusted(2, 2, -2, -2);
    if (f.diametre_coins > 0)
        g.drawRoundedRect(r, f.diametre_coins / 2.0, f.diametre_coins / 2.0);
    else
        g.drawRect(r);
    g.restore();
}

int left_absolu(const QWidget* c) { return c ? c->mapToGlobal(QPoint(0, 0)).x() : 0; }
int top_absolu(const QWidget* c) { return c ? c->mapToGlobal(QPoint(0, 0)).y() : 0; }

int top_w(bool b)
{
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const int haut = ecran ? ecran->availableGeometry().top() : 0;
    return haut + (b ? 32 : 10);
}

} // namespace bibliotheque
