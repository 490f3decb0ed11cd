// A click counts where it lands, under a window manager with the clicks and keys sent from outside:
// a right or middle click on a window's own caption or background keeps the window with what was
// typed into it, though Qt passes a press the window does not take up to the main window's area;
// a click on the main window while a line editor holds it disabled chooses nothing, and the window
// the editor was opened over keeps its lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "every_window.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "purchase/buy_form.h"
#include "sale/main_form.h"
#include "shell/mainwindow.h"
#include "shell/option_form.h"
#include "support/desktop.h"
#include "support/purchase_fixtures.h"
#include "support/sale_fixtures.h"
#include "support/testenv.h"
#include "typed_purchase.h"

namespace {

using plat::Form;
using testenv::clickAt;
using testenv::keys;

plat::FormRegistry& reg() { return plat::FormRegistry::instance(); }

QString gridText(const plat::FlexGrid* g) {
  QStringList rows;
  for (int r = 0; r < g->Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
    rows << cells.join(QLatin1Char(' ')).simplified();
  }
  return rows.join(QStringLiteral(" / "));
}

// What a window holds that a user typed or chose: the text of its boxes, and its grids.
QString held(Form* f) {
  QStringList out;
  for (auto* box : f->findChildren<QLineEdit*>())
    if (box->isVisibleTo(f)) out << box->objectName() + QLatin1Char('=') + box->text();
  for (auto* g : f->findChildren<plat::FlexGrid*>()) out << gridText(g);
  return out.join(QStringLiteral(" | "));
}

// A point of form f's own background, where none of its controls lies, on the screen; a null
// point when its controls cover it.
QPoint backgroundOf(Form* f) {
  for (int y = f->height() - 8; y > 8; y -= 6)
    for (int x = f->width() - 8; x > 8; x -= 6)
      if (!f->childAt(QPoint(x, y))) return f->mapToGlobal(QPoint(x, y));
  return {};
}

class MainWindowClicks : public e2e::DesktopProgramTest {
 protected:
  void SetUp() override {
    DesktopProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    purchasefx::addCategory("C1", "Drinks");
    purchasefx::addSupplier("S1", "Acme", "Ann");
    salefx::addProduct("4711", "Green Tea", 10, 100, 0);
    salefx::addProduct("4712", "Black Tea", 12, 100, 0);
  }

  // Opens a window of the main window's menus, as a click on its item does.
  Form* open(const QString& item, const QString& form) {
    main->menuItem(item)->trigger();
    (void)QTest::qWaitFor([&] { return reg().loaded(form) != nullptr; }, 5000);
    testenv::pump(100);
    return reg().loaded(form);
  }

  // The purchase window with a supplier and two lines typed in.
  purchase::BuyForm* openBuy() {
    auto* buy = qobject_cast<purchase::BuyForm*>(open(QStringLiteral("MDoBuy"), QStringLiteral("BuyForm")));
    if (!buy) return nullptr;
    e2e::typeTwoPurchaseLines(buy);
    return buy;
  }

  // The sale screen, maximized as it is all day, with two lines typed in.
  sale::MainForm* openSaleScreen() {
    auto* screen =
        qobject_cast<sale::MainForm*>(open(QStringLiteral("MeCashier"), QStringLiteral("MainForm")));
    if (!screen) return nullptr;
    testenv::clickOn(screen->txtBar);
    keys({"4", "7", "1", "1", "Return", "4", "7", "1", "2", "Return"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->lines().count() == 2; }, 5000));
    return screen;
  }

  // After a click: a menu it opened (Qt's window menu on a caption, a menu some controls run till
  // it closes) is closed with Escape from outside; then a harmless key shows every event of the
  // click taken.
  static void settleClick() {
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
    ASSERT_TRUE(testenv::harmlessKeyTaken()) << "the program did not take a key";
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
  }

  void closeAll() {
    reg().unloadAll();
    testenv::pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(testenv::activateThroughWindowManager(main.get()));
  }
};

