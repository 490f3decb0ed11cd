// Save Data under a window manager, the backup's name typed and Save clicked as a user does, where
// the name is a link: the copy goes to the file the system reaches by it, however the link's text
// reads, and the database, its journal and the settings are refused in the user's language
// whatever name reaches them, a second path to the shop's folder through a bind mount included. The
// files are read afterwards.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstring>

#include "data/db.h"
#include "every_window.h"
#include "platform/files.h"
#include "platform/form.h"
#include "shell/backup_data.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "support/desktop.h"
#include "support/print_to.h"
#include "support/sale_program.h"
#include "support/testenv.h"

namespace {

using testenv::xdotool;

plat::FormRegistry& reg() { return plat::FormRegistry::instance(); }

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

ino_t inode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The product names in the database file at path; empty when it is no database.
QStringList productsIn(const QString& path) {
  data::Db db;
  QString error;
  if (!db.tryOpen(path, &error)) return {};
  QStringList names;
  db.forEachRow(QStringLiteral("SELECT PName FROM Product ORDER BY PName"), {},
                [&](const data::RowView& r) { names << r.text(0); });
  return names;
}

class BackupLinks : public e2e::DesktopProgramTest {
 protected:
  void SetUp() override {
    DesktopProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db = shell::settings().DbPath.toText();
    shop = QFileInfo(db).absolutePath();
    // A stick whose folder the shop reaches by a link in its own folder.
    usb = testenv::tempDir();
    ASSERT_TRUE(QDir(usb).mkdir(QStringLiteral("stick")));
    ASSERT_TRUE(QFile::link(usb + QStringLiteral("/stick"), shop + QStringLiteral("/stick")));
  }

  // Opens Save Data from the menu; types name into its box unless it is empty, then clicks Save.
  // The messages shown.
  QStringList save(const QString& name, bool thai) {
    reg().unloadAll();
    testenv::pump();
    shell::settings().LangThai = thai;
    main->menuItem(QStringLiteral("MSaveDat"))->trigger();
    testenv::pump(100);
    auto* w = qobject_cast<shell::BackupData*>(reg().loaded(QStringLiteral("BackupData")));
    if (!w) {
      ADD_FAILURE() << "Save Data did not open";
      return {};
    }
    if (!name.isEmpty()) {
      testenv::clickOn(w->Text1);
      EXPECT_TRUE(QTest::qWaitFor([&] { return w->Text1->hasFocus(); }, 5000));
      xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
      xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), QStringLiteral("--"),
               name});
      EXPECT_EQ(w->Text1->text(), name);
    }
    dlg.clear();
    testenv::clickOn(w->cmdOk);
    const QStringList shown = dlg.texts();
    reg().unloadAll();
    testenv::pump();
    return shown;
  }

  QString db, shop, usb;
};

// The owner's backup name is a link through the stick's folder and up: the stick's K2.bak gets
// the copy. A link whose text ends on the database's name, but that the system reads as the
// stick's file of that name, writes the stick's file; the database stays the same file, and the
// program writes on in it.
TEST_F(BackupLinks, TheCopyGoesWhereTheSystemReadsTheLink) {
  data::Conn().exec(
      QStringLiteral("INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('A1', 'Rice', 20, 7)"));
  const QString defaultName = plat::installPath(QStringLiteral("Kelvantorium.bak"));
  QFile::remove(defaultName);
  ASSERT_EQ(::symlink("stick/../K2.bak", QFile::encodeName(defaultName).constData()), 0);
  writeFile(usb + QStringLiteral("/K2.bak"), "last week's backup");
  const QString over = shop + QStringLiteral("/over.bak");
  const QByteArray overText = "stick/../" + QFile::encodeName(QFileInfo(db).fileName());
  ASSERT_EQ(::symlink(overText.constData(), QFile::encodeName(over).constData()), 0);
  const QString stickDb = usb + QLatin1Char('/') + QFileInfo(db).fileName();
  writeFile(stickDb, "the stick's own file");
  const ino_t live = inode(db);

  EXPECT_EQ(save({}, false), QStringList{QStringLiteral("Backup complete")});
  EXPECT_EQ(productsIn(usb + QStringLiteral("/K2.bak")), QStringList{QStringLiteral("Rice")});
  EXPECT_FALSE(QFile::exists(shop + QStringLiteral("/K2.bak")));
  EXPECT_TRUE(QFileInfo(defaultName).isSymLink());

  EXPECT_EQ(save(over, true), QStringList{QStringLiteral("Backup complete")});
  EXPECT_EQ(productsIn(stickDb), QStringList{QStringLiteral("Rice")});
  EXPECT_TRUE(QFileInfo(over).isSymLink());
  EXPECT_EQ(inode(db), live) << "a copy was put in place of the database";
  ASSERT_TRUE(data::Conn().isOpen());
  EXPECT_NO_THROW(data::Conn().exec(
      QStringLiteral("INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('B2', 'Salt', 5, 3)")));
  EXPECT_EQ(productsIn(db), (QStringList{QStringLiteral("Rice"), QStringLiteral("Salt")}));
}

