// Walks every window in every state the capture program renders and reads what each control
// displays: a text wider or taller than its control's room (elided included) is cut, and no
// displayed text may still hold a CR.
#include "captures.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/hote_pages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <climits>
#include <gtest/gtest.h>

namespace {

QApplication& appli_textes()
{
    static int argc = 1;
    static char nom[] = "test_ui_textes";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = qApp ? qApp : new QApplication(argc, argv);
    return *app;
}

// The widest help tag accepted: a tag wraps its paragraphs well before this.
constexpr int largeur_maxi_bulle = 640;

// Texts known to be cut, each with the reason it stays so. Anything else cut fails.
struct coupe_admise {
    const char* etat;       // start of the window state's name
    const char* controle;   // the control, as reported
    const char* texte;      // start of the text
    const char* raison;
};
constexpr coupe_admise coupes_admises[] = {
    {"trans_colonne_", "trans_colonne::liste_colonnes", "The ",
     "an error message in the column to print of a data grid: the row ends with an ellipsis; the whole message is "
     "given by the error count's step"},
    {"w_previsu_table_cinq_colonnes", "table/lb_table", "",
     "the operator chose more displayed columns, which narrows them; fewer columns widen them again"},
    {"cp_serveur_programmer_", "gb_obtention/popup_encodage", "Unicode UTF-16 LittleEndian (Windows and MacOS Intel and ARM)",
     "the encoding pop-up already spans the whole group"},
};

bool admise(const QString& etat, const QString& controle, const QString& texte)
{
    for (const coupe_admise& a : coupes_admises)
        if (etat.startsWith(QLatin1String(a.etat)) && controle == QLatin1String(a.controle)
            && texte.startsWith(QString::fromUtf8(a.texte)))
            return true;
    return false;
}

QString nom_controle(const QWidget* c)
{
    QString n = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
    for (const QWidget* p = c->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            n = p->objectName() + u'/' + n;
            break;
        }
    return n;
}

QString abrege(QString t)
{
    t.replace(u'\r', QStringLiteral("<CR>")).replace(u'\n', QStringLiteral("<LF>"));
    return t.size() > 70 ? t.left(67) + QStringLiteral("...") : t;
}

// The room a group box leaves its controls: within its frame's sides and bottom (a dark line
// and a light one), with two pixels between a text and the frame.
QRect dans_cadre(const QGroupBox* g)
{
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = g->title();
    o.lineWidth = 1;
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect cadre = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxFrame, g);
    constexpr int bord = 2 + 2;
    return QRect(QPoint(cadre.left() + bord, 0), QPoint(cadre.right() - bord, cadre.bottom() - bord));
}

// The part of a rectangle of c (in c's coordinates) that its ancestors up to the window leave
// visible. What a scroll area holds can be scrolled to: its viewport does not cut it.
QRect visible_dans_fenetre(const QWidget* c, QRect r)
{
    QPoint decalage(0, 0);
    for (const QWidget* p = c; p && !p->isWindow(); p = p->parentWidget()) {
        decalage += p->pos();
        const QWidget* parent = p->parentWidget();
        if (!parent)
            break;
        if (auto* zone = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            zone && zone->viewport() == parent)
            break;
        const auto* g = qobject_cast<const QGroupBox*>(parent);
        r = r.intersected((g && !g->isFlat() ? dans_cadre(g) : parent->rect()).translated(-decalage));
    }
    return r;
}

// Size of a plain text of one or more lines, wrapped to largeur when largeur > 0. A line's width
// is its advance truncated to whole pixels, as the layouts measure texts.
QSize taille_texte(const QFont& f, const QString& t, int largeur = 0)
{
    const QFontMetrics m(f);
    const QFontMetricsF mf(f);
    QSize s = largeur > 0 ? m.boundingRect(QRect(0, 0, largeur, INT_MAX / 4), Qt::TextWordWrap, t).size()
                          : m.boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), Qt::TextExpandTabs, t).size();
    if (largeur <= 0) {
        qreal w = 0;
        for (const QString& ligne : t.split(u'\n'))
            w = std::max(w, mf.horizontalAdvance(ligne));
        s.setWidth(static_cast<int>(w));
    }
    return s;
}

QSize taille_riche(const QFont& f, const QString& html, int largeur)
{
    QTextDocument d;
    d.setDefaultFont(f);
    d.setDocumentMargin(0);
    d.setHtml(html);
    if (largeur > 0) {
        d.setTextWidth(largeur);
        return QSize(static_cast<int>(std::ceil(d.idealWidth())), static_cast<int>(std::ceil(d.size().height())));
    }
    return d.size().toSize();
}

