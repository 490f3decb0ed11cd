#pragma once
// Input sent to the program from outside, as a user sends it on a desktop: xdotool's keys and
// clicks, while the program goes on taking its events.
#include <QPoint>
#include <QStringList>

class QWidget;

namespace testenv {

// Runs a tool of the desktop (xdotool, xprop ...) with args, the program's events taken meanwhile,
// and gives its standard output. A test failure when it cannot start.
QString runTool(const QString& program, const QStringList& args);
// Runs xdotool with args, the program's events taken meanwhile, then lets them settle for settleMs.
// A fatal test failure when xdotool cannot start.
void xdotool(const QStringList& args, int settleMs = 150);
// Runs xdotool with args while the program takes none of its events, as when it is busy: what
// xdotool sends reaches it all at once afterwards.
void xdotoolWhileBusy(const QStringList& args);
// Keys as a user types them (xdotool's names: "Return", "ctrl+a"), into whatever has the keyboard.
void keys(const QStringList& names, int delayMs = 60);
// A click of a mouse button (1 left, 2 middle, 3 right) at p on the screen.
void clickAt(const QPoint& p, int button = 1);
// A click on the middle of w.
void clickOn(QWidget* w, int button = 1);
// Sends a key that does nothing (Shift alone) and waits till the program has taken it, so that
// everything sent before it has been taken too: how a test sees that something did not happen.
// False when the key never arrived within timeoutMs.
bool harmlessKeyTaken(int timeoutMs = 10000);
// Asks the window manager to activate the top-level window w, as a task bar does (without a desktop,
// where there is no window manager to ask, Qt activates it), and waits up to timeoutMs for it.
bool activateThroughWindowManager(QWidget* w, int timeoutMs = 15000);

}  // namespace testenv
