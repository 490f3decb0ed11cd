#include "data/dbfile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "support/print_to.h"
#include "support/testenv.h"

using data::DbFileFault;

namespace {

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(b);
}

// A database of this program with n products.
QString productDb(const QString& dir, int n) {
  const QString path = dir + "/shop.db";
  EXPECT_TRUE(QFile::copy(testenv::templateDb(), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  data::Db db;
  db.open(path);
  db.transaction([&] {
    for (int i = 0; i < n; ++i)
      db.exec(
          "INSERT INTO Product (PId, PName, Price, Quantity) VALUES (?, ?, 10, 5)",
          {QString("P%1").arg(i, 5, 10, QChar('0')), QString("product number %1 with a long name").arg(i)});
  });
  return path;
}

int products(const QString& path) {
  data::Db db;
  db.open(path);
  return db.scalar("SELECT COUNT(*) FROM Product").toInt();
}

// The files of a folder, to see that nothing was left behind.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

}  // namespace

TEST(CheckDatabaseFile, TellsEachKindOfUnusableFile) {
  const QString dir = testenv::tempDir();
  const QString good = productDb(dir, 3);
  writeBytes(dir + "/notes.BAK", "a text file, not a database\n");
  writeBytes(dir + "/empty.bak", "");
  const QByteArray whole = readBytes(good);
  writeBytes(dir + "/half.bak", whole.left(whole.size() / 2));
  {
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
    other.setDatabaseName(dir + "/other.bak");
    ASSERT_TRUE(other.open());
    QSqlQuery(other).exec("CREATE TABLE Product (PId TEXT)");
    other.close();
  }
  QSqlDatabase::removeDatabase("other");
  // The program's tables, but a column the program reads is named otherwise.
  ASSERT_TRUE(QFile::copy(good, dir + "/columns.bak"));
  {
    data::Db db;
    db.open(dir + "/columns.bak");
    db.exec("ALTER TABLE Product RENAME COLUMN PId TO Code");
  }
  // A file copied by hand while a connection kept it in WAL mode: its latest rows are in the -wal.
  {
    ASSERT_TRUE(QFile::copy(good, dir + "/live.db"));
    data::Db db;
    db.open(dir + "/live.db");
    db.scalar("PRAGMA journal_mode = WAL");
    db.scalar("PRAGMA wal_autocheckpoint = 0");
    db.exec("INSERT INTO Product (PId, PName) VALUES ('W', 'only in the wal')");
    ASSERT_TRUE(QFile::copy(dir + "/live.db", dir + "/wal.bak"));
    ASSERT_TRUE(QFile::copy(dir + "/live.db-wal", dir + "/wal.bak-wal"));
  }
  // Things that exist under a backup's name but are no file to read: a pipe (reading it would wait
  // for a writer), a folder, a link to a device that never ends.
  ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/pipe.bak").constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir).mkdir("x.bak"));
  ASSERT_TRUE(QFile::link("/dev/zero", dir + "/zero.bak"));
  const QStringList files = filesIn(dir);
  const struct {
    const char* file;
    DbFileFault fault;
    const char* detail;
  } cases[] = {{"shop.db", DbFileFault::None, ""},
               {"missing.bak", DbFileFault::Missing, "Could not find file"},
               {"pipe.bak", DbFileFault::NotAFile, "exists but is not a file (it is a device or a pipe)."},
               {"x.bak", DbFileFault::NotAFile, "is a folder, not a file."},
               {"zero.bak", DbFileFault::NotAFile, "exists but is not a file (it is a device or a pipe)."},
               {"notes.BAK", DbFileFault::NotSqlite, "is not a database file"},
               {"empty.bak", DbFileFault::NotSqlite, "is empty"},
               {"half.bak", DbFileFault::Damaged, "malformed"},
               {"other.bak", DbFileFault::NotOurs, "is not a database of this program"},
               {"columns.bak", DbFileFault::NotOurs, "table Product has no column PId"},
               {"wal.bak", DbFileFault::WalMode, "WAL mode"}};
  for (const auto& c : cases) {
    const data::DbFileCheck check = data::checkDatabaseFile(dir + "/" + c.file);
    EXPECT_EQ(check.fault, c.fault) << c.file << ": " << check.detail.toStdString();
    EXPECT_EQ(check.detail.isEmpty(), c.fault == DbFileFault::None) << c.file;
    EXPECT_TRUE(check.detail.contains(c.detail)) << c.file << ": " << check.detail.toStdString();
  }
  // The checks made nothing beside the files they read.
  EXPECT_EQ(filesIn(dir), files);
}

TEST(BackupDatabase, CopiesTheDatabaseWholeAndReplacesAnOlderFile) {
  const QString dir = testenv::tempDir();
  const QString db = productDb(dir, 50);
  const QString target = dir + "/copy.bak";
  writeBytes(target, "an older backup");
  data::backupDatabase(db, target);
  EXPECT_TRUE(data::checkDatabaseFile(target).ok());
  EXPECT_EQ(products(target), 50);
  EXPECT_EQ(filesIn(dir), (QStringList{"copy.bak", "shop.db"}));
}

// The owner points the backup's name at a file on a stick with a symbolic link: the copy is
// written to the file the link names, beside it, and the link stays a link.
TEST(BackupDatabase, ALinkIsWrittenThroughToTheFileItNames) {
  const QString shop = testenv::tempDir();
  const QString db = productDb(shop, 40);
  const QString stick = testenv::tempDir();
  QDir(stick).mkdir("inner");
  writeBytes(stick + "/old.bak", "the older backup on the stick");
  const struct {
    const char* name;
    QStringList links;  // each link's own name in the shop's folder, then what it points at
    const char* lands;  // the file on the stick that must hold the copy
  } cases[] = {
      {"a link to a backup on the stick", {"Kelvantorium.bak", stick + "/old.bak"}, "old.bak"},
      {"a link to a file not there yet", {"new.bak", stick + "/inner/new.bak"}, "inner/new.bak"},
      {"a relative link", {"rel.bak", "../" + QFileInfo(stick).fileName() + "/rel.bak"}, "rel.bak"},
      {"a link to a link", {"chain.bak", shop + "/hop", "hop", stick + "/chain.bak"}, "chain.bak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i + 1 < c.links.size(); i += 2) {
      const QString from = c.links[i].startsWith('/') ? c.links[i] : shop + "/" + c.links[i];
      ASSERT_EQ(::symlink(QFile::encodeName(c.links[i + 1]).constData(), QFile::encodeName(from).constData()),
                0);
    }
    const QString link = shop + "/" + c.links[0];
    data::backupDatabase(db, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link became a plain file";
    const QString landed = stick + "/" + c.lands;
    EXPECT_TRUE(data::checkDatabaseFile(landed).ok()) << data::checkDatabaseFile(landed).detail.toStdString();
    EXPECT_EQ(products(landed), 40);
  }
  // Nothing but the links beside the database; nothing but the copies on the stick.
  EXPECT_EQ(filesIn(shop),
            (QStringList{"Kelvantorium.bak", "chain.bak", "hop", "new.bak", "rel.bak", "shop.db"}));
  EXPECT_EQ(filesIn(stick), (QStringList{"chain.bak", "old.bak", "rel.bak"}));
  EXPECT_EQ(filesIn(stick + "/inner"), QStringList{"new.bak"});

  // A link to a folder, or to a pipe, is refused as such, and nothing is written.
  ASSERT_TRUE(QFile::link(stick + "/inner", shop + "/folder.bak"));
  ASSERT_EQ(mkfifo(QFile::encodeName(stick + "/pipe").constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(stick + "/pipe", shop + "/pipe.bak"));
  const struct {
    const char* link;
    const char* says;
  } refused[] = {{"folder.bak", "/inner' is a folder, not a file."},
                 {"pipe.bak", "/pipe' exists but is not a file (it is a device or a pipe)."}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.link);
    try {
      data::backupDatabase(db, shop + "/" + r.link);
      ADD_FAILURE() << "no failure";
    } catch (const data::FileError& e) {
      EXPECT_TRUE(e.text().endsWith(r.says)) << e.text().toStdString();
    }
    EXPECT_TRUE(QFileInfo(shop + "/" + r.link).isSymLink());
  }
  EXPECT_EQ(filesIn(stick + "/inner"), QStringList{"new.bak"});
  EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"chain.bak", "inner", "old.bak", "pipe", "rel.bak"}));
}

