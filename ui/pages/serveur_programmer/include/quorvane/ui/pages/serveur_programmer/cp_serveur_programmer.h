#pragma once
// The client-programming page (page 12, not a tab): from the current coding and options and the
// page's process number, data lines, encoding and end of line, it gives example instructions
// files and command lines, the paths a client needs, a test run of an instructions file and the
// programming documentation, and sets whether later launches echo their command line.
#include "quorvane/ui/server/programmation_client.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class label_lien;
class textfield_entier_positif;
}

class cp_serveur_programmer : public ui::classe_page, public ui::interface_page {
    Q_OBJECT
public:
    explicit cp_serveur_programmer(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }

    // The goal text follows the options page on init, pref, etat, codage and options.
    void maj_depuis(ui::genre_maj genre) override;

    // What the menus run.
    // The entries check before an example; pour_ligne_commande: the example is a command line.
    bool verifie_saisies(ui_serveur::ligne_exemple ligne, bool pour_ligne_commande = false);
    void obtenir_fichier_instructions();
    void obtenir_parametre_transcription();
    void obtenir_clipboard_instructions(ui_serveur::ligne_exemple ligne);
    void obtenir_clipboard_path();
    void transmet_chemin_par_dossier_serveur(ui_serveur::cible_chemin cible);
    // The executable's path or a designated file's or folder's.
    void transmet_chemin(ui_serveur::cible_chemin cible);
    void transmet_chemin_exe();
    void executer_fichier_instructions();
    // Runs the action of the row chosen in the examples or further-information menu (its place
    // in the menu's rows; -1 when dismissed).
    void action_exemples(qsizetype rang);
    void action_autres(qsizetype rang);

    // Seams: the options page's goal text, and the acceptable-characters note of the coding.
    std::function<QString()> mention_objectif;
    std::function<void()> montre_caracteres_acceptables;

    QLabel* label_titre = nullptr;
    QGroupBox* gb_obtention = nullptr;
    QLabel* label_objectif = nullptr;
    ui::label_lien* lien_objectif_codage = nullptr;
    ui::label_lien* lien_objectif_options = nullptr;
    ui::label_lien* lien_caracteres_acceptables = nullptr;
    QLabel* label_numero_client = nullptr;
    ui::textfield_entier_positif* tf_numero_client = nullptr;
    QLabel* label_info_a_coder = nullptr;
    QPlainTextEdit* ta_info_a_coder = nullptr;
    QLabel* label_codage = nullptr;
    QComboBox* popup_encodage = nullptr;
    QLabel* label_fin_ligne = nullptr;
    QComboBox* popup_fin_ligne = nullptr;
    QPushButton* bt_obtenir_exemples = nullptr;
    QPushButton* bt_programmer = nullptr;
    QPushButton* bt_obtenir_autres = nullptr;
    QCheckBox* cb_afficher_ligne_commande = nullptr;
    ui::label_lien* lien_exemples_evaluation = nullptr;
    ui::label_lien* lien_dossiers = nullptr;
    ui::label_lien* lien_serveur_documentation = nullptr;
    QPushButton* bt_aide = nullptr;
    ui::label_lien* lien_revenir = nullptr;

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;
    // The echo box follows the setting as another launch may have changed it meanwhile.
    void showEvent(QShowEvent* e) override;

private:
    void cree_controles();
    void relie_controles();
    void popup_encodage_Change();
    // Selects the end of line the encoding keeps of the one in force.
    void suit_encodage();
    void popup_fin_ligne_MouseDown();
    QString etiquette_fin_ligne() const;
    QString encodage_choisi() const;
    void montre_chemin(const QString& texte);
    // What a chosen menu row does (nothing for none).
    void lance_action(const ui_serveur::rangee_menu* r);
};

namespace serveur_programmer {
// Registers the page with the main window (and its test run with the Server menu).
void inscrit_page();
} // namespace serveur_programmer
