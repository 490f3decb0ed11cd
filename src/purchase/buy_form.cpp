/*
 * Runs the purchase invoice screen. A supplier and an invoice number head the form, products are
 * picked from a category list or by typed code, and each quantity and unit cost becomes a grid
 * line under a running total. The lines live in lines_, and the grid mirrors them row for row.
 * shown_ holds the date and number of an invoice loaded from the database, and showMode_ tells
 * whether one is being shown. Commit and Edit Inv write the lines together with loaded lines taken
 * off the grid, and Delete Inv deletes the invoice. Every write goes through saved, which turns
 * refusals and database errors into messages. Key presses reach per-control handlers through
 * eventFilter, and a handler zeroes the key when it uses it.
 */
#include "purchase/buy_form.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <algorithm>
#include <functional>

#include "data/db.h"
#include "data/products.h"
#include "data/tell_failure.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numtext.h"
#include "platform/units.h"
#include "purchase/buy_grid.h"
#include "purchase/buy_print.h"
#include "purchase/lookups.h"
#include "purchase/numeric_box.h"
#include "shell/column_box.h"
#include "shell/lang.h"

namespace purchase {

using shell::L;
using namespace grid;

namespace {

constexpr int kNameRole = Qt::UserRole + 1;  // the product name or the shown supplier name of an item

void say(const QString& text) { plat::dialogs().message(text); }
bool ask(const QString& text) { return plat::dialogs().askYesNo(text); }

// Takes a day and month of one or two digits and a four-digit year, with blanks around allowed; an
// impossible day, such as 31 in month 2, gives nothing.
std::optional<QDate> parseShownDate(const QString& text) {
  const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
  if (!d.isValid()) return std::nullopt;
  return d;
}

// The window's controls in the order they are made, which is also their Tab order and stacking.
const QVector<plat::ui::Control>& controlRows() {
  using K = plat::ui::Kind;
  // The rectangles are x, y, width and height in twips. The last two strings are the English and
  // Thai captions.
  static const QVector<plat::ui::Control> rows = {
      {"lblDate", K::Label, {120, 120, 1860, 315}, "Date", "วันที่ (วัน/เดือน/ปี)"},
      {"txtDate", K::Box, {2040, 120, 1335, 315}},
      {"lblBuyId", K::Label, {3500, 120, 1100, 315}, "Inv No.", "เลขที่บิลซื้อ"},
      {"txtBuyId", K::Box, {4680, 120, 1335, 315}},
      {"cmdShow", K::Button, {6120, 90, 1300, 375}, "&Show Inv", "แสดง"},
      {"lblSupId", K::Label, {120, 600, 1860, 315}, "SupplierID", "รหัสผู้จำหน่าย"},
      {"txtSupId", K::Box, {2040, 600, 1335, 315}},
      {"cmdBrowse", K::Button, {3420, 590, 375, 330}, "..."},
      {"txtSupName", K::Box, {3840, 600, 4500, 315}},
      {"lblCate", K::Label, {120, 1080, 1860, 315}, "Category", "หมวด"},
      {"ComCate", K::Combo, {2040, 1080, 3000, 330}},
      {"lblProduct", K::Label, {5160, 1080, 900, 315}, "Product", "สินค้า"},
      {"ComBar", K::Combo, {6120, 1080, 4200, 330}},
      {"lblStock", K::Label, {120, 1560, 1860, 315}, "Quantity in Stock", "สินค้าคงคลัง"},
      {"txtStock", K::Box, {2040, 1560, 1335, 315}},
      {"LabelStock", K::Label, {3420, 1560, 800, 315}, "-"},
      {"lblQuantity", K::Label, {4320, 1560, 900, 315}, "Quantity", "จำนวน"},
      {"txtQuantity", K::Box, {5280, 1560, 1335, 315}},
      {"LabelQuantity", K::Label, {6660, 1560, 800, 315}, "-"},
      {"lblPrice", K::Label, {7560, 1560, 700, 315}, "Price", "ราคา"},
      {"txtPrice", K::Box, {8280, 1560, 1335, 315}},
      {"lblBath", K::Label, {9660, 1560, 700, 315}, "Baht", "บาท"},
      {"cmdUpdate", K::Button, {120, 2160, 2000, 420}, "&Insert Buy Detail", "เพิ่มรายการ"},
      {"cmdCommit", K::Button, {2280, 2160, 1700, 420}, "&Commit", "เก็บข้อมูลการซื้อ"},
      {"cmdEditInv", K::Button, {2280, 2160, 1700, 420}, "&Edit Inv", "แก้ไข"},
      {"cmdDelInv", K::Button, {4140, 2160, 1700, 420}, "&Delete Inv", "ลบเลขที่บิลซื้อ"},
      {"cmdClear", K::Button, {6000, 2160, 1500, 420}, "&New", "รายการใหม่"},
      {"cmdExit", K::Button, {7660, 2160, 1500, 420}, "E&xit", "ปิด"},
      {"cmdPrint", K::Button, {9320, 2160, 1200, 420}, "Print", "พิมพ์"},
      {"cmdDel", K::Button, {9320, 2640, 1800, 420}, "&Delete Product", "ลบรายการ"},
      {"Command1", K::Button, {9320, 2640, 1200, 420}, "Command1"},
      // The grid's column headings.
      {"cmdInv", K::Button, {120, 3120, 1335, 255}, "Inv No.", "เลขที่บิลซื้อ"},
      {"cmdPid", K::Button, {1440, 3120, 1335, 255}, "Product Id", "รหัสสินค้า"},
      {"cmdPName", K::Button, {2760, 3120, 4455, 255}, "Product Name", "รายการ"},
      {"cmdQuantity", K::Button, {7200, 3120, 1335, 255}, "Quantity", "จำนวน"},
      {"cmdPrice", K::Button, {8520, 3120, 1335, 255}, "Price / Unit", "ราคา/หน่วย"},
      {"cmdToSort", K::Button, {9840, 3120, 1575, 255}, "Total", "รวม"},
      {"FGrid", K::Grid, {120, 3360, 11295, 2775}},
      {"lblTotal", K::Label, {7200, 6300, 1200, 315}, "Total", "รวมเงิน"},
      {"txtTotal", K::Box, {8520, 6300, 2000, 315}},
      {"lblBaht2", K::Label, {10600, 6300, 700, 315}, "Baht", "บาท"},
  };
  return rows;
}

}  // namespace

BuyForm::BuyForm(QWidget* parent) : plat::Form(parent) { buildControls(); }

void BuyForm::buildControls() {
  controls_.build(this, {});
  for (const plat::ui::Control& row : controlRows()) {
    QWidget* w = controls_.add(row);
    // The product picker also takes a typed code. Made so as it is made, its edit line follows it
    // in the focus chain.
    if (row.name == QLatin1String("ComBar")) {
      // ComBar is a Combo row, so the widget made for it is a QComboBox.
      auto* bar = static_cast<QComboBox*>(w);
      bar->setEditable(true);
      // NoInsert keeps typed codes out of the list, and with no completer the text is not
      // completed to an item, so Enter sees exactly what was typed or scanned.
      bar->setInsertPolicy(QComboBox::NoInsert);
      bar->setCompleter(nullptr);
    }
  }
  const auto& c = controls_;
  lblDate = c.get<QLabel>("lblDate");
  txtDate = c.get<QLineEdit>("txtDate");
  lblBuyId = c.get<QLabel>("lblBuyId");
  txtBuyId = c.get<QLineEdit>("txtBuyId");
  cmdShow = c.get<QPushButton>("cmdShow");
  lblSupId = c.get<QLabel>("lblSupId");
  txtSupId = c.get<QLineEdit>("txtSupId");
  cmdBrowse = c.get<QPushButton>("cmdBrowse");
  txtSupName = c.get<QLineEdit>("txtSupName");
  shell::fitBoxToColumn(txtBuyId, QStringLiteral("Buy"), QStringLiteral("BuyId"));
  shell::fitBoxToColumn(txtSupId, QStringLiteral("Buy"), QStringLiteral("SupplierID"));
  lblCate = c.get<QLabel>("lblCate");
  ComCate = c.get<QComboBox>("ComCate");
  lblProduct = c.get<QLabel>("lblProduct");
  ComBar = c.get<QComboBox>("ComBar");
  lblStock = c.get<QLabel>("lblStock");
  txtStock = c.get<QLineEdit>("txtStock");
  LabelStock = c.get<QLabel>("LabelStock");
  lblQuantity = c.get<QLabel>("lblQuantity");
  txtQuantity = c.get<QLineEdit>("txtQuantity");
  LabelQuantity = c.get<QLabel>("LabelQuantity");
  lblPrice = c.get<QLabel>("lblPrice");
  txtPrice = c.get<QLineEdit>("txtPrice");
  lblBath = c.get<QLabel>("lblBath");
  cmdUpdate = c.get<QPushButton>("cmdUpdate");
  cmdCommit = c.get<QPushButton>("cmdCommit");
  cmdEditInv = c.get<QPushButton>("cmdEditInv");
  cmdDelInv = c.get<QPushButton>("cmdDelInv");
  cmdClear = c.get<QPushButton>("cmdClear");
  cmdExit = c.get<QPushButton>("cmdExit");
  cmdPrint = c.get<QPushButton>("cmdPrint");
  cmdDel = c.get<QPushButton>("cmdDel");
  Command1 = c.get<QPushButton>("Command1");
  cmdInv = c.get<QPushButton>("cmdInv");
  cmdPid = c.get<QPushButton>("cmdPid");
  cmdPName = c.get<QPushButton>("cmdPName");
  cmdQuantity = c.get<QPushButton>("cmdQuantity");
  cmdPrice = c.get<QPushButton>("cmdPrice");
  cmdToSort = c.get<QPushButton>("cmdToSort");
  FGrid = c.get<plat::FlexGrid>("FGrid");
  lblTotal = c.get<QLabel>("lblTotal");
  txtTotal = c.get<QLineEdit>("txtTotal");
  lblBaht2 = c.get<QLabel>("lblBaht2");

  txtSupName->setReadOnly(true);
  txtStock->setReadOnly(true);
  // Quantity takes whole numbers and price decimals, the same kinds cmdUpdate_Click and the line
  // editor check.
  makeNumeric(txtQuantity, NumberKind::Whole);
  makeNumeric(txtPrice, NumberKind::Decimal);
  // By design: nothing in the program offers the printout or the grid-only line removal, so their
  // buttons, and the button of the after-save step, are never shown.
  cmdPrint->hide();
  cmdDel->hide();
  Command1->hide();
  // The column heads are buttons, but they take no focus, so Tab skips them.
  for (QPushButton* head : {cmdInv, cmdPid, cmdPName, cmdQuantity, cmdPrice, cmdToSort})
    head->setFocusPolicy(Qt::NoFocus);
  txtTotal->setReadOnly(true);
  txtTotal->setAlignment(Qt::AlignRight);

  // The list pops up over the pickers.
  ListSupId = new plat::NameList(this);
  ListSupId->setObjectName(QStringLiteral("ListSupId"));
  // Placed under the supplier box and hidden until a look-up or Browse shows it.
  ListSupId->setGeometry(plat::twipsRect(2040, 930, 6300, 2000));
  ListSupId->hide();

  setWindowTitle(QStringLiteral("Buy"));
  resize(plat::twipsToPx(11730), plat::twipsToPx(7200));

  // Key presses on these widgets go to eventFilter. ComBar's edit line is watched too because
  // typed keys reach it and not the combo. ListSupId is also watched for losing focus.
  for (QObject* o : {static_cast<QObject*>(txtQuantity), static_cast<QObject*>(txtPrice),
                     static_cast<QObject*>(txtBuyId), static_cast<QObject*>(txtSupId),
                     static_cast<QObject*>(ComBar), static_cast<QObject*>(ComBar->lineEdit()),
                     static_cast<QObject*>(ListSupId), static_cast<QObject*>(FGrid)})
    o->installEventFilter(this);

  // activated fires only on a user's choice, not on setCurrentIndex, so the resets to -1 elsewhere
  // do not rerun these handlers.
  connect(ComCate, &QComboBox::activated, this, [this] { ComCate_Click(); });
  connect(ComBar, &QComboBox::activated, this, [this] { ComBar_Click(); });
  connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
  connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
  connect(ListSupId, &plat::NameList::itemDoubleClicked, this, [this] { ListSupId_DblClick(); });
  connect(FGrid, &plat::FlexGrid::cellClicked, this, [this] { FGrid_Click(); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  connect(cmdCommit, &QPushButton::clicked, this, [this] { cmdCommit_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
  connect(cmdEditInv, &QPushButton::clicked, this, [this] { cmdEditInv_Click(); });
  connect(cmdDelInv, &QPushButton::clicked, this, [this] { cmdDelInv_Click(); });
  connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

void BuyForm::Form_Load() {
  // There are no fixed rows because the headings are the buttons above the grid, so grid row n is
  // line n of lines_, which selectedLine and cmdCancel_Click rely on.
  FGrid->setFixedRows(0);
  FGrid->setCols(Count);
  FGrid->setRows(0);
  FGrid->setColWidth(Inv, 1300);
  FGrid->setColWidth(Pid, 1300);
  FGrid->setColWidth(Name, 4405);
  for (int c = Qty; c <= Blank; ++c) FGrid->setColWidth(c, 1335);
  // The heads follow their columns from their design widths on, and the names give up the room
  // the codes take, so the values stay in view.
  FGrid->tieHeads({{Inv, cmdInv},
                   {Pid, cmdPid},
                   {Name, cmdPName},
                   {Qty, cmdQuantity},
                   {Price, cmdPrice},
                   {Value, cmdToSort}});
  FGrid->keepColumnsInView(Name, Value, 2000);
  // A product code of 13 digits shows whole.
  FGrid->setColWidthFor(Pid, 1300, QString(13, QLatin1Char('8')));
  lines_.reset();
  txtTotal->setText(QStringLiteral("0"));
  if (shell::thai()) setWindowTitle(QStringLiteral("ซื้อ"));
  controls_.setLanguage(shell::lang());
  // Each category's code rides in the item data, and ComCate_Click reads it to list that
  // category's products.
  for (const PickItem& c : categoryItems()) ComCate->addItem(c.text, c.code);
  // No category is chosen at start; cmdUpdate_Click then treats the product as typed by code.
  ComCate->setCurrentIndex(-1);
  ComBar->setCurrentIndex(-1);
  txtDate->setText(plat::today().toString(QStringLiteral("dd/MM/yyyy")));
  // The proposed number depends on the date just put in txtDate, so it must come after it.
  proposeNextNumber();
  // Both buttons share one place; Commit is the one on top until the mode changes.
  cmdCommit->raise();
}

// ---- Entry controls and pickers ----

void BuyForm::ComCate_Click() {
  const int i = ComCate->currentIndex();
  if (i < 0) return;
  ComBar->clear();
  for (const PickItem& p : productItems(ComCate->itemData(i).toString())) {
    ComBar->addItem(p.text, p.code);
    // The shown text begins with the code and two separator characters, so the name is what
    // follows them: text "P01. Rice" with code "P01" gives mid(5), which is "Rice".
    ComBar->setItemData(ComBar->count() - 1, p.text.mid(p.code.size() + 2), kNameRole);
  }
  // Nothing is preselected, so a product must be picked before cmdUpdate_Click accepts one.
  ComBar->setCurrentIndex(-1);
}

bool BuyForm::pickProduct(const QString& code) {
  // The price is filled with the latest cost, or emptied when there is none, before the code is
  // checked, so an unknown code still clears the price.
  const auto cost = data::latestUnitCost(code);
  txtPrice->setText(cost ? plat::plainNumber(*cost) : QString());
  const auto p = data::productByCode(code);
  // false tells ComBar_KeyPress that the code is unknown, so the category choice is kept.
  if (!p) return false;
  txtStock->setText(plat::plainNumber(p->Quantity));
  LabelStock->setText(p->ProNoun);
  LabelQuantity->setText(p->ProNoun);
  txtQuantity->setFocus();
  return true;
}

void BuyForm::ComBar_Click() {
  const int i = ComBar->currentIndex();
  if (i < 0) return;
  pickProduct(ComBar->itemData(i).toString());
}

void BuyForm::ComBar_KeyPress(int& keyAscii) {
  // Enter looks up the typed or scanned code, and Esc leaves for the grid. Setting keyAscii to 0
  // tells eventFilter that the key was used.
  if (keyAscii == plat::Enter) {
    keyAscii = 0;
    const QString code = ComBar->currentText().trimmed();
    if (code.isEmpty()) return;
    bool picked = false;
    // When the look-up fails, tellOnFailure reports it and returns false. A code that simply does
    // not exist leaves picked false.
    if (!data::tellOnFailure([&] { picked = pickProduct(code); })) {
      // The refused code stays, selected: the next scan replaces it rather than joining it.
      if (ComBar->lineEdit()) ComBar->lineEdit()->selectAll();
      return;
    }
    if (!picked) return;
    // A typed code overrides any category, so cmdUpdate_Click takes the product from the typed
    // text rather than the list.
    ComCate->setCurrentIndex(-1);
  } else if (keyAscii == plat::Esc) {
    keyAscii = 0;
    FGrid->setFocus();
  }
}

void BuyForm::txtQuantity_KeyPress(int& keyAscii) {
  // Keys that the number kind does not allow are swallowed before they reach the box.
  if (!keyAllowed(keyAscii, NumberKind::Whole)) {
    keyAscii = 0;
  } else if (keyAscii == plat::Enter) {
    keyAscii = 0;
    // A scan ends in Enter: a number no line can take is refused here, where it was scanned.
    if (refusedAboveCeiling(txtQuantity, NumberKind::Whole)) return;
    txtPrice->setFocus();
    // The cursor goes to the end without selecting, so typing extends the price that pickProduct
    // filled in.
    txtPrice->end(false);
  }
}

void BuyForm::txtPrice_KeyPress(int& keyAscii) {
  if (!keyAllowed(keyAscii, NumberKind::Decimal)) {
    keyAscii = 0;
  } else if (keyAscii == plat::Enter) {
    keyAscii = 0;
    if (refusedAboveCeiling(txtPrice, NumberKind::Decimal)) return;
    cmdUpdate->setFocus();
  }
}

void BuyForm::txtBuyId_KeyPress(int& keyAscii) {
  if (keyAscii != plat::Enter) return;
  keyAscii = 0;
  // Enter in the invoice number box acts as Show Inv.
  cmdShow_Click();
}

void BuyForm::fillSupplierList() {
  for (const Supplier& s : allSuppliers()) {
    // Each entry shows "id.name" and carries the id and the shown name, which ListSupId_DblClick
    // reads back.
    ListSupId->addItem(s.SupplierId + '.' + s.shownName(), s.SupplierId, s.shownName());
  }
}

void BuyForm::txtSupId_KeyPress(int& keyAscii) {
  if (keyAscii != plat::Enter) return;
  keyAscii = 0;
  // A known id fills the name and moves on to the products; an unknown or empty one opens the full
  // list to pick from.
  if (const auto s = supplierById(txtSupId->text().trimmed())) {
    txtSupName->setText(s->shownName());
    ComBar->setFocus();
    return;
  }
  // Refilled rather than appended to, so repeated look-ups do not list every supplier twice.
  ListSupId->clear();
  fillSupplierList();
  ListSupId->show();
  ListSupId->raise();
  ListSupId->setFocus();
}

void BuyForm::cmdBrowse_Click() {
  ListSupId->show();
  ListSupId->raise();
  ListSupId->setFocus();
  ListSupId->clear();
  fillSupplierList();
}

void BuyForm::ListSupId_DblClick() {
  // Without a current item nothing happens, and the list stays open.
  const plat::NameItem* it = ListSupId->currentItem();
  if (!it) return;
  ListSupId->hide();
  shell::showStored(txtSupId, it->data(Qt::UserRole).toString());
  txtSupName->setText(it->data(kNameRole).toString());
}

void BuyForm::ListSupId_KeyPress(int& keyAscii) {
  if (keyAscii != plat::Enter) return;
  keyAscii = 0;
  ListSupId_DblClick();
}

void BuyForm::ListSupId_LostFocus() {
  // Only reached through eventFilter, which ignores focus lost to another window or a popup.
  ListSupId->hide();
  ComBar->setFocus();
}

void BuyForm::resetPickers() {
  ComCate->setCurrentIndex(-1);
  ComBar->setCurrentIndex(-1);
  ComBar->setEditText(QString());
  ComBar->setFocus();
  // The stock box and unit labels go back to what a fresh form shows.
  txtStock->setText(QStringLiteral("0"));
  LabelStock->setText(QStringLiteral("-"));
  LabelQuantity->setText(QStringLiteral("-"));
}

void BuyForm::cmdUpdate_Click() {
  // With either box empty nothing is added, and only the pickers are reset.
  if (!txtQuantity->text().isEmpty() && !txtPrice->text().isEmpty()) {
    if (!isCompleteNumber(txtQuantity->text(), NumberKind::Whole) ||
        !isCompleteNumber(txtPrice->text(), NumberKind::Decimal)) {
      say(L(QStringLiteral("กรุณาใส่จำนวนและราคาเป็นตัวเลข"),
            QStringLiteral("Please type the quantity and the price as numbers")));
      return;
    }
    // || stops at the first refusal, so only one message shows.
    if (refusedAboveCeiling(txtQuantity, NumberKind::Whole) ||
        refusedAboveCeiling(txtPrice, NumberKind::Decimal))
      return;
    QString code;
    QString name;
    // With a category chosen the product must come from the list; otherwise the edit text is taken
    // as a code and looked up.
    if (ComCate->currentIndex() >= 0) {
      const int i = ComBar->currentIndex();
      // A category without a picked product adds nothing and leaves the typed values in place.
      if (i < 0) return;
      code = ComBar->itemData(i).toString();
      name = ComBar->itemData(i, kNameRole).toString();
      ComBar->setEditText(code);
    } else {
      const auto p = data::productByCode(ComBar->currentText().trimmed());
      if (!p) return;
      code = p->PId;
      name = p->PName;
    }
    // The number is stored without the blanks around it, and a line needs one.
    const QString number = txtBuyId->text().trimmed();
    if (number.isEmpty()) {
      say(L(QStringLiteral("กรุณาใส่เลขที่บิลซื้อ"), QStringLiteral("Please type the invoice number")));
      txtBuyId->setFocus();
      return;
    }
    txtBuyId->setText(number);
    // Once a line exists the supplier is fixed until clearForm or the after-save step makes the
    // box editable again.
    txtSupId->setReadOnly(true);
    const Entered quantity = Entered::typed(txtQuantity->text());
    const Entered unitCost = Entered::typed(txtPrice->text());

    if (const int i = lines_.find(code); i >= 0) {
      // The product is already on the invoice: the new quantity and price replace the old ones.
      lines_.retype(i, quantity, unitCost, txtStock->text());
      renderRow(i);
      txtTotal->setText(plat::fmtPurchase(lines_.total()));
      txtPrice->clear();
      txtQuantity->clear();
      return;
    }

    // addTyped returns the new line's index, which is also its grid row because the grid mirrors
    // lines_.
    const int row = lines_.addTyped(number, code, name, quantity, unitCost, txtStock->text());
    FGrid->appendRows({lines_.cells(row)});
    txtTotal->setText(plat::fmtPurchase(lines_.total()));
    txtPrice->clear();
    txtQuantity->clear();
    FGrid->scrollToRow(row, QAbstractItemView::PositionAtTop);
  }
  resetPickers();
}

// ---- Grid ----

void BuyForm::renderRow(int row) {
  // Redraws every column of one row from lines_, which holds all the shown text.
  for (int c = 0; c < Count; ++c) FGrid->setTextMatrix(row, c, lines_.cell(row, c));
}

void BuyForm::openLineEditor() {
  // With no line selected no editor opens.
  if (selectedLine() < 0) return;
  auto& reg = plat::FormRegistry::instance();
  // Any editor still loaded is unloaded first, so a fresh one is made for this row.
  reg.unload(QStringLiteral("BuyEditPriceQ"));
  plat::Form* editor = reg.form(QStringLiteral("BuyEditPriceQ"));
  if (!editor) return;
  editor->setOwnerForm(this);
  // Disabled first, so the editor's activation does not close this window.
  setEnabled(false);
  // If showing fails, this window is enabled again, since the editor that would enable it is not
  // open.
  if (!reg.show(QStringLiteral("BuyEditPriceQ"))) setEnabled(true);
}

void BuyForm::FGrid_Click() { openLineEditor(); }

void BuyForm::FGrid_KeyPress(int& keyAscii) {
  if (keyAscii != plat::Enter) return;
  keyAscii = 0;
  openLineEditor();
}

// Empties the lines, the grid and the shown invoice key, but leaves the supplier, total and number
// to the callers.
void BuyForm::ClearSub() {
  txtPrice->clear();
  txtStock->clear();
  txtQuantity->clear();
  FGrid->Clear();
  FGrid->setRows(0);
  lines_.reset();
  shown_.reset();
}

void BuyForm::cmdCancel_Click() {
  // The current row is removed from lines_ and from the grid together, keeping them aligned, and
  // the total is recomputed. A current row out of range changes nothing.
  if (lines_.count() >= 2) {
    const int r = FGrid->Row();
    if (r < 0 || r >= lines_.count()) return;
    lines_.remove(r);
    FGrid->RemoveItem(r);
    txtTotal->setText(plat::fmtPurchase(lines_.total()));
    FGrid->setRows(lines_.count());
  } else {
    // With one line or none the grid is emptied, whichever row is current.
    lines_.clear();
    FGrid->Clear();
    FGrid->setRows(0);
    txtTotal->setText(QStringLiteral("0"));
  }
}

void BuyForm::focusAfterEdit() {
  // Goes back to the product picker while entering, or to the grid while an invoice is shown and
  // the pickers are hidden.
  if (ComCate->isVisible() && ComCate->isEnabled())
    ComBar->setFocus();
  else
    FGrid->setFocus();
}

int BuyForm::selectedLine() const {
  const int r = FGrid->Row();
  // Rows past the end of lines_ count as no line: with 3 lines, a Row() of 3 gives -1.
  return r >= 0 && r < lines_.count() ? r : -1;
}

std::optional<BuyLine> BuyForm::lineForEdit(int row) const {
  if (row < 0 || row >= lines_.count()) return std::nullopt;
  return lines_.at(row);
}

void BuyForm::applyEdit(int row, const Entered& quantity, const Entered& unitCost, double openingQuantity,
                        double openingCost) {
  // The opening values are those the editor read when it loaded the line.
  lines_.edit(row, quantity, unitCost, openingQuantity, openingCost);
  renderRow(row);
  txtTotal->setText(plat::fmtMoney(lines_.total()));
}

// ---- Modes ----

void BuyForm::enterEntryMode() {
  cmdCommit->show();
  cmdCommit->raise();
  cmdUpdate->setEnabled(true);
  txtQuantity->setEnabled(true);
  txtPrice->setEnabled(true);
  ComBar->show();
  ComCate->show();
  showMode_ = false;
}

void BuyForm::enterShowMode() {
  // The entry boxes are disabled and the pickers hidden, so nothing is added to a shown invoice,
  // and Edit Inv takes Commit's place.
  cmdCommit->hide();
  txtQuantity->setEnabled(false);
  txtPrice->setEnabled(false);
  cmdEditInv->show();
  cmdEditInv->raise();
  cmdUpdate->setEnabled(false);
  ComBar->hide();
  ComCate->hide();
  showMode_ = true;
}

void BuyForm::proposeNextNumber() {
  // Emptied first, so a bad date or no proposal leaves the box blank.
  txtBuyId->clear();
  const auto d = parseShownDate(txtDate->text());
  if (!d) return;
  if (const auto n = data::nextBuyId(*d)) txtBuyId->setText(QString::number(*n));
}

void BuyForm::clearForm() {
  ComCate->setCurrentIndex(-1);
  txtSupId->setReadOnly(false);
  txtTotal->setText(QStringLiteral("0"));
  ComBar->setCurrentIndex(-1);
  ComBar->setEditText(QString());
  txtSupId->clear();
  txtSupName->clear();
  ListSupId->clear();
  ClearSub();
  proposeNextNumber();
}

void BuyForm::cmdClear_Click() {
  // The screen goes back to entry mode whether or not the user agreed to clear it.
  if (ask(L(QStringLiteral("ลบข้อมูลในแบบฟอร์ม"), QStringLiteral("Clear all values")))) clearForm();
  enterEntryMode();
}

void BuyForm::cmdExit_Click() { unload(); }

// ---- Saving, showing, editing and deleting ----

std::optional<QDate> BuyForm::boxDate() {
  const auto d = parseShownDate(txtDate->text());
  // The message is shown here, so callers only need to stop on nothing.
  if (!d)
    say(L(QStringLiteral("กรุณาใส่วันที่เป็น วัน/เดือน/ปี"), QStringLiteral("Please type the date as dd/mm/yyyy")));
  return d;
}

void BuyForm::showRefusal(const data::InvoiceRefused& r) {
  switch (r.reason) {
    case data::InvoiceRefused::Reason::UnknownSupplier:
      // By design: this one is English whatever the language.
      say(QStringLiteral("Can't Find Supplier Id"));
      return;
    case data::InvoiceRefused::Reason::DuplicateLine:
      say(L(QStringLiteral("สินค้า %1 มีอยู่แล้วในบิลซื้อเลขที่ %2 ของวันที่นี้"),
            QStringLiteral("Product %1 is already on invoice No.%2 of this date"))
              .arg(r.pid, r.buyId));
      return;
    case data::InvoiceRefused::Reason::NoNumber:
      say(L(QStringLiteral("กรุณาใส่เลขที่บิลซื้อ"), QStringLiteral("Please type the invoice number")));
      return;
    case data::InvoiceRefused::Reason::UnknownProduct:
      say(L(QStringLiteral("ไม่พบสินค้า %1"), QStringLiteral("Can't find product %1")).arg(r.pid));
      return;
  }
}

// Runs one write. A refusal or database error is shown and false is returned, so the caller leaves
// the screen as it is for another try.
bool BuyForm::saved(const std::function<void()>& write, const QString& notSaved, const QString& again) {
  try {
    write();
    return true;
  } catch (const data::InvoiceRefused& r) {
    showRefusal(r);
  } catch (const data::DbError& e) {
    // notSavedText builds the message from the error, the lead text, the retry hint and the
    // current language.
    say(data::notSavedText(e, notSaved, again, shell::lang()));
  }
  return false;
}

namespace {
QString invoiceNotSaved() {
  return L(QStringLiteral("บิลซื้อนี้ยังไม่ได้บันทึก: "), QStringLiteral("The purchase invoice was not saved: "));
}
QString pressAgain() {
  return L(QStringLiteral("บิลซื้อยังอยู่บนหน้าจอ โปรดกดปุ่มเดิมอีกครั้ง"),
           QStringLiteral("It stays on the screen; please press the same button again."));
}
}  // namespace

void BuyForm::cmdCommit_Click() {
  if (ask(L(QStringLiteral("จะทำการเก็บข้อมูลหรือไม่"), QStringLiteral("Do you want to save this data")))) {
    const QVector<data::LineToSave> lines = lines_.toSave();
    // The date box is checked only when some line is not saved yet; if every line is already
    // saved, a bad date does not stop the commit.
    const bool writes = std::any_of(lines.begin(), lines.end(), [](const data::LineToSave& l) {
      return l.state != data::LineState::Saved;
    });
    QDate date;
    if (writes) {
      const auto d = boxDate();
      if (!d) return;
      date = *d;
    }
    // Saved lines removed from the grid go from the invoice too, as Edit Inv does it.
    const QStringList removed = lines_.removedLoaded();
    if (!saved(
            [&] {
              // With an invoice shown, its own date and number go along with the box date;
              // otherwise the box date is passed twice and the number is empty.
              data::commitLines(date, shown_ ? shown_->date : date, txtSupId->text(), lines, plat::timeNow(),
                                removed, shown_ ? shown_->buyId : QString());
            },
            invoiceNotSaved(),
            L(QStringLiteral("บิลซื้อยังอยู่บนหน้าจอ โปรดกดเก็บข้อมูลการซื้ออีกครั้ง"),
              QStringLiteral("It stays on the screen; please commit it again."))))
      return;
    // Runs the after-save step: the message, clearing, and the next proposed number.
    Command1_Click();
  }
  // Reached also when the user declines, so the supplier is cleared either way. A failed save
  // returns before this and keeps it.
  ListSupId->clear();
  txtSupId->clear();
  txtSupName->clear();
}

void BuyForm::Command1_Click() {
  say(L(QStringLiteral("ระบบทำการบันทึกเรียบร้อยแล้ว"), QStringLiteral("System complete")));
  txtTotal->setText(QStringLiteral("0"));
  txtSupId->setReadOnly(false);
  ClearSub();
  proposeNextNumber();
}

void BuyForm::cmdShow_Click() {
  // Declining to clear keeps the lines on screen and only switches to show mode.
  if (!ask(L(QStringLiteral("ลบข้อมูลในแบบฟอร์ม"), QStringLiteral("Clear all values")))) {
    enterShowMode();
    return;
  }
  const auto date = boxDate();
  if (!date) return;
  const QString number = txtBuyId->text().trimmed();
  QVector<data::InvoiceLine> lines;
  // A failed read leaves the screen untouched.
  if (!data::tellOnFailure([&] { lines = data::invoiceLines(*date, number); })) return;
  ComCate->setCurrentIndex(-1);
  txtSupId->clear();
  txtSupName->clear();
  FGrid->Clear();
  FGrid->setRows(0);
  lines_.load(lines);
  shown_.reset();
  txtTotal->setText(QStringLiteral("0"));
  // With no lines found, shown_ stays empty and the mode is unchanged.
  if (lines.isEmpty()) return;

  // Any supplier code is shown, also one that is no longer (or never was) in Suppliers.
  const QString sup = lines.front().SupplierID;
  if (!sup.isEmpty()) {
    txtSupId->setText(sup);
    if (const auto s = supplierById(sup)) txtSupName->setText(s->shownName());
  }
  QVector<QStringList> rows;
  for (int i = 0; i < lines_.count(); ++i) rows << lines_.cells(i);
  FGrid->appendRows(rows);
  txtTotal->setText(plat::fmtPurchase(lines_.total()));
  // This key is what Edit Inv and Delete Inv use later instead of the boxes.
  shown_ = data::InvoiceKey{*date, lines.front().BuyId};
  enterShowMode();
}

// With no invoice shown, the lines on screen are taken as the invoice, keyed by the box date and
// the first line's number.
void BuyForm::cmdEditInv_Click() {
  std::optional<data::InvoiceKey> key = shown_;
  if (!key) {
    if (lines_.empty()) {
      say(L(QStringLiteral("ไม่มีบิลซื้อที่จะแก้ไข"), QStringLiteral("There is no invoice to edit")));
      return;
    }
    const auto d = boxDate();
    if (!d) return;
    key = data::InvoiceKey{*d, lines_.at(0).buyId};
  }
  if (!ask(L(QStringLiteral("ต้องการแก้ไขบิลซื้อเลขที่ "), QStringLiteral("Do you want to edit Invoice No.")) +
           key->buyId))
    return;
  const QVector<data::LineToSave> lines = lines_.toSave();
  const QStringList removed = lines_.removedLoaded();
  if (!saved([&] { data::rewriteInvoice(*key, txtSupId->text(), lines, removed, plat::timeNow()); },
             invoiceNotSaved(), pressAgain()))
    return;
  // The after-save step clears the screen. Then Commit goes back on top and adding lines is
  // enabled again.
  Command1_Click();
  cmdEditInv->hide();
  cmdCommit->show();
  cmdCommit->raise();
  cmdUpdate->setEnabled(true);
  showMode_ = false;
  txtSupId->clear();
  txtSupName->clear();
}

void BuyForm::cmdDelInv_Click() {
  std::optional<data::InvoiceKey> key = shown_;
  if (!key) {
    if (lines_.empty()) return;
    const auto d = boxDate();
    if (!d) return;
    const QString number = txtBuyId->text().trimmed();
    // Unlike Edit Inv, the number here comes from the box, and an empty one deletes nothing.
    if (number.isEmpty()) return;
    key = data::InvoiceKey{*d, number};
  }
  if (!ask(L(QStringLiteral("ต้องการลบบิลซื้อเลขที่ "), QStringLiteral("Do you want to delete Invoice No.")) +
           key->buyId))
    return;
  if (!saved([&] { data::deleteInvoice(*key); },
             L(QStringLiteral("บิลซื้อนี้ยังไม่ได้ลบ: "), QStringLiteral("The purchase invoice was not deleted: ")),
             pressAgain()))
    return;
  clearForm();
  enterEntryMode();
}

void BuyForm::cmdDel_Click() {
  const int r = FGrid->Row();
  if (r < 0 || r >= lines_.count()) return;
  // A line whose product no longer exists is only dropped from the grid. Otherwise, after a yes,
  // the grid is emptied and cmdShow_Click reloads it, asking once more before it clears.
  if (!data::productByCode(lines_.at(r).code)) {
    cmdCancel_Click();
    return;
  }
  if (!ask(L(QStringLiteral("ต้องการลบรายการสินค้า"), QStringLiteral("Do you want to remove this transaction"))))
    return;
  FGrid->Clear();
  FGrid->setRows(0);
  lines_.clear();
  cmdDel->setEnabled(false);
  cmdShow_Click();
}

// ---- Keys ----

bool BuyForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    int k = keyAsciiOf(static_cast<QKeyEvent*>(event));
    // A negative code is passed on untouched.
    if (k < 0) return false;
    if (watched == txtQuantity)
      txtQuantity_KeyPress(k);
    else if (watched == txtPrice)
      txtPrice_KeyPress(k);
    else if (watched == txtBuyId)
      txtBuyId_KeyPress(k);
    else if (watched == txtSupId)
      txtSupId_KeyPress(k);
    else if (watched == ComBar || watched == ComBar->lineEdit())
      ComBar_KeyPress(k);
    else if (watched == ListSupId)
      ListSupId_KeyPress(k);
    else if (watched == FGrid)
      FGrid_KeyPress(k);
    else
      return plat::Form::eventFilter(watched, event);
    // A handler that zeroed k used the key, so the event stops here; otherwise the widget still
    // gets it.
    return k == 0;
  }
  // Focus lost to another window or a popup keeps the list open; any other loss hides it and
  // returns to the products.
  if (event->type() == QEvent::FocusOut && watched == ListSupId) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) ListSupId_LostFocus();
  }
  return plat::Form::eventFilter(watched, event);
}

void BuyForm::cmdPrint_Click() {
  // Prints the lines with the number, date and total as they are shown.
  printInvoice(lines_, {txtBuyId->text(), txtDate->text(), txtTotal->text()});
}

}  // namespace purchase
