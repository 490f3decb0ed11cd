#include "reportkit/period_query.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/pieces.h"
#include "platform/numtext.h"

namespace reportkit {
namespace {

// The lines of the scope: "<date> BETWEEN ? AND ?" (or "= ?" for a day) and the filter, with their
// values.
QString whereLines(const PeriodSource& src, const PeriodScope& scope, QVariantList* binds) {
  // A single day reads its lines in product order off the date index: no sort for the sums.
  QString w;
  if (scope.range.from == scope.range.to) {
    w = src.date + QStringLiteral(" = ?");
    *binds << scope.range.from;
  } else {
    w = src.date + QStringLiteral(" BETWEEN ? AND ?");
    *binds << scope.range.from << scope.range.to;
  }
  if (scope.filter) {
    w += QStringLiteral(" AND ") + src.filterColumn + QStringLiteral(" = ?");
    *binds << *scope.filter;
  }
  return w;
}

// Each day of the scope that has lines, as a scope of its own (the filter kept).
void forEachDay(data::Db& db, const PeriodSource& src, const PeriodScope& scope,
                const std::function<void(const PeriodScope&)>& f) {
  data::forEachDayWithRows(db, src.table, src.date, scope.range.from, scope.range.to, [&](const QString& d) {
    f(PeriodScope{data::DateRange{d, d}, scope.filter});
  });
}

// Puts out in the order of its products' code keys, each key of at then naming its row's new place.
void putInKeyOrder(std::unordered_map<std::string, qsizetype>& at, QVector<PeriodProduct>& out) {
  std::vector<std::pair<const std::string*, qsizetype>> order;
  order.reserve(at.size());
  for (const auto& [k, i] : at) order.emplace_back(&k, i);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
  QVector<PeriodProduct> sorted;
  sorted.reserve(out.size());
  for (const auto& [k, i] : order) {
    at[*k] = sorted.size();
    sorted.push_back(std::move(out[i]));
  }
  out = std::move(sorted);
}

}  // namespace

PeriodSource PeriodSource::sales() {
  return {QStringLiteral("Sell"),      QStringLiteral("PID"),    QStringLiteral("SellDate"),
          QStringLiteral("SQuantity"), QStringLiteral("SPrice"), QStringLiteral("Employee")};
}

PeriodSource PeriodSource::purchases() {
  return {QStringLiteral("Buy"),       QStringLiteral("PId"),    QStringLiteral("BuyDate"),
          QStringLiteral("BQuantity"), QStringLiteral("BPrice"), QString()};
}

QString periodProductsStatement(const PeriodSource& src, const PeriodScope& scope, QVariantList* binds) {
  // Summed per product, from the date index alone; the products' names are read afterwards, once
  // each, not once a day.
  return QStringLiteral("SELECT %1, SUM(%2), SUM(%2 * %3) FROM %4 WHERE %5 GROUP BY %1")
      .arg(src.product, src.quantity, src.price, src.table, whereLines(src, scope, binds));
}

QVector<PeriodProduct> periodProducts(data::Db& db, const PeriodSource& src, const PeriodScope& scope) {
  QVector<PeriodProduct> out;
  std::unordered_map<std::string, qsizetype> at;  // by data::codeKey
  std::string key;
  // A day a statement, so a till's bill gets in between two days; the days' sums are added up per
  // product here.
  forEachDay(db, src, scope, [&](const PeriodScope& day) {
    QVariantList binds;
    const QString sql = periodProductsStatement(src, day, &binds);
    db.forEachRow(sql, binds, [&](const data::RowView& r) {
      data::codeKey(r.utf8(0), key);
      auto it = at.find(key);
      if (it == at.end()) {
        it = at.emplace(key, out.size()).first;
        out.emplace_back().pid = r.text(0);
      }
      PeriodProduct& p = out[it->second];
      p.quantity += r.number(1);
      p.value += r.number(2);
    });
  });
  // Put in code order by the keys (the check below only confirms it), then each product's row and
  // category read, a piece of codes a statement; a code without a Product row keeps its code and
  // empty texts.
  putInKeyOrder(at, out);
  constexpr qsizetype kPiece = data::kProductPiece;
  for (qsizetype first = 0; first < out.size(); first += kPiece) {
    QVariantList codes;
    for (qsizetype i = first; i < std::min(out.size(), first + kPiece); ++i) codes << out[i].pid;
    db.forEachRow(QStringLiteral("SELECT p.PId, p.PName, p.ProNoun, p.CID, c.CateID IS NOT NULL, c.CateName "
                                 "FROM Product AS p LEFT JOIN Category AS c ON c.CateID = p.CID "
                                 "WHERE p.PId IN (%1)")
                      .arg(data::marks(codes.size())),
                  codes, [&](const data::RowView& r) {
                    data::codeKey(r.utf8(0), key);
                    const auto it = at.find(key);
                    if (it == at.end()) return;
                    PeriodProduct& p = out[it->second];
                    p.pid = r.text(0);
                    p.inProduct = true;
                    p.name = r.text(1);
                    p.unit = r.text(2);
                    p.categoryId = r.text(3);
                    p.inCategory = r.number(4) != 0;
                    p.categoryName = r.text(5);
                  });
  }
  const auto byCode = [](const PeriodProduct& a, const PeriodProduct& b) {
    return a.pid.compare(b.pid, Qt::CaseInsensitive) < 0;
  };
  if (!std::is_sorted(out.begin(), out.end(), byCode)) std::stable_sort(out.begin(), out.end(), byCode);
  return out;
}

CategoryNarrowing narrowingFor(qsizetype chosen, qsizetype listed) {
  return listed > 0 && chosen * 2 >= listed ? CategoryNarrowing::Sums : CategoryNarrowing::Lines;
}

CategoryNarrowing narrowingFor(data::Db& db, const PeriodSource& src, const PeriodScope& scope,
                               const QStringList& categoryIds, qsizetype listed) {
  if (categoryIds.isEmpty() || narrowingFor(categoryIds.size(), listed) == CategoryNarrowing::Sums)
    return CategoryNarrowing::Sums;
  // Narrowing first looks up every product of the categories (about a line's summing each) and
  // then saves the sorting and joining of the other categories' lines, a few times a line's
  // look-up: it pays once the lines of the scope reach a fifth of those products, more the larger
  // the share of the list chosen (none from half on): lines * 5 * (listed - 2 * chosen) >=
  // products * listed, an empty list counting as a small share.
  const qint64 share = listed > 0 ? listed : 1;
  const qint64 left = listed > 0 ? listed - 2 * categoryIds.size() : 1;
  QString marks;
  QVariantList ids;
  for (const QString& id : categoryIds) {
    marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
    ids << id;
  }
  // Each count stops at the number that decides, so a day does not count a year's products nor a
  // year all its lines.
  const auto countLines = [&](qint64 limit) {
    QVariantList binds;
    const QString where = whereLines(src, scope, &binds);
    binds << limit;
    return db
        .scalar(
            QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT ?)").arg(src.table, where),
            binds)
        .toLongLong();
  };
  const auto countProducts = [&](qint64 limit) {
    QVariantList binds = ids;
    binds << limit;
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Product WHERE CID IN (%1) LIMIT ?)")
                    .arg(marks),
                binds)
        .toLongLong();
  };
  constexpr qint64 kLinesCounted = 1 << 17;
  const qint64 lines = countLines(kLinesCounted);
  const qint64 fewProducts = lines * 5 * left / share;  // at most this many: lines first
  const qint64 products = countProducts(fewProducts + 1);
  if (products <= fewProducts) return CategoryNarrowing::Lines;
  if (lines < kLinesCounted) return CategoryNarrowing::Sums;
  // Many lines and many products: every product counted, the lines as far as they need to reach.
  const qint64 all = countProducts(std::numeric_limits<qint64>::max());
  const qint64 needed = (all * share + 5 * left - 1) / (5 * left);
  return countLines(needed) >= needed ? CategoryNarrowing::Lines : CategoryNarrowing::Sums;
}

