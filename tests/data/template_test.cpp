// The shipped template database: its tables, columns, collations, indexes and first rows.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>

#include "data/db.h"
#include "data/dbfile.h"
#include "data/shipped_schemas.h"
#include "support/testenv.h"

using data::Conn;

namespace {

// "name type [collation]" for every column of a table, in order.
QStringList columnsOf(const QString& table) {
  QStringList out;
  const data::Snapshot s = Conn().query(QString("PRAGMA table_info(%1)").arg(table));
  for (const auto& r : s.rows()) out << r[1].toString() + ' ' + r[2].toString();
  return out;
}

QString planOf(const QString& sql, const QVariantList& binds) {
  // Each plan row ends with its detail text, such as "SEARCH Product USING INDEX ...". Only that
  // last field is kept. The binds just fill the placeholders, and their count must match them.
  const data::Snapshot s = Conn().query("EXPLAIN QUERY PLAN " + sql, binds);
  QStringList steps;
  for (const auto& r : s.rows()) steps << r.back().toString();
  // All steps are joined into one string, so a caller can test every step of a plan with a single
  // contains().
  return steps.join(" | ");
}

}  // namespace

class Template : public testenv::DbTest {};

TEST_F(Template, EightTables) {
  QStringList names;
  // The NOT LIKE filter drops SQLite's own tables, such as sqlite_sequence. The sort is binary, so
  // capitalised names come first and "settingkb" sorts last: lowercase 's' follows every uppercase
  // letter.
  const data::Snapshot s = Conn().query(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
  for (const auto& r : s.rows()) names << r[0].toString();
  EXPECT_EQ(names, (QStringList{"Buy", "Category", "Customers", "Product", "Security", "Sell", "Suppliers",
                                "settingkb"}));
}

// The template is the last shipped structure, under its schema version, and passes the check a
// restored file must pass.
TEST_F(Template, IsTheLastShippedStructure) {
  QVector<data::SchemaObject> objects;
  const data::Snapshot s = Conn().query("SELECT type, name, tbl_name, sql FROM sqlite_master");
  // Each sqlite_master row becomes one object of type, name, table and SQL text, so indexes are
  // compared along with the tables.
  for (const auto& r : s.rows())
    objects.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()});
  const auto byName = [](const data::SchemaObject& a, const data::SchemaObject& b) {
    return a.name < b.name;
  };
  QVector<data::SchemaObject> shipped = data::shippedSchemas().last().objects;
  // Both lists are sorted by name, so the order in which sqlite_master lists objects does not
  // matter. Object names are unique in a database, so sorting by name alone is determinate.
  std::sort(objects.begin(), objects.end(), byName);
  std::sort(shipped.begin(), shipped.end(), byName);
  EXPECT_EQ(objects, shipped);
  EXPECT_EQ(data::shippedSchemas().last().version, data::kSchemaVersion);
  // The constant, the last shipped entry and the file's own user_version must all agree.
  EXPECT_EQ(Conn().scalar("PRAGMA user_version").toInt(), data::kSchemaVersion);
  // This check opens the template file by its path, apart from the connection the test queries.
  const data::DbFileCheck check = data::checkDatabaseFile(testenv::templateDb());
  EXPECT_TRUE(check.ok()) << check.detail.toStdString();
}

TEST_F(Template, ColumnsInOrderWithTheirTypes) {
  const std::pair<const char*, QStringList> tables[] = {
      {"Product",
       {"PId TEXT", "PName TEXT", "Price REAL", "Price1 REAL", "Price2 REAL", "Quantity REAL", "CID TEXT",
        "ProNoun TEXT", "PoOrder INTEGER"}},
      {"Category", {"CateID TEXT", "CateName TEXT"}},
      {"Sell",
       {"PID TEXT", "SellTime TEXT", "SellDate TEXT", "BuyDate TEXT", "BuyId TEXT", "SQuantity REAL",
        "SPrice REAL", "Comment INTEGER", "CustomerId TEXT", "Employee TEXT", "Recieve REAL",
        "Discontinue INTEGER"}},
      {"Buy",
       {"PId TEXT", "BuyDate TEXT", "BuyTime TEXT", "BQuantity REAL", "BPrice REAL", "BuyId TEXT",
        "RemainQ REAL", "SupplierID TEXT", "Discontinue INTEGER"}},
      {"Customers",
       {"CustomerId TEXT", "CompanyName TEXT", "ContactName TEXT", "ContactTitle TEXT", "Address TEXT",
        "City TEXT", "Region TEXT", "PostalCode TEXT", "Country TEXT", "Phone TEXT", "Fax TEXT",
        "Discount INTEGER"}},
      {"Suppliers",
       {"SupplierId TEXT", "SupType TEXT", "CompanyName TEXT", "ContactName TEXT", "ContactTitle TEXT",
        "Address TEXT", "City TEXT", "Region TEXT", "PostalCode TEXT", "Country TEXT", "Phone TEXT",
        "Fax TEXT", "Homepage TEXT", "BusinessDesc TEXT", "Email TEXT"}},
      {"Security", {"UserName TEXT", "Password TEXT", "Permission INTEGER"}},
      {"settingkb", {"KBID INTEGER", "PID TEXT", "KBName TEXT"}},
  };
  for (const auto& [table, cols] : tables) {
    SCOPED_TRACE(table);
    EXPECT_EQ(columnsOf(table), cols);
  }
}

