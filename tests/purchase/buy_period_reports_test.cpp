// The purchase period windows driven through their controls: what a day, a month and a year hold,
// totals and VAT, the category views, bad years, and what Print and Export carry.
#include "purchase/buy_period_reports.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "data/db.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/print_surface_qt.h"
#include "reportkit/grid_export.h"
#include "shell/settings.h"
#include "support/purchase_fixtures.h"
#include "support/recording_print.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

using namespace purchase;
using namespace purchasefx;

namespace {

// Renders the grid as one string per row with cells joined by '|', so an empty cell shows as two
// adjacent bars: in the six-column row "P01|Cola|6|67.49||can" the fifth cell is empty.
QStringList gridRows(const reportkit::PeriodReport& f) {
  QStringList out;
  for (int r = 0; r < f.FGrid->Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < f.FGrid->Cols(); ++c) cells << f.FGrid->TextMatrix(r, c);
    out << cells.join('|');
  }
  return out;
}
QStringList listItems(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}
// Gives the three boxes in a fixed order (total, VAT, VAT total), so one comparison covers all of
// them.
QStringList totals(const reportkit::PeriodReport& f) {
  return {f.txtTotal->text(), f.txtVat->text(), f.txtVatTot->text()};
}
// Leaves exactly the named items selected and clears every other item, so a selection from an
// earlier show never carries into the next one.
void select(QListWidget* l, const QStringList& items) {
  for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(items.contains(l->item(i)->text()));
}
// Picks an entry by its exact text; if the text is absent, the ASSERT fails and returns from this
// helper only, and the test goes on with the combo unchanged.
void choose(QComboBox* c, const QString& text) {
  const int i = c->findText(text);
  ASSERT_GE(i, 0) << text.toStdString();
  c->setCurrentIndex(i);
}

class BuyPeriodTest : public testenv::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();  // the clock stands at 15/03/2024 10:30
    auto& s = shell::settings();
    s.VatRate = 7;
    s.ReportPrinter = "ReportPrinter";
    s.FontName = "DejaVu Sans";
    s.ReportFontSize = shell::SettingValue::ofNumber(10);
    s.ComName = shell::SettingValue::ofText("Corner Shop");
    // Exports go to the temp folder, and the opener only records the path and reports success, so
    // Export opens nothing.
    reportkit::setExportFolder(testenv::tempDir());
    reportkit::setWorkbookOpener([this](const QString& path) {
      exported = path;
      return true;
    });
    addCategory("B", "Bakery");
    addCategory("D", "Drinks");
    addCategory("K.1", "Kitchen");  // an id with a full stop in it
    addProduct("P01", "Cola", 0, "D", "can");
    addProduct("P02", "Bread", 0, "B", "loaf");
    addProduct("P03", "Stray", 0, "X", "box");  // its category has no row
    addProduct("P04", "Buns", 0, "B", "bag");
    addProduct("P05", "Pan", 0, "K.1", "piece");
    // Each lot is worth quantity times price: P01's three March lots give 2×10 + 3×12.5 + 1×9.99 =
    // 67.49 for 6 units. The lots span six months and sit on boundary days such as 29 February, 31
    // March and 31 December.
    addLot("P01", "2024-03-05", "1", 2, 10);
    addLot("P01", "2024-03-20", "1", 3, 12.5);
    addLot("P01", "2024-03-31", "1", 1, 9.99);
    addLot("P03", "2024-03-20", "1", 1, 10);
    addLot("P04", "2024-03-10", "1", 2, 4.5);
    addLot("P02", "2024-02-29", "1", 4, 5);
    addLot("P02", "2024-04-02", "1", 1, 3);
    addLot("P02", "2023-12-31", "1", 10, 1);
    addLot("P05", "2023-06-01", "1", 1, 2);
    addLot("P01", "2025-01-01", "1", 1, 1);
  }
  void TearDown() override {
    // The opener lambda captures this fixture, so it is cleared before the fixture goes away.
    reportkit::setExportFolder({});
    reportkit::setWorkbookOpener(nullptr);
    DbTest::TearDown();
  }
  template <class F>
  std::unique_ptr<F> open() {
    // Each form is loaded before use; the month combo already holds its six entries right after
    // this.
    auto f = std::make_unique<F>();
    f->Form_Load();
    return f;
  }
  // The texts of the last print job.
  QStringList printed() {
    EXPECT_FALSE(printers.jobs.empty());
    // Returns an empty list instead of calling back() on no jobs, so a test where nothing was
    // printed fails the expectation rather than crashing.
    return printers.jobs.empty() ? QStringList() : printers.jobs.back().surface->texts();
  }
  QString exported;
  plat::ScriptedDialogs dialogs;
  // One fake printer, whose name matches the ReportPrinter setting.
  plat::FakePrinters printers{{QStringLiteral("ReportPrinter")}};
};