QString categoryProductsStatement(const PeriodSource& src, const PeriodScope& scope,
                                  const QStringList& categoryIds, QVariantList* binds,
                                  CategoryNarrowing narrowing) {
  // One row per product and distinct line amount gives each line's rounding without reading the
  // lines one by one, off the date index alone. Narrowing the lines looks up each line's product
  // (a day a statement: the categories' products are not listed again each day); summed first,
  // the products are narrowed when their rows are read.
  QString lines = whereLines(src, scope, binds);
  if (narrowing == CategoryNarrowing::Lines) {
    lines += QStringLiteral(" AND EXISTS (SELECT 1 FROM Product AS q WHERE q.PId = %1.%2 AND q.CID IN (%3))")
                 .arg(src.table, src.product, data::marks(categoryIds.size()));
    for (const QString& id : categoryIds) *binds << id;
  }
  return QStringLiteral("SELECT %1, %2, %3, COUNT(*) FROM %4 WHERE %5 GROUP BY %1, %2, %3")
      .arg(src.product, src.quantity, src.price, src.table, lines);
}

QVector<PeriodProduct> categoryProducts(data::Db& db, const PeriodSource& src, const PeriodScope& scope,
                                        const QStringList& categoryIds, CategoryNarrowing narrowing) {
  if (categoryIds.isEmpty()) return {};
  QVector<PeriodProduct> out;
  std::unordered_map<std::string, qsizetype> at;  // by data::codeKey
  std::string key;
  const auto add = [](PeriodProduct& p, double q, double price, double n) {
    const double amount = q * price;
    p.quantity += n * q;
    p.value += n * amount;
    p.roundedValue += n * plat::roundTo(amount, 2);
  };
  // A day a statement, so a till's bill gets in between two days; a product's rows of every day
  // are added to its one row.
  forEachDay(db, src, scope, [&](const PeriodScope& day) {
    QVariantList binds;
    const QString sql = categoryProductsStatement(src, day, categoryIds, &binds, narrowing);
    db.forEachRow(sql, binds, [&](const data::RowView& r) {
      data::codeKey(r.utf8(0), key);
      auto it = at.find(key);
      if (it == at.end()) {
        it = at.emplace(key, out.size()).first;
        out.emplace_back().pid = r.text(0);
      }
      add(out[it->second], r.number(1), r.number(2), r.number(3));
    });
  });
  // In code order by the keys, then the rows of the products of the categories, with their
  // category's, a piece of codes a statement: a product without both rows, or of another
  // category, is left out.
  putInKeyOrder(at, out);
  QVector<PeriodProduct> sorted = std::move(out);
  QVector<bool> found(sorted.size(), false);
  QVariantList ids;
  for (const QString& id : categoryIds) ids << id;
  const QString in = data::marks(ids.size());
  constexpr qsizetype kPiece = data::kProductPiece;
  for (qsizetype first = 0; first < sorted.size(); first += kPiece) {
    QVariantList binds;
    for (qsizetype i = first; i < std::min(sorted.size(), first + kPiece); ++i) binds << sorted[i].pid;
    const QString codes = data::marks(binds.size());
    binds += ids;
    db.forEachRow(QStringLiteral("SELECT p.PId, p.PName, p.ProNoun, p.CID, c.CateName FROM Product AS p "
                                 "CROSS JOIN Category AS c ON c.CateID = p.CID "
                                 "WHERE p.PId IN (%1) AND p.CID IN (%2)")
                      .arg(codes, in),
                  binds, [&](const data::RowView& r) {
                    data::codeKey(r.utf8(0), key);
                    const auto it = at.find(key);
                    if (it == at.end()) return;
                    PeriodProduct& p = sorted[it->second];
                    p.pid = r.text(0);
                    p.name = r.text(1);
                    p.unit = r.text(2);
                    p.categoryId = r.text(3);
                    p.categoryName = r.text(4);
                    p.inProduct = p.inCategory = true;
                    found[it->second] = true;
                  });
  }
  out.clear();
  for (qsizetype i = 0; i < sorted.size(); ++i)
    if (found[i]) out.push_back(std::move(sorted[i]));
  const auto byCode = [](const PeriodProduct& a, const PeriodProduct& b) {
    return a.pid.compare(b.pid, Qt::CaseInsensitive) < 0;
  };
  if (!std::is_sorted(out.begin(), out.end(), byCode)) std::stable_sort(out.begin(), out.end(), byCode);
  return out;
}

