// A write that another copy of the program keeps waiting has one deadline for all of it: a
// transaction that waits for the write lock and then for a reader to leave gives up
// kBusyWaitMs after it began, told busy, with nothing written; the windows are told when the
// wait starts and when it is over (the busy cursor).
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "data/db.h"
#include "support/testenv.h"

using data::Conn;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class BusyDeadline : public testenv::DbTest {
 protected:
  void TearDown() override {
    data::setWaitNotice({});
    DbTest::TearDown();
  }
  // A bill's rows, written in one transaction as the posting writes them.
  static void postOne() {
    Conn().transaction([] {
      Conn().exec(
          "INSERT INTO Sell (PID, SellTime, SellDate, SQuantity, SPrice, Comment, Employee, Recieve) "
          "VALUES ('A1', '10:00:00', '2024-03-15', 1, 10, 1, 'Admin', 10)");
      Conn().exec("UPDATE Product SET Quantity = Quantity - 1 WHERE PId = 'A1'");
    });
  }
  static int bills() { return Conn().scalar("SELECT COUNT(*) FROM Sell").toInt(); }
};

TEST_F(BusyDeadline, ATransactionWaitsTheBusyWaitInAllNotAWaitPerLock) {
  Conn().exec("INSERT INTO Product (PId, PName, Price, Quantity) VALUES ('A1', 'Rice', 10, 100)");
  QStringList notices;
  data::setWaitNotice([&](bool waiting) { notices << (waiting ? "waiting" : "done"); });
  // Another till holds the write lock for 60% of the wait, and a read that began beside it until
  // 130%: a wait per lock would post the bill once the read is over, past the busy wait.
  QProcess till;
  till.start(testenv::tillProgram(),
             {"hold-reserved-beside-read", Conn().path(), QString::number(data::kBusyWaitMs * 6 / 10),
              QString::number(data::kBusyWaitMs * 13 / 10)});
  ASSERT_TRUE(till.waitForReadyRead(10000));
  ASSERT_EQ(till.readLine().trimmed(), "held");
  try {
    postOne();
    ADD_FAILURE() << "the bill was posted after waiting " << Conn().lastWait().count() << " ms";
  } catch (const data::DbError& e) {
    EXPECT_TRUE(e.busy()) << e.text().toStdString();
  }
  // The time spent in the busy handler: the one wait, not two.
  EXPECT_GE(Conn().lastWait().count(), data::kBusyWaitMs * 9 / 10);
  EXPECT_LE(Conn().lastWait().count(), data::kBusyWaitMs + 100);
  EXPECT_EQ(notices, (QStringList{"waiting", "done"}));
  ASSERT_TRUE(till.waitForFinished(20000));
  EXPECT_EQ(bills(), 0);
  EXPECT_EQ(Conn().scalar("SELECT Quantity FROM Product WHERE PId = 'A1'").toInt(), 100);

  // Free again: the same bill posts at once, and nothing is told.
  notices.clear();
  postOne();
  EXPECT_EQ(bills(), 1);
  EXPECT_EQ(Conn().lastWait().count(), 0);
  EXPECT_TRUE(notices.isEmpty());
}

}  // namespace
