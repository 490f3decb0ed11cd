// Three tills beside the owner: separate processes posting 5-line bills with the program's own
// posting, one every 2 to 5 s, while an owner process runs the profit analysis over all years and
// the year's Show All back to back, then Save Data back to back, for at least a minute each, on the
// bench's shop (one million sale lines over two years) and on a shop of five busy years (five
// million sale lines in one million bills, 20,000 products). Prints per shop and owner:
//   tills beside the owner: <posted> posted, <refused> refused, longest wait <ms> ms
//   tills beside a backup: <posted> posted, <refused> refused, longest wait <ms> ms
// where the wait is a bill's time at Finish (the post, its waits for the database included).
// Run it by hand (it is no Google Benchmark): tills_bench [seconds]; QUORVANEL_BENCH_SHOPS keeps
// the shops between runs (the five-year shop takes some minutes to build), TMPDIR where the copies
// go.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "data/db.h"
#include "data/dbfile.h"
#include "reportkit/period_query.h"
#include "reports/profit_analysis.h"
#include "sale/posting.h"
#include "support/shop_db.h"

namespace {

using namespace benchdb;

constexpr int kTills = 3;

ShopSize fiveYears() {
  ShopSize z;
  z.products = 20000;
  z.saleLines = 5000000;
  z.firstDay = QDate(2020, 1, 1);
  z.lastDay = QDate(2024, 12, 31);
  return z;
}

ShopSize sizeOf(const QString& name) {
  return name == QLatin1String("five-years") ? fiveYears() : ShopSize{};
}

void say(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

// One till: a bill of five lines every 2 to 5 s until the seconds have passed; prints
// "posted <ms>" or "refused <ms>" per bill, the time its post took.
int till(const QString& db, const QString& shop, int seconds, int seed) {
  const ShopSize z = sizeOf(shop);
  data::Conn().open(db);
  std::mt19937 rng(static_cast<unsigned>(seed));
  std::uniform_int_distribution<int> gap(2000, 5000), product(0, z.products - 1);
  QElapsedTimer run;
  run.start();
  while (true) {
    QThread::msleep(static_cast<unsigned long>(gap(rng)));
    if (run.elapsed() > seconds * 1000LL) break;
    sale::Posting bill;
    bill.employee = QStringLiteral("Till-%1").arg(seed);
    bill.received = 1000;
    for (int l = 0; l < 5; ++l)
      bill.lines.push_back(
          {QString::fromStdString(productCode(product(rng))), 1, 25, QStringLiteral("10:00:00")});
    QElapsedTimer t;
    t.start();
    try {
      sale::postBill(bill, z.lastDay, false);
      say(QStringLiteral("posted %1").arg(t.elapsed()));
    } catch (const data::DbError& e) {
      if (!e.busy()) {
        say(QStringLiteral("failed ") + e.text());
        return 3;
      }
      say(QStringLiteral("refused %1").arg(t.elapsed()));
    }
  }
  data::Conn().close();
  return 0;
}

// The owner: the profit analysis over all years and the last year's Show All back to back, or
// Save Data back to back, until the seconds have passed; prints one line per round.
int owner(const QString& db, const QString& shop, const QString& work, int seconds) {
  const ShopSize z = sizeOf(shop);
  QElapsedTimer run;
  run.start();
  const QString target = db + QStringLiteral(".bak");
  if (work == QLatin1String("reads")) data::Conn().open(db);
  while (run.elapsed() < seconds * 1000LL) {
    QElapsedTimer t;
    t.start();
    try {
      if (work == QLatin1String("reads")) {
        const auto profit = reports::profitOfAllProducts(z.firstDay, z.lastDay);
        const qint64 analysis = t.elapsed();
        const reportkit::PeriodScope year{data::yearRange(z.lastDay.year()), std::nullopt};
        const auto shown = reportkit::summarize(
            reportkit::periodProducts(data::Conn(), reportkit::PeriodSource::sales(), year), {});
        say(QStringLiteral("read analysis %1 ms (%2 rows), show all %3 ms (%4 rows)")
                .arg(analysis)
                .arg(profit.size())
                .arg(t.elapsed() - analysis)
                .arg(shown.rows.size()));
      } else {
        data::backupDatabase(db, target);
        say(QStringLiteral("copied %1 ms").arg(t.elapsed()));
      }
    } catch (const data::DbError& e) {
      say(QStringLiteral("owner failed ") + e.text());
    }
  }
  QFile::remove(target);
  return 0;
}

// The tills and the owner on a copy of the shop; prints the line of the round.
void round(const QString& shop, const QString& work, int seconds, const char* label) {
  const QString db = copyOf(shopDatabase(sizeOf(shop)), QStringLiteral("tills-%1.db").arg(shop));
  const QString self = QCoreApplication::applicationFilePath();
  QProcess ownerProcess;
  ownerProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  ownerProcess.start(self, {"owner", db, shop, work, QString::number(seconds)});
  std::vector<std::unique_ptr<QProcess>> tills;
  for (int i = 0; i < kTills; ++i) {
    tills.push_back(std::make_unique<QProcess>());
    tills.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tills.back()->start(self, {"till", db, shop, QString::number(seconds), QString::number(i + 1)});
  }
  int posted = 0, refused = 0;
  qint64 longest = 0;
  for (auto& t : tills) {
    if (!t->waitForFinished(seconds * 1000 + 120000)) die("a till did not end");
    for (const QByteArray& line : t->readAllStandardOutput().split('\n')) {
      const QList<QByteArray> w = line.trimmed().split(' ');
      if (w.size() != 2) {
        if (!line.trimmed().isEmpty()) die("till: " + line.toStdString());
        continue;
      }
      (w[0] == "posted" ? posted : refused) += 1;
      longest = std::max(longest, w[1].toLongLong());
    }
  }
  if (!ownerProcess.waitForFinished(600000)) die("the owner did not end");
  const QByteArray rounds = ownerProcess.readAllStandardOutput();
  std::fprintf(stderr, "%s, %s:\n%s", qPrintable(shop), label, rounds.constData());
  std::printf("%s shop:\n%s: %d posted, %d refused, longest wait %lld ms\n", qPrintable(shop), label, posted,
              refused, longest);
  std::fflush(stdout);
  QFile::remove(db);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList a = app.arguments();
  if (a.value(1) == QLatin1String("till") && a.size() == 6)
    return till(a[2], a[3], a[4].toInt(), a[5].toInt());
  if (a.value(1) == QLatin1String("owner") && a.size() == 6) return owner(a[2], a[3], a[4], a[5].toInt());
  if (a.value(1) == QLatin1String("shops")) {
    for (const char* shop : {"two-years", "five-years"})
      std::printf("%s\n", qPrintable(shopDatabase(sizeOf(shop))));
    return 0;
  }
  const int seconds = a.size() > 1 ? std::max(60, a[1].toInt()) : 60;
  for (const char* shop : {"two-years", "five-years"}) {
    round(shop, QStringLiteral("reads"), seconds, "tills beside the owner");
    round(shop, QStringLiteral("backup"), seconds, "tills beside a backup");
  }
  return 0;
}
