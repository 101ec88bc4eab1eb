#pragma once
// The drag under way, passed once more through a window's drop handling.
class QWidget;

namespace ui {

// Hands the drag that rests over `champ`'s window to its drop handling once more, as if the
// pointer had just moved where it is: the window answers the drag source at once, so that the
// source shows (and QDrag::exec returns) what a drop there would do now. X11 only; nothing
// elsewhere or when no drag is under way.
void repasse_glisser(QWidget* champ);

} // namespace ui
