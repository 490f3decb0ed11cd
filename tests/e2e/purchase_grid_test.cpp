// The purchase window's line grid as a clerk reads it under a window manager: a saved invoice of
// twelve lines with 13-digit product codes shown with the mouse (xdotool). The code column widens
// for the codes; every head still stands over its own column, and the columns up to the line value
// are seen whole beside the vertical scroll bar (screen extents from the widgets' geometry).
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "data/db.h"
#include "every_window.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "purchase/buy_form.h"
#include "purchase/buy_grid.h"
#include "shell/mainwindow.h"
#include "support/desktop.h"
#include "support/purchase_fixtures.h"
#include "support/testenv.h"

namespace {

using namespace purchase::grid;

class PurchaseGrid : public e2e::DesktopProgramTest {};

struct Span {
  int left, right;
};
Span spanOf(const QWidget* w) {
  const int left = w->mapToGlobal(QPoint(0, 0)).x();
  return {left, left + w->width()};
}

TEST_F(PurchaseGrid, AShownInvoiceOfLongCodesStandsUnderItsHeads) {
  purchasefx::addCategory("C1", "Drinks");
  purchasefx::addSupplier("S1", "Acme", "Ann");
  for (int i = 1; i <= 12; ++i) {
    const QString code = QStringLiteral("88588888%1").arg(i, 5, 10, QLatin1Char('8'));
    purchasefx::addProduct(code, QStringLiteral("Drinking water %1").arg(i), 0);
    purchasefx::addLot(code, "2026-03-02", "77", 120, 12345.25);
  }
  for (const bool thai : {false, true}) {
    SCOPED_TRACE(thai ? "Thai" : "English");
    shell::settings().LangThai = thai;
    plat::FormRegistry::instance().unloadAll();
    testenv::pump();
    main->menuItem(QStringLiteral("MDoBuy"))->trigger();
    testenv::pump(100);
    auto* f =
        qobject_cast<purchase::BuyForm*>(plat::FormRegistry::instance().loaded(QStringLiteral("BuyForm")));
    ASSERT_TRUE(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 5000));
    f->txtDate->setText(QStringLiteral("02/03/2026"));
    f->txtBuyId->setText(QStringLiteral("77"));
    dlg.answerYes();  // clear the form
    testenv::clickOn(f->cmdShow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->FGrid->Rows() == 12; }, 5000))
        << dlg.texts().join('|').toStdString();
    testenv::pump(200);  // the scroll bars come and go once the rows are in

    plat::FlexGrid* g = f->FGrid;
    ASSERT_TRUE(g->verticalScrollBar()->isVisible());
    const Span view = spanOf(g->viewport());
    const QFontMetrics fm = g->fontMetrics();
    const struct {
      int col;
      QPushButton* head;
    } heads[] = {{Inv, f->cmdInv},      {Pid, f->cmdPid},     {Name, f->cmdPName},
                 {Qty, f->cmdQuantity}, {Price, f->cmdPrice}, {Value, f->cmdToSort}};
    for (const auto& h : heads) {
      SCOPED_TRACE("column " + std::to_string(h.col));
      const int left = view.left + g->columnViewportPosition(h.col);
      const int right = left + g->columnWidth(h.col);
      EXPECT_GE(left, view.left);
      EXPECT_LE(right, view.right) << "the column ends under the scroll bar";
      // The design sets each head a few pixels off its column (the last one wider, to the grid's
      // edge); it stays so whatever the widths: over its column, short of the next one's cells.
      const Span head = spanOf(h.head);
      EXPECT_TRUE(h.head->isVisible());
      EXPECT_NEAR(head.left, left, 6)
          << "head " << head.left << "-" << head.right << ", cells " << left << "-" << right;
      EXPECT_GE(head.right, right - 6)
          << "head " << head.left << "-" << head.right << ", cells " << left << "-" << right;
      const int next = h.col == Value ? spanOf(g).right : view.left + g->columnViewportPosition(h.col + 1);
      EXPECT_LE(head.right, next + 6)
          << "head " << head.left << "-" << head.right << ", next cells at " << next;
      if (h.col == Name) continue;  // a name may be cut
      for (int r = 0; r < g->Rows(); ++r)
        EXPECT_LE(fm.horizontalAdvance(g->TextMatrix(r, h.col)), g->columnWidth(h.col) - 4)
            << g->TextMatrix(r, h.col).toStdString();
    }
  }
  shell::settings().LangThai = false;
}

}  // namespace
