// The windows a window opens as its own (the line editors, the touch picker, the purchase-price
// editor, the database chooser), closed by every way a user has: its buttons, Enter, Escape, the
// close box of its frame and Alt+F4, under a window manager with the sale screen open beneath, as
// it is all day. The window that opened it must be there afterwards, enabled and active, holding
// what it held; a purchase invoice not yet saved is still not in the database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <functional>

#include "data/db.h"
#include "every_window.h"
#include "platform/files.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "purchase/buy_form.h"
#include "reports/analyze_form.h"
#include "sale/main_form.h"
#include "shell/file_chooser.h"
#include "shell/mainwindow.h"
#include "shell/option_form.h"
#include "shell/program.h"
#include "support/desktop.h"
#include "support/print_to.h"
#include "support/purchase_fixtures.h"
#include "support/sale_fixtures.h"
#include "support/sale_program.h"
#include "support/testenv.h"
#include "typed_purchase.h"

namespace {

using plat::Form;

plat::FormRegistry& reg() { return plat::FormRegistry::instance(); }

using testenv::keys;
// The program goes on taking its events while a tool runs, as it does while a user acts.
QString run(const QString& program, const QStringList& args) { return testenv::runTool(program, args); }

// A user's click at p on the screen, a moment after the last window came to the front (a click in
// the same instant the window manager hands over the activation is not taken as a click).
void clickAt(const QPoint& p) {
  testenv::pump(200);
  testenv::clickAt(p);
}

void click(QWidget* w) { clickAt(w->mapToGlobal(w->rect().center())); }

// The window the window manager has active.
WId activeWindow() {
  static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
  const auto m = hex.match(
      run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
  return m.hasMatch() ? m.captured().toULong(nullptr, 16) : 0;
}

// The close box on the frame the window manager drew round w: the last button of its caption bar.
QPoint closeBoxOf(QWidget* w) {
  static const QRegularExpression values(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
  const auto m =
      values.match(run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()),
                                                 QStringLiteral("_NET_FRAME_EXTENTS")}));
  EXPECT_TRUE(m.hasMatch()) << "the window is not framed";
  const int right = m.captured(2).toInt(), top = m.captured(3).toInt();
  const QRect inner(w->mapToGlobal(QPoint(0, 0)), w->size());
  return {inner.right() + right - top / 2, inner.top() - top / 2};
}

// The text of the cells of a grid, the first columns of each row (all by default), rows apart.
QString gridText(const plat::FlexGrid* g, int columns = -1) {
  QStringList rows;
  for (int r = 0; r < g->Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < (columns < 0 ? g->Cols() : columns); ++c) cells << g->TextMatrix(r, c);
    rows << cells.join(QLatin1Char(' ')).simplified();
  }
  return rows.join(QStringLiteral(" / "));
}

// The ways of closing an owned window.
enum class Way { Ok, Enter, Remove, Cancel, CloseBox, AltF4, Escape };

const char* nameOf(Way w) {
  switch (w) {
    case Way::Ok:
      return "OK";
    case Way::Enter:
      return "Enter";
    case Way::Remove:
      return "Remove";
    case Way::Cancel:
      return "Cancel";
    case Way::CloseBox:
      return "the close box";
    case Way::AltF4:
      return "Alt+F4";
    case Way::Escape:
      return "Escape";
  }
  return "";
}

