#pragma once
// Input sent to the program from outside, as a user sends it on a desktop: xdotool's keys and
// clicks, while the program goes on taking its events.
#include <QPoint>
#include <QStringList>

class QWidget;

namespace testenv {

// Runs xdotool with args, the program's events taken meanwhile, then lets them settle for settleMs.
// A fatal test failure when xdotool cannot start.
void xdotool(const QStringList& args, int settleMs = 150);
// A click of the left mouse button at p on the screen.
void clickAt(const QPoint& p);
// A click on the middle of w.
void clickOn(QWidget* w);
// Asks the window manager to activate the top-level window w, as a task bar does (without a desktop,
// where there is no window manager to ask, Qt activates it), and waits up to timeoutMs for it.
bool activateThroughWindowManager(QWidget* w, int timeoutMs = 5000);

}  // namespace testenv
