// The program's start and end: login, main window start-up and its failures, the settings written
// at exit, and the whole run through the event loop.
#include "shell/program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell_helpers.h"
#include "support/program_start.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

using shell::MHarvelmoquin;
using namespace shelltest;

namespace {

// The database every case breaks or checks sits in the installation folder under this one name, so
// removing or overwriting it here changes what the program opens next.
QString dbPath() { return plat::installPath(QStringLiteral("Kelvantorium.db")); }

// A settings line in code page 874 with the installed database as DbPath.
QByteArray line(const QString& before, const QString& after) {
  // The path goes in quoted as field 18, between head and tail, and the line ends in CR LF. The
  // whole line is turned into code page 874 bytes, the form the tests compare with what the
  // program writes.
  return plat::toCp874(before + QLatin1Char('"') + dbPath() + QLatin1Char('"') + after +
                       QStringLiteral("\r\n"));
}

// Fields 1 to 17 of the English file, two of them holding a quoted comma. The trailing comma leads
// into the database path, so head, path and tail make 26 fields.
const QString kEnglishHead = QStringLiteral(
    "\"My Shop\",\"12/3, Main Road\",\"Bangkok 10110\",\"Tel. 02-123\",\"RECEIPT\",\"0105\",\"Thanks\","
    "\"VAT incl\",\"10\",12,1,\"RJ45\",#FALSE#,1,7,\"spare, text\",1,");
// Fields 19 to 26. The one flag, #TRUE#, is field 21, the field withBillNoContinue swaps.
const QString kEnglishTail =
    QStringLiteral(",\"BillPrinter\",\"Garuda\",#TRUE#,\"L1\",\"L2\",\"L3\",\"L4\",\"ReportPrinter\"");
// The same 17 fields with Thai text, other flags and a fractional 7.5. The tests treat the line
// built from this head and kThaiTail as the file set to Thai.
const QString kThaiHead = QStringLiteral(
    "\"ร้านค้าดี\",\"ถนน\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"9\",10,0,3,#TRUE#,3,7.5,\"\",2,");
// Fields 19 to 26 of the Thai file; its only flag, #FALSE#, is again field 21.
const QString kThaiTail = QStringLiteral(",\"None\",\"Garuda\",#FALSE#,\"\",\"\",\"\",\"\",\"None\"");

// Each test starts from default settings and session and a fresh installation, and leaves none of
// its state to the next one.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::settings() = shell::ShopSettings{};
    shell::session() = shell::Session{};
    testenv::freshInstallation();
  }
  // The window is destroyed and queued events run before the shared connection is closed and the
  // settings are cleared, so the next test begins with no window, no open database and default
  // settings.
  void TearDown() override {
    main.reset();
    testenv::pump();
    data::Conn().close();
    shell::settings() = shell::ShopSettings{};
  }
  // The login as the user does it, then the main window; true when it opened.
  bool start() {
    // Null when the login or the window's start failed; dlg then holds the reason.
    main = testenv::logInToMainWindow();
    return main != nullptr;
  }

  // Every box the program shows during a test is recorded here; tests read dlg.shown and
  // dlg.texts() and empty it with clear().
  plat::ScriptedDialogs dlg;
  std::unique_ptr<MHarvelmoquin> main;
};

// For both files, the start copies the file byte for byte and a plain exit writes it back
// unchanged. Quoted commas, Thai text in code page 874 and the fractional field all survive a read
// and a write.
TEST_F(ProgramTest, ANormalExitWritesTheSameBytesWhenNothingChanged) {
  const QByteArray files[] = {line(kEnglishHead, kEnglishTail), line(kThaiHead, kThaiTail)};
  for (const QByteArray& bytes : files) {
    ASSERT_TRUE(writeFile(shell::settingsPath(), bytes));
    ASSERT_TRUE(start()) << dlg.texts().join(" | ").toStdString();
    EXPECT_EQ(readFile(shell::settingsCopyPath()), bytes);
    // MeExit unloads the window, which is when the settings are written.
    main->menuItem(QStringLiteral("MeExit"))->trigger();
    ASSERT_TRUE(main->isUnloaded());
    EXPECT_EQ(readFile(shell::settingsPath()), bytes);
    EXPECT_TRUE(dlg.shown.empty()) << dlg.texts().join(" | ").toStdString();
    // Dropped before the next file so the second start builds a new window.
    main.reset();
  }
}

