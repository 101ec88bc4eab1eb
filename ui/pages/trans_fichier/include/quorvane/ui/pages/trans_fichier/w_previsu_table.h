#pragma once
// The preview window of the transcribe-file page: the data file as the page reads it, one row
// per record, one column per field (at most 64 shown), the column to transcribe marked; while
// the page reads, "Stop the import"; afterwards "Cancel", "Transcribe" and, for a partial
// reading, "Transcribe <n> lines". The page drives it (montrer, terminer_importation,
// cacher_vider) and it answers the page through hote_previsu. Main thread only.
#include "quorvane/ui/widgets/w_secondaire.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <deque>
#include <vector>

class QLabel;
class QTimer;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QTableView;
class QToolButton;

namespace trans_fichier {

// At most this many columns are shown.
inline constexpr int nb_maxi_colonnes_previsu = 64;

// The records shown: rows of at most 64 fields, the marked column drawn in colour.
class modele_previsu : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit modele_previsu(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Empties the rows and the columns, and marks column `marquee`.
    void vide(int64_t marquee);
    // Only the rows (the columns stay until the next vide).
    void vide_lignes();
    // Appends records in order; the column count grows to the widest (64 at most).
    void ajoute(QList<QStringList>&& lot);
    QString texte(int ligne, int colonne) const;

private:
    // Chunked: appending never moves the rows already there (no stall on a large file).
    std::deque<QStringList> lignes_;
    int colonnes_ = 0;
    int64_t marquee_ = 0;
};

// One column more or fewer displayed.
enum class sens_colonnes { plus, moins };

// The preview table: the cells with their line numbers on the left and column numbers above,
// a horizontal bar choosing the columns displayed (its page step is how many), and the vertical
// bar of the list.
class table_w_previsu : public QWidget {
    Q_OBJECT
public:
    explicit table_w_previsu(QWidget* parent = nullptr);

    // A new preview: emptied, column `index` marked, one column displayed.
    void montrer(int64_t index);
    // A batch of records in file order; the table follows the last rows and widens its
    // displayed columns up to nb_maxi_initial_colonnes.
    void ajouter_lot(QList<QStringList>&& lot);
    // One column more or fewer displayed; a beep at either bound.
    void modifier_nombre_colonnes(sens_colonnes sens);
    void maj_colonnes();
    // The list follows the last rows: at once, then at most every defilement_ms while rows keep
    // coming (each follow lays the list out and asks the pointer's place of the display).
    void maj_lignes();
    // A follow held back by maj_lignes, done now.
    void maj_lignes_en_attente();
    // The rows only (the window hides).
    void vide_lignes();

    int nb_lignes() const;
    int nb_colonnes() const;
    // Columns displayed.
    int nb_colonnes_affichees() const;
    int64_t nb_maxi_initial_colonnes = 0;
    int64_t index_colonne_selectionnee = 0;

    QTableView* lb_table() const { return lb_table_; }
    QScrollBar* sb_horizontal() const { return sb_horizontal_; }
    QScrollBar* sb_vertical() const;
    modele_previsu* modele() const { return modele_; }

    // Beeps (tests count them).
    static std::function<void()>& bip();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void agrandit_colonnes_affichees();
    int largeur_cellules() const;

    modele_previsu* modele_;
    QTableView* lb_table_;
    QScrollBar* sb_horizontal_;
    QTimer* defilement_;
    bool defilement_en_attente_ = false;
};

// What the window asks of the transcribe-file page.
class hote_previsu {
public:
    virtual ~hote_previsu() = default;
    virtual void previsu_ecourter() = 0;
    virtual void previsu_annuler() = 0;
    virtual void lancer_transcription() = 0;
    virtual void definit_quantite_restreinte(bool b) = 0;
    virtual void definit_nb_lignes_a_transcrire(int64_t n) = 0;
    // The page's gauge ended and its interface unlocked (the window's Cancel).
    virtual void raz_page() = 0;
};

class w_previsu_table : public ui::w_secondaire {
    Q_OBJECT
public:
    explicit w_previsu_table(hote_previsu* page, QWidget* parent = nullptr);

    static constexpr int largeur_design = 640;
    static constexpr int hauteur_design = 460;

    // A new reading: emptied, "Stop the import" offered, shown modelessly.
    void montrer(int64_t index_colonne);
    // The reading has ended: c columns found, p percent of the file read.
    void terminer_importation(int64_t c, int64_t p);
    // Hidden, rows emptied.
    void cacher_vider();
    void transcrire_cacher_vider();
    // The counts shown while reading.
    void maj_compteurs();

    void bt_nb_colonnes_affichees_Up();
    void bt_nb_colonnes_affichees_Down();
    void bt_annuler_Action();
    void bt_transcrire_tout_Action();
    void bt_arreter_importation_Action();
    void bt_transcrire_partiel_Action();
    // The close box; true when the close is refused.
    bool Event_CancelClose(bool application_quitte);

    bool positionnee = false;
    int64_t delta_h = 0;

    table_w_previsu* table;
    QLineEdit* tf_nb_lignes_estime;
    QWidget* bt_nb_colonnes_affichees;
    QToolButton* bt_plus;
    QToolButton* bt_moins;
    QLineEdit* tf_nb_colonnes_affiche;
    QLineEdit* tf_nb_colonnes_reel;
    QPushButton* bt_annuler;
    QPushButton* bt_transcrire_tout;
    QLabel* label_nb_colonnes_affiche;
    QLabel* label_nb_colonnes_reel;
    QLabel* label_titre;
    QLabel* label_explication;
    QLabel* label_nb_lignes_estime;
    QPushButton* bt_arreter_importation;
    QPushButton* bt_transcrire_partiel;
    QWidget* table_formation;

    // Set when the application is about to quit: the close box then closes.
    static bool& application_quitte();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void raz();
    void place_controles();

    hote_previsu* page_;
    QMenuBar* barre_ = nullptr;
    int haut_ = 0;   // height of the menu bar above the designed area
    // The table reaches down to the estimate row (partial preview) or to the count row.
    bool table_au_dessus_estimation_ = false;
};

// The estimate of the lines of a partial preview: r rows read at p percent.
QString estimation_lignes(int64_t r, int64_t p);

} // namespace trans_fichier
