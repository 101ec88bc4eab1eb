#pragma once
// The transcription details window: the check characters, data really coded and caption of the
// create-one page's last transcription, one row per detail the current coding and options
// produce, stacked from the top; a notice when there is none. A secondary window, so the
// create-one page's self-learning steps can frame its fields.
#include "quorvane/ui/widgets/w_secondaire.h"

#include <functional>

class QLabel;
class QLineEdit;

class w_details : public ui::w_secondaire {
    Q_OBJECT
public:
    // The one instance, made on first use.
    static w_details& instance();
    explicit w_details(QWidget* parent = nullptr);

    // Placed once (centred over the main window), rows re-stacked, shown without modality.
    void montrer();
    // Rows from the availability flags of the options page.
    void maj_interface_f_options();

    bool positionnee = false;
    bool minimisee = false;
    // The close box: the create-one page unticks its "Details" box (which hides the window).
    std::function<void()> decoche_details;
    // True while the application quits: the close then goes ahead.
    std::function<bool()> application_quitte;

    QLabel* label_checksum;
    QLineEdit* tf_checksum;
    QLabel* label_reel;
    QLineEdit* tf_reel;
    QLabel* label_legende;
    QLineEdit* tf_legende;
    QLabel* label_pas_detail;

    // Escape acts as the close box (a modeless window: nothing to reject).
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
};