TEST_F(ProgramTest, WhatTheExitWroteIsWhatTheNextStartShows) {
  ASSERT_TRUE(start());
  EXPECT_EQ(main->shownToolbar(), 1);
  // Only memory changes here; the second start shows Thai only if the close wrote it to the file.
  shell::settings().LangThai = true;  // as the options window leaves it
  main->close();                      // closing the window unloads it too
  ASSERT_TRUE(main->isUnloaded());
  main.reset();
  // The connection and the in-memory settings are cleared so the second start has nothing but the
  // file to go by.
  data::Conn().close();
  shell::settings() = shell::ShopSettings{};

  ASSERT_TRUE(start());
  // Toolbar 4 and the Thai text of MeFile come from the reread Thai setting; panel 4 still names
  // the user who logged in.
  EXPECT_EQ(main->shownToolbar(), 4);
  EXPECT_EQ(main->menuItem(QStringLiteral("MeFile"))->text(), QStringLiteral("&ทั่วไป"));
  EXPECT_TRUE(main->panelText(4).endsWith(QStringLiteral("Admin")));
}

TEST_F(ProgramTest, AFailedStartShowsWhyKeepsTheSettingsFileAndUpdatesTheCopy) {
  struct Case {
    const char* what;
    // Run after a good login and before the main window opens, so each case breaks only the
    // window's own start.
    std::function<void()> afterLogin;
  };
  const QByteArray good = line(kEnglishHead, kEnglishTail);
  // 20 fields: enough for the login, too few for the main window.
  const QByteArray shortFile = line(kEnglishHead, QStringLiteral(",\"BillPrinter\""));
  // Three failures at the window's start: too few fields, no database, and a file that is no
  // database.
  const Case cases[] = {
      {"short settings file", [&] { writeFile(shell::settingsPath(), shortFile); }},
      {"database gone", [] { QFile::remove(dbPath()); }},
      {"database not ours", [] { writeFile(dbPath(), "not a database"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh installation with a good settings file and a copy that differs
    // from it, so the check at the end shows the copy was rewritten.
    testenv::freshInstallation();
    ASSERT_TRUE(writeFile(shell::settingsPath(), good));
    ASSERT_TRUE(writeFile(shell::settingsCopyPath(), "stale copy"));
    ASSERT_TRUE(testenv::logIn());
    c.afterLogin();
    // Taken after the break: for the short file these are the short bytes, which the failed start
    // leaves as they are and also copies.
    const QByteArray before = readFile(shell::settingsPath());
    dlg.clear();
    main = shell::openMainWindow();
    EXPECT_EQ(main, nullptr);
    ASSERT_EQ(dlg.shown.size(), 1u);
    // One box only, starting with the fixed prefix; anything past 30 characters is taken as the
    // reason.
    EXPECT_TRUE(dlg.lastMessage().startsWith(QStringLiteral("The program cannot start: ")));
    EXPECT_GT(dlg.lastMessage().size(), 30);  // the reason follows
    EXPECT_EQ(readFile(shell::settingsPath()), before);
    EXPECT_EQ(readFile(shell::settingsCopyPath()), before);
    // The login's connection is closed so the next case's fresh installation starts without it.
    data::Conn().close();
  }
}

// Why the start failed, in the language of the settings: the main window's read knows it from the
// login; the login's own read tells a fault of the line in the file's own language, and a file it
// cannot read at all in English, the language being unknown then.
TEST_F(ProgramTest, TheStartUpBoxSaysWhyTheSettingsCouldNotBeReadInTheUsersLanguage) {
  // The messages show both paths with the platform's separators, so the expected texts are built
  // the same way.
  const QString file = QDir::toNativeSeparators(shell::settingsPath());
  const QString copy = QDir::toNativeSeparators(shell::settingsCopyPath());
  // The head ends with SlipWidth (field 17); field 21 of the tail is BillNoContinue.
  const auto withSlipWidth = [](QString head, const char* raw) {
    head.chop(2);
    return head + QString::fromLatin1(raw) + u',';
  };
  // Each tail holds exactly one flag, field 21, so replacing every #TRUE# or #FALSE# changes only
  // that field; the English tail's #TRUE# becomes, for example, "maybe".
  const auto withBillNoContinue = [](QString tail, const char* raw) {
    return tail.replace(QRegularExpression(QStringLiteral("#(TRUE|FALSE)#")), QString::fromLatin1(raw));
  };
  struct File {
    bool thai;
    // twentyFields is used in place of the tail: 17 head fields, the path and two more make 20.
    QString head, tail, twentyFields;
  };
  const File files[] = {
      {false, kEnglishHead, kEnglishTail, QStringLiteral(",\"BillPrinter\",\"Garuda\"")},
      {true, kThaiHead, kThaiTail, QStringLiteral(",\"None\",\"Garuda\"")},
  };
  struct Case {
    const char* what;
    bool atLogin;  // else after it, at the main window's start
    std::function<void(const File&)> breakIt;
    QString english, thai;
  };
  // Five cases break the file after the login and expect the window's prefix; three break it
  // before and expect the login's message without one.
  const Case cases[] = {
      {"file gone", false, [](const File&) { QFile::remove(shell::settingsPath()); },
       "The program cannot start: File not found: " + file, "เริ่มโปรแกรมไม่ได้: ไม่พบแฟ้ม " + file},
      {"a folder in the file's place", false,
       [](const File&) {
         QFile::remove(shell::settingsPath());
         // mkpath makes a folder under the settings file's name, so the name exists but cannot be
         // read as a file.
         QDir().mkpath(shell::settingsPath());
       },
       "The program cannot start: Cannot read " + file + ": it is a folder, not a file.",
       "เริ่มโปรแกรมไม่ได้: อ่านแฟ้ม " + file + " ไม่ได้: ชื่อนี้เป็นโฟลเดอร์ ไม่ใช่แฟ้ม"},
      {"a folder in the copy's place", false,
       [](const File&) {
         QFile::remove(shell::settingsCopyPath());
         // Same for the copy: the settings read, but the copy made at the window's start cannot be
         // written.
         QDir().mkpath(shell::settingsCopyPath());
       },
       "The program cannot start: Cannot copy the settings to " + copy + ": it is a folder, not a file.",
       "เริ่มโปรแกรมไม่ได้: คัดลอกค่าที่ตั้งไว้ไปที่ " + copy + " ไม่ได้: ชื่อนี้เป็นโฟลเดอร์ ไม่ใช่แฟ้ม"},
      {"twenty fields", false,
       [](const File& f) { writeFile(shell::settingsPath(), line(f.head, f.twentyFields)); },
       "The program cannot start: Input past end of file: the settings file holds 20 of the 26 fields "
       "needed.",
       "เริ่มโปรแกรมไม่ได้: แฟ้มค่าที่ตั้งไว้มีเพียง 20 ช่องจาก 26 ช่องที่ต้องใช้"},
      {"a field that is no flag", false,
       [&](const File& f) {
         // "maybe" in field 21 is neither flag, so the window's read stops there.
         writeFile(shell::settingsPath(), line(f.head, withBillNoContinue(f.tail, "maybe")));
       },
       "The program cannot start: Field 21 (BillNoContinue) of the settings file, \"maybe\", is neither "
       "#TRUE# "
       "nor #FALSE#.",
       "เริ่มโปรแกรมไม่ได้: ช่องที่ 21 (BillNoContinue) ของแฟ้มค่าที่ตั้งไว้ \"maybe\" ไม่ใช่ #TRUE# หรือ #FALSE#"},
      {"a field out of range, at the login", true,
       [&](const File& f) { writeFile(shell::settingsPath(), line(withSlipWidth(f.head, "99999"), f.tail)); },
       "Field 17 (SlipWidth) of the settings file, \"99999\", is out of range (-32768 to 32767).",
       "ช่องที่ 17 (SlipWidth) ของแฟ้มค่าที่ตั้งไว้ \"99999\" อยู่นอกช่วงที่ใช้ได้ (-32768 ถึง 32767)"},
      {"too few fields for the language, at the login", true,
       [](const File&) { writeFile(shell::settingsPath(), QByteArrayLiteral("\"Shop\",\"a\"\r\n")); },
       "Input past end of file: the settings file holds 2 of the 18 fields needed.",
       "Input past end of file: the settings file holds 2 of the 18 fields needed."},
      {"file gone, at the login", true, [](const File&) { QFile::remove(shell::settingsPath()); },
       "File not found: " + file, "File not found: " + file},
  };
  // Two files times eight cases: sixteen runs, each from a fresh installation.
  for (const File& f : files) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (f.thai ? " (Thai)" : " (English)"));
      testenv::freshInstallation();
      // Cleared so the language of the run before cannot decide this run's message.
      shell::settings() = shell::ShopSettings{};
      ASSERT_TRUE(writeFile(shell::settingsPath(), line(f.head, f.tail)));
      // Login cases break the file before logIn; the others break it only after logIn has handed
      // over.
      if (c.atLogin) c.breakIt(f);
      dlg.clear();
      const bool handed = testenv::logIn();
      if (c.atLogin) {
        EXPECT_FALSE(handed);
      } else {
        ASSERT_TRUE(handed) << dlg.texts().join(" | ").toStdString();
        c.breakIt(f);
        main = shell::openMainWindow();
        EXPECT_EQ(main, nullptr);
      }
      // Exactly one box, in the file's language, or in English where the case expects English for
      // both.
      EXPECT_EQ(dlg.texts(), QStringList{f.thai ? c.thai : c.english});
      main.reset();
      data::Conn().close();
      // Removes the folders the folder cases made in place of the file or its copy, so the next
      // run can write the file there.
      QDir(shell::settingsPath()).removeRecursively();
      QDir(shell::settingsCopyPath()).removeRecursively();
    }
  }
}

