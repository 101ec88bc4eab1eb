#pragma once
// The keys that press a default button, in one place for every page, window and the dialog:
// Return, and the keypad's Enter (which comes with the keypad modifier), without any other
// modifier. Escape is the cancel key: it never presses a default button. The application's Quit
// (Ctrl+Q) under a modal window.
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

// The application's Quit: the platform's, or Ctrl+Q as the menu bar gives it (a platform may bind
// no key to Quit).
bool touche_quitter(const QKeyEvent& e);

// Ctrl+Q while a modal window is in front, where the menu bar's Quit does not act: the window
// answers it itself when it has its own way of quitting (a server window), else it is dismissed
// as its keyboard cancel does (a dialog's reject; a window whose keyboard answers nothing is
// hidden as its Cancel does) and `quitter` runs once no modal window is left in front. A window
// that cannot be dismissed (the web request window) holds the quit until it goes. Installed once
// on the Qt application.
void installe_quitter_sous_modale(std::function<void()> quitter);

} // namespace ui