// A link is followed as the system follows it: its text is joined to the folder the system
// reaches, so a ".." after a link to a folder on a stick leaves the stick's folder, not the shop's.
// A link whose text, read as text, ends on the database but that the system reads as another
// file writes that other file; the database stays the same file, and another connection writes
// on.
TEST(BackupDatabase, ALinkIsFollowedAsTheSystemFollowsIt) {
  const QString shop = testenv::tempDir();
  const QString db = productDb(shop, 30);
  const QString usb = testenv::tempDir();
  ASSERT_TRUE(QDir(usb).mkdir("stick"));
  ASSERT_TRUE(QFile::link(usb + "/stick", shop + "/stick"));
  writeBytes(usb + "/K2.bak", "last week's backup on the stick");
  writeBytes(usb + "/shop.db", "the stick's own file named like the database");
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &before), 0);
  const struct {
    const char* name;
    const char* link;   // a link made in the shop's folder, "" for none
    const char* to;     // its text
    QString typed;      // what the backup is given
    const char* lands;  // the file on the stick that must hold the copy
  } cases[] = {
      {"a link through the stick's folder and up", "Kelvantorium.bak", "stick/../K2.bak",
       shop + "/Kelvantorium.bak", "K2.bak"},
      {"a link whose text ends on the database", "over.bak", "stick/../shop.db", shop + "/over.bak",
       "shop.db"},
      {"a typed name through the stick's folder and up", "", "", shop + "/stick/../K3.bak", "K3.bak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.link) {
      ASSERT_EQ(::symlink(c.to, QFile::encodeName(shop + "/" + c.link).constData()), 0);
    }
    data::backupDatabase(db, c.typed);
    if (*c.link) {
      EXPECT_TRUE(QFileInfo(shop + "/" + c.link).isSymLink());
    }
    EXPECT_TRUE(data::checkDatabaseFile(usb + "/" + c.lands).ok());
    EXPECT_EQ(products(usb + "/" + c.lands), 30);
  }
  EXPECT_EQ(filesIn(shop), (QStringList{"Kelvantorium.bak", "over.bak", "shop.db"}));
  EXPECT_EQ(filesIn(usb), (QStringList{"K2.bak", "K3.bak", "shop.db"}));
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "a copy was renamed over the database";
  data::Db other;
  other.open(db);
  EXPECT_NO_THROW(
      other.exec("INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('Z9', 'Salt', 5, 1)"));
  EXPECT_EQ(products(db), 31);
}