// A database that cannot be opened, at the login and at the main window's start, is told in the
// language of the settings from the one table of file reasons.
TEST_F(ProgramTest, ADatabaseThatCannotBeOpenedIsToldInTheUsersLanguage) {
  // Put into each expected text through %1, with the platform's separators.
  const QString db = QDir::toNativeSeparators(dbPath());
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    QString english, thai;
  };
  // Four broken databases; each text comes in the settings' language, with the start's prefix
  // added only at the main window.
  const Case cases[] = {
      {"gone", [] { QFile::remove(dbPath()); }, "Could not find file '%1'.", "ไม่พบแฟ้ม '%1'"},
      {"a text file", [] { writeFile(dbPath(), "not a database"); }, "'%1' is not a database file.",
       "'%1' ไม่ใช่แฟ้มฐานข้อมูล"},
      {"a folder",
       [] {
         QFile::remove(dbPath());
         QDir().mkpath(dbPath());
       },
       "'%1' is a folder, not a file.", "'%1' เป็นโฟลเดอร์ ไม่ใช่แฟ้ม"},
      {"another program's database",
       [] {
         // Opens the real file beside the program's connection and drops a table, leaving a sound
         // SQLite file without Security.
         data::Db other;
         other.open(dbPath());
         other.exec("DROP TABLE Security");
       },
       "'%1' is not a database of this program (table Security is missing).",
       "'%1' ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ (ไม่มีตาราง Security)"},
  };
  // Two languages, two moments and four cases: sixteen runs.
  for (const bool thai : {false, true}) {
    for (const bool atLogin : {true, false}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (atLogin ? " at the login" : " at the start") +
                     (thai ? " (Thai)" : " (English)"));
        testenv::freshInstallation();
        shell::settings() = shell::ShopSettings{};
        ASSERT_TRUE(writeFile(shell::settingsPath(),
                              thai ? line(kThaiHead, kThaiTail) : line(kEnglishHead, kEnglishTail)));
        // Broken before logIn, the login reports it; otherwise it is broken only after logIn, so
        // the window's own open reports it.
        if (atLogin) c.breakIt();
        dlg.clear();
        const bool handed = testenv::logIn();
        QString want = (thai ? c.thai : c.english).arg(db);
        if (atLogin) {
          EXPECT_FALSE(handed);
        } else {
          ASSERT_TRUE(handed) << dlg.texts().join(" | ").toStdString();
          c.breakIt();
          main = shell::openMainWindow();
          EXPECT_EQ(main, nullptr);
          // The window's start puts its prefix before the same reason the login gives.
          want.prepend(thai ? QStringLiteral("เริ่มโปรแกรมไม่ได้: ")
                            : QStringLiteral("The program cannot start: "));
        }
        EXPECT_EQ(dlg.texts(), QStringList{want});
        main.reset();
        data::Conn().close();
        // Clears the folder the folder case made in the database's place.
        QDir(dbPath()).removeRecursively();
      }
    }
  }
}

