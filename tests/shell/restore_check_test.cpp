// Files the program did not make, offered as the shop's database: restored through the Load Data
// window, chosen in the options, or put in place by hand before the login. Each is refused naming
// what is wrong, in the user's language, and the database stays as it was; what the program itself
// wrote (a Save Data copy, an earlier template's copy) is taken.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "data/db.h"
#include "data/dbfile.h"
#include "data/shipped_schemas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell/backup_data.h"
#include "shell/file_chooser.h"
#include "shell/login.h"
#include "shell/option_form.h"
#include "shell_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

using data::Conn;
using shelltest::readFile;

namespace {

// Every refusal starts with one of these two texts; the rest names the file and the reason.
const QString kRefused = "This file is not a usable backup of this program's data; nothing was changed: ";
const QString kRefusedThai = "แฟ้มนี้ไม่ใช่ข้อมูลสำรองของโปรแกรมที่ใช้ได้ ข้อมูลเดิมไม่ถูกเปลี่ยน: ";

// Runs statements on the file at path through SQLite itself, as a tool beside the program would.
void sql(const QString& path, const QString& statements) {
  // Goes straight to SQLite rather than through data::Db, so a test can write what the program
  // itself would not, such as rows of sqlite_master under writable_schema.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  char* err = nullptr;
  // sqlite3_exec runs each statement of the semicolon-separated text in turn and stops at the
  // first error, whose text err then holds.
  const int rc = sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << statements.toStdString();
  // sqlite3_free accepts a null pointer, so this runs whether or not there was an error.
  sqlite3_free(err);
  sqlite3_close(db);
}

// The objects of the file at path as sqlite_master holds them, in a stable order.
QStringList objectsOf(const QString& path) {
  data::Db db;
  db.open(path);
  QStringList out;
  // One text per object: type, name, table and statement, with '-' where sql is null, as for
  // automatic indexes. Sorted, so two files with the same objects give equal lists.
  const data::Snapshot s =
      db.query("SELECT type || ' ' || name || ' ' || tbl_name || ' ' || ifnull(sql, '-') FROM sqlite_master");
  for (const auto& r : s.rows()) out << r[0].toString();
  out.sort();
  return out;
}

QStringList rowsOf(const QString& path, const QString& query) {
  data::Db db;
  db.open(path);
  QStringList out;
  const data::Snapshot s = db.query(query);
  for (const auto& r : s.rows()) {
    QStringList cells;
    // NULL is written out so that a null cell and an empty text differ in the comparison.
    for (const QVariant& v : r) cells << (v.isNull() ? "NULL" : v.toString());
    out << cells.join('|');
  }
  return out;
}

// A file of the shipped structure version with a shop's rows, as that version's template and
// program made it.
void shippedCopy(const QString& path, int version, const QString& encoding = "UTF-8") {
  QFile::remove(path);
  QStringList steps{"PRAGMA encoding = '" + encoding + "'", "BEGIN"};
  for (const data::ShippedSchema& s : data::shippedSchemas()) {
    if (s.version != version) continue;
    for (const data::SchemaObject& o : s.objects) {
      // A table named sqlite_stat1 cannot be made by CREATE TABLE; ANALYZE creates it, and then
      // one row of statistics goes in by hand.
      if (o.name == "sqlite_stat1")
        steps << "ANALYZE sqlite_master"
              << "INSERT INTO sqlite_stat1 VALUES ('Sell', 'SellByBill', '5 1')";
      else if (!o.sql.isEmpty())
        steps << o.sql;
    }
  }
  // One product and one sale, as that version's program left them, all in one transaction with the
  // structure.
  steps << "INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('A1', 'Rice', 20, 7)"
        << "INSERT INTO Sell (PID, SellTime, SellDate, SQuantity, SPrice, Comment, Employee, Recieve) "
           "VALUES ('A1', '10:31:00', '2024-03-15', 1, 20, 1, 'Admin', 20)"
        << "COMMIT";
  sql(path, steps.join(";\n"));
}

class RestoreCheckTest : public shelltest::InstalledTest {
 protected:
  void SetUp() override {
    // The clock is pinned before the installation is made, so anything the program stamps with the
    // time comes out the same in every run.
    plat::setClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    InstalledTest::SetUp();
    // Two products, one with a Thai name, one purchase, two sales and a customer. The refusal test
    // checks that the two sales are still there after each refused file.
    Conn().exec(
        "INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('A1', 'Rice', 20, 7), ('B2', 'ข้าวสาร', 5, "
        "3)");
    Conn().exec(
        "INSERT INTO Buy (PId, BuyDate, BuyTime, BQuantity, BPrice, BuyId, RemainQ, SupplierID) "
        "VALUES ('A1', '2024-03-01', '09:00:00', 10, 15, '1', 10, 'S1')");
    Conn().exec(
        "INSERT INTO Sell (PID, SellTime, SellDate, SQuantity, SPrice, Comment, Employee, Recieve) VALUES "
        "('A1', '10:31:00', '2024-03-15', 1, 20, 1, 'Admin', 20), ('B2', '10:32:00', '2024-03-15', 1, 5, 2, "
        "'Admin', 5)");
    Conn().exec("INSERT INTO Customers (CustomerId, CompanyName, Discount) VALUES ('C1', 'Corner Shop', 5)");
    dir = testenv::tempDir();
    // The shop's own Save Data copy, made by the backup window.
    QPointer<shell::BackupData> w =
        qobject_cast<shell::BackupData*>(plat::FormRegistry::instance().show("BackupData"));
    ASSERT_TRUE(w);
    w->Text1->setText(dir + "/shop.bak");
    w->cmdOk_Click();
    // Exactly one box, the backup's; it is cleared so each test sees only its own boxes.
    ASSERT_EQ(dialogs.texts(), QStringList{"Backup complete"});
    dialogs.clear();
  }
  void TearDown() override {
    InstalledTest::TearDown();
    plat::setClock(QDateTime());
  }

