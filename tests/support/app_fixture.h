// The fixture of the window tests. On top of HeadlessTest (temporary program folder as the current
// directory, headless backend, virtual clock) it lays the shipped table files into the folder and creates
// the whole application as the program starts it: the splash, then every window in start-up order.
// Windows are reached through their global references (Form2, Form1, ...) and driven with UserInput.
//
//   class MainWindowTest : public AppTest {};
//   TEST_F(MainWindowTest, HidesTheToolBar) { UserInput::Pick(Form2->N6);
//   EXPECT_FALSE(Form2->CoolBar1->Visible()); }
//
// To change the folder before the windows exist (a damaged table, a settings file), override
// PrepareFolder(); to get the program folder without any window, override CreatesWindows() to return false.
#pragma once

#include "support/headless_test.h"

class AppTest : public HeadlessTest {
protected:
    void SetUp() override;

    virtual void PrepareFolder() {}
    virtual bool CreatesWindows() const { return true; }
};
