/*
 * Parses and checks what is typed into the sale screen's code box. parseCodeEntry splits an
 * optional whole-number prefix before the first "*" from the product code, and refuses prefixes
 * that are no whole number or fall outside quantityBound. prefixBound repeats the same split so
 * that the caller can tell an out-of-bounds prefix apart and show quantityBoundMessage. The other
 * functions are separate rules used during entry: the hot-key numbering, the price level, the
 * stock and merge tests, and LIKE escaping.
 */
#include "sale/entry.h"

#include <QHash>
#include <limits>

#include "platform/ceilings.h"
#include "platform/numtext.h"
#include "shell/ceiling_message.h"

namespace sale {

namespace {

// A prefix as a whole number: an optional sign and ASCII digits. nullopt when it is none; a number
// too long to count is given as the largest of its sign, past every quantity either way.
std::optional<qlonglong> wholeOf(const QString& prefix) {
  // " -12" is trimmed by the caller to "-12" and gives -12; a prefix of twenty nines does not fit
  // toLongLong and gives the largest qlonglong.
  int i = 0;
  const bool minus = i < prefix.size() && prefix[i] == QLatin1Char('-');
  if (i < prefix.size() && (minus || prefix[i] == QLatin1Char('+'))) ++i;
  // An empty prefix or a lone sign has no digits.
  if (i == prefix.size()) return std::nullopt;
  for (int j = i; j < prefix.size(); ++j)
    if (!prefix[j].isDigit() || prefix[j].unicode() > 127) return std::nullopt;
  bool ok = false;
  const qlonglong n = prefix.toLongLong(&ok);
  if (ok) return n;
  return minus ? std::numeric_limits<qlonglong>::min() : std::numeric_limits<qlonglong>::max();
}

// The quantity prefix of a box text: where its first "*" stands and the text before it as a whole
// number (nullopt when it is none).
struct Prefix {
  qsizetype star;
  std::optional<qlonglong> number;
};

// The prefix, when the text has a "*".
std::optional<Prefix> prefixOf(const QString& text) {
  // Only the first "*" splits: "2*3*x" gives the prefix 2 and the code "3*x".
  const qsizetype star = text.indexOf(QLatin1Char('*'));
  if (star < 0) return std::nullopt;
  return Prefix{star, wholeOf(text.left(star).trimmed())};
}

}  // namespace

std::optional<CodeEntry> parseCodeEntry(const QString& text) {
  CodeEntry e;
  const std::optional<Prefix> prefix = prefixOf(text);
  if (!prefix) {
    e.code = text;
    return e;
  }
  const std::optional<qlonglong> n = prefix->number;
  // A prefix past the bounds is refused here too; the caller uses prefixBound to learn which bound
  // was passed.
  if (!n || quantityBound(static_cast<double>(*n)) != QuantityBound::Within) return std::nullopt;
  e.hasPrefix = true;
  e.quantity = static_cast<int>(*n);
  e.code = text.mid(prefix->star + 1);
  return e;
}

QuantityBound quantityBound(double quantity) {
  // Negative quantities are checked against the floor, all others against the ceiling; 0 is
  // Within.
  if (quantity < 0)
    return plat::belowFloor(quantity, plat::Ceiling::Quantity) ? QuantityBound::BelowFloor
                                                               : QuantityBound::Within;
  return plat::aboveCeiling(quantity, plat::Ceiling::Quantity) ? QuantityBound::AboveCeiling
                                                               : QuantityBound::Within;
}

std::optional<QuantityBound> prefixBound(const QString& text) {
  const std::optional<Prefix> prefix = prefixOf(text);
  if (!prefix || !prefix->number) return std::nullopt;
  return quantityBound(static_cast<double>(*prefix->number));
}

QString quantityBoundMessage(QuantityBound bound) {
  // The sale screen, the picker and the line editor all caption the quantity so.
  const QString thai = QStringLiteral("จำนวน");
  const QString english = QStringLiteral("Quantity");
  switch (bound) {
    case QuantityBound::AboveCeiling:
      return shell::overCeilingMessage(thai, english, plat::Ceiling::Quantity);
    case QuantityBound::BelowFloor:
      return shell::underFloorMessage(thai, english, plat::Ceiling::Quantity);
    case QuantityBound::Within:
      break;
  }
  return {};
}

qlonglong digitsValue(const QString& digits) {
  qsizetype first = 0;
  while (first < digits.size() && digits[first] == QLatin1Char('0')) ++first;
  const QString significant = digits.mid(first);
  // "000123" gives 123 and an empty text gives 0. More than nine significant digits give 99999, so
  // the number can never overflow.
  return significant.size() > 9 ? 99999 : significant.toLongLong();
}

int entryQuantity(const CodeEntry& e, int pending) {
  // A prefix of 0, as in "0*4711", still gives the line a quantity of 1.
  if (e.hasPrefix) return e.quantity != 0 ? e.quantity : 1;
  return pending;
}

int hotKeyId(int keyAscii) {
  // The map is built once. Each of the 34 unshifted keys gets 1 to 34 and its shifted key 34 more:
  // "q" is 1, "Q" is 35, "/" is 34, "?" is 68.
  static const QHash<int, int> map = [] {
    QHash<int, int> m;
    const char* unshifted = "qwertyuiop[]\\asdfghjkl;'zxcvbnm,./";
    const char* shifted = "QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
    for (int i = 0; i < 34; ++i) {
      m.insert(static_cast<unsigned char>(unshifted[i]), i + 1);
      m.insert(static_cast<unsigned char>(shifted[i]), i + 35);
    }
    return m;
  }();
  return map.value(keyAscii, 0);
}

double unitPriceForLevel(const data::Product& p, const QString& levelText) {
  const std::optional<double> level = plat::parseNumber(levelText);
  if (!level) return p.Price;
  if (*level == 2) return p.Price1;
  if (*level == 3) return p.Price2;
  return p.Price;
}

StockVerdict checkEntry(double stock, double quantity, double reorderPoint) {
  // Written as a negated >= so that a NaN result also counts as out of order.
  if (!(stock - quantity >= 0)) return StockVerdict::OutOfOrder;
  // Stock 10, quantity 4, re-order point 6: 6 <= 6 gives ReorderPoint.
  if (stock - quantity <= reorderPoint) return StockVerdict::ReorderPoint;
  return StockVerdict::Ok;
}

bool mergeAllowed(double stock, double lineQuantity, double quantity) {
  // Stock 5 with 3 on the line: adding 3 leaves -1 and is refused, adding 2.5 leaves -0.5 and is
  // allowed.
  return stock - lineQuantity - quantity > -1;
}

QuantityBound mergedBound(double lineQuantity, double quantity) {
  return quantityBound(lineQuantity + quantity);
}

// "50%_off" becomes "50\%\_off"; the LIKE has to name "\" as its ESCAPE character for these
// escapes to take effect.
QString likeLiteral(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

}  // namespace sale
