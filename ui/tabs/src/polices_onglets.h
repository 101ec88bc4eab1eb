#pragma once
// The fonts of the tab captions, in one place: the bold 12 of horizontal tabs (also used to
// measure every tab) and the plain 11 of vertical tabs, both DejaVu Sans at pixel sizes.
#include <QFont>
#include <QString>

QFont police_legende_horizontale();
QFont police_legende_verticale();
// Width of the text in the font, truncated toward zero; 0 for "".
int largeur_texte(const QString& texte, const QFont& police);
