#pragma once
// Every folder's windows registered by name, as the program registers them at start, for the
// end-to-end tests that open them from the main window's menus.
#include "partners/register.h"
#include "print/register.h"
#include "purchase/register.h"
#include "reportkit/register.h"
#include "reports/register.h"
#include "shell/register.h"
#include "stock/register.h"
#include "support/sale_program.h"

namespace e2e {

inline void registerEveryWindow() {
  shell::registerForms();
  stock::registerForms();
  purchase::registerForms();
  print::registerForms();
  partners::registerForms();
  reportkit::registerForms();
  reports::registerForms();
}

// The whole program on a desktop: every window registered and the main window open at 1280 x 1000,
// for the tests whose input comes through the window manager (skipped without X or xdotool).
class DesktopProgramTest : public salefx::ProgramTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !have("xdotool"))
      GTEST_SKIP() << "needs an X display with a window manager, and xdotool";
    ProgramTest::SetUp();
    registerEveryWindow();
    ASSERT_NO_FATAL_FAILURE(openMain(QSize(1280, 1000), 30000));
  }
};

}  // namespace e2e
