#pragma once
// The kind of window asked of the window manager, where Qt's window flags do not reach.
class QWidget;

namespace bibliotheque {

// Asks the window manager to treat the top-level `fenetre` as a tool bar of the application
// (its native window is made here, before it is first shown): it then grants it neither
// minimise nor maximise nor full screen, and draws no box for them. openbox takes the title-bar
// boxes from the kind of window and reads the Motif hints for moving and resizing only. X11
// only; nothing elsewhere.
void demande_type_barre_outils(QWidget* fenetre);

// Asks the window manager to treat the top-level `fenetre`, shown over no window of ours, as a
// utility window of the whole application: it stands above the application's ordinary windows,
// and it is minimised alone, as they are minimised without it. To be asked after the window's
// kind and carrier are set, before it is shown. X11 only; nothing elsewhere.
void demande_type_utilitaire(QWidget* fenetre);

} // namespace bibliotheque
