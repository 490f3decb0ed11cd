/*
 * Makes line edits take only numbers: whole numbers for a quantity and decimals for a price. Each
 * kind has its own characters, box name and ceiling. The filter, the key test and the text check
 * all use the same character set. refusedAboveCeiling tells the user when a value is too large and
 * sends them back to the box.
 */
#include "purchase/numeric_box.h"

#include "platform/char_filter.h"
#include "platform/dialogs.h"
#include "shell/ceiling_message.h"

namespace purchase {

namespace {
// Static strings, so the returned reference outlives the call.
const QString& charsOf(NumberKind kind) {
  static const QString whole = QStringLiteral("0123456789");
  static const QString decimal = QStringLiteral("0123456789.");
  return kind == NumberKind::Whole ? whole : decimal;
}
}  // namespace

void makeNumeric(QLineEdit* box, NumberKind kind) {
  plat::filterChars(box, charsOf(kind), plat::TextShape::Number,
                    kind == NumberKind::Whole
                        ? plat::BoxName{QStringLiteral("Quantity"), QStringLiteral("จำนวน")}
                        : plat::BoxName{QStringLiteral("Price"), QStringLiteral("ราคา")});
}

bool isCompleteNumber(const QString& text, NumberKind kind) {
  return plat::CharFilter::check(text, charsOf(kind), plat::TextShape::Number) == QValidator::Acceptable;
}

bool keyAllowed(int keyAscii, NumberKind kind) { return plat::keyPasses(keyAscii, charsOf(kind)); }

plat::Ceiling ceilingOf(NumberKind kind) {
  return kind == NumberKind::Whole ? plat::Ceiling::Quantity : plat::Ceiling::Money;
}

bool refusedAboveCeiling(QLineEdit* box, NumberKind kind) {
  if (!plat::textAboveCeiling(box->text(), ceilingOf(kind))) return false;
  // The caller stops when this returns true: the message has been shown, and the box has the focus
  // with its text selected for retyping.
  plat::dialogs().message(
      kind == NumberKind::Whole
          ? shell::overCeilingMessage(QStringLiteral("จำนวน"), QStringLiteral("Quantity"),
                                      plat::Ceiling::Quantity)
          : shell::overCeilingMessage(QStringLiteral("ราคา"), QStringLiteral("Price"), plat::Ceiling::Money));
  box->setFocus();
  box->selectAll();
  return true;
}

}  // namespace purchase
