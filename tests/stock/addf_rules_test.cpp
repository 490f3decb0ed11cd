/*
 * Checks the rules behind the product editor without any window. It covers which keystrokes each
 * KeyRule lets through and how price and whole-number texts parse. It covers how checkEntry turns
 * a filled ProductEntry into a product, or into a verdict naming the first refused box and the
 * bound it crossed. It also covers how listed products become eleven-column grid rows with
 * category headings. goodEntry and listed build valid inputs that each case spoils in one place,
 * so a failing expectation points at the single field changed.
 */
#include "stock/addf_rules.h"

#include <gtest/gtest.h>

namespace {

using stock::EntryCheck;
using stock::KeyRule;
using Verdict = stock::EntryCheck::Verdict;

// Each case runs filterKey on one key under one rule: a result of 0 means the key is dropped,
// otherwise the key comes back unchanged. In these cases NoStop refuses the full stop, and Price
// takes digits, the full stop and the minus sign but not an exponent letter, a comma or a space.
// Digits takes only digits, and Any takes the full stop.
TEST(KeyFilterTest, RefusedCharactersDropAndControlKeysAlwaysPass) {
  struct Case {
    KeyRule rule;
    int key;
    int expected;
  };
  const Case cases[] = {
      {KeyRule::NoStop, '.', 0},
      {KeyRule::NoStop, 'a', 'a'},
      {KeyRule::NoStop, 0x0E01, 0x0E01},
      {KeyRule::NoStop, '\'', '\''},
      {KeyRule::Price, '7', '7'},
      {KeyRule::Price, '.', '.'},
      {KeyRule::Price, '-', '-'},
      {KeyRule::Price, 'e', 0},
      {KeyRule::Price, ',', 0},
      {KeyRule::Price, ' ', 0},
      {KeyRule::Digits, '5', '5'},
      {KeyRule::Digits, '.', 0},
      {KeyRule::Digits, '-', 0},
      {KeyRule::Any, '.', '.'},
      // Backspace, Enter and Ctrl+V pass every filter.
      {KeyRule::Digits, 8, 8},
      {KeyRule::Digits, 13, 13},
      {KeyRule::Price, 22, 22},
      {KeyRule::NoStop, 13, 13},
  };
  // The streamed rule number and key name the failing case, since the array entries carry no
  // label.
  for (const Case& c : cases)
    EXPECT_EQ(stock::filterKey(c.rule, c.key), c.expected) << int(c.rule) << " key " << c.key;
}

// priceValue accepts an optional leading minus, digits and at most one full stop, with a digit on
// at least one side of it. Empty text, a lone sign or stop, a thousands comma, a leading space and
// an exponent all give nullopt. wholeValue takes digits only and ignores leading zeros ("007" is
// 7). It refuses a sign, a fraction and a value too large for qint64.
TEST(NumberTextTest, PricesAndReorderPoints) {
  struct Price {
    const char* text;
    std::optional<double> value;
  };
  const Price prices[] = {
      {"12.5", 12.5},
      {"0", 0.0},
      {"-3", -3.0},
      {"5.", 5.0},
      {".25", 0.25},
      {"-.5", -0.5},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1-2", std::nullopt},
      {"--1", std::nullopt},
      {"1,000", std::nullopt},
      {" 1", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Price& p : prices) EXPECT_EQ(stock::priceValue(QString::fromUtf8(p.text)), p.value) << p.text;

  struct Whole {
    const char* text;
    std::optional<qint64> value;
  };
  const Whole wholes[] = {
      {"0", 0},
      {"15", 15},
      {"007", 7},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Whole& w : wholes) EXPECT_EQ(stock::wholeValue(QString::fromUtf8(w.text)), w.value) << w.text;
}

// The valid entry every EntryCheck test starts from. The code has blanks at both ends to show they
// are trimmed, price2 is negative to show negatives pass, and cid holds a full stop to show it is
// kept as text.
stock::ProductEntry goodEntry() {
  stock::ProductEntry e;
  e.code = QStringLiteral(" P1 ");
  e.name = QStringLiteral("Men's shirt");
  e.price = QStringLiteral("12.5");
  e.price1 = QStringLiteral("12");
  e.price2 = QStringLiteral("-1");
  e.noun = QStringLiteral("pc");
  e.poOrder = QStringLiteral("3");
  e.cid = QStringLiteral("1.5");
  return e;
}

// The product takes the trimmed code and the texts as they are and parses the numbers; Quantity
// starts at 0 because a new entry has no stock.
TEST(EntryCheckTest, AGoodEntryBecomesTheProduct) {
  const EntryCheck c = stock::checkEntry(goodEntry());
  ASSERT_EQ(c.verdict, Verdict::Ok);
  EXPECT_EQ(c.product.PId, "P1");
  EXPECT_EQ(c.product.PName, "Men's shirt");
  EXPECT_DOUBLE_EQ(c.product.Price, 12.5);
  EXPECT_DOUBLE_EQ(c.product.Price1, 12);
  EXPECT_DOUBLE_EQ(c.product.Price2, -1);
  EXPECT_DOUBLE_EQ(c.product.Quantity, 0);
  EXPECT_EQ(c.product.CID, "1.5");
  EXPECT_EQ(c.product.ProNoun, "pc");
  EXPECT_EQ(c.product.PoOrder, 3);
}

// Fixes the order of the checks: an empty box is reported before a missing category, and a missing
// category before a bad number. Each spoiled entry therefore also carries the later faults, to
// prove they are not reported first.
TEST(EntryCheckTest, EmptyBoxesThenCategoryThenNumbers) {
  using Field = QString stock::ProductEntry::*;
  const Field boxes[] = {&stock::ProductEntry::code,   &stock::ProductEntry::name,
                         &stock::ProductEntry::price,  &stock::ProductEntry::price1,
                         &stock::ProductEntry::price2, &stock::ProductEntry::noun,
                         &stock::ProductEntry::poOrder};
  for (Field f : boxes) {
    stock::ProductEntry e = goodEntry();
    e.*f = QString();
    e.cid.reset();  // an empty box is found first
    EXPECT_EQ(stock::checkEntry(e).verdict, Verdict::EmptyField);
  }
  // Blanks alone count as empty, because the code is trimmed before it is checked.
  stock::ProductEntry blanks = goodEntry();
  blanks.code = QStringLiteral("   ");
  EXPECT_EQ(stock::checkEntry(blanks).verdict, Verdict::EmptyField);

  // No category and a bad price together report NoCategory.
  stock::ProductEntry none = goodEntry();
  none.cid.reset();
  none.price = QStringLiteral("x");
  EXPECT_EQ(stock::checkEntry(none).verdict, Verdict::NoCategory);

  struct Bad {
    Field field;
    const char* text;
    const char* box;
  };
  // badField names the text box to send the user to. poOrder refuses both a fraction and a
  // negative because it takes a whole number.
  const Bad bads[] = {
      {&stock::ProductEntry::price, "-", "txtPrice"},
      {&stock::ProductEntry::price1, "1.2.3", "txtPrice1"},
      {&stock::ProductEntry::price2, "1-", "txtPrice2"},
      {&stock::ProductEntry::poOrder, "2.5", "txtPoOrder"},
      {&stock::ProductEntry::poOrder, "-1", "txtPoOrder"},
  };
  for (const Bad& b : bads) {
    stock::ProductEntry e = goodEntry();
    e.*(b.field) = QString::fromUtf8(b.text);
    const EntryCheck c = stock::checkEntry(e);
    EXPECT_EQ(c.verdict, Verdict::BadNumber) << b.text;
    EXPECT_EQ(c.badField, b.box) << b.text;
  }
}

// Money boxes refuse anything above 99999999.99, even 99999999.995, as OverCeiling; anything below
// -99999999.99 is BelowFloor. The reorder point takes 32767, the largest 16-bit signed integer,
// and refuses 32768. A digit string too long even for wholeValue is still reported as over the
// ceiling rather than as a bad number.
TEST(EntryCheckTest, EachNumberBoxIsRefusedPastItsBoundsAndTakenUpToThem) {
  using Field = QString stock::ProductEntry::*;
  struct Case {
    Field field;
    const char* text;
    const char* refusedBox;  // nullptr: taken
    plat::Ceiling kind;
    // Defaults to OverCeiling, so only the negative money cases need to name BelowFloor.
    Verdict verdict = Verdict::OverCeiling;
  };
  const Case cases[] = {
      {&stock::ProductEntry::price, "8851234000001", "txtPrice", plat::Ceiling::Money},  // a barcode
      {&stock::ProductEntry::price1, "100000000.00", "txtPrice1", plat::Ceiling::Money},
      {&stock::ProductEntry::price2, "99999999.995", "txtPrice2", plat::Ceiling::Money},
      {&stock::ProductEntry::price, "-8851234000001", "txtPrice", plat::Ceiling::Money, Verdict::BelowFloor},
      {&stock::ProductEntry::price1, "-100000000", "txtPrice1", plat::Ceiling::Money, Verdict::BelowFloor},
      {&stock::ProductEntry::poOrder, "32768", "txtPoOrder", plat::Ceiling::Quantity},
      {&stock::ProductEntry::poOrder, "8851234000001", "txtPoOrder", plat::Ceiling::Quantity},
      {&stock::ProductEntry::poOrder, "99999999999999999999", "txtPoOrder", plat::Ceiling::Quantity},
      {&stock::ProductEntry::price, "99999999.99", nullptr, plat::Ceiling::Money},
      {&stock::ProductEntry::price2, "-99999999.99", nullptr, plat::Ceiling::Money},
      {&stock::ProductEntry::poOrder, "32767", nullptr, plat::Ceiling::Quantity},
  };
  for (const Case& c : cases) {
    stock::ProductEntry e = goodEntry();
    e.*(c.field) = QString::fromLatin1(c.text);
    const EntryCheck check = stock::checkEntry(e);
    // A null refusedBox marks a value exactly at its bound, which must pass.
    if (!c.refusedBox) {
      EXPECT_EQ(check.verdict, Verdict::Ok) << c.text;
      continue;
    }
    EXPECT_EQ(check.verdict, c.verdict) << c.text;
    EXPECT_EQ(check.badField, c.refusedBox) << c.text;
    EXPECT_EQ(check.ceiling, c.kind) << c.text;
  }
}

// Fills every column with a distinct value so productRow's column order can be read off the cells;
// the code, category id, category name and unit vary per call.
data::ListedProduct listed(const char* code, const char* cid, const char* cateName, const char* noun = "pc") {
  data::ListedProduct lp;
  lp.product.PId = code;
  lp.product.PName = QStringLiteral("Name ") + code;
  lp.product.Price = 12.5;
  lp.product.Price1 = 1000;
  lp.product.Price2 = 0.3;
  lp.product.Quantity = 4;
  lp.product.CID = cid;
  lp.product.ProNoun = noun;
  lp.product.PoOrder = 2;
  lp.CateName = cateName;
  return lp;
}

// The column order is code, name, Price, Quantity, unit, category id, Price1, Price2, PoOrder,
// category name and an empty last cell. Numbers come out as their shortest text (12.5, 1000, 0.3),
// with no fixed decimals or grouping.
TEST(GridRowsTest, ProductRowShowsValuesUnformattedInElevenColumns) {
  const stock::GridRow r = stock::productRow(listed("P1", "C1", "Drinks").product, "C1", "Drinks");
  EXPECT_FALSE(r.heading);
  EXPECT_EQ(r.key, "P1");
  EXPECT_EQ(r.cells,
            (QStringList{"P1", "Name P1", "12.5", "4", "pc", "C1", "1000", "0.3", "2", "Drinks", ""}));
}

// B's id differs from A's only in case and still falls under the one Drinks heading. Z's category
// has no name, and S is alone in Snacks.
TEST(GridRowsTest, AllCategoriesPutsAHeadingBeforeEachCategoryOrphansIncluded) {
  const QVector<data::ListedProduct> products = {listed("A", "C1", "Drinks"), listed("B", "c1", "Drinks", ""),
                                                 listed("Z", "C2", ""), listed("S", "C3", "Snacks")};
  const auto rows = stock::allCategoryRows(products);
  QStringList firstCells;
  QStringList names;
  for (const auto& r : rows) {
    firstCells << r.cells.at(0);
    // A heading holds two blanks in cell 0 and the category name in cell 1, while a product row
    // holds the category name in cell 9, so names collects the name each row shows.
    names << r.cells.at(r.heading ? 1 : 9);
    EXPECT_EQ(r.cells.size(), 11);
  }
  // Three headings for four products: A and B share one because c1 groups with C1, Z gets its own
  // heading with an empty name, and S gets Snacks.
  EXPECT_EQ(firstCells, (QStringList{"  ", "A", "B", "  ", "Z", "  ", "S"}));
  EXPECT_EQ(names, (QStringList{"Drinks", "Drinks", "Drinks", "", "", "Snacks", "Snacks"}));
  EXPECT_TRUE(rows[0].heading);
  EXPECT_TRUE(rows[0].key.isEmpty());
  EXPECT_EQ(rows[2].cells.at(4), "");    // no unit word
  EXPECT_EQ(rows[2].cells.at(5), "c1");  // its own category id

  // searchRows lists the same products with no headings at all.
  const auto search = stock::searchRows(products);
  ASSERT_EQ(search.size(), 4);
  for (const auto& r : search) EXPECT_FALSE(r.heading);

  // oneCategoryRows takes plain products and fills cells 5 and 9 from the category id and name it
  // is given.
  const auto one = stock::oneCategoryRows({products[0].product}, "C1", "Drinks");
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one[0].cells.at(5), "C1");
  EXPECT_EQ(one[0].cells.at(9), "Drinks");
}

}  // namespace
