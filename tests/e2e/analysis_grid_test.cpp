// The profit analysis as a user reads it under a window manager: opened from the main window's
// menu, Show All clicked with the mouse (xdotool), over a period whose figures carry a double's
// rounding noise and over the whole history. Every code and figure of the headed columns is seen
// whole, in the grid's visible area and under its own head (screen extents from the widgets'
// geometry), a sideways scroll takes the heads with their columns, and the figures read as money.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>

#include "data/db.h"
#include "every_window.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "reports/analyze_form.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "support/desktop.h"
#include "support/print_to.h"
#include "support/sale_program.h"
#include "support/testenv.h"

namespace {

using testenv::xdotool;

struct Sold {
  const char* code;
  double cost, quantity, price;
  const char* date;
  // The texts of income, capital and profit as shown.
  const char* income;
  const char* capital;
  const char* profit;
};

// A sale and a purchase per product. The first ones' profits are 9.97 or -9.97 with a double's
// noise (109.68 - 99.71 is 9.97000000000001); two more give a percent of 1207.06 and the largest
// figures; the last sold years before, seen only over the whole history. Enough rows for a
// vertical scroll bar.
const Sold kSold[] = {
    {"8850000000011", 99.71, 1, 109.68, "2026-06-10", "109.68", "99.71", "9.97"},
    {"8850000000028", 109.68, 1, 99.71, "2026-06-11", "99.71", "109.68", "-9.97"},
    {"8850000000035", 249.26, 1, 259.23, "2026-07-01", "259.23", "249.26", "9.97"},
    {"8850000000042", 259.23, 1, 249.26, "2026-07-02", "249.26", "259.23", "-9.97"},
    {"8850000000059", 259.23, 1, 269.2, "2026-08-01", "269.2", "259.23", "9.97"},
    {"8850000000066", 269.2, 1, 259.23, "2026-08-02", "259.23", "269.2", "-9.97"},
    {"8850000000073", 269.2, 1, 279.17, "2026-09-01", "279.17", "269.2", "9.97"},
    {"8850000000080", 279.17, 1, 269.2, "2026-09-02", "269.2", "279.17", "-9.97"},
    {"8850000000097", 279.17, 1, 289.14, "2026-10-01", "289.14", "279.17", "9.97"},
    {"8850000000103", 289.14, 1, 279.17, "2026-10-02", "279.17", "289.14", "-9.97"},
    {"8850000000110", 289.14, 1, 299.11, "2026-11-01", "299.11", "289.14", "9.97"},
    {"8850000000127", 299.11, 1, 289.14, "2026-11-02", "289.14", "299.11", "-9.97"},
    {"8850000000134", 0.1, 3, 0.3, "2026-12-01", "0.9", "0.3", "0.6"},
    {"8851234000017", 100, 1, 1307.06, "2026-12-02", "1307.06", "100", "1207.06"},
    {"8859876543210", 8000, 1234, 8103.72, "2026-12-03", "9999990.48", "9872000", "127990.48"},
    {"8850000000141", 99.71, 1, 109.68, "2019-01-15", "109.68", "99.71", "9.97"},
};

class AnalysisGrid : public e2e::DesktopProgramTest {
 protected:
  void fill() {
    data::Conn().exec(QStringLiteral("INSERT INTO Category (CateID, CateName) VALUES ('C1', 'Drinks')"));
    for (const Sold& p : kSold) {
      const QString code = QString::fromLatin1(p.code);
      data::Conn().exec(
          QStringLiteral("INSERT INTO Product VALUES (?, 'Jasmine tea', 30, 30, 30, 10, 'C1', 'pc', 0)"),
          {code});
      data::Conn().exec(
          QStringLiteral(
              "INSERT INTO Buy (PId, BuyDate, BuyTime, BQuantity, BPrice, BuyId, RemainQ, SupplierID) "
              "VALUES (?, '2018-03-01', '09:00:00', 10, ?, '1', 10, 'S1')"),
          {code, p.cost});
      data::Conn().exec(
          QStringLiteral("INSERT INTO Sell (PID, SellTime, SellDate, SQuantity, SPrice, Comment, Employee, "
                         "Recieve) VALUES (?, '10:00:00', ?, ?, ?, 1, 'Admin', 0)"),
          {code, QString::fromLatin1(p.date), p.quantity, p.price});
    }
  }

