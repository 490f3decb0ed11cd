// Passwords, the user table and the user accounts window.
#include "shell/security.h"

#include <QMdiSubWindow>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/dialogs.h"
#include "shell/mainwindow.h"
#include "shell/register.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

using shell::PasswordMatch;
using shell::SecurityFrm;
using namespace shelltest;

namespace {

// Checks the shape of hashPassword output, then uses one table to show how matchPassword sorts
// stored values into a hash match, a legacy plain-text match, or no match.
TEST(Passwords, HashesVerifyAndLegacyTextIsRecognised) {
  const QString h = shell::hashPassword(QStringLiteral("admin"));
  EXPECT_TRUE(shell::isPasswordHash(h));
  EXPECT_TRUE(h.startsWith(QLatin1String("$argon2id$")));
  // Hashing the same password twice gives different strings, so each hash carries its own salt.
  // Stored hashes can only be checked through matchPassword, never by comparing strings.
  EXPECT_NE(h, shell::hashPassword(QStringLiteral("admin")));  // salted

  struct Case {
    QVariant stored;
    QString typed;
    PasswordMatch want;
  };
  // A non-ASCII password must hash and verify the same way as an ASCII one.
  const QString thai = shell::hashPassword(QStringLiteral("รหัส"));
  // Each case is the stored column value, the typed text and the expected result. The stored value
  // is a QVariant so that SQL NULL and an invalid value can be given. Plain legacy text must match
  // exactly, case included, and reports YesLegacyPlain rather than Yes. A stored empty string
  // matches an empty entry, but a null string or an invalid variant never does. A value that
  // starts like a hash but is malformed is not treated as plain text.
  const Case cases[] = {
      {h, QStringLiteral("admin"), PasswordMatch::Yes},
      {h, QStringLiteral("Admin"), PasswordMatch::No},
      {h, QString(), PasswordMatch::No},
      {thai, QStringLiteral("รหัส"), PasswordMatch::Yes},
      {QStringLiteral("pw"), QStringLiteral("pw"), PasswordMatch::YesLegacyPlain},
      {QStringLiteral("pw"), QStringLiteral("PW"), PasswordMatch::No},
      {QStringLiteral(""), QStringLiteral(""), PasswordMatch::YesLegacyPlain},
      {QVariant(QMetaType(QMetaType::QString)), QString(), PasswordMatch::No},  // NULL never matches
      {QVariant(), QStringLiteral(""), PasswordMatch::No},
      // A hash string typed as the password is no way in.
      {h, h, PasswordMatch::No},
      {QStringLiteral("$argon2id$broken"), QStringLiteral("$argon2id$broken"), PasswordMatch::No},
  };
  // The streamed pair names the failing case, because a table loop would otherwise report only the
  // line.
  for (const Case& c : cases)
    EXPECT_EQ(shell::matchPassword(c.stored, c.typed), c.want)
        << c.stored.toString().toStdString() << " / " << c.typed.toStdString();
}

// Fixture that adds two rows to the database DbTest prepares: a lower-case "admin" holding a hash
// at level 1, and "bob" holding plain legacy text at level 2. The "Admin" row read by later tests
// is not inserted here, so it must come from the database DbTest sets up.
class UsersTest : public testenv::DbTest {
 protected:
  void SetUp() override {
    testenv::DbTest::SetUp();
    insertUser(data::Conn(), QStringLiteral("admin"), shell::hashPassword(QStringLiteral("x")), 1);
    insertUser(data::Conn(), QStringLiteral("bob"), QStringLiteral("plain"), 2);
  }
};

// Admin must be stored as a hash of "admin" at level 0. The name here differs in case from the
// fixture's "admin", which has level 1.
TEST_F(UsersTest, TheShippedAdministratorLogsInWithTheDocumentedPassword) {
  const QVariant stored = storedPassword(data::Conn(), QStringLiteral("Admin"));
  EXPECT_TRUE(shell::isPasswordHash(stored.toString()));
  EXPECT_EQ(shell::matchPassword(stored, QStringLiteral("admin")), PasswordMatch::Yes);
  EXPECT_EQ(shell::users::permission(data::Conn(), QStringLiteral("Admin")), 0);
}

// names(db, true) lists all three users, with "Admin" before "admin", so the order separates names
// that differ only in case. names(db, false) leaves out just the exact spelling "Admin".
TEST_F(UsersTest, ListsAreInNameOrderAndOnlyTheExactAdminIsLeftOut) {
  auto& db = data::Conn();
  EXPECT_EQ(shell::users::names(db, true), (QStringList{"Admin", "admin", "bob"}));
  EXPECT_EQ(shell::users::names(db, false), (QStringList{"admin", "bob"}));
}

TEST_F(UsersTest, AddStoresAHashAtLevelTwoAndRefusesEmptyAndDuplicateNames) {
  auto& db = data::Conn();
  // The apostrophe in the password must survive the round trip to the table. A new user always
  // gets level 2.
  ASSERT_TRUE(shell::users::add(db, QStringLiteral("carol"), QStringLiteral("c'pw")));
  EXPECT_EQ(shell::users::permission(db, QStringLiteral("carol")), 2);
  EXPECT_EQ(shell::matchPassword(storedPassword(db, QStringLiteral("carol")), QStringLiteral("c'pw")),
            PasswordMatch::Yes);

  const int before = userCount(db);
  // An empty or whitespace-only name returns false and inserts nothing. The count taken before
  // shows that no row was written.
  EXPECT_FALSE(shell::users::add(db, QString(), QStringLiteral("x")));
  EXPECT_FALSE(shell::users::add(db, QStringLiteral("   "), QStringLiteral("x")));
  EXPECT_EQ(userCount(db), before);
  // A duplicate name does not return false. It raises data::DbError, whose text carries the UNIQUE
  // constraint message, and the count check after the catch shows no row was added.
  try {
    shell::users::add(db, QStringLiteral("bob"), QStringLiteral("y"));
    ADD_FAILURE() << "a second bob was accepted";
  } catch (const data::DbError& e) {
    EXPECT_TRUE(e.text().contains(QLatin1String("UNIQUE"))) << e.text().toStdString();
  }
  EXPECT_EQ(userCount(db), before);
}

// These calls return the number of rows they change. Admin can change its password (1 row), but
// remove and setPermission both return 0, and its level stays 0.
TEST_F(UsersTest, AdminCanChangeItsPasswordButIsNeverDeletedNorMoved) {
  auto& db = data::Conn();
  EXPECT_EQ(shell::users::changePassword(db, QStringLiteral("Admin"), QStringLiteral("new")), 1);
  EXPECT_EQ(shell::matchPassword(storedPassword(db, QStringLiteral("Admin")), QStringLiteral("new")),
            PasswordMatch::Yes);
  EXPECT_EQ(shell::users::remove(db, QStringLiteral("Admin")), 0);
  EXPECT_EQ(shell::users::setPermission(db, QStringLiteral("Admin"), 2), 0);
  EXPECT_EQ(shell::users::permission(db, QStringLiteral("Admin")), 0);
  // The lower-case "admin" is another user.
  EXPECT_EQ(shell::users::setPermission(db, QStringLiteral("admin"), 0), 1);
  EXPECT_EQ(shell::users::remove(db, QStringLiteral("admin")), 1);
  // Unknown names change 0 rows and raise no error.
  EXPECT_EQ(shell::users::remove(db, QStringLiteral("nobody")), 0);
  EXPECT_EQ(shell::users::changePassword(db, QStringLiteral("nobody"), QStringLiteral("x")), 0);
}

// A login against a plain-text row succeeds at the row's level and rewrites the password as a
// hash. The second login finds a hash, and because hashes are salted, an unchanged stored string
// proves nothing was written again.
TEST_F(UsersTest, LoginUpgradesAPlainTextRowToAHashOnce) {
  auto& db = data::Conn();
  auto check = shell::checkLogin(db, QStringLiteral("bob"), QStringLiteral("plain"));
  EXPECT_EQ(check.outcome, shell::LoginCheck::Outcome::Succeeded);
  EXPECT_EQ(check.level, 2);
  const QString stored = storedPassword(db, QStringLiteral("bob")).toString();
  EXPECT_TRUE(shell::isPasswordHash(stored));
  EXPECT_EQ(shell::checkLogin(db, QStringLiteral("bob"), QStringLiteral("plain")).outcome,
            shell::LoginCheck::Outcome::Succeeded);
  EXPECT_EQ(storedPassword(db, QStringLiteral("bob")).toString(), stored);  // not rewritten again
  // The old text typed as the hash itself is no way in.
  EXPECT_EQ(shell::checkLogin(db, QStringLiteral("bob"), stored).outcome,
            shell::LoginCheck::Outcome::WrongPassword);
}

// ---- the window ----

class SecurityFrmTest : public UsersTest {
 protected:
  // The session gets PermAll before the form loads. "odd" sits at level 7, outside the three
  // levels the option buttons offer. Form_Load is called directly because the form is never shown.
  void SetUp() override {
    UsersTest::SetUp();
    shell::session().permission = shell::PermAll;
    insertUser(data::Conn(), QStringLiteral("odd"), shell::hashPassword(QStringLiteral("o")), 7);
    frm = std::make_unique<SecurityFrm>();
    frm->Form_Load();
  }
  // The form is destroyed first, then the session is reset, then the database is torn down.
  void TearDown() override {
    frm.reset();
    shell::session() = shell::Session{};
    UsersTest::TearDown();
  }
  QStringList listed() const {
    QStringList out;
    for (int i = 0; i < frm->UserName->count(); ++i) out << frm->UserName->itemText(i);
    return out;
  }
  // setCurrentIndex alone does not run the form's handler, so UserName_Click is called by hand. A
  // failing ASSERT here leaves only this helper, not the test.
  void pick(const QString& name) {
    const int i = frm->UserName->findText(name);
    ASSERT_GE(i, 0) << name.toStdString();
    frm->UserName->setCurrentIndex(i);
    frm->UserName_Click();
  }
  // Returns an empty optional when no row has that name, as the delete test relies on.
  std::optional<int> level(const QString& name) { return shell::users::permission(data::Conn(), name); }

