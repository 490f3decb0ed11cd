// The login window: its own connection, the user table check, texts, focus and keys.
#include "shell/login.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell/accounts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using shell::frmLogin;
using namespace shelltest;

namespace {

// Each test starts from a fresh installation with the global settings and session reset, then adds
// users through a connection of its own: a hashed password, a plain-text row, a NULL password,
// quotes in name and password, level 300, and a Thai name and password.
class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals are reset before the installation is laid down, so nothing a previous test left
    // in settings or session reaches this one.
    shell::settings() = shell::ShopSettings{};
    shell::session() = shell::Session{};
    testenv::freshInstallation();
    data::Db db;
    db.open(plat::installPath(QStringLiteral("Kelvantorium.db")));
    insertUser(db, QStringLiteral("admin"), shell::hashPassword(QStringLiteral("Secret")), 1);
    // Stored as plain text on purpose, so the login's plain-text path and its rewrite to a hash
    // can be tested.
    insertUser(db, QStringLiteral("bob"), QStringLiteral("pw"), 2);  // a row from the old database
    // A null QVariant writes SQL NULL; the next line checks that the row really holds NULL and not
    // an empty string.
    insertUser(db, QStringLiteral("carol"), QVariant(), 2);
    ASSERT_TRUE(
        db.scalar(QStringLiteral("SELECT Password IS NULL FROM Security WHERE UserName = 'carol'")).toBool());
    insertUser(db, QStringLiteral("o'neil"), shell::hashPassword(QStringLiteral("x'y")), 1);
    // A level outside the ones the login accepts; the case table expects no message and no success
    // for it.
    insertUser(db, QStringLiteral("dave"), shell::hashPassword(QStringLiteral("d")), 300);
    insertUser(db, QStringLiteral("ผู้ขาย"), shell::hashPassword(QStringLiteral("ขาย")), 2);
  }
  // Deleting through the QPointer does nothing when a test already deleted the form, because the
  // pointer is then null.
  void TearDown() override {
    delete login.data();
    shell::settings() = shell::ShopSettings{};
    shell::session() = shell::Session{};
  }
  // Mirrors the start sequence (construct, Form_Load, show) and keeps the form in login so
  // TearDown deletes it.
  frmLogin* load() {
    login = new frmLogin;
    login->Form_Load();
    login->show();
    return login;
  }

  // Records each message box the code asks for, with text and title, instead of showing it; read
  // through shown and lastMessage.
  plat::ScriptedDialogs dlg;
  QPointer<frmLogin> login;
};

TEST_F(LoginTest, StoredUsersByTypedNameAndPassword) {
  // Unknown is the untitled "Invalid Password" for a name not found; Retry is the "Login"-titled
  // retry message with focus back on the selected password; Nothing means no message and no
  // success.
  enum Want { Ok, Unknown, Retry, Nothing };
  struct Case {
    QString name, password;
    Want want;
    int level;
  };
  // Admin/admin at level 0 comes with the fresh installation's database, not from SetUp; the rows
  // after it check that names and passwords are compared exactly, byte for byte, with no trimming
  // or case folding.
  const Case cases[] = {
      {"Admin", "admin", Ok, 0},
      {"ADMIN", "admin", Unknown, 0},  // names match exactly
      {"Admin ", "admin", Unknown, 0},
      {"Admin", "Admin", Retry, 0},  // passwords too
      {"Admin", "", Retry, 0},
      {"admin", "Secret", Ok, 1},
      {"admin", "admin", Retry, 0},
      {"bob", "pw", Ok, 2},  // plain text row, accepted once and rewritten
      {"bob", "PW", Retry, 0},
      {"carol", "", Retry, 0},   // an empty password never matches a NULL one
      {"o'neil", "x'y", Ok, 1},  // a quote in the name or password is just a character
      {"o'neil", "x", Retry, 0},
      {"' OR ''='", "x", Unknown, 0},
      {"", "", Unknown, 0},
      {"dave", "d", Nothing, 0},  // level 300 is not a level
      {"ผู้ขาย", "ขาย", Ok, 2},
  };
  // Each case gets a new form, an empty dialog record and a blank session, so a success in one
  // case cannot satisfy the next.
  for (const Case& c : cases) {
    SCOPED_TRACE((c.name + " / " + c.password).toStdString());
    dlg.clear();
    shell::session() = shell::Session{};
    frmLogin* f = load();
    QSignalSpy ok(f, &frmLogin::succeeded);
    f->txtUserName->setText(c.name);
    f->txtPassword->setText(c.password);
    f->cmdOk_Click();
    switch (c.want) {
      case Ok:
        EXPECT_TRUE(dlg.shown.empty());
        EXPECT_EQ(ok.count(), 1);
        EXPECT_TRUE(f->LoginSucceeded);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(shell::session().userName, c.name);
        EXPECT_EQ(shell::session().permission, c.level);
        EXPECT_FALSE(f->loginConn().isOpen());  // unloaded: its connection is closed
        break;
      case Unknown:
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].text, QStringLiteral("Invalid Password"));
        EXPECT_TRUE(dlg.shown[0].title.isEmpty());
        EXPECT_EQ(ok.count(), 0);
        EXPECT_EQ(f->txtUserName->text(), c.name);
        EXPECT_EQ(f->txtPassword->text(), c.password);
        break;
      case Retry:
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].text, QStringLiteral("Invalid Password, try again!"));
        EXPECT_EQ(dlg.shown[0].title, QStringLiteral("Login"));
        EXPECT_EQ(ok.count(), 0);
        EXPECT_EQ(f->focusWidget(), f->txtPassword);
        EXPECT_EQ(f->txtPassword->selectedText(), c.password);
        EXPECT_EQ(f->txtUserName->text(), c.name);
        break;
      case Nothing:
        EXPECT_TRUE(dlg.shown.empty());
        EXPECT_EQ(ok.count(), 0);
        EXPECT_TRUE(f->isVisible());
        break;
    }
    // Deleted here so the next iteration's load does not leave this form alive.
    delete login.data();
  }
}