class OwnedWindows : public salefx::ProgramTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !have("xdotool") || !have("xprop"))
      GTEST_SKIP() << "needs an X display with a window manager, xdotool and xprop";
    ProgramTest::SetUp();
    e2e::registerEveryWindow();
    ASSERT_NO_FATAL_FAILURE(openMain(QSize(1280, 1000), 30000));
    purchasefx::addCategory("C1", "Drinks");
    purchasefx::addSupplier("S1", "Acme", "Ann");
    salefx::addProduct("4711", "Green Tea", 10, 100, 0);
    salefx::addProduct("4712", "Black Tea", 12, 100, 0);
    QFile archive(plat::installPath(QStringLiteral("Archive.db")));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    for (const char* pid : {"4711", "4712"}) {
      data::Conn().exec(QStringLiteral("UPDATE Product SET CID = 'C1' WHERE PId = ?"),
                        {QString::fromLatin1(pid)});
      purchasefx::addLot(QString::fromLatin1(pid), "2024-03-01", "1", 50, 6);
      data::Conn().exec(
          QStringLiteral("INSERT INTO Sell (PID, SellTime, SellDate, SQuantity, SPrice, Comment, Employee, "
                         "Recieve) VALUES (?, '10:00:00', '2024-03-10', 2, 10, 1, 'Admin', 0)"),
          {QString::fromLatin1(pid)});
    }
  }

  // A window of the main window's menus, opened with its key as a user presses it.
  Form* openWithKey(const char* key, const char* name) {
    keys({QString::fromLatin1(key)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return reg().loaded(QLatin1String(name)) != nullptr; }, 10000))
        << name << " did not open";
    testenv::pump(300);
    return reg().loaded(QLatin1String(name));
  }

  // The sale screen, open and maximized as it is all day, with two lines of a sale.
  sale::MainForm* openSaleScreen() {
    auto* screen = static_cast<sale::MainForm*>(openWithKey("F2", "MainForm"));
    if (!screen) return nullptr;
    click(screen->txtBar);
    keys({"4", "7", "1", "1", "Return", "4", "7", "1", "2", "Return"});
    EXPECT_EQ(screen->lines().count(), 2);
    return screen;
  }

  // The purchase window over the sale screen, a supplier and two lines typed in.
  Form* openBuy() {
    auto* buy = static_cast<purchase::BuyForm*>(openWithKey("F3", "BuyForm"));
    if (!buy) return nullptr;
    e2e::typeTwoPurchaseLines(buy);
    return buy;
  }

  // The profit analysis of March over the sale screen, shown for category C1.
  Form* openAnalysis() {
    auto* a = static_cast<reports::AnalyzeForm*>(openWithKey("F11", "AnalyzeForm"));
    if (!a) return nullptr;
    a->DTPDate1->setDate(QDate(2024, 3, 1));
    a->DTPDate2->setDate(QDate(2024, 3, 31));
    a->LstCate->item(0)->setSelected(true);
    a->cmdSh_Click();
    EXPECT_EQ(a->FGrid->Rows(), 2);
    return a;
  }

  Form* openOptions() {
    auto* o = static_cast<shell::OptionF*>(openWithKey("F1", "OptionF"));
    if (o) o->txtline1->setText(QStringLiteral("Open every day"));
    return o;
  }

  // A click on the first row of grid g, where a user clicks a line.
  static void clickFirstRow(plat::FlexGrid* g) {
    clickAt(g->viewport()->mapToGlobal(g->visualRect(g->model()->index(0, 0)).center()));
  }

  // An owned window: how a user opens it, which buttons close it, and what its owner holds.
  struct Owned {
    const char* name;
    const char* owner;
    std::function<Form*()> openOwner;
    std::function<void(Form* owner)> openOwned;
    std::function<QString(Form* owner)> state;
    QHash<Way, const char*> buttons;
    // Typed into the owned window before OK or Enter.
    QStringList typed;
  };

  QList<Owned> owned() {
    // A sale line's number, name, quantity, price, value and code (not the time it was made).
    const auto saleLines = [](Form* f) { return gridText(static_cast<sale::MainForm*>(f)->FGrid, 6); };
    const auto buyState = [](Form* f) {
      auto* b = static_cast<purchase::BuyForm*>(f);
      return b->txtSupId->text() + QStringLiteral(" | ") + gridText(b->FGrid) + QStringLiteral(" | ") +
             b->txtTotal->text();
    };
    return {
        {"BuyEditPriceQ",
         "BuyForm",
         [this] { return openBuy(); },
         [](Form* f) { clickFirstRow(static_cast<purchase::BuyForm*>(f)->FGrid); },
         buyState,
         {{Way::Ok, "cmdOk"}, {Way::Remove, "cmdRemove"}},
         {"7"}},
        {"MEditPriceQ",
         "MainForm",
         [this] { return reg().loaded(QStringLiteral("MainForm")); },
         [](Form* f) { clickFirstRow(static_cast<sale::MainForm*>(f)->FGrid); },
         saleLines,
         {{Way::Ok, "cmdOK"}, {Way::Remove, "cmdRemove"}},
         {"7"}},
        {"SellForm",
         "MainForm",
         [this] { return reg().loaded(QStringLiteral("MainForm")); },
         [](Form* f) { click(static_cast<sale::MainForm*>(f)->cmdMenu); },
         saleLines,
         {{Way::Cancel, "cmdClose"}},
         {}},
        {"PriceForm",
         "AnalyzeForm",
         [this] { return openAnalysis(); },
         [](Form* f) { clickFirstRow(static_cast<reports::AnalyzeForm*>(f)->FGrid); },
         [](Form* f) {
           auto* a = static_cast<reports::AnalyzeForm*>(f);
           return gridText(a->FGrid) + QStringLiteral(" | ") + a->txtSumIncome->text() + QLatin1Char(' ') +
                  a->txtSumCapital->text() + QLatin1Char(' ') + a->txtSumProfit->text();
         },
         {{Way::Ok, "cmdSave"}, {Way::Cancel, "cmdExit"}},
         {"9"}},
        {"BrowseData",
         "OptionF",
         [this] { return openOptions(); },
         [](Form* f) { click(static_cast<shell::OptionF*>(f)->cmdBrowse); },
         [](Form* f) {
           auto* o = static_cast<shell::OptionF*>(f);
           return QFileInfo(o->txtDatabase->text()).fileName() + QStringLiteral(" | ") + o->txtline1->text();
         },
         {{Way::Ok, "cmdOk"}, {Way::Cancel, "cmdCancel"}},
         {}},
    };
  }

  // Closes the owned window f the given way, as a user does.
  void close(Form* f, const Owned& o, Way way) {
    if (way == Way::Ok || way == Way::Enter) keys(o.typed);
    if (QLatin1String(o.name) == QLatin1String("BrowseData") && way == Way::Ok) {
      // A file is chosen first: another database beside the one in use.
      auto* chooser = static_cast<shell::BrowseData*>(f);
      const auto found = chooser->File1->findItems(QStringLiteral("Archive.db"), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      clickAt(
          chooser->File1->viewport()->mapToGlobal(chooser->File1->visualItemRect(found.first()).center()));
      ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->cmdOk->isEnabled(); }, 5000));
    }
    switch (way) {
      case Way::Ok:
      case Way::Remove:
      case Way::Cancel: {
        auto* b = f->findChild<QWidget*>(QLatin1String(o.buttons.value(way)));
        ASSERT_TRUE(b) << o.buttons.value(way);
        click(b);
        break;
      }
      case Way::Enter:
        // In a line editor Enter goes from the quantity on to the price, and there presses OK.
        keys(QLatin1String(o.name).endsWith(QLatin1String("EditPriceQ"))
                 ? QStringList{QStringLiteral("Return"), QStringLiteral("Return")}
                 : QStringList{QStringLiteral("Return")});
        break;
      case Way::CloseBox:
        clickAt(closeBoxOf(f));
        break;
      case Way::AltF4:
        keys({QStringLiteral("alt+F4")});
        break;
      case Way::Escape:
        keys({QStringLiteral("Escape")});
        break;
    }
  }

  void closeAll() {
    reg().unloadAll();
    testenv::pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(testenv::activateThroughWindowManager(main.get()));
    ASSERT_TRUE(QTest::qWaitFor([] { return activeWindow() != 0; }, 5000));
  }
};