  // A copy of the shop's Save Data copy named name, changed by statements.
  QString crafted(const QString& name, const QString& statements) {
    const QString path = dir + "/" + name;
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(dir + "/shop.bak", path));
    // Made readable and writable by its owner so sql() can change the copy; with no statements the
    // copy stays as the program wrote it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!statements.isEmpty()) sql(path, statements);
    return path;
  }

  // Restores path through the Load Data window; the last message shown.
  QString restore(const QString& path, bool thai) {
    shell::settings().LangThai = thai;
    QPointer<shell::LoadData> w =
        qobject_cast<shell::LoadData*>(plat::FormRegistry::instance().show("LoadData"));
    if (!w) return "no window";
    // The folder is set first; if the file list cannot select the name, the name is typed into
    // Text1 instead.
    w->Dir1->setPath(QFileInfo(path).absolutePath());
    if (!w->File1->choose(QFileInfo(path).fileName())) w->Text1->setText(QFileInfo(path).fileName());
    dialogs.clear();
    // Yes answers the window's question before a restore, so a refused file is refused by the
    // check and not by a No.
    dialogs.answerYes(true);
    w->cmdOk_Click();
    // A refused file leaves the window open.
    if (plat::FormRegistry::instance().loaded("LoadData") == w.data()) w->cmdCancel_Click();
    // The last box shown: "Data  Opened" on success, the refusal otherwise.
    return dialogs.lastMessage();
  }

  QString dir;
  plat::ScriptedDialogs dialogs;
};

struct Crafted {
  const char* name;
  QString statements;
  QString english, thai;  // what the refusal names, in each language
};

// A name the file gives, with a line break and a change of writing direction, far too long.
const QString kWildName = "zz\n\u202Eevil" + QString(60, 'x');
const QString kWildShown = "zz\\u000A\\u202Eevil" + QString(32, 'x') + QChar(0x2026);

