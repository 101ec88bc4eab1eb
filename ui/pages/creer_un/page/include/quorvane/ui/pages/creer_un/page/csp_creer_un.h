#pragma once
// The create-one page (page 2): one value typed and transcribed for the current coding and
// options, its barcode font named and sized for the printer resolution and target software,
// that font installed as the automatic font settings ask, and the data to print handed to the
// output windows, the clipboard and drags.
#include "quorvane/ui/pages/creer_un/dimensionnement.h"
#include "quorvane/ui/pages/creer_un/familles_tailles.h"
#include "quorvane/ui/pages/creer_un/regles_page.h"
#include "quorvane/ui/pages/objectif_options/options.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/voisins_pages.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace ui {
class label_lien;
class label_post_it;
class popup_resolution;
class textarea_saisie;
class textfield_saisie;
}

namespace creer_un {

// The font module as the page uses it. The real one is polices_reelles(); tests give a fake.
class service_polices {
public:
    virtual ~service_polices() = default;
    // The active barcode font families, as last read, and a fresh reading.
    virtual QStringList actives() const = 0;
    virtual void maj_actives() = 0;
    // Start an installation or uninstallation; each ends with the police broadcast (an
    // uninstallation replaced by an installation excepted), possibly later.
    virtual void installe(const QString& nom, int64_t lieu, int64_t depuis) = 0;
    virtual void desinstalle(const QString& nom, int64_t depuis) = 0;
    // An operation started is still running (its end is still to come).
    virtual bool en_cours() const = 0;
};
service_polices& polices_reelles();

// What the page needs of its neighbours: the options page, the automatic font page, the
// output windows and the main window. Empty hooks answer as a run without that neighbour.
struct voisins_creer_un {
    // Options page: its option values and goal sentence.
    std::function<objectif_options::etat_options()> options;
    std::function<QString()> mention_objectif;
    // Automatic font page: install places (8: do not install), uninstall option, and its
    // current-font field.
    std::function<int64_t()> statut_lancement;
    std::function<int64_t()> statut_fonctionnement_installer;
    std::function<bool()> statut_fonctionnement_desinstaller;
    std::function<void(const QString&)> police_courante_auto;
    // Output windows.
    std::function<void()> dessine_sortie;            // redraw from the data to print
    std::function<void()> selectionne_sortie;        // select the output, focus its canvas
    std::function<void()> deselectionne_sortie;
    std::function<bool()> sortie_selectionnee;
    std::function<void(bool)> active_canvas;         // both canvases enabled or not
    std::function<void(ui::genre_maj)> sortie_maj_depuis;
    std::function<void(bool actif, bool roue)> sortie_interface_active;
    std::function<void(int64_t page)> montrer_sortie;
    std::function<void()> cacher_sortie;
    std::function<void()> flashe_sortie;
    // Edit > Copy of the selected output: the output fills the clipboard through the page and
    // flashes (when empty: alimente_clipboard_w_sortie, then flashe_sortie).
    std::function<void()> copie_sortie;
    std::function<int64_t()> type_dessin;            // 0 nothing, 1 barcode font, 2 text, 3 font missing
    std::function<bool()> case_police_cochee;
    std::function<void(ui::cycle_parametres quoi, ui::sens_parametres sens)> sortie_import_export;
    std::function<void(ui::classe_page* page)> sortie_ajout_controles_formation;
    // Main window: takes the focus; is shown and made the window on display.
    std::function<void()> focus_w_main;
    std::function<void()> montre_w_main;
    // The clipboard (tests may read what was set).
    std::function<void(QMimeData*)> presse_papiers;
};

} // namespace creer_un

class csp_creer_un : public ui::classe_page, public ui::interface_page, public creer_un::interlocuteur_dimensionnement {
    Q_OBJECT
public:
    explicit csp_creer_un(QWidget* parent = nullptr, creer_un::service_polices* polices = nullptr);
    ~csp_creer_un() override;
    QWidget* widget() override { return this; }

    creer_un::voisins_creer_un voisins;

    // ---- What the main window and the tab container ask ----
    void montrer() override;
    void cacher(ui::quoi_cacher quoi) override;
    void maj_depuis(ui::genre_maj genre) override;
    void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override;
    bool interface_active() const override { return interface_active_get; }
    bool active_edition(ui::item_edition item) const override;
    bool commande_edition(ui::item_edition item) override;

    // ---- Entry and transcription ----
    QWidget* tf_entree = nullptr;
    QString tf_entree_text() const;
    void set_tf_entree_text(const QString& t);
    int64_t tf_entree_selstart() const;
    int64_t tf_entree_sellength() const;
    void set_tf_entree_selection(int64_t start, int64_t length);
    void transcrire(bool interactif);
    void maj_interface_raz_transcription();
    // The last successful data to print ("" none).
    const QString& chaine_cb_a_dessiner() const { return chaine_cb_a_dessiner_; }
    const QString& chaine_reelle() const { return chaine_reelle_; }
    const QString& legende() const { return legende_; }

    // ---- Sizes ----
    int64_t corps_nominal() const;
    void set_corps_nominal(int64_t v);
    double corps_reel() const;
    void set_corps_reel(double v);
    // The whole point size that documents carry (RTF, HTML), here and on the column page: the
    // real size as drawn, to the nearest whole point.
    int64_t corps_documents() const;
    creer_un::tailles_familles& tailles() { return etat_.tailles; }
    const creer_un::etat_dimensionnement& etat_dimensionnement() const { return etat_; }
    bool maj_dimensionnement(creer_un::raison_dimensionnement raison);
    void change_hauteur(creer_un::changement_hauteur quoi);
    void affiche_largeur_x_et_facteur();
    void affiche_corps();
    void affiche_prescription();
    void alerte_resolution_prefere_PAO();

