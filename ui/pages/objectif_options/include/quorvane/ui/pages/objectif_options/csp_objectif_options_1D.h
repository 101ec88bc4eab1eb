#pragma once
// The transcription options page (page 1): the option controls are the one store of the
// operator's options; the page installs the readers that the transcriber and the parameter
// builder ask.
#include "quorvane/ui/pages/objectif_options/options.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace ui {
class label_lien;
class label_post_it;
}

class csp_objectif_options_1D : public ui::classe_page, public ui::interface_page {
    Q_OBJECT
public:
    explicit csp_objectif_options_1D(QWidget* parent = nullptr);
    ~csp_objectif_options_1D() override;
    QWidget* widget() override { return this; }

    void maj_depuis(ui::genre_maj genre) override;
    void cacher(ui::quoi_cacher quoi) override;
    void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override;
    bool codage_a_des_options() const override;
    // Locks every option control while a file job runs.
    void activer_interface(bool b);

    // The values of the option controls.
    objectif_options::etat_options etat() const;
    // Installs this page as the source of the options of the transcriber and the parameter
    // builder (the main thread reads the controls; other threads get the last values read).
    void installe_sources();

    void maj_f_symbologie();
    void maj_mentions_objectif();
    void maj_details();

    QString mention_objectif_eol_saisi;
    QString mention_objectif_eol_ascii;
    QString mention_objectif_eol_syntaxe;
    bool saisie_operateur = false;

    // Seams: the coding name shown on the coding page, the main window's page switch and
    // broadcast.
    std::function<QString()> nom_codage;
    std::function<void(int64_t page, int64_t origine)> montrer_page;
    std::function<void(ui::genre_maj genre)> diffuse;

    QLabel* label_titre;
    QLabel* label_objectif;
    ui::label_lien* lien_objectif_codage;
    QCheckBox* cb_reserves;
    QComboBox* popup_start_stop;
    QComboBox* popup_start_stop_codabar;
    QComboBox* popup_isbn;
    QLabel* label_sans_detail;
    ui::label_lien* lien_creer_fichier;
    ui::label_lien* lien_transcrire_fichier;
    ui::label_lien* lien_transcrire_colonne;
    QPushButton* bt_aide;
    QLabel* label_start_stop;
    QLabel* label_isbn;
    QCheckBox* cb_controle;
    QLabel* label_fins_ligne;
    QComboBox* popup_fins_ligne;
    ui::label_lien* lien_creer_unit;
    QComboBox* popup_pzn;
    QLabel* label_pzn;
    ui::label_lien* lien_transcrire_autre;
    ui::label_post_it* lien_comprendre_fins_ligne;
    ui::label_post_it* lien_caracteres_acceptables;

    // The self-learning texts (also the contextual help).
    static QString texte_formation_page();

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;

private:
    void cree_controles();
    void relie_controles();
    void maj_f_saisie_operateur();
};

namespace objectif_options {
// Registers the page with the main window's page registry.
void inscrit_page();
}
