/*
 * Runs the user accounts window. Its menu picks one of four modes: add a user, change a password,
 * delete a user, or set a level. setMode refills the user list when asked and shows only the
 * controls that mode uses, and OK then does that mode's work through the users functions.
 * Form_Load sets the captions in the chosen language and starts in the permission mode. Picking a
 * user enables OK and, in permission mode, checks the option for that user's stored level.
 * Database work runs inside tellOnFailure or a try block, so a failure becomes a message.
 */
#include "shell/security.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "data/tell_failure.h"
#include "platform/dialogs.h"
#include "platform/ui_kit.h"
#include "platform/units.h"
#include "shell/application.h"
#include "shell/column_box.h"
#include "shell/lang.h"
#include "shell/levels.h"

namespace shell {

// ---- the user accounts window ----

namespace {
// Labels, the level frame and its options get white captions against the form background.
void whiteText(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Qt::white);
  w->setPalette(p);
}
// The edit boxes and the user list take the application's tooltip colour as their fill.
void tooltipBackground(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
  w->setPalette(p);
}
}  // namespace

namespace {
using K = plat::ui::Kind;

// Each row holds a name, kind, place and captions in English then Thai; the three option rows name
// FrPer as their frame. txtUserName and UserName share one place, and setMode shows only one of
// them.
const QVector<plat::ui::Control>& controlRows() {
  static const QVector<plat::ui::Control> rows = {
      {"LblU", K::Label, {240, 240, 1215, 255}, "UserName", "รหัสผู้ใช้"},
      {"LblP", K::Label, {240, 720, 1215, 255}, "Password", "รหัสผ่าน"},
      {"txtUserName", K::Box, {1560, 240, 2295, 375}},
      {"UserName", K::Combo, {1560, 240, 2295, 375}},
      {"txtPassword", K::Box, {1560, 720, 2295, 375}},
      {"cmdOk", K::Button, {3960, 240, 735, 375}, "OK", "ตกลง"},
      {"FrPer", K::Frame, {120, 1200, 4935, 1815}, "Level of Permission", "ระดับของการอนุญาต"},
      {"opt0",
       K::Option,
       {360, 360, 4455, 255},
       "LV0 (Admin Level : Can use all form)",
       "ระดับ 0 : สามารถใช้งานได้ทั้งหมด",
       "FrPer"},
      {"opt1",
       K::Option,
       {360, 840, 4455, 255},
       "LV1(General Level : Can use many form)",
       "ระดับ 1 : ใช้งานในหน้าต่างที่สำคัญ",
       "FrPer"},
      {"opt2",
       K::Option,
       {360, 1320, 4455, 255},
       "LV2(Cahier Level : Can use only Sell form)",
       "ระดับ 2 : ใช้งานได้เฉพาะหน้าจอขาย",
       "FrPer"},
  };
  return rows;
}
}  // namespace

// The window's menu bar, one item a row with both captions.
const std::vector<SecurityFrm::MenuCaption>& SecurityFrm::menuCaptions() {
  // Each row points at the QAction member it fills, so the constructor and Form_Load walk one
  // table to create the actions and to caption them.
  static const std::vector<MenuCaption> rows = {
      {&SecurityFrm::Mchpass, QStringLiteral("&Changed Password"), QStringLiteral("เปลี่ยนรหัสผ่าน")},
      {&SecurityFrm::Madd, QStringLiteral("&Add"), QStringLiteral("เพิ่มผู้ใช้")},
      {&SecurityFrm::Mdeluser, QStringLiteral("&Delete User"), QStringLiteral("ลบผู้ใช้")},
      {&SecurityFrm::MPer, QStringLiteral("&Permission"), QStringLiteral("การอนุญาต")},
  };
  return rows;
}

