#pragma once
// A read-only view of a long text that lays out only the lines on screen: the text is cut at its
// line ends and, past the width of the view, every so many characters, the lines on screen at
// once and the rest a slice per turn of the event loop; a paint draws the visible lines alone, so
// a text of millions of characters shows as fast as a short one. Its text is selected with the
// mouse or Ctrl+A once clicked, and copied with Ctrl+C or its context menu.
#include <QAbstractScrollArea>
#include <QString>
#include <QTimer>
#include <vector>

namespace ui {

class texte_long : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit texte_long(QWidget* parent = nullptr);
    void definit_texte(const QString& t);
    const QString& texte() const { return texte_; }
    // Lines as cut for the current width (the whole text cut first).
    qsizetype nb_lignes() const;
    QString ligne(qsizetype i) const;
    // The selected part of the text, as it is (its own line ends); "" when none.
    QString texte_selectionne() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // The place in the text of a point of the view.
    qsizetype position_en(const QPoint& p);
    void copie() const;
    void verifie_largeur();
    void avance(qsizetype nb);   // cuts nb more characters (all when negative)
    void ajoute(qsizetype debut, qsizetype fin);
    void maj_barre();

    // The start and the end (line ends excluded) of each line cut, in blocks of a fixed size:
    // cutting more lines never moves those already cut (moving a million of them at once held
    // the event loop for tens of milliseconds).
    struct ligne_coupee {
        qsizetype debut;
        qsizetype fin;
    };
    static constexpr qsizetype lignes_par_bloc = qsizetype(1) << 15;
    void coupe(qsizetype debut, qsizetype fin);
    const ligne_coupee& coupee(qsizetype i) const
    {
        return blocs_[std::size_t(i / lignes_par_bloc)][std::size_t(i % lignes_par_bloc)];
    }
    void efface_lignes();

    QString texte_;
    std::vector<std::vector<ligne_coupee>> blocs_;
    qsizetype nb_coupees_ = 0;
    int colonnes_ = 0;                // characters per line at the current width
    qsizetype pos_ = 0;               // characters cut so far
    qsizetype debut_ligne_ = 0;       // start of the line being cut
    bool fini_ = false;
    QTimer suite_;
    qsizetype debut_selection_ = 0;  // the anchor
    qsizetype fin_selection_ = 0;    // the end that moves
    bool glisse_ = false;
};

// From this length on, the dialog shows a text in a texte_long.
inline constexpr qsizetype seuil_texte_long = 20000;

} // namespace ui
