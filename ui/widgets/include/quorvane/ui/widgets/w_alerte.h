#pragma once
// The one dialog window and its layout engine. Pages use it through `dialogue()` (alerte.h);
// this header is for the dialog itself, its tests and captures.
//
// A display: key check, count raised, controls cleared, the question's controls added (the
// first added stands rightmost and answers 1), window sized to the row, filled, shown modally,
// ended by a click (its position in the order of addition), by Return or the keypad's Enter
// (the first button's click, when the form shows it) or by Esc (-1).
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/w_secondaire.h"

#include <QList>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QComboBox;

namespace ui {

class label_bas;
class label_centre;
class label_lien;
class texte_long;

// The row layout as numbers: window and label sizes and each control's left.
struct disposition_rangee {
    int largeur = 0;
    int hauteur = 0;
    int hauteur_label_centre = 0;
    double facteur = 1.0;   // the factor the layout used (enlarged when the row needed it)
    std::vector<int> lefts;
};
// Lays out a row of controls of the given widths, added in that order (a check box keeps its
// own left). Design: 480 x 282 with a message label 232 high.
disposition_rangee dispose_rangee(const std::vector<int>& largeurs, const std::vector<bool>& est_case,
                                  double facteur, int largeur_initiale = 480, int hauteur_initiale = 282,
                                  int hauteur_label = 232, int left_case = 12);

class w_alerte : public w_secondaire, public alerte {
    Q_OBJECT
public:
    // The single instance, made on first use.
    static w_alerte& instance();
    // A display in progress on this window.
    bool en_affichage() const { return affichages_ > 0; }

    // Size factor of the next display; set back to 1.0 by every layout.
    double facteur_taille_fenetre = 1.0;
    // Result of the last display: k for the k-th control added, -1 keyboard, 0 none.
    int64_t retour_operateur() const { return retour_operateur_; }
    // The remembered "don't show again" keys, in the order ticked (shared by every instance).
    static QStringList clefs_consigne();
    static void oublie_clefs();

    // The questions declared by meaning, beside this class's own forms by place (which the dialog's
    // tests and captures drive directly).
    using alerte::proposition_multi_boutons;
    using alerte::proposition_multi_boutons_long;
    using alerte::proposition_multi_boutons_titre;
    // alerte
    void message(const QString& msg, const QString& clef = {}, int64_t bip = 0) override;
    bool proposition_ok_annuler(const QString& msg, bool defaut = false, const QString& clef = {},
                                int64_t bip = 0) override;
    bool proposition_oui_non(const QString& msg, bool defaut = false, const QString& clef = {},
                             int64_t bip = 0) override;
    bouton_alerte proposition_multi_boutons(const QString& msg, const QString& b1, const QString& b2 = {},
                                            const QString& b3 = {}, const QString& clef = {}) override;
    bouton_alerte proposition_multi_boutons_long(const QString& msg, const QString& b1, const QString& b2 = {},
                                                 const QString& b3 = {}, const QString& clef = {}) override;
    bouton_alerte proposition_multi_boutons_titre(const QString& titre, const QString& msg, const QString& b1,
                                                  const QString& b2 = {}, const QString& b3 = {},
                                                  const QString& clef = {}) override;
    controle_alerte proposition_bouton_lien(const QString& msg, const QString& bouton, const QString& lien,
                                            const QString& clef = {}) override;
    controle_alerte proposition_long_bouton_lien(const QString& msg, const QString& bouton, const QString& lien,
                                                 const QString& clef = {}, int64_t bip = 0) override;
    controle_alerte proposition_2boutons_lien(const QString& msg, const QString& b1, const QString& b2,
                                              const QString& lien, const QString& clef = {}) override;
    controle_alerte proposition_bouton_2liens(const QString& msg, const QString& bouton, const QString& lien1,
                                              const QString& lien2, const QString& clef = {}) override;
    choix_alerte proposition_menu_lien(const QString& msg, const QString& libelle_menu, const QStringList& items,
                                       const QString& lien, const QString& clef = {}) override;
    choix_alerte proposition_menu_bouton(const QString& msg, const QString& libelle_menu, const QStringList& items,
                                         const QString& bouton, const QString& clef = {}) override;
    std::optional<qsizetype> proposition_menu(const QString& msg, const QString& libelle_menu,
                                              const QStringList& items, const QString& clef = {}) override;
    bool saisie_texte_monoligne(const QString& msg, QString& texte) override;
    bool saisie_texte_multilignes(const QString& msg, QString& texte) override;
    bool saisie_nombre(const QString& msg, double& nombre, QString& texte) override;
    void montre_texte(const QString& libelle, const QString& texte) override;
    void message_long(const QString& msg, const QString& clef = {}, int64_t bip = 0) override;