TEST_F(Template, CodesIgnoreCaseAndKeepLeadingZeros) {
  Conn().exec("INSERT INTO Product VALUES (?,?,?,?,?,?,?,?,?)",
              {"ab007", "Soap", 10, 9, 8, 0, "c1", "bar", 2});
  Conn().exec("INSERT INTO Category VALUES (?, ?)", {"C1", "Home"});
  Conn().exec("INSERT INTO Customers (CustomerId, Discount) VALUES (?, ?)", {"cus01", "3"});
  Conn().exec("INSERT INTO Suppliers (SupplierId) VALUES (?)", {"sup01"});
  Conn().exec("INSERT INTO Buy (PId, BuyDate, BuyId, SupplierID, RemainQ) VALUES (?, ?, ?, ?, ?)",
              {"AB007", "2024-03-01", "1", "SUP01", 5});
  Conn().exec("INSERT INTO Sell (PID, SellDate, Comment, CustomerId) VALUES (?, ?, ?, ?)",
              {"Ab007", "2024-03-02", 1, "CUS01"});
  Conn().exec("INSERT INTO Security (UserName, Password, Permission) VALUES (?, ?, ?)", {"admin", "x", 2});
  // "AB007" finds the row stored as "ab007", and the stored spelling is what comes back.
  EXPECT_EQ(Conn().scalar("SELECT PId FROM Product WHERE PId = ?", {"AB007"}).toString(), "ab007");
  Conn().exec("INSERT INTO Product (PId) VALUES (?)", {"007"});
  EXPECT_EQ(Conn().scalar("SELECT PId FROM Product WHERE PId = ?", {"007"}).toString(), "007");
  // "007" stays text with its zeros, so "7" matches nothing and scalar returns an invalid QVariant
  // for the missing row.
  EXPECT_FALSE(Conn().scalar("SELECT PId FROM Product WHERE PId = ?", {"7"}).isValid());
  // Product.CID is "c1" while Category.CateID is "C1", so this join finds a row only if the codes
  // compare without regard to case.
  EXPECT_EQ(Conn()
                .scalar("SELECT PId FROM Product INNER JOIN Category ON Product.CID = Category.CateID")
                .toString(),
            "ab007");
  EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Customers WHERE CustomerId = ?", {"CUS01"}).toInt(), 1);
  EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Suppliers WHERE SupplierId = ?", {"SUP01"}).toInt(), 1);
  EXPECT_EQ(
      Conn().scalar("SELECT COUNT(*) FROM Buy WHERE PId = ? AND SupplierID = ?", {"ab007", "sup01"}).toInt(),
      1);
  EXPECT_EQ(
      Conn().scalar("SELECT COUNT(*) FROM Sell WHERE PID = ? AND CustomerId = ?", {"AB007", "cus01"}).toInt(),
      1);
  // User names are exact: "admin" is another user than "Admin".
  EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Security WHERE UserName = ?", {"Admin"}).toInt(), 1);
  // The two rows are the template's "Admin" and the "admin" inserted above.
  EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Security").toInt(), 2);
  // A second "Admin" row is rejected, and exec reports this as DbError.
  EXPECT_THROW(Conn().exec("INSERT INTO Security (UserName) VALUES (?)", {"Admin"}), data::DbError);
  // The price level and the re-order point, written as quoted digits, are stored as numbers.
  EXPECT_EQ(Conn().scalar("SELECT typeof(Discount) FROM Customers").toString(), "integer");
  Conn().exec("UPDATE Product SET PoOrder = ?", {"5"});
  // Two products exist. "ab007" has Quantity 0, and 0 <= 5 holds. "007" has a NULL Quantity, and
  // NULL <= 5 is not true. The count is therefore 1.
  EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Product WHERE Quantity <= PoOrder").toInt(), 1);
}

