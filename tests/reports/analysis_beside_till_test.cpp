// The profit analysis over all years, the program's longest read, run by one process while another
// posts bills on the same file: each bill waits for the database only as long as a piece of the
// read, never for the whole of it, and none is refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

#include "data/db.h"
#include "reports/profit_analysis.h"
#include "support/testenv.h"

namespace {

// Two years of a busy shop: 600,000 sale lines of 3,000 products, 822 a day, and product A1 that
// the posting till sells.
QString busyShop() {
  const QString path = testenv::tempDir() + "/busy.db";
  EXPECT_TRUE(QFile::copy(testenv::templateDb(), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  data::Db db;
  db.open(path);
  db.transaction([&] {
    const QString products =
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) ";
    db.exec("INSERT INTO Product (PId, PName, Price, Quantity, CID) " + products +
            "SELECT printf('P%05d', i), 'Product ' || i, 25, 100000, 'C1' FROM n");
    db.exec("INSERT INTO Buy (PId, BuyDate, BuyTime, BQuantity, BPrice, BuyId, RemainQ, SupplierID) " +
            products +
            "SELECT printf('P%05d', i), '2022-01-01', '09:00:00', 100000, 10 + i % 7, '1', 100000, "
            "'S1' FROM n");
    db.exec("INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('A1', 'Rice', 10, 100000)");
    db.exec(
        "INSERT INTO Buy (PId, BuyDate, BuyTime, BQuantity, BPrice, BuyId, RemainQ, SupplierID) "
        "VALUES ('A1', '2022-01-01', '09:00:00', 100000, 8, '1', 100000, 'S1')");
    db.exec(
        "INSERT INTO Sell (PID, SellTime, SellDate, BuyDate, BuyId, SQuantity, SPrice, Comment, Employee, "
        "Recieve) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599999) "
        "SELECT printf('P%05d', i * 7919 % 3000), '11:00:00', date('2022-01-01', '+' || (i / 822) || ' "
        "days'), "
        "'2022-01-01', '1', 1 + i % 3, 25, i / 5 % 164 + 1, 'Admin', 1000 FROM n");
  });
  return path;
}

QList<qint64> numbersAfter(const QString& out, const QString& pattern) {
  QList<qint64> v;
  auto it = QRegularExpression(pattern).globalMatch(out);
  while (it.hasNext()) v << it.next().captured(1).toLongLong();
  return v;
}

TEST(AnalysisBesideATill, EveryBillPostsWaitingForAPieceOfTheReadAtMost) {
  const QString db = busyShop();
  QProcess reader;
  reader.start(testenv::tillProgram(), {"read-profit", db, "2022-01-01", "2024-12-31", "60"});
  ASSERT_TRUE(reader.waitForReadyRead(20000));
  ASSERT_EQ(reader.readLine().trimmed(), "reading");
  // One whole read first, so each bill below meets a read under way, at some point of it.
  ASSERT_TRUE(reader.waitForReadyRead(30000));
  QString readOut = QString::fromUtf8(reader.readAll());

  QProcess poster;
  poster.start(testenv::tillProgram(), {"post-waits", db, "12", "170", "t"});
  ASSERT_TRUE(poster.waitForFinished(90000));
  const QString posted = QString::fromUtf8(poster.readAllStandardOutput());
  reader.kill();
  reader.waitForFinished(10000);
  readOut += QString::fromUtf8(reader.readAllStandardOutput());

  const QList<qint64> waits = numbersAfter(posted, R"(posted t-\d+ (\d+))");
  ASSERT_EQ(waits.size(), 12) << posted.toStdString();
  const QList<qint64> reads = numbersAfter(readOut, R"(read (\d+))");
  ASSERT_FALSE(reads.isEmpty()) << readOut.toStdString();
  const qint64 shortestRead = *std::min_element(reads.begin(), reads.end());
  // A read in one statement keeps a bill waiting for what is left of it: on average half a read.
  // A bill waits here for one piece, a day of 822 lines: the bound is generous, and relative to
  // the read, so a slow machine slows both.
  const qint64 longestWait = *std::max_element(waits.begin(), waits.end());
  EXPECT_LT(longestWait * 4, shortestRead)
      << "waits " << posted.toStdString() << "reads " << readOut.toStdString();
}

}  // namespace
