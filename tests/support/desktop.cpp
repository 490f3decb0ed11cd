#include "support/desktop.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "support/testenv.h"

namespace testenv {

void xdotool(const QStringList& args, int settleMs) {
  QProcess p;
  p.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
  ASSERT_TRUE(p.waitForStarted(5000)) << "xdotool did not start";
  // The program's events may see the end first; then waiting for it returns at once.
  while (p.state() != QProcess::NotRunning) {
    p.waitForFinished(10);
    pump();
  }
  pump(settleMs);
}

void clickAt(const QPoint& p) {
  pump(200);
  xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
           QStringLiteral("click"), QStringLiteral("1")});
}

void clickOn(QWidget* w) { clickAt(w->mapToGlobal(w->rect().center())); }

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
