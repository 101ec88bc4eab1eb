#pragma once
// The transcribe-column page (page 3): a column copied from a spreadsheet is imported from the
// clipboard, transcribed line by line and exported back to the clipboard, alone or chained, by
// a worker under the page's gauge. The worker never touches the clipboard nor the table: the main
// thread captures the clipboard text when a run starts, takes each step's results in one move and
// sets the export's clipboard data at the hand-over. The table is a model over the page's arrays.
#include "quorvane/ui/pages/trans_colonne/exportation.h"
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/ui/pages/trans_colonne/transcription_colonne.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/platform/fil_travail.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/voisins_pages.h"

#include <QAbstractTableModel>
#include <QPoint>
#include <QTableView>
#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace ui {
class jauge_thread;
class label_lien;
class label_post_it;
}

class csp_trans_colonne;

namespace trans_colonne {

class service_presse_papier_x;

// Stage of the board.
enum stade_colonne : int64_t {
    stade_vide = 0, import_en_cours = 1, import_fait = 2, import_affiche = 3, transcription_en_cours = 4,
    transcription_faite = 5, transcription_affichee = 6, export_en_cours = 7, export_fait = 8,
    export_affiche = 9,
};

// The step of a run that the mention under the board names (aucune: none shown).
enum class mention_colonne { aucune, verification, importation, transcription, exportation };

// The four columns over the page's arrays: line number, column to code, column to print, error.
class modele_colonnes : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit modele_colonnes(const csp_trans_colonne& page, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The page's arrays changed.
    void vide();
    // Rows for the column's lines, up to `jusqua` lines (all when negative).
    void lignes_ajoutees(int64_t jusqua = -1);
    void resultats_changes(int64_t premiere, int64_t derniere);
    // The cell under work, drawn in the highlight colour; -1, -1 for none.
    void marque(int64_t ligne, int64_t colonne);

private:
    const csp_trans_colonne& page_;
    int lignes_ = 0;
    int64_t ligne_marquee_ = -1;
    int64_t colonne_marquee_ = -1;
};

// The table: a press goes to the page first (it may swallow it), then to the cell menu.
class liste_colonnes : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    std::function<bool(int x, int y)> sur_mouse_down;
    std::function<void(int ligne, int colonne)> sur_clic_cellule;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// The up and down arrows of the error navigation.
class fleches_erreurs : public QWidget {
    Q_OBJECT
public:
    explicit fleches_erreurs(QWidget* parent = nullptr);
    QToolButton* haut;
    QToolButton* bas;
signals:
    void Up();
    void Down();
};

// Registers the page with the main window's page registry.
void inscrit_page();

// What the page reads of the create-one page.
using valeurs_creer_un = ui::valeurs_creer_un;

} // namespace trans_colonne

class csp_trans_colonne : public ui::classe_page, public ui::interface_page {
    Q_OBJECT
public:
    explicit csp_trans_colonne(QWidget* parent = nullptr);
    ~csp_trans_colonne() override;
    QWidget* widget() override { return this; }

    // ---- What the main window asks
    void montrer() override;
    void maj_depuis(ui::genre_maj genre) override;
    void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override;
    bool quitter() override;
    bool active_edition(ui::item_edition item) const override;
    bool commande_edition(ui::item_edition item) override;

    // ---- Runner
    void lancer_action();
    bool interface_colonne_active() const;
    // Whether the page's export is served as the X clipboard by a thread of the page.
    bool sert_presse_papier() const;
    void definit_interface_active(bool v);
    int64_t nbLignesTranscritesErreur() const { return tableau_indices_erreurs.size(); }

    // ---- Board
    void raz_transcription();
    void erreurs_maj();
    void montre_erreur(int64_t pas);
    void retranscrire_ligne_et_exporter_eventuellement(int64_t ligne);
    void previsualiser_presse_papier();

    // ---- Handlers
    void bt_action_MouseDown();
    bool lb_colonnes_MouseDown(int x, int y);
    void lb_colonnes_CellClick(int ligne, int colonne);
    void popup_format_Change();
    void popup_protection_texte_Change();
    void lien_corps_fractionnaire_Action();
    void lien_police_corps_Action();

