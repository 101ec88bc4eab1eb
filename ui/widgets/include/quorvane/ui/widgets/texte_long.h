#pragma once
// A read-only view of a long text that lays out only the lines on screen: the text is cut at its
// line ends and, past the width of the view, every so many characters, the lines on screen at
// once and the rest a slice per turn of the event loop; a paint draws the visible lines alone, so
// a text of millions of characters shows as fast as a short one.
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

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void verifie_largeur();
    void avance(qsizetype nb);   // cuts nb more characters (all when negative)
    void ajoute(qsizetype debut, qsizetype fin);
    void maj_barre();

    QString texte_;
    std::vector<qsizetype> debuts_;   // start of each line
    std::vector<qsizetype> fins_;     // its end (line ends excluded)
    int colonnes_ = 0;                // characters per line at the current width
    qsizetype pos_ = 0;               // characters cut so far
    qsizetype debut_ligne_ = 0;       // start of the line being cut
    bool fini_ = false;
    QTimer suite_;
};

// From this length on, the dialog shows a text in a texte_long.
inline constexpr qsizetype seuil_texte_long = 20000;

} // namespace ui
