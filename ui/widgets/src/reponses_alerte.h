#pragma once
// What each form of the dialog answers for the control that ended its display, counted as the
// dialog counts them: k for the k-th control added (1 the first, rightmost), anything else (the
// check box, added last, or -1 for the keyboard) no choice. The dialog and its scripted double
// share these, so that both answer alike.
#include "quorvane/ui/widgets/alerte.h"

#include <QtGlobal>
#include <array>
#include <cstddef>
#include <optional>

namespace ui::reponses_alerte {

using enum controle_alerte;

// The controls of the forms with links or a menu, in the order each form adds them.
inline constexpr std::array ordre_bouton_lien{bouton, lien};
inline constexpr std::array ordre_2boutons_lien{bouton, deuxieme_bouton, lien};
inline constexpr std::array ordre_bouton_2liens{bouton, lien, deuxieme_lien};
inline constexpr std::array ordre_menu_lien{ligne, lien};
inline constexpr std::array ordre_menu_bouton{bouton, ligne};

template <std::size_t N>
constexpr controle_alerte controle_du_code(int code, const std::array<controle_alerte, N>& ordre)
{
    return code >= 1 && static_cast<std::size_t>(code) <= N ? ordre[static_cast<std::size_t>(code - 1)] : aucun;
}

// A row counts only when one of the `nb_lignes` rows was picked.
template <std::size_t N>
constexpr choix_alerte choix_du_code(int code, const std::array<controle_alerte, N>& ordre, qsizetype ligne_choisie,
                                     qsizetype nb_lignes)
{
    const controle_alerte c = controle_du_code(code, ordre);
    if (c != ligne)
        return {c, -1};
    if (ligne_choisie < 0 || ligne_choisie >= nb_lignes)
        return {};
    return {ligne, ligne_choisie};
}

// The multi-button forms add b1, then b2 and b3 only when they have a caption.
constexpr bouton_alerte bouton_du_code(int code, bool avec_b2, bool avec_b3)
{
    std::array<bouton_alerte, 3> ordre{bouton_alerte::premier, bouton_alerte::aucun, bouton_alerte::aucun};
    int n = 1;
    if (avec_b2)
        ordre[n++] = bouton_alerte::deuxieme;
    if (avec_b3)
        ordre[n++] = bouton_alerte::troisieme;
    return code >= 1 && code <= n ? ordre[static_cast<std::size_t>(code - 1)] : bouton_alerte::aucun;
}

// "OK" / "Cancel" and the text inputs: the first button only.
constexpr bool ok_du_code(int code) { return code == 1; }

// "Yes" / "No": the first button says `defaut`, the second its contrary; the keyboard says no.
constexpr bool oui_du_code(int code, bool defaut) { return code == 1 ? defaut : code == 2 && !defaut; }

// The menu alone: its row, when one was picked.
constexpr std::optional<qsizetype> ligne_du_code(int code, qsizetype ligne_choisie, qsizetype nb_lignes)
{
    if (code != 1 || ligne_choisie < 0 || ligne_choisie >= nb_lignes)
        return std::nullopt;
    return ligne_choisie;
}

} // namespace ui::reponses_alerte
