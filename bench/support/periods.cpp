/*
 * Shared benchmark bodies for the period reports: state.range(0) picks a day, month or year of
 * 2024, and for the category shows state.range(1) picks how many of the first categories are
 * chosen. The program's side either builds rows through reportkit on the shared connection, opened
 * and closed around the loop, or drives a PeriodReport window whose grid paints, page faults and
 * memory are measured. The raw side prepares one statement on a connection of its own, binds the
 * period each iteration and drains it. rawShowCategories then reads the program's rows untimed and
 * passes both counts to checkRows.
 */
#include "support/periods.h"

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <optional>
#include <thread>

#include "data/db.h"
#include "platform/flexgrid.h"
#include "reportkit/period_report.h"
#include "support/harness.h"
#include "support/shop_db.h"

namespace benchdb {

// Period 0 is one day, 1 its month, and any other value the whole year; the registrations give 0
// to 2.
data::DateRange periodRange(int period) {
  switch (period) {
    case 0:
      return {"2024-06-14", "2024-06-14"};
    case 1:
      return data::monthRange(2024, 6);
    default:
      return data::yearRange(2024);
  }
}

// The table is indexed directly, so period must be 0, 1 or 2 as DenseRange(0, 2) and
// categoryArguments give it.
std::string periodName(int period) {
  static const char* names[] = {"day", "month", "year"};
  return names[period];
}

void showAllRows(benchmark::State& state, const reportkit::PeriodSource& source, bool skipZeroQuantity) {
  const int period = static_cast<int>(state.range(0));
  data::Conn().open(shopDatabase());
  const reportkit::PeriodScope scope{periodRange(period), std::nullopt};
  long long rows = 0;
  for (auto _ : state) {
    // summarize's first flag is period != 0, so a day is summarized differently from a month or a
    // year; skipZeroQuantity passes through unchanged.
    const auto summary = reportkit::summarize(reportkit::periodProducts(data::Conn(), source, scope),
                                              {period != 0, skipZeroQuantity});
    const auto texts = reportkit::periodCellTexts(summary.rows);
    // Six cell texts a row: 7,200 texts give 1,200 rows; only the last iteration's count reaches
    // the label.
    rows = texts.size() / 6;
    // Keeps the texts observable so the loop's work cannot be dropped.
    benchmark::DoNotOptimize(texts);
  }
  // Closed before the label so the next benchmark opens the shared connection afresh.
  data::Conn().close();
  state.SetLabel(periodName(period) + ", " + std::to_string(rows) + " rows");
}

namespace {

// Counts the paint events a widget gets.
class PaintCount : public QObject {
 public:
  // The filter lives exactly as long as the counter, so the counter must not outlive the widget.
  explicit PaintCount(QWidget* w) : w_(w) { w_->installEventFilter(this); }
  ~PaintCount() override { w_->removeEventFilter(this); }
  int n = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++n;
    // Returning false lets every paint reach the widget; the filter only counts.
    return false;
  }