// A way of closing an owned window and what its owner holds afterwards: "" for what it held before.
struct Case {
  const char* owned;
  Way way;
  const char* after;
  bool closes = true;  // false: the way does not close this window
};

TEST_F(OwnedWindows, ClosingAnOwnedWindowAnyWayLeavesItsOwnerOpenEnabledAndActive) {
  // The first line's quantity 2 made 7: its value, its stock column and the total follow.
  const char* kBuyEdited = "S1 | 1 4711 Green Tea 7 3 21.00 -3 N / 1 4712 Black Tea 4 5 20.00 4 0 N | 41.00";
  const Case cases[] = {
      {"BuyEditPriceQ", Way::Ok, kBuyEdited},
      {"BuyEditPriceQ", Way::Enter, kBuyEdited},
      {"BuyEditPriceQ", Way::Remove, "S1 | 1 4712 Black Tea 4 5 20.00 4 0 N | 20.00"},
      {"BuyEditPriceQ", Way::CloseBox, ""},
      {"BuyEditPriceQ", Way::AltF4, ""},
      {"MEditPriceQ", Way::Ok, "1 Green Tea 7 10 70 4711 / 2 Black Tea 1 12 12 4712"},
      {"MEditPriceQ", Way::Enter, "1 Green Tea 7 10 70 4711 / 2 Black Tea 1 12 12 4712"},
      {"MEditPriceQ", Way::Remove, "1 Black Tea 1 12 12 4712"},
      {"MEditPriceQ", Way::CloseBox, ""},
      {"MEditPriceQ", Way::AltF4, ""},
      {"SellForm", Way::Cancel, ""},
      {"SellForm", Way::CloseBox, ""},
      {"SellForm", Way::AltF4, ""},
      // Save rewrites the purchase prices; the analysis keeps the figures of its last show.
      {"PriceForm", Way::Ok, ""},
      {"PriceForm", Way::Enter, ""},
      {"PriceForm", Way::Cancel, ""},
      {"PriceForm", Way::CloseBox, ""},
      {"PriceForm", Way::AltF4, ""},
      {"PriceForm", Way::Escape, "", false},
      {"BrowseData", Way::Ok, "Archive.db | Open every day"},
      {"BrowseData", Way::Cancel, ""},
      {"BrowseData", Way::Escape, ""},
      {"BrowseData", Way::CloseBox, ""},
      {"BrowseData", Way::AltF4, ""},
  };
  const QList<Owned> windows = owned();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owned) + " closed by " + nameOf(c.way));
    const auto o = std::find_if(windows.begin(), windows.end(), [&](const Owned& w) {
      return QLatin1String(w.name) == QLatin1String(c.owned);
    });
    ASSERT_NE(o, windows.end());
    sale::MainForm* screen = openSaleScreen();
    ASSERT_TRUE(screen);
    const QString saleBefore = gridText(screen->FGrid, 6);
    QPointer<Form> owner = o->openOwner();
    ASSERT_TRUE(owner);
    const QString before = o->state(owner);
    const int buyRows = purchasefx::buyRows();
    o->openOwned(owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reg().loaded(QLatin1String(c.owned)) != nullptr; }, 5000))
        << "the owned window did not open";
    Form* f = reg().loaded(QLatin1String(c.owned));
    const WId id = f->winId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == id; }, 5000))
        << "the owned window is not active";
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    close(f, *o, c.way);
    if (!c.closes) {
      testenv::pump(500);
      EXPECT_TRUE(reg().loaded(QLatin1String(c.owned))) << "the window closed";
      EXPECT_TRUE(owner) << "the owner went while its window is open";
      closeAll();
      continue;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reg().loaded(QLatin1String(c.owned)); }, 5000))
        << "the owned window stayed";
    // The activation settles: the window manager hands it on, the program hears of it.
    (void)QTest::qWaitFor([&] { return activeWindow() == main->winId(); }, 5000);
    testenv::pump(600);
    if (!owner) {
      ADD_FAILURE() << "the owner was unloaded";
      closeAll();
      continue;
    }
    EXPECT_TRUE(owner->isEnabled()) << "the owner was left disabled";
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(activeWindow(), main->winId());
    auto* sub = qobject_cast<QMdiSubWindow*>(owner->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), sub) << "another window is active in the main window";
    EXPECT_EQ(plat::formOf(QApplication::focusWidget()), owner.data()) << "the keys go elsewhere";
    EXPECT_EQ(o->state(owner), *c.after ? QString::fromUtf8(c.after) : before);
    EXPECT_EQ(purchasefx::buyRows(), buyRows) << "something was saved";
    ASSERT_TRUE(reg().loaded(QStringLiteral("MainForm"))) << "the sale screen went";
    if (owner != screen) {
      EXPECT_EQ(gridText(screen->FGrid, 6), saleBefore);
    }
    closeAll();
  }
}

