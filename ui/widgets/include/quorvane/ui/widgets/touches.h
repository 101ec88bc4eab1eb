#pragma once
// The keys that press a default button, in one place for every page, window and the dialog:
// Return, and the keypad's Enter (which comes with the keypad modifier), without any other
// modifier. Escape is the cancel key: it never presses a default button.
#include <functional>

class QKeyEvent;
class QWidget;

namespace ui {

// Whether `e` is Return or the keypad's Enter, with no modifier other than the keypad's.
bool touche_bouton_defaut(const QKeyEvent& e);

// Return and the keypad's Enter run `presse` wherever the keyboard is in the window of `porteur`,
// while `porteur` shows (a hidden widget's shortcuts do not act). Made once, for the life of
// `porteur`.
void raccourcis_bouton_defaut(QWidget* porteur, const std::function<void()>& presse);

} // namespace ui