  // dlg records every message in shown and answers the yes/no questions primed by answerYes. It is
  // declared before frm, so frm is destroyed first.
  plat::ScriptedDialogs dlg;
  std::unique_ptr<SecurityFrm> frm;
};

TEST_F(SecurityFrmTest, EachModeShowsItsControlsAndItsList) {
  // Load: permission mode, nothing picked, no level, OK enabled.
  EXPECT_EQ(frm->UserMode, SecurityFrm::SetPermission);
  EXPECT_EQ(listed(), (QStringList{"admin", "bob", "odd"}));
  EXPECT_EQ(frm->UserName->currentIndex(), -1);
  EXPECT_TRUE(frm->cmdOk->isEnabled());
  EXPECT_FALSE(frm->opt0->isChecked() || frm->opt1->isChecked() || frm->opt2->isChecked());
  EXPECT_EQ(frm->windowTitle(), QStringLiteral("Security"));

  struct Case {
    void (SecurityFrm::*command)();
    int mode;
    bool list, name, password, passwordLabel, levels;
    QStringList users;
  };
  const QStringList noAdmin{"admin", "bob", "odd"};
  // Each case gives a command as a member-function pointer, the UserMode it must set, which
  // controls must be visible, and the expected list. Change-password lists "Admin"; delete and
  // permission leave it out.
  const Case cases[] = {
      {&SecurityFrm::Mchpass_Click, 2, true, false, true, true, false, {"Admin", "admin", "bob", "odd"}},
      {&SecurityFrm::Madd_Click, 1, false, true, true, true, false, {"Admin", "admin", "bob", "odd"}},
      {&SecurityFrm::Mdeluser_Click, 3, true, false, false, false, false, noAdmin},
      {&SecurityFrm::MPer_Click, 4, true, false, false, false, true, noAdmin},
  };
  // The order matters: Madd_Click runs right after Mchpass_Click, so the list it keeps unchanged
  // still includes "Admin".
  for (const Case& c : cases) {
    (frm.get()->*c.command)();
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(frm->UserMode, c.mode);
    // The form is never shown, so isVisible would be false for every widget. isHidden tests only
    // the widget's own flag.
    EXPECT_EQ(!frm->UserName->isHidden(), c.list);
    EXPECT_EQ(!frm->txtUserName->isHidden(), c.name);
    EXPECT_EQ(!frm->txtPassword->isHidden(), c.password);
    EXPECT_EQ(!frm->LblP->isHidden(), c.passwordLabel);
    EXPECT_EQ(!frm->FrPer->isHidden(), c.levels);
    EXPECT_FALSE(frm->LblU->isHidden());
    EXPECT_FALSE(frm->cmdOk->isHidden());
    EXPECT_EQ(listed(), c.users);  // add mode does not refill: the list stays as it was
  }
}

// opt0 is checked first to show that adding ignores the chosen level and always stores 2.
TEST_F(SecurityFrmTest, AddGivesLevelTwoEmptiesTheBoxesAndDisablesOk) {
  frm->opt0->setChecked(true);
  frm->Madd_Click();
  frm->txtUserName->setText(QStringLiteral("carol"));
  frm->txtPassword->setText(QStringLiteral("secret"));
  frm->cmdOk_Click();
  EXPECT_EQ(dlg.texts(), QStringList{"New User is Insert"});
  EXPECT_EQ(level(QStringLiteral("carol")), 2);
  EXPECT_EQ(
      shell::matchPassword(storedPassword(data::Conn(), QStringLiteral("carol")), QStringLiteral("secret")),
      PasswordMatch::Yes);
  EXPECT_TRUE(frm->txtUserName->text().isEmpty());
  EXPECT_TRUE(frm->txtPassword->text().isEmpty());
  EXPECT_FALSE(frm->cmdOk->isEnabled());
  // Typing a name enables OK again.
  QTest::keyClicks(frm->txtUserName, QStringLiteral("d"));
  EXPECT_TRUE(frm->cmdOk->isEnabled());
}

// Pressing OK with a password but no name writes nothing and shows some message other than the
// success text.
TEST_F(SecurityFrmTest, AddRefusesAnEmptyNameAndAnExistingOneInTheUsersLanguage) {
  const int before = userCount(data::Conn());
  frm->Madd_Click();
  frm->txtPassword->setText(QStringLiteral("pw"));
  frm->cmdOk_Click();
  EXPECT_EQ(userCount(data::Conn()), before);
  EXPECT_NE(dlg.lastMessage(), QStringLiteral("New User is Insert"));
  EXPECT_FALSE(dlg.lastMessage().isEmpty());

  // The same existing name is refused in both languages with the form's own text, and the refusal
  // leaves the boxes and OK as they were.
  for (const bool thai : {false, true}) {
    shell::settings().LangThai = thai;
    dlg.clear();
    frm->txtUserName->setText(QStringLiteral("bob"));
    frm->cmdOk_Click();
    EXPECT_EQ(dlg.texts(), QStringList{thai ? QStringLiteral("มีผู้ใช้ชื่อนี้อยู่แล้ว")
                                            : QStringLiteral("This user name already exists")});
    EXPECT_EQ(userCount(data::Conn()), before);
    // Both boxes keep their text and OK stays enabled.
    EXPECT_EQ(frm->txtUserName->text(), QStringLiteral("bob"));
    EXPECT_EQ(frm->txtPassword->text(), QStringLiteral("pw"));
    EXPECT_TRUE(frm->cmdOk->isEnabled());
  }
  // Switches back to English so the remaining checks expect the English success text.
  shell::settings().LangThai = false;
  // Names are told apart exactly: "Bob" is another user.
  frm->txtUserName->setText(QStringLiteral("Bob"));
  frm->cmdOk_Click();
  EXPECT_EQ(dlg.lastMessage(), QStringLiteral("New User is Insert"));
  EXPECT_EQ(userCount(data::Conn()), before + 1);
}

// After a confirmed change, the list is refilled without "Admin", the password box is emptied and
// OK is disabled. Only choosing the change-password command again lists "Admin" once more.
TEST_F(SecurityFrmTest, ChangePasswordOfAdminThenTheListLosesAdminUntilChosenAgain) {
  frm->Mchpass_Click();
  pick(QStringLiteral("Admin"));
  frm->txtPassword->setText(QStringLiteral("n3w"));
  // Primes the answer to the confirmation question that cmdOk_Click asks next.
  dlg.answerYes(true);
  frm->cmdOk_Click();
  EXPECT_EQ(dlg.texts(), (QStringList{"Do you want to change password", "Password has Change Complete"}));
  EXPECT_EQ(shell::checkLogin(data::Conn(), QStringLiteral("Admin"), QStringLiteral("n3w")).outcome,
            shell::LoginCheck::Outcome::Succeeded);
  EXPECT_EQ(listed(), (QStringList{"admin", "bob", "odd"}));
  EXPECT_TRUE(frm->txtPassword->text().isEmpty());
  EXPECT_FALSE(frm->cmdOk->isEnabled());
  frm->Mchpass_Click();
  EXPECT_TRUE(listed().contains(QStringLiteral("Admin")));
}

// With no user picked, OK shows nothing, not even the question. Answering No writes nothing but
// still disables OK.
TEST_F(SecurityFrmTest, NoWritesNothingAndNoUserPickedDoesNothing) {
  const QVariant bobBefore = storedPassword(data::Conn(), QStringLiteral("bob"));
  frm->Mchpass_Click();
  frm->txtPassword->setText(QStringLiteral("zzz"));
  frm->cmdOk_Click();  // nobody picked
  EXPECT_TRUE(dlg.shown.empty());

  pick(QStringLiteral("bob"));
  dlg.answerYes(false);
  frm->cmdOk_Click();
  EXPECT_EQ(dlg.texts(), QStringList{"Do you want to change password"});
  EXPECT_EQ(storedPassword(data::Conn(), QStringLiteral("bob")), bobBefore);
  EXPECT_FALSE(frm->cmdOk->isEnabled());

  dlg.clear();
  frm->Mdeluser_Click();
  // OK was disabled by the earlier step, so it is enabled by hand to reach the nobody-picked path.
  frm->cmdOk->setEnabled(true);
  frm->cmdOk_Click();  // nobody picked
  EXPECT_TRUE(dlg.shown.empty());
  pick(QStringLiteral("bob"));
  dlg.answerYes(false);
  frm->cmdOk_Click();
  EXPECT_EQ(level(QStringLiteral("bob")), 2);

  dlg.clear();
  frm->MPer_Click();
  frm->cmdOk->setEnabled(true);
  frm->opt0->setChecked(true);
  // With an empty name, no level is written and no message appears, even though opt0 is checked.
  frm->cmdOk_Click();  // nobody picked: no level is written for an empty name
  EXPECT_TRUE(dlg.shown.empty());
  EXPECT_EQ(level(QStringLiteral("bob")), 2);
}

// The success text appears only when the delete really removes a row. The refilled list then drops
// the user.
TEST_F(SecurityFrmTest, DeleteRemovesThePickedUserAndSuccessNeedsTheRowToBeThere) {
  frm->Mdeluser_Click();
  pick(QStringLiteral("bob"));
  dlg.answerYes(true);
  frm->cmdOk_Click();
  EXPECT_EQ(dlg.texts(), (QStringList{"Do you want to delete user", "User is Delete"}));
  EXPECT_FALSE(level(QStringLiteral("bob")).has_value());
  EXPECT_EQ(listed(), (QStringList{"admin", "odd"}));

  // Someone else removed the user meanwhile: no success text.
  dlg.clear();
  pick(QStringLiteral("odd"));
  // Removed straight through SQL after it was picked, just as another window could do.
  data::Conn().exec(QStringLiteral("DELETE FROM Security WHERE UserName = 'odd'"));
  dlg.answerYes(true);
  frm->cmdOk_Click();
  EXPECT_FALSE(dlg.texts().contains(QStringLiteral("User is Delete")));
  // Two messages appear, the confirmation and a refusal, and neither is the success text.
  EXPECT_EQ(dlg.shown.size(), 2u);
}

TEST_F(SecurityFrmTest, PermissionShowsAndSetsThePickedUsersLevel) {
  // The form opens in permission mode, so picking a user checks the option for its stored level.
  pick(QStringLiteral("bob"));
  EXPECT_TRUE(frm->opt2->isChecked());
  frm->opt1->setChecked(true);
  frm->cmdOk_Click();
  EXPECT_TRUE(dlg.shown.empty());  // no message on success
  EXPECT_EQ(level(QStringLiteral("bob")), 1);
  EXPECT_FALSE(frm->cmdOk->isEnabled());

  pick(QStringLiteral("bob"));
  EXPECT_TRUE(frm->opt1->isChecked());
  pick(QStringLiteral("admin"));
  EXPECT_TRUE(frm->opt1->isChecked());
  // Level 7 checks none of the three options, and OK with none checked stores level 2.
  pick(QStringLiteral("odd"));  // level 7: none of the three
  EXPECT_FALSE(frm->opt0->isChecked() || frm->opt1->isChecked() || frm->opt2->isChecked());
  frm->cmdOk_Click();  // none selected writes level 2
  EXPECT_EQ(level(QStringLiteral("odd")), 2);
}

// Only the administrator's level changes users: a window reached at another level writes nothing
// in any mode, whatever is answered.
TEST_F(SecurityFrmTest, NoLevelButTheAdministratorsChangesAUser) {
  // Reads every column of every row in name order, so any write, even a password rehash, changes
  // the snapshot.
  const auto rows = [] {
    QStringList out;
    data::Conn().forEachRow(
        QStringLiteral("SELECT UserName, Password, Permission FROM Security ORDER BY 1"), {},
        [&out](const data::RowView& r) { out << r.text(0) + '|' + r.text(1) + '|' + r.text(2); });
    return out;
  };
  const QStringList before = rows();
  // Levels 1, 2 and 7 are not the administrator's. Each pass tries all four commands, answering
  // Yes, and the table must not change.
  for (int lv : {1, 2, 7}) {
    SCOPED_TRACE(lv);
    shell::session().permission = lv;
    frm->MPer_Click();
    pick(QStringLiteral("bob"));
    frm->opt0->setChecked(true);
    frm->cmdOk_Click();
    frm->Mchpass_Click();
    pick(QStringLiteral("Admin"));
    frm->txtPassword->setText(QStringLiteral("mine now"));
    dlg.answerYes(true);
    frm->cmdOk_Click();
    frm->Mdeluser_Click();
    pick(QStringLiteral("bob"));
    dlg.answerYes(true);
    frm->cmdOk_Click();
    frm->Madd_Click();
    frm->txtUserName->setText(QStringLiteral("carol"));
    frm->cmdOk_Click();
    EXPECT_TRUE(rows() == before) << rows().join(", ").toStdString();
  }
}

// The window's own words beside the described English ones: a name left empty, and a user another
// window removed after it was listed, for each command that acts on the picked user.
TEST_F(SecurityFrmTest, ItsOwnRefusalsAreInTheUsersLanguage) {
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* english;
    const char* thai;
  };
  // Inserts "gone", opens the given mode, picks the user, deletes the row behind the form's back,
  // then confirms. Because the row is inserted again each time, the case can run in both
  // languages.
  const auto removedMeanwhile = [this](void (SecurityFrm::*mode)()) {
    insertUser(data::Conn(), QStringLiteral("gone"), shell::hashPassword(QStringLiteral("g")), 2);
    (frm.get()->*mode)();
    pick(QStringLiteral("gone"));
    data::Conn().exec(QStringLiteral("DELETE FROM Security WHERE UserName = 'gone'"));
    dlg.answerYes(true);
    frm->cmdOk_Click();
  };
  // The empty-name case types only spaces, so the name counts as empty once trimmed.
  const Case cases[] = {
      {"an empty name",
       [this] {
         frm->Madd_Click();
         frm->txtUserName->setText(QStringLiteral("  "));
         frm->cmdOk_Click();
       },
       "Please type a user name", "กรุณาพิมพ์ชื่อผู้ใช้"},
      {"a password for a removed user", [&] { removedMeanwhile(&SecurityFrm::Mchpass_Click); },
       "User not found", "ไม่พบผู้ใช้นี้"},
      {"deleting a removed user", [&] { removedMeanwhile(&SecurityFrm::Mdeluser_Click); }, "User not found",
       "ไม่พบผู้ใช้นี้"},
      {"a level for a removed user", [&] { removedMeanwhile(&SecurityFrm::MPer_Click); }, "User not found",
       "ไม่พบผู้ใช้นี้"},
  };
  for (const bool thai : {false, true}) {
    shell::settings().LangThai = thai;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (thai ? " (Thai)" : " (English)"));
      dlg.clear();
      c.act();
      EXPECT_EQ(dlg.lastMessage(), QString::fromUtf8(thai ? c.thai : c.english));
    }
  }
  shell::settings().LangThai = false;
}

