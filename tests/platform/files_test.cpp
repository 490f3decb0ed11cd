/*
 * Tests the platform file helpers: where the installation folder lies, replacing a file's contents
 * in one step, which device path each serial or printer port maps to, and raw writes to the
 * printer port. A port named COM<n> or LPT1 inside the installation folder is used in place of the
 * device under the folder named by QUORVANEL_DEVICES. Tests that put ports into the installation
 * folder wipe it before and after, so none sees another's files.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <thread>

#include "support/heartbeat.h"
#include "support/testenv.h"

using namespace plat;

namespace {
// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(Files, InstallationFolderFollowsXdgDataHome) {
  EXPECT_EQ(installDir(), qEnvironmentVariable("XDG_DATA_HOME") + "/Quorvanel");
  EXPECT_EQ(installPath("Kelvantorium.new"), installDir() + "/Kelvantorium.new");
}

TEST(Files, ReplaceAtomically) {
  const QString dir = testenv::tempDir();
  const QString path = dir + "/settings.txt";
  QString error;
  ASSERT_TRUE(replaceFileAtomic(path, "first", &error)) << error.toStdString();
  EXPECT_EQ(readBytes(path), "first");
  // The longer text followed by a shorter one checks that no tail of the longer one survives, so
  // the file must hold "3rd" and not "3rdond, longer".
  ASSERT_TRUE(replaceFileAtomic(path, "second, longer", &error));
  ASSERT_TRUE(replaceFileAtomic(path, "3rd", &error));
  EXPECT_EQ(readBytes(path), "3rd");
  ASSERT_TRUE(replaceFileAtomic(path, QByteArray(), &error));
  EXPECT_EQ(QFile(path).size(), 0);
  // Hidden files are listed too, so a leftover temporary file starting with a dot would also fail
  // this.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.txt"});  // no leftovers
}

TEST(Files, ReplaceFailsWithoutTouchingAnything) {
  const QString dir = testenv::tempDir();
  QString error;
  // The missing parent folders are not created on the way to failing.
  EXPECT_FALSE(replaceFileAtomic(dir + "/no/such/folder/file.txt", "x", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QDir(dir + "/no").exists());
  // A folder standing where the file should go.
  QDir().mkpath(dir + "/taken");
  error.clear();
  EXPECT_FALSE(replaceFileAtomic(dir + "/taken", "x", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(dir + "/taken").isDir());
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST(Files, PortsFollowLinksInTheInstallationFolder) {
  testenv::wipeInstallation();
  const QString devices = testenv::tempDir();
  qputenv("QUORVANEL_DEVICES", devices.toLocal8Bit());
  // Ports count from 1 and devices from 0, so port 1 is ttyS0 and port 15 is ttyS14.
  EXPECT_EQ(comPortDevice(1), devices + "/ttyS0");
  EXPECT_EQ(comPortDevice(15), devices + "/ttyS14");
  EXPECT_EQ(lptDevice(), devices + "/lp0");
  const QString lpt = installPath("LPT1");
  {
    QFile f(lpt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QFile::link("/dev/null", installPath("COM3")));
  EXPECT_EQ(comPortDevice(3), installPath("COM3"));
  EXPECT_EQ(lptDevice(), lpt);
  QString error;
  ASSERT_TRUE(writeRawPort("\x1B@hello", &error)) << error.toStdString();
  ASSERT_TRUE(writeRawPort("\r\n", &error));
  // Two writes leave both texts in order, so each write adds to the port rather than replacing it.
  EXPECT_EQ(readBytes(lpt), "\x1B@hello\r\n");
  QFile::remove(lpt);
  QDir().mkpath(lpt);  // a port that cannot be opened for writing
  EXPECT_FALSE(writeRawPort("x", &error));
  EXPECT_FALSE(error.isEmpty());
  testenv::wipeInstallation();
  qunsetenv("QUORVANEL_DEVICES");
}

// A fifo whose reader takes nothing more stands for a printer whose driver stops taking bytes: the
// write gives up after a few seconds, the event loop running all along. Before, it waited for good
// (here, until the test's watchdog drained the fifo).
TEST(Files, ARawPortThatStopsTakingBytesGivesUpWithoutHoldingTheEventLoop) {
  testenv::wipeInstallation();
  const QByteArray fifo = QFile::encodeName(installPath("LPT1"));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const int filler = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(filler, 0);
  const QByteArray block(4096, 'f');
  // Non-blocking writes go on until the pipe is full and write returns -1, so any further write to
  // LPT1 would block.
  while (::write(filler, block.constData(), block.size()) > 0) {
  }
  ::close(filler);
  std::atomic<bool> over{false};
  std::thread watchdog([&] {
    // The watchdog waits up to 2000 times 10 ms, 20 s, before draining, so a write that blocks
    // still ends and the test finishes.
    for (int i = 0; i < 2000 && !over; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    char buf[4096];
    while (!over)
      if (::read(reader, buf, sizeof buf) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  testenv::Heartbeat heart;
  QString error;
  EXPECT_FALSE(writeRawPort("\x1B@receipt", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_LT(heart.longestStallMs(), 5000);
  over = true;
  watchdog.join();
  ::close(reader);
  testenv::wipeInstallation();
}