QVector<PeriodProduct> categoryProducts(data::Db& db, const PeriodSource& src, const PeriodScope& scope,
                                        const QString& categoryId, CategoryNarrowing narrowing) {
  return categoryProducts(db, src, scope, QStringList{categoryId}, narrowing);
}

namespace {

bool isRow(const PeriodProduct& p, const SummaryRules& rules) {
  if (!p.inProduct || (rules.rowsNeedCategory && !p.inCategory)) return false;
  return !(rules.skipZeroQuantity && std::fabs(p.quantity) < 1e-9);
}

// The total and the categories of the products, in id order without repeats.
void sumAndCategories(const QVector<PeriodProduct>& products, PeriodSummary& s) {
  QVector<PeriodCategory> cats;
  QSet<QString> seen;  // a year has 100,000 products in a few dozen categories
  for (const PeriodProduct& p : products) {
    s.total += p.value;
    if (p.inCategory && !seen.contains(p.categoryId)) {
      seen.insert(p.categoryId);
      cats.push_back({p.categoryId, p.categoryName});
    }
  }
  // Ids compare as the database does, without regard to case.
  std::stable_sort(cats.begin(), cats.end(), [](const PeriodCategory& a, const PeriodCategory& b) {
    return a.id.compare(b.id, Qt::CaseInsensitive) < 0;
  });
  for (const PeriodCategory& c : cats)
    if (s.categories.isEmpty() || s.categories.last().id.compare(c.id, Qt::CaseInsensitive) != 0)
      s.categories.push_back(c);
}

}  // namespace

