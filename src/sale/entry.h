#pragma once
// The rules of product entry in the code box, kept apart from the window: the quantity prefix,
// the hot-key numbering, the price level and the stock tests.
#include <QString>
#include <optional>

#include "data/products.h"

namespace sale {

// The code box text at Enter: an optional quantity prefix ("3*4711") and the code after it.
struct CodeEntry {
  bool hasPrefix = false;
  int quantity = 0;  // the prefix; 0 when there is none
  QString code;      // the text after the first "*", or the whole text
};

// Splits the box text. nullopt for a prefix that is not a whole number (empty, fractional, letters),
// refused without a word, and for one past the quantity's bounds, which prefixBound tells apart.
std::optional<CodeEntry> parseCodeEntry(const QString& text);

// Where a quantity of one sale line stands against the quantity's ceiling and floor
// (platform/ceilings.h).
enum class QuantityBound { Within, AboveCeiling, BelowFloor };
QuantityBound quantityBound(double quantity);
// Where the box text's quantity prefix stands; nullopt when it has none or it is no whole number.
// A whole number of any length is past the bounds when it does not fit them.
std::optional<QuantityBound> prefixBound(const QString& text);
// The message that refuses a quantity past its bounds, naming the quantity, in the user's
// language; empty for one within them.
QString quantityBoundMessage(QuantityBound bound);

// A quantity box's digits as a number, leading zeros not counted; 99999 for more than nine digits
// (too many for a quantity either way), 0 for none.
qlonglong digitsValue(const QString& digits);

// The quantity a line gets: the prefix when there is one and it is not 0, else the pending one.
int entryQuantity(const CodeEntry& e, int pending);

// The hot-key number (KBID 1 to 68) of a typed character code, or 0 when it is none.
int hotKeyId(int keyAscii);

// The unit price of the customer's price level (the level box text): 2 Price1, 3 Price2, any other
// Price. A level that is not a number counts as level 1.
double unitPriceForLevel(const data::Product& p, const QString& levelText);

enum class StockVerdict { Ok, ReorderPoint, OutOfOrder };
// The test of a quantity being entered against the product's stock and re-order point.
StockVerdict checkEntry(double stock, double quantity, double reorderPoint);
// A merge onto a line already holding lineQuantity: allowed while the stock left stays above -1.
bool mergeAllowed(double stock, double lineQuantity, double quantity);
// Where the line's quantity would stand after such a merge.
QuantityBound mergedBound(double lineQuantity, double quantity);

// A text as a literal in a LIKE pattern ("%", "_" and "\" escaped with "\").
QString likeLiteral(const QString& text);

}  // namespace sale