SecurityFrm::SecurityFrm() {
  setWindowTitle(QStringLiteral("Security"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, plat::formBackground());
  setPalette(pal);
  setFont(plat::captionFont());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  menuBar = new QMenuBar(this);
  menuBar->setAutoFillBackground(true);
  menuBar->setPalette(QApplication::palette());
  // this->*m.action stores each new QAction in the member its row names. The English caption is
  // set first, and Form_Load puts in Thai when needed.
  for (const MenuCaption& m : menuCaptions()) this->*m.action = menuBar->addAction(m.english);
  layout->setMenuBar(menuBar);
  auto* client = new QWidget(this);
  layout->addWidget(client);

  // The controls are built on client, which the layout places below the menu bar.
  controls_.build(client, controlRows());
  LblU = controls_.get<QLabel>("LblU");
  LblP = controls_.get<QLabel>("LblP");
  for (QLabel* l : {LblU, LblP}) {
    l->setFont(plat::captionFont(9.75, true));
    whiteText(l);
  }
  txtUserName = controls_.get<QLineEdit>("txtUserName");
  UserName = controls_.get<QComboBox>("UserName");
  txtPassword = controls_.get<QLineEdit>("txtPassword");
  txtPassword->setEchoMode(QLineEdit::Password);
  fitBoxToColumn(txtUserName, QStringLiteral("Security"), QStringLiteral("UserName"));
  for (QWidget* w : {static_cast<QWidget*>(txtUserName), static_cast<QWidget*>(UserName),
                     static_cast<QWidget*>(txtPassword)})
    tooltipBackground(w);
  cmdOk = controls_.get<QPushButton>("cmdOk");
  FrPer = controls_.get<QGroupBox>("FrPer");
  whiteText(FrPer);
  opt0 = controls_.get<QRadioButton>("opt0");
  opt1 = controls_.get<QRadioButton>("opt1");
  opt2 = controls_.get<QRadioButton>("opt2");
  // The group keeps the three levels exclusive; clearLevels lifts that briefly so it can uncheck
  // all of them.
  levels_ = new QButtonGroup(this);
  for (QRadioButton* o : {opt0, opt1, opt2}) {
    whiteText(o);
    levels_->addButton(o);
  }
  client->setMinimumSize(plat::twipsToPx(5205), plat::twipsToPx(3100));

  connect(Mchpass, &QAction::triggered, this, &SecurityFrm::Mchpass_Click);
  connect(Madd, &QAction::triggered, this, &SecurityFrm::Madd_Click);
  connect(Mdeluser, &QAction::triggered, this, &SecurityFrm::Mdeluser_Click);
  connect(MPer, &QAction::triggered, this, &SecurityFrm::MPer_Click);
  // activated fires only when the user picks an item, not when fillList calls setCurrentIndex(-1),
  // so clearing the list does not run UserName_Click.
  connect(UserName, &QComboBox::activated, this, [this](int) { UserName_Click(); });
  connect(txtUserName, &QLineEdit::textChanged, this, [this](const QString&) { txtUserName_Change(); });
  connect(cmdOk, &QPushButton::clicked, this, &SecurityFrm::cmdOk_Click);
}

void SecurityFrm::Form_Load() {
  if (thai()) setWindowTitle(QStringLiteral("ความปลอดภัย"));
  for (const MenuCaption& m : menuCaptions()) (this->*m.action)->setText(thai() ? m.thai : m.english);
  controls_.setLanguage(lang());
  // The window opens in permission mode, with the list filled.
  MPer_Click();
}

void SecurityFrm::showEvent(QShowEvent* e) {
  plat::Form::showEvent(e);
  // A fixed single border without minimize or maximize, kept at the size it was placed at.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    if (!sub->property("fixed").toBool()) {
      sub->setProperty("fixed", true);
      const QRect placed = sub->geometry();
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
      sub->setFixedSize(placed.size());
      sub->move(placed.topLeft());
    }
  }
}

// refill reloads the list first, with withAdmin passed on to users::names. Add shows the name and
// password boxes; change password shows the list and password; delete shows the list alone;
// permission shows the list and the level frame.
void SecurityFrm::setMode(Mode m, bool refill, bool withAdmin) {
  if (refill) fillList(withAdmin);
  UserMode = m;
  UserName->setVisible(m != AddUser);
  txtUserName->setVisible(m == AddUser);
  txtPassword->setVisible(m == AddUser || m == ChangePassword);
  LblU->setVisible(true);
  LblP->setVisible(m == AddUser || m == ChangePassword);
  FrPer->setVisible(m == SetPermission);
  cmdOk->setVisible(true);
}

void SecurityFrm::fillList(bool withAdmin) {
  UserName->clear();
  for (const QString& n : users::names(data::Conn(), withAdmin)) UserName->addItem(n);
  // Index -1 leaves no user picked, so pickedUser gives nullopt until one is chosen.
  UserName->setCurrentIndex(-1);
}

// Appends names without clearing and always leaves out the administrator; callers clear UserName
// first.
void SecurityFrm::UsrList() {
  data::tellOnFailure([&] {
    for (const QString& n : users::names(data::Conn(), false)) UserName->addItem(n);
    UserName->setCurrentIndex(-1);
  });
}

// Adding needs no list, so no database read is made.
void SecurityFrm::Madd_Click() { setMode(AddUser, false, false); }

void SecurityFrm::Mchpass_Click() {
  // The password list includes the administrator (withAdmin true); the delete and permission lists
  // leave it out.
  data::tellOnFailure([&] { setMode(ChangePassword, true, true); });
}

void SecurityFrm::Mdeluser_Click() {
  data::tellOnFailure([&] { setMode(DeleteUser, true, false); });
}

void SecurityFrm::MPer_Click() {
  data::tellOnFailure([&] { setMode(SetPermission, true, false); });
}