QVector<Crafted> craftedFiles() {
  // writable_schema lets UPDATE sqlite_master rewrite a table's declared statement while its
  // stored rows stay as they are, so the declared structure no longer matches the one the program
  // makes.
  const QString writable = "PRAGMA writable_schema = ON; ";
  // Each entry is a file name, statements run on a copy of shop.bak, and part of the reason in
  // English and in Thai; entries 0 and 8 are reused by the options test. hex(zeroblob(15000000))
  // gives 30,000,000 zeros, far past 255 characters, and VACUUM rebuilds pages.bak with 8192-byte
  // pages.
  return {
      {"trigger.bak", "CREATE TRIGGER zz AFTER INSERT ON Sell BEGIN UPDATE Security SET Permission = 0; END",
       "holds a trigger 'zz' that this program does not make.", "มีทริกเกอร์ 'zz' ที่โปรแกรมนี้ไม่ได้สร้าง"},
      {"trigger-before.bak",
       "CREATE TRIGGER lots BEFORE INSERT ON Sell BEGIN DELETE FROM Buy WHERE BuyDate < NEW.SellDate; END",
       "holds a trigger 'lots'", "มีทริกเกอร์ 'lots'"},
      {"trigger-update.bak",
       "CREATE TRIGGER owner AFTER UPDATE ON Buy BEGIN INSERT INTO Security VALUES ('x', 'y', 0); END",
       "holds a trigger 'owner'", "มีทริกเกอร์ 'owner'"},
      {"trigger-delete.bak", "CREATE TRIGGER dead BEFORE DELETE ON Sell BEGIN SELECT RAISE(ABORT, 'no'); END",
       "holds a trigger 'dead'", "มีทริกเกอร์ 'dead'"},
      {"trigger-instead.bak",
       "CREATE VIEW Bills AS SELECT * FROM Sell; CREATE TRIGGER bills INSTEAD OF INSERT ON Bills BEGIN "
       "UPDATE Security SET Permission = 0; END",
       "holds a trigger 'bills'", "มีทริกเกอร์ 'bills'"},
      {"view.bak", "CREATE VIEW Sales2 AS SELECT * FROM Sell", "holds a view 'Sales2' that this program",
       "มีวิว 'Sales2' ที่โปรแกรมนี้ไม่ได้สร้าง"},
      {"index.bak", "CREATE INDEX ProductByName ON Product (lower(PName))",
       "holds an index 'ProductByName' on table 'Product' that this program does not make.",
       "มีดัชนี 'ProductByName' ของตาราง 'Product' ที่โปรแกรมนี้ไม่ได้สร้าง"},
      {"column.bak",
       writable + "UPDATE sqlite_master SET sql = replace(sql, 'DEFAULT 0\n)', 'DEFAULT 0,\n  Till TEXT NOT "
                  "NULL\n)') "
                  "WHERE name = 'Sell'",
       "(table Sell has a column 'Till' that this program does not make).",
       "(ตาราง Sell มีช่องข้อมูล 'Till' ที่โปรแกรมนี้ไม่ได้สร้าง)"},
      {"type.bak",
       writable + "UPDATE sqlite_master SET sql = replace(sql, 'RemainQ     REAL', 'RemainQ     TEXT') "
                  "WHERE name = 'Buy'",
       "(column RemainQ of table Buy is TEXT, not REAL).",
       "(ช่องข้อมูล RemainQ ของตาราง Buy เป็นชนิด TEXT ไม่ใช่ REAL)"},
      {"long.bak", "UPDATE Product SET PName = hex(zeroblob(15000000)) WHERE PId = 'A1'",
       "holds a text longer than 255 characters in column PName of table Product.",
       "มีข้อความยาวเกิน 255 ตัวอักษรในช่องข้อมูล PName ของตาราง Product"},
      {"kind.bak", "UPDATE Buy SET RemainQ = 'ten'",
       "holds a value of another kind in column RemainQ of table Buy (a text where a number belongs).",
       "มีค่าผิดชนิดในช่องข้อมูล RemainQ ของตาราง Buy (เป็นข้อความ แต่ต้องเป็นตัวเลข)"},
      {"null.bak", "UPDATE Sell SET SellDate = NULL WHERE Comment = 2",
       "holds an empty value (NULL) in column SellDate of table Sell, which this program always fills.",
       "มีค่าว่างในช่องข้อมูล SellDate ของตาราง Sell ซึ่งโปรแกรมนี้ใส่ค่าไว้เสมอ"},
      {"pages.bak", "PRAGMA page_size = 8192; VACUUM",
       "has pages of 8192 bytes; the database in use has pages of 4096 bytes.",
       "มีขนาดหน้าละ 8192 ไบต์ แต่ฐานข้อมูลที่ใช้อยู่มีขนาดหน้าละ 4096 ไบต์"},
      // The index's entries are of another column than its statement names.
      {"lying.bak",
       "DROP INDEX SellByProduct; CREATE INDEX SellByProduct ON Sell (Employee); " + writable +
           "UPDATE sqlite_master SET sql = 'CREATE INDEX SellByProduct ON Sell (PID)' WHERE name = "
           "'SellByProduct'",
       "is damaged: ", "เสียหาย"},
      {"stat4.bak", writable + "CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)",
       "holds a table 'sqlite_stat4' that this program does not make.", "มีตาราง 'sqlite_stat4'"},
      {"later.bak", "PRAGMA user_version = 7", "was made by a later version of the program.",
       "ทำโดยโปรแกรมรุ่นที่ใหม่กว่ารุ่นนี้"},
      {"wild.bak", QString("CREATE TRIGGER \"%1\" AFTER INSERT ON Sell BEGIN SELECT 1; END").arg(kWildName),
       "holds a trigger '" + kWildShown + "' that", "มีทริกเกอร์ '" + kWildShown + "'"},
  };
}

