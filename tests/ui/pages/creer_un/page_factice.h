#pragma once
// A create-one page stand-in for the sizing: scripted answers, every dialog, beep and refresh
// recorded.
#include "quorvane/ui/pages/creer_un/dimensionnement.h"

#include <QLocale>
#include <QStringList>
#include <optional>
#include <vector>

namespace creer_un_essai {

// Numbers are shown with the default locale's decimal separator: a test sets the one it reads.
struct locale_temporaire {
    QLocale avant;
    explicit locale_temporaire(const QLocale& l) { QLocale::setDefault(l); }
    ~locale_temporaire() { QLocale::setDefault(avant); }
};

struct page_factice : creer_un::interlocuteur_dimensionnement {
    // Scripted answers.
    bool reponse_ok = true;
    // The caption of the button pressed in a multi-button question; none: the keyboard.
    std::optional<QString> reponse_multi = QStringLiteral("Try with a publishing software");

    // What the sizing did.
    QStringList messages, cles_messages, questions, cles_questions, questions_multi, debug;
    int64_t bips_messages = 0, bips = 0;
    int passages_graphique = 0;
    std::vector<bool> rafraichissements;   // one per refresh: whether the X-dimension was written

    void message(const QString& texte, const QString& cle, int64_t n) override
    {
        messages << texte;
        cles_messages << cle;
        bips_messages += n;
    }
    bool proposition_ok_annuler(const QString& texte, bool, const QString& cle, int64_t) override
    {
        questions << texte;
        cles_questions << cle;
        return reponse_ok;
    }
    // Presses the button captioned `reponse_multi`, wherever the question placed it.
    bibliotheque::rang_bouton proposition_multi_boutons(const QString& texte, const QStringList& boutons,
                                                        const QString&) override
    {
        questions_multi << texte + QStringLiteral(" [") + boutons.join(u'|') + QStringLiteral("]");
        const qsizetype i = reponse_multi ? boutons.indexOf(*reponse_multi) : -1;
        return i >= 0 ? bibliotheque::rang_bouton(i) : std::nullopt;
    }
    void bip(int64_t n) override { bips += n; }
    void msgdebug(const QString& texte) override { debug << texte; }
    void logiciel_devient_graphique() override { ++passages_graphique; }
    void rafraichit(bool x) override { rafraichissements.push_back(x); }

    bool silencieux() const
    {
        return messages.isEmpty() && questions.isEmpty() && questions_multi.isEmpty() && bips == 0
            && debug.isEmpty();
    }
};

} // namespace creer_un_essai
