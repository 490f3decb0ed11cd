/*
 * Holds one fixed table of the rules for every column the program stores: each entry names a table
 * and column with its value kind, its text limit and whether NULL is allowed. columnRules builds
 * that table once and hands out the same object on every call. columnRule scans it for one
 * table.column, and longestText reads only the text limit from the rule that scan finds.
 */
#include "data/column_rules.h"

namespace data {

namespace {
// Codes and keys; short words (names of people, titles, places, phones); long texts (names of
// products and companies, addresses); ISO dates and times.
constexpr int kCode = 50;
constexpr int kShort = 100;
constexpr int kLong = 255;
// These two limits match the bound formats: 'yyyy-MM-dd' is 10 characters and 'HH:mm:ss' is 8.
constexpr int kDate = 10;
constexpr int kTime = 8;
}  // namespace

// The function-local static is built on the first call, and C++ makes that first build happen once
// even across threads. It is never changed afterwards, so the pointers that columnRule returns
// into it stay valid for the rest of the program.
const QVector<ColumnRule>& columnRules() {
  using K = ValueKind;
  // clang-format off
  static const QVector<ColumnRule> rules = {
      {"Product", "PId", K::Text, kCode, false},
      {"Product", "PName", K::Text, kLong, true},
      {"Product", "Price", K::Real, 0, true},
      {"Product", "Price1", K::Real, 0, true},
      {"Product", "Price2", K::Real, 0, true},
      {"Product", "Quantity", K::Real, 0, true},
      {"Product", "CID", K::Text, kCode, true},
      {"Product", "ProNoun", K::Text, kShort, true},
      {"Product", "PoOrder", K::Integer, 0, true},

      {"Category", "CateID", K::Text, kCode, false},
      {"Category", "CateName", K::Text, kLong, true},

      {"Sell", "PID", K::Text, kCode, false},
      {"Sell", "SellTime", K::Text, kTime, false},
      {"Sell", "SellDate", K::Text, kDate, false},
      {"Sell", "BuyDate", K::Text, kDate, true},
      {"Sell", "BuyId", K::Text, kCode, true},
      {"Sell", "SQuantity", K::Real, 0, true},
      {"Sell", "SPrice", K::Real, 0, true},
      {"Sell", "Comment", K::Integer, 0, false},
      {"Sell", "CustomerId", K::Text, kCode, true},
      {"Sell", "Employee", K::Text, kCode, true},
      {"Sell", "Recieve", K::Real, 0, true},
      {"Sell", "Discontinue", K::Integer, 0, false},

      {"Buy", "PId", K::Text, kCode, false},
      {"Buy", "BuyDate", K::Text, kDate, false},
      {"Buy", "BuyTime", K::Text, kTime, true},
      {"Buy", "BQuantity", K::Real, 0, true},
      {"Buy", "BPrice", K::Real, 0, true},
      {"Buy", "BuyId", K::Text, kCode, true},
      {"Buy", "RemainQ", K::Real, 0, true},
      {"Buy", "SupplierID", K::Text, kCode, true},
      {"Buy", "Discontinue", K::Integer, 0, false},

      {"Customers", "CustomerId", K::Text, kCode, false},
      {"Customers", "CompanyName", K::Text, kLong, true},
      {"Customers", "ContactName", K::Text, kShort, true},
      {"Customers", "ContactTitle", K::Text, kShort, true},
      {"Customers", "Address", K::Text, kLong, true},
      {"Customers", "City", K::Text, kShort, true},
      {"Customers", "Region", K::Text, kShort, true},
      {"Customers", "PostalCode", K::Text, kShort, true},
      {"Customers", "Country", K::Text, kShort, true},
      {"Customers", "Phone", K::Text, kShort, true},
      {"Customers", "Fax", K::Text, kShort, true},
      {"Customers", "Discount", K::Number, 0, true},

      {"Suppliers", "SupplierId", K::Text, kCode, false},
      {"Suppliers", "SupType", K::Text, kShort, true},
      {"Suppliers", "CompanyName", K::Text, kLong, true},
      {"Suppliers", "ContactName", K::Text, kShort, true},
      {"Suppliers", "ContactTitle", K::Text, kShort, true},
      {"Suppliers", "Address", K::Text, kLong, true},
      {"Suppliers", "City", K::Text, kShort, true},
      {"Suppliers", "Region", K::Text, kShort, true},
      {"Suppliers", "PostalCode", K::Text, kShort, true},
      {"Suppliers", "Country", K::Text, kShort, true},
      {"Suppliers", "Phone", K::Text, kShort, true},
      {"Suppliers", "Fax", K::Text, kShort, true},
      {"Suppliers", "Homepage", K::Text, kLong, true},
      {"Suppliers", "BusinessDesc", K::Text, kLong, true},
      {"Suppliers", "Email", K::Text, kLong, true},

      {"Security", "UserName", K::Text, kCode, false},
      {"Security", "Password", K::Text, kLong, false},
      {"Security", "Permission", K::Integer, 0, false},

      {"settingkb", "KBID", K::Integer, 0, false},
      {"settingkb", "PID", K::Text, kCode, false},
      {"settingkb", "KBName", K::Text, kCode, true},
  };
  // clang-format on
  return rules;
}

// A linear scan that returns the first entry whose table and column both match, ignoring case. For
// example, ("sell", "pid") finds the Sell.PID rule. The same column name under another table, such
// as BuyDate in both Sell and Buy, does not match because the table is compared too.
const ColumnRule* columnRule(const QString& table, const QString& column) {
  for (const ColumnRule& r : columnRules())
    if (r.table.compare(table, Qt::CaseInsensitive) == 0 &&
        r.column.compare(column, Qt::CaseInsensitive) == 0)
      return &r;
  // This is reached for an unknown table, or for a column the table's rules do not list.
  return nullptr;
}

int longestText(const QString& table, const QString& column) {
  const ColumnRule* r = columnRule(table, column);
  // Returns 0 both for a non-text kind and for a column with no rule. So ("Product", "PName")
  // gives 255, while ("Customers", "Discount"), a Number column, and an unknown column both give
  // 0.
  return r && r->kind == ValueKind::Text ? r->longest : 0;
}

}  // namespace data
