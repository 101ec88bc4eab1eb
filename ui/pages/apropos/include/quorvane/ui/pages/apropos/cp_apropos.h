#pragma once
// The about page (page 14), also the launch splash: the product name, version, build date and
// processor over the project's own background picture, and a link to the maker's site.
#include "quorvane/ui/window/classe_page.h"

#include <QPixmap>

namespace ui {

class label_lien;

// The pictures, loaded once from the resources and kept for the run (null when missing; a
// failed load is tried again on the next call).
QPixmap apropos();
QPixmap icone_64();

class cp_apropos : public classe_page {
    Q_OBJECT
public:
    explicit cp_apropos(QWidget* parent = nullptr);

    // The lines drawn, in order; the status line is "" once the interface is ready.
    QStringList lignes() const;
    // A click on the page: ends the launch wait at once, or goes back to the last tab page.
    void clic();
    label_lien* label_lien_web() const { return lien_web_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    label_lien* lien_web_ = nullptr;
};

} // namespace ui
