// The stock windows' lists read from one small shop.
#include "stock/stock_lists.h"

#include <gtest/gtest.h>

#include "data/db.h"
#include "support/testenv.h"

namespace {

using data::Conn;
using namespace stock;

// A DbTest fixture holding one small shop: two categories, five products and six purchase lots. It
// runs only the inserts below, so each test reads the same rows and may add lots of its own.
class StockListsTest : public testenv::DbTest {
 protected:
  // The base SetUp must run first, because it opens the fresh database that the inserts below
  // write to.
  void SetUp() override {
    DbTest::SetUp();
    category("01", "Drinks");
    category("02", "Snacks");
    // code, name, price, quantity, category, unit, re-order point
    product("0001", "Tea", 12.5, 5, "01", "box", 5);                // at its point: re-order
    // Coffee's quantity of 6 is above its point of 5, so it stays off the re-order list. Its price
    // of 1234.5 is shown in the stock list without grouping.
    product("0002", "Coffee", 1234.5, 6, "01", "bag", 5);           // above it
    // Chips has a quantity of 0 but a null point, and the re-order list leaves it out. It also has
    // no lots, so it is valued at 0.
    product("0003", "Chips", 20, 0, "02", QVariant(), QVariant());  // no unit, no point
    // No Category row has id 99. The stock list puts Orphan last, under a heading whose name is
    // empty.
    product("0004", "Orphan", 3, 1, "99", "pc", 1);                 // a category that is gone
    // The name holds SQL's wildcard characters, so the search test can show that they match only
    // themselves.
    product("0005", "50% off_sale", 1, 2000, "02", "pc", 0);
    // Tea's latest lot is the one at 12:00, so Tea is valued at 12 × 5 = 60. Coffee's tie is won
    // by the row inserted second, giving 8 × 6 = 48.
    lot("0001", "2024-01-01", "09:00:00", 10);
    lot("0001", "2024-02-01", "12:00:00", 12);  // same day as the next, later in it
    lot("0001", "2024-02-01", "10:00:00", 11);
    lot("0002", "2024-03-01", "08:00:00", 7);
    lot("0002", "2024-03-01", "08:00:00", 8);  // same date and time: the later row counts
    lot("0004", "2024-01-05", "08:00:00", 2.5);
  }
  // Adds a category with the given id and name.
  static void category(const QString& id, const QString& name) {
    Conn().exec("INSERT INTO Category (CateID, CateName) VALUES (?, ?)", {id, name});
  }
  // The insert gives no column list, so values go in table order. The two zeros fill the columns
  // between price and quantity.
  static void product(const QString& code, const QString& name, double price, double q, const QString& cid,
                      const QVariant& unit, const QVariant& point) {
    Conn().exec("INSERT INTO Product VALUES (?, ?, ?, 0, 0, ?, ?, ?, ?)",
                {code, name, price, q, cid, unit, point});
  }
  // Every lot has a bought quantity of 1, remaining quantity of 1, buy id '1' and supplier 'S1'.
  // Only the product, date, time and unit cost vary.
  static void lot(const QString& code, const QString& date, const QString& time, double cost) {
    Conn().exec(
        "INSERT INTO Buy (PId, BuyDate, BuyTime, BQuantity, BPrice, BuyId, RemainQ, SupplierID) "
        "VALUES (?, ?, ?, 1, ?, '1', 1, 'S1')",
        {code, date, time, cost});
  }
};

// Stock rows run category by category, each after a heading row. The heading holds two blanks, the
// category name and empty cells, and the last cell of a product row is its category id. Products
// with no category row come last, under a heading with an empty name.
TEST_F(StockListsTest, StockListByCategoryWithOneHeadingEach) {
  EXPECT_EQ(allCategoryStockRows(), (ListRows{
                                        {"  ", "Drinks", "", "", "", ""},
                                        {"0001", "Tea", "12.5", "5", "box", "01"},
                                        {"0002", "Coffee", "1234.5", "6", "bag", "01"},
                                        {"  ", "Snacks", "", "", "", ""},
                                        {"0003", "Chips", "20", "0", "", "02"},
                                        {"0005", "50% off_sale", "1", "2000", "pc", "02"},
                                        {"  ", "", "", "", "", ""},
                                        {"0004", "Orphan", "3", "1", "pc", "99"},
                                    }));
  // A single category gives its products alone, with no heading row.
  EXPECT_EQ(categoryStockRows("02"), (ListRows{{"0003", "Chips", "20", "0", "", "02"},
                                               {"0005", "50% off_sale", "1", "2000", "pc", "02"}}));
  // An unknown category id gives no rows rather than a lone heading.
  EXPECT_TRUE(categoryStockRows("77").isEmpty());
}

// Each case lists the product codes expected, in order, for the typed text.
TEST_F(StockListsTest, SearchMatchesCodeNameOrCategoryLiterally) {
  struct Case {
    QString text;
    QStringList codes;
  } cases[] = {
      {"ea", {"0001"}},                  // in a name, without regard to case
      {"02", {"0002", "0003", "0005"}},  // a code or a category id
      {"%", {"0005"}},                   // a wildcard is a character
      {"_", {"0005"}},
      {"o'clock", {}},  // a quote is a character too
      {"zzz", {}},
  };
  for (const auto& c : cases) {
    QStringList codes;
    for (const auto& r : searchStockRows(c.text)) {
      codes << r[0];
      // Every result row carries the search text itself in its last cell, not a category id.
      EXPECT_EQ(r[5], c.text);
    }
    // The text is streamed with the failure, so a failing case names itself.
    EXPECT_EQ(codes, c.codes) << c.text.toStdString();
  }
}

// Tea (5 ≤ 5) and Orphan (1 ≤ 1) qualify. Coffee (6 > 5), Chips (null point) and 0005 (2000 > 0)
// do not. Prices show two decimals, and the last cell echoes the argument.
TEST_F(StockListsTest, ReorderListTakesProductsAtOrBelowTheirPoint) {
  EXPECT_EQ(reorderRows("All Category"), (ListRows{
                                             {"0001", "Tea", "12.50", "5", "box", "All Category"},
                                             {"0004", "Orphan", "3.00", "1", "pc", "All Category"},
                                         }));
}

// Each product is valued at its latest lot's cost, by date then time. A product with no lots is
// valued at 0.
TEST_F(StockListsTest, ValueListAtTheLatestPriceNeverBoughtAtZero) {
  const ValueList v = valueRows("x");
  EXPECT_EQ(v.rows, (ListRows{
                        {"0001", "Tea", "12.00", "5", "60.00", "x"},
                        {"0002", "Coffee", "8.00", "6", "48.00", "x"},
                        {"0003", "Chips", "0", "0", "0", "x"},
                        {"0004", "Orphan", "2.50", "1", "2.50", "x"},
                        {"0005", "50% off_sale", "0", "2000", "0", "x"},
                    }));
  // The total is 60 + 48 + 0 + 2.5 + 0 = 110.5.
  EXPECT_DOUBLE_EQ(v.total, 110.5);
}

// Rows are ordered by date then time within a product. Each value is the lot's cost times the
// product's current quantity, for example 10 × 5 = 50. Snacks gets no heading, since no product in
// it has a lot yet.
TEST_F(StockListsTest, LotListsOneRowPerLot) {
  EXPECT_EQ(allCategoryLotRows(), (ListRows{
                                      {"  ", "Drinks", "", "", "", ""},
                                      {"0001", "Tea", "10", "5", "50", "01"},
                                      {"0001", "Tea", "11", "5", "55", "01"},
                                      {"0001", "Tea", "12", "5", "60", "01"},
                                      {"0002", "Coffee", "7", "6", "42", "01"},
                                      {"0002", "Coffee", "8", "6", "48", "01"},
                                      {"  ", "", "", "", "", ""},
                                      {"0004", "Orphan", "2.5", "1", "2.5", "99"},
                                  }));
  // One category: oldest purchase first, whatever the product.
  lot("0005", "2023-12-31", "23:00:00", 0.5);
  // The new lot's value is 0.5 × 2000 = 1000.
  EXPECT_EQ(categoryLotRows("02"), (ListRows{{"0005", "50% off_sale", "0.5", "2000", "1000", "02"}}));
  EXPECT_TRUE(categoryLotRows("77").isEmpty());
  // A lot's value is money, rounded to two decimals; its unit price is shown whole.
  lot("0004", "2024-01-06", "10:00:00", 0.125);
  const ListRows orphan = categoryLotRows("99");
  ASSERT_FALSE(orphan.isEmpty());
  // The new lot is worth 0.125 × 1, stored as 0.13 while its unit price is kept whole as 0.125.
  EXPECT_EQ(orphan.last(), (QStringList{"0004", "Orphan", "0.125", "1", "0.13", "99"}));
  // The search takes the text as typed: a leading blank is part of it.
  EXPECT_EQ(searchLotRows("Tea").size(), 1);
  EXPECT_TRUE(searchLotRows(" Tea").isEmpty());
  // Tea's three lots give a single row, carrying the product's price, quantity and unit, with the
  // search text last.
  EXPECT_EQ(searchLotRows("Tea")[0], (QStringList{"0001", "Tea", "12.5", "5", "box", "Tea"}));
}

// The id is the text before the first '.', or the whole text when there is none.
TEST_F(StockListsTest, CategoryIdIsTheTextBeforeTheFirstStop) {
  EXPECT_EQ(categoryIdOf("01.  Drinks"), "01");
  EXPECT_EQ(categoryIdOf("A.B.  x"), "A");
  EXPECT_EQ(categoryIdOf("nodot"), "nodot");
}

}  // namespace
