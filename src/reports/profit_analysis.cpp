#include "reports/profit_analysis.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <string>
#include <unordered_map>

#include "data/dates.h"
#include "data/db.h"
#include "data/pieces.h"
#include "platform/numtext.h"

namespace reports {

namespace {

// The figures in one statement, as the benchmark reads them beside the program's pieces below:
// sales summed per product; lines of cancelled bills (quantity 0) and lines missing a quantity or
// price add nothing. The latest purchase price is looked up only for products that sold: the line
// with the latest date, then time, then the later row.
const char* kFigures = R"(
WITH s AS (
  SELECT PID, SUM(SQuantity * SPrice) AS income, SUM(SQuantity) AS qty
  FROM Sell
  WHERE SellDate BETWEEN ? AND ? AND SQuantity <> 0 AND SPrice IS NOT NULL %1
  GROUP BY PID)
SELECT p.PId, p.PName, p.CID, s.income, s.qty,
       CASE WHEN s.qty IS NULL THEN NULL ELSE
         (SELECT b.BPrice FROM Buy b WHERE b.PId = p.PId
          ORDER BY b.BuyDate DESC, b.BuyTime DESC, b.rowid DESC LIMIT 1) END AS price
FROM Product p
LEFT JOIN s ON s.PID = p.PId
%2
ORDER BY p.PId)";

// The sales of one product in the period: the sums of its lines.
struct Sold {
  double income = 0;
  double qty = 0;
};
using SoldByCode = std::unordered_map<std::string, Sold>;  // by data::codeKey

// The period's sales per product, read a day a statement so that a till's bill gets in between
// two days; narrow limits the lines (a condition on the line's PID with its values). The same
// lines as kFigures sums.
SoldByCode soldBetween(const QDate& from, const QDate& to, const QString& narrow,
                       const QVariantList& values) {
  SoldByCode sold;
  std::string key;
  const QString sql = QStringLiteral(
                          "SELECT PID, SUM(SQuantity * SPrice), SUM(SQuantity) FROM Sell WHERE SellDate = ? "
                          "AND SQuantity <> 0 AND SPrice IS NOT NULL %1 GROUP BY PID")
                          .arg(narrow);
  data::Db& db = data::Conn();
  data::forEachDayWithRows(db, QStringLiteral("Sell"), QStringLiteral("SellDate"), data::isoDate(from),
                           data::isoDate(to), [&](const QString& day) {
                             QVariantList binds{day};
                             binds += values;
                             db.forEachRow(sql, binds, [&](const data::RowView& r) {
                               data::codeKey(r.utf8(0), key);
                               Sold& s = sold[key];
                               s.income += r.number(1);
                               s.qty += r.number(2);
                             });
                           });
  return sold;
}

// The products where narrows (a condition on Product "p"), by code, a piece at a time, with their
// sales; the latest purchase price is looked up only for products that sold, after each piece.
QVector<ProfitRow> productRows(const QString& where, const QVariantList& binds, const SoldByCode& sold) {
  QVector<ProfitRow> rows;
  QVector<std::pair<qsizetype, const Sold*>> priced;  // rows of the piece that sold
  std::string key;
  data::Db& db = data::Conn();
  data::forEachProductPiece(
      db, QStringLiteral("p.PId, p.PName"), where, binds,
      [&](const data::RowView& r) {
        ProfitRow& row = rows.emplace_back();
        row.pid = r.text(0);
        row.name = r.text(1);
        data::codeKey(r.utf8(0), key);
        const auto s = sold.find(key);
        if (s == sold.end()) return;
        row.income = s->second.income;
        priced.push_back({rows.size() - 1, &s->second});
      },
      [&] {
        if (priced.isEmpty()) return;
        QVariantList codes;
        for (const auto& [i, s] : priced) codes << rows[i].pid;
        std::unordered_map<std::string, double> price;
        db.forEachRow(QStringLiteral("SELECT p.PId, (SELECT b.BPrice FROM Buy b WHERE b.PId = p.PId "
                                     "ORDER BY b.BuyDate DESC, b.BuyTime DESC, b.rowid DESC LIMIT 1) "
                                     "FROM Product p WHERE p.PId IN (%1)")
                          .arg(data::marks(codes.size())),
                      codes, [&](const data::RowView& r) {
                        data::codeKey(r.utf8(0), key);
                        price[key] = r.number(1);  // no purchase line, or no price: 0
                      });
        for (const auto& [i, s] : priced) {
          ProfitRow& row = rows[i];
          data::codeKey(QByteArrayView(row.pid.toUtf8()), key);
          const auto p = price.find(key);
          row.unitPrice = p == price.end() ? 0 : p->second;
          row.cost = s->qty * row.unitPrice;
        }
        priced.clear();
      });
  return rows;
}

}  // namespace

