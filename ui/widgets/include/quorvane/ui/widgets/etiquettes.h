#pragma once
// Small display controls: arrow buttons, wrapped labels aligned to the centre, top or bottom,
// and the link label. They draw and raise signals; their hosts decide what a click does.
#include <QColor>
#include <QLabel>
#include <QPolygon>
#include <QWidget>

#include <memory>

class QTextLayout;

namespace ui {

// The way an arrow points.
enum class sens_fleche { droite, gauche };

// A block arrow drawn in code, pointing right (or left for fleche_gauche).
class fleche_droite : public QWidget {
    Q_OBJECT
public:
    explicit fleche_droite(QWidget* parent = nullptr);
    sens_fleche direction = sens_fleche::droite;
    QColor FrontColor{0x8C, 0x07, 0x36};
    QColor BackColor{0xF1, 0xF1, 0xF1};
    // The arrow's outline in control coordinates for a control of W x H.
    static QPolygon polygone(sens_fleche direction, int W, int H);

signals:
    void Action();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool presse_ = false;
};

class fleche_gauche : public fleche_droite {
    Q_OBJECT
public:
    explicit fleche_gauche(QWidget* parent = nullptr);
};

// Where a label places its block of text: centre, haut (the label then takes the height of its
// text) or bas.
enum class centrage { centre, haut, bas };

// A multi-line label that wraps its text to its width and places the block vertically. The
// background is never painted. A selectable label lets the operator select its text with the
// mouse (a double click takes a word) or Ctrl+A once clicked, and copy it with Ctrl+C or its
// context menu; the keys it does not use go on to its window.
class label_centre : public QWidget {
    Q_OBJECT
public:
    explicit label_centre(QWidget* parent = nullptr);
    ~label_centre() override;
    centrage centrage_vertical = centrage::centre;
    QString Text;
    QString FontName = QString::fromLatin1("LucidaGrande");
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor TextColor{0, 0, 0};
    int marge = 0;
    int FontSize = 13;

    void setText(const QString& t)
    {
        Text = t;
        debut_selection_ = fin_selection_ = 0;
        update();
    }
    QString text() const { return Text; }

    void definit_selectionnable(bool oui);
    // The selected part of the text as drawn (line ends as LF); "" when none.
    QString texte_selectionne() const;
    // The text as drawn: its line ends (CR, CR LF, LF) each break the line.
    QString texte_affiche() const;
    QFont police() const;

    // The wrap width of a label W pixels wide (96 % in bold, 98 % plain for the control font).
    static int largeur_coupure(int W, int marge, const QString& famille, bool gras);
    // The first baseline for a block m pixels high in a label H high with font ascent a.
    static int ligne_base(centrage place, int H, int marge, int m, int a);
    // The block height (ascent + wrapped text height, truncated) of the current text.
    int hauteur_bloc() const;

signals:
    void Paint();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // The text laid out as drawText lays it out for the wrap width, and where it is drawn.
    struct mise_en_page;
    std::unique_ptr<mise_en_page> dispose() const;
    qsizetype position_en(const QPoint& p) const;
    void copie() const;
    void selectionne_tout();

    bool selectionnable_ = false;
    bool glisse_ = false;
    qsizetype debut_selection_ = 0;  // the anchor
    qsizetype fin_selection_ = 0;    // the end that moves
};

class label_haut : public label_centre {
    Q_OBJECT
public:
    explicit label_haut(QWidget* parent = nullptr) : label_centre(parent) { centrage_vertical = centrage::haut; }
};

class label_bas : public label_centre {
    Q_OBJECT
public:
    explicit label_bas(QWidget* parent = nullptr) : label_centre(parent) { centrage_vertical = centrage::bas; }
};

// A text label behaving as a link: navy, bold, underlined; green under the mouse; crimson
// while pressed. Action is raised by a release over the link, before MouseUp.
class label_lien : public QLabel {
    Q_OBJECT
public:
    explicit label_lien(QWidget* parent = nullptr);
    static inline const QColor repos{0x00, 0x00, 0x80};
    static inline const QColor survol{0x00, 0x77, 0x00};
    static inline const QColor enfonce{0x8C, 0x07, 0x36};
    QColor couleur() const { return couleur_; }

signals:
    void Action();
    void MouseDown();
    void MouseUp();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void colore(const QColor& c);
    QColor couleur_;
};

} // namespace ui
