#pragma once
// Pictures of the tab bar for reviewers: each facing with tabs hidden behind the overflow
// button, and an inactive window's veil. Needs a QApplication.
#include <QString>
#include <QStringList>

// Writes the PNG files into the folder (created when missing); returns the paths written.
QStringList ecrit_captures_onglets(const QString& dossier);
