// Load Data under a window manager, opened from the menu and its Open button clicked from outside:
// a backup that carries a trigger or a column of another type is refused in the user's language
// and the database stays as it was; the shop's own Save Data copy is restored.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/db.h"
#include "data/dbfile.h"
#include "every_window.h"
#include "platform/form.h"
#include "shell/file_chooser.h"
#include "shell/mainwindow.h"
#include "shell/settings.h"
#include "support/desktop.h"
#include "support/sale_program.h"
#include "support/testenv.h"

namespace {

plat::FormRegistry& reg() { return plat::FormRegistry::instance(); }

// A file that cannot be opened reads as an empty array, so the before-and-after comparison of the
// database compares bytes only when the file is readable.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The test body must set dir and backup before crafted or load is called, since crafted copies
// from backup into dir.
class RestoreRefused : public e2e::DesktopProgramTest {
 protected:
  // A copy of the shop's backup named name, changed by statements run through SQLite.
  QString crafted(const QString& name, const QStringList& statements) {
    const QString path = dir + QLatin1Char('/') + name;
    EXPECT_TRUE(QFile::copy(backup, path));
    // Owner read and write are set on the copy so the statements below can change it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The statements go through a separate connection on the copy, so the open shop database is
    // not touched; their results are not checked.
    data::Db db;
    db.open(path);
    for (const QString& s : statements) db.exec(s);
    return path;
  }

  // Opens Load Data from the menu, picks path, clicks Open and answers Yes: the last message.
  QString load(const QString& path, bool thai) {
    reg().unloadAll();
    testenv::pump();
    // The language is set before the menu item opens the window, so the refusal comes in that
    // language.
    shell::settings().LangThai = thai;
    main->menuItem(QStringLiteral("MLoadDat"))->trigger();
    testenv::pump(100);
    auto* w = qobject_cast<shell::LoadData*>(reg().loaded(QStringLiteral("LoadData")));
    if (!w) {
      ADD_FAILURE() << "Load Data did not open";
      return {};
    }
    // The folder is set first, then the file is picked by its bare name; if choose fails, the case
    // fails but Open is still clicked.
    w->Dir1->setPath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(w->File1->choose(QFileInfo(path).fileName()));
    // Clearing the messages makes lastMessage this load's own; the Yes answers the confirmation.
    dlg.clear();
    dlg.answerYes(true);
    testenv::clickOn(w->cmdOk);
    const QString shown = dlg.lastMessage();
    // Unloading after each load lets the next one open a fresh window.
    reg().unloadAll();
    testenv::pump();
    return shown;
  }

  QString dir, backup;
};

TEST_F(RestoreRefused, ACraftedBackupIsRefusedAndTheShopsOwnCopyRestored) {
  dir = testenv::tempDir();
  backup = dir + QStringLiteral("/shop.bak");
  data::Conn().exec(
      QStringLiteral("INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('A1', 'Rice', 20, 7)"));
  // The backup is taken with the connection closed and holds only A1; B2 is added afterwards, so a
  // real restore leaves one product.
  data::Conn().close();
  data::backupDatabase(shell::settings().DbPath.toText(), backup);
  data::Conn().open(shell::settings().DbPath.toText());
  data::Conn().exec(
      QStringLiteral("INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('B2', 'Salt', 5, 3)"));
  const QString trigger =
      crafted(QStringLiteral("trigger.bak"),
              {QStringLiteral(
                  "CREATE TRIGGER zz AFTER INSERT ON Sell BEGIN UPDATE Security SET Permission = 0; END")});
  // Rewriting the stored schema text declares Buy's RemainQ as TEXT without rebuilding the table.
  const QString type =
      crafted(QStringLiteral("type.bak"),
              {QStringLiteral("PRAGMA writable_schema = ON"),
               QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'RemainQ     REAL', "
                              "'RemainQ     TEXT') WHERE name = 'Buy'")});
  const QString db = shell::settings().DbPath.toText();
  // Every refused load, two files in two languages (four in all), must leave the database file
  // byte for byte as it is here.
  const QByteArray before = readFile(db);
  const struct {
    QString file, english, thai;
  } cases[] = {
      {trigger, QStringLiteral("holds a trigger 'zz' that this program does not make."),
       QStringLiteral("มีทริกเกอร์ 'zz' ที่โปรแกรมนี้ไม่ได้สร้าง")},
      {type, QStringLiteral("(column RemainQ of table Buy is TEXT, not REAL)."),
       QStringLiteral("(ช่องข้อมูล RemainQ ของตาราง Buy เป็นชนิด TEXT ไม่ใช่ REAL)")},
  };
  for (const bool thai : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE((c.file + (thai ? QStringLiteral(" in Thai") : QString())).toStdString());
      const QString shown = load(c.file, thai);
      EXPECT_TRUE(shown.startsWith(thai ? QStringLiteral("แฟ้มนี้ไม่ใช่ข้อมูลสำรองของโปรแกรมที่ใช้ได้")
                                        : QStringLiteral("This file is not a usable backup")))
          << shown.toStdString();
      EXPECT_TRUE(shown.contains(thai ? c.thai : c.english)) << shown.toStdString();
      EXPECT_EQ(readFile(db), before);
    }
  }
  EXPECT_EQ(load(backup, false), QStringLiteral("Data  Opened"));
  ASSERT_TRUE(data::Conn().isOpen());
  EXPECT_EQ(data::Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toInt(), 1);
  // The shop's own copy carries no trigger, so none may stand after it is restored.
  EXPECT_EQ(data::Conn()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"))
                .toInt(),
            0);
}

}  // namespace
