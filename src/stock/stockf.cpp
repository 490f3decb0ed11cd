/*
 * Runs the stock window's three lists (stock by category or search, products at their reorder
 * point, and stock value) from the row builders in stock_lists, then prints or exports whichever
 * is on screen. No field records which list is shown: each handler leaves it in the enabled state
 * of cmdOrder and cmdValue, and shown() reads it back for the print title, headings and export
 * name. Every list handler clears the grid first and fills it inside guarded. The button and
 * caption changes after that call run whether or not the list loaded.
 */
#include "stock/stockf.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "platform/flexgrid.h"
#include "platform/keys.h"
#include "platform/numtext.h"
#include "platform/units.h"
#include "reportkit/grid_export.h"
#include "reportkit/report_print.h"
#include "shell/admin.h"
#include "shell/lang.h"

namespace stock {

namespace {

const StockWindowLayout kLayout{
    {QStringLiteral("Stock"), QStringLiteral("สินค้าคงคลัง")},
    {QStringLiteral("Category/Product"), QStringLiteral("หมวดสินค้า/สินค้า")},
    {QStringLiteral("Product ID"), QStringLiteral("รหัสสินค้า")},
    {QStringLiteral("Product Name"), QStringLiteral("ชื่อสินค้า")},
    {QStringLiteral("Sell Price"), QStringLiteral("ราคา")},
    {QStringLiteral("Quantity"), QStringLiteral("จำนวน")},
    {QStringLiteral("Unit"), QStringLiteral("หน่วยนับ")},
    {1500, 3500, 1500, 1500, 1450, 1500},
};

// The window's own controls, after the shared ones.
const plat::ui::Control kOwnRows[] = {
    // By design: the English caption keeps its spelling, "Pont".
    {"cmdOrder", plat::ui::Kind::Button, {6400, 90, 1900, 400}, "Pont of order", "สินค้าถึงจุดสั่งซื้อ"},
    {"cmdValue", plat::ui::Kind::Button, {8400, 90, 1700, 400}, "Product Value", "มูลค่าสินค้าในคลัง"},
    {"cmdPrint", plat::ui::Kind::Button, {10200, 90, 800, 400}, "Print", "พิมพ์"},
    {"cmdExcel", plat::ui::Kind::PictureButton, {11050, 90, 470, 400}, "Excel"},
    // Its Thai caption is given when the value list is shown.
    {"txtVal", plat::ui::Kind::Label, {6400, 6700, 2200, 315}, "Total Product Cost"},
    {"txtcosttal", plat::ui::Kind::Box, {8700, 6680, 2300, 315}},
};

}  // namespace

// Each control row must be added before controls().get looks it up by the same name. The total
// label and box stay hidden until the value list shows them.
StockF::StockF(QWidget* parent) : StockListWindow(kLayout, parent) {
  for (const plat::ui::Control& row : kOwnRows) addControl(row);
  cmdOrder = controls().get<QPushButton>("cmdOrder");
  cmdValue = controls().get<QPushButton>("cmdValue");
  cmdPrint = controls().get<QPushButton>("cmdPrint");
  cmdExcel = controls().get<QPushButton>("cmdExcel");
  txtVal = controls().get<QLabel>("txtVal");
  txtcosttal = controls().get<QLineEdit>("txtcosttal");
  plat::ui::setPicture(cmdExcel, QStyle::SP_FileDialogDetailedView);
  cmdExcel->setAccessibleName(QStringLiteral("Export"));
  txtcosttal->setReadOnly(true);
  txtcosttal->setAlignment(Qt::AlignRight);
  txtVal->hide();
  txtcosttal->hide();

  connect(cmdOrder, &QPushButton::clicked, this, &StockF::cmdOrder_Click);
  connect(cmdValue, &QPushButton::clicked, this, &StockF::cmdValue_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &StockF::cmdPrint_Click);
  connect(cmdExcel, &QPushButton::clicked, this, &StockF::cmdExcel_Click);
  controls().setTabOrder({"ComCate", "cmdOrder", "cmdValue", "cmdPrint", "cmdExcel", "FGrid"});
}

// The reorder check comes first, so if both buttons were ever disabled the list would count as the
// reorder list. Both enabled means the stock list, which stockListShown sets.
StockF::Shown StockF::shown() const {
  if (!cmdOrder->isEnabled()) return Shown::Reorder;
  if (!cmdValue->isEnabled()) return Shown::Value;
  return Shown::Stock;
}

// Puts back the price and unit headings that cmdValue_Click replaces with cost and total.
void StockF::stockCaptions() {
  lblPrice->setText(shell::L(QStringLiteral("ราคาขาย"), QStringLiteral("Sell Price")));
  lblUnit->setText(shell::L(QStringLiteral("หน่วยนับ"), QStringLiteral("Unit")));
}

void StockF::stockListShown() {
  cmdOrder->setEnabled(true);
  cmdValue->setEnabled(true);
  txtcosttal->hide();
  txtVal->hide();
}

// The all-category item gives rows grouped under a heading row per category. Any other item is
// read as a category through pickedCategoryId, and every row carries that id in its sixth column.
void StockF::ComCate_Click() {
  stockCaptions();
  clearList();
  const QString item = ComCate->currentText();
  guarded([&] {
    showRows(isAllCategoryItem(item) ? allCategoryStockRows() : categoryStockRows(pickedCategoryId()));
  });
  stockListShown();
}

// Every key clears the list, but only Enter searches. The trimmed text is matched anywhere in the
// category id, product id or name, and it fills each row's sixth column.
void StockF::ComCate_KeyPress(int& KeyAscii) {
  stockCaptions();
  clearList();
  if (KeyAscii == plat::Enter) {
    const QString t = ComCate->currentText().trimmed();
    guarded([&] { showRows(searchStockRows(t)); });
  }
  stockListShown();
}

void StockF::cmdOrder_Click() {
  stockCaptions();
  clearList();
  // The combo's text is copied into the sixth column of every reorder row.
  const QString col5 = ComCate->currentText();
  guarded([&] { showRows(reorderRows(col5)); });
  cmdOrder->setEnabled(false);
  cmdValue->setEnabled(true);
  txtcosttal->hide();
  txtVal->hide();
}

// The value list shows the latest buying price and its quantity-times-price value per product.
// Products never bought show zeros and add nothing to the total.
void StockF::cmdValue_Click() {
  lblPrice->setText(shell::L(QStringLiteral("ราคาทุนล่าสุด"), QStringLiteral("Cost Price")));
  lblUnit->setText(shell::L(QStringLiteral("รวม"), QStringLiteral("Total")));
  clearList();
  txtcosttal->clear();  // a failed list shows no earlier total
  const QString col5 = ComCate->currentText();
  guarded([&] {
    ValueList v;
    {
      // The busy cursor covers only the query and is restored before the grid is filled.
      const shell::WaitingCursor cursor;
      v = valueRows(col5);
    }
    showRows(std::move(v.rows));
    txtcosttal->setText(plat::fmtMoney(v.total));
  });
  txtcosttal->show();
  txtVal->show();
  // In English the label keeps the caption it was created with, so only Thai needs setting here.
  if (shell::thai()) txtVal->setText(QStringLiteral("รวมมูลค่าสินค้า"));
  cmdOrder->setEnabled(true);
  cmdValue->setEnabled(false);
}

// The shown list decides the title, and it decides whether the cost and total headings and the
// total line are used. The title is followed by reportDate().
void StockF::cmdPrint_Click() {
  using namespace reportkit;
  const bool th = shell::thai();
  const Shown kind = shown();
  const bool value = kind == Shown::Value;

  ReportPrint d;
  d.printer = PrinterChoice::ReportPrinter;
  d.docName = windowTitle();
  QString title;
  switch (kind) {
    case Shown::Reorder:
      title = shell::L(QStringLiteral("รายการสินค้าที่ถึงจุดสั่งซื้อ ประจำวันที่  "),
                       QStringLiteral("Product Point of order on   "));
      break;
    case Shown::Value:
      title =
          shell::L(QStringLiteral("รายการมูลค่าสินค้าที่อยู่ในคลัง ประจำวันที่  "), QStringLiteral("Product Cost on "));
      break;
    case Shown::Stock:
      title = shell::L(QStringLiteral("รายการสินค้าคงคลัง ประจำวันที่  "), QStringLiteral("Stock Report on   "));
      break;
  }
  d.title = PlacedText(3200, 700, title + reportDate(), Align::Left, 1, true);
  // The total belongs to the value list only: other lists would print a stale amount.
  if (value)
    d.total = PlacedText(7500, 300,
                         shell::L(QStringLiteral("รวมมูลค่าสินค้า "), QStringLiteral("Total Product Cost ")) +
                             txtcosttal->text() + QStringLiteral(" บาท"));
  if (th)
    d.headings = {{400, QStringLiteral("รหัสสินค้า")},
                  {3000, QStringLiteral("รายการสินค้า")},
                  {6700, value ? QStringLiteral("ราคาทุน") : QStringLiteral("ราคาขาย")},
                  {8200, QStringLiteral("จำนวนในคลัง")},
                  {10500, value ? QStringLiteral("รวม") : QStringLiteral("หน่วยนับ")}};
  else
    d.headings = {{400, QStringLiteral("Product Id")},
                  {3000, QStringLiteral("Product Name")},
                  {6700, QStringLiteral("Price")},
                  {8200, QStringLiteral("Value ")},
                  {10500, value ? QStringLiteral("Total") : QStringLiteral("Unit")}};
  // Grid columns 0 to 4 go to the given page positions. Price and the last column print as money,
  // and quantity as a whole number.
  d.columns = {{0, Align::Centre, 850},
               {1, Align::Left, 1700},
               {2, Align::Right, 7700, CellFormat::Money},
               {3, Align::Right, 9300, CellFormat::Whole},
               {4, Align::Right, 10900, CellFormat::Money}};
  printReport(d, *FGrid, RowCount);
}

// The file name follows the shown list. A failed export is reported as a message rather than
// thrown.
void StockF::cmdExcel_Click() {
  QString name;
  switch (shown()) {
    case Shown::Reorder:
      name = QStringLiteral("Point of order");
      break;
    case Shown::Value:
      name = QStringLiteral("Product value");
      break;
    case Shown::Stock:
      name = QStringLiteral("Stock");
      break;
  }
  reportkit::exportGrid(*FGrid, reportkit::ExportOptions(name, reportkit::OnFailure::Message));
}

}  // namespace stock
