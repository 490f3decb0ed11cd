/*
 * Process-wide test helpers. They cover temporary folders under one shared QTemporaryDir, laying
 * down and wiping the installation folder, opening a fresh copy of the template database, and
 * checking whether a print server is reachable. They also provide event pumping, the DbTest
 * fixture and a test runner. runAllTests reports skipped tests through a separate exit code.
 */
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "data/db.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/settings.h"

namespace testenv {

namespace {
QTemporaryDir& root() {
  // Created on first use and removed with all its contents when the process exits.
  static QTemporaryDir d;
  return d;
}
}  // namespace

QString tempDir() {
  static int n = 0;
  // Successive calls give numbered subfolders: tmp1, tmp2, and so on.
  const QString p = root().path() + QStringLiteral("/tmp%1").arg(++n);
  QDir().mkpath(p);
  return p;
}

// The path comes from a macro defined at build time.
QString tillProgram() { return QStringLiteral(POS_TILL_PROGRAM); }

QString templateDb() { return plat::shippedPath(QStringLiteral("Kelvantorium.db")); }

shell::ShopSettings shippedSettings() {
  QFile f(plat::shippedPath(QStringLiteral("Kelvantorium.new")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  shell::ShopSettings s;
  QString why;
  // A read or decode failure is reported without stopping the test, and s is returned as it
  // stands.
  EXPECT_TRUE(shell::decodeSettings(f.readAll(), 26, s, &why)) << why.toStdString();
  return s;
}

void wipeInstallation() {
  // The folder is recreated so that it exists, empty, afterwards.
  QDir(plat::installDir()).removeRecursively();
  QDir().mkpath(plat::installDir());
}

void freshInstallation() {
  // The connection is closed first so that the database file is not held open while it is deleted.
  data::Conn().close();
  wipeInstallation();
  QString error;
  if (!shell::ensureInstallation(&error)) ADD_FAILURE() << error.toStdString();
}

void openFreshDb() {
  data::Conn().close();
  const QString db = plat::installPath(QStringLiteral("Kelvantorium.db"));
  QDir().mkpath(plat::installDir());
  // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
  QFile::remove(db);
  if (!QFile::copy(templateDb(), db)) ADD_FAILURE() << "cannot copy the template database";
  // The copy is given owner read and write access.
  QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
  data::Conn().open(db);
}

QString noPrintServer() {
  if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
    return QStringLiteral("no private print server (CUPS_SERVER unset)");
  if (QPrinterInfo::availablePrinterNames().isEmpty())
    return QStringLiteral("no printer installed on the print server %1")
        .arg(qEnvironmentVariable("CUPS_SERVER"));
  return {};
}

void pump(int ms) {
  // Takes pending events at least once, even when ms is 0.
  QApplication::processEvents();
  if (ms > 0) QTest::qWait(ms);
}

void DbTest::SetUp() {
  shell::settings() = shell::ShopSettings{};
  // A fixed clock keeps any time-dependent output the same on every run.
  plat::setClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
  openFreshDb();
}

void DbTest::TearDown() {
  data::Conn().close();
  plat::setClock(QDateTime());
}

// Returns 1 if any test failed, 0 if none was skipped, and kSkippedExit otherwise. The list is
// flushed before returning so it comes out ahead of the exit.
int runAllTests() {
  if (RUN_ALL_TESTS() != 0) return 1;
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (run.skipped_test_count() == 0) return 0;
  std::printf("%d of %d tests skipped:\n", run.skipped_test_count(), run.test_to_run_count());
  for (int i = 0; i < run.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *run.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j)
      if (suite.GetTestInfo(j)->result()->Skipped())
        std::printf("  %s.%s\n", suite.name(), suite.GetTestInfo(j)->name());
  }
  std::fflush(stdout);
  return kSkippedExit;
}

}  // namespace testenv
