// The bill list reached from the main window as the owner and as a cashier would: sales posted by
// the sale posting, the list of the day, a cancellation giving the stock back.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data/db.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "reports/bill_form.h"
#include "reports/register.h"
#include "sale/posting.h"
#include "shell/accounts.h"
#include "support/sale_fixtures.h"
#include "support/sale_program.h"
#include "support/testenv.h"

namespace {

// Walks the bill list through the main window's menu, with sales posted straight through the sale
// posting rather than through the sale screen.
class BillListWalk : public salefx::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    reports::registerForms();
  }
  // Returns null when the menu item did not load the list, which the callers' ASSERT_TRUE catches.
  reports::BillF* openList() {
    main->menuItem(QStringLiteral("MBill"))->trigger();
    // Lets the menu trigger finish loading and showing the form before the registry is asked for
    // it.
    testenv::pump(20);
    return static_cast<reports::BillF*>(plat::FormRegistry::instance().loaded(QStringLiteral("BillF")));
  }
  // Posts a one-line bill and returns its bill number; on a fresh database the first two posts get
  // bills 1 and 2.
  static qint64 sell(const QString& code, double quantity, double price, double received) {
    sale::Posting p;
    p.employee = QStringLiteral("Admin");
    p.received = received;
    p.lines.push_back({code, quantity, price, QStringLiteral("10:15:00")});
    return sale::postBill(p, plat::today(), false);
  }
};

TEST_F(BillListWalk, TheOwnerListsTheDayAndCancelsABill) {
  ASSERT_NO_FATAL_FAILURE(openMain());
  salefx::addProduct("4711", "Green Tea", 35, 10);
  salefx::addLot("4711", "2024-03-01", "0001", 20);
  // The two sales take 2 and 3 pieces, leaving 5, and come to 70 + 105 = 175.00.
  ASSERT_EQ(sell("4711", 2, 35, 100), 1);
  ASSERT_EQ(sell("4711", 3, 35, 200), 2);
  ASSERT_EQ(salefx::stockOf("4711"), 5);

  reports::BillF* f = openList();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isVisible());
  // The permission came from the session: the sale screen was not loaded for it.
  EXPECT_EQ(plat::FormRegistry::instance().loaded(QStringLiteral("MainForm")), nullptr);
  EXPECT_TRUE(f->txtDate->isEnabled());
  EXPECT_FALSE(f->Del->isHidden());
  f->cmdShow->click();
  // 11.45 matches the 7% VAT inside 175.00: 175 × 7 / 107 ≈ 11.45.
  EXPECT_EQ(f->lines().last(), "\tVat 7%          \t11.45");  // the day total 175.00
  EXPECT_TRUE(f->lines().contains("\tToday Total\t175.00"));

  f->txtInvNo->setText("2");
  // The scripted dialogs answer Yes to the confirmation that Delete asks.
  dlg.answerYes();
  f->cmdDel->click();
  // Cancelling bill 2 gives its 3 pieces back: 5 + 3 = 8.
  EXPECT_EQ(salefx::stockOf("4711"), 8);
  EXPECT_EQ(f->lines().last(), "\t x x x C  a  n  c  e  l x x x ");
  f->txtInvNo->clear();
  f->cmdShow->click();
  // Only bill 1 remains in the day: 2 × 35 = 70.00.
  EXPECT_TRUE(f->lines().contains("\tToday Total\t70.00"));
}

TEST_F(BillListWalk, ACashierSeesTodayOnlyAndCannotDeleteIt) {
  testenv::openFreshDb();
  shell::users::add(data::Conn(), QStringLiteral("Cashier"), QStringLiteral("c1"));
  data::Conn().close();
  ASSERT_NO_FATAL_FAILURE(openMainAs(QStringLiteral("Cashier"), QStringLiteral("c1")));
  reports::BillF* f = openList();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->txtDate->isEnabled());
  EXPECT_TRUE(f->Del->isHidden());
  // A cashier's date box is fixed to today, in dd/MM/yyyy.
  EXPECT_EQ(f->txtDate->text(), plat::today().toString("dd/MM/yyyy"));
  EXPECT_EQ(plat::FormRegistry::instance().loaded(QStringLiteral("MainForm")), nullptr);
}

}  // namespace