// The file a name reaches, not the name, is what is refused: the database, its journal (there or
// not yet), the settings file and its copy (there or not yet), typed or through a link, one whose
// ".." leaves a linked folder included. Nothing is written, and each is named as the system
// reaches it.
TEST(BackupDatabase, TheDatabaseItsJournalAndTheSettingsAreRefusedHoweverNamed) {
  const QString shop = testenv::tempDir();
  const QString db = productDb(shop, 5);
  const QString usb = testenv::tempDir();
  ASSERT_TRUE(QDir(usb).mkdir("stick"));
  ASSERT_TRUE(QFile::link(usb + "/stick", shop + "/stick"));
  const QString settings = shop + "/Kelvantorium.new";
  const QString settingsCopy = shop + "/Kelvantorium1.new";
  writeBytes(settings, "the shop's settings");
  const QString shopName = QFileInfo(shop).fileName();
  const QString up = "stick/../../" + QFileInfo(usb).fileName() + "/../" + shopName + "/";
  const struct {
    const char* name;
    const char* link;  // made in the shop's folder, "" for none
    QString to;
    QString typed;
    QString named;
    const char* says;
  } cases[] = {
      {"the database through a link", "live.bak", "shop.db", shop + "/live.bak", db,
       "is the database in use."},
      {"the database through a hard link", "", "", shop + "/hard.bak", shop + "/hard.bak",
       "is the database in use."},
      {"the journal typed", "", "", db + "-journal", db + "-journal",
       "is the journal of the database in use."},
      {"the journal through the stick and up", "j.bak", up + "shop.db-journal", shop + "/j.bak",
       db + "-journal", "is the journal of the database in use."},
      {"the settings typed", "", "", settings, settings, "is the program's settings file."},
      {"the settings through a link", "set.bak", "Kelvantorium.new", shop + "/set.bak", settings,
       "is the program's settings file."},
      {"the settings' copy, not there yet, through the stick and up", "copy.bak", up + "Kelvantorium1.new",
       shop + "/copy.bak", settingsCopy, "is the program's settings file."},
  };
  ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(shop + "/hard.bak").constData()), 0);
  const QByteArray dbBytes = readBytes(db);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.link) {
      ASSERT_EQ(
          ::symlink(QFile::encodeName(c.to).constData(), QFile::encodeName(shop + "/" + c.link).constData()),
          0);
    }
    try {
      data::backupDatabase(db, c.typed, {}, {settings, settingsCopy});
      ADD_FAILURE() << "no failure";
    } catch (const data::FileError& e) {
      EXPECT_EQ(e.text(), "'" + c.named + "' " + c.says);
    }
  }
  // Links that lead back to themselves reach no file: refused as the system refuses them, and
  // both stay links.
  ASSERT_TRUE(QFile::link(shop + "/loop2.bak", shop + "/loop1.bak"));
  ASSERT_TRUE(QFile::link(shop + "/loop1.bak", shop + "/loop2.bak"));
  EXPECT_FALSE(data::sameFile(db, shop + "/loop1.bak"));
  try {
    data::backupDatabase(db, shop + "/loop1.bak");
    ADD_FAILURE() << "no failure";
  } catch (const data::FileError& e) {
    EXPECT_EQ(e.reason().sysErr, ELOOP);
  }
  EXPECT_TRUE(QFileInfo(shop + "/loop1.bak").isSymLink());
  EXPECT_TRUE(QFileInfo(shop + "/loop2.bak").isSymLink());
  EXPECT_EQ(readBytes(settings), QByteArray("the shop's settings"));
  EXPECT_FALSE(QFile::exists(settingsCopy));
  EXPECT_FALSE(QFile::exists(db + "-journal"));
  EXPECT_EQ(readBytes(db), dbBytes);
  EXPECT_EQ(filesIn(usb + "/stick"), QStringList{});
}

