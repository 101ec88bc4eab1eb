#pragma once
// The graphical displays the environment names, and whether the one Qt would show windows on
// answers.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plateforme {

// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY, not empty).
bool affichage_nomme();

// The longest wait for an X display's answer.
inline constexpr int attente_affichage_ms = 3000;

// Whether windows can reach a display: for a Qt platform that draws on none (offscreen,
// minimal...), a display named is enough; for the X and Wayland platforms (QT_QPA_PLATFORM, or
// either when it is unset), one of theirs answers: an X display takes a connection within
// attente_affichage_ms and has the screen its name gives, a Wayland display's socket takes one.
// `injoignables` gets each display named for them that does not answer, as "VARIABLE, "where",
// cannot be reached" and why, when known. Asked once per process.
bool affichage_joignable(QStringList* injoignables = nullptr);

// The display the windows use once affichage_joignable() said yes, as "VARIABLE, "where"".
QString affichage_des_fenetres();

// The Qt platforms to ask for the windows, in Qt's list form ("first;second"): QT_QPA_PLATFORM,
// or those of the displays that answered; last comes one that draws nowhere, so that a platform
// that fails falls back on it instead of ending the process. `repli` gets its name ("" when the
// list already holds one).
QByteArray plateformes_des_fenetres(QByteArray* repli);

// Whether the local X display that affichage_joignable() reached no longer takes connections
// (its server ended); false where that cannot be told. Safe in a signal handler.
bool affichage_x_perdu();

} // namespace plateforme
