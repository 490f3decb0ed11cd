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

}  // namespace testenv