    // ---- Page data (main thread)
    trans_colonne::action_colonne action = trans_colonne::action_colonne::aucune;
    int64_t stade = trans_colonne::stade_vide;
    // Compact columns: one text buffer each, one flag per line for the mentions.
    trans_colonne::colonne_textes tableau_a_coder;
    trans_colonne::colonne_textes tableau_a_imprimer;
    trans_colonne::colonne_mentions tableau_mentions_erreurs;
    QList<int64_t> tableau_indices_erreurs;
    int64_t indice_ligne_erreur = 0;
    trans_colonne::mention_colonne num_mention_affichee = trans_colonne::mention_colonne::aucune;
    trans_colonne::mention_colonne num_mention_souhaitee = trans_colonne::mention_colonne::aucune;
    bool actions_multiples = false;
    bool rapport_final = false;
    int64_t nbLignesImporteesVierges = 0;
    bool import_restreint = false;
    int64_t nbLignesExportees = 0;
    int64_t nbLignesTranscritesVierges = 0;
    int64_t nbLignesExporteesVierges = 0;
    int64_t nbLignesExporteesErreur = 0;
    int64_t nbLignesImporteesEtAffichees = 0;
    int64_t nbLignesTranscritesEtAffichees = 0;
    trans_colonne::fins_de_ligne fins_de_lignes = trans_colonne::fins_sans_objet;
    classe_objet_transcripteur objet_transcripteur;
    trans_colonne::parametres_export reglages_export;

    // ---- Seams (tests and captures)
    // Pops a menu at a screen point; returns the item chosen, nullptr when dismissed.
    std::function<QAction*(QMenu& menu, QPoint ou)> choix_menu;
    std::function<void(int64_t page, int64_t origine)> montrer_page;
    // The options page's goal sentence and the tag of its end-of-line row.
    std::function<QString()> texte_objectif;
    std::function<QString()> etiquette_fins_ligne;
    // The create-one page: its font and size, and the transfer of a value into its entry.
    std::function<trans_colonne::valeurs_creer_un()> lecture_creer_un;
    std::function<void(const QString& valeur)> transfert_creer_un;
    // The coding and options pages' locks while a column run goes on; whether a file job keeps
    // them locked.
    std::function<void(bool)> activer_pages_objectif;
    std::function<bool()> travail_fichier_en_cours;
    // Bound of the wait for the worker when the application quits (ms).
    int delai_quitter_ms = 30000;

    // ---- Controls
    QLabel* label_titre;
    trans_colonne::liste_colonnes* lb_colonnes;
    QPushButton* bt_action;
    trans_colonne::fleches_erreurs* bt_erreurs;
    QLineEdit* tf_nombre_erreurs;
    QLabel* label_nombre_erreurs;
    QLabel* label_objectif;
    ui::label_lien* lien_objectif_codage;
    QPushButton* bt_annuler;
    QPushButton* bt_aide;
    ui::jauge_thread* jt_colonnes;
    QLabel* label_mention;
    ui::label_lien* lien_objectif_options;
    ui::label_post_it* lien_caracteres_acceptables;
    QComboBox* popup_format;
    QLabel* label_presse_papier;
    ui::label_lien* lien_corps_fractionnaire;
    ui::label_lien* lien_police_corps;
    QComboBox* popup_protection_texte;
    ui::label_post_it* lien_protection;

    trans_colonne::modele_colonnes* modele() const { return modele_; }

protected:
    void showEvent(QShowEvent* e) override;
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;

private:
    struct run;
    void cree_controles();
    void prepare_liste_colonnes();
    void corps_run(ui::jauge_thread& jt, run& r);
    void etape_import(ui::jauge_thread& jt, run& r, trans_colonne::action_colonne& act);
    void etape_transcription(ui::jauge_thread& jt, run& r);
    void etape_export(ui::jauge_thread& jt, run& r);
    void jt_colonnes_Timer();
    void fin_de_run();
    void reinitialise_tableau();
    void maj_visibilite_format();
    // The format of the format pop-up's row.
    trans_colonne::enum_formats format_choisi() const;
    void maj_largeur_numeros();
    void vide_colonnes();
    // The table's row header: hidden, every row of one height.
    void nouvel_entete_lignes();
    void rend_memoire_en_fond();

    trans_colonne::modele_colonnes* modele_;
    std::shared_ptr<run> run_;
    bool raz_differee_ = false;
    // The preview's reading of another program's clipboard.
    plateforme::fil_travail lecteur_apercu_;
    std::atomic<bool> arret_apercu_{false};
    plateforme::fil_travail rendu_memoire_;
    bool verrou_objectif_ = false;
    // The last export, when served on X by a thread of its own.
    std::unique_ptr<trans_colonne::service_presse_papier_x> service_x_;
    void exporte_vers_presse_papier(const trans_colonne::contenu_export& c);
    void arrete_service_x(bool confier);
};