class examinateur : public captures::ecrivain {
public:
    examinateur() : ecrivain(QString()) {}
    QStringList coupes;
    QStringList retours_chariot;
    QStringList touches_mac;
    // The states whose picture is the same as an earlier state's, with that state.
    QStringList doublons;
    int etats = 0;

    bool ecrit(QWidget* w, const QString& fenetre, const QString& etat) override
    {
        if (!w)
            return false;
        ++etats;
        etat_ = fenetre + u'_' + etat;
        // Rendering lets the controls settle as on screen (layouts, labels sized by their text).
        const QImage image = w->grab().toImage();
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        const QString cle = QStringLiteral("%1x%2/%3/").arg(image.width()).arg(image.height()).arg(int(image.format()))
                            + QString::fromLatin1(h.result().toHex());
        if (const auto deja = images_.constFind(cle); deja != images_.cend())
            doublons << QStringLiteral("%1 = %2").arg(etat_, *deja);
        else
            images_.insert(cle, etat_);
        QList<QWidget*> controles{w};
        controles += w->findChildren<QWidget*>();
        for (QWidget* c : controles) {
            if (c != w && (!c->isVisibleTo(w) || c->window() != w->window()))
                continue;
            // A control laid out (mostly) beyond its window's edge is out of view by design, like
            // a bottom row shown only in another state.
            const QRect vue = visible_dans_fenetre(c, c->rect());
            if (c != w && (vue.height() * 2 < c->height() || vue.width() * 2 < c->width()))
                continue;
            examine(c);
        }
        examine_bulles(w);
        return true;
    }

private:
    QString etat_;
    QHash<QString, QString> images_;

    void coupe(const QWidget* c, const QString& texte, const QSize& besoin, const QRect& place)
    {
        if (admise(etat_, nom_controle(c), texte))
            return;
        coupes << QStringLiteral("%1: %2 \"%3\" needs %4x%5, has %6x%7")
                      .arg(etat_, nom_controle(c), abrege(texte))
                      .arg(besoin.width())
                      .arg(besoin.height())
                      .arg(place.width())
                      .arg(place.height());
    }

    void lu(const QWidget* c, const QString& texte, const char* quoi = "")
    {
        if (texte.contains(u'\r'))
            retours_chariot << QStringLiteral("%1: %2%3 \"%4\"").arg(etat_, nom_controle(c), QString::fromLatin1(quoi),
                                                                   abrege(texte));
        // The keys as this desktop names them (Shift, Ctrl, Alt), never as a Mac keyboard does.
        static const QRegularExpression mac(
            QStringLiteral("\u2318|\\bcmd\\b|\\bcommand[- ]?(key|click|\\+)|\\boption[- ]?(key|click)|\"capital\"|\\bcapital key"),
            QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch m = mac.match(texte); m.hasMatch())
            touches_mac << QStringLiteral("%1: %2%3 \"%4\" in \"%5\"")
                               .arg(etat_, nom_controle(c), QString::fromLatin1(quoi), m.captured(), abrege(texte));
    }

    void compare(const QWidget* c, const QString& texte, const QSize& besoin, const QRect& place)
    {
        const QRect vue = visible_dans_fenetre(c, place);
        if (besoin.width() > vue.width() || besoin.height() > vue.height())
            coupe(c, texte, besoin, vue);
    }

