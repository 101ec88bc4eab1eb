#pragma once
// Shared set-up of the widget tests: one QApplication (offscreen under ctest), no beeps that
// pause, and a clean dialog state for every test.
#include "quorvane/core/messages.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/ui/widgets/w_alerte.h"

#include <QApplication>
#include <gtest/gtest.h>

inline QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_widgets";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Counts beeps without pausing; restores the neighbours' hooks and the dialog after the test.
class fixture_ui : public ::testing::Test {
protected:
    int bips = 0;
    fixture_ui() { application(); }
    void SetUp() override
    {
        application();
        ui::voisinage() = {};
        ui::installe_dialogue(nullptr);
        ui::w_alerte::oublie_clefs();
        bibliotheque::installe_signal_sonore([this] { ++bips; });
        bibliotheque::installe_pause_bip([](int) {});
    }
    void TearDown() override
    {
        ui::installe_dialogue(nullptr);
        ui::voisinage() = {};
        bibliotheque::installe_signal_sonore({});
        bibliotheque::installe_pause_bip({});
        EXPECT_EQ(ui::affichee(), 0);
    }
};
