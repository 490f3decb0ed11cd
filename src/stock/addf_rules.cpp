/*
 * Turns the editor's box texts into products and products back into box texts and grid rows. Key
 * filters and the two number parsers do the checking: checkEntry walks a ProductEntry in window
 * order and stops at the first refusal it finds, and only an Ok result carries a filled product.
 * entryOf and productRow go the other way and share the same plain-number formatting, so a row's
 * cells match what the boxes would show. CategoryGrouping holds the only state, the last category
 * seen, and allCategoryRows uses it to put a heading row before each new category.
 */
#include "stock/addf_rules.h"

#include <utility>

#include "platform/numtext.h"

namespace stock {

// Any value up to 26, 0 and negatives included, is returned unchanged. Otherwise 0 means refused:
// under NoStop '.' gives 0, and under Price 'a' gives 0 while '-' passes.
int filterKey(KeyRule rule, int keyAscii) {
  if (keyAscii <= 26) return keyAscii;
  const bool digit = keyAscii >= '0' && keyAscii <= '9';
  switch (rule) {
    case KeyRule::NoStop:
      return keyAscii == '.' ? 0 : keyAscii;
    case KeyRule::Price:
      return digit || keyAscii == '.' || keyAscii == '-' ? keyAscii : 0;
    case KeyRule::Digits:
      return digit ? keyAscii : 0;
    case KeyRule::Any:
      break;
  }
  return keyAscii;
}

// The shape is checked before conversion. "-12.5" gives 3 digits and 1 stop, so it becomes -12.5.
// In "1.2.3" the second '.' makes stops 2 and returns nullopt. "-" or "." alone has no digits and
// is refused.
std::optional<double> priceValue(const QString& text) {
  int i = 0;
  if (text.startsWith(u'-')) i = 1;
  int digits = 0;
  int stops = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c >= u'0' && c <= u'9')
      ++digits;
    else if (c == u'.' && ++stops <= 1)
      continue;
    else
      return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  bool ok = false;
  const double v = text.toDouble(&ok);  // C locale: "." is the decimal point
  if (!ok) return std::nullopt;
  return v;
}

namespace {
// An empty text is refused here, so wholeValue never accepts "".
bool digitsOnly(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The kind defaults to Money; only the re-order point passes Quantity.
EntryCheck refusal(EntryCheck::Verdict verdict, const char* box, plat::Ceiling kind = plat::Ceiling::Money) {
  EntryCheck out;
  out.verdict = verdict;
  out.badField = QString::fromLatin1(box);
  out.ceiling = kind;
  return out;
}
}  // namespace

// Digits alone can still fail: a value past the qint64 range makes toLongLong fail, which gives
// nullopt.
std::optional<qint64> wholeValue(const QString& text) {
  if (!digitsOnly(text)) return std::nullopt;
  bool ok = false;
  const qint64 v = text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return v;
}

EntryCheck checkEntry(const ProductEntry& e) {
  EntryCheck out;
  // A code of blanks alone is no code.
  for (const QString* box : {&e.code, &e.name, &e.price, &e.noun, &e.poOrder, &e.price1, &e.price2})
    if (box->isEmpty() || (box == &e.code && box->trimmed().isEmpty())) {
      out.verdict = EntryCheck::Verdict::EmptyField;
      return out;
    }
  // The category is checked only after every box is filled, so an empty box is reported first.
  if (!e.cid) {
    out.verdict = EntryCheck::Verdict::NoCategory;
    return out;
  }
  // Each price is paired with its box name, so a refusal can say which box failed.
  const std::pair<const QString*, const char*> prices[] = {
      {&e.price, "txtPrice"}, {&e.price1, "txtPrice1"}, {&e.price2, "txtPrice2"}};
  double values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const auto v = priceValue(*prices[i].first);
    if (!v) return refusal(EntryCheck::Verdict::BadNumber, prices[i].second);
    // Negative prices are kept; a minus before a scanned code puts it below the floor.
    if (*v < 0 && plat::belowFloor(*v, plat::Ceiling::Money))
      return refusal(EntryCheck::Verdict::BelowFloor, prices[i].second);
    // Zero and positive values face the ceiling, while negatives face only the floor.
    if (*v >= 0 && plat::aboveCeiling(*v, plat::Ceiling::Money))
      return refusal(EntryCheck::Verdict::OverCeiling, prices[i].second);
    values[i] = *v;
  }
  const auto point = wholeValue(e.poOrder);
  // Digits too many to count are past the ceiling as well.
  if (!point && !digitsOnly(e.poOrder)) return refusal(EntryCheck::Verdict::BadNumber, "txtPoOrder");
  if (!point || plat::aboveCeiling(static_cast<double>(*point), plat::Ceiling::Quantity))
    return refusal(EntryCheck::Verdict::OverCeiling, "txtPoOrder", plat::Ceiling::Quantity);
  // Only the code is trimmed; the name and noun are kept as typed.
  out.product.PId = e.code.trimmed();
  out.product.PName = e.name;
  out.product.Price = values[0];
  out.product.Price1 = values[1];
  out.product.Price2 = values[2];
  out.product.Quantity = 0;
  out.product.CID = *e.cid;
  out.product.ProNoun = e.noun;
  out.product.PoOrder = *point;
  return out;
}