// A second path to the shop's folder that no link shows (a bind mount, in a mount namespace of the
// backup's own process): the database, its journal not there yet, the settings and their copy not
// there yet are refused through it, named as typed, and nothing is written; any other name through
// it is written.
// A file merely named like the journal in another folder is no journal.
TEST(BackupDatabase, ASecondPathToTheShopsFolderReachesNoneOfItsFiles) {
  ASSERT_EQ(geteuid(), 0u) << "a bind mount needs root";
  const QString shop = testenv::tempDir();
  const QString db = productDb(shop, 5);
  const QString settings = shop + "/Kelvantorium.new";
  const QString settingsCopy = shop + "/Kelvantorium1.new";
  writeBytes(settings, "the shop's settings");
  const QString alias = testenv::tempDir();
  const QString other = testenv::tempDir();
  const QByteArray dbBytes = readBytes(db);
  // The backup as another till makes it, through the bind mount; the mount goes with the namespace
  // and, should the process outlive it, with the trap.
  auto backupThroughAlias = [&](const QString& name) {
    QProcess p;
    p.start("unshare", {"-m", "--propagation", "private", "sh", "-c",
                        "mount --bind \"$1\" \"$2\" || exit 9; trap 'umount \"$2\"' EXIT; "
                        "\"$3\" backup \"$4\" \"$2/$5\" \"$6\" \"$7\"",
                        "sh", shop, alias, testenv::tillProgram(), db, name, settings, settingsCopy});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  };
  const struct {
    const char* name;
    const char* says;
  } refused[] = {
      {"shop.db", "is the database in use."},
      {"shop.db-journal", "is the journal of the database in use."},
      {"Kelvantorium.new", "is the program's settings file."},
      {"Kelvantorium1.new", "is the program's settings file."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(backupThroughAlias(c.name), QString("error '%1/%2' %3").arg(alias, c.name, c.says));
    EXPECT_EQ(filesIn(shop), (QStringList{"Kelvantorium.new", "shop.db"}));
  }
  EXPECT_EQ(readBytes(db), dbBytes);
  EXPECT_EQ(readBytes(settings), QByteArray("the shop's settings"));
  EXPECT_EQ(filesIn(alias), QStringList{});

  EXPECT_EQ(backupThroughAlias("monday.bak"), "ok");
  EXPECT_EQ(products(shop + "/monday.bak"), 5);
  data::backupDatabase(db, other + "/shop.db-journal", {}, {settings, settingsCopy});
  EXPECT_EQ(products(other + "/shop.db-journal"), 5);
}

TEST(BackupDatabase, AFailureSaysWhyAndLeavesTheOlderFileWhole) {
  const QString dir = testenv::tempDir();
  const QString db = productDb(dir, 2000);
  const QByteArray dbBytes = readBytes(db);

  // The database itself as target.
  EXPECT_THROW(data::backupDatabase(db, dir + "/../" + QFileInfo(dir).fileName() + "/shop.db"),
               data::DbError);
  EXPECT_EQ(readBytes(db), dbBytes);

  // A folder that does not exist.
  try {
    data::backupDatabase(db, dir + "/no/such/folder/x.bak");
    ADD_FAILURE() << "no failure";
  } catch (const data::DbError& e) {
    EXPECT_TRUE(e.text().contains("no/such/folder/x.bak")) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains("No such file or directory")) << e.text().toStdString();
  }

  // A disk that fills part-way: the write fails, the older backup stays, no temporary file stays.
  const QString target = dir + "/old.bak";
  writeBytes(target, "the older backup");
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool failed = false;
  try {
    data::backupDatabase(db, target);
  } catch (const data::DbError& e) {
    failed = true;
    EXPECT_TRUE(e.text().contains("old.bak")) << e.text().toStdString();
  }
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(failed);
  EXPECT_EQ(readBytes(target), QByteArray("the older backup"));
  EXPECT_EQ(filesIn(dir), (QStringList{"old.bak", "shop.db"}));
  EXPECT_EQ(readBytes(db), dbBytes);
}