// Runs without the fixture, so it opens its own database and resets settings and session. Captions
// follow Thai, but the success message stays in English.
TEST(SecurityFrmThai, CaptionsFollowTheLanguageAndMessagesStayEnglish) {
  testenv::openFreshDb();
  shell::settings() = shell::ShopSettings{};
  shell::settings().LangThai = true;
  shell::session().permission = shell::PermAll;
  plat::ScriptedDialogs dlg;
  {
    // The scope destroys the form before the session and settings are reset and the connection is
    // closed.
    SecurityFrm frm;
    frm.Form_Load();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("ความปลอดภัย"));
    EXPECT_EQ(frm.Mchpass->text(), QStringLiteral("เปลี่ยนรหัสผ่าน"));
    EXPECT_EQ(frm.opt2->text(), QStringLiteral("ระดับ 2 : ใช้งานได้เฉพาะหน้าจอขาย"));
    EXPECT_EQ(frm.cmdOk->text(), QStringLiteral("ตกลง"));
    frm.Madd_Click();
    frm.txtUserName->setText(QStringLiteral("สมชาย"));
    frm.cmdOk_Click();
    EXPECT_EQ(dlg.texts(), QStringList{"New User is Insert"});
  }
  shell::session() = shell::Session{};
  shell::settings() = shell::ShopSettings{};
  data::Conn().close();
}

