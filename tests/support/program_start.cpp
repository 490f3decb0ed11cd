/*
 * Takes the program through its start as the tests do it: the real login window is filled in and
 * OK is clicked. If the login hands over, the main window is then opened.
 */
#include "support/program_start.h"

#include <QLineEdit>
#include <QObject>

#include "shell/login.h"
#include "shell/program.h"
#include "support/testenv.h"

namespace testenv {

bool logIn(const QString& user, const QString& password) {
  auto* login = new shell::frmLogin;
  login->Form_Load();
  login->show();
  bool handed = false;
  // handed is checked right after cmdOk_Click, so only a signal sent during that call counts.
  QObject::connect(login, &shell::frmLogin::succeeded, [&handed] { handed = true; });
  login->txtUserName->setText(user);
  login->txtPassword->setText(password);
  login->cmdOk_Click();
  if (!handed) delete login;
  pump();
  return handed;
}

std::unique_ptr<shell::MHarvelmoquin> logInToMainWindow(const QString& user, const QString& password) {
  if (!logIn(user, password)) return nullptr;
  return shell::openMainWindow();
}

}  // namespace testenv