// The padding before a category heading in the grid's second column.
const QString kPad(13, ' ');

}  // namespace

TEST_F(BuyPeriodTest, EachPeriodHoldsItsOwnPurchases) {
  auto month = open<MoBuyForm>();
  EXPECT_EQ(month->comMo->count(), 6);  // 06/2023, 12/2023, 02/2024, 03/2024, 04/2024, 01/2025
  auto year = open<YrBuyReport>();
  auto day = open<BuyDayReport>();
  struct Case {
    const char* period;
    QStringList rows;
    QStringList categories;
    QString total;
  } cases[] = {
      // Three lines summed; the 31st is in; a product whose category is gone counts in the total only.
      {"03/2024", {"P01|Cola|6|67.49||can", "P04|Buns|2|9.00||bag"}, {"B.  Bakery", "D.  Drinks"}, "86.49"},
      {"02/2024", {"P02|Bread|4|20.00||loaf"}, {"B.  Bakery"}, "20.00"},  // 29 February
      {"2023",
       {"P02|Bread|10|10.00||loaf", "P05|Pan|1|2.00||piece"},
       {"B.  Bakery", "K.1.  Kitchen"},
       "12.00"},
      {"2025", {"P01|Cola|1|1.00||can"}, {"D.  Drinks"}, "1.00"},  // 1 January of the next year
      {"20/03/2024", {"P01|Cola|3|37.50||can", "P03|Stray|1|10.00||box"}, {"D.  Drinks"}, "47.50"},
      {"31/03/2024", {"P01|Cola|1|9.99||can"}, {"D.  Drinks"}, "9.99"},
      {"21/03/2024", {}, {}, "0.00"},  // an empty day after a full one
  };
  for (const Case& c : cases) {
    const QString p = QString::fromUtf8(c.period);
    SCOPED_TRACE(c.period);
    reportkit::PeriodReport* f = nullptr;
    // The length of the period text picks the form: 7 for MM/yyyy, 4 for a year, anything else for
    // dd/MM/yyyy. The month needs Show All after the combo click, because the click alone leaves
    // the grid as it was.
    if (p.size() == 7) {
      choose(month->comMo, p);
      month->comMo_Click();
      month->cmdAll_Click();
      f = month.get();
    } else if (p.size() == 4) {
      year->txtYear->setText(p);
      year->cmdShow_Click();
      f = year.get();
    } else {
      day->DTPDate1->setDate(QDate::fromString(p, "dd/MM/yyyy"));
      day->cmdShow_Click();
      f = day.get();
    }
    EXPECT_EQ(gridRows(*f), c.rows);
    EXPECT_EQ(f->RowCount, c.rows.size());
    EXPECT_EQ(listItems(f->LstCate), c.categories);
    EXPECT_EQ(f->txtTotal->text(), c.total);
  }
  // No case, not even the empty day, raises a message.
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('\n').toStdString();
}

