#pragma once
// A scripted answerer of the dialog for tests and captures: records every question and answers
// it as the operator would, by the control chosen, never by a caption.
#include "quorvane/ui/widgets/alerte.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ui {

class alerte_factice : public alerte {
public:
    struct question {
        QString forme;      // the operation's name, "message", "proposition_ok_annuler"...
        QString titre;
        QString msg;
        QStringList choix;  // captions in the order added (the first is rightmost), for text checks
        QStringList items;  // the menu button's rows
        QString clef;
        int64_t bip = 0;
        QString texte;      // text given to an input or a display
    };
    static constexpr int clavier = -1;
    // The operator's answer, counted as the dialog counts its controls.
    struct reponse {
        // The control chosen: k for the k-th of the question's `choix` (1 the first, rightmost);
        // clavier (the default) for a display closed from the keyboard.
        int code = clavier;
        // The row picked in the menu, when `code` names the menu button.
        qsizetype ligne = -1;
        // The text typed into an input (taken on "OK" only).
        std::optional<QString> texte = std::nullopt;
        // When given, the control of this caption is chosen, wherever the question placed it
        // (`code` is then ignored; no such caption: the keyboard).
        std::optional<QString> bouton = std::nullopt;
    };
    // Presses the control captioned `libelle`, as an operator reads it.
    static reponse clic(const QString& libelle) { return {.bouton = libelle}; }

    // Answers each question (default: its first choice).
    std::function<reponse(const question&)> repondeur;
    QList<question> questions;
    // Scripted answers used in order before `repondeur`.
    QList<reponse> a_venir;

    // The questions declared by meaning, beside this class's own forms by place (which the dialog's
    // tests and captures drive directly).
    using alerte::proposition_multi_boutons;
    using alerte::proposition_multi_boutons_long;
    using alerte::proposition_multi_boutons_titre;
    void message(const QString& msg, const QString& clef, int64_t bip) override;
    bool proposition_ok_annuler(const QString& msg, bool defaut, const QString& clef, int64_t bip) override;
    bool proposition_oui_non(const QString& msg, bool defaut, const QString& clef, int64_t bip) override;
    bouton_alerte proposition_multi_boutons(const QString& msg, const QString& b1, const QString& b2,
                                            const QString& b3, const QString& clef) override;
    bouton_alerte proposition_multi_boutons_long(const QString& msg, const QString& b1, const QString& b2,
                                                 const QString& b3, const QString& clef) override;
    bouton_alerte proposition_multi_boutons_titre(const QString& titre, const QString& msg, const QString& b1,
                                                  const QString& b2, const QString& b3,
                                                  const QString& clef) override;
    controle_alerte proposition_bouton_lien(const QString& msg, const QString& bouton, const QString& lien,
                                            const QString& clef) override;
    controle_alerte proposition_long_bouton_lien(const QString& msg, const QString& bouton, const QString& lien,
                                                 const QString& clef, int64_t bip) override;
    controle_alerte proposition_2boutons_lien(const QString& msg, const QString& b1, const QString& b2,
                                              const QString& lien, const QString& clef) override;
    controle_alerte proposition_bouton_2liens(const QString& msg, const QString& bouton, const QString& lien1,
                                              const QString& lien2, const QString& clef) override;
    choix_alerte proposition_menu_lien(const QString& msg, const QString& libelle_menu, const QStringList& items,
                                       const QString& lien, const QString& clef) override;
    choix_alerte proposition_menu_bouton(const QString& msg, const QString& libelle_menu, const QStringList& items,
                                         const QString& bouton, const QString& clef) override;
    std::optional<qsizetype> proposition_menu(const QString& msg, const QString& libelle_menu,
                                              const QStringList& items, const QString& clef) override;
    bool saisie_texte_monoligne(const QString& msg, QString& texte) override;
    bool saisie_texte_multilignes(const QString& msg, QString& texte) override;
    bool saisie_nombre(const QString& msg, double& nombre, QString& texte) override;
    void montre_texte(const QString& libelle, const QString& texte) override;
    void message_long(const QString& msg, const QString& clef, int64_t bip) override;

private:
    reponse repond(question q);
};

} // namespace ui
