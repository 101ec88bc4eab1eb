#pragma once
// The base of every page of the main window: the self-learning steps (an introduction, then
// one explained control at a time, framed in red) and the contextual help (the same texts as
// tooltips while "Contextual help" is checked).
#include "quorvane/ui/widgets/voisins.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace ui {

class w_secondaire;

// Arrows the self-learning window offers for a step.
enum fleches_formation : int64_t {
    fleches_aucune = 0,   // the page has no explained control
    fleches_premiere = 1, // the introduction: only "next"
    fleches_milieu = 2,   // both
    fleches_derniere = 3, // the last step: only "previous"
};

// One move of a page's step. `dernier` is the last step (the number of explained controls);
// `montrable(k)` tells whether step k (1..dernier) can be shown. debut goes to 0 unchecked;
// reste stays unless hidden. Hidden steps are skipped: precedent walks toward 0, the other moves
// walk forward and wrap to 0 past the last; the walk ends within dernier + 1 tries, at step 0
// at the latest.
struct pas_formation {
    int64_t stade = 0;
    int64_t fleches = fleches_aucune;
};
pas_formation marche_formation(int64_t stade, int64_t dernier, mouvement_formation m,
                               const std::function<bool(int64_t)>& montrable);

// What the page on display publishes for the self-learning window.
struct publication_formation {
    int64_t fleches = fleches_aucune;
    QString message;
    QString url_savoir_plus;
};
// The published step (written by classe_page::maj_formation, read by the self-learning window).
publication_formation& formation_publiee();

// An explained control: the control a step frames, its explanation, its "More learning" path, and
// the secondary window it sits in (nullptr: the page).
struct controle_explique {
    QWidget* controle;
    QString explication;
    QString url = {};
    w_secondaire* fenetre = nullptr;
};

class classe_page : public QWidget {
    Q_OBJECT
public:
    explicit classe_page(QWidget* parent = nullptr);
    ~classe_page() override;

    // The opening: background, the page's paragraph (step 0), its explained controls, the
    // contextual help, then the subclass's own opening. Run once, after construction.
    void ouvre();

    // Registers the next step: a control of this page (fenetre nullptr) or of a secondary window.
    void ajout_controle_formation(QWidget* controle, const QString& explication, const QString& url,
                                  w_secondaire* fenetre = nullptr);
    // Registers the next steps, in order.
    void ajout_controles_formation(const QList<controle_explique>& controles);

    // Moves this page's step and publishes it.
    void maj_formation(mouvement_formation m);
    // Sets or clears the tooltips of the page and its explained controls after the check mark.
    void maj_aide_contextuelle();

    int64_t stade_formation() const { return stade_formation_; }
    const QStringList& messages_formation() const { return messages_formation_; }
    const QStringList& tableau_urls_savoir_plus() const { return tableau_urls_savoir_plus_; }
    QList<QWidget*> controles_formation() const;
    // The control framed on the page at present (nullptr when none).
    QWidget* controle_encadre_page() const;

    // The secondary window whose control is framed last (shared by every page).
    static w_secondaire* memo_w_secondaire();

protected:
    // The page's self-learning paragraph and its "More learning" path (both start empty).
    virtual void init_formation_page(QString& texte, QString& url);
    // The page registers its explained controls here, in step order.
    virtual void init_formation_controles();
    // The subclass's own opening.
    virtual void ouverture();

    void paintEvent(QPaintEvent* e) override;

private:
    bool montrable(int64_t k) const;

    QStringList messages_formation_;
    QList<QPointer<QWidget>> controles_formation_;
    QStringList tableau_urls_savoir_plus_;
    QList<QPointer<w_secondaire>> w_secondaire_formation_;
    int64_t stade_formation_ = 0;
    bool ouverte_ = false;
};

} // namespace ui