TEST_F(RestoreCheckTest, LoadDataRefusesAFileTheProgramDidNotMakeNamingWhyInBothLanguages) {
  QVector<Crafted> cases = craftedFiles();
  // The current structure with texts kept in UTF-16.
  shippedCopy(dir + "/utf16.bak", data::kSchemaVersion, "UTF-16le");
  cases.push_back({"utf16.bak",
                   {},
                   "keeps its texts in UTF-16le, not in UTF-8 as this program does.",
                   "เก็บข้อความแบบ UTF-16le ไม่ใช่ UTF-8"});
  // The first template's copy: its tables are not this version's.
  shippedCopy(dir + "/first.bak", 1);
  cases.push_back({"first.bak",
                   {},
                   "was made by an earlier version of the program",
                   "ทำโดยโปรแกรมรุ่นก่อน ซึ่งมีตารางที่โปรแกรมรุ่นนี้ใช้ไม่ได้"});

  // The database's bytes before any restore; every refused file must leave them unchanged.
  const QByteArray before = readFile(dbPath());
  for (const Crafted& c : cases) {
    // Entries with statements are made from shop.bak; the two shipped copies are used as they
    // stand.
    const QString path = c.statements.isEmpty() ? dir + "/" + c.name : crafted(c.name, c.statements);
    for (const bool thai : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (thai ? " in Thai" : ""));
      const QString message = restore(path, thai);
      EXPECT_TRUE(message.startsWith(thai ? kRefusedThai : kRefused)) << message.toStdString();
      // The path must appear quoted and followed by a space, and the message must hold no line
      // break, so kWildName's break has to appear escaped.
      EXPECT_TRUE(message.contains("'" + path + "' ")) << message.toStdString();
      EXPECT_TRUE(message.contains(thai ? c.thai : c.english)) << message.toStdString();
      EXPECT_FALSE(message.contains('\n')) << message.toStdString();
      EXPECT_EQ(readFile(dbPath()), before);
      // The connection stays open on the old data: both sales are still counted.
      ASSERT_TRUE(Conn().isOpen());
      EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Sell").toInt(), 2);
    }
  }
  // Nothing kept, no private copy left beside the database.
  EXPECT_EQ(QDir(plat::installDir()).entryList({"*before-restore*", "*pos-temp*"}, QDir::Files),
            QStringList{});
}

TEST_F(RestoreCheckTest, WhatTheProgramWroteIsRestoredAnEarlierTemplatesCopyWithTheCurrentIndexes) {
  // The template's objects and planner statistics; each restored file must end with exactly these,
  // whatever it brought.
  const QStringList current = objectsOf(testenv::templateDb());
  const QStringList statistics =
      rowsOf(testenv::templateDb(), "SELECT * FROM sqlite_stat1 ORDER BY tbl, idx");
  // The shop's Save Data copy, then the same with planner statistics of its own, which never come along.
  const QString ownStatistics = crafted("statistics.bak", "UPDATE sqlite_stat1 SET stat = '1 1'");
  // A text of the longest a column takes, in Thai letters of three bytes each.
  const QString longest =
      crafted("longest.bak",
              QString("UPDATE Product SET PName = '%1' WHERE PId = 'B2'").arg(QString(255, QChar(0x0E01))));
  QStringList files{dir + "/shop.bak", ownStatistics, longest};
  // Versions 2 up to the one before the current; version 1's copy is refused in the test above.
  for (int v = 2; v < data::kSchemaVersion; ++v) {
    shippedCopy(dir + QString("/version%1.bak").arg(v), v);
    files << dir + QString("/version%1.bak").arg(v);
  }
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const QByteArray source = readFile(file);
    // Each restore happens a second after the last; the count at the end expects one kept copy per
    // restore.
    plat::setClock(plat::now().addSecs(1));
    EXPECT_EQ(restore(file, false), "Data  Opened");
    ASSERT_TRUE(Conn().isOpen());
    EXPECT_EQ(Conn().scalar("SELECT PName FROM Product WHERE PId = 'A1'").toString(), "Rice");
    // An earlier version's copy comes out at the current version.
    EXPECT_EQ(Conn().scalar("PRAGMA user_version").toInt(), data::kSchemaVersion);
    // Closed so objectsOf, rowsOf and checkDatabaseFile open the file on their own; it is opened
    // again for the next restore.
    Conn().close();
    EXPECT_EQ(objectsOf(dbPath()), current);
    EXPECT_EQ(rowsOf(dbPath(), "SELECT * FROM sqlite_stat1 ORDER BY tbl, idx"), statistics);
    EXPECT_TRUE(data::checkDatabaseFile(dbPath()).ok())
        << data::checkDatabaseFile(dbPath()).detail.toStdString();
    Conn().open(dbPath());
    // The file restored from is left unchanged.
    EXPECT_EQ(readFile(file), source);
  }
  // Every copy the program kept of the data it replaced passes the check too.
  const QStringList kept = QDir(plat::installDir()).entryList({"*before-restore*"}, QDir::Files);
  // One kept copy for each restore.
  EXPECT_EQ(kept.size(), files.size());
  for (const QString& k : kept) {
    const data::DbFileCheck check = data::checkDatabaseFile(plat::installPath(k));
    EXPECT_TRUE(check.ok()) << k.toStdString() << ": " << check.detail.toStdString();
  }
}

