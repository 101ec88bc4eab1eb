#pragma once
// Views of the tab bar for reviewers: each facing with tabs hidden behind the overflow
// button, and an inactive window's veil. Need a QApplication.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

// The bar on a page-coloured margin: six tabs with close boxes, the third one current, some
// hidden behind the overflow button; laid out and ready to grab. inactive: the veil shows.
std::unique_ptr<QWidget> vue_onglets(int facing, bool active);

// Writes onglets_facing_<0..3>.png and onglets_inactive.png into the folder (created when
// missing); returns the paths written.
QStringList ecrit_captures_onglets(const QString& dossier);