PeriodSummary summarize(const QVector<PeriodProduct>& products, const SummaryRules& rules) {
  return summarize(QVector<PeriodProduct>(products), rules);
}

PeriodSummary summarize(QVector<PeriodProduct>&& products, const SummaryRules& rules) {
  PeriodSummary s;
  sumAndCategories(products, s);
  // The rows kept are moved forward in place: no second list of a year's products.
  s.rows = std::move(products);
  s.rows.erase(
      std::remove_if(s.rows.begin(), s.rows.end(), [&](const PeriodProduct& p) { return !isRow(p, rules); }),
      s.rows.end());
  return s;
}

QString categoryIdOf(const QString& item) {
  const int dot = item.indexOf('.');
  return dot < 0 ? item : item.left(dot);
}

int deletePeriod(data::Db& db, const PeriodSource& src, const data::DateRange& range) {
  int n = 0;
  db.transaction([&] {
    n = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 BETWEEN ? AND ?").arg(src.table, src.date),
                range.binds());
  });
  return n;
}

QStringList periodMonths(data::Db& db, const PeriodSource& src) {
  // One index seek per month rather than a scan of every line.
  const QString sql = QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 >= ?").arg(src.date, src.table);
  QStringList months;
  QString from = QStringLiteral("0000-01-01");
  for (;;) {
    const QVariant v = db.scalar(sql, {from});
    const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
    if (v.isNull() || !d.isValid()) break;
    months << d.toString(QStringLiteral("MM/yyyy"));
    from = data::isoDate(QDate(d.year(), d.month(), 1).addMonths(1));
  }
  return months;
}

std::optional<data::DateRange> monthItemRange(const QString& item) {
  static const QRegularExpression re(QStringLiteral("^([0-9]{2})/([0-9]{4})$"));
  const auto m = re.match(item);
  if (!m.hasMatch()) return std::nullopt;
  const int month = m.captured(1).toInt(), year = m.captured(2).toInt();
  if (month < 1 || month > 12 || year < 1) return std::nullopt;
  return data::monthRange(year, month);
}

std::optional<data::DateRange> yearTextRange(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
  if (!re.match(text).hasMatch()) return std::nullopt;
  const int year = text.toInt();
  if (year < 1) return std::nullopt;
  return data::yearRange(year);
}

QString fmtMoneyUpTo3(double v) {
  const double r = plat::roundTo(v, 3);
  const qint64 mills = std::llround(std::fabs(r) * 1000);
  if (mills % 10 == 0) return plat::fmtMoney(r);
  const QString two = plat::fmtMoney(static_cast<double>(mills / 10) / 100);
  return (r < 0 ? QStringLiteral("-") : QString()) + two + QString::number(mills % 10);
}

double vatPart(double amount, double ratePercent) {
  return ratePercent == -100 ? 0 : amount * ratePercent / (ratePercent + 100);
}

}  // namespace reportkit