TEST_F(ProgramTest, ASettingsFileGoneBeforeTheMainWindowIsReportedAndNotRecreated) {
  ASSERT_TRUE(testenv::logIn());
  // Removed after the login read it, so the window's own read finds nothing.
  QFile::remove(shell::settingsPath());
  main = shell::openMainWindow();
  EXPECT_EQ(main, nullptr);
  EXPECT_EQ(dlg.shown.size(), 1u);
  // The failed start writes no new settings file.
  EXPECT_FALSE(QFile::exists(shell::settingsPath()));
}

TEST_F(ProgramTest, AFailedWriteAtExitIsShown) {
  ASSERT_TRUE(start());
  QFile::remove(shell::settingsPath());
  ASSERT_TRUE(QDir().mkpath(shell::settingsPath()));  // a folder in the file's place
  main->menuItem(QStringLiteral("MeExit"))->trigger();
  // The window unloads even though the write failed, and the failure shows as one box with the
  // save prefix.
  EXPECT_TRUE(main->isUnloaded());
  ASSERT_EQ(dlg.shown.size(), 1u);
  EXPECT_TRUE(dlg.lastMessage().startsWith(QStringLiteral("The settings could not be saved: ")));
  // Removes the folder so later tests can write the settings file there.
  QDir(shell::settingsPath()).removeRecursively();
}

