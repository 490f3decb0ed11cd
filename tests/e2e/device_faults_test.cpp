// Devices and the print server failing during the day, at the sale screen: LPT1 a fifo nobody
// reads, the print server of this test's own stopped with SIGSTOP, COM1 and LPT1 links that lead
// nowhere, the pole display's pty closed and opened again mid-sale. The GUI thread's longest stall
// is measured in the process by a heartbeat timer; each failure of old stalled it for the tens of
// seconds until a watchdog of the test let the device or server go, which no generous bound passes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/files.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/print_surface_qt.h"
#include "reportkit/report_print.h"
#include "sale/main_form.h"
#include "sale/register.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "support/heartbeat.h"
#include "support/recording_print.h"
#include "support/sale_fixtures.h"
#include "support/sale_screen_test.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

namespace {

using shell::SettingValue;

// Far above a loaded machine's hiccup, far below the stall of a device that holds the program.
constexpr qint64 kStallBoundMs = 5000;
// When the watchdogs let a held device or server go.
constexpr int kWatchdogSeconds = 20;

const QString kReceiptFailed = QStringLiteral("The receipt could not be printed.");
const QString kFinish = QStringLiteral("Finish");

// This process's print server, started before the first look at the printers, so every print
// server call of the process goes to it and only it is ever stopped.
class OwnPrintServer : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = QStringLiteral("/tmp/pos-devicefaults-%1").arg(getpid());
    const QString out = script(QStringLiteral("start"));
    const QString socket = out.trimmed().section(QLatin1Char('\n'), -1);
    if (!socket.endsWith(QLatin1String("cups.sock"))) return;
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    QFile pidFile(dir_ + QStringLiteral("/cupsd.pid"));
    if (pidFile.open(QIODevice::ReadOnly)) pid_ = pidFile.readAll().trimmed().toInt();
  }
  void TearDown() override {
    if (dir_.isEmpty()) return;
    if (pid_ > 0) ::kill(pid_, SIGCONT);
    script(QStringLiteral("stop"));
    QDir(dir_).removeRecursively();
  }
  static pid_t pid() { return pid_; }

 private:
  QString script(const QString& cmd) {
    QProcess p;
    p.start(qEnvironmentVariable("POS_SOURCE_DIR") + QStringLiteral("/scripts/private-cups.sh"), {cmd, dir_});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
  }
  QString dir_;
  static inline pid_t pid_ = 0;
};
[[maybe_unused]] const auto* const kServer = ::testing::AddGlobalTestEnvironment(new OwnPrintServer);

// A shell command of the test's own, run beside it and ended by its id when the object goes.
class Beside {
 public:
  explicit Beside(const QString& command, const QStringList& args = {}) {
    // Its output goes nowhere, so a sleep it leaves behind holds no pipe of the test runner open.
    QProcess::startDetached(
        QStringLiteral("sh"),
        QStringList{QStringLiteral("-c"), QStringLiteral("exec >/dev/null 2>&1 </dev/null; ") + command} +
            args,
        {}, &pid_);
  }
  ~Beside() {
    if (pid_ > 0) ::kill(static_cast<pid_t>(pid_), SIGTERM);
  }
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;

 private:
  qint64 pid_ = 0;
};

// The print server stopped for as long as this lives, resumed however the test ends; a watchdog
// resumes it after a while, so a program that waits for it cannot hang the test.
class StoppedServer {
 public:
  StoppedServer()
      : watchdog_(QStringLiteral("sleep %1; kill -CONT \"$0\"").arg(kWatchdogSeconds),
                  {QString::number(OwnPrintServer::pid())}) {
    stopped_ = ::kill(OwnPrintServer::pid(), SIGSTOP) == 0;
  }
  ~StoppedServer() { ::kill(OwnPrintServer::pid(), SIGCONT); }
  bool stopped() const { return stopped_; }

 private:
  Beside watchdog_;
  bool stopped_ = false;
};