// Reads the row back through a separate connection, after the form has closed its own, to see what
// the login wrote.
TEST_F(LoginTest, APlainTextPasswordIsRewrittenAsAHashAtTheLogin) {
  frmLogin* f = load();
  f->txtUserName->setText(QStringLiteral("bob"));
  f->txtPassword->setText(QStringLiteral("pw"));
  f->cmdOk_Click();
  ASSERT_TRUE(f->LoginSucceeded);
  data::Db db;
  db.open(plat::installPath(QStringLiteral("Kelvantorium.db")));
  const QString stored = storedPassword(db, QStringLiteral("bob")).toString();
  EXPECT_TRUE(shell::isPasswordHash(stored));
  EXPECT_EQ(shell::matchPassword(stored, QStringLiteral("pw")), shell::PasswordMatch::Yes);
}

// The shared connection is closed first, so an open loginConn cannot be the shared one; Form_Load
// also fills the settings' DbPath.
TEST_F(LoginTest, UsesItsOwnConnectionNotTheSharedOne) {
  data::Conn().close();
  frmLogin* f = load();
  EXPECT_TRUE(f->loginConn().isOpen());
  EXPECT_FALSE(data::Conn().isOpen());
  EXPECT_EQ(shell::settings().DbPath.toText(), plat::installPath(QStringLiteral("Kelvantorium.db")));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Login"));
  EXPECT_EQ(f->pos(), QPoint(0, 0));
  EXPECT_EQ(f->txtPassword->echoMode(), QLineEdit::Password);
}

// Return in the name field presses Ok with an empty password, giving the retry message; the keypad
// Enter in the password field then logs in.
TEST_F(LoginTest, EnterPressesOkAndEscapeCancels) {
  frmLogin* f = load();
  QSignalSpy ok(f, &frmLogin::succeeded);
  f->txtUserName->setText(QStringLiteral("Admin"));
  QTest::keyClick(f->txtUserName, Qt::Key_Return);
  EXPECT_EQ(dlg.lastMessage(), QStringLiteral("Invalid Password, try again!"));
  QTest::keyClicks(f->txtPassword, QStringLiteral("admin"));
  QTest::keyClick(f->txtPassword, Qt::Key_Enter);
  EXPECT_EQ(ok.count(), 1);

  // A second form checks Escape: it emits cancelled, never succeeded, and hides the form.
  frmLogin* g = load();
  QSignalSpy cancelled(g, &frmLogin::cancelled);
  QSignalSpy none(g, &frmLogin::succeeded);
  QTest::keyClick(g->txtPassword, Qt::Key_Escape);
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_EQ(none.count(), 0);
  EXPECT_FALSE(g->LoginSucceeded);
  EXPECT_FALSE(g->isVisible());
}

