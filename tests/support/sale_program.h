#pragma once
// The whole program for end-to-end sale tests: a fresh installation, the sale screen registered,
// the login, the main window, and everything unloaded afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSize>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <memory>

#include "data/db.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "sale/register.h"
#include "shell/mainwindow.h"
#include "shell/settings.h"
#include "support/desktop.h"
#include "support/program_start.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

namespace salefx {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::settings() = shell::ShopSettings{};
    testenv::freshInstallation();
    sale::registerForms();
  }
  void TearDown() override {
    plat::FormRegistry::instance().unloadAll();
    main.reset();
    testenv::pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    data::Conn().close();
    shell::settings() = shell::ShopSettings{};
  }
  // Logs in through the login window and opens the main window, at size when one is given, shown
  // and active (call it through ASSERT_NO_FATAL_FAILURE).
  void openMain(QSize size = {}, int timeoutMs = 5000) {
    openMainAs(QStringLiteral("Admin"), QStringLiteral("admin"), size, timeoutMs);
  }
  void openMainAs(const QString& user, const QString& password, QSize size = {}, int timeoutMs = 5000) {
    main = testenv::logInToMainWindow(user, password);
    ASSERT_TRUE(main) << dlg.texts().join('\n').toStdString();
    if (size.isValid()) main->resize(size);
    main->show();
    if (QTest::qWaitForWindowActive(main.get(), std::min(timeoutMs, 5000))) return;
    // A window manager under load may leave a new window without the focus, as openbox does when
    // the login window still held it.
    ASSERT_TRUE(testenv::activateThroughWindowManager(main.get(), timeoutMs));
  }
  static bool have(const char* tool) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
  }

  plat::ScriptedDialogs dlg;
  std::unique_ptr<shell::MHarvelmoquin> main;
};

}  // namespace salefx