class DeviceFaults : public salefx::SaleScreenTest {
 protected:
  void SetUp() override {
    ASSERT_GT(OwnPrintServer::pid(), 0) << "the print server of this test's own did not start";
    DbTest::SetUp();
    // The fallback device folder is the test's own: the machine's devices are never reached.
    devices = testenv::tempDir();
    qputenv("QUORVANEL_DEVICES", devices.toLocal8Bit());
    auto& s = shell::settings();
    s.DisplayPort = SettingValue::ofNumber(0);
    s.DrawerPort = SettingValue::ofNumber(0);
    s.PrintType = 6;
    s.SlipWidth = 1;
    s.VatRate = 7;
    s.FontName = QStringLiteral("DejaVu Sans");
    s.BillPrinter = SettingValue::ofText(QStringLiteral("BillPrinter"));
    s.ReportPrinter = QStringLiteral("ReportPrinter");
    shell::session().userName = QStringLiteral("Admin");
    sale::registerForms();
    for (const char* port : {"LPT1", "COM1"}) QFile::remove(plat::installPath(QString::fromLatin1(port)));
    salefx::addProduct(QStringLiteral("P01"), QStringLiteral("Green Tea"), 35, 100);
    salefx::addLot(QStringLiteral("P01"), "2024-03-01", "0001", 100);
  }
  void enter(const QString& code) {
    f->txtBar->setText(code);
    int k = 13;
    f->txtBar_KeyPress(k);
  }
  // One product rung up and paid, then Finish.
  void sellOne() {
    enter(QStringLiteral("P01"));
    f->cmdPay_Click();
    f->txtPay->setText(QStringLiteral("100"));
    int k = 13;
    f->txtPay_KeyPress(k);
    f->cmdReceive_Click();
  }
  static int bills() {
    return data::Conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT Comment) FROM Sell")).toInt();
  }

  plat::ScriptedDialogs dlg;
  QString devices;
};

// A fifo with no reader stands for a printer off line: the open fails at once, and the cashier is
// told, for the text receipt and for the drawer kick before a slip, which still prints.
TEST_F(DeviceFaults, LptOneThatTakesNothingHoldsNothingUpAndIsTold) {
  const QString lpt = plat::installPath(QStringLiteral("LPT1"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(lpt).constData(), 0600), 0);
  // Readers that let a program waiting in open go, after a while.
  Beside reader(
      QStringLiteral("sleep %1; for i in 1 2 3 4 5 6; do timeout 10 cat \"$0\"; done").arg(kWatchdogSeconds),
      {lpt});
  plat::FakePrinters printers{{QStringLiteral("BillPrinter")}};
  struct Case {
    const char* what;
    int printType;
    SettingValue drawer;
    QStringList told;
    size_t slips;
  } cases[] = {
      {"text receipt", 2, SettingValue::ofNumber(0), {kReceiptFailed, kFinish}, 0},
      {"drawer kick before a slip",
       1,
       SettingValue::ofText(QStringLiteral("RJ45")),
       {QStringLiteral("The cash drawer could not be opened."), kFinish},
       1},
  };
  openSaleScreen();
  int posted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::settings().PrintType = c.printType;
    shell::settings().DrawerPort = c.drawer;
    printers.jobs.clear();
    dlg.clear();
    testenv::Heartbeat heart;
    sellOne();
    EXPECT_LT(heart.longestStallMs(), kStallBoundMs);
    EXPECT_EQ(dlg.texts().join(" | "), c.told.join(" | "));
    EXPECT_EQ(printers.jobs.size(), c.slips);
    EXPECT_EQ(bills(), ++posted);
    EXPECT_EQ(f->LineCount(), 0);
  }
  EXPECT_FALSE(QFileInfo(lpt).isFile());  // still the fifo
}

// Every road that asks the print server, with the server stopped: Finish's slip, the invoice's
// print dialog, a report printout. Each is told what was not printed; the bills are posted; once
// the server answers again the slip prints.
TEST_F(DeviceFaults, AStoppedPrintServerHoldsNothingUpAndIsTold) {
  ASSERT_TRUE(plat::installedPrinterNames().contains(QStringLiteral("BillPrinter")));
  openSaleScreen();
  {
    StoppedServer stopped;
    ASSERT_TRUE(stopped.stopped());
    struct Case {
      const char* what;
      int printType;
      QStringList told;
    } cases[] = {
        {"slip", 1, {kReceiptFailed, kFinish}},
        {"A4 invoice",
         3,
         {QStringLiteral(
              "Nothing was printed: the print server does not answer. Please print again in a moment."),
          kFinish}},
    };
    int posted = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      shell::settings().PrintType = c.printType;
      dlg.clear();
      testenv::Heartbeat heart;
      sellOne();
      EXPECT_LT(heart.longestStallMs(), kStallBoundMs);
      EXPECT_EQ(dlg.texts().join(" | "), c.told.join(" | "));
      EXPECT_EQ(bills(), ++posted);
    }

    dlg.clear();
    testenv::Heartbeat heart;
    plat::FlexGrid grid;
    grid.setCols(1);
    grid.setRows(1);
    grid.setTextMatrix(0, 0, QStringLiteral("row"));
    reportkit::ReportPrint report;
    report.docName = QStringLiteral("Stopped server report");
    report.printer = reportkit::PrinterChoice::ReportPrinter;
    report.columns = {{0, reportkit::Align::Left, 400}};
    EXPECT_EQ(reportkit::printReport(report, grid, 1), reportkit::PrintOutcome::Failed);
    EXPECT_LT(heart.longestStallMs(), kStallBoundMs);
    EXPECT_EQ(dlg.texts().join(" | "),
              QStringLiteral("The report could not be printed.\nThe print server does not answer"));
  }

  // Resumed: the next look answers, and the slip goes out.
  QDeadlineTimer t(30000);
  while (!plat::printServerAnswers() && !t.hasExpired()) testenv::pump(100);
  ASSERT_TRUE(plat::printServerAnswers());
  shell::settings().PrintType = 1;
  dlg.clear();
  sellOne();
  EXPECT_EQ(dlg.texts().join(" | "), kFinish);
}

