#pragma once
// The graphical displays the environment names, and whether the one Qt would show windows on
// answers.
#include <QStringList>

namespace plateforme {

// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY, not empty).
bool affichage_nomme();

// Whether windows can reach a display: for a Qt platform that draws on none (offscreen,
// minimal...), a display named is enough; for the X and Wayland platforms (QT_QPA_PLATFORM, or
// either when it is unset), one of theirs answers: an X display takes a connection, a Wayland
// display's socket takes one. `injoignables` gets each display named for them that does not
// answer, as "VARIABLE, "where"". Asked once per process; an X display over the network may take
// as long to refuse as the connection's own timeout.
bool affichage_joignable(QStringList* injoignables = nullptr);

} // namespace plateforme