// Each window of the main window's menus that goes when another window is chosen, with what was
// typed into it (the purchase window's supplier and two lines, a line of the options' receipt
// text, ...): a right and a middle click on its caption and on its background keep it as it was.
TEST_F(MainWindowClicks, ARightOrMiddleClickOnAWindowKeepsItAndWhatWasTypedIntoIt) {
  QStringList tried;
  QStringList seen;
  // A menu a click opens gets Escape from outside, also while it holds the program in its own loop.
  QTimer escape;
  QPointer<QWidget> escaped;
  QObject::connect(&escape, &QTimer::timeout, [&escaped] {
    QWidget* menu = QApplication::activePopupWidget();
    if (!menu || menu == escaped) return;
    escaped = menu;
    QProcess::startDetached(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                            {QStringLiteral("key"), QStringLiteral("Escape")});
  });
  escape.start(100);
  for (const QString& item : main->menuNames()) {
    const QString name = shell::MHarvelmoquin::menuForm(item);
    if (name.isEmpty() || !reg().has(name) || seen.contains(name)) continue;
    seen << name;
    SCOPED_TRACE(name.toStdString());
    QPointer<Form> f;
    if (name == QLatin1String("BuyForm")) {
      f = openBuy();
    } else {
      f = open(item, name);
      if (auto* options = qobject_cast<shell::OptionF*>(f.data()))
        options->txtline1->setText(QStringLiteral("Open every day"));
    }
    ASSERT_TRUE(f);
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    if (!f->unloadsOnDeactivate() || !sub) {
      closeAll();
      continue;
    }
    tried << name;
    const QString before = held(f);
    const QList<QPair<const char*, QPoint>> places = {
        {"caption", sub->mapToGlobal(QPoint(sub->width() / 3, sub->contentsMargins().top() / 2))},
        {"background", backgroundOf(f)}};
    for (const auto& [where, at] : places) {
      if (at.isNull()) continue;  // no background between its controls
      for (const int button : {3, 2}) {
        SCOPED_TRACE(std::string(button == 3 ? "a right" : "a middle") + " click on its " + where);
        clickAt(at, button);
        ASSERT_NO_FATAL_FAILURE(settleClick());
        ASSERT_TRUE(f) << "the window went";
        EXPECT_EQ(held(f), before);
      }
    }
    closeAll();
  }
  for (const char* n : {"OptionF", "BuyForm", "BillF", "AnalyzeForm", "AddF", "StockF", "SecurityFrm"})
    EXPECT_TRUE(tried.contains(QLatin1String(n))) << n << " was not tried";
}

// While a line editor holds the main window disabled, a click on the main window's status bar,
// its toolbar beside the buttons or its empty area chooses nothing: at most the editor goes, and
// the window it was opened over is there with its lines, enabled and active; nothing is saved.
TEST_F(MainWindowClicks, AClickOnTheDisabledMainWindowKeepsTheEditorsWindowWithItsLines) {
  struct Editor {
    const char* name;
    std::function<Form*()> openOwner;
    std::function<plat::FlexGrid*(Form*)> grid;
  };
  const Editor editors[] = {
      {"BuyEditPriceQ", [this] { return openBuy(); },
       [](Form* f) { return static_cast<purchase::BuyForm*>(f)->FGrid; }},
      {"MEditPriceQ", [this] { return openSaleScreen(); },
       [](Form* f) { return static_cast<sale::MainForm*>(f)->FGrid; }},
  };
  for (const Editor& e : editors) {
    for (const char* where : {"status bar", "toolbar", "empty area"}) {
      SCOPED_TRACE(std::string(e.name) + ", a click on the " + where);
      QPointer<Form> owner = e.openOwner();
      ASSERT_TRUE(owner);
      const QString before = held(owner);
      const int buyRows = purchasefx::buyRows();
      QPoint at;
      if (QLatin1String(where) == QLatin1String("status bar")) {
        at = main->statusBar()->mapToGlobal(main->statusBar()->rect().center());
      } else if (QLatin1String(where) == QLatin1String("toolbar")) {
        QToolBar* bar = main->toolbar(main->shownToolbar());
        at = bar->mapToGlobal(QPoint(bar->width() - 10, bar->height() / 2));
      } else {
        QWidget* area = main->mdiArea()->viewport();
        const QPoint p(area->width() - 20, area->height() - 20);
        if (area->childAt(p)) {  // a maximized window fills the area
          closeAll();
          continue;
        }
        at = area->mapToGlobal(p);
      }
      plat::FlexGrid* g = e.grid(owner);
      clickAt(g->viewport()->mapToGlobal(g->visualRect(g->model()->index(0, 0)).center()));
      ASSERT_TRUE(QTest::qWaitFor([&] { return reg().loaded(QLatin1String(e.name)) != nullptr; }, 5000));
      Form* editor = reg().loaded(QLatin1String(e.name));
      ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
      ASSERT_FALSE(main->isEnabled());
      ASSERT_FALSE(editor->frameGeometry().contains(at));
      clickAt(at);
      EXPECT_TRUE(QTest::qWaitFor([&] { return !reg().loaded(QLatin1String(e.name)); }, 5000))
          << "the editor stayed";
      ASSERT_TRUE(testenv::harmlessKeyTaken());
      ASSERT_TRUE(owner) << "the window the editor was opened over went";
      EXPECT_EQ(held(owner), before);
      EXPECT_EQ(purchasefx::buyRows(), buyRows) << "something was saved";
      EXPECT_TRUE(QTest::qWaitFor([&] { return owner->isEnabled() && main->isEnabled(); }, 5000));
      EXPECT_EQ(main->mdiArea()->activeSubWindow(), owner->parentWidget()) << "another window is active";
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return plat::formOf(QApplication::focusWidget()) == owner.data(); }, 5000))
          << "the keys go elsewhere";
      closeAll();
    }
  }
}

}  // namespace