// A COM1 or LPT1 link that leads nowhere is a missing port: the display's port is told at the sale
// screen's load, which stays shut, and the receipt is told lost; no stand-in for the machine's own
// port gets a byte, and no file appears where a device was expected.
TEST_F(DeviceFaults, LinksThatLeadNowhereAreMissingPortsNeverAnother) {
  const QString dir = testenv::tempDir();
  salefx::PtyCapture ttyS0(devices + QStringLiteral("/ttyS0"), dir + QStringLiteral("/ttyS0.bin"));
  ASSERT_TRUE(ttyS0.ready());
  const QString lp0 = devices + QStringLiteral("/lp0");
  {
    QFile f(lp0);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString nowhere = dir + QStringLiteral("/unplugged");
  ASSERT_TRUE(QFile::link(nowhere + QStringLiteral("-com"), plat::installPath(QStringLiteral("COM1"))));
  ASSERT_TRUE(QFile::link(nowhere + QStringLiteral("-lpt"), plat::installPath(QStringLiteral("LPT1"))));

  shell::settings().DisplayPort = SettingValue::ofNumber(1);
  EXPECT_THROW(plat::FormRegistry::instance().form(QStringLiteral("MainForm")), std::exception);
  EXPECT_EQ(dlg.lastMessage(), "Invalid port! If you not have port RS232,you should set port number = 0");
  EXPECT_FALSE(plat::FormRegistry::instance().loaded(QStringLiteral("MainForm")));

  shell::settings().DisplayPort = SettingValue::ofNumber(0);
  shell::settings().PrintType = 2;
  openSaleScreen();
  dlg.clear();
  sellOne();
  EXPECT_EQ(dlg.texts().join(" | "), kReceiptFailed + " | " + kFinish);
  EXPECT_EQ(bills(), 1);

  // With no LPT1 entry and no device of that name, no file is made for it either.
  ASSERT_TRUE(QFile::remove(plat::installPath(QStringLiteral("LPT1"))));
  ASSERT_TRUE(QFile::remove(lp0));
  dlg.clear();
  sellOne();
  EXPECT_EQ(dlg.texts().join(" | "), kReceiptFailed + " | " + kFinish);
  EXPECT_EQ(bills(), 2);

  EXPECT_FALSE(QFileInfo::exists(lp0));
  EXPECT_FALSE(QFileInfo::exists(nowhere + QStringLiteral("-com")));
  EXPECT_FALSE(QFileInfo::exists(nowhere + QStringLiteral("-lpt")));
  EXPECT_EQ(ttyS0.bytes(1), QByteArray());
}

// The display's lead pulled mid-sale and put back (its pty closed and a new one made at COM1): the
// sale goes on, and the display's next bytes, on the new pty, start with its load sequence.
TEST_F(DeviceFaults, APoleDisplayThatDroppedOutComesBackWithItsLoadSequence) {
  const QString dir = testenv::tempDir();
  shell::settings().DisplayPort = SettingValue::ofNumber(1);
  auto first = std::make_unique<salefx::PtyCapture>(1, dir + QStringLiteral("/first.bin"));
  ASSERT_TRUE(first->ready());
  openSaleScreen();
  enter(QStringLiteral("P01"));
  const QByteArray load = QByteArray("\r") + "Price           0.00Total           0.00" + "Price ";
  const QByteArray line = QByteArray("         35.00") + "Total " + "         35.00" + "Price ";
  EXPECT_EQ(first->bytes(load.size() + line.size()), load + line);

  first.reset();
  salefx::PtyCapture second(1, dir + QStringLiteral("/second.bin"));
  ASSERT_TRUE(second.ready());
  enter(QStringLiteral("P01"));  // the write on the old line fails, and closes it
  enter(QStringLiteral("P01"));
  f->cmdPay_Click();
  f->txtPay->setText(QStringLiteral("200"));
  int k = 13;
  f->txtPay_KeyPress(k);
  dlg.clear();
  f->cmdReceive_Click();
  EXPECT_EQ(dlg.texts().join(" | "), kFinish);
  EXPECT_EQ(bills(), 1);
  EXPECT_EQ(salefx::stockOf(QStringLiteral("P01")), 97);

  const QByteArray third = QByteArray("         35.00") + "Total " + "        105.00" + "Price ";
  const QByteArray got = second.bytes(load.size() + third.size() + 1);
  EXPECT_TRUE(got.startsWith(load + third)) << got.toStdString();
}

}  // namespace
