/*
 * Edits one line of the sale screen's current sale. The dialog shows the selected line's quantity
 * and price, and OK either applies new values or refuses with a message. checkLineEdit does all
 * the validation without touching any widget, in a fixed order: quantity form, quantity bound,
 * price form, price ceiling, then stock. It returns only the first refusal it finds. cmdOK_Click
 * reads the line again through MainForm::lineForEdit and hands accepted values to
 * MainForm::applyEdit, while cmdRemove_Click removes the line through the sale screen. Both
 * buttons unload the dialog, except a refused OK, which keeps it open with the bad box selected.
 */
#include "sale/line_editor.h"

#include "platform/ceilings.h"
#include "platform/dialogs.h"
#include "platform/units.h"
#include "sale/char_filter.h"
#include "sale/entry.h"
#include "sale/main_form.h"
#include "sale/windows.h"
#include "shell/ceiling_message.h"
#include "shell/form_style.h"
#include "shell/lang.h"

namespace sale {

using plat::ui::Kind;
using shell::L;

namespace {

// The characters the price box lets through: digits and the point. priceOf still rejects a second
// point, or a text with no digit.
const QString& priceChars() {
  static const QString s = QStringLiteral("0123456789.");
  return s;
}

// True only for a non-empty run of ASCII 0-9. So "", "1.5" and " 12" fail, and "007" passes.
bool allDigits(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Digits with at most one point, and a digit at least.
std::optional<double> priceOf(const QString& t) {
  // The first point is skipped; points++ sends any later point to the refusal. So "12.5" gives
  // 12.5, and "1.2.5" gives nothing.
  int points = 0;
  int digits = 0;
  for (QChar c : t) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      ++digits;
    else if (c == QLatin1Char('.') && points++ == 0)
      continue;
    else
      return std::nullopt;
  }
  // A lone point or an empty text counts no digit and is refused here.
  if (digits == 0) return std::nullopt;
  return QString(t).toDouble();
}

// By design: the quantity's English caption is spelled "Quanity".
const QVector<plat::ui::Control> kControls = {
    {"lblQ", Kind::Label, {120, 240, 795, 240}, "Quanity", "จำนวน"},
    {"txtQuantity", Kind::Box, {1080, 240, 1575, 375}},
    {"lblPrice", Kind::Label, {2880, 240, 555, 240}, "Price", "ราคา"},
    {"txtPrice", Kind::Box, {3600, 240, 1575, 375}},
    {"cmdOK", Kind::Button, {5400, 120, 1215, 615}, "OK", "ตกลง"},
    {"cmdRemove", Kind::Button, {6840, 120, 1215, 615}, "Remove", "ลบรายการ"},
};

}  // namespace

// The quantity is checked before the price, so with both boxes wrong only the quantity is refused.
// On every refusal except Stock, quantity and price stay 0.
LineEditCheck checkLineEdit(const QString& quantityText, const QString& priceText, double stock) {
  LineEditCheck c;
  if (!allDigits(quantityText)) {
    c.refusal = LineEditRefusal::Quantity;
    return c;
  }
  // Only all-digit text reaches here, and the value is held against the quantity's bounds before
  // it is narrowed to int below.
  const qlonglong q = digitsValue(quantityText);
  if (quantityBound(static_cast<double>(q)) != QuantityBound::Within) {
    c.refusal = LineEditRefusal::QuantityTooBig;
    return c;
  }
  const std::optional<double> price = priceOf(priceText);
  if (!price) {
    c.refusal = LineEditRefusal::Price;
    return c;
  }
  if (plat::aboveCeiling(*price, plat::Ceiling::Money)) {
    c.refusal = LineEditRefusal::PriceTooBig;
    return c;
  }
  // These are filled before the stock test, so a Stock refusal still carries the parsed values;
  // the caller uses them only when the refusal is None. Example: stock 5, quantity "7" and price
  // "20" give Stock with 7 and 20.
  c.quantity = static_cast<int>(q);
  c.price = *price;
  // The new quantity is compared with the whole stock on hand.
  if (stock - c.quantity < 0) c.refusal = LineEditRefusal::Stock;
  return c;
}

MEditPriceQ::MEditPriceQ(QWidget* parent) : shell::LineEditForm(parent) {
  // A one-line dialog: a caption and a close box, nothing to minimise or maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  shell::dressForm(this);

  build(kControls, QStringLiteral("cmdOK"));
  cmdOK = controls_.get<QPushButton>(QStringLiteral("cmdOK"));
  for (QLabel* l : {lblQ, lblPrice}) {
    shell::whiteText(l);
    l->setFont(plat::captionFont(8.25, true));
  }
  for (QLineEdit* b : {txtQuantity, txtPrice}) {
    QPalette p = b->palette();
    p.setColor(QPalette::Base, Qt::white);
    b->setPalette(p);
  }
  // Each box's filter takes only its own character set, but the shape of the text is judged again
  // by checkLineEdit on OK.
  filterChars(txtQuantity, digitChars(), plat::TextShape::Any,
              {QStringLiteral("Quantity"), QStringLiteral("จำนวน")});
  filterChars(txtPrice, priceChars(), plat::TextShape::Any,
              {QStringLiteral("Price"), QStringLiteral("ราคา")});
  // Tab runs quantity, price, OK, Remove.
  controls_.setTabOrder({QStringLiteral("txtQuantity"), QStringLiteral("txtPrice"), QStringLiteral("cmdOK"),
                         QStringLiteral("cmdRemove")});
}

// Also -1 when there is no sale screen, and lineForEdit refuses -1.
int MEditPriceQ::currentLine() const {
  const MainForm* f = saleScreen();
  return f ? f->selectedLine() : -1;
}

// Nothing is filled when the screen or the line is gone, so the boxes keep their earlier text. The
// quantity and price arrive as the grid's own cell text.
void MEditPriceQ::loadLine() {
  if (const MainForm* f = saleScreen()) {
    if (const std::optional<LineForEdit> line = f->lineForEdit(currentLine())) {
      txtQuantity->setText(line->quantity);
      txtPrice->setText(line->price);
    }
  }
}

// 8055 is cmdRemove's left edge 6840 plus its width 1215; 735 is cmdOK's top 120 plus its height
// 615.
QSize MEditPriceQ::minimumSizeHint() const {
  // The buttons reach 735 twips down; the window keeps a margin of 120 below and to the right.
  return QSize(plat::twipsToPx(8055 + 120), plat::twipsToPx(735 + 120));
}

void MEditPriceQ::Form_Unload() { maximizeSaleScreen(); }

// Focus returns to the quantity box unless the price was refused. None returns before any message
// or focus change.
void MEditPriceQ::refuse(LineEditRefusal why) {
  QLineEdit* box = txtQuantity;
  switch (why) {
    case LineEditRefusal::Quantity:
      plat::dialogs().message(L(QStringLiteral("กรุณาใส่จำนวนเป็นตัวเลข"),
                                QStringLiteral("Please type the quantity as a whole number")));
      break;
    case LineEditRefusal::QuantityTooBig:
      plat::dialogs().message(quantityBoundMessage(QuantityBound::AboveCeiling));
      break;
    case LineEditRefusal::Price:
      plat::dialogs().message(
          L(QStringLiteral("กรุณาใส่ราคาเป็นตัวเลข"), QStringLiteral("Please type the price as a number")));
      box = txtPrice;
      break;
    case LineEditRefusal::PriceTooBig:
      plat::dialogs().message(
          shell::overCeilingMessage(QStringLiteral("ราคา"), QStringLiteral("Price"), plat::Ceiling::Money));
      box = txtPrice;
      break;
    case LineEditRefusal::Stock:
      // This message is shown in Thai whatever the language setting.
      plat::dialogs().message(QStringLiteral("สินค้าในคลังมีไม่พอ"));
      break;
    case LineEditRefusal::None:
      return;
  }
  box->setFocus();
  box->selectAll();
}

// The line is read again at OK, so if the sale screen or the row went away while the dialog was
// open, it closes with nothing changed. The stock compared is the one FGrid_Click stored when the
// editor opened.
void MEditPriceQ::cmdOK_Click() {
  MainForm* f = saleScreen();
  const int r = currentLine();
  const std::optional<LineForEdit> line = f ? f->lineForEdit(r) : std::nullopt;
  if (!line) {
    unload();
    return;
  }
  const LineEditCheck c = checkLineEdit(txtQuantity->text(), txtPrice->text(), line->stock);
  if (c.refusal != LineEditRefusal::None) {
    refuse(c.refusal);
    return;
  }
  f->applyEdit(r, c.quantity, c.price);
  unload();
}

// cmdCancel_Click removes the grid's current row, and DisplayDel then sends the total without it.
// With no selected line, the dialog just closes.
void MEditPriceQ::cmdRemove_Click() {
  MainForm* f = saleScreen();
  if (f && currentLine() >= 0) {
    f->cmdCancel_Click();
    f->DisplayDel();
  }
  unload();
}

}  // namespace sale
