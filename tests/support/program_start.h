#pragma once
// The program's start as a user goes through it in the tests: the login window, then the main
// window.
#include <QString>
#include <memory>

#include "shell/mainwindow.h"

namespace testenv {

// Logs in through the login window, the name and password typed into its boxes and OK pressed;
// true when it handed over to the main window (a login that did not is deleted).
bool logIn(const QString& user = QStringLiteral("Admin"), const QString& password = QStringLiteral("admin"));

// Logs in, then opens the main window (not shown yet); null when either step failed, the reason
// told through the dialogs.
std::unique_ptr<shell::MHarvelmoquin> logInToMainWindow(const QString& user = QStringLiteral("Admin"),
                                                        const QString& password = QStringLiteral("admin"));

}  // namespace testenv