// VAT is taken out of the VAT-inclusive total at 7%: 10,700 × 7 / 107 = 700.00, 20,000 × 7 / 107 =
// 1,308.41 and 86.49 × 7 / 107 = 5.66. The third box repeats the total.
TEST_F(BuyPeriodTest, TotalsHoldTheVatTheyContain) {
  addLot("P01", "2024-05-02", "2", 1, 10700);
  addLot("P01", "2024-06-02", "2", 2, 10000);
  auto f = open<MoBuyForm>();
  struct Case {
    const char* month;
    QStringList boxes;
  } cases[] = {{"05/2024", {"10,700.00", "700.00", "10,700.00"}},
               {"06/2024", {"20,000.00", "1,308.41", "20,000.00"}},
               {"03/2024", {"86.49", "5.66", "86.49"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    choose(f->comMo, c.month);
    f->comMo_Click();
    // The combo click alone already sets all three boxes, and Show All leaves them the same.
    EXPECT_EQ(totals(*f), c.boxes);
    f->cmdAll_Click();
    EXPECT_EQ(totals(*f), c.boxes);
  }
}

TEST_F(BuyPeriodTest, PrintAndExportCarryTheShownMonthAfterAnotherMonthIsChosen) {
  auto f = open<MoBuyForm>();
  choose(f->comMo, "03/2024");
  f->comMo_Click();
  f->cmdAll_Click();
  choose(f->comMo, "04/2024");
  f->comMo_Click();
  // The lists and totals follow the new month; the grid keeps March until a show.
  EXPECT_EQ(totals(*f), (QStringList{"3.00", "0.20", "3.00"}));
  EXPECT_EQ(listItems(f->LstCate), QStringList{"B.  Bakery"});
  EXPECT_EQ(f->RowCount, 2);

  // Print follows the grid, which still shows March, and its 86.49, not April's 3.00 in the boxes;
  // the title carries the month name as the form writes it.
  f->cmdPrint_Click();
  const QStringList texts = printed();
  EXPECT_TRUE(texts.contains("Buy Report of Month มีนาคม  2024")) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains("Amount                 86.49         Baht"));
  EXPECT_TRUE(texts.contains("Cola"));

  // The export name also carries March, written as 03-2024.
  f->cmdExcel_Click();
  ASSERT_FALSE(exported.isEmpty());
  EXPECT_TRUE(exported.contains("Monthly purchases 03-2024")) << exported.toStdString();
}

TEST_F(BuyPeriodTest, ChosenCategoriesThenShowAll) {
  auto f = open<MoBuyForm>();
  choose(f->comMo, "03/2024");
  f->comMo_Click();
  // Stray's category has no row, so no selection can include it: the chosen total is 86.49 − 10.00
  // = 76.49, and its VAT is 76.49 × 7 / 107 = 5.00.
  select(f->LstCate, {"B.  Bakery", "D.  Drinks"});
  f->cmdShow_Click();
  // Each chosen category gets a heading row before its lines, so two categories with one line each
  // make four rows.
  EXPECT_EQ(gridRows(*f), (QStringList{"  |" + kPad + "B.  Bakery||||", "P04|Buns|2|9.00||bag",
                                       "  |" + kPad + "D.  Drinks||||", "P01|Cola|6|67.49||can"}));
  EXPECT_EQ(f->RowCount, 4);
  // Both sort buttons are off while the grid is grouped by category, and Show All turns them back
  // on.
  EXPECT_FALSE(f->cmdQsort->isEnabled());
  EXPECT_FALSE(f->cmdToSort->isEnabled());
  EXPECT_EQ(totals(*f), (QStringList{"76.49", "5.00", "76.49"}));

  f->cmdAll_Click();
  EXPECT_EQ(totals(*f), (QStringList{"86.49", "5.66", "86.49"}));
  EXPECT_TRUE(f->cmdQsort->isEnabled());
  EXPECT_TRUE(f->cmdToSort->isEnabled());
}

TEST_F(BuyPeriodTest, AYearNotOfFourDigitsIsToldAndChangesNothing) {
  auto f = open<YrBuyReport>();
  // The year box starts at the year of the fixture's clock.
  EXPECT_EQ(f->txtYear->text(), "2024");
  f->cmdShow_Click();
  const QStringList rows = gridRows(*f), cats = listItems(f->LstCate), boxes = totals(*f);
  ASSERT_EQ(rows.size(), 3);
  // 2024 holds March 86.49 + February 20.00 + April 3.00 = 109.49, and its VAT is 109.49 × 7 / 107
  // = 7.16. Bread's two lots merge into one row, which gives three rows.
  EXPECT_EQ(boxes, (QStringList{"109.49", "7.16", "109.49"}));
  // Each bad entry raises its own message and leaves the grid, list and boxes as the 2024 show
  // left them; 2567 passes the four-digit check but gets a separate message.
  for (const auto& [text, told] : {std::pair<QString, QString>{"", "Please type the year in four digits."},
                                   {"26", "Please type the year in four digits."},
                                   {"2026x", "Please type the year in four digits."},
                                   {"2567", "Please type the year of the Christian era (2024, not 2567)."}}) {
    SCOPED_TRACE(text.toStdString());
    dialogs.clear();
    f->txtYear->setText(text);
    f->cmdShow_Click();
    EXPECT_EQ(dialogs.lastMessage(), told);
    EXPECT_EQ(gridRows(*f), rows);
    EXPECT_EQ(listItems(f->LstCate), cats);
    EXPECT_EQ(totals(*f), boxes);
  }
  // Show (selected) still reads the year of the last Show All.
  select(f->LstCate, {"B.  Bakery"});
  // Bread is 4 × 5 + 1 × 3 = 23.00 for 5 units, taken from 2024 although the box still holds the
  // last bad entry.
  f->cmdSh_Click();
  EXPECT_EQ(gridRows(*f), (QStringList{"  |" + kPad + "B.  Bakery||||", "P02|Bread|5|23.00||loaf",
                                       "P04|Buns|2|9.00||bag"}));

  // The same check answers in Thai when LangThai is set.
  shell::settings().LangThai = true;
  f->txtYear->setText("26");
  f->cmdShow_Click();
  EXPECT_EQ(dialogs.lastMessage(), "กรุณาใส่ปีเป็นตัวเลข 4 หลัก");
}

TEST_F(BuyPeriodTest, TheCategoryComboRowsAreWhatSortAndPrintCover) {
  auto f = open<YrBuyReport>();
  f->txtYear->setText("2023");
  f->cmdShow_Click();
  // In 2023 only Bakery (the 31 December lot) and Kitchen (the June lot) have purchases.
  ASSERT_EQ(f->ComCate->count(), 2);
  // An id with a full stop travels whole, in the combo and in the list.
  choose(f->ComCate, "K.1.  Kitchen");
  // Choosing a combo category narrows the grid to that category's lines, with no heading row and
  // an empty unit cell, and sorting stays enabled, unlike a Show from the list.
  f->ComCate_Click();
  EXPECT_EQ(gridRows(*f), QStringList{"P05|Pan|1|2.00||"});
  EXPECT_EQ(f->RowCount, 1);
  EXPECT_TRUE(f->cmdQsort->isEnabled());
  // Print covers only the narrowed lines but prints the whole year's total, 12.00.
  f->cmdPrint_Click();
  QStringList texts = printed();
  EXPECT_TRUE(texts.contains("Pan"));
  EXPECT_FALSE(texts.contains("Bread"));
  EXPECT_TRUE(texts.contains("Buy Report of Year 2023"));
  EXPECT_TRUE(texts.contains("Amount                 12.00         Baht"));

  // Show from the list, by contrast, puts a heading row first and fills in the unit cell.
  select(f->LstCate, {"K.1.  Kitchen"});
  f->cmdSh_Click();
  EXPECT_EQ(gridRows(*f), (QStringList{"  |" + kPad + "K.1.  Kitchen||||", "P05|Pan|1|2.00||piece"}));

  // Day: the picker's later value does not retitle what was shown.
  auto day = open<BuyDayReport>();
  day->DTPDate1->setDate(QDate(2024, 3, 20));
  day->cmdShow_Click();
  day->DTPDate1->setDate(QDate(2024, 3, 21));
  day->cmdPrint_Click();
  texts = printed();
  EXPECT_TRUE(texts.contains("Buy Report of  20/03/2024"));
  EXPECT_TRUE(texts.contains("Amount                 47.50         Baht"));
  EXPECT_TRUE(texts.contains("Stray"));
}

TEST_F(BuyPeriodTest, MonthShowAllWithoutAMonthIsTold) {
  auto f = open<MoBuyForm>();
  // The month combo has no entry chosen after load, so Show All refuses and the grid stays at zero
  // rows; Print then makes no job.
  f->cmdAll_Click();
  EXPECT_EQ(dialogs.lastMessage(), "Please choose a month.");
  EXPECT_EQ(f->FGrid->Rows(), 0);
  f->cmdPrint_Click();
  EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(BuyPeriodTest, AFailedReadIsToldAndLeavesNothingOfTheLastDay) {
  auto f = open<BuyDayReport>();
  f->DTPDate1->setDate(QDate(2024, 3, 20));
  f->cmdShow_Click();
  ASSERT_EQ(f->RowCount, 2);
  // Closing the shared connection makes the next read fail.
  data::Conn().close();
  f->DTPDate1->setDate(QDate(2024, 3, 31));
  f->cmdShow_Click();
  EXPECT_EQ(dialogs.lastMessage(),
            QStringLiteral("The database '%1' is closed, so nothing was read or saved; it is "
                           "opened again at the next save.")
                .arg(data::Conn().path()));
  // Nothing from the 20th's show is kept, so Print afterwards has nothing to print.
  EXPECT_EQ(f->FGrid->Rows(), 0);
  EXPECT_EQ(f->LstCate->count(), 0);
  EXPECT_EQ(totals(*f), (QStringList{"", "", ""}));
  f->cmdPrint_Click();
  EXPECT_TRUE(printers.jobs.empty());
}
