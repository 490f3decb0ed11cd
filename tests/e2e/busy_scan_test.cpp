// A scan that another till kept from the database: the sale screen tells it busy and leaves the
// refused code selected, so the next scan, typed from outside on a desktop, replaces it and is rung
// up as its own line once the database is free.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "data/db.h"
#include "every_window.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "purchase/buy_form.h"
#include "sale/main_form.h"
#include "shell/mainwindow.h"
#include "shell/settings.h"
#include "support/desktop.h"
#include "support/sale_fixtures.h"
#include "support/sale_program.h"
#include "support/testenv.h"

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testenv::xdotool;

class BusyScan : public salefx::ProgramTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !have("xdotool"))
      GTEST_SKIP() << "needs an X display with a window manager, and xdotool";
    ProgramTest::SetUp();
    shell::ShopSettings s;
    QString error;
    ASSERT_TRUE(shell::readSettings26(s, &error)) << error.toStdString();
    s.DisplayPort = shell::SettingValue::ofNumber(0);
    s.DrawerPort = shell::SettingValue::ofNumber(0);
    s.PrintType = 6;
    s.LangThai = false;
    ASSERT_TRUE(shell::writeSettings(s, &error)) << error.toStdString();
    e2e::registerEveryWindow();
    ASSERT_NO_FATAL_FAILURE(openMain(QSize(1280, 1000), 30000));
  }
  // Another till holds the database past the busy wait; waits until it has it.
  static void holdDatabase(QProcess& till) {
    till.start(testenv::tillProgram(),
               {"hold", data::Conn().path(), QString::number(data::kBusyWaitMs + 2500)});
    ASSERT_TRUE(till.waitForReadyRead(10000));
    ASSERT_EQ(till.readLine().trimmed(), "held");
  }
  // Keys as a scanner sends them, 5 ms apart, ending in Enter.
  static void scan(const QString& code) {
    xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("--"), code});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  }
};

TEST_F(BusyScan, TheScanAfterABusyRefusalReplacesTheRefusedCodeAndIsRungUp) {
  salefx::addProduct(QStringLiteral("8851234000011"), QStringLiteral("Green Tea"), 10, 100);
  salefx::addLot(QStringLiteral("8851234000011"), QStringLiteral("2024-03-01"), QStringLiteral("0001"), 100);
  salefx::addProduct(QStringLiteral("8851234000028"), QStringLiteral("Rice"), 30, 100);
  salefx::addLot(QStringLiteral("8851234000028"), QStringLiteral("2024-03-01"), QStringLiteral("0001"), 100);
  main->menuItem(QStringLiteral("MeCashier"))->trigger();
  testenv::pump(100);
  auto* f = qobject_cast<sale::MainForm*>(plat::FormRegistry::instance().loaded(QStringLiteral("MainForm")));
  ASSERT_TRUE(f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(f, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == f->txtBar; }, 5000));

  QProcess till;
  ASSERT_NO_FATAL_FAILURE(holdDatabase(till));
  scan(QStringLiteral("8851234000011"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.texts().isEmpty(); }, 3 * data::kBusyWaitMs));
  EXPECT_EQ(dlg.texts(), QStringList{data::busyText(plat::ui::Lang::English)});
  EXPECT_EQ(f->LineCount(), 0);
  EXPECT_EQ(f->txtBar->text(), QStringLiteral("8851234000011"));
  EXPECT_EQ(f->txtBar->selectedText(), f->txtBar->text());
  ASSERT_TRUE(till.waitForFinished(20000));

  // The database free again, the next scan is its own line, not joined to the refused code.
  dlg.clear();
  ASSERT_EQ(QApplication::focusWidget(), f->txtBar);
  scan(QStringLiteral("8851234000028"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return f->LineCount() == 1; }, 5000)) << dlg.lastMessage().toStdString();
  EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.lastMessage().toStdString();
  EXPECT_EQ(f->FGrid->TextMatrix(0, 1), QStringLiteral("Rice"));
  EXPECT_EQ(f->txtBar->text(), QString());
}

TEST_F(BusyScan, ThePurchaseWindowsCodeBoxKeepsTheRefusedCodeSelectedForTheNextScan) {
  salefx::addProduct(QStringLiteral("8851234000011"), QStringLiteral("Green Tea"), 10, 100);
  salefx::addProduct(QStringLiteral("8851234000028"), QStringLiteral("Rice"), 30, 42);
  auto* w = qobject_cast<purchase::BuyForm*>(plat::FormRegistry::instance().show(QStringLiteral("BuyForm")));
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w, 5000));
  testenv::clickOn(w->ComBar->lineEdit());
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->ComBar; }, 5000));

  QProcess till;
  ASSERT_NO_FATAL_FAILURE(holdDatabase(till));
  scan(QStringLiteral("8851234000011"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.texts().isEmpty(); }, 3 * data::kBusyWaitMs));
  EXPECT_EQ(dlg.texts(), QStringList{data::busyText(plat::ui::Lang::English)});
  EXPECT_EQ(w->ComBar->currentText(), QStringLiteral("8851234000011"));
  EXPECT_EQ(w->ComBar->lineEdit()->selectedText(), w->ComBar->currentText());
  ASSERT_TRUE(till.waitForFinished(20000));

  // The next scan replaces the refused code and picks its product.
  dlg.clear();
  scan(QStringLiteral("8851234000028"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->txtQuantity; }, 5000))
      << dlg.lastMessage().toStdString();
  EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.lastMessage().toStdString();
  EXPECT_EQ(w->ComBar->currentText(), QStringLiteral("8851234000028"));
  EXPECT_EQ(w->txtStock->text(), QStringLiteral("42"));
}

}  // namespace