TEST(BackupDatabase, AReadOnlyFolderKeepsItsOlderFile) {
  const QString dir = testenv::tempDir();
  const QString db = productDb(dir, 5);
  const QString ro = testenv::tempDir();
  writeBytes(ro + "/old.bak", "the older backup");
  QString out;
  if (geteuid() == 0) {
    // Root writes into any folder: the backup runs in a process of its own that sees the folder
    // through a read-only mount.
    QProcess p;
    p.start("unshare", {"-m", "sh", "-c",
                        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$2\" backup "
                        "\"$3\" \"$1/old.bak\"",
                        "sh", ro, testenv::tillProgram(), db});
    ASSERT_TRUE(p.waitForFinished(30000));
    out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
  } else {
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    try {
      data::backupDatabase(db, ro + "/old.bak");
      out = "ok";
    } catch (const data::DbError& e) {
      out = "error " + e.text();
    }
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  EXPECT_TRUE(out.startsWith("error ") && out.contains("old.bak")) << out.toStdString();
  EXPECT_EQ(readBytes(ro + "/old.bak"), QByteArray("the older backup"));
  EXPECT_EQ(filesIn(ro), QStringList{"old.bak"});
}

TEST(RestoreDatabase, PutsTheContentInPlaceAndKeepsTheReplacedData) {
  const QString dir = testenv::tempDir();
  const QString db = productDb(dir, 3);
  const QString backup = dir + "/three.bak";
  data::backupDatabase(db, backup);
  {
    data::Db conn;
    conn.open(db);
    conn.exec("INSERT INTO Product (PId, PName) VALUES ('NEW', 'after the backup')");
  }
  const QByteArray backupBytes = readBytes(backup);

  const QDateTime when(QDate(2024, 3, 15), QTime(10, 30, 5));
  const QString kept = data::restoreDatabase(db, backup, when);
  EXPECT_EQ(kept, dir + "/shop-before-restore-20240315-103005.bak");
  EXPECT_EQ(products(db), 3);
  EXPECT_EQ(products(kept), 4);
  EXPECT_TRUE(data::checkDatabaseFile(kept).ok());
  EXPECT_TRUE(data::checkDatabaseFile(db).ok());
  EXPECT_EQ(readBytes(backup), backupBytes);

  // The same second again: the first kept copy stays, the next one gets a number.
  EXPECT_EQ(data::restoreDatabase(db, backup, when), dir + "/shop-before-restore-20240315-103005-2.bak");
  EXPECT_EQ(products(kept), 4);
  EXPECT_EQ(filesIn(dir), (QStringList{"shop-before-restore-20240315-103005-2.bak",
                                       "shop-before-restore-20240315-103005.bak", "shop.db", "three.bak"}));
}

// The backup is read once, into a private copy only its owner reads, and that copy is what goes in:
// a trigger put into the file on its stick while the restore waits for a till never arrives.
TEST(RestoreDatabase, PutsInPlaceTheCopyItCheckedNotTheFileAsItIsLater) {
  const QString dir = testenv::tempDir();
  const QString db = productDb(dir, 3);
  const QString stick = testenv::tempDir() + "/stick.bak";
  data::backupDatabase(db, stick);
  const QString other = testenv::tempDir() + "/other.bak";
  ASSERT_TRUE(QFile::copy(stick, other));
  QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
  {
    data::Db conn;
    conn.open(other);
    conn.exec("CREATE TRIGGER zz AFTER INSERT ON Sell BEGIN UPDATE Security SET Permission = 0; END");
    conn.exec("INSERT INTO Product (PId, PName) VALUES ('X', 'from the other file')");
  }
  sqlite3* till = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &till), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(till, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  int calls = 0;
  QStringList privateModes;
  data::restoreDatabase(db, stick, QDateTime(QDate(2024, 3, 15), QTime(10, 30)), [&] {
    if (calls++ > 0) return;
    for (const QString& f : QDir(dir).entryList({"*.~pos-temp-*"}, QDir::Files)) {
      struct stat st {};
      if (::stat(QFile::encodeName(dir + "/" + f).constData(), &st) == 0 && st.st_size > 0)
        privateModes << QString::number(st.st_mode & 0777, 8);
    }
    // Another file copied over it, in place.
    writeBytes(stick, readBytes(other));
    sqlite3_exec(till, "COMMIT", nullptr, nullptr, nullptr);
  });
  sqlite3_close(till);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(privateModes, QStringList{"600"});
  data::Db conn;
  conn.open(db);
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'").toInt(), 0);
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM Product").toInt(), 3);
}

// A check that takes long (a large file on a slow stick, here one that sleeps through the wait's
// whole length) leaves the restore its full wait for a till that is writing.
TEST(RestoreDatabase, TheChecksTimeTakesNothingOfTheWaitForATill) {
  const QString dir = testenv::tempDir();
  const QString db = productDb(dir, 2000);
  const QString backup = testenv::tempDir() + "/big.bak";
  data::backupDatabase(db, backup);
  sqlite3* till = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &till), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(till, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::optional<std::chrono::steady_clock::time_point> slept;
  EXPECT_NO_THROW(data::restoreDatabase(db, backup, QDateTime(QDate(2024, 3, 15), QTime(10, 30)), [&] {
    if (!slept) {
      std::this_thread::sleep_for(std::chrono::milliseconds(data::kBusyWaitMs + 500));
      slept = std::chrono::steady_clock::now();
    } else if (till && std::chrono::steady_clock::now() - *slept > std::chrono::milliseconds(300)) {
      sqlite3_exec(till, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(till);
      till = nullptr;
    }
  }));
  if (till) sqlite3_close(till);
  EXPECT_TRUE(slept);
  EXPECT_EQ(products(db), 2000);
}

TEST(RestoreDatabase, RefusesAFileThatFailsTheCheckAndChangesNothing) {
  const QString dir = testenv::tempDir();
  const QString db = productDb(dir, 3);
  const QByteArray before = readBytes(db);
  writeBytes(dir + "/notes.bak", "not a database");
  try {
    data::restoreDatabase(db, dir + "/notes.bak", QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    ADD_FAILURE() << "no refusal";
  } catch (const data::RefusedFile& e) {
    EXPECT_EQ(e.check().fault, DbFileFault::NotSqlite);
  }
  EXPECT_EQ(readBytes(db), before);
  EXPECT_EQ(filesIn(dir), (QStringList{"notes.bak", "shop.db"}));
}

TEST(RestoreDatabase, ACopyThatFailsPartWayLeavesTheDatabaseAsItWas) {
  const QString dir = testenv::tempDir();
  const QString db = productDb(dir, 3);
  const QString big = testenv::tempDir() + "/big.bak";
  data::backupDatabase(productDb(QFileInfo(big).absolutePath(), 2000), big);
  const QByteArray before = readBytes(db);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(data::restoreDatabase(db, big, QDateTime(QDate(2024, 1, 1), QTime(0, 0))), data::DbError);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(readBytes(db), before);
  EXPECT_EQ(filesIn(dir), QStringList{"shop.db"});
}
