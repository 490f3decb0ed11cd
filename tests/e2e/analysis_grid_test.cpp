// The profit analysis as a user reads it under a window manager: opened from the main window's
// menu, Show All clicked with the mouse (xdotool), and every code and figure of the grid seen whole,
// a percent such as 1207.06 included: its text's width in the grid's font fits its column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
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

class AnalysisGrid : public e2e::DesktopProgramTest {};

TEST_F(AnalysisGrid, ShowAllShowsEveryCodeAndFigureWhole) {
  data::Conn().exec(QStringLiteral("INSERT INTO Category (CateID, CateName) VALUES ('C1', 'Drinks')"));
  // A profit of 1207.06 % on a cost of 100, and the largest income the other figures meet.
  const struct {
    const char* code;
    double cost, quantity, price;
  } products[] = {{"8851234000017", 100, 1, 1307.06}, {"8859876543210", 8000, 1234, 8103.72}};
  for (const auto& p : products) {
    const QString code = QString::fromLatin1(p.code);
    data::Conn().exec(QStringLiteral("INSERT INTO Product VALUES (?, 'Tea', 30, 30, 30, 10, 'C1', 'pc', 0)"),
                      {code});
    data::Conn().exec(
        QStringLiteral(
            "INSERT INTO Buy (PId, BuyDate, BuyTime, BQuantity, BPrice, BuyId, RemainQ, SupplierID) "
            "VALUES (?, '2024-03-01', '09:00:00', 10, ?, '1', 10, 'S1')"),
        {code, p.cost});
    data::Conn().exec(
        QStringLiteral("INSERT INTO Sell (PID, SellTime, SellDate, SQuantity, SPrice, Comment, Employee, "
                       "Recieve) VALUES (?, '10:00:00', '2024-03-10', ?, ?, 1, 'Admin', 0)"),
        {code, p.quantity, p.price});
  }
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
    a->DTPDate1->setDate(QDate(2024, 3, 1));
    a->DTPDate2->setDate(QDate(2024, 3, 31));
    testenv::pump(200);
    const QPoint at = a->cmdShow->mapToGlobal(a->cmdShow->rect().center());
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->RowCount == 2; }, 5000)) << "Show All showed no rows";

    plat::FlexGrid* g = a->FGrid;
    QStringList percents;
    for (int r = 0; r < g->Rows(); ++r) percents << g->TextMatrix(r, 5);
    EXPECT_TRUE(percents.contains(QStringLiteral("1207.06"))) << percents.join(' ').toStdString();
    // The room a cell's text has: its column less the grid line and the style's text margins.
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    const QFontMetrics fm = g->fontMetrics();
    for (int r = 0; r < g->Rows(); ++r)
      for (const int c : {0, 2, 3, 4, 5, 6}) {
        const QString text = g->TextMatrix(r, c);
        EXPECT_LE(fm.horizontalAdvance(text), g->columnWidth(c) - 1 - 2 * margin)
            << text.toStdString() << " in column " << c << " of " << g->columnWidth(c) << " px";
        EXPECT_EQ(fm.elidedText(text, Qt::ElideRight, g->columnWidth(c) - 1 - 2 * margin), text);
      }
  }
  shell::settings().LangThai = false;
}

}  // namespace
