#pragma once
// A question of buttons declared by what each button means, so that reordering its captions
// never changes an answer. Whoever shows it (the dialog, or a host standing for it in a layer
// without widgets) shows the captions in order, the first rightmost and default (Return presses
// it), and reports only the row of the button pressed; `sens_du_rang` alone turns that row into
// the answer.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstddef>
#include <optional>
#include <vector>

namespace bibliotheque {

// The row of the button that ended a question (0 the first, rightmost); none for the keyboard
// (Escape), a question skipped because its key is remembered, or no dialog to show it.
using rang_bouton = std::optional<qsizetype>;

template <typename Sens>
struct bouton_question {
    Sens sens;
    QString libelle;
};

template <typename Sens>
struct question_boutons {
    // One to three buttons, in the order they are added: the first rightmost and default.
    std::vector<bouton_question<Sens>> boutons;
    // The answer of the keyboard, of a skipped question, or when nothing can show it.
    Sens sans_choix;

    QStringList libelles() const
    {
        QStringList l;
        for (const bouton_question<Sens>& b : boutons)
            l.append(b.libelle);
        return l;
    }
    QString libelle(qsizetype rang) const
    {
        return rang >= 0 && rang < qsizetype(boutons.size()) ? boutons[std::size_t(rang)].libelle : QString();
    }
    Sens sens_du_rang(rang_bouton r) const
    {
        return r && *r >= 0 && *r < qsizetype(boutons.size()) ? boutons[std::size_t(*r)].sens : sans_choix;
    }
};

// The question a host shows for a layer that declared the meanings: each button means its own row,
// which the host hands back to that layer's `sens_du_rang`.
inline question_boutons<rang_bouton> question_relayee(const QStringList& libelles)
{
    question_boutons<rang_bouton> q{.boutons = {}, .sans_choix = std::nullopt};
    for (qsizetype i = 0; i < libelles.size(); ++i)
        q.boutons.push_back({i, libelles[i]});
    return q;
}

} // namespace bibliotheque
