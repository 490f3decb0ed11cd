// The stock reset and the backup and restore windows, on real database files.
#include "shell/admin.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "data/db.h"
#include "data/dbfile.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell/backup_data.h"
#include "shell/file_chooser.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/register.h"
#include "shell/settings.h"
#include "shell_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

using data::Conn;
using shelltest::readFile;
using shelltest::writeFile;

namespace {

// Fixture for the stock reset, backup and restore tests. It adds a scripted dialog recorder to the
// installed-program fixture. Each test sets the recorder's yes/no answers and reads back the boxes
// shown.
class AdminTest : public shelltest::InstalledTest {
 protected:
  // Pins the clock to a fixed moment before the base setup runs. This makes any time-stamped name
  // predictable: the restore test expects the kept copy's name to carry exactly this time.
  void SetUp() override {
    plat::setClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    InstalledTest::SetUp();
  }
  // Undoes SetUp in reverse order: the base teardown runs first, then the clock is reset.
  void TearDown() override {
    InstalledTest::TearDown();
    plat::setClock(QDateTime());
  }
  // The expected texts differ by language, so every case that checks a message sets this before
  // the action it checks.
  static void setThai(bool thai) { shell::settings().LangThai = thai; }

  // A product with stock, a lot and one sale line.
  static void stockAndSale(data::Db& db) {
    // Quantities 7 and 3 sum to the 10 that the reset tests expect when nothing was reset. The
    // single Buy row is the one lot they count.
    db.exec(
        "INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('A1', 'Rice', 20, 7), ('B2', 'Salt', 5, "
        "3)");
    db.exec(
        "INSERT INTO Buy (PId, BuyDate, BuyTime, BQuantity, BPrice, BuyId, RemainQ, SupplierID) "
        "VALUES ('A1', '2024-03-01', '09:00:00', 10, 15, '1', 10, 'S1')");
  }
  // Kept apart from stockAndSale so a test can take a backup between the stock and the sale. The
  // stock reset must leave this row alone: the sale count stays 1.
  static void postSale(data::Db& db) {
    db.exec(
        "INSERT INTO Sell (PID, SellTime, SellDate, SQuantity, SPrice, Comment, Employee, Recieve) "
        "VALUES ('A1', '10:31:00', '2024-03-15', 1, 20, 1, 'Admin', 20)");
  }
  // Counts Sell rows; the restore test uses it on both the live and the kept database to tell old
  // data from restored data.
  static int sales(data::Db& db) { return db.scalar("SELECT COUNT(*) FROM Sell").toInt(); }

  // Shows a registered form by name and casts it. qobject_cast gives null when the form is not a
  // T, which the ASSERT_TRUE after every call catches.
  template <typename T>
  static T* show(const char* name) {
    return qobject_cast<T*>(plat::FormRegistry::instance().show(QString::fromLatin1(name)));
  }

