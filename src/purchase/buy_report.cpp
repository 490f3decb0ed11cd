/*
 * A read-only window that shows what was bought of one product: picking a category fills the
 * product list, and picking a product fills the grid with its purchase rows and the boxes below
 * with its last price, quantity, value, VAT and total. The widgets are made from the control table
 * and then looked up by name into the members. Form_Load fills the categories, and ComCate_Click
 * must run before ComBar_Click, because the product list is empty until a category is picked.
 */
#include "purchase/buy_report.h"

#include "data/db.h"
#include "data/tell_failure.h"
#include "platform/dialogs.h"
#include "platform/units.h"
#include "purchase/buy_history.h"
#include "purchase/lookups.h"
#include "shell/admin.h"
#include "shell/lang.h"
#include "shell/settings.h"

namespace purchase {

namespace {

// The window's design size in twips; sizeHint turns it into pixels.
constexpr int kWidth = 9400;
constexpr int kHeight = 7200;

// The window's controls in the order they are made, which is also their Tab order.
const QVector<plat::ui::Control>& controlRows() {
  using K = plat::ui::Kind;
  // Built once, on the first call, and shared by every BuyReport; the labels carry an English and
  // a Thai caption for setLanguage to choose from.
  static const QVector<plat::ui::Control> rows = {
      {"lblCategory", K::Label, {120, 180, 1100, 315}, "Category", "หมวดสินค้า"},
      {"lblProduct", K::Label, {4500, 180, 800, 315}, "Product", "สินค้า"},
      {"lblDay", K::Label, {120, 720, 1500, 315}, "Day", "วันที่"},
      {"lblInv", K::Label, {1620, 720, 1500, 315}, "Inv No.", "เลขที่บิลซื้อ"},
      {"lblQuantity", K::Label, {3120, 720, 1500, 315}, "Quantity", "จำนวน"},
      {"lblprice", K::Label, {4620, 720, 1500, 315}, "Price", "ราคา"},
      {"lblvalue", K::Label, {6120, 720, 1700, 315}, "Value", "มูลค่า"},
      {"LabelPrice", K::Label, {120, 5160, 1400, 315}, "Last Price", "ราคาซื้อล่าสุด"},
      {"LabelQuantity", K::Label, {120, 5640, 1400, 315}, "Quantity", "จำนวน"},
      {"LabelValue", K::Label, {4500, 5160, 1000, 315}, "value", "มูลค่า"},
      {"lblVat", K::Label, {4500, 5640, 1000, 315}, "Vat", "ภาษี"},
      {"LabelTotal", K::Label, {4500, 6120, 1000, 315}, "Total", "รวม"},
      {"lblBath", K::Label, {3240, 5160, 700, 315}, "Baht", "บาท"},
      {"lblBath2", K::Label, {7620, 5160, 700, 315}, "Baht", "บาท"},
      {"lblBath3", K::Label, {7620, 5640, 700, 315}, "Baht", "บาท"},
      {"lblBath4", K::Label, {7620, 6120, 700, 315}, "Baht", "บาท"},
      {"ComCate", K::Combo, {1260, 120, 3000, 360}},
      {"ComBar", K::Combo, {5340, 120, 3900, 360}},
      {"FGrid", K::Grid, {120, 1080, 9120, 3900}},
      {"txtPrice", K::Box, {1560, 5100, 1620, 360}},
      {"txtQuantity", K::Box, {1560, 5580, 1620, 360}},
      {"LblN", K::Label, {3240, 5640, 1200, 315}},
      {"txtVal", K::Box, {5580, 5100, 1980, 360}},
      {"txtVat", K::Box, {5580, 5580, 1980, 360}},
      {"txtVatTotal", K::Box, {5580, 6060, 1980, 360}},
  };
  return rows;
}

}  // namespace

BuyReport::BuyReport(QWidget* parent) : plat::Form(parent) {
  setWindowTitle(QStringLiteral("Buy Detail"));
  // Each get below finds a widget by the name it has in the table, so a name renamed in one place
  // must be renamed in the other.
  controls_.build(this, controlRows());
  const auto& c = controls_;
  lblCategory = c.get<QLabel>("lblCategory");
  lblProduct = c.get<QLabel>("lblProduct");
  lblDay = c.get<QLabel>("lblDay");
  lblInv = c.get<QLabel>("lblInv");
  lblQuantity = c.get<QLabel>("lblQuantity");
  lblprice = c.get<QLabel>("lblprice");
  lblvalue = c.get<QLabel>("lblvalue");
  LabelPrice = c.get<QLabel>("LabelPrice");
  LabelQuantity = c.get<QLabel>("LabelQuantity");
  LabelValue = c.get<QLabel>("LabelValue");
  lblVat = c.get<QLabel>("lblVat");
  LabelTotal = c.get<QLabel>("LabelTotal");
  lblBath = c.get<QLabel>("lblBath");
  lblBath2 = c.get<QLabel>("lblBath2");
  lblBath3 = c.get<QLabel>("lblBath3");
  lblBath4 = c.get<QLabel>("lblBath4");
  LblN = c.get<QLabel>("LblN");
  ComCate = c.get<QComboBox>("ComCate");
  ComBar = c.get<QComboBox>("ComBar");
  FGrid = c.get<plat::FlexGrid>("FGrid");
  txtPrice = c.get<QLineEdit>("txtPrice");
  txtQuantity = c.get<QLineEdit>("txtQuantity");
  txtVal = c.get<QLineEdit>("txtVal");
  txtVat = c.get<QLineEdit>("txtVat");
  txtVatTotal = c.get<QLineEdit>("txtVatTotal");
  // No header rows, five columns and no lines until a product is picked; the cells are shown,
  // never edited.
  FGrid->setFixedRows(0);
  FGrid->setCols(5);
  FGrid->setRows(0);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The amounts are shown, never typed.
  for (QLineEdit* b : {txtPrice, txtQuantity, txtVal, txtVat, txtVatTotal}) {
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
  }
  // activated is sent only when the user picks an item, so the setCurrentIndex(-1) calls in the
  // code do not run these handlers.
  connect(ComCate, &QComboBox::activated, this, [this] { ComCate_Click(); });
  connect(ComBar, &QComboBox::activated, this, [this] { ComBar_Click(); });
  // Only the pickers and the grid take the Tab key; the amount boxes are read-only.
  controls_.setTabOrder({"ComCate", "ComBar", "FGrid"});
}

QSize BuyReport::sizeHint() const {
  const QSize c = clientTwips({kWidth, kHeight});
  return QSize(plat::twipsToPx(c.width()), plat::twipsToPx(c.height()));
}

void BuyReport::Form_Load() {
  resize(sizeHint());
  // The widths, in twips, match the Day, Inv No., Quantity, Price and Value labels, so each column
  // sits under its heading.
  FGrid->setColWidth(0, 1500);
  FGrid->setColWidth(1, 1500);
  FGrid->setColWidth(2, 1500);
  FGrid->setColWidth(3, 1500);
  FGrid->setColWidth(4, 1700);
  // Replaces the English title set in the constructor.
  if (shell::thai()) setWindowTitle(QStringLiteral("รายงานซื้อสินค้า"));
  controls_.setLanguage(shell::lang());
  data::tellOnFailure([&] {
    for (const PickItem& c : categoryItems()) ComCate->addItem(c.text, c.code);
  });
  // Nothing is picked at the start, so the product list stays empty until a category is chosen.
  ComCate->setCurrentIndex(-1);
}

void BuyReport::ComCate_Click() {
  const QString id = ComCate->currentData().toString();
  ComBar->clear();
  try {
    for (const PickItem& p : productItems(id)) ComBar->addItem(p.text, p.code);
  } catch (const data::DbError& e) {
    ComBar->clear();  // never a half-filled list
    plat::dialogs().message(e.text());
  }
  // The grid and the boxes still show the last product's history until a new product is picked.
  ComBar->setCurrentIndex(-1);
}

void BuyReport::ComBar_Click() {
  const QString pid = ComBar->currentData().toString();
  PurchaseHistory h;
  try {
    // The cursor object lives only inside the try block, so it is gone before any message box
    // appears.
    const shell::WaitingCursor cursor;
    h = purchaseHistory(pid, shell::settings().VatRate);
  } catch (const data::DbError& e) {
    // On a failure the reset history has no rows, so the grid comes out empty and each amount box
    // shows 0.
    h = PurchaseHistory{};
    h.lastPrice = h.quantity = h.value = h.vat = h.valueWithVat = QStringLiteral("0");
    plat::dialogs().message(e.text());
  }
  // The previous product's rows are removed before the new ones are appended.
  FGrid->setRows(0);
  FGrid->appendRows(h.rows);
  // Only a product that was bought sets the unit word; otherwise the label keeps the text it had.
  if (h.bought) LblN->setText(h.unitWord);
  txtPrice->setText(h.lastPrice);
  txtQuantity->setText(h.quantity);
  txtVal->setText(h.value);
  txtVat->setText(h.vat);
  txtVatTotal->setText(h.valueWithVat);
}

}  // namespace purchase