    // ---- Interface by coding, Code button ----
    void maj_interface_f_codage_options(ui::genre_maj raison);
    void maj_interface_bouton_coder();

    // ---- Current font and lock ----
    void affiche_charge_police_courante();
    void set_interface_active(bool v);
    bool police_courante_installee = false;
    bool interface_active_get = true;

    // ---- Copy and drag ----
    creer_un::logiciel alimente_comment() const;
    void alimente_clipboard_w_sortie();
    void alimente_drag_w_sortie(QMimeData* item, creer_un::logiciel comment);
    // The same for a drawing kind given by the output windows.
    void remplit(QMimeData* item, creer_un::logiciel comment, int64_t type_dessin) const;

    // ---- State ----
    int64_t indice_legende = 1;
    QString entete_nom_polices() const { return etat_.entete_nom_polices; }
    int64_t memo_label_entree_hauteur = 117;
    int64_t memo_indice_logiciel = 0;

    // ---- Controls ----
    QGroupBox* gb_police_corps;
    QComboBox* popup_legende;
    QWidget* bt_hauteur;
    QToolButton* bt_hauteur_haut;
    QToolButton* bt_hauteur_bas;
    QLineEdit* tf_police;
    QLineEdit* tf_facteur;
    QWidget* bt_grandeur;
    QToolButton* bt_grandeur_haut;
    QToolButton* bt_grandeur_bas;
    QLineEdit* tf_corps;
    QLineEdit* tf_largeur_x;
    QComboBox* popup_unite_largeur_x;
    QLabel* label_hauteur;
    QLabel* label_grandeur;
    QLabel* label_facteur;
    QLabel* label_pourcent;
    QLabel* label_largeur_x;
    QLabel* label_police;
    QLabel* label_corps;
    QLabel* label_legende;
    QLabel* label_sc;
    QLabel* label_entree;
    QComboBox* popup_logiciel;
    ui::popup_resolution* popup_resolution;
    QCheckBox* cb_details;
    ui::label_lien* lien_couleur;
    QPushButton* bt_coder;
    QPushButton* bt_enregistrer_restaurer;
    QPushButton* bt_aide;
    QLabel* label_titre;
    QLabel* label_objectif;
    QLabel* label_prescriptions;
    QLabel* label_logiciel;
    QLabel* label_resolution;
    QLabel* label_ppp;
    ui::textfield_saisie* tf_entree_mono;
    ui::label_lien* lien_objectif_options;
    ui::label_lien* lien_objectif_codage;
    ui::label_post_it* lien_caracteres_acceptables;
    QWidget* pw_police_w_main;   // the progress wheel
    ui::label_post_it* lien_apropos_police;
    ui::label_post_it* lien_apropos_logiciel;
    ui::textarea_saisie* ta_entree_multi;
    QComboBox* popup_ean128;
    QLabel* label_ean128;
    QLabel* label_largeur_x_hors_standard;

    // ---- Sizing's dialogs and refresh ----
    void message(const QString& texte, const QString& cle, int64_t bips) override;
    bool proposition_ok_annuler(const QString& texte, bool defaut, const QString& cle, int64_t bips) override;
    bibliotheque::rang_bouton proposition_multi_boutons(const QString& texte, const QStringList& boutons,
                                                        const QString& cle) override;
    void bip(int64_t n) override;
    void msgdebug(const QString& texte) override;
    void logiciel_devient_graphique() override;
    void rafraichit(bool largeur_x_ecrite) override;

    // The help note on the current font's name.
    void post_it_police();
    // The "?" note on the target software.
    static QString texte_apropos_logiciel();

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cree_controles();
    void remplit_popups();
    void relie_controles();
    void ordre_tabulation();
    void synchronise_etat();
    QString tag_ean128() const;
    objectif_options::etat_options options() const;
    QString tag_fins_ligne() const;
    void dessine_sortie();
    void fin_operations_polices();

    // Handlers.
    void tf_entree_TextChange();
    void entree_MouseDown();
    void bt_coder_Action();
    void popup_legende_Change();
    void popup_unite_largeur_x_Change();
    void popup_logiciel_Change();
    void popup_resolution_Change();
    void popup_ean128_Change();
    void cb_details_Action();
    void tf_police_TextChange();

    creer_un::service_polices& polices_;
    creer_un::etat_dimensionnement etat_;
    creer_un::moteur_dimensionnement moteur_;
    QString chaine_cb_a_dessiner_;
    QString chaine_reelle_;
    QString legende_;
    int64_t nb_operations_polices_ = 0;
    QStringList polices_a_installer_;
    QStringList polices_a_desinstaller_;
};

namespace creer_un {
// The page made by the main window (nullptr before it is made).
csp_creer_un* page_creer_un();
// Hooks the page to the output windows, the automatic font settings and the main window, and
// hands the output windows the page's state.
void branche_voisins(csp_creer_un& page);
// The page's font and sizes as the other pages read them.
ui::valeurs_creer_un valeurs(const csp_creer_un& page);
// Offers the other pages what they ask of this page, through the main window's page hooks.
void branche_pages_voisines();
// Registers the page with the main window's page registry.
void inscrit_page();
} // namespace creer_un