    void examine(QWidget* c)
    {
        if (auto* l = qobject_cast<ui::label_centre*>(c)) {
            const QString t = l->texte_affiche();
            lu(c, t);
            if (t.isEmpty())
                return;
            const QFont f = l->police();
            const QFontMetrics fm(f);
            const int largeur = std::max(1, ui::label_centre::largeur_coupure(l->width(), l->marge, l->FontName, l->Bold));
            const QSize s = taille_texte(f, t, largeur);
            const int m = l->hauteur_bloc();
            const int haut = ui::label_centre::ligne_base(l->centrage_vertical, l->height(), l->marge, m, fm.ascent())
                             - fm.ascent();
            // The block must fit the wrap width and end within the label.
            const QRect place(l->marge, haut, largeur, std::max(0, l->height() - haut));
            compare(c, t, s, place);
            return;
        }
        if (auto* l = qobject_cast<QLabel*>(c)) {
            const QString t = l->text();
            lu(c, t);
            if (t.isEmpty() || !l->pixmap().isNull())
                return;
            QRect place = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            if (l->indent() > 0)
                place.adjust(l->indent(), 0, 0, 0);
            const bool riche = l->textFormat() == Qt::RichText
                               || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t));
            const QSize s = riche ? taille_riche(l->font(), t, l->wordWrap() ? place.width() : 0)
                                  : taille_texte(l->font(), t, l->wordWrap() ? place.width() : 0);
            compare(c, t, s, place);
            return;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            const QString t = b->text();
            lu(c, t);
            if (t.isEmpty())
                return;
            QString visible = t;
            visible.remove(u'&');
            QRect place;
            if (auto* p = qobject_cast<QPushButton*>(b)) {
                QStyleOptionButton o;
                o.initFrom(p);
                o.text = t;
                o.features = p->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
                if (p->menu())
                    o.features |= QStyleOptionButton::HasMenu;
                place = p->style()->subElementRect(QStyle::SE_PushButtonContents, &o, p);
                if (p->menu())
                    place.adjust(0, 0, -p->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, p), 0);
            } else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
                QStyleOptionButton o;
                o.initFrom(b);
                o.text = t;
                place = b->style()->subElementRect(qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents
                                                                               : QStyle::SE_RadioButtonContents,
                                                   &o, b);
            } else if (auto* tb = qobject_cast<QToolButton*>(b)) {
                if (tb->toolButtonStyle() == Qt::ToolButtonIconOnly && !tb->icon().isNull())
                    return;
                place = tb->rect().adjusted(3, 3, -3, -3);
                if (tb->menu() || tb->popupMode() != QToolButton::DelayedPopup) {
                    QStyleOptionToolButton o;
                    o.initFrom(tb);
                    place.adjust(0, 0, -tb->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, tb), 0);
                }
            } else {
                place = b->contentsRect();
            }
            QSize s = taille_texte(b->font(), visible);
            if (!b->icon().isNull())
                s.rwidth() += b->iconSize().width() + 4;
            compare(c, t, s, place);
            return;
        }
        if (auto* cb = qobject_cast<QComboBox*>(c)) {
            QStyleOptionComboBox o;
            o.initFrom(cb);
            o.editable = cb->isEditable();
            o.frame = cb->hasFrame();
            const QRect place =
                cb->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, cb).adjusted(1, 0, -1, 0);
            for (int i = 0; i < cb->count(); ++i) {
                const QString t = cb->itemText(i);
                lu(c, t, "[item]");
                if (t.isEmpty())
                    continue;
                QSize s = taille_texte(cb->font(), t);
                s.setHeight(QFontMetrics(cb->font()).height());
                if (!cb->itemIcon(i).isNull())
                    s.rwidth() += cb->iconSize().width() + 4;
                compare(c, t, s, place);
            }
            return;
        }
        if (auto* le = qobject_cast<QLineEdit*>(c)) {
            const QString t = le->displayText();
            lu(c, t);
            if (t.isEmpty())
                return;
            QStyleOptionFrame o;
            o.initFrom(le);
            o.rect = le->rect();
            o.lineWidth = le->hasFrame() ? le->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, le) : 0;
            QRect place = le->style()->subElementRect(QStyle::SE_LineEditContents, &o, le);
            place = place.marginsRemoved(le->textMargins());
            // The line edit keeps 2 pixels each side and a 1-pixel cursor.
            place.adjust(2, 0, -3, 0);
            QSize s = taille_texte(le->font(), t);
            s.setHeight(QFontMetrics(le->font()).height());
            compare(c, t, s, place);
            return;
        }
        if (auto* te = qobject_cast<QTextEdit*>(c)) {
            lu(c, te->toPlainText());
            return;
        }
        if (auto* pe = qobject_cast<QPlainTextEdit*>(c)) {
            lu(c, pe->toPlainText());
            return;
        }
        if (auto* g = qobject_cast<QGroupBox*>(c)) {
            lu(c, g->title());
            return;
        }
        if (auto* h = qobject_cast<QHeaderView*>(c)) {
            examine_entete(h);
            return;
        }
        if (auto* v = qobject_cast<QAbstractItemView*>(c))
            examine_vue(v);
    }

    void examine_entete(QHeaderView* h)
    {
        QAbstractItemModel* m = h->model();
        if (!m)
            return;
        const bool verticale = h->orientation() == Qt::Vertical;
        const int longueur = verticale ? h->viewport()->height() : h->viewport()->width();
        int premiere = h->logicalIndexAt(0);
        int derniere = h->logicalIndexAt(longueur - 1);
        if (premiere < 0)
            return;
        if (derniere < 0)
            derniere = h->count() - 1;
        const int marge = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = premiere; i <= derniere; ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString t = m->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            lu(h, t, "[header]");
            if (t.isEmpty())
                continue;
            const QVariant fv = m->headerData(i, h->orientation(), Qt::FontRole);
            const QFont f = fv.isValid() ? fv.value<QFont>() : h->font();
            QSize s = taille_texte(f, t);
            s.rwidth() += 2 * marge;
            const int pos = h->sectionViewportPosition(i);
            const QRect place = verticale ? QRect(0, pos, h->width(), h->sectionSize(i))
                                          : QRect(pos, 0, h->sectionSize(i), h->height());
            // Only the width counts: a header section is clipped across its length.
            if (s.width() > place.width())
                coupe(h, t, s, place);
        }
    }

    void examine_vue(QAbstractItemView* v)
    {
        QAbstractItemModel* m = v->model();
        if (!m || m->rowCount() == 0)
            return;
        const QRect vp = v->viewport()->rect();
        const QModelIndex haut = v->indexAt(QPoint(1, 1));
        int premiere = haut.isValid() ? haut.row() : 0;
        int derniere = premiere;
        for (int r = premiere; r < m->rowCount(); ++r) {
            const QRect rr = v->visualRect(m->index(r, 0));
            if (rr.top() > vp.bottom())
                break;
            derniere = r;
        }
        for (int r = premiere; r <= derniere; ++r)
            for (int col = 0; col < m->columnCount(); ++col) {
                const QModelIndex i = m->index(r, col);
                const QRect place = v->visualRect(i);
                if (place.isEmpty() || !place.intersects(vp))
                    continue;
                const QString t = i.data(Qt::DisplayRole).toString();
                lu(v, t, "[cell]");
                if (t.isEmpty())
                    continue;
                QStyleOptionViewItem o;
                o.initFrom(v);
                o.rect = place;
                o.font = i.data(Qt::FontRole).isValid() ? i.data(Qt::FontRole).value<QFont>() : v->font();
                o.fontMetrics = QFontMetrics(o.font);
                const QSize s = v->itemDelegateForIndex(i)->sizeHint(o, i);
                if (s.width() > place.width())
                    coupe(v, t, s, place);
            }
    }

    // Help tags: with the contextual help on, each page's tags are read and shown.
    void examine_bulles(QWidget* w)
    {
        QList<ui::classe_page*> pages = w->findChildren<ui::classe_page*>();
        if (auto* p = qobject_cast<ui::classe_page*>(w))
            pages.prepend(p);
        if (pages.isEmpty())
            return;
        auto avant = ui::hote().aide_contextuelle;
        ui::hote().aide_contextuelle = [] { return true; };
        for (ui::classe_page* p : pages) {
            p->maj_aide_contextuelle();
            QList<QWidget*> l{p};
            l += p->findChildren<QWidget*>();
            for (QWidget* c : l) {
                const QString t = c->toolTip();
                if (t.isEmpty())
                    continue;
                lu(c, t, "[help tag]");
                QToolTip::showText(QPoint(20, 20), t, c);
                for (QWidget* tip : QApplication::topLevelWidgets()) {
                    if (tip->objectName() != QLatin1String("qtooltip_label") || !tip->isVisible())
                        continue;
                    if (tip->width() > largeur_maxi_bulle)
                        coupe(c, QStringLiteral("[help tag] ") + t, tip->size(), QRect(0, 0, largeur_maxi_bulle, 0));
                    examine(tip);
                }
                QToolTip::hideText();
            }
        }
        ui::hote().aide_contextuelle = avant;
        for (ui::classe_page* p : pages)
            p->maj_aide_contextuelle();
    }
};

