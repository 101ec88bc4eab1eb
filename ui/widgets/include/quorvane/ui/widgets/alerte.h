#pragma once
// The one dialog of the program as the pages see it: every message, question, choice menu and
// small text input. `dialogue()` answers with the real dialog (w_alerte) unless a test or a
// capture installed another answerer, such as `alerte_factice` (alerte_factice.h).
//
// Every call is made on the main thread and returns once the operator has answered. Return and
// the keypad's Enter press the first button (b1, the default one) of the forms that show it;
// "the keyboard" below is Escape, or those keys where no button stands. A worker
// thread never calls these: it asks through its job runner (jauge_thread), which shows the
// question on the main thread when no other display is in progress.
//
// "Don't show again" keys (`clef`): when given, the dialog carries a check box; once the
// operator ticks it, later calls with that key return at once (the Boolean forms `defaut`, the
// others no choice) while the self-learning window is hidden, beeping `bip` times where the form takes
// a beep count. Keys are remembered for the run only.
#include "quorvane/core/question_boutons.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

namespace ui {

// The dialog's own count of the button that ended a question of several buttons: the first (b1,
// rightmost), the second or the third, whatever their captions; aucun for the keyboard, the check
// box or a skipped question. Only the dialog and its doubles see it: callers declare their
// question by meaning (bibliotheque::question_boutons) and get the meaning back.
enum class bouton_alerte { aucun, premier, deuxieme, troisieme };

// The control that ended a question of buttons, links or a menu: the (first) button, the second
// button, the (first) link, the second link, a row of the menu; aucun for the keyboard, the check
// box or a skipped question.
enum class controle_alerte { aucun, bouton, deuxieme_bouton, lien, deuxieme_lien, ligne };
struct choix_alerte {
    controle_alerte controle = controle_alerte::aucun;
    qsizetype ligne = -1;  // the row picked, for controle_alerte::ligne
    bool operator==(const choix_alerte&) const = default;
};

// Every form answers with the choice made, never with a caption: captions are for the eye.
class alerte {
public:
    virtual ~alerte() = default;
    // Message with "OK".
    virtual void message(const QString& msg, const QString& clef = {}, int64_t bip = 0) = 0;
    // "OK" (true) / "Cancel" (false; also the keyboard).
    virtual bool proposition_ok_annuler(const QString& msg, bool defaut = false, const QString& clef = {},
                                        int64_t bip = 0) = 0;
    // "Yes" (true) / "No"; `defaut` also picks the rightmost button.
    virtual bool proposition_oui_non(const QString& msg, bool defaut = false, const QString& clef = {},
                                     int64_t bip = 0) = 0;
    // Up to three buttons declared by meaning, the first rightmost and default: the meaning of
    // the button pressed, the question's `sans_choix` for the keyboard or a skipped question.
    template <typename Sens>
    Sens proposition_multi_boutons(const QString& msg, const bibliotheque::question_boutons<Sens>& q,
                                   const QString& clef = {})
    {
        return q.sens_du_rang(rang_du_bouton(proposition_multi_boutons(msg, q.libelle(0), q.libelle(1), q.libelle(2), clef)));
    }
    // The same with the message in a scrolling text area.
    template <typename Sens>
    Sens proposition_multi_boutons_long(const QString& msg, const bibliotheque::question_boutons<Sens>& q,
                                        const QString& clef = {})
    {
        return q.sens_du_rang(
            rang_du_bouton(proposition_multi_boutons_long(msg, q.libelle(0), q.libelle(1), q.libelle(2), clef)));
    }
    // The same under a red title beside the logo.
    template <typename Sens>
    Sens proposition_multi_boutons_titre(const QString& titre, const QString& msg,
                                         const bibliotheque::question_boutons<Sens>& q, const QString& clef = {})
    {
        return q.sens_du_rang(rang_du_bouton(
            proposition_multi_boutons_titre(titre, msg, q.libelle(0), q.libelle(1), q.libelle(2), clef)));
    }
    // A report under a title with "OK" alone: nothing to answer.
    void rapport_titre(const QString& titre, const QString& msg, const QString& clef = {})
    {
        proposition_multi_boutons_titre(titre, msg, QStringLiteral("OK"), {}, {}, clef);
    }
    // A button and a link: bouton or lien.
    virtual controle_alerte proposition_bouton_lien(const QString& msg, const QString& bouton, const QString& lien,
                                                    const QString& clef = {}) = 0;
    // The same with the message in a scrolling text area.
    virtual controle_alerte proposition_long_bouton_lien(const QString& msg, const QString& bouton,
                                                         const QString& lien, const QString& clef = {},
                                                         int64_t bip = 0) = 0;
    // Two buttons and a link, all three shown: bouton (b1), deuxieme_bouton (b2) or lien.
    virtual controle_alerte proposition_2boutons_lien(const QString& msg, const QString& b1, const QString& b2,
                                                      const QString& lien, const QString& clef = {}) = 0;
    // A button and two links, all three shown: bouton, lien (lien1) or deuxieme_lien (lien2).
    virtual controle_alerte proposition_bouton_2liens(const QString& msg, const QString& bouton,
                                                      const QString& lien1, const QString& lien2,
                                                      const QString& clef = {}) = 0;
    // A drop-down menu button of `items` and a link: the row picked (ligne) or lien.
    virtual choix_alerte proposition_menu_lien(const QString& msg, const QString& libelle_menu,
                                               const QStringList& items, const QString& lien,
                                               const QString& clef = {}) = 0;
    // A button (rightmost) and a drop-down menu button of `items`: bouton or the row picked.
    virtual choix_alerte proposition_menu_bouton(const QString& msg, const QString& libelle_menu,
                                                 const QStringList& items, const QString& bouton,
                                                 const QString& clef = {}) = 0;
    // A drop-down menu button alone: the 0-based row picked, none otherwise.
    virtual std::optional<qsizetype> proposition_menu(const QString& msg, const QString& libelle_menu,
                                                      const QStringList& items, const QString& clef = {}) = 0;
    // "OK" (true, `texte` then holds the input) / "Cancel".
    virtual bool saisie_texte_monoligne(const QString& msg, QString& texte) = 0;
    virtual bool saisie_texte_multilignes(const QString& msg, QString& texte) = 0;
    // Shows nothing, changes nothing, returns false.
    virtual bool saisie_nombre(const QString& msg, double& nombre, QString& texte) = 0;
    // A read-only text under a label, with "OK".
    virtual void montre_texte(const QString& libelle, const QString& texte) = 0;
    // A long message in a scrolling area, with "OK".
    virtual void message_long(const QString& msg, const QString& clef = {}, int64_t bip = 0) = 0;

protected:
    // The forms of several buttons by their place, b1 rightmost (b2 and b3 left out when empty):
    // what the dialog shows, reached by callers only through a question declared by meaning.
    virtual bouton_alerte proposition_multi_boutons(const QString& msg, const QString& b1, const QString& b2 = {},
                                                    const QString& b3 = {}, const QString& clef = {}) = 0;
    // The same with the message in a scrolling text area.
    virtual bouton_alerte proposition_multi_boutons_long(const QString& msg, const QString& b1,
                                                         const QString& b2 = {}, const QString& b3 = {},
                                                         const QString& clef = {}) = 0;
    // The same under a red title beside the logo.
    virtual bouton_alerte proposition_multi_boutons_titre(const QString& titre, const QString& msg,
                                                          const QString& b1, const QString& b2 = {},
                                                          const QString& b3 = {}, const QString& clef = {}) = 0;

    static bibliotheque::rang_bouton rang_du_bouton(bouton_alerte b)
    {
        switch (b) {
        case bouton_alerte::premier: return 0;
        case bouton_alerte::deuxieme: return 1;
        case bouton_alerte::troisieme: return 2;
        case bouton_alerte::aucun: break;
        }
        return std::nullopt;
    }
};

// The answerer in use: the installed one, else the real dialog.
alerte& dialogue();
// Installs an answerer (not owned); nullptr goes back to the real dialog.
void installe_dialogue(alerte* a);

// Displays of the dialog in progress. Written on the main thread only; read anywhere.
int64_t affichee();

// Raises the count for its life; when the count comes back to 0 the notifier says so.
class garde_affichage {
public:
    garde_affichage();
    ~garde_affichage();
    garde_affichage(const garde_affichage&) = delete;
    garde_affichage& operator=(const garde_affichage&) = delete;
};

class notifieur_alerte : public QObject {
    Q_OBJECT
public:
    static notifieur_alerte& instance();
signals:
    // No display of the dialog is in progress any more.
    void affichages_termines();
};

} // namespace ui
