// Every window of the program opened where it has less room than its design: in a main window whose
// client area is 640 x 480, and on an 800 x 600 screen (this test run a second time on a display of
// that size). Each control a window shows is on the screen or brought there by a scroll bar the
// user can reach. On a 1280 x 1024 screen with room to spare, every window and control stands where
// it always stood (tests/e2e/window_room_1280x1024.txt, the places before windows could scroll; a
// window whose design changes on purpose is written there again by the case run with
// POS_WRITE_PLACES=1).
#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "every_window.h"
#include "platform/form.h"
#include "platform/form_scroll.h"
#include "support/desktop.h"
#include "support/testenv.h"

namespace {

using plat::Form;
using plat::FormScroll;
using testenv::xdotool;

plat::FormRegistry& reg() { return plat::FormRegistry::instance(); }

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The controls of a window as its table made them: named widgets under it, but not the parts Qt
// makes inside a control (its viewport, its own scroll bars) nor the window's scroll bars.
QList<QWidget*> controlsOf(Form* f) {
  QList<QWidget*> out;
  for (QWidget* w : f->findChildren<QWidget*>()) {
    const QString n = w->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || n.startsWith(QLatin1String("plat_"))) continue;
    if (w->isWindow() || !w->isVisibleTo(f)) continue;
    bool inControl = false;  // a widget inside another control (a grid's edit box, say)
    for (QWidget* p = w->parentWidget(); p && p != f; p = p->parentWidget())
      if (!qobject_cast<QGroupBox*>(p) &&
          !(qobject_cast<QFrame*>(p) && p->metaObject() == &QFrame::staticMetaObject))
        inControl = true;
    if (!inControl) out << w;
  }
  return out;
}

class WindowRoom : public e2e::DesktopProgramTest {
 protected:
  QMdiArea* area() const { return main->mdiArea(); }

  // The main window set to a client area of 640 x 480, on the default screen.
  void clientAreaOf640x480() {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
    main->showNormal();
    const QSize want(640, 480);
    for (int i = 0; i < 5 && area()->viewport()->size() != want; ++i) {
      main->resize(main->size() + want - area()->viewport()->size());
      testenv::pump(200);
    }
    ASSERT_EQ(area()->viewport()->size(), want);
  }

  // Where the window's controls can be seen at all: the screen, the main window's client area for a
  // window inside it, and the window less its own scroll bars.
  QRect view(Form* f) const {
    QRect r = f->screen()->availableGeometry();
    if (!f->isWindow()) r &= globalRect(area()->viewport());
    const QScrollBar* h = FormScroll::horizontalBar(f);
    const QScrollBar* v = FormScroll::verticalBar(f);
    return r & QRect(f->mapToGlobal(QPoint(0, 0)), QSize(v && v->isVisible() ? v->x() : f->width(),
                                                         h && h->isVisible() ? h->y() : f->height()));
  }

  // The part of w its frames show (a control the design put past its frame's edge is not shown).
  static QRect inFrames(Form* f, QWidget* w) {
    QRect r = globalRect(w);
    for (QWidget* p = w->parentWidget(); p && p != f; p = p->parentWidget()) r &= globalRect(p);
    return r;
  }

  // The part of w shown: clipped by each frame it stands in and by the window's view.
  QRect shown(Form* f, QWidget* w) const { return inFrames(f, w) & view(f); }

  // Whether all of w that its frames and the view can hold is shown.
  bool whole(Form* f, QWidget* w) const {
    return shown(f, w).size() == inFrames(f, w).size().boundedTo(view(f).size());
  }

  // Moves bar by the distance from the view's start to the control's.
  static void follow(QScrollBar* bar, int controlStart, int viewStart) {
    if (bar && bar->isVisible()) bar->setValue(bar->value() + controlStart - viewStart);
  }

