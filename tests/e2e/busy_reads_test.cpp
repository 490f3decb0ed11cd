// The long reads of the owner's windows while another till keeps the database: each shows the busy
// cursor before its read starts, and a read the other till kept past the busy wait is told with
// the busy sentence (not as "no data"), with no busy cursor over the message nor left after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <functional>

#include "data/db.h"
#include "every_window.h"
#include "partners/history_form.h"
#include "platform/form.h"
#include "reports/analyze_form.h"
#include "reports/bill_form.h"
#include "shell/session.h"
#include "stock/stockf.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

bool waitCursorShown() {
  const QCursor* c = QApplication::overrideCursor();
  return c && c->shape() == Qt::WaitCursor;
}

// Notes whether the busy cursor stood over a message box.
struct CursorDialogs : plat::ScriptedDialogs {
  void message(const QString& text, const QString& title, plat::Icon icon) override {
    if (waitCursorShown()) waitOverBox = true;
    ScriptedDialogs::message(text, title, icon);
  }
  bool waitOverBox = false;
};

class BusyReads : public testenv::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    e2e::registerEveryWindow();
    shell::session().userName = QStringLiteral("Admin");
  }
  void TearDown() override {
    data::setWaitNotice({});
    plat::FormRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::session() = shell::Session{};
    DbTest::TearDown();
  }
  template <typename F>
  static F* open(const char* name) {
    return qobject_cast<F*>(plat::FormRegistry::instance().form(QString::fromLatin1(name)));
  }
  CursorDialogs dialogs;
};

TEST_F(BusyReads, EachLongReadShowsTheBusyCursorFirstAndABusyOneIsToldSo) {
  auto* analysis = open<reports::AnalyzeForm>("AnalyzeForm");
  auto* bills = open<reports::BillF>("BillF");
  auto* stockList = open<stock::StockF>("StockF");
  auto* history = open<partners::HistoryForm>("CusRep");
  ASSERT_TRUE(analysis && bills && stockList && history);
  history->idBox->setText(QStringLiteral("K1"));
  const struct {
    const char* window;
    std::function<void()> read;
  } reads[] = {
      {"profit analysis, Show All", [&] { analysis->cmdShow_Click(); }},
      {"bill list, Show", [&] { bills->cmdShow_Click(); }},
      {"stock value list", [&] { stockList->cmdValue_Click(); }},
      {"customer history, Show", [&] { history->cmdShow->click(); }},
  };
  bool cursorWhileWaiting = false;
  data::setWaitNotice([&](bool waiting) {
    if (waiting) cursorWhileWaiting = waitCursorShown();
  });
  QProcess till;
  till.start(testenv::tillProgram(), {"hold", data::Conn().path(), QString::number(6 * data::kBusyWaitMs)});
  ASSERT_TRUE(till.waitForReadyRead(10000));
  ASSERT_EQ(till.readLine().trimmed(), "held");
  for (const auto& r : reads) {
    SCOPED_TRACE(r.window);
    dialogs.clear();
    dialogs.waitOverBox = false;
    cursorWhileWaiting = false;
    r.read();
    EXPECT_TRUE(cursorWhileWaiting);
    EXPECT_EQ(dialogs.texts(), QStringList{data::busyText(plat::ui::Lang::English)});
    EXPECT_FALSE(dialogs.waitOverBox);
    EXPECT_FALSE(waitCursorShown());
  }
  till.kill();
  till.waitForFinished(10000);
}

}  // namespace
