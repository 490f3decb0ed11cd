// The quantity of a sale line against what one line may hold, on every road a cashier has to raise
// it, under a window manager with the keys and clicks sent from outside through xdotool: a quantity
// prefix in the code box, the same product scanned again, a hot key after a prefix, the touch
// picker, and the line editor. A quantity past the ceiling is told naming the quantity and the line
// keeps what it had; the sale is then finished and the database read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <functional>

#include "data/db.h"
#include "platform/clock.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "sale/line_editor.h"
#include "sale/main_form.h"
#include "sale/sell_form.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "support/desktop.h"
#include "support/print_to.h"
#include "support/sale_fixtures.h"
#include "support/sale_program.h"
#include "support/testenv.h"

namespace {

using testenv::clickAt;
using testenv::xdotool;

plat::FormRegistry& reg() { return plat::FormRegistry::instance(); }

const QString kQuantityCeiling = QStringLiteral("Quantity cannot be more than 32,767");

class SaleQuantities : public salefx::ProgramTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !have("xdotool"))
      GTEST_SKIP() << "needs an X display with a window manager, and xdotool";
    ProgramTest::SetUp();
    // No display, no drawer, no printout: the sale's own steps only.
    shell::ShopSettings s;
    QString error;
    ASSERT_TRUE(shell::readSettings26(s, &error)) << error.toStdString();
    s.DisplayPort = shell::SettingValue::ofNumber(0);
    s.DrawerPort = shell::SettingValue::ofNumber(0);
    s.PrintType = 6;
    s.LangThai = false;
    ASSERT_TRUE(shell::writeSettings(s, &error)) << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(openMain(QSize(1280, 1000), 30000));
  }

  // Keys as a scanner sends them, 5 ms apart, into whatever holds the keyboard.
  static void type(const QString& text) {
    xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("--"), text});
  }
  static void key(const char* name) { xdotool({QStringLiteral("key"), QString::fromLatin1(name)}); }
  // Waits for w to hold the keyboard.
  static bool keyboardIn(QWidget* w) {
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == w; }, 5000);
  }

  QString quantity(int line) const { return f->FGrid->TextMatrix(line, 2); }

  sale::MainForm* f = nullptr;
};