double ProfitRow::percent() const { return cost == 0 ? 0 : (income - cost) * 100 / cost; }

QString allProductsStatement() { return QString::fromLatin1(kFigures).arg(QString(), QString()); }

QVector<ProfitRow> profitOfAllProducts(const QDate& from, const QDate& to) {
  return productRows({}, {}, soldBetween(from, to, {}, {}));
}

QString categoriesStatement(int count, reportkit::CategoryNarrowing narrowing) {
  QStringList marks;
  for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
  const QString in = marks.join(QLatin1Char(','));
  const QString bought = QStringLiteral("EXISTS (SELECT 1 FROM Buy b WHERE b.PId = p.PId)");
  if (narrowing == reportkit::CategoryNarrowing::Sums)
    return QString::fromLatin1(kFigures).arg(QString(),
                                             QStringLiteral("WHERE +p.CID IN (%1) AND ").arg(in) + bought);
  return QString::fromLatin1(kFigures)
      .arg(QStringLiteral("AND +PID IN (SELECT PId FROM Product WHERE CID IN (%1))").arg(in),
           QStringLiteral("WHERE p.CID IN (%1) AND ").arg(in) + bought)
      .replace(QStringLiteral("ORDER BY p.PId"), QStringLiteral("ORDER BY p.CID, p.PId"));
}

QVector<ProfitRow> profitOfCategories(const QStringList& categoryIds, const QDate& from, const QDate& to,
                                      reportkit::CategoryNarrowing narrowing) {
  if (categoryIds.isEmpty()) return {};
  // Few categories narrow the sale lines as each day is read, a look-up of each line's product (not
  // the categories' products listed again for every day); many narrow the products after the days
  // are summed.
  QVariantList ids;
  for (const QString& id : categoryIds) ids << id;
  const SoldByCode sold =
      narrowing == reportkit::CategoryNarrowing::Lines
          ? soldBetween(from, to,
                        QStringLiteral("AND EXISTS (SELECT 1 FROM Product p WHERE p.PId = Sell.PID AND "
                                       "p.CID IN (%1))")
                            .arg(data::marks(ids.size())),
                        ids)
          : soldBetween(from, to, {}, {});
  // Only products ever bought belong to a category's analysis; category by category in the order
  // given, ids compared without regard to case, as the database does.
  QHash<QString, QVector<ProfitRow>> byCategory;
  for (const QString& id : categoryIds) {
    const QString key = id.toCaseFolded();
    if (byCategory.contains(key)) continue;
    byCategory.insert(key, productRows(QStringLiteral("p.CID = ? AND EXISTS (SELECT 1 FROM Buy b WHERE "
                                                      "b.PId = p.PId)"),
                                       {id}, sold));
  }
  QVector<ProfitRow> rows;
  for (const QString& id : categoryIds) rows += byCategory.value(id.toCaseFolded());
  return rows;
}

namespace {
QString unitPriceText(const ProfitRow& r, ProfitShow show) {
  return show == ProfitShow::All ? QString() : plat::plainNumber(r.unitPrice);
}
}  // namespace

QStringList profitCells(const ProfitRow& r, ProfitShow show) {
  QStringList cells{r.pid, r.name, plat::plainMoney(r.income), plat::plainMoney(r.cost),
                    plat::plainMoney(r.profit())};
  if (show == ProfitShow::All)
    cells << QString::number(plat::roundTo(r.percent(), 2), 'f', 2);
  else
    cells << plat::fmtMoney(r.percent());
  cells << unitPriceText(r, show);
  return cells;
}

PriceForEdit priceForEdit(const ProfitRow& r, ProfitShow show) {
  return {r.pid, r.name, unitPriceText(r, show)};
}

ProfitSums profitSums(const QVector<ProfitRow>& rows) {
  ProfitSums s;
  for (const ProfitRow& r : rows) {
    s.income += r.income;
    s.cost += r.cost;
    s.profit += r.profit();
  }
  return s;
}

std::optional<double> parsePurchasePrice(const QString& text) {
  static const QRegularExpression price(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
  if (!price.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

int setPurchasePrice(const QString& pid, double price) {
  return data::Conn().exec(QStringLiteral("UPDATE Buy SET BPrice = ? WHERE PId = ?"), {price, pid});
}

}  // namespace reports