std::optional<QString> SecurityFrm::pickedUser() const {
  // nullopt when no row is selected, for example straight after fillList.
  if (UserName->currentIndex() < 0) return std::nullopt;
  return UserName->currentText();
}

void SecurityFrm::clearLevels() {
  // An exclusive group will not uncheck its checked button, so exclusivity is off while all three
  // are cleared.
  levels_->setExclusive(false);
  for (QRadioButton* o : {opt0, opt1, opt2}) o->setChecked(false);
  levels_->setExclusive(true);
}

void SecurityFrm::UserName_Click() {
  // Any pick enables OK; only permission mode also reads the stored level.
  cmdOk->setEnabled(true);
  if (UserMode != SetPermission) return;
  const auto user = pickedUser();
  if (!user) return;
  data::tellOnFailure([&] {
    const std::optional<int> level = users::permission(data::Conn(), *user);
    // No stored level (nullopt), or a value outside 0 to 2, leaves no option checked.
    if (level == 0)
      opt0->setChecked(true);
    else if (level == 1)
      opt1->setChecked(true);
    else if (level == 2)
      opt2->setChecked(true);
    else
      clearLevels();
  });
}

void SecurityFrm::txtUserName_Change() {
  // Emptying the box again does not disable OK.
  if (!txtUserName->text().isEmpty()) cmdOk->setEnabled(true);
}

namespace {
// The window's own words beside the described ones, each in both languages.
enum class Word { TypeName, NameTaken, NotFound };

// Each row gives the Thai text, then the English; wordsFor picks one of them by thai().
QString said(Word w) {
  static const Words<Word> rows[] = {
      {Word::TypeName, QStringLiteral("กรุณาพิมพ์ชื่อผู้ใช้"), QStringLiteral("Please type a user name")},
      {Word::NameTaken, QStringLiteral("มีผู้ใช้ชื่อนี้อยู่แล้ว"), QStringLiteral("This user name already exists")},
      {Word::NotFound, QStringLiteral("ไม่พบผู้ใช้นี้"), QStringLiteral("User not found")},
  };
  return wordsFor(rows, w, thai());
}
}  // namespace

void SecurityFrm::cmdOk_Click() {
  // Only the administrator's level changes users, passwords or levels.
  if (!levels::mayRun(levels::Action::EditAccounts)) return;
  auto& dlg = plat::dialogs();
  // By design: the questions and the success messages stay English in both languages.
  try {
    switch (UserMode) {
      case AddUser: {
        // A name of spaces only counts as empty, yet the untrimmed text is what exists and add
        // receive.
        if (txtUserName->text().trimmed().isEmpty()) {
          dlg.message(said(Word::TypeName));
          txtUserName->setFocus();
          return;
        }
        if (users::exists(data::Conn(), txtUserName->text())) {
          dlg.message(said(Word::NameTaken));
          txtUserName->setFocus();
          txtUserName->selectAll();
          return;
        }
        // The password is stored as typed; an empty one is not refused here.
        users::add(data::Conn(), txtUserName->text(), txtPassword->text());
        dlg.message(QStringLiteral("New User is Insert"));
        txtUserName->clear();
        txtPassword->clear();
        break;
      }
      case ChangePassword: {
        const auto user = pickedUser();
        if (!user) return;  // nobody picked: nothing to change
        if (dlg.askYesNo(QStringLiteral("Do you want to change password"))) {
          // n is the count of changed rows; anything other than 1 is told as not found.
          const int n = users::changePassword(data::Conn(), *user, txtPassword->text());
          dlg.message(n == 1 ? QStringLiteral("Password has Change Complete") : said(Word::NotFound));
          // The list is rebuilt through UsrList, which leaves out the administrator.
          UserName->clear();
          UsrList();
          txtPassword->clear();
        }
        break;
      }
      case DeleteUser: {
        const auto user = pickedUser();
        if (!user) return;
        if (dlg.askYesNo(QStringLiteral("Do you want to delete user"))) {
          const int n = users::remove(data::Conn(), *user);
          dlg.message(n == 1 ? QStringLiteral("User is Delete") : said(Word::NotFound));
          UserName->clear();
          UsrList();
          txtPassword->clear();
        }
        break;
      }
      case SetPermission: {
        const auto user = pickedUser();
        if (!user) return;
        // With no option checked, the level falls to PermSale.
        const int level = opt0->isChecked() ? PermAll : opt1->isChecked() ? PermMain : PermSale;
        if (users::setPermission(data::Conn(), *user, level) != 1) dlg.message(said(Word::NotFound));
        break;
      }
      default:
        break;
    }
  } catch (const std::exception& e) {
    // What was done before the failure stays; the boxes keep their text and OK stays enabled.
    dlg.message(failureText(e));
    return;
  }
  // Reached after each completed mode and after a declined question. Early returns skip it, so OK
  // stays enabled in those cases.
  cmdOk->setEnabled(false);
}

}  // namespace shell