  // Every control of every window on screen or reachable by a scroll bar on screen.
  void expectEveryControlReachable() {
    QStringList names = reg().names();
    names.sort();
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      reg().unloadAll();
      testenv::pump();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      Form* f = reg().show(name);
      ASSERT_TRUE(f);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(f->window()));
      testenv::pump(300);  // framed and placed by the window manager
      if (f->isWindow()) {
        const QRect room = f->screen()->availableGeometry();
        EXPECT_TRUE(room.contains(f->frameGeometry()))
            << "the window's frame " << f->frameGeometry().x() << "," << f->frameGeometry().y() << " "
            << f->frameGeometry().width() << "x" << f->frameGeometry().height() << " is off the screen";
      }
      const QRect screen = f->screen()->availableGeometry();
      const QRect client = f->isWindow() ? screen : screen & globalRect(area()->viewport());
      // The bars that scroll it are where the user can reach them.
      for (QScrollBar* bar : {FormScroll::horizontalBar(f), FormScroll::verticalBar(f),
                              area()->horizontalScrollBar(), area()->verticalScrollBar()}) {
        if (!bar || !bar->isVisible() || (f->isWindow() && bar->window() != f)) continue;
        EXPECT_TRUE(screen.contains(globalRect(bar))) << "a scroll bar off the screen";
      }
      for (QWidget* w : controlsOf(f)) {
        if (whole(f, w)) continue;
        // Scrolled to it: the window's own bars, then the main window's client area.
        QRect r = globalRect(w);
        QRect v = view(f);
        follow(FormScroll::horizontalBar(f), r.left(), v.left());
        follow(FormScroll::verticalBar(f), r.top(), v.top());
        if (!f->isWindow()) {
          r = globalRect(w);
          follow(area()->horizontalScrollBar(), r.left(), client.left());
          follow(area()->verticalScrollBar(), r.top(), client.top());
        }
        testenv::pump(20);
        EXPECT_TRUE(whole(f, w)) << w->objectName().toStdString() << " out of reach: " << shown(f, w).width()
                                 << "x" << shown(f, w).height() << " of " << w->width() << "x" << w->height()
                                 << " shown";
        for (QScrollBar* bar : {FormScroll::horizontalBar(f), FormScroll::verticalBar(f),
                                area()->horizontalScrollBar(), area()->verticalScrollBar()})
          if (bar) bar->setValue(0);
      }
    }
  }

  // Each window's place and size, and each control's place in it, one line each.
  QStringList places() {
    QStringList out;
    QStringList names = reg().names();
    names.sort();
    for (const QString& name : names) {
      reg().unloadAll();
      testenv::pump();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      Form* f = reg().show(name);
      if (!f) {
        out << name + QStringLiteral(" not shown");
        continue;
      }
      if (!QTest::qWaitForWindowExposed(f->window())) out << name + QStringLiteral(" not exposed");
      testenv::pump(300);
      const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
      };
      // A window of its own goes where the window manager puts it: its size is the design's.
      out << name + QStringLiteral(" ") +
                 (f->isWindow()
                      ? QStringLiteral("%1x%2").arg(f->width()).arg(f->height())
                      : text(f->parentWidget()->geometry()) + QStringLiteral(" ") + text(f->geometry()));
      for (QWidget* w : controlsOf(f))
        out << QStringLiteral("  ") + w->objectName() + QStringLiteral(" ") +
                   text(QRect(w->mapTo(f, QPoint(0, 0)), w->size()));
    }
    return out;
  }
};

QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }

// Each case runs on the display its CTest entry gives it (scripts/with-window-manager.sh --screen).
TEST_F(WindowRoom, EveryControlIsReachableInAClientAreaOf640x480) {
  ASSERT_NO_FATAL_FAILURE(clientAreaOf640x480());
  expectEveryControlReachable();
}