// One walk over every window state, shared by the tests of this program.
const examinateur& parcours()
{
    static examinateur* e = [] {
        appli_textes();
        auto* x = new examinateur;
        for (int i = 0; i < captures::nb_familles(); ++i)
            captures::liste()[i].capture(*x);
        return x;
    }();
    return *e;
}

TEST(InterfaceTexts, EveryTextFitsItsControlInEveryWindowState)
{
    const examinateur& e = parcours();
    EXPECT_GT(e.etats, 100);
    EXPECT_TRUE(e.coupes.isEmpty()) << e.coupes.size() << " texts cut:\n" << e.coupes.join(u'\n').toStdString();
}

TEST(InterfaceTexts, EveryWindowStateShowsAPictureOfItsOwn)
{
    const examinateur& e = parcours();
    EXPECT_TRUE(e.doublons.isEmpty()) << e.doublons.size() << " states look the same as another:\n"
                                      << e.doublons.join(u'\n').toStdString();
}

TEST(InterfaceTexts, NoDisplayedTextHoldsACarriageReturn)
{
    const examinateur& e = parcours();
    EXPECT_TRUE(e.retours_chariot.isEmpty())
        << e.retours_chariot.size() << " texts shown with a CR:\n" << e.retours_chariot.join(u'\n').toStdString();
}

TEST(InterfaceTexts, NoDisplayedTextNamesAMacKey)
{
    const examinateur& e = parcours();
    EXPECT_TRUE(e.touches_mac.isEmpty())
        << e.touches_mac.size() << " texts name a Mac key:\n" << e.touches_mac.join(u'\n').toStdString();
}

} // namespace