  // Records each message and yes/no box shown during a test and answers yes/no questions as told
  // by answerYes.
  plat::ScriptedDialogs dialogs;
};

// ---- the stock reset ----

TEST_F(AdminTest, StockResetAsksThenEmptiesLotsAndZeroesStockOrChangesNothing) {
  // Per case: the language, the answer to the question, and whether the Quantity update is made to
  // fail. Then the Buy rows and total stock expected afterwards, and the message prefix expected
  // (empty means no message at all).
  const struct {
    const char* name;
    bool thai;
    bool yes;
    bool failSecond;
    int lots, stock;
    QString message;
  } cases[] = {
      {"Yes", false, true, false, 0, 0, ""},
      {"No", false, false, false, 1, 10, ""},
      {"Yes, the stock update failing", false, true, true, 1, 10,
       "The stock was not reset; nothing was changed: "},
      {"Yes in Thai, failing", true, true, true, 1, 10, "ปรับจำนวนสินค้าไม่ได้ ไม่มีข้อมูลใดถูกเปลี่ยน: "},
  };
  // Each case starts from a fresh database, so an earlier case's reset cannot hide what this one
  // does.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::openFreshDb();
    stockAndSale(Conn());
    postSale(Conn());
    // The trigger makes any update of Product.Quantity abort with a known text. The failing cases
    // still expect the Buy row and the stock of 10, so the reset must undo all its work, not only
    // the step that failed.
    if (c.failSecond)
      Conn().exec(
          "CREATE TRIGGER refuse BEFORE UPDATE OF Quantity ON Product BEGIN SELECT RAISE(ABORT, 'refused by "
          "the test'); "
          "END");
    setThai(c.thai);
    // Cleared so that the first recorded box is this run's confirmation question.
    dialogs.shown.clear();
    dialogs.answerYes(c.yes);
    shell::runStockReset();
    ASSERT_GE(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, plat::ScriptedDialogs::Kind::YesNo);
    EXPECT_EQ(dialogs.shown[0].text,
              c.thai
                  ? QString("ระบบจะทำการลบข้อมูลการซื้อ และปรับจำนวนสินค้าทุกรายการ = 0 โปรดยันยืนการปรับปรุงข้อมูล ")
                  : QString("System Will Delete Buy Data And Update Qty = 0 Please Confirm to Update Data "));
    // The description of the failure follows the message.
    const QString msg = dialogs.lastMessage();
    // With no expected message there must be none. Otherwise the text starts with the localized
    // prefix and ends with the trigger's abort text, for example "...nothing was changed: ...
    // refused by the test".
    EXPECT_TRUE(c.message.isEmpty() ? msg.isEmpty()
                                    : msg.startsWith(c.message) && msg.contains("refused by the test"))
        << msg.toStdString();
    // After Yes: 0 lots and 0 stock. After No or a failure: 1 lot and 10 stock.
    EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Buy").toInt(), c.lots);
    EXPECT_EQ(Conn().scalar("SELECT SUM(Quantity) FROM Product").toInt(), c.stock);
    // Sales survive every case, and no transaction is left open, even after the aborted update.
    EXPECT_EQ(sales(Conn()), 1);
    EXPECT_FALSE(Conn().inTransaction());
  }
}

// The stock reset is the administrator's alone: at any other level nothing is asked or changed.
TEST_F(AdminTest, StockResetDoesNothingBelowTheAdministratorsLevel) {
  testenv::openFreshDb();
  stockAndSale(Conn());
  // Levels 1 to 3 are tried in turn. The recorder is not cleared between them, so an empty record
  // at each step proves no earlier level asked either.
  for (int lv : {1, 2, 3}) {
    SCOPED_TRACE(lv);
    shell::session().permission = lv;
    // The answer is Yes, so a question, had one been asked, would have let the reset run; the
    // unchanged rows show it did not.
    dialogs.answerYes(true);
    shell::runStockReset();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Buy").toInt(), 1);
    EXPECT_EQ(Conn().scalar("SELECT SUM(Quantity) FROM Product").toInt(), 10);
  }
}

// ---- backup ----