// The row is padded to 11 cells so that it spans columns 0 to 10, like a product row.
GridRow headingRow(const QString& cateName) {
  GridRow r;
  r.heading = true;
  r.cells = QStringList{QStringLiteral("  "), cateName};
  while (r.cells.size() < 11) r.cells << QString();
  return r;
}

ProductEntry entryOf(const data::Product& p, const QString& cid) {
  ProductEntry e;
  // Prices and numbers as the database holds them, without grouping or fixed decimals.
  e.code = p.PId;
  e.name = p.PName;
  e.price = plat::plainNumber(p.Price);
  e.price1 = plat::plainNumber(p.Price1);
  e.price2 = plat::plainNumber(p.Price2);
  e.noun = p.ProNoun;
  e.poOrder = plat::wholeNumber(p.PoOrder);
  e.cid = cid;
  return e;
}

GridRow productRow(const data::Product& p, const QString& cid, const QString& cateName) {
  GridRow r;
  r.key = p.PId;
  ProductEntry e = entryOf(p, cid);
  // The texts formatted by entryOf are moved in. Column 3 is the quantity, which entryOf has no
  // box for.
  r.cells = QStringList{std::move(e.code),
                        std::move(e.name),
                        std::move(e.price),
                        plat::plainNumber(p.Quantity),
                        std::move(e.noun),
                        cid,
                        std::move(e.price1),
                        std::move(e.price2),
                        std::move(e.poOrder),
                        cateName,
                        QString()};
  r.product = p;
  // The given cid overrides the product's own, so the stored CID always matches column 5.
  r.product.CID = cid;
  return r;
}

// For CIDs "a", "A", "b", headings go before "a" and "b" only, each named by that product's
// CateName. first_ forces a heading even when the first CID is empty and equals the initial
// current_.
void CategoryGrouping::add(const data::ListedProduct& lp, QVector<GridRow>& rows) {
  // Category ids compare without regard to case, as the database groups them.
  if (first_ || QString::compare(lp.product.CID, current_, Qt::CaseInsensitive) != 0) {
    first_ = false;
    current_ = lp.product.CID;
    rows.push_back(headingRow(lp.CateName));
  }
  rows.push_back(productRow(lp.product, lp.product.CID, lp.CateName));
}

// Only adjacent products are grouped: a category that returns after another gets a second heading.
QVector<GridRow> allCategoryRows(const QVector<data::ListedProduct>& products) {
  QVector<GridRow> rows;
  CategoryGrouping grouping;
  for (const data::ListedProduct& lp : products) grouping.add(lp, rows);
  return rows;
}

QVector<GridRow> oneCategoryRows(const QVector<data::Product>& products, const QString& cid,
                                 const QString& cateName) {
  QVector<GridRow> rows;
  // Exactly one row is made per product, with no headings.
  rows.reserve(products.size());
  for (const data::Product& p : products) rows.push_back(productRow(p, cid, cateName));
  return rows;
}

QVector<GridRow> searchRows(const QVector<data::ListedProduct>& products) {
  QVector<GridRow> rows;
  rows.reserve(products.size());
  for (const data::ListedProduct& lp : products)
    rows.push_back(productRow(lp.product, lp.product.CID, lp.CateName));
  return rows;
}

}  // namespace stock
