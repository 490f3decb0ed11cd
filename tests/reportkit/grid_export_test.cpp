/*
 * Checks how a grid is exported to a spreadsheet: cellNumber decides whether a cell's text becomes
 * a number, and exportGrid writes an xlsx named from the title and the clock, with an optional
 * total row and failures told or kept silent by OnFailure. The fixture sends exports to a temp
 * folder and swaps the workbook opener for a lambda that records each path and returns
 * openerAnswer. It also pins the clock to 25/12/2024 09:05:07, which supplies the file name's
 * timestamp. Written files are read back through a python3 openpyxl subprocess, and tests that
 * need it skip when openpyxl cannot be imported. TearDown resets the folder, opener, clock and
 * settings, so a language switched on in one test does not carry into the next.
 */
#include "reportkit/grid_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "shell/settings.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

namespace {

using namespace reportkit;

// The cells of the first sheet of a workbook as "row,col:kind:value" lines (kind n or s), read with
// openpyxl; empty when it cannot be read.
QStringList readBack(const QString& path) {
  // Numbers are printed through repr(float), so an integer cell reads back as -3.0; None cells are
  // skipped, so an empty grid cell leaves no line.
  static const char* script =
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
      "for row in ws.iter_rows():\n"
      "  for c in row:\n"
      "    if c.value is None: continue\n"
      "    k = 's' if isinstance(c.value, str) else 'n'\n"
      "    v = c.value if k == 's' else repr(float(c.value))\n"
      "    print(f'{c.row},{c.column}:{k}:{v}')\n";
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
  // Waits up to 60 seconds; any nonzero exit records a failure with Python's stderr and returns no
  // cells.
  p.waitForFinished(60000);
  if (p.exitCode() != 0) {
    ADD_FAILURE() << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// True only when python3 can import openpyxl.
bool haveOpenpyxl() {
  return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0;
}

class GridExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testenv::tempDir() + QStringLiteral("/exports");
    setExportFolder(folder);
    setWorkbookOpener([this](const QString& p) {
      opened << p;
      return openerAnswer;
    });
    plat::setClock(QDateTime(QDate(2024, 12, 25), QTime(9, 5, 7)));
    // With no fixed rows and six columns, the first AddItem becomes grid row 0, which lands in
    // sheet row 1.
    grid.setFixedRows(0);
    grid.setRows(0);
    grid.setCols(6);
  }
  void TearDown() override {
    setExportFolder(QString());
    setWorkbookOpener(nullptr);
    plat::setClock(QDateTime());
    shell::settings() = shell::ShopSettings{};
  }
  plat::ScriptedDialogs dialogs;
  plat::FlexGrid grid;
  QString folder;
  QStringList opened;
  bool openerAnswer = true;
};

TEST(CellTyping, PlainDecimalsAreNumbersEverythingElseText) {
  struct Case {
    const char* text;
    std::optional<double> number;
  } cases[] = {
      {"12.5", 12.5},
      {"1,234.50", 1234.5},
      {"-3", -3},
      {"0", 0},
      {"0.50", 0.5},
      {".50", 0.5},
      {"999999999999", 999999999999.0},
      {"00123", std::nullopt},
      {"8851234567890", std::nullopt},
      {"1234567890123", std::nullopt},
      {"25/12/2024", std::nullopt},
      {"  ", std::nullopt},
      {"", std::nullopt},
      {"12,34", std::nullopt},
      {"1,2345", std::nullopt},
      {" 12", std::nullopt},
      {"12.", std::nullopt},
      {"1e5", std::nullopt},
      {"-", std::nullopt},
      {"piece", std::nullopt},
      {"1,234,567.25", 1234567.25},
  };
  // The cases pin the rule: an optional minus, digits either plain or grouped by commas in threes,
  // and an optional point followed by at least one digit. Leading zeros before other digits,
  // thirteen digits, exponents, spaces and a trailing point stay text, while twelve digits still
  // make a number.
  for (const auto& c : cases) EXPECT_EQ(cellNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST_F(GridExportTest, CellsLandWhereTheGridHasThemWithTheirKind) {
  if (!haveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  // The trailing tab leaves column 6 empty, and an empty cell writes nothing.
  grid.AddItem(QStringLiteral("00123\tTea\t12.5\t1,234.50\t-3\t"));
  grid.AddItem(QStringLiteral("8851234567890\tชาเขียว\t25/12/2024\t  \t0\tx"));
  // The current cell is set before the export so the test can check it is the same afterwards.
  grid.setCurrentCell(0, 1);

  const ExportResult r = exportGrid(grid, {QStringLiteral("Stock"), OnFailure::Message, std::nullopt});
  ASSERT_TRUE(r.written) << r.error.toStdString();
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(opened, QStringList{r.path});
  // The name is the title followed by the pinned clock as yyyy-MM-dd HHmmss.
  EXPECT_EQ(QFileInfo(r.path).fileName(), QStringLiteral("Stock 2024-12-25 090507.xlsx"));
  EXPECT_EQ(QFileInfo(r.path).absolutePath(), folder);
  // Grid cell (r, c) lands at sheet row r+1, column c+1; 1,234.50 becomes the number 1234.5, and
  // two spaces stay text.
  EXPECT_EQ(readBack(r.path), (QStringList{
                                  "1,1:s:00123",
                                  "1,2:s:Tea",
                                  "1,3:n:12.5",
                                  "1,4:n:1234.5",
                                  "1,5:n:-3.0",
                                  "2,1:s:8851234567890",
                                  "2,2:s:ชาเขียว",
                                  "2,3:s:25/12/2024",
                                  "2,4:s:  ",
                                  "2,5:n:0.0",
                                  "2,6:s:x",
                              }));
  EXPECT_EQ(grid.currentRow(), 0);
  EXPECT_EQ(grid.currentColumn(), 1);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GridExportTest, TwoExportsInARowMakeTwoFiles) {
  grid.AddItem(QStringLiteral("1\tTea\t1\t1\t1\t"));  // the last cell is empty
  const ExportResult a = exportGrid(grid, {QStringLiteral("Stock")});
  const ExportResult b = exportGrid(grid, {QStringLiteral("Stock")});
  ASSERT_TRUE(a.written);
  ASSERT_TRUE(b.written);
  // Both exports have the same title and the same pinned clock, yet the second gets a path of its
  // own and the first file survives.
  EXPECT_NE(a.path, b.path);
  EXPECT_TRUE(QFile::exists(a.path));
  EXPECT_TRUE(QFile::exists(b.path));
  EXPECT_EQ(opened.size(), 2);
}

TEST_F(GridExportTest, TotalRowStandsUnderQuantityAndValue) {
  if (!haveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  grid.AddItem(QStringLiteral("P1\tTea\t3\t30.00\t\tbox"));
  grid.AddItem(QStringLiteral("P2\tCoffee\t2\t1,000.00\t\tbag"));
  const ExportResult r = exportGrid(grid, {QStringLiteral("Buy Report"), OnFailure::Silent,
                                           TotalRow{QStringLiteral("Total"), QStringLiteral("1,030.00")}});
  ASSERT_TRUE(r.written);
  const QStringList cells = readBack(r.path);
  // The total row goes one row below the last grid row: the label under column 3, the quantity
  // column, and the value under column 4 as a number.
  EXPECT_TRUE(cells.contains(QStringLiteral("3,3:s:Total"))) << cells.join(' ').toStdString();
  EXPECT_TRUE(cells.contains(QStringLiteral("3,4:n:1030.0"))) << cells.join(' ').toStdString();
  // Ten grid cells (each row's empty fifth column writes nothing) plus the two total cells.
  EXPECT_EQ(cells.size(), 10 + 2);
}

TEST_F(GridExportTest, AGridWithoutRowsExportsNothing) {
  const ExportResult r = exportGrid(grid, {QStringLiteral("Stock")});
  EXPECT_FALSE(r.written);
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(dialogs.shown.empty());
  // An empty grid stops the export before the folder is made.
  EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(GridExportTest, FailuresAreToldOrSilentByTheMembersChoice) {
  grid.AddItem(QStringLiteral("1\tTea\t1\t1\t1\t1"));
  // A file where the folder should be: the folder cannot be made.
  QDir().mkpath(QFileInfo(folder).absolutePath());
  QFile f(folder);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  ExportResult r = exportGrid(grid, {QStringLiteral("Stock"), OnFailure::Message});
  EXPECT_FALSE(r.written);
  EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("The folder %1 could not be created.").arg(folder));
  EXPECT_TRUE(opened.isEmpty());

  dialogs.clear();
  // Silent still fills in the error; only the dialog is held back.
  r = exportGrid(grid, {QStringLiteral("Stock"), OnFailure::Silent});
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_TRUE(dialogs.shown.empty());

  // Removes the blocking file so the following exports can make the folder.
  QFile::remove(folder);

  // Written, but nothing opens it: the user is told where it is.
  dialogs.clear();
  // The opener now reports failure, so the file is written but not opened.
  openerAnswer = false;
  r = exportGrid(grid, {QStringLiteral("Stock"), OnFailure::Message});
  EXPECT_TRUE(r.written);
  EXPECT_FALSE(r.opened);
  EXPECT_TRUE(dialogs.lastMessage().contains(r.path));

  // Also where failures are silent: the file exists, and where it is is no failure.
  dialogs.clear();
  // Even under Silent, exactly one dialog names the path, because the file was written.
  r = exportGrid(grid, {QStringLiteral("Analyze"), OnFailure::Silent});
  EXPECT_TRUE(r.written);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(dialogs.lastMessage().contains(r.path)) << dialogs.lastMessage().toStdString();
}

}  // namespace

namespace {

// A folder that takes no file: mounted read-only where the test may mount (as root, whom no
// permission stops), else without write permission. The system's reason for it, in Thai.
struct ReadOnlyFolder {
  QString path;
  bool mounted = false;
  int err = 0;
  // As root, the folder is bound onto itself and the bind remounted read-only, since root passes
  // permission checks; the expected errno is then EROFS. Otherwise removing write permission is
  // enough, and it gives EACCES.
  ReadOnlyFolder() : path(testenv::tempDir() + QStringLiteral("/readonly")) {
    QDir().mkpath(path);
    if (geteuid() == 0) {
      mounted = QProcess::execute(QStringLiteral("mount"), {"--bind", path, path}) == 0 &&
                QProcess::execute(QStringLiteral("mount"), {"-o", "remount,bind,ro", path}) == 0;
      err = EROFS;
    } else {
      QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
      err = EACCES;
    }
  }
  ~ReadOnlyFolder() {
    // Unmounts if needed and restores write permission so the temp folder can be removed.
    if (mounted) QProcess::execute(QStringLiteral("umount"), {path});
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // False only for root when the mount failed, because then nothing would stop a write.
  bool usable() const { return geteuid() != 0 || mounted; }
};

}  // namespace

// A workbook the export folder takes no file for: the user reads why in their language, the
// system's reason included, and no file is left.
TEST_F(GridExportTest, AWorkbookThatCannotBeWrittenIsToldInTheUsersLanguage) {
  grid.AddItem(QStringLiteral("1\tTea\t1\t1\t1\t1"));
  ReadOnlyFolder ro;
  if (!ro.usable()) GTEST_SKIP() << "no read-only bind mount here";
  setExportFolder(ro.path);
  // The name the export would use under the pinned clock.
  const QString file = ro.path + QStringLiteral("/Stock 2024-12-25 090507.xlsx");
  struct Case {
    bool thai;
    QString told;
  } cases[] = {
      {false, QStringLiteral("The spreadsheet could not be exported: Could not write '%1': %2")
                  .arg(file, QString::fromLocal8Bit(std::strerror(ro.err)))},
      {true, QStringLiteral("ส่งออกเป็นสเปรดชีตไม่ได้: เขียนแฟ้ม '%1' ไม่ได้: %2")
                 .arg(file, ro.err == EROFS ? QStringLiteral("ดิสก์นี้อ่านได้อย่างเดียว เขียนไม่ได้")
                                            : QStringLiteral("ไม่มีสิทธิ์เข้าถึง"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thai ? "Thai" : "English");
    shell::settings().LangThai = c.thai;
    dialogs.clear();
    const ExportResult r = exportGrid(grid, {QStringLiteral("Stock"), OnFailure::Message});
    EXPECT_FALSE(r.written);
    EXPECT_EQ(dialogs.texts(), QStringList{c.told});
    EXPECT_TRUE(opened.isEmpty());
    // In both languages the folder stays empty and the opener is never called.
    EXPECT_TRUE(QDir(ro.path).isEmpty());
  }
}
