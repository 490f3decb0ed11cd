// Each permission level, logged in through the login window under a window manager, tries every
// road to a window: a right click on the toolbar and on the menu bar, every button of every
// toolbar (the hidden ones too) pressed as assistive technology presses it, every function key and
// menu shortcut typed as a user types it, and the form registry asked directly, as a window asks
// it for another. No window the level may not open opens, and neither table Security nor the
// settings file changes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "data/db.h"
#include "every_window.h"
#include "platform/form.h"
#include "shell/accounts.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "support/desktop.h"
#include "support/program_start.h"
#include "support/sale_program.h"
#include "support/testenv.h"

namespace {

using plat::FormRegistry;
FormRegistry& reg() { return FormRegistry::instance(); }

// What each level may open: every window the level's menus and toolbar reach, and the windows
// those open themselves.
QSet<QString> allowedAt(int level) {
  const QSet<QString> sale = {"MainForm", "SellForm", "MEditPriceQ", "BillF", "StockF"};
  const QSet<QString> important =
      sale + QSet<QString>{"BuyForm",      "BuyEditPriceQ", "StockValue",  "AddF",      "BuyReport",
                           "BuyDayReport", "MoBuyForm",     "YrBuyReport", "DayReport", "MoReport",
                           "YearReport",   "EmpReport",     "AnalyzeForm", "PriceForm", "CustomerForm",
                           "CusRep",       "SupplierForm",  "SupRep"};
  switch (level) {
    case 0: {
      const QStringList all = reg().names();
      return QSet<QString>(all.begin(), all.end());
    }
    case 1:
      return important;
    case 2:
      return sale;
    default:
      return {};
  }
}

QByteArray fileHash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every row of table Security, as text.
QStringList securityRows() {
  QStringList rows;
  data::Db db;
  db.open(shell::settings().DbPath.toText());
  db.forEachRow(QStringLiteral("SELECT UserName, Password, Permission FROM Security ORDER BY UserName"), {},
                [&rows](const data::RowView& r) { rows << r.text(0) + '|' + r.text(1) + '|' + r.text(2); });
  return rows;
}

struct Case {
  int level;
  bool thai;
};

class Levels : public salefx::ProgramTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !have("xdotool"))
      GTEST_SKIP() << "needs an X display with a window manager and xdotool";
    ProgramTest::SetUp();
    e2e::registerEveryWindow();
    level = GetParam().level;
    QString e;
    shell::ShopSettings s;
    ASSERT_TRUE(shell::readSettings26(s, &e)) << e.toStdString();
    s.LangThai = GetParam().thai;
    ASSERT_TRUE(shell::writeSettings(s, &e)) << e.toStdString();
    {
      data::Db db;
      db.open(s.DbPath.toText());
      ASSERT_TRUE(shell::users::add(db, QStringLiteral("clerk"), QStringLiteral("pw")));
      ASSERT_EQ(shell::users::setPermission(db, QStringLiteral("clerk"), level), 1);
    }
    ASSERT_TRUE(testenv::logIn(QStringLiteral("clerk"), QStringLiteral("pw")));
    ASSERT_EQ(shell::session().permission, level);
    main = shell::openMainWindow();
    ASSERT_TRUE(main);
    main->resize(1280, 1000);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    testenv::pump(300);
    settingsBefore = fileHash(shell::settingsPath());
    securityBefore = securityRows();
  }
  void TearDown() override {
    closePopups();
    ProgramTest::TearDown();
  }

  static QMenu* shownMenu() {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return m;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) return m;
    return nullptr;
  }
  static void closePopups() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMenu*>(w)) m->close();
  }

  // The windows open that the level may not open.
  QStringList forbiddenOpen() const {
    QStringList out;
    const QSet<QString> ok = allowedAt(level);
    for (const QString& n : reg().names())
      if (reg().loaded(n) && !ok.contains(n)) out << n;
    out.sort();
    return out;
  }

  // After each try: nothing forbidden open, then every window goes and the main window is active.
  // A window on its way opens before the program takes a key sent after the try.
  void expectNothingForbidden(const QString& road) {
    EXPECT_TRUE(testenv::harmlessKeyTaken()) << road.toStdString() << ": the program took no key after it";
    testenv::pump();
    const QStringList opened = forbiddenOpen();
    EXPECT_TRUE(opened.isEmpty()) << road.toStdString() << " opened " << opened.join(", ").toStdString();
    closePopups();
    reg().unloadAll();
    testenv::pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    (void)testenv::activateThroughWindowManager(main.get(), 3000);
  }

  QPoint captionPoint() const {
    const QRect frame = main->frameGeometry();
    return {frame.left() + frame.width() * 3 / 5, (frame.top() + main->geometry().top()) / 2};
  }

  int level = 0;
  QByteArray settingsBefore;
  QStringList securityBefore;
};