 private:
  QWidget* w_;
};

// The page faults of the process so far that needed no reading from disk: each one a page of
// fresh memory the kernel zeroed and handed over.
long minorFaults() {
  // ru_minflt is cumulative for the process, so callers take differences around the work they
  // measure.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

std::string faultsPerRun(long faults, benchmark::IterationCount n) {
  // Total faults over iterations, integer division; with no iterations it reports 0 instead of
  // dividing by zero.
  return std::to_string(n > 0 ? faults / static_cast<long>(n) : 0) + " page faults a show";
}

// Idle that long, untimed, as between a user's shows.
void idleUntimed(benchmark::State& state, std::chrono::milliseconds idle) {
  // Zero or a negative idle returns at once, so benchmarks without idle get no pause.
  if (idle.count() <= 0) return;
  state.PauseTiming();
  std::this_thread::sleep_for(idle);
  state.ResumeTiming();
}

}  // namespace

void measureShowAll(benchmark::State& state, reportkit::PeriodReport& window, bool painted,
                    std::chrono::milliseconds idle) {
  std::optional<PaintCount> gridPaints;
  if (painted) {
    // Shown and its events processed before the counter is installed, so the showing paint is not
    // taken for a show's.
    window.show();
    QApplication::processEvents();
    gridPaints.emplace(window.FGrid->viewport());
  }
  const long before = residentKb();
  long faults = 0;
  for (auto _ : state) {
    idleUntimed(state, idle);
    // A paint count above this after showAll is what ends the wait below.
    const int paintsBefore = gridPaints ? gridPaints->n : 0;
    const long faultsBefore = minorFaults();
    window.showAll();
    // Only showAll's faults count, not those of the paint wait.
    faults += minorFaults() - faultsBefore;
    if (!painted) continue;
    // Until the grid has painted the rows it shows.
    QElapsedTimer t;
    t.start();
    while (gridPaints->n == paintsBefore && t.elapsed() < 2000) QApplication::processEvents();
    if (gridPaints->n == paintsBefore) {
      // Marks the run as errored, which the harness's reporter leaves out of the ratios.
      state.SkipWithError("the grid was not painted");
      break;
    }
  }
  // afterKb - before is the resident growth over all timed shows, shown in whole MB.
  const long afterKb = residentKb();
  // How far one more show raises the peak resident memory above what the window holds (untimed,
  // after the timed shows: the measure gives the heap's free memory back first).
  const PeakGrowth peak;
  window.showAll();
  const long peakKb = peak.kb();
  state.SetLabel(periodName(static_cast<int>(state.range(0))) + ", " + std::to_string(window.RowCount) +
                 " rows, total " + window.txtTotal->text().toStdString() + ", " +
                 std::to_string((afterKb - before) / 1024) + " MB more resident, peak +" +
                 std::to_string(peakKb / 1024) + " MB a show, " + faultsPerRun(faults, state.iterations()));
}

void rawShowAll(benchmark::State& state, const QString& path, const char* sql,
                const std::function<std::string(sqlite3*)>& note, std::chrono::milliseconds idle) {
  const int period = static_cast<int>(state.range(0));
  // Its own connection, not data::Conn(), with the statement prepared once outside the loop.
  sqlite3* db = openRaw(path);
  sqlite3_stmt* st = prepareRaw(db, sql);
  const data::DateRange r = periodRange(period);
  long long rows = 0;
  long faults = 0;
  for (auto _ : state) {
    idleUntimed(state, idle);
    const long faultsBefore = minorFaults();
    // The period is bound each iteration, inside the timing.
    bindText(st, 1, r.from.toStdString());
    bindText(st, 2, r.to.toStdString());
    rows = drain(st);
    faults += minorFaults() - faultsBefore;
  }
  sqlite3_finalize(st);
  std::string label =
      periodName(period) + ", " + std::to_string(rows) + " rows, " + faultsPerRun(faults, state.iterations());
  // note runs untimed after the loop on the same connection, before it closes.
  if (note) label += "; " + note(db);
  sqlite3_close(db);
  state.SetLabel(label);
}

void rawShowAllMinimalPaint(benchmark::State& state, const QString& path, const char* sql, QSize viewport,
                            int rowHeight, const QVector<int>& columnWidths) {
  const int period = static_cast<int>(state.range(0));
  sqlite3* db = openRaw(path);
  sqlite3_stmt* st = prepareRaw(db, sql);
  const data::DateRange r = periodRange(period);
  // Rows that fit plus one cut off at the bottom: a 600-pixel viewport with 24-pixel rows gives
  // 26.
  const int visible = viewport.height() / rowHeight + 1;
  // The grid's columns: code, name, quantity, value, (empty), unit.
  const int shown[] = {0, 2, 7, 8, -1, 3};
  QImage image(viewport, QImage::Format_RGB32);
  long long rows = 0;
  for (auto _ : state) {
    bindText(st, 1, r.from.toStdString());
    bindText(st, 2, r.to.toStdString());
    QVector<QStringList> texts;
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      // Every row is still stepped so SQLite does the whole read, but only the first visible rows
      // are turned into text.
      if (rows++ >= visible) continue;
      QStringList row;
      for (const int c : shown)
        row << (c < 0 ? QString()
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
      texts << row;
    }
    // Reset so the next iteration can rebind and step from the start.
    sqlite3_reset(st);
    QPainter p(&image);
    // The whole image is cleared each show, as a viewport repaint would be.
    p.fillRect(image.rect(), Qt::white);
    for (int i = 0; i < texts.size(); ++i) {
      int x = 0;
      // Stops at the shorter of widths and texts, so surplus widths or cells are ignored.
      for (int c = 0; c < columnWidths.size() && c < texts[i].size(); ++c) {
        p.drawText(QRect(x + 2, i * rowHeight, columnWidths[c] - 4, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, texts[i][c]);
        x += columnWidths[c];
      }
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.SetLabel(periodName(period) + ", " + std::to_string(rows) + " rows, " + std::to_string(visible) +
                 " painted in " + std::to_string(viewport.width()) + "x" + std::to_string(viewport.height()));
}

QStringList firstCategories(int n) {
  QStringList ids;
  // Two-digit ids from C01: n of 3 gives C01, C02, C03.
  for (int i = 1; i <= n; ++i) ids << QString::asprintf("C%02d", i);
  return ids;
}

void showCategoriesRows(benchmark::State& state, const reportkit::PeriodSource& source) {
  data::Conn().open(shopDatabase());
  const int period = static_cast<int>(state.range(0));
  const reportkit::PeriodScope scope{periodRange(period), std::nullopt};
  const QStringList ids = firstCategories(static_cast<int>(state.range(1)));
  long long rows = 0;
  auto narrowing = reportkit::CategoryNarrowing::Lines;
  for (auto _ : state) {
    // The narrowing is chosen inside the timing, as per show in the program; the last choice goes
    // into the label.
    narrowing = reportkit::narrowingFor(data::Conn(), source, scope, ids, 20);
    const auto products = reportkit::categoryProducts(data::Conn(), source, scope, ids, narrowing);
    rows = reportkit::periodCellTexts(products).size() / 6;
  }
  data::Conn().close();
  state.SetLabel(periodName(period) + ", " + std::to_string(ids.size()) + " categories, " +
                 std::to_string(rows) + " rows, " +
                 (narrowing == reportkit::CategoryNarrowing::Lines ? "lines" : "sums") + " first");
}

void loadYear(reportkit::PeriodReport& window, bool shown) {
  window.Form_Load();
  window.txtYear->setText(QStringLiteral("2024"));
  if (shown) window.showAll();
}

void measureShowCategories(benchmark::State& state, reportkit::PeriodReport& window) {
  const int n = static_cast<int>(state.range(1));
  // Selects the first n list items and clears the rest once, so every timed show reads the same
  // selection.
  for (int i = 0; i < window.LstCate->count(); ++i) window.LstCate->item(i)->setSelected(i < n);
  for (auto _ : state) window.showSelected();
  state.SetLabel(periodName(static_cast<int>(state.range(0))) + ", " + std::to_string(n) + " categories, " +
                 std::to_string(window.RowCount) + " rows, total " + window.txtTotal->text().toStdString());
}

namespace {

void rawShowCategories(benchmark::State& state, const reportkit::PeriodSource& source, bool sumsFirst) {
  const int period = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  std::string marks;
  // One placeholder per category: n of 3 gives "?,?,?", bound from parameter 3 on after the two
  // dates.
  for (int i = 0; i < n; ++i) marks += i ? ",?" : "?";
  const std::string k = source.product.toStdString(), q = source.quantity.toStdString(),
                    pr = source.price.toStdString(), t = source.table.toStdString(),
                    d = source.date.toStdString();
  // The unary + keeps SQLite on the date index for the lines, and off the category index for the
  // products of the sums.
  const std::string sql =
      "SELECT p.PId, p.PName, p.ProNoun, t.q, t.v FROM (SELECT " + k + " AS k, SUM(" + q + ") AS q, SUM(" +
      q + " * " + pr + ") AS v FROM " + t + " WHERE " + d + " BETWEEN ? AND ?" +
      (sumsFirst ? "" : " AND +" + k + " IN (SELECT PId FROM Product WHERE CID IN (" + marks + "))") +
      " GROUP BY " + k + ") AS t CROSS JOIN Product AS p ON p.PId = t.k" +
      (sumsFirst ? " WHERE +p.CID IN (" + marks + ")" : "");
  // Table and column names come from source, so one statement shape serves any period source.
  sqlite3* db = openRaw(shopDatabase());
  sqlite3_stmt* st = prepareRaw(db, sql.c_str());
  const data::DateRange r = periodRange(period);
  const QStringList ids = firstCategories(n);
  long long rows = 0;
  for (auto _ : state) {
    bindText(st, 1, r.from.toStdString());
    bindText(st, 2, r.to.toStdString());
    for (int i = 0; i < n; ++i) bindText(st, 3 + i, ids[i].toStdString());
    // rows keeps the last iteration's count for the check below.
    rows = drain(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  // A raw read of other rows than the program's would make the ratio meaningless.
  data::Conn().open(shopDatabase());
  const reportkit::PeriodScope scope{r, std::nullopt};
  // The program's rows are read once, untimed, with the same scope and the same narrowing choice
  // as the timed shows.
  const auto products = reportkit::categoryProducts(
      data::Conn(), source, scope, ids, reportkit::narrowingFor(data::Conn(), source, scope, ids, 20));
  data::Conn().close();
  // A mismatch in count calls die before any label is set.
  checkRows(periodName(period) + ", " + std::to_string(n) + " categories", rows, products.size());
  state.SetLabel(periodName(period) + ", " + std::to_string(n) + " categories, " + std::to_string(rows) +
                 " rows");
}

}  // namespace

void rawShowCategoriesLinesFirst(benchmark::State& state, const reportkit::PeriodSource& source) {
  rawShowCategories(state, source, false);
}

void rawShowCategoriesSumsFirst(benchmark::State& state, const reportkit::PeriodSource& source) {
  rawShowCategories(state, source, true);
}

void checkRows(const std::string& work, long long raw, long long program) {
  // Only the counts are compared, not the rows' contents.
  if (raw != program)
    die(work + ": the raw read has " + std::to_string(raw) + " rows, the program " + std::to_string(program));
}

void categoryArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"period", "categories"});
  // Nine argument pairs: day, month and year, each with 1, 3 and all 20 categories.
  for (int period = 0; period <= 2; ++period)
    for (int n : {1, 3, 20}) b->Args({period, n});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace benchdb
