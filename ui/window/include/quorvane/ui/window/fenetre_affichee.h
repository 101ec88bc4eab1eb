#pragma once
// The window on display (the main window or the server-only window), over which dialogs and
// secondary windows place themselves; nullptr while the main window is minimised. Main thread.
class QWidget;

namespace ui {

QWidget* fenetre_affichee();
void definit_fenetre_affichee(QWidget* w);

} // namespace ui