TEST_F(ProgramTest, ItemsWhoseWindowsAreNotBuiltShowNothingAndFailNothing) {
  ASSERT_TRUE(start());
  // Every menu item is triggered once, except those that open a submenu and MeExit, which would
  // unload the window.
  for (const QString& name : main->menuNames()) {
    QAction* a = main->menuItem(name);
    if (a->menu() || name == QLatin1String("MeExit")) continue;
    a->trigger();
  }
  // bexit is left out for the same reason as MeExit.
  for (const char* key :
       {"bsetting", "bsell", "bbuy", "bstock", "bproduct", "bcustomers", "bsuppliers", "bsecurity"})
    main->Toolbar1_ButtonClick(QString::fromLatin1(key));
  // Triggering all of these shows no box, opens no MDI child window and leaves the window loaded.
  EXPECT_TRUE(dlg.shown.empty()) << dlg.texts().join(" | ").toStdString();
  EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
  EXPECT_FALSE(main->isUnloaded());
}

// ---- the whole run, driven through the event loop ----

// Runs the program while step() is called every few milliseconds until it returns true; gives up
// (exit code 99) after ten seconds so that nothing hangs.
int runDriven(const std::function<bool()>& step) {
  // step() is called every 10 ms while the program's loop runs, until it returns true. tick lives
  // on this stack frame for the whole of runProgram, so the lambda's reference stays valid.
  QTimer tick;
  tick.setInterval(10);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (step()) tick.stop();
  });
  tick.start();
  // Ends the loop with 99 after ten seconds, so a step waiting for a window that never comes fails
  // the test instead of hanging it.
  QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
  return shell::runProgram();
}