// A line editor goes, changing nothing, when the user switches away from it to another program.
// Back in the program through the main window's caption, the user finds the window it edited a
// line of, enabled and active, with every line.
TEST_F(OwnedWindows, ALineEditorLeftForAnotherProgramGoesAndItsOwnerStays) {
  const QRect frame = main->frameGeometry();
  const QPoint caption(frame.left() + frame.width() * 3 / 5, (frame.top() + main->geometry().top()) / 2);
  const QList<Owned> windows = owned();
  for (const char* name : {"BuyEditPriceQ", "MEditPriceQ"}) {
    SCOPED_TRACE(name);
    const auto o = std::find_if(windows.begin(), windows.end(),
                                [&](const Owned& w) { return QLatin1String(w.name) == QLatin1String(name); });
    ASSERT_NE(o, windows.end());
    ASSERT_TRUE(openSaleScreen());
    QPointer<Form> owner = o->openOwner();
    ASSERT_TRUE(owner);
    const QString before = o->state(owner);
    o->openOwned(owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reg().loaded(QLatin1String(name)) != nullptr; }, 5000));
    const WId id = reg().loaded(QLatin1String(name))->winId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == id; }, 5000));
    keys({QStringLiteral("7")});
    QProcess other;
    other.start(
        QStandardPaths::findExecutable(QStringLiteral("xmessage")),
        {QStringLiteral("-geometry"), QStringLiteral("+1000+800"), QStringLiteral("another program")});
    ASSERT_TRUE(other.waitForStarted(5000));
    testenv::pump(800);
    clickAt(QPoint(1040, 815));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return activeWindow() != id && activeWindow() != main->winId(); }, 5000))
        << "the other program did not take the activation";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reg().loaded(QLatin1String(name)); }, 5000))
        << "the editor stayed";
    testenv::pump(500);
    clickAt(caption);
    (void)QTest::qWaitFor([&] { return activeWindow() == main->winId(); }, 5000);
    testenv::pump(600);
    other.kill();
    other.waitForFinished(5000);
    ASSERT_TRUE(owner) << "the owner was unloaded";
    EXPECT_TRUE(owner->isEnabled());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(activeWindow(), main->winId());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), owner->parentWidget()) << "another window is active";
    EXPECT_EQ(plat::formOf(QApplication::focusWidget()), owner.data()) << "the keys go elsewhere";
    EXPECT_EQ(o->state(owner), before);
    EXPECT_EQ(purchasefx::buyRows(), 2) << "something was saved";
    closeAll();
  }
}

