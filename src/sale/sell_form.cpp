/*
 * Builds the touch picker from a static layout table, looks up each control by name into the
 * public pointers, styles the controls and wires every button to its handler. Form_Load fills
 * strip_ with the categories and shows the first slot's products. The category buttons and the
 * Back/Next arrows page strip_, and the product buttons and Up/Down page products_; each change is
 * redrawn through showStrip or showProducts, which store a code in each button's Tag property.
 * Choosing a product sets nameTag_, fills the quantity box and reads the stock through
 * cmdChk_Click. The keypad and keyboard then edit the quantity, and OK reads the stock again and
 * runs checkPick before handing the pick to the sale screen.
 */
#include "sale/sell_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

#include "data/categories.h"
#include "data/tell_failure.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/numtext.h"
#include "platform/units.h"
#include "sale/char_filter.h"
#include "sale/entry.h"
#include "sale/handoff.h"
#include "sale/main_form.h"
#include "sale/windows.h"
#include "shell/form_style.h"
#include "shell/lang.h"

namespace sale {

using plat::ui::Control;
using plat::ui::Kind;

namespace {

// The keypad: digit, left, top (inside Frame3); 975 x 735 each.
struct KeypadKey {
  // digit is both the caption and the number in the control's name "cmdNum(d)". left and top are
  // in the same design units as every other rectangle in the layout.
  int digit, left, top;
};
// Laid out in phone-keypad rows, with 0 alone under 7. The table's order does not matter, because
// the constructor finds each key by the digit in its name.
constexpr KeypadKey kKeypad[] = {{7, 240, 3000},  {8, 1320, 3000}, {9, 2400, 3000}, {4, 240, 3840},
                                 {5, 1320, 3840}, {6, 2400, 3840}, {1, 240, 4680},  {2, 1320, 4680},
                                 {3, 2400, 4680}, {0, 240, 5520}};

// The category strip's buttons, inside Frame1.
constexpr int kMenuLeft[] = {600, 1800, 3000, 4200};

// The picker's controls: the category strip in Frame1, the 24 product buttons in Frame2, the
// chosen product, its quantity and the keypad in Frame3.
const QVector<Control>& pickerLayout() {
  // The lambda runs once, on the first call, and every later call returns the same vector.
  static const QVector<Control> rows = [] {
    QVector<Control> v;
    v.push_back({"Frame1", Kind::Panel, {240, 240, 6015, 1215}});
    v.push_back({"cmdBack", Kind::Button, {240, 240, 375, 735}, "<", "", "Frame1"});
    // Exactly four category buttons, one per kMenuLeft entry. showStrip indexes cmdMenu up to
    // CategoryStrip::kShown, so that count must not be more than four.
    for (int i = 0; i < 4; ++i)
      v.push_back({QStringLiteral("cmdMenu(%1)").arg(i),
                   Kind::Button,
                   {kMenuLeft[i], 240, 1215, 735},
                   "",
                   "",
                   "Frame1"});
    v.push_back({"cmdNext", Kind::Button, {5400, 240, 375, 735}, ">", "", "Frame1"});

    v.push_back({"Frame2", Kind::Panel, {240, 1320, 6015, 5415}});
    // Fills a four-column grid row by row. For example, i = 13 gives row 3 and column 1, so the
    // button's rectangle starts at left 240 + 1320 = 1560 and top 360 + 2520 = 2880.
    for (int i = 0; i < ProductWindow::kButtons; ++i) {
      const int row = i / 4;
      const int col = i % 4;
      v.push_back({QStringLiteral("cmdPro(%1)").arg(i),
                   Kind::Button,
                   {240 + 1320 * col, 360 + 840 * row, 1335, 615},
                   "",
                   "",
                   "Frame2"});
    }
    // Down and Up sit in the grid's margin, to the right of the fourth column.
    v.push_back({"cmdUp", Kind::PictureButton, {5520, 360, 255, 255}, "", "", "Frame2"});
    // Its top of 4920 puts it level with the grid's lower rows, opposite cmdUp at the top.
    v.push_back({"cmdDown", Kind::PictureButton, {5520, 4920, 255, 255}, "", "", "Frame2"});

    v.push_back({"Frame3", Kind::Panel, {6480, 240, 4815, 6495}});
    v.push_back({"lblPName", Kind::Label, {240, 840, 1485, 240}, "Product Name", "ชื่อสินค้า", "Frame3"});
    v.push_back({"txtName", Kind::Box, {240, 1200, 3135, 495}, "", "", "Frame3"});
    v.push_back({"cmdClose", Kind::Button, {3480, 1200, 1095, 2535}, "Close", "ปิด", "Frame3"});
    v.push_back(
        {"lblStock", Kind::Label, {240, 1920, 1740, 240}, "Quantity in Stock", "จำนวนสินค้าในคลัง", "Frame3"});
    v.push_back({"txtStock", Kind::Box, {2280, 1800, 1095, 495}, "", "", "Frame3"});
    v.push_back({"cmdChk", Kind::Button, {3480, 1800, 1095, 1335}, "Check", "ตรวจสอบ", "Frame3"});
    v.push_back({"lblQuantity", Kind::Label, {240, 2520, 855, 240}, "Quantity", "จำนวน", "Frame3"});
    v.push_back({"txtQ", Kind::Box, {1320, 2400, 2055, 495}, "", "", "Frame3"});
    for (const KeypadKey& k : kKeypad)
      v.push_back({QStringLiteral("cmdNum(%1)").arg(k.digit),
                   Kind::Button,
                   {k.left, k.top, 975, 735},
                   QString::number(k.digit),
                   "",
                   "Frame3"});
    v.push_back({"cmdClear", Kind::Button, {1320, 5520, 2055, 735}, "Clear", "ลบข้อมูล", "Frame3"});
    v.push_back({"cmdOk", Kind::Button, {3480, 3840, 1095, 2415}, "Ok", "ตกลง", "Frame3"});
    return v;
  }();
  return rows;
}

// These are told only in Thai, whatever the language setting. kNotEnough goes with
// PickCheck::NotEnough, kReorder with the reorder warning, and kNoQuantity with
// PickCheck::NoQuantity.
const char* const kNotEnough = "สินค้าไม่พอ";
const char* const kReorder = "จำนวนสินค้าในคลังถึงจุดสั่งซื้อ";
const char* const kNoQuantity = "กรุณาใส่จำนวนสินค้า";

// The literals are UTF-8, so they are decoded with fromUtf8 before being shown.
void tell(const char* thai) { plat::dialogs().message(QString::fromUtf8(thai)); }

}  // namespace

// controls_.build must run before any get, and every pointer must be filled before the styling and
// the connect calls below use it.
SellForm::SellForm(QWidget* parent) : plat::Form(parent) {
  shell::dressForm(this);
  setWindowTitle(QStringLiteral("Menu"));

  controls_.build(this, pickerLayout());
  const auto button = [this](const QString& name) { return controls_.get<QPushButton>(name); };
  const auto box = [this](const QString& name) { return controls_.get<QLineEdit>(name); };
  Frame1 = controls_.get<QFrame>(QStringLiteral("Frame1"));
  Frame2 = controls_.get<QFrame>(QStringLiteral("Frame2"));
  Frame3 = controls_.get<QFrame>(QStringLiteral("Frame3"));
  cmdBack = button(QStringLiteral("cmdBack"));
  for (int i = 0; i < 4; ++i) cmdMenu.push_back(button(QStringLiteral("cmdMenu(%1)").arg(i)));
  cmdNext = button(QStringLiteral("cmdNext"));
  for (int i = 0; i < ProductWindow::kButtons; ++i)
    cmdPro.push_back(button(QStringLiteral("cmdPro(%1)").arg(i)));
  cmdUp = button(QStringLiteral("cmdUp"));
  cmdDown = button(QStringLiteral("cmdDown"));
  lblPName = controls_.get<QLabel>(QStringLiteral("lblPName"));
  txtName = box(QStringLiteral("txtName"));
  cmdClose = button(QStringLiteral("cmdClose"));
  lblStock = controls_.get<QLabel>(QStringLiteral("lblStock"));
  txtStock = box(QStringLiteral("txtStock"));
  cmdChk = button(QStringLiteral("cmdChk"));
  lblQuantity = controls_.get<QLabel>(QStringLiteral("lblQuantity"));
  txtQ = box(QStringLiteral("txtQ"));
  // Sizing the vector first and filling it by digit makes cmdNum[d] the button captioned d,
  // whatever order kKeypad lists the keys in.
  cmdNum.resize(10);
  for (int d = 0; d < 10; ++d) cmdNum[d] = button(QStringLiteral("cmdNum(%1)").arg(d));
  cmdClear = button(QStringLiteral("cmdClear"));
  cmdOk = button(QStringLiteral("cmdOk"));

  // Every button gets the caption font first. The arrow and keypad fonts are set afterwards so
  // that they override it.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setFont(plat::captionFont());
  const QFont arrows = plat::captionFont(24, true);
  for (QPushButton* b : {cmdBack, cmdNext}) {
    b->setFont(arrows);
    // The arrow is drawn inside its narrow button at this size, though its advance is wider.
    b->setProperty("captionFontKept", true);
  }
  plat::ui::setPicture(cmdUp, QStyle::SP_ArrowUp);
  plat::ui::setPicture(cmdDown, QStyle::SP_ArrowDown);
  const QFont keypad = plat::captionFont(14.25, true);
  for (QPushButton* b : cmdNum) b->setFont(keypad);
  for (QLabel* l : {lblPName, lblStock, lblQuantity}) {
    shell::whiteText(l);
    l->setFont(plat::captionFont(8.25, true));
  }
  // The three boxes take the application's tooltip base colour as their background and a 12-point
  // font.
  for (QLineEdit* b : {txtName, txtStock, txtQ}) {
    QPalette p = b->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    b->setPalette(p);
    QFont f = b->font();
    f.setPointSize(12);
    b->setFont(f);
  }
  // Only cmdPro_Click writes the name box.
  txtName->setReadOnly(true);
  // By design: Check is never shown; the product buttons and OK run its procedure.
  cmdChk->hide();
  // The quantity box accepts only the characters in digitChars. It is given its English and Thai
  // names.
  filterChars(txtQ, digitChars(), plat::TextShape::Any,
              {QStringLiteral("Quantity"), QStringLiteral("จำนวน")});

  // Each frame paints its own background in the form's palette.
  for (QFrame* f : {Frame1, Frame2, Frame3}) {
    f->setAutoFillBackground(true);
    f->setPalette(palette());
  }

  // Each lambda captures its own index, so one handler serves every button in the group.
  for (int i = 0; i < 4; ++i)
    connect(cmdMenu[i], &QPushButton::clicked, this, [this, i] { cmdMenu_Click(i); });
  for (int i = 0; i < ProductWindow::kButtons; ++i)
    connect(cmdPro[i], &QPushButton::clicked, this, [this, i] { cmdPro_Click(i); });
  for (int d = 0; d < 10; ++d)
    connect(cmdNum[d], &QPushButton::clicked, this, [this, d] { cmdNum_Click(d); });
  connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
  connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
  connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
  connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  // The key arrives by reference: txtQ_KeyPress sets it to 0 to drop it.
  plat::onKeyPress(txtQ, [this](int& k) { txtQ_KeyPress(k); });
  // Watched so that a click on the stock box moves the focus instead (see eventFilter).
  txtStock->installEventFilter(this);
}

// The language is applied before anything is shown. A failure to load the categories is told by
// tellOnFailure, and the strip and the first slot's products are still shown afterwards.
void SellForm::Form_Load() {
  if (shell::thai()) setWindowTitle(QStringLiteral("เลือก"));
  controls_.setLanguage(shell::lang());
  data::tellOnFailure([this] { strip_.load(data::allCategories()); });
  showStrip();
  PButton(strip_.slot(0).code);
}

// Each button's caption is the category name and its Tag is the code, which cmdMenu_Click reads
// back. The arrows are enabled by the strip's own position.
void SellForm::showStrip() {
  for (int i = 0; i < CategoryStrip::kShown; ++i) {
    const PickItem c = strip_.slot(i);
    cmdMenu[i]->setText(c.name);
    cmdMenu[i]->setProperty("Tag", c.code);
  }
  cmdBack->setEnabled(strip_.backEnabled());
  cmdNext->setEnabled(strip_.nextEnabled());
  plat::fitCaptions(this);  // a long category name is drawn smaller, not cut
  for (QPushButton* b : cmdMenu) plat::elideCaption(b);
}

// Tag carries the product code and Name the full name. cmdPro_Click reads both, never the caption.
void SellForm::showProducts() {
  for (int i = 0; i < ProductWindow::kButtons; ++i) {
    const PickItem p = products_.button(i);
    cmdPro[i]->setText(p.name);
    cmdPro[i]->setProperty("Tag", p.code);
    cmdPro[i]->setProperty("Name", p.name);
  }
  cmdUp->setEnabled(products_.upEnabled());
  cmdDown->setEnabled(products_.downEnabled());
  plat::fitCaptions(this);  // a long product name is drawn smaller, not cut
  for (QPushButton* b : cmdPro) plat::elideCaption(b);
}

void SellForm::PButton(const QString& cid) {
  // If show fails, products_ becomes a default ProductWindow, so the buttons are drawn from that
  // rather than from whatever show left behind.
  if (!data::tellOnFailure([&] { products_.show(cid); })) products_ = ProductWindow();
  showProducts();
}

// An empty Tag makes cmdPro_Click ignore the button until PButton fills it again.
void SellForm::ClearB() {
  for (QPushButton* b : cmdPro) {
    b->setText(QString());
    b->setProperty("Tag", QString());
    b->setProperty("Name", QString());
  }
}

// The grid is emptied first, so a PButton that fails does not leave the previous category's
// products clickable.
void SellForm::cmdMenu_Click(int index) {
  ClearB();
  PButton(cmdMenu[index]->property("Tag").toString());
}

// Redrawing also updates whether Back and Next are enabled at the new position.
void SellForm::cmdNext_Click() {
  strip_.next();
  showStrip();
}

void SellForm::cmdBack_Click() {
  strip_.back();
  showStrip();
}

void SellForm::cmdDown_Click() {
  // The grid is redrawn only when the move succeeded.
  if (data::tellOnFailure([this] { products_.down(); })) showProducts();
}

void SellForm::cmdUp_Click() {
  if (data::tellOnFailure([this] { products_.up(); })) showProducts();
}

// For example, choosing product A shows "1". Choosing A again while the box shows "3" gives
// leadingNumber 3 + 1, so the box shows "4". stock_ is zeroed first, so a failed stock read leaves
// 0.
void SellForm::cmdPro_Click(int index) {
  const QString code = cmdPro[index]->property("Tag").toString();
  if (code.isEmpty()) return;  // a button without a product
  stock_ = 0;
  txtStock->clear();
  txtName->setText(cmdPro[index]->property("Name").toString());
  // nameTag_ must be set before cmdChk_Click, which reads the stock of nameTag_.
  nameTag_ = code;
  if (code == lastPid_) {
    txtQ->setText(plat::plainNumber(plat::leadingNumber(txtQ->text()) + 1));
    txtQ->setFocus();
  } else {
    txtQ->setText(QStringLiteral("1"));
  }
  txtQ->selectAll();
  lastPid_ = code;
  // Its result is ignored here. If the read fails, the stock box stays empty and stock_ stays 0.
  cmdChk_Click();
  // Set last, so that the next keypad digit replaces the selected quantity instead of being
  // appended to it.
  qtyReplace_ = true;
}

// stockTag_ changes only on a successful read, so a failed read keeps the previous product's
// reorder point. The focus returns to the quantity box either way.
bool SellForm::cmdChk_Click() {
  std::optional<StockOnHand> s;
  data::tellOnFailure([&] { s = stockOnHand(nameTag_); });
  if (s) {
    showStock(s->quantity);
    stockTag_ = s->reorderPoint;
  }
  txtQ->setFocus();
  return s.has_value();
}

// Keeps stock_ and the stock box in step. checkPick uses stock_, not the box's text.
void SellForm::showStock(double stock) {
  stock_ = stock;
  txtStock->setText(plat::plainNumber(stock));
}

// For example, after a choice the box shows "1" and qtyReplace_ is true. Pressing 5 gives "5" and
// clears the flag, and pressing 2 then gives "52".
void SellForm::cmdNum_Click(int index) {
  // The first digit after a choice replaces the quantity; later ones are appended.
  const QString digit = QString::number(index);
  // A lone "0" is always replaced, and qtyReplace_ is left as it is.
  if (txtQ->text() == QLatin1String("0")) {
    txtQ->setText(digit);
  } else if (!qtyReplace_) {
    txtQ->setText(txtQ->text() + digit);
  } else {
    txtQ->setText(digit);
    qtyReplace_ = false;
  }
}

// qtyReplace_ is not touched, so after a clear the next digit lands in an empty box either way.
void SellForm::cmdClear_Click() {
  txtQ->clear();
  txtQ->setFocus();
}

// Setting the key to 0 discards it. An Enter that keyPasses lets through is consumed too, and
// moves the focus to OK without pressing it.
void SellForm::txtQ_KeyPress(int& keyAscii) {
  if (!keyPasses(keyAscii, digitChars())) {
    keyAscii = 0;
  } else if (keyAscii == plat::Enter) {
    keyAscii = 0;
    cmdOk->setFocus();
  }
}

void SellForm::txtStock_Click() { txtQ->setFocus(); }

// Nothing is checked unless both a product name and its code are present.
void SellForm::cmdOk_Click() {
  if (!txtName->text().isEmpty() && !nameTag_.isEmpty()) {
    // The stock as it is now: a product gone since it was chosen has none.
    if (!cmdChk_Click()) showStock(0);
    // checkPick decides the outcome from the freshly read stock, the typed text and the reorder
    // point.
    const PickCheck c = checkPick(stock_, txtQ->text(), stockTag_);
    // TooMany returns early, leaving the picker as it is with the quantity selected for retyping.
    if (c.outcome == PickCheck::TooMany) {
      plat::dialogs().message(quantityBoundMessage(QuantityBound::AboveCeiling));
      txtQ->selectAll();
      return;
    }
    if (c.outcome == PickCheck::NotEnough) {
      tell(kNotEnough);
    } else {
      if (c.reorderWarning) tell(kReorder);
      if (c.outcome == PickCheck::NoQuantity) {
        tell(kNoQuantity);
      } else {
        // After the hand-off, the quantity is cleared and the picker is hidden before the sale
        // screen is enabled.
        handOffPick(nameTag_, c.quantity);
        txtQ->clear();
        hide();
        if (MainForm* f = saleScreen()) {
          f->setEnabled(true);
          // Enabling the screen enters the pick; a screen that was enabled already takes it now.
          if (pick().pending) f->Form_Activate();
        }
      }
    }
  }
  // Reached on every path except TooMany, including when no product was chosen. A picker hidden
  // after a hand-off comes back in front here.
  show();
  raise();
  activateWindow();
}

// The picker is unloaded first, and then the sale screen is maximized.
void SellForm::cmdClose_Click() {
  unload();
  maximizeSaleScreen();
}

// Returning true swallows the press, so the stock box never takes it, and the focus goes to the
// quantity box.
bool SellForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched == txtStock) {
    txtStock_Click();
    return true;
  }
  return plat::Form::eventFilter(watched, event);
}

}  // namespace sale