TEST_F(AdminTest, BackupWindowClosesTheConnectionCopiesTheDatabaseInUseAndReopens) {
  // The database in use is not the default file: the backup copies it, the default stays as it is.
  const QString other = testenv::tempDir() + "/elsewhere.db";
  // Points both the settings and the open connection at a copy of the default database. The backup
  // must follow the database in use, not the default path.
  ASSERT_TRUE(QFile::copy(dbPath(), other));
  const QString defaultDb = dbPath();
  const QByteArray defaultBytes = readFile(defaultDb);
  shell::settings().DbPath = shell::SettingValue::ofText(other);
  Conn().open(other);
  stockAndSale(Conn());

  // Merely showing the window closes the connection, as the next check holds.
  QPointer<shell::BackupData> w = show<shell::BackupData>("BackupData");
  ASSERT_TRUE(w);
  EXPECT_FALSE(Conn().isOpen());
  // The default target is the install folder's backup name, in a window of 350 by 94.
  EXPECT_EQ(w->Text1->text(), plat::installPath("Kelvantorium.bak"));
  EXPECT_EQ(w->size(), QSize(350, 94));
  // A file already at the target holds junk. The single "Backup complete" message shows it is
  // overwritten without a question.
  writeFile(w->Text1->text(), "an older backup, replaced without asking");
  w->cmdOk_Click();
  EXPECT_EQ(dialogs.texts(), QStringList{"Backup complete"});
  // On success the window unloads, so the registry no longer has it, and the connection reopens on
  // the file in use rather than the default.
  EXPECT_EQ(plat::FormRegistry::instance().loaded("BackupData"), nullptr);
  ASSERT_TRUE(Conn().isOpen());
  EXPECT_EQ(Conn().path(), other);

  // Opening the backup finds both products from the copy the test wrote to; the default file's
  // bytes are untouched.
  data::Db copy;
  copy.open(plat::installPath("Kelvantorium.bak"));
  EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM Product").toInt(), 2);
  EXPECT_EQ(readFile(defaultDb), defaultBytes);
}

TEST_F(AdminTest, BackupFailuresKeepTheWindowOpenAndSayWhy) {
  setThai(true);
  QPointer<shell::BackupData> w = show<shell::BackupData>("BackupData");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "เก็บข้อมูลสำรอง");
  EXPECT_EQ(w->cmdOk->text(), "ตกลง");
  const QByteArray dbBytes = readFile(dbPath());

  // A target inside a folder that does not exist: the message is the Thai prefix followed by the
  // system's no-such-file reason in Thai.
  w->Text1->setText(testenv::tempDir() + "/missing/Kelvantorium.bak");
  w->cmdOk_Click();
  EXPECT_TRUE(dialogs.lastMessage().startsWith("เก็บข้อมูลสำรองไม่ได้: ")) << dialogs.lastMessage().toStdString();
  EXPECT_TRUE(dialogs.lastMessage().contains("ไม่มีแฟ้มหรือโฟลเดอร์นี้")) << dialogs.lastMessage().toStdString();

  // Backing up onto the database's own file is refused with its own message, before any copy is
  // made.
  w->Text1->setText(dbPath());
  w->cmdOk_Click();
  EXPECT_EQ(dialogs.lastMessage(), "ไม่สามารถเก็บข้อมูลสำรองทับฐานข้อมูลที่ใช้อยู่ได้ โปรดเลือกชื่อแฟ้มอื่น");

  // After both failures the window stays loaded, the connection stays closed while it is open, and
  // the database file is byte-for-byte unchanged. Cancel is what reopens the connection.
  EXPECT_EQ(plat::FormRegistry::instance().loaded("BackupData"), w.data());
  EXPECT_FALSE(Conn().isOpen());
  EXPECT_EQ(readFile(dbPath()), dbBytes);
  w->cmdCancel_Click();
  EXPECT_TRUE(Conn().isOpen());
}

TEST_F(AdminTest, ABackupKeptFromTheDatabaseByAnotherTillSaysSoInTheUsersLanguage) {
  setThai(true);
  QPointer<shell::BackupData> w = show<shell::BackupData>("BackupData");
  ASSERT_TRUE(w);
  QProcess holder;
  // A helper till process holds the database; the test waits up to 10 s for its "held" line so the
  // lock is in place before the click.
  holder.start(testenv::tillProgram(), {"hold", dbPath(), "7000"});
  ASSERT_TRUE(holder.waitForReadyRead(10000));
  ASSERT_EQ(holder.readLine().trimmed(), "held");
  w->cmdOk_Click();
  // The backup then reports the shared busy text in Thai, keeps the window, and leaves no backup
  // file once the holder has finished.
  EXPECT_EQ(dialogs.lastMessage(), data::busyText(plat::ui::Lang::Thai));
  EXPECT_EQ(plat::FormRegistry::instance().loaded("BackupData"), w.data());
  holder.waitForFinished(20000);
  EXPECT_FALSE(QFile::exists(w->Text1->text()));
}

