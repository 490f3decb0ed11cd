/*
 * Drives the program from outside, the way a user on a desktop would, mainly through xdotool child
 * processes. runTool keeps pumping the program's event loop while a tool runs, so the program
 * takes the input while it arrives. xdotool, keys and the click helpers are built on runTool.
 * harmlessKeyTaken watches every object's key events for a Shift, and activateThroughWindowManager
 * repeats its activation request.
 */
#include "support/desktop.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "support/testenv.h"

namespace testenv {

// A tool that fails to start adds a non-fatal failure and gives an empty string.
QString runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(QStandardPaths::findExecutable(program), args);
  if (!p.waitForStarted(5000)) {
    ADD_FAILURE() << program.toStdString() << " did not start";
    return {};
  }
  // The program's events may see the end first; then waiting for it returns at once.
  while (p.state() != QProcess::NotRunning) {
    // Waiting in 10 ms slices with a pump between them keeps the program taking events while the
    // tool runs.
    p.waitForFinished(10);
    pump();
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A failed ASSERT here returns only from this helper. Callers that must stop need
// ASSERT_NO_FATAL_FAILURE.
void xdotool(const QStringList& args, int settleMs) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "no xdotool";
  runTool(QStringLiteral("xdotool"), args);
  pump(settleMs);
}

// Nothing is pumped here, so everything xdotool sends waits in the queue until the caller next
// takes events.
void xdotoolWhileBusy(const QStringList& args) {
  QProcess p;
  p.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
  ASSERT_TRUE(p.waitForStarted(5000)) << "xdotool did not start";
  ASSERT_TRUE(p.waitForFinished(20000)) << "xdotool hung";
}

void keys(const QStringList& names, int delayMs) {
  // xdotool waits delayMs between successive keys.
  xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} + names);
}

void clickAt(const QPoint& p, int button) {
  // The program takes events for 200 ms first; then a single xdotool call moves the pointer and
  // clicks.
  pump(200);
  xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
           QStringLiteral("click"), QString::number(button)});
}

// The widget's centre is mapped to global screen coordinates, which xdotool expects.
void clickOn(QWidget* w, int button) { clickAt(w->mapToGlobal(w->rect().center()), button); }

namespace {
// Notes a Shift key reaching any object of the program.
class ShiftSeen : public QObject {
 public:
  bool seen = false;
  // Always returns false, so the key still reaches its receiver.
  bool eventFilter(QObject*, QEvent* e) override {
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Shift)
      seen = true;
    return false;
  }
};
}  // namespace

bool harmlessKeyTaken(int timeoutMs) {
  ShiftSeen probe;
  // Filtering on the application sees events sent to every object. The filter is removed before
  // the local probe is destroyed.
  qApp->installEventFilter(&probe);
  xdotool({QStringLiteral("key"), QStringLiteral("shift")}, 0);
  const bool taken = QTest::qWaitFor([&] { return probe.seen; }, timeoutMs);
  qApp->removeEventFilter(&probe);
  return taken;
}

// The request goes to the top-level window. Three tries each get a third of the timeout, for
// example 5000 ms of 15000.
bool activateThroughWindowManager(QWidget* w, int timeoutMs) {
  w = w->window();
  if (w->isActiveWindow()) return true;
  const bool desktop = QGuiApplication::platformName() == QLatin1String("xcb") &&
                       !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
  // A window manager busy with a window just closed may pass over one request: ask again.
  for (int tries = 0; tries < 3; ++tries) {
    if (desktop)
      xdotool({QStringLiteral("windowactivate"), QString::number(w->winId())});
    else
      w->activateWindow();
    if (QTest::qWaitForWindowActive(w, timeoutMs / 3)) return true;
  }
  return w->isActiveWindow();
}

}  // namespace testenv
