#pragma once
// The create-file page (page 5): a left constant, a zero-padded counter and a right constant
// make the data to code of each row of a delimited file, written with its transcription by a
// worker under the page's gauge.
#include "quorvane/ui/pages/creer_fichier/creation.h"
#include "quorvane/ui/pages/creer_fichier/sequence.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"

#include <QComboBox>
#include <QPoint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QPushButton;

namespace ui {
class jauge_thread;
class label_lien;
class label_post_it;
class textfield_entier_positif;
class textfield_saisie;
}

namespace creer_fichier {

// A pop-up whose list may be replaced by the page's own menu: `sur_ouverture` returns true when
// it served the opening (mouse or keyboard).
class popup_menu : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<bool()> sur_ouverture;
    void showPopup() override;
};

// Registers the page with the main window's page registry.
void inscrit_page();

} // namespace creer_fichier

class csp_creer_fichier : public ui::classe_page, public ui::interface_page {
    Q_OBJECT
public:
    explicit csp_creer_fichier(QWidget* parent = nullptr);
    ~csp_creer_fichier() override;
    QWidget* widget() override { return this; }

    // ---- What the main window asks
    void montrer() override;
    void maj_depuis(ui::genre_maj genre) override;
    void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override;
    bool quitter() override;
    bool active_edition(ui::item_edition item) const override;
    bool commande_edition(ui::item_edition item) override;
    bool interface_fichier_active() const override;
    // Its own controls only: inputs follow v, Cancel disabled, "Save or restore" shown with v.
    void verrou_controles(bool active);

    // The lock of a run: inputs, boxes, pop-ups, "Add columns" and "Create a file" follow v,
    // "Cancel" the opposite, "Save or restore" shown with v; then the shared file-job lock carries
    // the transcribe-file page and the coding and options pages along.
    void definit_interface_active(bool v);

    // ---- Handlers
    void bt_creer_Action();
    void bt_annuler_Action();
    void jt_creer_Timer();
    // Holds the end of line to the encoding's rule: after an encoding change, and after a row
    // reached by the end-of-line pop-up's own keys.
    void popup_codage_final_Change();
    // The end-of-line menu in place of the pop-up's list; true when served.
    bool popup_fin_ligne_MouseDown();
    void bt_colonnes_a_ajouter_MouseDown();

    // The choices of the four output pop-ups, read from their rows' data.
    creer_fichier::choix_sortie choix_sortie_courant() const;

    creer_fichier::modele_creer_fichier modele;

    // ---- Seams (tests and captures)
    // Pops a menu at a screen point; returns the item chosen, nullptr when dismissed.
    std::function<QAction*(QMenu& menu, QPoint ou)> choix_menu;
    // The main window's page switch.
    std::function<void(int64_t page, int64_t origine)> montrer_page;
    // The goal sentence of the options page.
    std::function<QString()> texte_objectif;
    // Bound of the wait for the worker when the application quits (ms).
    int delai_quitter_ms = 30000;

    // ---- Controls
    QGroupBox* gb_premiere_ligne;
    QGroupBox* gb_resultat;
    QGroupBox* gb_lignes_suivantes;
    QGroupBox* gb_derniere_ligne;
    ui::textfield_saisie* tf_gauche;
    ui::textfield_entier_positif* tf_variable;
    ui::textfield_saisie* tf_droite;
    QLineEdit* tf_tout_premier;
    QLabel* label_gauche;
    QLabel* label_droite;
    QLabel* label_variable;
    QLabel* label_tout_premier;
    QComboBox* popup_delimiteur_final;
    QComboBox* popup_codage_final;
    creer_fichier::popup_menu* popup_fin_ligne;
    QComboBox* popup_guillemets;
    QPushButton* bt_colonnes_a_ajouter;
    QLabel* label_codage_final;
    QLabel* label_guillemets;
    QLabel* label_delimiteur_final;
    QLabel* label_fin_ligne;
    QLineEdit* tf_colonnes_a_ajouter;
    ui::textfield_entier_positif* tf_increment;
    QCheckBox* cb_arret_sur_erreur;
    QLabel* label_increment;
    ui::textfield_entier_positif* tf_nb_lignes;
    QCheckBox* cb_memoriser_derniere_valeur;
    QLineEdit* tf_tout_dernier;
    QLabel* label_nb_lignes;
    QLabel* label_tout_dernier;
    QPushButton* bt_creer;
    QPushButton* bt_enregistrer_restaurer;
    QPushButton* bt_aide;
    QPushButton* bt_annuler;
    ui::label_lien* lien_objectif_codage;
    QLabel* label_titre;
    QLabel* label_objectif;
    ui::jauge_thread* jt_creer;
    ui::label_lien* lien_objectif_options;
    ui::label_post_it* lien_caracteres_acceptables;

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;

private:
    void cree_controles();
    bool verifie_prepare_saisies();
    void lancer_action();
    void maj_saisie();
    void fin_de_run();
    ui::textfield_saisie* champ_edition() const;

    // Fixed for the run: the worker reads them, the main thread leaves them alone meanwhile.
    creer_fichier::parametres_creation parametres_;
    creer_fichier::resultat_creation resultat_;
};