// ---- restore ----

TEST_F(AdminTest, RestoreBringsBackTheBackupAndKeepsTheReplacedData) {
  // The database in use is not the default file: the restore replaces it, the default stays.
  const QString defaultDb = dbPath();
  // The default file's bytes are kept, so it can be shown unchanged after a restore into a
  // different file.
  const QByteArray defaultBytes = readFile(defaultDb);
  // The in-use copy has the default's base name, so the kept copy is named from it and sits in the
  // same temp folder.
  const QString inUse = testenv::tempDir() + "/Kelvantorium.db";
  ASSERT_TRUE(QFile::copy(defaultDb, inUse));
  shell::settings().DbPath = shell::SettingValue::ofText(inUse);
  Conn().open(inUse);
  stockAndSale(Conn());
  const QString backup = testenv::tempDir() + "/Before Sale.bak";
  {
    // The connection is closed around backupDatabase and reopened. The backup is taken before
    // postSale, so it holds the products but no sale.
    Conn().close();
    data::backupDatabase(dbPath(), backup);
    Conn().open(dbPath());
  }
  postSale(Conn());

  // Opening the window closes the connection. It starts in the install folder with OK disabled
  // until a file is chosen.
  QPointer<shell::LoadData> w = show<shell::LoadData>("LoadData");
  ASSERT_TRUE(w);
  EXPECT_FALSE(Conn().isOpen());
  EXPECT_EQ(w->Dir1->path(), plat::installDir());
  EXPECT_FALSE(w->cmdOk->isEnabled());
  // Changing the folder list's path makes the file list follow it; choosing a file fills the name
  // box and enables OK.
  ASSERT_TRUE(w->Dir1->setPath(QFileInfo(backup).absolutePath()));
  EXPECT_EQ(w->File1->path(), QFileInfo(backup).absolutePath());
  ASSERT_TRUE(w->File1->choose("Before Sale.bak"));
  EXPECT_TRUE(w->cmdOk->isEnabled());
  EXPECT_EQ(w->Text1->text(), "Before Sale.bak");

  // The first click is answered No and the window stays. The second is answered Yes, so the
  // warning appears twice before "Data  Opened".
  dialogs.answerYes(false);  // No: nothing happens
  w->cmdOk_Click();
  EXPECT_EQ(plat::FormRegistry::instance().loaded("LoadData"), w.data());
  dialogs.answerYes(true);
  w->cmdOk_Click();
  EXPECT_EQ(dialogs.texts(), (QStringList{"Your Old Data will be lost!,You Should Backup your old data befor",
                                          "Your Old Data will be lost!,You Should Backup your old data befor",
                                          "Data  Opened"}));
  // RestorePath holds the full path of the restored backup, joined from the folder and the chosen
  // name.
  EXPECT_EQ(w->RestorePath, backup);
  EXPECT_EQ(plat::FormRegistry::instance().loaded("LoadData"), nullptr);

  // The next statement runs on the reopened connection, on the restored data.
  ASSERT_TRUE(Conn().isOpen());
  // No sales and two products show the backup's data is live, still at the in-use path.
  EXPECT_EQ(sales(Conn()), 0);
  EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Product").toInt(), 2);
  EXPECT_EQ(Conn().path(), inUse);
  // The replaced data is kept beside the in-use file. Its name is the file's base name,
  // "-before-restore-", and the time pinned in SetUp as date-time digits. It still holds the one
  // sale.
  const QString kept = QFileInfo(inUse).absolutePath() + "/Kelvantorium-before-restore-20240315-103000.bak";
  data::Db old;
  old.open(kept);
  EXPECT_EQ(sales(old), 1);
  // No rollback journal is left behind, and the default file was never touched.
  EXPECT_FALSE(QFile::exists(dbPath() + "-journal"));
  EXPECT_EQ(readFile(defaultDb), defaultBytes);
}