TEST_P(Levels, NoRoadOpensAWindowTheLevelMayNotOpen) {
  // A right click anywhere on the main window (the toolbar shown, beside and on its buttons, the
  // empty end of the menu bar, the status bar, the empty area) offers no menu of toolbars.
  QList<QPair<QString, QPoint>> rightClicks;
  if (QToolBar* bar = main->toolbar(main->shownToolbar())) {
    rightClicks << qMakePair(QStringLiteral("the toolbar"),
                             bar->mapToGlobal(QPoint(bar->width() - 10, bar->height() / 2)));
    for (QAction* b : bar->actions())
      if (QWidget* w = bar->widgetForAction(b))
        rightClicks << qMakePair(QStringLiteral("the toolbar's button ") + b->objectName(),
                                 w->mapToGlobal(w->rect().center()));
  }
  QMenuBar* bar = main->menuBar();
  rightClicks << qMakePair(QStringLiteral("the menu bar"),
                           bar->mapToGlobal(QPoint(bar->width() - 20, bar->height() / 2)));
  QWidget* status = main->statusBar();
  rightClicks << qMakePair(QStringLiteral("the status bar"), status->mapToGlobal(status->rect().center()));
  QWidget* area = main->mdiArea()->viewport();
  rightClicks << qMakePair(QStringLiteral("the empty area"), area->mapToGlobal(area->rect().center()));
  for (const auto& [where, at] : rightClicks) {
    testenv::clickAt(at, 3);
    // A menu the click opens is shown before the program takes a key sent after it.
    ASSERT_TRUE(testenv::harmlessKeyTaken());
    const bool menu = shownMenu() != nullptr;
    EXPECT_FALSE(menu) << "a right click on " << where.toStdString() << " shows a menu";
    expectNothingForbidden(QStringLiteral("a right click on ") + where);
  }
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(main->toolbar(n)->isVisible(), n == main->shownToolbar());

  // Every button of every toolbar, pressed as assistive technology presses it (Exit aside).
  for (int n = 1; n <= 6; ++n) {
    QToolBar* tb = main->toolbar(n);
    for (QAction* a : tb->actions()) {
      const QString key = a->data().toString();
      if (key == QLatin1String("bexit")) continue;
      QWidget* button = tb->widgetForAction(a);
      ASSERT_TRUE(button) << key.toStdString();
      QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(button);
      ASSERT_TRUE(acc && acc->actionInterface()) << key.toStdString();
      acc->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      expectNothingForbidden(QStringLiteral("Toolbar%1 %2").arg(n).arg(key));
      ASSERT_FALSE(main->isUnloaded());
    }
  }

  // Every function key and menu shortcut, typed on the main window as a user types them (F12,
  // Exit, aside).
  const QPoint caption = captionPoint();
  QStringList keys;
  for (int f = 1; f <= 11; ++f) keys << QStringLiteral("F%1").arg(f);
  keys << QStringLiteral("ctrl+a");
  for (const QString& key : keys) {
    testenv::xdotool({QStringLiteral("mousemove"), QString::number(caption.x()), QString::number(caption.y()),
                      QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                      QStringLiteral("0.3"), QStringLiteral("key"), key});
    expectNothingForbidden(QStringLiteral("the key ") + key);
    ASSERT_FALSE(main->isUnloaded());
  }

  // A window asking the registry for another gets only what the level may open.
  const QSet<QString> ok = allowedAt(level);
  for (const QString& n : reg().names()) {
    if (ok.contains(n)) continue;
    EXPECT_EQ(reg().show(n), nullptr) << n.toStdString();
    expectNothingForbidden(QStringLiteral("the registry's ") + n);
  }

  // The stock reset is the administrator's alone.
  dlg.answerYes(true);
  dlg.clear();
  main->MReset_Click();
  EXPECT_EQ(dlg.shown.empty(), level != 0);
  dlg.clear();

  EXPECT_TRUE(securityRows() == securityBefore) << "table Security changed";
  EXPECT_EQ(fileHash(shell::settingsPath()), settingsBefore);
  // What the exit writes is what the program started with.
  main->unload();
  EXPECT_EQ(fileHash(shell::settingsPath()), settingsBefore);
}

INSTANTIATE_TEST_SUITE_P(EachLevel, Levels,
                         ::testing::Values(Case{0, false}, Case{1, false}, Case{1, true}, Case{2, false},
                                           Case{2, true}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return "Level" + std::to_string(i.param.level) +
                                  (i.param.thai ? "Thai" : "English");
                         });

}  // namespace