// The settings file, its copy and the database's journal, typed or reached through a link whose
// ".." leaves the stick's folder, are refused in the user's language, and nothing is written.
TEST_F(BackupLinks, TheSettingsAndTheJournalAreRefusedInTheUsersLanguageHoweverNamed) {
  const QString settings = shell::settingsPath();
  const QString copy = shell::settingsCopyPath();
  const QByteArray settingsBytes = readFile(settings);
  const QByteArray copyBytes = readFile(copy);
  const QByteArray dbBytes = readFile(db);
  // From the stick's folder up to the stick's parent, and from there to the shop's folder.
  const QString upToShop = QDir(usb).relativeFilePath(shop);
  const QString toSettings = shop + QStringLiteral("/settings.bak");
  const QString toCopy = shop + QStringLiteral("/copy.bak");
  ASSERT_EQ(::symlink(QFile::encodeName(QStringLiteral("stick/../") + upToShop +
                                        QStringLiteral("/Kelvantorium.new"))
                          .constData(),
                      QFile::encodeName(toSettings).constData()),
            0);
  ASSERT_EQ(::symlink(QFile::encodeName(copy).constData(), QFile::encodeName(toCopy).constData()), 0);
  const struct {
    QString typed, named, english, thai;
  } cases[] = {
      {settings, settings, QStringLiteral("'%1' is the program's settings file."),
       QStringLiteral("'%1' คือแฟ้มค่าที่กำหนดของโปรแกรม")},
      {toSettings, settings, QStringLiteral("'%1' is the program's settings file."),
       QStringLiteral("'%1' คือแฟ้มค่าที่กำหนดของโปรแกรม")},
      {toCopy, copy, QStringLiteral("'%1' is the program's settings file."),
       QStringLiteral("'%1' คือแฟ้มค่าที่กำหนดของโปรแกรม")},
      {db + QStringLiteral("-journal"), db + QStringLiteral("-journal"),
       QStringLiteral("'%1' is the journal of the database in use."),
       QStringLiteral("'%1' คือบันทึกการเปลี่ยนแปลงของฐานข้อมูลที่กำลังใช้อยู่")},
  };
  for (const bool thai : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE((c.typed + (thai ? QStringLiteral(" in Thai") : QString())).toStdString());
      const QString want = (thai ? QStringLiteral("เก็บข้อมูลสำรองไม่ได้: ") + c.thai
                                 : QStringLiteral("The backup was not made: ") + c.english)
                               .arg(QDir::toNativeSeparators(c.named));
      EXPECT_EQ(save(c.typed, thai), QStringList{want});
    }
  }
  EXPECT_EQ(readFile(settings), settingsBytes);
  EXPECT_EQ(readFile(copy), copyBytes);
  EXPECT_EQ(readFile(db), dbBytes);
  EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
  EXPECT_TRUE(QFileInfo(toSettings).isSymLink());
}

// A second path to the shop's folder that no link shows (a bind mount, in a mount namespace of the
// test's own): the journal, not there yet, and the settings' copy typed through it are refused in
// the user's language, and nothing is written there.
TEST_F(BackupLinks, ASecondPathToTheShopsFolderIsRefusedInTheUsersLanguage) {
  ASSERT_EQ(geteuid(), 0u) << "a bind mount needs root";
  const QString alias = testenv::tempDir();
  // This thread's own mounts, gone with the process; the mount is also undone at the end.
  ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
  ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
  const QByteArray aliasPath = QFile::encodeName(alias);
  ASSERT_EQ(::mount(QFile::encodeName(shop).constData(), aliasPath.constData(), nullptr, MS_BIND, nullptr), 0)
      << std::strerror(errno);
  struct Unmount {
    QByteArray path;
    ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
  } unmount{aliasPath};
  const QStringList before = QDir(shop).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
  const QByteArray copyBytes = readFile(shell::settingsCopyPath());
  const QByteArray dbBytes = readFile(db);
  const struct {
    QString name, english, thai;
  } cases[] = {
      {QFileInfo(db).fileName() + QStringLiteral("-journal"),
       QStringLiteral("'%1' is the journal of the database in use."),
       QStringLiteral("'%1' คือบันทึกการเปลี่ยนแปลงของฐานข้อมูลที่กำลังใช้อยู่")},
      {QStringLiteral("Kelvantorium1.new"), QStringLiteral("'%1' is the program's settings file."),
       QStringLiteral("'%1' คือแฟ้มค่าที่กำหนดของโปรแกรม")},
  };
  for (const bool thai : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE((c.name + (thai ? QStringLiteral(" in Thai") : QString())).toStdString());
      const QString typed = alias + QLatin1Char('/') + c.name;
      const QString want = (thai ? QStringLiteral("เก็บข้อมูลสำรองไม่ได้: ") + c.thai
                                 : QStringLiteral("The backup was not made: ") + c.english)
                               .arg(QDir::toNativeSeparators(typed));
      EXPECT_EQ(save(typed, thai), QStringList{want});
      EXPECT_EQ(QDir(shop).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    }
  }
  // Through the same path any other name is written, into the shop's folder.
  EXPECT_EQ(save(alias + QStringLiteral("/monday.bak"), false),
            QStringList{QStringLiteral("Backup complete")});
  EXPECT_EQ(productsIn(shop + QStringLiteral("/monday.bak")), productsIn(db));
  EXPECT_EQ(readFile(shell::settingsCopyPath()), copyBytes);
  EXPECT_EQ(readFile(db), dbBytes);
}

}  // namespace