TEST(SecurityFrmInMainWindow, OpensAsAFixedChildAtTheTopLeftAndEachOpeningStartsAfresh) {
  testenv::freshInstallation();
  shell::settings() = shell::ShopSettings{};
  QString e;
  // readSettings18 fills the settings and reports any failure through e.
  ASSERT_TRUE(shell::readSettings18(shell::settings(), &e)) << e.toStdString();
  // Level 0, the administrator's level held by the "Admin" row.
  shell::session().permission = 0;
  shell::registerForms();
  plat::ScriptedDialogs dlg;
  {
    shell::MHarvelmoquin w;
    ASSERT_TRUE(w.MDIForm_Load(&e)) << e.toStdString();
    w.show();
    w.menuItem(QStringLiteral("MeSecurity"))->trigger();
    auto* frm =
        qobject_cast<SecurityFrm*>(plat::FormRegistry::instance().loaded(QStringLiteral("SecurityFrm")));
    ASSERT_NE(frm, nullptr);
    // The form is hosted in a QMdiSubWindow at the top left, with no minimise or maximise buttons
    // and a fixed size.
    auto* sub = qobject_cast<QMdiSubWindow*>(frm->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    // The form is switched to add mode and unloaded; opening it again from the toolbar must give
    // permission mode, so no state carries over.
    frm->Madd_Click();
    plat::FormRegistry::instance().unload(QStringLiteral("SecurityFrm"));
    // Processes pending events so the unloaded form is gone before it is opened again.
    testenv::pump();
    w.toolbarButton(QStringLiteral("bsecurity"))->trigger();
    frm = qobject_cast<SecurityFrm*>(plat::FormRegistry::instance().loaded(QStringLiteral("SecurityFrm")));
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(frm->UserMode, SecurityFrm::SetPermission);
    EXPECT_TRUE(dlg.shown.empty());
    // All forms are unloaded while the main window still exists.
    plat::FormRegistry::instance().unloadAll();
  }
  testenv::pump();
  data::Conn().close();
  shell::settings() = shell::ShopSettings{};
}

}  // namespace