  // Show All clicked with the mouse over the dates given; false when no rows came.
  bool showAll(reports::AnalyzeForm* a, QDate from, QDate to) {
    a->DTPDate1->setDate(from);
    a->DTPDate2->setDate(to);
    a->FGrid->setRows(0);
    testenv::pump(100);
    const QPoint at = a->cmdShow->mapToGlobal(a->cmdShow->rect().center());
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    const bool shown =
        QTest::qWaitFor([&] { return a->FGrid->Rows() == static_cast<int>(std::size(kSold)); }, 5000);
    testenv::pump(200);  // the scroll bars come and go once the rows are in
    return shown;
  }
};

// A widget's left and right edges on the screen.
struct Span {
  int left, right;
};
Span spanOf(const QWidget* w) {
  const int left = w->mapToGlobal(QPoint(0, 0)).x();
  return {left, left + w->width()};
}

void expectHeadsOverWholeColumns(reports::AnalyzeForm* a) {
  plat::FlexGrid* g = a->FGrid;
  QPushButton* heads[] = {a->cmdPid,     a->cmdDesc,       a->cmdToSort,
                          a->cmdBuySort, a->cmdProfitSort, a->cmdPercent};
  const Span view = spanOf(g->viewport());
  const Span form = spanOf(a);
  // The room a cell's text has: its column less the grid line and the style's text margins.
  const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
  const QFontMetrics fm = g->fontMetrics();
  for (int c = 0; c < 6; ++c) {
    SCOPED_TRACE("column " + std::to_string(c));
    const Span col{view.left + g->columnViewportPosition(c),
                   view.left + g->columnViewportPosition(c) + g->columnWidth(c)};
    EXPECT_GE(col.left, view.left) << "the column begins left of the grid's visible area";
    EXPECT_LE(col.right, view.right) << "the column ends under the scroll bar or past the grid";
    const Span head = spanOf(heads[c]);
    EXPECT_TRUE(heads[c]->isVisible());
    EXPECT_NEAR(head.left, col.left, 3)
        << "head " << head.left << "-" << head.right << ", cells " << col.left << "-" << col.right;
    EXPECT_NEAR(head.right, col.right, 3)
        << "head " << head.left << "-" << head.right << ", cells " << col.left << "-" << col.right;
    EXPECT_GE(head.left, form.left);
    EXPECT_LE(head.right, form.right);
    if (c == 1) continue;  // the names may be cut
    for (int r = 0; r < g->Rows(); ++r) {
      const QString text = g->TextMatrix(r, c);
      EXPECT_LE(fm.horizontalAdvance(text), g->columnWidth(c) - 1 - 2 * margin)
          << text.toStdString() << " in column " << c << " of " << g->columnWidth(c) << " px";
    }
  }
}

TEST_F(AnalysisGrid, ShowAllShowsEveryCodeAndFigureWholeUnderItsHead) {
  fill();
  const QRegularExpression money(QStringLiteral("^-?\\d+(\\.\\d\\d?)?$"));
  for (const bool thai : {false, true}) {
    SCOPED_TRACE(thai ? "Thai" : "English");
    shell::settings().LangThai = thai;
    plat::FormRegistry::instance().unloadAll();
    testenv::pump();
    main->menuItem(QStringLiteral("MAnalyze"))->trigger();
    testenv::pump(100);
    auto* a = qobject_cast<reports::AnalyzeForm*>(
        plat::FormRegistry::instance().loaded(QStringLiteral("AnalyzeForm")));
    ASSERT_TRUE(a);
    ASSERT_TRUE(QTest::qWaitForWindowActive(a, 5000));
    const struct {
      const char* name;
      QDate from, to;
    } periods[] = {{"June to December", {2026, 6, 1}, {2026, 12, 30}},
                   {"the whole history", {2000, 1, 1}, {2026, 12, 31}}};
    for (const auto& period : periods) {
      SCOPED_TRACE(period.name);
      ASSERT_TRUE(showAll(a, period.from, period.to)) << "Show All showed no rows";
      plat::FlexGrid* g = a->FGrid;
      EXPECT_EQ(g->horizontalScrollBar()->value(), 0) << "the Show scrolled the grid sideways";
      expectHeadsOverWholeColumns(a);

      QHash<QString, int> rowOf;
      for (int r = 0; r < g->Rows(); ++r) rowOf.insert(g->TextMatrix(r, 0), r);
      for (const Sold& p : kSold) {
        const QString code = QString::fromLatin1(p.code);
        SCOPED_TRACE(p.code);
        ASSERT_TRUE(rowOf.contains(code));
        const int r = rowOf.value(code);
        const bool inPeriod = QDate::fromString(QString::fromLatin1(p.date), Qt::ISODate) >= period.from;
        if (!inPeriod) continue;
        EXPECT_EQ(g->TextMatrix(r, 2), QString::fromLatin1(p.income));
        EXPECT_EQ(g->TextMatrix(r, 3), QString::fromLatin1(p.capital));
        EXPECT_EQ(g->TextMatrix(r, 4), QString::fromLatin1(p.profit));
        for (int c = 2; c <= 5; ++c)
          EXPECT_TRUE(money.match(g->TextMatrix(r, c)).hasMatch()) << g->TextMatrix(r, c).toStdString();
      }

      // A sideways scroll, clicked on the bar's trough, takes the heads along: each stands over
      // what is seen of its column, or goes when its column is out of view.
      QScrollBar* bar = g->horizontalScrollBar();
      ASSERT_TRUE(bar->isVisible());
      const QPoint trough = bar->mapToGlobal(QPoint(bar->width() - bar->height() * 2, bar->height() / 2));
      xdotool({QStringLiteral("mousemove"), QString::number(trough.x()), QString::number(trough.y()),
               QStringLiteral("click"), QStringLiteral("1")});
      ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 3000));
      testenv::pump(100);
      const Span grid = spanOf(g);
      const Span view = spanOf(g->viewport());
      QPushButton* heads[] = {a->cmdPid,     a->cmdDesc,       a->cmdToSort,
                              a->cmdBuySort, a->cmdProfitSort, a->cmdPercent};
      for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE("scrolled, column " + std::to_string(c));
        const int left = std::max(view.left + g->columnViewportPosition(c), grid.left);
        const int right = std::min(view.left + g->columnViewportPosition(c) + g->columnWidth(c), grid.right);
        if (right - left <= 3) {
          EXPECT_FALSE(heads[c]->isVisible()) << "a head stands where its column is scrolled away";
          continue;
        }
        ASSERT_TRUE(heads[c]->isVisible());
        const Span head = spanOf(heads[c]);
        EXPECT_NEAR(head.left, left, 3);
        EXPECT_NEAR(head.right, right, 3);
      }
      bar->setValue(0);
      testenv::pump(50);
    }
  }
  shell::settings().LangThai = false;
}

}  // namespace
