/*
 * Builds the profit-analysis window from a table of control rows, fills its category list on load,
 * and shows profit rows gathered for the chosen dates, either for every product or for the
 * selected categories. Each show goes through show(): it clears the last grid and sums, runs the
 * gather callback under a waiting cursor, writes one grid row per ProfitRow tagged with its index
 * into shown_ under ShownRole, and fills the three total boxes. The heading buttons sort the grid
 * rows in place. The index tag travels with its row, so FGrid_Click can still find the ProfitRow
 * behind a clicked row and open PriceForm on it. Print and export read the grid, RowCount, the
 * dates and the sum boxes as the last show left them.
 */
#include "reports/analyze_form.h"

#include "data/categories.h"
#include "data/db.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/ui_kit.h"
#include "platform/units.h"
#include "reportkit/grid_export.h"
#include "reportkit/grid_sort.h"
#include "reportkit/report_print.h"
#include "reports/price_form.h"
#include "shell/admin.h"
#include "shell/lang.h"

namespace reports {

using shell::L;

namespace {

// Design size of the window in twips; sizeHint passes it through clientTwips and then converts it
// to pixels.
constexpr int kWidth = 11850;
constexpr int kHeight = 7700;
// Design widths in twips of the seven grid columns, by column index. Form_Load applies all of
// them, and fitFigureColumns uses them as the minimum for every column except 1, the description.
constexpr int kColWidths[] = {1700, 4380, 1500, 1500, 1500, 780, 1200};
// Narrowest width the description column keeps when keepColumnsInView gives its room to wider
// figure columns.
constexpr int kMinDescWidth = 1500;
constexpr int kGridLeft = 120;
constexpr int kHeadTop = 1560;
// Sits right under the heading buttons: 1560 + 375 (their height) = 1935.
constexpr int kGridTop = 1935;

using K = plat::ui::Kind;

// The column heads stand over the grid's columns, kColWidths wide from kGridLeft.
const QVector<plat::ui::Control>& controlRows() {
  // Each row gives a name, a kind, {left, top, width, height} in twips, and optional English then
  // Thai captions. The heads start where their columns start: 120, 120+1700=1820, 1820+4380=6200,
  // then 7700, 9200 and 10700.
  static const QVector<plat::ui::Control> rows = {
      {"lblIni", K::Label, {120, 180, 600, 315}, "From ", "ตั้งแต่"},
      {"DTPDate1", K::DatePicker, {720, 120, 1700, 360}},
      {"lblLst", K::Label, {2560, 180, 500, 315}, "To", "ถึง"},
      {"DTPDate2", K::DatePicker, {3060, 120, 1700, 360}},
      {"cmdShow", K::Button, {120, 660, 1500, 420}, "Show All", "แสดงทั้งหมด"},
      {"cmdPrint", K::Button, {1740, 660, 1200, 420}, "Print", "พิมพ์"},
      {"cmdExcel", K::PictureButton, {3060, 660, 600, 420}},
      {"LstCate", K::List, {6200, 120, 3900, 1320}},
      {"cmdSh", K::Button, {10220, 120, 1300, 420}, "Show", "แสดง"},
      {"cmdPid", K::Button, {120, kHeadTop, 1700, 375}, "Product ID", "รหัสสินค้า"},
      // By design: the Description head has no click procedure; pressing it does nothing.
      {"cmdDesc", K::Button, {1820, kHeadTop, 4380, 375}, "Description", "รายการสินค้า"},
      {"cmdToSort", K::Button, {6200, kHeadTop, 1500, 375}, "Income", "รวม"},
      {"cmdBuySort", K::Button, {7700, kHeadTop, 1500, 375}, "Capital", "ทุน"},
      {"cmdProfitSort", K::Button, {9200, kHeadTop, 1500, 375}, "Profit", "กำไร"},
      {"cmdPercent", K::Button, {10700, kHeadTop, 780, 375}, "%"},
      {"FGrid", K::Grid, {kGridLeft, kGridTop, 11520, 4680}},
      {"txtTotal", K::Label, {4800, 6780, 1300, 315}, "Total", "รวมทั้งสิ้น"},
      {"txtSumIncome", K::Box, {6200, 6720, 1500, 360}},
      {"txtSumCapital", K::Box, {7700, 6720, 1500, 360}},
      {"txtSumProfit", K::Box, {9200, 6720, 1500, 360}},
  };
  return rows;
}

// Pads month and day to two digits with a four-digit year; DateFrom and DateTo carry this text
// into the print title.
QString titleDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

}  // namespace

// Each pointer is looked up by the name its row has in controlRows, so renaming a row means
// renaming its lookup here.
AnalyzeForm::AnalyzeForm(QWidget* parent) : plat::Form(parent) {
  setWindowTitle(QStringLiteral("Analyze Sell"));
  controls_.build(this, controlRows());
  lblIni = controls_.get<QLabel>("lblIni");
  DTPDate1 = controls_.get<QDateEdit>("DTPDate1");
  lblLst = controls_.get<QLabel>("lblLst");
  DTPDate2 = controls_.get<QDateEdit>("DTPDate2");
  cmdShow = controls_.get<QPushButton>("cmdShow");
  cmdPrint = controls_.get<QPushButton>("cmdPrint");
  cmdExcel = controls_.get<QPushButton>("cmdExcel");
  plat::ui::setPicture(cmdExcel, QStyle::SP_DialogSaveButton);
  cmdExcel->setAccessibleName(QStringLiteral("Excel"));
  LstCate = controls_.get<QListWidget>("LstCate");
  // Clicks toggle items on and off, and cmdSh_Click collects every item left selected.
  LstCate->setSelectionMode(QAbstractItemView::MultiSelection);
  cmdSh = controls_.get<QPushButton>("cmdSh");
  cmdPid = controls_.get<QPushButton>("cmdPid");
  cmdDesc = controls_.get<QPushButton>("cmdDesc");
  cmdToSort = controls_.get<QPushButton>("cmdToSort");
  cmdBuySort = controls_.get<QPushButton>("cmdBuySort");
  cmdProfitSort = controls_.get<QPushButton>("cmdProfitSort");
  cmdPercent = controls_.get<QPushButton>("cmdPercent");
  FGrid = controls_.get<plat::FlexGrid>("FGrid");
  // No fixed rows, because the separate heading buttons act as the column heads. Seven columns
  // start empty; column 6 has no head and no sort.
  FGrid->setFixedRows(0);
  FGrid->setCols(7);
  FGrid->setRows(0);
  // Columns 2 to 6 hold figures and are right-aligned.
  for (int c = 2; c < 7; ++c) FGrid->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);