// The reopen as the backup or restore window unloads, on a database gone since, says why in the
// user's language.
TEST_F(AdminTest, AReopenThatFailsIsToldInTheUsersLanguage) {
  const QString gone = testenv::tempDir() + "/gone.db";
  const QString db = dbPath();
  // Both languages for both windows. DbPath points at a missing file only after the window is
  // shown, so only the reopen on unload meets it.
  for (const bool thai : {false, true}) {
    for (const char* name : {"LoadData", "BackupData"}) {
      SCOPED_TRACE(std::string(name) + (thai ? " in Thai" : ""));
      setThai(thai);
      shell::settings().DbPath = shell::SettingValue::ofText(db);
      QString error;
      // Each round reopens first, because the previous round's failed reopen left the connection
      // closed.
      ASSERT_TRUE(Conn().tryOpen(db, &error)) << error.toStdString();
      QPointer<plat::Form> w = plat::FormRegistry::instance().show(QString::fromLatin1(name));
      ASSERT_TRUE(w);
      shell::settings().DbPath = shell::SettingValue::ofText(gone);
      dialogs.clear();
      w->unload();
      EXPECT_FALSE(Conn().isOpen());
      // Exactly one message: the cannot-open prefix plus the missing-file reason, both in the
      // chosen language.
      EXPECT_EQ(dialogs.texts(),
                QStringList{thai ? "เปิดฐานข้อมูลไม่ได้: ไม่พบแฟ้ม '" + gone + "'"
                                 : "The database cannot be opened: Could not find file '" + gone + "'."});
    }
  }
  // Puts DbPath back so later tests and teardown find the real database.
  shell::settings().DbPath = shell::SettingValue::ofText(db);
}