    // The controls, for tests and captures.
    QPushButton* bt_un() const { return bt_un_; }
    QPushButton* bt_deux() const { return bt_deux_; }
    QPushButton* bt_trois() const { return bt_trois_; }
    QCheckBox* cb_ne_plus() const { return cb_ne_plus_; }
    label_lien* lien_un() const { return lien_un_; }
    label_lien* lien_deux() const { return lien_deux_; }
    label_bas* label_message_justifie_bas() const { return label_bas_; }
    label_centre* label_message_justifie_centre() const { return label_centre_; }
    QPlainTextEdit* ta_texte() const { return ta_texte_; }
    texte_long* vue_texte_long() const { return texte_long_; }
    QToolButton* bt_menu() const { return bt_menu_; }
    QLineEdit* tf_texte() const { return tf_texte_; }
    QLabel* label_titre() const { return label_titre_; }
    QComboBox* popup_de_test_a_deplacer_dans_une_autre_fenetre() const { return popup_test_; }
    // The controls added for the display in progress, in order.
    QList<QWidget*> controles() const { return controles_; }
    // Picks row i of the menu button (what the operator's pick does).
    void choisit_ligne_menu(int i);
    // Ends the display as a click on c (nullptr: the keyboard) does.
    void validation(QWidget* c);

    w_alerte();  // public so that a nested display can use a second, temporary window
    ~w_alerte() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    enum class clef_etat { sans, cochee, decochee, sautee };
    clef_etat verifie_clef(const QString& clef, int64_t bip, bool beep_si_sautee) const;
    void initialise();
    void ajoute_controle(QWidget* c, const QString& texte);
    void ajoute_case(clef_etat e, const QString& clef);
    void dimensionne_positionne();
    void place_controles(int W, int H);
    // The message in the label, or in a scrolling read-only view when the label cannot hold it;
    // gives what puts back the geometry it moved (empty when none moved).
    std::function<void()> montre_message_centre(const QString& msg);
    // A read-only text in the text area, or in the view of visible lines when it is long.
    void montre_texte_lecture(const QString& t);
    int affiche();  // shows modally, returns retour_operateur
    void remplit_menu(const QStringList& items);
    // A form built from its description: nothing when its key skips it, else the display's
    // result (as retour_operateur).
    struct forme;
    std::optional<int> affiche_forme(const forme& f);
    // Fills the part above the row; gives what puts back the geometry it moved.
    std::function<void()> remplit_corps(const forme& f);
    void montre_libelle_bas(const QString& libelle);
    void test_popup_change(int index);

    QPushButton* bt_un_;
    QPushButton* bt_deux_;
    QPushButton* bt_trois_;
    QCheckBox* cb_ne_plus_;
    label_lien* lien_un_;
    QLabel* canvas_logo_;
    label_bas* label_bas_;
    label_centre* label_centre_;
    label_lien* lien_deux_;
    QPlainTextEdit* ta_texte_;
    texte_long* texte_long_;
    QToolButton* bt_menu_;
    QComboBox* popup_test_;
    QLineEdit* tf_texte_;
    QLabel* label_titre_;

    QString clef_consigne_courante_;
    int largeur_initiale_fenetre_ = 480;
    int hauteur_initiale_fenetre_ = 282;
    int hauteur_initiale_label_centre_ = 232;
    QList<QWidget*> controles_;
    int64_t retour_operateur_ = 0;
    int ligne_menu_ = -1;
    int affichages_ = 0;
};

} // namespace ui
