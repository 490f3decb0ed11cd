// Load Data of a large backup tells how far it has gone: the window's caption carries the share of
// the file put in, rising to 100%, and then the restore ends as before.
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

#include "data/db.h"
#include "data/dbfile.h"
#include "platform/clock.h"
#include "shell/file_chooser.h"
#include "shell_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

using data::Conn;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Every caption the window takes.
struct Captions : QObject {
  QStringList seen;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::WindowTitleChange) seen << static_cast<QWidget*>(o)->windowTitle();
    return false;
  }
};

class LoadDataProgress : public shelltest::InstalledTest {
 protected:
  void SetUp() override {
    plat::setClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    InstalledTest::SetUp();
  }
  void TearDown() override {
    InstalledTest::TearDown();
    plat::setClock(QDateTime());
  }
  plat::ScriptedDialogs dialogs;
};

TEST_F(LoadDataProgress, ALargeBackupShowsItsShareInTheCaptionAsItGoesIn) {
  // A backup of some megabytes: 60,000 sale lines.
  Conn().exec(
      "INSERT INTO Sell (PID, SellTime, SellDate, SQuantity, SPrice, Comment, Employee, Recieve) "
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999) "
      "SELECT printf('P%05d', i % 3000), '11:00:00', date('2023-01-01', '+' || (i / 100) || ' days'), 1, 25, "
      "i / 5 + 1, 'Admin with a longer name', 1000 FROM n");
  const QString backup = testenv::tempDir() + "/Large.bak";
  Conn().close();
  data::backupDatabase(dbPath(), backup);
  Conn().open(dbPath());
  Conn().exec("DELETE FROM Sell");

  QPointer<shell::LoadData> w =
      qobject_cast<shell::LoadData*>(plat::FormRegistry::instance().show(QStringLiteral("LoadData")));
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->Dir1->setPath(QFileInfo(backup).absolutePath()));
  ASSERT_TRUE(w->File1->choose("Large.bak"));
  Captions captions;
  w->installEventFilter(&captions);
  const QString caption = w->windowTitle();
  dialogs.answerYes(true);
  w->cmdOk_Click();
  EXPECT_EQ(dialogs.lastMessage(), "Data  Opened");

  // Each caption is the window's own followed by a share, rising, the last 100%.
  QList<int> shares;
  for (const QString& c : captions.seen) {
    if (c == caption) continue;
    ASSERT_TRUE(c.startsWith(caption + " ") && c.endsWith("%")) << c.toStdString();
    shares << c.mid(caption.size() + 1).chopped(1).toInt();
  }
  ASSERT_GE(shares.size(), 3) << captions.seen.join(" | ").toStdString();
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_GT(shares.front(), 0);
  EXPECT_LT(shares.front(), 100);
  EXPECT_EQ(shares.back(), 100);
  ASSERT_TRUE(Conn().isOpen());
  EXPECT_EQ(Conn().scalar("SELECT COUNT(*) FROM Sell").toInt(), 60000);
}

}  // namespace
