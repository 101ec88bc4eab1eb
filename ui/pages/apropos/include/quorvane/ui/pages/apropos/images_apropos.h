#pragma once
// The about page's pictures, which the other guidance pages show too.
#include <QPixmap>

namespace ui {

// Loaded once from the resources and kept for the run (null when missing; a failed load is
// tried again on the next call).
QPixmap apropos();
QPixmap icone_64();

} // namespace ui