TEST_F(LoginTest, ClosingTheWindowCancels) {
  frmLogin* f = load();
  QSignalSpy cancelled(f, &frmLogin::cancelled);
  f->close();
  EXPECT_EQ(cancelled.count(), 1);
}

// Each broken installation shows exactly one message at load and leaves the connection closed; Ok
// afterwards shows nothing and does not log in.
TEST_F(LoginTest, AMissingSettingsFileOrDatabaseIsShownAndOkThenDoesNothing) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
  };
  // The short settings file has only three fields, too few for the reader.
  const Case cases[] = {
      {"no settings file", [] { QFile::remove(shell::settingsPath()); }},
      {"short settings file",
       [] { writeFile(shell::settingsPath(), QByteArrayLiteral("\"Shop\",\"a\",\"b\"\r\n")); }},
      {"no database", [] { QFile::remove(plat::installPath(QStringLiteral("Kelvantorium.db"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt per case so each case breaks only one thing.
    testenv::freshInstallation();
    c.breakIt();
    dlg.clear();
    frmLogin* f = load();
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_FALSE(dlg.lastMessage().isEmpty());
    EXPECT_FALSE(f->loginConn().isOpen());
    EXPECT_TRUE(f->isVisible());
    dlg.clear();
    f->txtUserName->setText(QStringLiteral("Admin"));
    f->txtPassword->setText(QStringLiteral("admin"));
    f->cmdOk_Click();
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_FALSE(f->LoginSucceeded);
    delete login.data();
  }
}

TEST_F(LoginTest, ADatabaseThatCannotBeWrittenIsToldAtTheLogin) {
  // A read-only copy of the database: a read-only mount for root (whom file modes do not stop),
  // read-only modes for anyone else.
  const QString dir = testenv::tempDir() + QStringLiteral("/readonly");
  const QString src = testenv::tempDir() + QStringLiteral("/source");
  QDir().mkpath(dir);
  QDir().mkpath(src);
  ASSERT_TRUE(QFile::copy(plat::installPath(QStringLiteral("Kelvantorium.db")), src + "/Kelvantorium.db"));
  // The destructor unmounts before restoring the owner's rights on the folder, and it runs even
  // when the test skips or fails, so the temporary folder can be removed.
  struct Undo {
    QString dir;
    bool mounted = false;
    ~Undo() {
      if (mounted) QProcess::execute(QStringLiteral("umount"), {dir});
      QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
  } undo{dir};
  if (geteuid() == 0) {
    if (QProcess::execute(QStringLiteral("mount"), {"--bind", src, dir}) != 0)
      GTEST_SKIP() << "no bind mount here";
    // Set right after the bind mount succeeds, so Undo unmounts it even if the read-only remount
    // then fails and the test skips.
    undo.mounted = true;
    if (QProcess::execute(QStringLiteral("mount"), {"-o", "remount,bind,ro", dir}) != 0)
      GTEST_SKIP() << "no read-only remount here";
  } else {
    ASSERT_TRUE(QFile::copy(src + "/Kelvantorium.db", dir + "/Kelvantorium.db"));
    // A read-only file in a folder without write permission: the file cannot be written and no
    // journal can be created beside it.
    QFile::setPermissions(dir + "/Kelvantorium.db", QFile::ReadOwner);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
  }
  // The settings written by the fresh installation are kept except DbPath, which now points at the
  // read-only copy.
  shell::ShopSettings s;
  QString error;
  ASSERT_TRUE(shell::readSettings26(s, &error)) << error.toStdString();
  s.DbPath = shell::SettingValue::ofText(dir + "/Kelvantorium.db");
  ASSERT_TRUE(shell::writeSettings(s, &error)) << error.toStdString();

  frmLogin* f = load();
  ASSERT_EQ(dlg.shown.size(), 1u);
  EXPECT_TRUE(dlg.lastMessage().startsWith(QStringLiteral("The database ")) &&
              dlg.lastMessage().contains(QStringLiteral("cannot be written")))
      << dlg.lastMessage().toStdString();
  EXPECT_TRUE(f->loginConn().isOpen());  // the user may still log in
  delete login.data();

  // A writable one says nothing.
  dlg.clear();
  // The writable source copy; loading against it must show no message at all.
  s.DbPath = shell::SettingValue::ofText(src + "/Kelvantorium.db");
  ASSERT_TRUE(shell::writeSettings(s, &error)) << error.toStdString();
  load();
  EXPECT_TRUE(dlg.shown.empty()) << dlg.lastMessage().toStdString();
}

// A journal a crash left beside a database the program may not write (for root, whom file modes do
// not stop: one seen through a read-only mount, in a mount namespace of the test's own) is told
// at the start as that journal, in the user's language, not as the driver's "attempt to write a
// readonly database"; the file and its journal stay as they were.
TEST_F(LoginTest, AJournalThatCannotBePlayedBackIsToldAsSuch) {
  // Fails, rather than skips, without root, because the mount calls below need it.
  ASSERT_EQ(geteuid(), 0u) << "a read-only mount needs root";
  const QString src = testenv::tempDir();
  const QString ro = testenv::tempDir();
  ASSERT_TRUE(QFile::copy(plat::installPath(QStringLiteral("Kelvantorium.db")), src + "/Kelvantorium.db"));
  {
    // Enough products that the crashed write's change spills into the file before its commit.
    data::Db db;
    db.open(src + "/Kelvantorium.db");
    // The 2000 long rows make the file large enough that the crashed write's change reaches the
    // file before its commit.
    db.transaction([&] {
      for (int i = 0; i < 2000; ++i)
        db.exec(QStringLiteral("INSERT INTO Product (PId, PName, Price, Quantity) VALUES (?, ?, 10, 5)"),
                {QStringLiteral("P%1").arg(i), QStringLiteral("product number %1 with a long name").arg(i)});
    });
  }
  // The helper program crashes part-way through a write and leaves a journal beside the source
  // file; that journal is kept to compare at the end.
  QProcess crash;
  crash.start(testenv::tillProgram(), {QStringLiteral("crash-mid-write"), src + "/Kelvantorium.db"});
  ASSERT_TRUE(crash.waitForFinished(30000));
  const QByteArray journal = readFile(src + "/Kelvantorium.db-journal");
  ASSERT_GT(journal.size(), 0);
  // This thread's own mounts, gone with the process; the mount is also undone at the end.
  ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
  // Makes every mount private, recursively, so the bind mount below stays inside this namespace
  // and does not reach the host's mounts.
  ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
  const QByteArray roPath = QFile::encodeName(ro);
  ASSERT_EQ(::mount(QFile::encodeName(src).constData(), roPath.constData(), nullptr, MS_BIND, nullptr), 0);
  // MNT_DETACH detaches the mount even if something in it is still open.
  struct Unmount {
    QByteArray path;
    ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
  } unmount{roPath};
  // On Linux a bind mount ignores MS_RDONLY when first made, so read-only needs this separate
  // remount.
  ASSERT_EQ(::mount(nullptr, roPath.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);

  // The expected message names the file with native separators, as the user sees it.
  const QString shown = QDir::toNativeSeparators(ro + "/Kelvantorium.db");
  // Both languages are tried; LangThai in the settings chooses the message text.
  for (const bool thai : {false, true}) {
    SCOPED_TRACE(thai ? "Thai" : "English");
    shell::ShopSettings s;
    QString error;
    ASSERT_TRUE(shell::readSettings26(s, &error)) << error.toStdString();
    s.DbPath = shell::SettingValue::ofText(ro + "/Kelvantorium.db");
    s.LangThai = thai;
    ASSERT_TRUE(shell::writeSettings(s, &error)) << error.toStdString();
    dlg.clear();
    frmLogin* f = load();
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.lastMessage(),
              thai ? QStringLiteral("นำบันทึกการเปลี่ยนแปลงที่อยู่ข้างแฟ้ม '%1' กลับมาใช้ไม่ได้: "
                                    "ดิสก์นี้อ่านได้อย่างเดียว เขียนไม่ได้")
                         .arg(shown)
                   : QStringLiteral("The journal beside '%1' could not be played back: Read-only file system")
                         .arg(shown));
    // The database is not opened when its journal cannot be played back.
    EXPECT_FALSE(f->loginConn().isOpen());
    delete login.data();
  }
  // Byte-for-byte equality shows the failed start neither played back nor deleted the journal.
  EXPECT_EQ(readFile(src + "/Kelvantorium.db-journal"), journal);
}

}  // namespace