  txtTotal = controls_.get<QLabel>("txtTotal");
  txtSumIncome = controls_.get<QLineEdit>("txtSumIncome");
  txtSumCapital = controls_.get<QLineEdit>("txtSumCapital");
  txtSumProfit = controls_.get<QLineEdit>("txtSumProfit");
  // show() and clearShow write these boxes, and printDescription copies their text as the printed
  // totals.
  for (QLineEdit* sum : {txtSumIncome, txtSumCapital, txtSumProfit}) {
    sum->setReadOnly(true);
    sum->setAlignment(Qt::AlignRight);
  }

  // Each lambda drops the clicked signal's checked argument and calls the handler.
  connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
  connect(cmdSh, &QPushButton::clicked, this, [this] { cmdSh_Click(); });
  connect(cmdPid, &QPushButton::clicked, this, [this] { cmdPid_Click(); });
  connect(cmdToSort, &QPushButton::clicked, this, [this] { cmdToSort_Click(); });
  connect(cmdBuySort, &QPushButton::clicked, this, [this] { cmdBuySort_Click(); });
  connect(cmdProfitSort, &QPushButton::clicked, this, [this] { cmdProfitSort_Click(); });
  connect(cmdPercent, &QPushButton::clicked, this, [this] { cmdPercent_Click(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
  // Activation as well as a cell click opens the editor, so a row can be opened without the mouse.
  connect(FGrid, &plat::FlexGrid::cellClicked, this, [this] { FGrid_Click(); });
  connect(FGrid, &QAbstractItemView::activated, this, [this] { FGrid_Click(); });

  // Tab runs from the dates through the buttons and the category list to the grid.
  setTabOrder(DTPDate1, DTPDate2);
  setTabOrder(DTPDate2, cmdShow);
  setTabOrder(cmdShow, cmdPrint);
  setTabOrder(cmdPrint, cmdExcel);
  setTabOrder(cmdExcel, LstCate);
  setTabOrder(LstCate, cmdSh);
  setTabOrder(cmdSh, FGrid);
}

QSize AnalyzeForm::sizeHint() const {
  const QSize c = clientTwips({kWidth, kHeight});
  return QSize(plat::twipsToPx(c.width()), plat::twipsToPx(c.height()));
}

void AnalyzeForm::Form_Load() {
  resize(sizeHint());
  // Column widths are applied on load, after the window takes its design size.
  for (int c = 0; c < 7; ++c) FGrid->setColWidth(c, kColWidths[c]);
  // A column widened for its figures takes its room from the names, so the codes and figures stand
  // whole in view under their heads, which follow their columns.
  FGrid->tieHeads(
      {{0, cmdPid}, {1, cmdDesc}, {2, cmdToSort}, {3, cmdBuySort}, {4, cmdProfitSort}, {5, cmdPercent}});
  FGrid->keepColumnsInView(1, 5, kMinDescWidth);
  // Both dates start on today, so a first show covers a single day.
  DTPDate1->setDate(plat::today());
  DTPDate2->setDate(plat::today());
  if (shell::thai()) setWindowTitle(QStringLiteral("รายงานวิเคราะห์การขาย"));
  controls_.setLanguage(shell::lang());
  // Each item keeps its CateID under Qt::UserRole, which cmdSh_Click reads back as text.
  try {
    for (const data::Category& c : data::allCategories()) {
      auto* item = new QListWidgetItem(data::categoryText(c), LstCate);
      item->setData(Qt::UserRole, c.CateID);
    }
  } catch (const data::DbError&) {
    // The list stays as far as it was read; the shows report their own failures.
  }
}

// Zeroing RowCount and shown_ as well as the grid means that after a failed gather, sorting,
// printing and clicking all see no rows.
void AnalyzeForm::clearShow() {
  RowCount = 0;
  shown_.clear();
  FGrid->setRows(0);
  for (QLineEdit* s : {txtSumIncome, txtSumCapital, txtSumProfit}) s->clear();
}

void AnalyzeForm::show(ProfitShow kind, const std::function<QVector<ProfitRow>()>& gather) {
  clearShow();
  // The title dates are set before the gather, so even a failed show changes them.
  DateFrom = titleDate(DTPDate1->date());
  DateTo = titleDate(DTPDate2->date());
  QVector<ProfitRow> rows;
  try {
    const shell::WaitingCursor cursor;
    // The cursor's scope ends with the try block, so it is restored before any failure message
    // appears.
    rows = gather();
  } catch (const data::DbError& e) {
    // A failed read leaves an empty analysis, said once; the dates stay as the user set them. A
    // database another till kept busy is told so, as every window tells it.
    plat::dialogs().message(e.busy() ? e.text()
                                     : L(QStringLiteral("ไม่พบข้อมูล"), QStringLiteral("Can't find Data")));
    return;
  }
  QVector<QStringList> cells;
  QVector<QVariant> index;
  cells.reserve(rows.size());
  index.reserve(rows.size());
  for (const ProfitRow& r : rows) {
    // The tag is the row's position in rows, so the third row gets 2 and shown_[2] is its
    // ProfitRow wherever a sort later moves it.
    index.push_back(static_cast<int>(cells.size()));
    cells.push_back(profitCells(r, kind));
  }
  FGrid->setAllRows(std::move(cells));
  // Writes the index list into column 0 from the first row on, one value per row under ShownRole.
  FGrid->setColumnData(0, 0, ShownRole, index);
  shown_ = rows;
  shownKind_ = kind;
  // Sorting and printing rely on RowCount to know how many grid rows to use.
  RowCount = static_cast<int>(rows.size());
  // Runs after the cells are filled, since the fitted widths depend on their text.
  fitFigureColumns();
  // When rows exist, the first row's profit cell becomes current.
  if (RowCount > 0) FGrid->setCurrentCell(0, 4);
  // The totals cover every gathered row and do not change when a heading sorts the grid.
  const ProfitSums s = profitSums(rows);
  txtSumIncome->setText(plat::fmtMoney(s.income));
  txtSumCapital->setText(plat::fmtMoney(s.cost));
  txtSumProfit->setText(plat::fmtMoney(s.profit));
}

// The codes and figures of a show are seen whole: their columns are at least their design width
// and as wide as their widest text in the grid's font (a percent of 1207.06 is wider than its
// column was drawn for). The names give up the room they take.
void AnalyzeForm::fitFigureColumns() {
  // Column 1 is left out, so the description stays the column that gives up room.
  for (const int c : {0, 2, 3, 4, 5, 6}) FGrid->fitColWidth(c, kColWidths[c]);
}

void AnalyzeForm::cmdShow_Click() {
  const QDate from = DTPDate1->date(), to = DTPDate2->date();
  // Capturing by reference is enough because show() calls the gather before this handler returns.
  show(ProfitShow::All, [&] { return profitOfAllProducts(from, to); });
}

void AnalyzeForm::cmdSh_Click() {
  QStringList ids;
  for (int i = 0; i < LstCate->count(); ++i)
    if (LstCate->item(i)->isSelected()) ids << LstCate->item(i)->data(Qt::UserRole).toString();
  const QDate from = DTPDate1->date(), to = DTPDate2->date();
  // Receives how many categories are selected out of how many are listed, and passes the result on
  // to profitOfCategories.
  const auto narrowing = reportkit::narrowingFor(ids.size(), LstCate->count());
  show(ProfitShow::Categories, [&] { return profitOfCategories(ids, from, to, narrowing); });
}

// Column 0 sorts with the code key and the figure columns with the money key; each sort covers
// RowCount rows.
void AnalyzeForm::cmdPid_Click() { reportkit::GridSortDesc(*FGrid, 0, reportkit::SortKey::Code, RowCount); }
void AnalyzeForm::cmdToSort_Click() {
  reportkit::GridSortDesc(*FGrid, 2, reportkit::SortKey::Money, RowCount);
}
void AnalyzeForm::cmdBuySort_Click() {
  reportkit::GridSortDesc(*FGrid, 3, reportkit::SortKey::Money, RowCount);
}
void AnalyzeForm::cmdProfitSort_Click() {
  reportkit::GridSortDesc(*FGrid, 4, reportkit::SortKey::Money, RowCount);
}
// The percent column is sorted as money.
void AnalyzeForm::cmdPercent_Click() {
  reportkit::GridSortDesc(*FGrid, 5, reportkit::SortKey::Money, RowCount);
}

// The x positions appear to be twips across the page. The totals line up with the right-aligned
// columns: income at 7400, the same x as grid column 2, then capital at 9000 and profit at 10400.
// Grid column 6 is not printed.
reportkit::ReportPrint AnalyzeForm::printDescription() const {
  using namespace reportkit;
  ReportPrint d;
  d.printer = PrinterChoice::ReportPrinter;
  d.docName = QStringLiteral("Analyze");
  d.title = {
      4000,
      700,
      L(QStringLiteral("รายงานสรุปผลกำไรขาดทุนระหว่างวันที่ ") + DateFrom + QStringLiteral("ถึงวันที่ ") + DateTo,
        QStringLiteral("Profit/Loss Report Between ") + DateFrom + QStringLiteral("and ") + DateTo),
      Align::Left,
      2,
      true};
  // The headings follow the current language, and the title is chosen through L.
  if (shell::thai())
    d.headings = {{400, QStringLiteral("รหัสสินค้า")},  {3000, QStringLiteral("รายการสินค้า")},
                  {7000, QStringLiteral("มูลค่าขาย")}, {8700, QStringLiteral("ต้นทุน")},
                  {10100, QStringLiteral("กำไร")},   {10700, QStringLiteral("%")}};
  else
    d.headings = {{400, QStringLiteral("Product Id")}, {3000, QStringLiteral("Description")},
                  {7000, QStringLiteral("Income")},    {8700, QStringLiteral("Capital")},
                  {10100, QStringLiteral("Profit")},   {10700, QStringLiteral("%")}};
  d.columns = {{0, Align::Centre, 850}, {1, Align::Left, 1700},   {2, Align::Right, 7400},
               {3, Align::Right, 9000}, {4, Align::Right, 10400}, {5, Align::Right, 10900}};
  d.afterRows = {AfterRowsItem::rule(500, 100, 11000),
                 AfterRowsItem::label(700, 3000, L(QStringLiteral("รวม"), QStringLiteral("Total"))),
                 AfterRowsItem::label(700, 7400, txtSumIncome->text(), Align::Right),
                 AfterRowsItem::label(700, 9000, txtSumCapital->text(), Align::Right),
                 AfterRowsItem::label(700, 10400, txtSumProfit->text(), Align::Right)};
  return d;
}

// Prints the first RowCount grid rows in their present sort order, with the totals taken from the
// sum boxes.
void AnalyzeForm::cmdPrint_Click() { reportkit::printReport(printDescription(), *FGrid, RowCount); }

void AnalyzeForm::cmdExcel_Click() {
  // Exports under the name Analyze, and any failure is not reported to the user.
  reportkit::exportGrid(*FGrid, {QStringLiteral("Analyze"), reportkit::OnFailure::Silent, std::nullopt});
}

void AnalyzeForm::FGrid_Click() {
  const int r = FGrid->Row();
  // Does nothing when the grid has no current row.
  if (r < 0 || r >= FGrid->Rows()) return;
  // Only a row of a show opens the editor.
  bool ok = false;
  // A row with no ShownRole value, or a value outside shown_, fails this check.
  const int i = FGrid->cellData(r, 0, ShownRole).toInt(&ok);
  if (!ok || i < 0 || i >= shown_.size()) return;
  // The editor is loaded afresh for the row clicked, so its box holds that product's price.
  plat::FormRegistry::instance().unload(QStringLiteral("PriceForm"));
  // The qobject_cast leaves editor null if the registry returns nothing or another form, and then
  // nothing opens.
  auto* editor = qobject_cast<PriceForm*>(plat::FormRegistry::instance().form(QStringLiteral("PriceForm")));
  if (!editor) return;
  // shownKind_ tells priceForEdit which kind of show the row came from.
  editor->edit(priceForEdit(shown_.at(i), shownKind_));
  editor->setOwnerForm(this);
  plat::FormRegistry::instance().show(QStringLiteral("PriceForm"));
  // This window stays disabled while PriceForm is shown; the editor is given this form as its
  // owner.
  setEnabled(false);
}

}  // namespace reports
