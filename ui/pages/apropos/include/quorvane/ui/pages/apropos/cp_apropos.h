#pragma once
// The about page (page 14), also the launch splash: the product name, version, build date and
// processor over the project's own background picture, and a link to the maker's site.
#include "quorvane/ui/pages/apropos/images_apropos.h"
#include "quorvane/ui/window/classe_page.h"

namespace ui {

class label_lien;

class cp_apropos : public classe_page {
    Q_OBJECT
public:
    explicit cp_apropos(QWidget* parent = nullptr);

    // The lines drawn, in order; the status line is "" once the interface is ready.
    QStringList lignes() const;
    // A click on the page: ends the launch wait at once, or goes back to the last tab page.
    void clic();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    label_lien* lien_web_ = nullptr;
};

} // namespace ui