// The visible login window among the top-level widgets, or null while the program has not yet
// shown it; steps return false then and are tried again on the next tick.
shell::frmLogin* findLogin() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<shell::frmLogin*>(w); l && l->isVisible()) return l;
  return nullptr;
}

TEST_F(ProgramTest, CancelAtTheLoginEndsTheProgramWithoutWritingTheSettings) {
  const QByteArray before = readFile(shell::settingsPath());
  // Removed so the run can show the copy was never made: cancelling at the login ends the run
  // before any copy is written.
  QFile::remove(shell::settingsCopyPath());
  const int code = runDriven([] {
    shell::frmLogin* l = findLogin();
    if (!l) return false;
    // Cancel ends the run; returning true stops the ticks.
    l->cmdCancel->click();
    return true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readFile(shell::settingsPath()), before);
  EXPECT_FALSE(QFile::exists(shell::settingsCopyPath()));
  EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(ProgramTest, ADatabaseGoneBeforeTheStartIsReportedAtTheLoginNotReplacedByAnEmptyOne) {
  // Removed before the run, so the login's own open fails and shows one box naming the path; the
  // file must still be missing at the end.
  QFile::remove(dbPath());
  const int code = runDriven([] {
    shell::frmLogin* l = findLogin();
    if (!l) return false;
    l->cmdCancel->click();
    return true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(QFile::exists(dbPath()));
  ASSERT_EQ(dlg.shown.size(), 1u);
  EXPECT_TRUE(dlg.lastMessage().contains(dbPath())) << dlg.lastMessage().toStdString();
}

TEST_F(ProgramTest, LoginThenExitRunsToTheEnd) {
  QFile::remove(shell::settingsCopyPath());
  // 0 while waiting for the login; 1 once OK is clicked, after which the ticks wait for the main
  // window to be visible.
  int stage = 0;
  const int code = runDriven([&] {
    if (stage == 0) {
      shell::frmLogin* l = findLogin();
      if (!l) return false;
      l->txtUserName->setText(QStringLiteral("Admin"));
      l->txtPassword->setText(QStringLiteral("admin"));
      l->cmdOk->click();
      stage = 1;
      return false;
    }
    // current() is null until the window exists; a hidden window is waited for too.
    MHarvelmoquin* m = MHarvelmoquin::current();
    if (!m || !m->isVisible()) return false;
    EXPECT_EQ(m->panelText(4), QStringLiteral("Employee : Admin"));
    EXPECT_EQ(m->shownToolbar(), 1);
    // bexit ends the run normally. The copy must exist afterwards because the window's start wrote
    // it, and no window is current any more.
    m->toolbarButton(QStringLiteral("bexit"))->trigger();
    return true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(QFile::exists(shell::settingsCopyPath()));
  EXPECT_EQ(MHarvelmoquin::current(), nullptr);
  EXPECT_TRUE(dlg.shown.empty()) << dlg.texts().join(" | ").toStdString();
}

TEST_F(ProgramTest, AFailedMainWindowLoadEndsTheRunWithAMessage) {
  const QByteArray before = readFile(shell::settingsPath());
  int stage = 0;
  // Runs once: the first tick that finds the login removes the database, logs in and returns true,
  // so stage ends at 1.
  const int code = runDriven([&] {
    shell::frmLogin* l = findLogin();
    if (!l) return false;
    QFile::remove(dbPath());  // after the login opened its own connection
    l->txtUserName->setText(QStringLiteral("Admin"));
    l->txtPassword->setText(QStringLiteral("admin"));
    l->cmdOk->click();
    ++stage;
    return true;
  });
  EXPECT_EQ(stage, 1);
  // 1 is the code of a run whose window failed to start; its one box is shown and the settings
  // file is left as it was.
  EXPECT_EQ(code, 1);
  EXPECT_EQ(dlg.shown.size(), 1u);
  EXPECT_EQ(readFile(shell::settingsPath()), before);
}

}  // namespace