TEST_F(Template, LookUpsUseAnIndex) {
  const std::pair<const char*, QVariantList> lookUps[] = {
      {"SELECT * FROM Product WHERE PId = ?", {"x"}},
      {"SELECT * FROM Product WHERE CID = ? ORDER BY PId", {"x"}},
      {"SELECT * FROM Category WHERE CateID = ?", {"x"}},
      {"SELECT BuyDate, BuyId, RemainQ FROM Buy WHERE PId = ? AND RemainQ > 0 ORDER BY BuyDate", {"x"}},
      {"SELECT BuyId FROM Buy WHERE BuyDate = ? ORDER BY BuyId", {"2024-03-01"}},
      {"SELECT * FROM Buy WHERE BuyDate = ? AND BuyId = ?", {"2024-03-01", "1"}},
      {"SELECT * FROM Buy WHERE SupplierID = ?", {"x"}},
      {"SELECT Comment FROM Sell WHERE SellDate = ? ORDER BY Comment", {"2024-03-01"}},
      {"SELECT * FROM Sell WHERE SellDate = ? AND Comment = ?", {"2024-03-01", 1}},
      {"SELECT * FROM Sell WHERE SellDate BETWEEN ? AND ?", {"2024-03-01", "2024-03-31"}},
      {"SELECT MAX(Comment) FROM Sell", {}},
      {"SELECT * FROM Sell WHERE PID = ?", {"x"}},
      {"SELECT * FROM Sell WHERE CustomerId = ?", {"x"}},
      {"SELECT * FROM Customers WHERE CustomerId = ?", {"x"}},
      {"SELECT * FROM Suppliers WHERE SupplierId = ?", {"x"}},
      {"SELECT * FROM Security WHERE UserName = ?", {"x"}},
      {"SELECT * FROM settingkb WHERE KBID = ?", {1}},
  };
  for (const auto& [sql, binds] : lookUps) {
    SCOPED_TRACE(sql);
    const QString plan = planOf(sql, binds);
    // A plan passes when some step names an index or key with "USING" and no step reads a whole
    // table with "SCAN". ORDER BY and MAX must also be served from an index.
    EXPECT_TRUE(plan.contains("USING") && !plan.contains("SCAN")) << plan.toStdString();
  }
}

TEST_F(Template, HotKeyRows) {
  // The escaped backslash is one character. The three keyboard rows give 13 + 11 + 10 = 34 keys
  // per set.
  const QString unshifted = QStringLiteral("qwertyuiop[]\\asdfghjkl;'zxcvbnm,./");
  const QString shifted = QStringLiteral("QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?");
  ASSERT_EQ(unshifted.size(), 34);
  ASSERT_EQ(shifted.size(), 34);
  const data::Snapshot s = Conn().query("SELECT KBID, PID, KBName FROM settingkb ORDER BY KBID");
  ASSERT_EQ(s.size(), 68);
  // KBID 1 to 34 hold the unshifted keys and 35 to 68 the shifted ones. Row i therefore takes
  // shifted[i - 34] once i reaches 34.
  for (int i = 0; i < 68; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(s.at(i, "KBID").toInt(), i + 1);
    EXPECT_EQ(s.at(i, "PID").toString(), "");
    // PID is an empty string, not NULL, and both checks are needed to tell the two apart.
    EXPECT_FALSE(s.at(i, "PID").isNull());
    EXPECT_EQ(s.at(i, "KBName").toString(), QString(i < 34 ? unshifted[i] : shifted[i - 34]));
  }
  // Key names are exact characters: "q" and "Q" are two keys.
  EXPECT_EQ(Conn().scalar("SELECT KBID FROM settingkb WHERE KBName = ?", {"Q"}).toInt(), 35);
  // Setting PID to NULL is rejected, which keeps the empty-string rule above.
  EXPECT_THROW(Conn().exec("UPDATE settingkb SET PID = NULL WHERE KBID = 1"), data::DbError);
}

TEST_F(Template, AdminLogsInByHash) {
  // sodium_init returns 0 on first use, 1 when already set up and -1 on failure, so any value of
  // at least 0 may go on.
  ASSERT_GE(sodium_init(), 0);
  const data::Snapshot s = Conn().query("SELECT * FROM Security");
  ASSERT_EQ(s.size(), 1);
  EXPECT_EQ(s.text("UserName"), "Admin");
  EXPECT_EQ(s.number("Permission"), 0);
  const QByteArray hash = s.text("Password").toUtf8();
  EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
  // crypto_pwhash_str_verify returns 0 only on a match. The last argument is the password's byte
  // length, 5 for "admin".
  EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), "admin", 5), 0);
  EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), "Admin", 5), 0);
  // An empty password of length 0 must not verify either.
  EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), "", 0), 0);
}

TEST_F(Template, EmptyOtherwise) {
  // Security and settingkb are left out because they ship with rows, which the tests above check.
  for (const char* t : {"Product", "Category", "Sell", "Buy", "Customers", "Suppliers"})
    EXPECT_EQ(Conn().scalar(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0) << t;
  Conn().exec("INSERT INTO Buy (PId) VALUES ('P')");
  // The insert gives no Discontinue, so this reads the value the column takes by default.
  EXPECT_EQ(Conn().scalar("SELECT Discontinue FROM Buy").toInt(), 0);
}
