#pragma once
// The transcribe-file page (page 4): one column of a delimited data file transcribed into a
// result file, optionally after a preview of the file in w_previsu_table. The run and the
// preview read the controls on the main thread, then work on the page's gauge (jt_transcrire);
// while they work the page is locked together with the create-file, coding and options pages.
#include "quorvane/ui/pages/trans_fichier/execution.h"
#include "quorvane/ui/pages/trans_fichier/previsu.h"
#include "quorvane/ui/pages/trans_fichier/w_previsu_table.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class jauge_thread;
class label_lien;
class label_post_it;
class textfield_entier_positif;
} // namespace ui

namespace trans_fichier {

class csp_trans_fichier : public ui::classe_page, public ui::interface_page, public hote_previsu {
    Q_OBJECT
public:
    explicit csp_trans_fichier(QWidget* parent = nullptr);
    ~csp_trans_fichier() override;
    QWidget* widget() override { return this; }

    // ---- What the main window asks
    void maj_depuis(ui::genre_maj raison) override;
    void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override;
    bool quitter() override;
    void drop_fichier(const QString& chemin) override;

    // ---- The run
    void bt_transcrire_Action();
    void bt_annuler_Action();
    bool verifie_prepare_saisies();
    std::optional<QString> choisir_verifier_lecture();
    std::optional<QString> choisir_verifier_ecriture();
    void verifie_codage_entree(plateforme::encodage e);
    plateforme::encodage codage_origine() const;
    plateforme::encodage codage_final() const;   // the result encoding row's
    void lancer_transcription() override;
    void lancer_previsualisation();

    // ---- The preview (hote_previsu)
    void previsu_ecourter() override;
    void previsu_annuler() override;
    void definit_quantite_restreinte(bool b) override { quantite_restreinte = b; }
    void definit_nb_lignes_a_transcrire(int64_t n) override { nb_lignes_a_transcrire = n; }
    void raz_page() override;

    // ---- The lock
    bool interface_active() const override;
    void set_interface_active(bool v);

    // ---- Handlers of the controls
    void popup_delimiteur_origine_Change();
    void popup_codage_final_Change();
    // The end-of-line menu (mouse press on its pop-up); false when it could not be shown.
    bool popup_fin_ligne_MouseDown();
    void bt_colonnes_a_ajouter_MouseDown();

    // ---- State of the page
    enum_stade_fichier var_stade = enum_stade_fichier::repos;
    enum_fin_previsu fin_previsu = enum_fin_previsu::fin_fichier;
    int64_t nb_colonnes_previsu = 0;
    bool quantite_restreinte = false;
    int64_t nb_lignes_a_transcrire = sans_limite;
    QString fi_lecture_trans;
    QString fi_ecriture_trans;
    plan_colonnes plan;
    bool colonne_checksum = false;
    bool colonne_reel = false;
    bool colonne_legende = false;
    bool arret_sur_erreur = false;
    bool init_erreur_si_vierge = false;
    // The last run's outcome (written on the main thread when the worker hands it over).
    resultat_transcription dernier_resultat;
    resultat_previsu dernier_previsu;

    // ---- Seams
    // The current goal sentence (options page's mention_objectif_eol_ascii) and the columns the
    // coding and options produce; by default read from the options page.
    std::function<QString()> mention_objectif;
    std::function<colonnes_demandees()> details_disponibles;
    // The end-of-line menu: the rows with their enabled state, the checked row, where; returns the
    // row chosen or -1.
    std::function<int(const QStringList& textes, const QList<bool>& permis, int cochee, QPoint ou)> choix_fin_ligne;

    // ---- Controls
    QGroupBox* gb_donnees;
    QComboBox* popup_delimiteur_origine;
    ui::textfield_entier_positif* tf_numero_colonne;
    QComboBox* popup_codage_origine;
    QCheckBox* cb_previsualiser;
    QLabel* label_delimiteur_origine;
    QLabel* label_numero_colonne;
    QLabel* label_codage_origine;
    QGroupBox* gb_transcription;
    QComboBox* popup_transcription;
    QCheckBox* cb_erreur_sur_vierge;
    QCheckBox* cb_arret_sur_erreur;
    QLabel* label_action;
    QGroupBox* gb_resultat;
    QComboBox* popup_delimiteur_final;
    QComboBox* popup_codage_final;
    QComboBox* popup_fin_ligne;
    QComboBox* popup_guillemets;
    QPushButton* bt_colonnes_a_ajouter;
    QLabel* label_codage_final;
    QLabel* label_delimiteur_final;
    QLabel* label_guillemets;
    QLabel* label_fin_ligne;
    QLineEdit* tf_colonnes_a_ajouter;
    QPushButton* bt_transcrire;
    QPushButton* bt_enregistrer_restaurer;
    QPushButton* bt_aide;
    ui::label_lien* lien_objectif_codage;
    QLabel* label_titre;
    QLabel* label_objectif;
    QPushButton* bt_annuler;
    ui::jauge_thread* jt_transcrire;
    ui::label_lien* lien_objectif_options;
    ui::label_post_it* lien_caracteres_acceptables;

    w_previsu_table* previsu() const { return w_previsu_table_; }

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;
    void ouverture() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cree_controles();
    void demarre(const QString& fichier);
    void vide_numero_colonne();
    void jt_transcrire_Timer();
    void previsu_timer();
    void fin_run();
    parametres_transcription parametres_run() const;

    w_previsu_table* w_previsu_table_ = nullptr;
    std::atomic<bool> previsu_annulee_{false};
};

// The page's self-learning texts: step 0 and the 30 explained controls in order.
QString texte_formation_page();
QStringList messages_formation_controles();

// Registers the page with the main window's page registry.
void inscrit_page();

} // namespace trans_fichier