TEST_F(SaleQuantities, NoRoadTakesALinePastTheQuantityCeilingAndEachRefusalSaysSo) {
  data::Conn().exec(QStringLiteral("INSERT INTO Category (CateID, CateName) VALUES ('C1', 'Drinks')"));
  salefx::addProduct(QStringLiteral("P01"), QStringLiteral("Green Tea"), 10, 100000);
  salefx::addLot(QStringLiteral("P01"), QStringLiteral("2024-03-01"), QStringLiteral("0001"), 100000);
  salefx::bindKey(1, QStringLiteral("P01"));  // q

  main->menuItem(QStringLiteral("MeCashier"))->trigger();
  testenv::pump(100);
  f = qobject_cast<sale::MainForm*>(reg().loaded(QStringLiteral("MainForm")));
  ASSERT_TRUE(f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(f, 5000));
  ASSERT_TRUE(keyboardIn(f->txtBar)) << "the code box never took the keyboard";

  // A prefix past the ceiling: told, nothing rung up, the text left selected for mending.
  type(QStringLiteral("32768*P01"));
  key("Return");
  EXPECT_EQ(dlg.texts(), QStringList{kQuantityCeiling});
  EXPECT_EQ(f->LineCount(), 0);
  EXPECT_EQ(f->txtBar->text(), QStringLiteral("32768*P01"));
  EXPECT_EQ(f->txtBar->selectedText(), f->txtBar->text());

  // Typed over, the scans add up in one line: 1 + 10 + 999.
  dlg.clear();
  key("ctrl+a");
  for (const char* scan : {"P01", "10*P01", "999*P01"}) {
    type(QString::fromLatin1(scan));
    key("Return");
  }
  EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.lastMessage().toStdString();
  ASSERT_EQ(f->LineCount(), 1);
  EXPECT_EQ(quantity(0), QStringLiteral("1010"));

  // Each road that would carry the line past 32,767 is refused and says so.
  struct Road {
    const char* what;
    std::function<void()> go;
    QStringList messages;
    const char* after;  // the line's quantity
  };
  const auto p = [] { return qobject_cast<sale::SellForm*>(reg().loaded(QStringLiteral("SellForm"))); };
  const Road roads[] = {
      {"the same product scanned with a prefix",
       [] {
         type(QStringLiteral("32767*P01"));
         key("Return");
       },
       {kQuantityCeiling},
       "1010"},
      // A key after the star sets the quantity the hot key then takes.
      {"a hot key after a prefix",
       [] {
         type(QStringLiteral("31758*1"));
         type(QStringLiteral("q"));
       },
       {kQuantityCeiling},
       "1010"},
      // Up to the ceiling itself the line takes it.
      {"a hot key up to the ceiling",
       [] {
         type(QStringLiteral("31757*1"));
         type(QStringLiteral("q"));
       },
       {},
       "32767"},
      {"the same product scanned once more",
       [] {
         type(QStringLiteral("P01"));
         key("Return");
       },
       {kQuantityCeiling},
       "32767"},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(keyboardIn(f->txtBar));
    dlg.clear();
    r.go();
    EXPECT_EQ(dlg.texts(), r.messages);
    ASSERT_EQ(f->LineCount(), 1);
    EXPECT_EQ(quantity(0), QString::fromLatin1(r.after));
    EXPECT_EQ(f->txtBar->text(), QString());
  }
  // The prefix of a line refused is not left pending for the next entry.
  EXPECT_EQ(f->NextQty(), 1);
  // A hot key after a prefix no line may hold: told, and the text kept for mending.
  dlg.clear();
  type(QStringLiteral("40000*1q"));
  EXPECT_EQ(dlg.texts(), QStringList{kQuantityCeiling});
  EXPECT_EQ(quantity(0), QStringLiteral("32767"));
  EXPECT_EQ(f->txtBar->text(), QStringLiteral("40000*1"));
  EXPECT_EQ(f->txtBar->selectedText(), f->txtBar->text());
  key("BackSpace");
  ASSERT_EQ(f->txtBar->text(), QString());

  // The touch picker: one more of the product hands it to the screen, which refuses the merge; a
  // quantity past the ceiling on its keypad is refused by the picker itself.
  type(QStringLiteral(" "));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p() && p()->isVisible(); }, 5000)) << "no picker";
  sale::SellForm* picker = p();
  ASSERT_EQ(picker->cmdPro[0]->property("Tag").toString(), QStringLiteral("P01"));
  dlg.clear();
  testenv::clickOn(picker->cmdPro[0]);
  ASSERT_EQ(picker->txtQ->text(), QStringLiteral("1"));
  testenv::clickOn(picker->cmdOk);
  EXPECT_EQ(dlg.texts(), QStringList{kQuantityCeiling});
  EXPECT_EQ(quantity(0), QStringLiteral("32767"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return picker->isVisible(); }, 5000));
  dlg.clear();
  testenv::clickOn(picker->cmdClear);
  for (int d : {3, 2, 7, 6, 8}) testenv::clickOn(picker->cmdNum[d]);
  ASSERT_EQ(picker->txtQ->text(), QStringLiteral("32768"));
  testenv::clickOn(picker->cmdOk);
  EXPECT_EQ(dlg.texts(), QStringList{kQuantityCeiling});
  EXPECT_EQ(quantity(0), QStringLiteral("32767"));
  testenv::clickOn(picker->cmdClose);
  ASSERT_TRUE(QTest::qWaitFor([&] { return p() == nullptr && f->isEnabled(); }, 5000));

  // The line editor, opened by a click on the line: a quantity past the ceiling, then a price past
  // money's, each told naming its box; then 1,010 at 10.
  const QPoint line =
      f->FGrid->viewport()->mapToGlobal(f->FGrid->visualRect(f->FGrid->model()->index(0, 1)).center());
  clickAt(line);
  const auto editor = [] {
    return qobject_cast<sale::MEditPriceQ*>(reg().loaded(QStringLiteral("MEditPriceQ")));
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->isVisible(); }, 5000)) << "no line editor";
  sale::MEditPriceQ* e = editor();
  const struct {
    const char* quantity;
    const char* price;
    QString message;
  } edits[] = {
      {"32768", "10", kQuantityCeiling},
      {"1010", "100000000", QStringLiteral("Price cannot be more than 99,999,999.99")},
      {"1010", "10", {}},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.quantity + std::string(" at ") + edit.price);
    dlg.clear();
    testenv::clickOn(e->txtQuantity);
    key("ctrl+a");
    type(QString::fromLatin1(edit.quantity));
    testenv::clickOn(e->txtPrice);
    key("ctrl+a");
    type(QString::fromLatin1(edit.price));
    testenv::clickOn(e->cmdOK);
    EXPECT_EQ(dlg.texts(), edit.message.isEmpty() ? QStringList{} : QStringList{edit.message});
    if (!edit.message.isEmpty()) {
      ASSERT_EQ(editor(), e) << "the editor closed";
      EXPECT_EQ(quantity(0), QStringLiteral("32767"));
    }
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor() == nullptr && f->isEnabled(); }, 5000));
  EXPECT_EQ(quantity(0), QStringLiteral("1010"));

  // Received, paid by keys and finished: the database holds the line as the screen showed it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f, 5000));
  testenv::clickOn(f->cmdPay);
  ASSERT_TRUE(keyboardIn(f->txtPay)) << "Receive did not start payment";
  type(QStringLiteral("10100"));
  key("Return");
  dlg.clear();
  ASSERT_TRUE(keyboardIn(f->cmdReceive));
  key("Return");
  EXPECT_EQ(dlg.texts(), QStringList{QStringLiteral("Finish")});
  const data::Snapshot sold =
      data::Conn().query(QStringLiteral("SELECT PID, SQuantity, SPrice FROM Sell WHERE SellDate = ?"),
                         {plat::today().toString(Qt::ISODate)});
  ASSERT_EQ(sold.size(), 1);
  EXPECT_EQ(sold.at(0, "PID").toString(), QStringLiteral("P01"));
  EXPECT_EQ(sold.at(0, "SQuantity").toDouble(), 1010);
  EXPECT_EQ(sold.at(0, "SPrice").toDouble(), 10);
  EXPECT_EQ(salefx::stockOf(QStringLiteral("P01")), 100000 - 1010);
}

}  // namespace