TEST_F(AdminTest, RestoreRefusesWhatIsNoBackupAndChangesNothing) {
  const QString dir = testenv::tempDir();
  stockAndSale(Conn());
  // The connection is closed before backupDatabase, as elsewhere in these tests.
  Conn().close();
  data::backupDatabase(dbPath(), dir + "/whole.bak");
  const QByteArray whole = readFile(dir + "/whole.bak");
  // A text file with an upper-case extension, an empty file, and the first half of a real backup.
  writeFile(dir + "/x.BAK", "a note renamed to look like a backup\n");
  writeFile(dir + "/empty.bak", "");
  writeFile(dir + "/half.bak", whole.left(whole.size() / 2));
  {
    data::Db other;
    // The template copy is made owner-writable so the DROP TABLE that follows can write to it.
    QFile::copy(testenv::templateDb(), dir + "/other.bak");
    QFile::setPermissions(dir + "/other.bak", QFile::ReadOwner | QFile::WriteOwner);
    other.open(dir + "/other.bak");
    other.exec("DROP TABLE Security");
  }
  {
    data::Db columns;
    QFile::copy(dir + "/whole.bak", dir + "/columns.bak");
    columns.open(dir + "/columns.bak");
    columns.exec("ALTER TABLE Sell RENAME COLUMN SPrice TO Price");
  }
  {
    QFile::copy(dir + "/whole.bak", dir + "/wal.bak");
    data::Db wal;
    wal.open(dir + "/wal.bak");
    wal.scalar("PRAGMA journal_mode = WAL");
  }
  // Under a backup's name but no file to read: a pipe, a folder, a link to a device.
  ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/pipe.bak").constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir).mkdir("x.bak"));
  ASSERT_TRUE(QFile::link("/dev/zero", dir + "/zero.bak"));
  // The connection is reopened and its file's bytes are saved; each refusal must leave them
  // unchanged.
  Conn().open(dbPath());
  const QByteArray dbBytes = readFile(dbPath());
  const QString english = "This file is not a usable backup of this program's data; nothing was changed: ";
  const QString thaiText = "แฟ้มนี้ไม่ใช่ข้อมูลสำรองของโปรแกรมที่ใช้ได้ ข้อมูลเดิมไม่ถูกเปลี่ยน: ";
  const struct {
    const char* file;
    bool thai;
    const char* detail;
  } cases[] = {{"x.BAK", false, "is not a database file"},
               {"empty.bak", true, "ว่างเปล่า"},
               {"half.bak", false, "malformed"},
               {"other.bak", false, "table Security is missing"},
               {"columns.bak", true, "ตาราง Sell ไม่มีช่องข้อมูล SPrice"},
               {"wal.bak", false, "WAL mode"},
               {"pipe.bak", false, "exists but is not a file (it is a device or a pipe)."},
               {"x.bak", true, "เป็นโฟลเดอร์ ไม่ใช่แฟ้ม"},
               {"zero.bak", true, "มีอยู่ แต่ไม่ใช่แฟ้มข้อมูล"},
               {"gone.bak", true, "ไม่พบแฟ้ม"}};
  // Per case: the window lists *.BAK in the set language. The file is picked or typed, and Yes is
  // answered to the warning. The refusal must carry the localized prefix, the case's detail and
  // the file's name. The window stays, and Cancel reopens the untouched database with its 2
  // products.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    setThai(c.thai);
    QPointer<shell::LoadData> w = show<shell::LoadData>("LoadData");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Combo1->itemText(0),
              c.thai ? QStringLiteral("แฟ้มข้อมูลสำรอง (*.BAK)") : QStringLiteral("Backup File (*.BAK)"));
    w->Dir1->setPath(dir);
    // What the list does not show is typed into the name box.
    if (!w->File1->choose(c.file)) w->Text1->setText(c.file);
    dialogs.shown.clear();
    dialogs.answerYes(true);
    w->cmdOk_Click();
    const QString msg = dialogs.lastMessage();
    EXPECT_TRUE(msg.startsWith(c.thai ? thaiText : english)) << msg.toStdString();
    EXPECT_TRUE(msg.contains(c.detail)) << msg.toStdString();
    EXPECT_TRUE(msg.contains(c.file)) << msg.toStdString();
    EXPECT_EQ(plat::FormRegistry::instance().loaded("LoadData"), w.data());
    EXPECT_EQ(readFile(dbPath()), dbBytes);
    w->cmdCancel_Click();
    ASSERT_TRUE(Conn().isOpen());
    EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Product").toInt(), 2);
  }
  // No refusal may leave a kept copy in the install folder.
  EXPECT_EQ(QDir(plat::installDir()).entryList({"*before-restore*"}, QDir::Files), QStringList{});
}

// A restore killed where the system has no rename that refuses to replace a file, after it took
// its kept copy's name and before the copy reached it: Load Data lists no empty kept copy after,
// and the backup beside it is still listed.
TEST_F(AdminTest, LoadDataListsNoEmptyKeptCopyAKilledRestoreLeft) {
  const QString backup = plat::installPath("whole.bak");
  data::backupDatabase(dbPath(), backup);
  QString empty;
  // Kill points from 1 to 39 are tried, with the non-replacing rename turned off, until some run
  // leaves a zero-byte kept copy. Every run must end in a crash; a clean exit means the kill point
  // came too late.
  for (int n = 1; n < 40 && empty.isEmpty(); ++n) {
    QProcess till;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TILL_KILL_AT", QString::number(n));
    env.insert("TILL_NO_RENAMEAT2", "1");
    till.setProcessEnvironment(env);
    till.start(testenv::tillProgram(), {"restore", dbPath(), backup});
    ASSERT_TRUE(till.waitForFinished(30000));
    ASSERT_EQ(till.exitStatus(), QProcess::CrashExit)
        << "the restore ended before a kept copy was left empty";
    for (const QFileInfo& f : QDir(plat::installDir()).entryInfoList({"*before-restore*"}, QDir::Files))
      if (f.size() == 0) empty = f.fileName();
  }
  ASSERT_FALSE(empty.isEmpty());
  // Showing Load Data leaves the empty copy out of the list and removes the file itself, while the
  // whole backup is still offered.
  QPointer<shell::LoadData> w = show<shell::LoadData>("LoadData");
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->File1->choose(empty));
  EXPECT_FALSE(QFile::exists(plat::installPath(empty)));
  EXPECT_TRUE(w->File1->choose("whole.bak"));
  w->cmdCancel_Click();
}