// What the user chooses still counts: the sale screen chosen with the toolbar's Sell button
// unloads the purchase window and the analysis once their editor is closed, losing what they
// hold, and the options window with its chooser open; the analysis waits on its open price editor
// and stays, editor and all.
TEST_F(OwnedWindows, AWindowTheUserChoosesStillUnloadsTheWindowsThatGo) {
  const QList<Owned> windows = owned();
  QWidget* sell =
      main->toolbar(main->shownToolbar())->widgetForAction(main->toolbarButton(QStringLiteral("bsell")));
  ASSERT_TRUE(sell);
  struct Choice {
    const char* owned;
    bool closeFirst;  // the owned window is closed (by Cancel, else OK) before the choice
    bool ownerStays;
  };
  for (const Choice& c : {Choice{"BuyEditPriceQ", true, false}, Choice{"PriceForm", true, false},
                          Choice{"BrowseData", false, false}, Choice{"PriceForm", false, true}}) {
    SCOPED_TRACE(std::string(c.owned) + (c.closeFirst ? " closed" : " open"));
    const auto o = std::find_if(windows.begin(), windows.end(), [&](const Owned& w) {
      return QLatin1String(w.name) == QLatin1String(c.owned);
    });
    ASSERT_NE(o, windows.end());
    ASSERT_TRUE(openSaleScreen());
    QPointer<Form> owner = o->openOwner();
    ASSERT_TRUE(owner);
    o->openOwned(owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reg().loaded(QLatin1String(c.owned)) != nullptr; }, 5000));
    Form* f = reg().loaded(QLatin1String(c.owned));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == f->winId(); }, 5000));
    if (c.closeFirst) {
      close(f, *o, o->buttons.contains(Way::Cancel) ? Way::Cancel : Way::Ok);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !reg().loaded(QLatin1String(c.owned)); }, 5000));
      ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == main->winId(); }, 5000));
      ASSERT_TRUE(owner);
    }
    click(sell);
    if (c.ownerStays) {
      testenv::pump(800);
      EXPECT_TRUE(owner) << "the owner went while its window is open";
      EXPECT_TRUE(reg().loaded(QLatin1String(c.owned)));
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return owner.isNull(); }, 5000)) << "the owner stayed";
      EXPECT_FALSE(reg().loaded(QLatin1String(c.owned)));
    }
    closeAll();
  }
}

}  // namespace