TEST_F(RestoreCheckTest, TheOptionsAndTheLoginRefuseTheSameFiles) {
  // Entries 0 and 8 of craftedFiles: the trigger and the changed column type.
  const QString trigger = crafted("trigger.db", craftedFiles()[0].statements);
  const QString type = crafted("type.db", craftedFiles()[8].statements);
  shippedCopy(dir + "/first.db", 1);
  const struct {
    QString file, english, thai;
  } cases[] = {
      {trigger, "holds a trigger 'zz' that this program does not make.", "มีทริกเกอร์ 'zz' ที่โปรแกรมนี้ไม่ได้สร้าง"},
      {type, "(column RemainQ of table Buy is TEXT, not REAL).",
       "(ช่องข้อมูล RemainQ ของตาราง Buy เป็นชนิด TEXT ไม่ใช่ REAL)"},
      {dir + "/first.db", "was made by an earlier version of the program", "ทำโดยโปรแกรมรุ่นก่อน"},
  };
  // Restored before each run, so neither the language nor any DbPath the options might set carries
  // over.
  const shell::ShopSettings before = shell::settings();
  for (const auto& c : cases) {
    for (const bool thai : {false, true}) {
      SCOPED_TRACE(c.file.toStdString() + (thai ? " in Thai" : ""));
      shell::settings() = before;
      shell::settings().LangThai = thai;
      auto* f = qobject_cast<shell::OptionF*>(plat::FormRegistry::instance().show("OptionF"));
      ASSERT_TRUE(f);
      f->txtDatabase->setText(c.file);
      dialogs.clear();
      // OK in the options checks the chosen file and refuses it, naming the field, the file and
      // the reason; DbPath must stay as it was.
      f->OKButton_Click();
      EXPECT_TRUE(dialogs.lastMessage().startsWith(thai ? "ตำแหน่งของฐานข้อมูล: '" + c.file + "' "
                                                        : "Database Path: '" + c.file + "' "))
          << dialogs.lastMessage().toStdString();
      EXPECT_TRUE(dialogs.lastMessage().contains(thai ? c.thai : c.english))
          << dialogs.lastMessage().toStdString();
      EXPECT_EQ(shell::settings().DbPath, before.DbPath);
      f->cmbCancel_Click();
    }
  }
  // The same file put in place of the database by hand: the login says so and opens nothing.
  shell::settings() = before;
  // Closed so the database file can be replaced on disk.
  Conn().close();
  const QByteArray shop = readFile(dbPath());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QFile::remove(dbPath());
    ASSERT_TRUE(QFile::copy(c.file, dbPath()));
    dialogs.clear();
    // A new login for each file. Form_Load checks the database, reports it with the path first,
    // and leaves its own connection closed.
    auto* login = new shell::frmLogin;
    login->Form_Load();
    EXPECT_TRUE(dialogs.lastMessage().startsWith("'" + dbPath() + "' "))
        << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(dialogs.lastMessage().contains(c.english)) << dialogs.lastMessage().toStdString();
    EXPECT_FALSE(login->loginConn().isOpen());
    delete login;
  }
  // The shop's own bytes go back and the shared connection opens again, leaving the database as
  // the fixture made it.
  QFile::remove(dbPath());
  ASSERT_TRUE(shelltest::writeFile(dbPath(), shop));
  Conn().open(dbPath());
}

}  // namespace