// Beside a till that writes and then keeps reading, the restore waits once, at most 5 s in all,
// with the busy cursor and the window repainting; then it says the database is busy.
TEST_F(AdminTest, ARestoreBesideABusyTillWaitsOnceShowingTheWait) {
  setThai(true);
  const QString backup = testenv::tempDir() + "/whole.bak";
  Conn().close();
  data::backupDatabase(dbPath(), backup);
  const QByteArray dbBytes = readFile(dbPath());
  QPointer<shell::LoadData> w = show<shell::LoadData>("LoadData");
  ASSERT_TRUE(w);
  w->Dir1->setPath(QFileInfo(backup).absolutePath());
  ASSERT_TRUE(w->File1->choose("whole.bak"));
  // Paint events on the window are counted. The pump lets the first show's paints finish, so only
  // paints during the wait are compared.
  testenv::Paints paints(w);
  testenv::pump();
  const int paintsBefore = paints.n;
  int ticks = 0, busyTicks = 0;
  QTimer timer;
  // Every 100 ms the timer counts a tick, notes whether the wait cursor is up, and asks for a
  // repaint. Nothing pumps events between timer.start and the click, so ticks only fire inside the
  // click.
  QObject::connect(&timer, &QTimer::timeout, w, [&] {
    ++ticks;
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
      ++busyTicks;
    w->update();
  });
  QProcess holder;
  // The helper writes, then keeps reading. The test waits for its "held" line before starting the
  // timer and clicking.
  holder.start(testenv::tillProgram(), {"hold-write-then-read", dbPath(), "3000", "12000"});
  ASSERT_TRUE(holder.waitForReadyRead(10000));
  ASSERT_EQ(holder.readLine().trimmed(), "held");
  timer.start(100);
  dialogs.answerYes(true);
  QElapsedTimer t;
  t.start();
  w->cmdOk_Click();
  const qint64 waited = t.elapsed();
  timer.stop();
  // The wait must last at least 3000 ms and end within the busy limit plus 700 ms. The message is
  // the Thai busy text plus the nothing-changed suffix.
  EXPECT_LE(waited, data::kBusyWaitMs + 700);
  EXPECT_GE(waited, 3000);
  EXPECT_EQ(dialogs.lastMessage(), data::busyText(plat::ui::Lang::Thai) + " ข้อมูลเดิมไม่ถูกเปลี่ยน");
  // At 100 ms a tick, 30 ticks is 3 s of wait. Every tick must see the wait cursor, the window
  // must repaint at least 30 times, and the cursor must be gone afterwards.
  EXPECT_GE(busyTicks, 30) << ticks;
  EXPECT_EQ(busyTicks, ticks);
  EXPECT_GE(paints.n - paintsBefore, 30);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(plat::FormRegistry::instance().loaded("LoadData"), w.data());
  holder.waitForFinished(20000);
  EXPECT_EQ(readFile(dbPath()), dbBytes);
}

// Where the database went missing or was spoilt, the login says which file: the shop then puts a
// backup copy there by hand (the restore window is reached only after a login).
TEST_F(AdminTest, TheLoginNamesADatabaseThatIsMissingOrUnreadable) {
  const QString db = dbPath();
  Conn().close();
  // First the database file is removed; then it is replaced with plain text. Each time a fresh
  // login form loads and its message must name the file's path.
  for (const char* what : {"missing", "text"}) {
    SCOPED_TRACE(what);
    QFile::remove(db);
    if (QString(what) == "text") writeFile(db, "this is no database");
    dialogs.shown.clear();
    auto* login = new shell::frmLogin;
    login->Form_Load();
    EXPECT_TRUE(dialogs.lastMessage().contains(db)) << dialogs.lastMessage().toStdString();
    delete login;
  }
}