TEST_F(WindowRoom, InAClientAreaOf640x480TheFocusComesIntoViewAndTheKeysAndTheWheelStayWithTheControls) {
  ASSERT_NO_FATAL_FAILURE(clientAreaOf640x480());
  Form* f = reg().show(QStringLiteral("OptionF"));
  ASSERT_TRUE(f);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f->window()));
  testenv::pump(300);
  QScrollBar* h = FormScroll::horizontalBar(f);
  QScrollBar* v = FormScroll::verticalBar(f);
  QScrollBar* bar = v && v->isVisible() ? v : h;
  ASSERT_TRUE(bar && bar->isVisible()) << "the options fit in 640 x 480";
  const auto offset = [&] { return QPoint(h ? h->value() : 0, v ? v->value() : 0); };
  auto* cancel = f->findChild<QWidget*>(QStringLiteral("cmbCancel"));
  ASSERT_TRUE(cancel);
  ASSERT_FALSE(whole(f, cancel)) << "Cancel is in view from the start";

  // Tab after Tab from outside: each control given the focus is in view, Cancel, the last, among them.
  bool cancelFocused = false;
  for (int i = 0; i < 40 && !cancelFocused; ++i) {
    xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    QWidget* w = QApplication::focusWidget();
    ASSERT_TRUE(w && plat::formOf(w) == f) << "the keys left the options";
    EXPECT_TRUE(whole(f, w)) << w->objectName().toStdString() << " has the focus out of view";
    cancelFocused = w == cancel;
  }
  EXPECT_TRUE(cancelFocused) << "Tab never reached Cancel";

  // In a box, the Page and arrow keys and the wheel do what they do in a box: the window stays.
  auto* name = f->findChild<QLineEdit*>(QStringLiteral("txtName"));
  ASSERT_TRUE(name);
  testenv::clickOn(name);
  ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, 5000));
  const QPoint at = offset();
  xdotool({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("Next"), QStringLiteral("Down"),
           QStringLiteral("Right"), QStringLiteral("Prior"), QStringLiteral("Up"), QStringLiteral("Left")});
  const QPoint c = name->mapToGlobal(name->rect().center());
  xdotool({QStringLiteral("mousemove"), QString::number(c.x()), QString::number(c.y()),
           QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("5")});
  // A harmless key after them: once it is typed, every key and turn before it has been handled.
  const QString typed = name->text() + QLatin1Char('q');
  xdotool({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("q")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return name->text() == typed; }, 5000)) << name->text().toStdString();
  EXPECT_EQ(offset(), at) << "the window scrolled under the box's keys or wheel";
  EXPECT_TRUE(name->hasFocus());

  // The wheel over the window's own bar scrolls it.
  const QPoint b = bar->mapToGlobal(bar->rect().center());
  const int before = bar->value();
  xdotool({QStringLiteral("mousemove"), QString::number(b.x()), QString::number(b.y()),
           QStringLiteral("click"), QStringLiteral("5")});
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() != before; }, 5000))
      << "the wheel on the bar did nothing";
}

TEST_F(WindowRoom, EveryControlIsReachableOnAScreenOf800x600) {
  ASSERT_EQ(screenSize(), QSize(800, 600));
  main->showMaximized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMaximized(); }, 5000));
  testenv::pump(300);
  expectEveryControlReachable();
}

TEST_F(WindowRoom, OnAScreenOf1280x1024EveryWindowStandsWhereItAlwaysStood) {
  ASSERT_EQ(screenSize(), QSize(1280, 1024));
  const QStringList now = places();
  const QString path =
      qEnvironmentVariable("POS_SOURCE_DIR") + QStringLiteral("/tests/e2e/window_room_1280x1024.txt");
  if (qEnvironmentVariableIsSet("POS_WRITE_PLACES")) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(now.join(QLatin1Char('\n')).toUtf8() + '\n');
    return;
  }
  QFile in(path);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
  const QStringList before = QString::fromUtf8(in.readAll()).trimmed().split(QLatin1Char('\n'));
  for (int i = 0; i < std::max(before.size(), now.size()); ++i)
    EXPECT_EQ(i < now.size() ? now[i].toStdString() : "(none)",
              i < before.size() ? before[i].toStdString() : "(none)")
        << "line " << i + 1;
}

}  // namespace