TEST_F(AdminTest, FileListShowsBackupsWithoutRegardToCase) {
  const QString dir = testenv::tempDir();
  // Three cases of the .bak extension, plus a .db file, a name that merely contains .bak, and a
  // subfolder. Only the three .bak files are listed, in that order.
  for (const char* f : {"a.bak", "B.BAK", "c.Bak", "d.db", "e.bak.txt"}) writeFile(dir + "/" + f, "x");
  QDir(dir).mkdir("sub");
  QPointer<shell::LoadData> w = show<shell::LoadData>("LoadData");
  ASSERT_TRUE(w);
  w->Dir1->setPath(dir);
  QStringList listed;
  for (int i = 0; i < w->File1->count(); ++i) listed << w->File1->item(i)->text();
  EXPECT_EQ(listed, (QStringList{"a.bak", "B.BAK", "c.Bak"}));
  // The keys choose a file as a click does.
  EXPECT_FALSE(w->cmdOk->isEnabled());
  // With nothing selected, Down selects the first file and fills the name box as a click would; a
  // second Down moves to B.BAK.
  QTest::keyClick(w->File1, Qt::Key_Down);
  EXPECT_EQ(w->Text1->text(), "a.bak");
  EXPECT_TRUE(w->cmdOk->isEnabled());
  QTest::keyClick(w->File1, Qt::Key_Down);
  EXPECT_EQ(w->Text1->text(), "B.BAK");
  // The folder list holds the way down to the folder and the folders inside it; opening one lists it.
  const auto sub = w->Dir1->findItems("sub", Qt::MatchEndsWith);
  ASSERT_EQ(sub.size(), 1);
  emit w->Dir1->itemActivated(sub.front());
  EXPECT_EQ(w->Dir1->path(), dir + "/sub");
  EXPECT_EQ(w->File1->count(), 0);
  // Typing a name after a click restores the typed name from the listed folder.
  w->Dir1->setPath(dir);
  w->File1->choose("a.bak");
  w->Text1->setText("c.Bak");
  EXPECT_EQ(w->chosenPath(), dir + "/c.Bak");
}

}  // namespace

TEST_F(AdminTest, TheFileListHoldsTheKeptCopysNameWholeInBothLanguages) {
  const QString dir = testenv::tempDir();
  const QString inUse = dir + "/Kelvantorium.db";
  ASSERT_TRUE(QFile::copy(dbPath(), inUse));
  shell::settings().DbPath = shell::SettingValue::ofText(inUse);
  // The kept-copy name has the same form as the one a restore writes, so the widest real name is
  // measured.
  const QString name = "Kelvantorium-before-restore-20240315-103000.bak";
  writeFile(dir + "/" + name, "x");
  for (const bool thai : {false, true}) {
    setThai(thai);
    QPointer<shell::LoadData> w = show<shell::LoadData>("LoadData");
    ASSERT_TRUE(w);
    w->Dir1->setPath(dir);
    // The pump lets the layout settle after the folder change before widths are read.
    testenv::pump();
    const QFontMetrics fm(w->File1->font());
    // The list's viewport must be at least the name's width in the list's own font, with no
    // horizontal scrolling, in both languages.
    EXPECT_GE(w->File1->viewport()->width(), fm.horizontalAdvance(name)) << (thai ? "Thai" : "English");
    EXPECT_EQ(w->File1->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to";
    // The folder list and the buttons stand right of the list as drawn, the window holds them.
    EXPECT_GT(w->Dir1->x(), w->File1->geometry().right());
    EXPECT_LE(w->cmdCancel->geometry().right(), w->width());
    w->cmdCancel_Click();
    testenv::pump();
  }
}
