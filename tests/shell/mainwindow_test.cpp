// The main window: menus, toolbars, permission levels, status bar and what each item opens.
#include "shell/mainwindow.h"

#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

using shell::MHarvelmoquin;
using namespace shelltest;

namespace {

// Toolbar n's own click procedure for key, as its button runs it.
void clickToolbar(shell::MHarvelmoquin& w, int n, const QString& key) {
  // Lets a test run any toolbar's click procedure directly, without going through its button, so a
  // disabled or hidden button cannot stop the call; any n other than 1 to 5 reaches Toolbar6, so
  // callers pass only 1 to 6.
  switch (n) {
    case 1:
      return w.Toolbar1_ButtonClick(key);
    case 2:
      return w.Toolbar2_ButtonClick(key);
    case 3:
      return w.Toolbar3_ButtonClick(key);
    case 4:
      return w.Toolbar4_ButtonClick(key);
    case 5:
      return w.Toolbar5_ButtonClick(key);
    default:
      return w.Toolbar6_ButtonClick(key);
  }
}

// Every form the main window can open; SetUpTestSuite registers each name as a fake once for the
// whole suite, so a form left off this list would not be a fake in these tests.
const QStringList kForms = {"OptionF",     "Frmkb",        "LoadData",   "BackupData",   "MainForm",
                            "SellForm",    "BuyForm",      "StockF",     "StockValue",   "AddF",
                            "BuyReport",   "BuyDayReport", "MoBuyForm",  "YrBuyReport",  "DayReport",
                            "BillF",       "MoReport",     "YearReport", "EmpReport",    "AnalyzeForm",
                            "SecurityFrm", "CustomerForm", "CusRep",     "SupplierForm", "SupRep"};

// Builds a QSet from a list so expectations compare membership, not order; the long level-two list
// and the design list go through it.
QSet<QString> set(const QStringList& l) { return QSet<QString>(l.begin(), l.end()); }

// Each test starts from a fixed clock, default settings and session, a fresh installation and
// emptied fake-form records; open() then plays the login and loads the window.
class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerFakes(kForms); }
  void SetUp() override {
    // The fixed moment of 5 March 2024, 14:07:09 is what the status-bar tests read back as "5
    // <March> 2024" and "02:07:09" with the locale's PM text.
    plat::setClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    shell::settings() = shell::ShopSettings{};
    shell::session() = shell::Session{};
    // The installation is laid down after the in-memory settings are reset, so open() reads its
    // values from the installation's settings file.
    testenv::freshInstallation();
    FakeForm::loads().clear();
    FakeForm::failing().clear();
    FakeForm::failingUnload().clear();
  }
  // Order matters here: failing unloads are cleared first so teardown's own unloadAll cannot fail
  // on a form a test marked, and forms are unloaded before the window is destroyed and the
  // connection closed.
  void TearDown() override {
    FakeForm::failingUnload().clear();
    plat::FormRegistry::instance().unloadAll();
    w.reset();
    // Pending events are processed before the connection closes and the clock and settings are
    // reset for the next test.
    testenv::pump();
    data::Conn().close();
    plat::setClock(QDateTime());
    shell::settings() = shell::ShopSettings{};
  }
  // Read, change one field, write back: only the language changes in the settings file and every
  // other stored value is kept.
  void setLanguage(bool thai) {
    QString e;
    shell::ShopSettings s;
    ASSERT_TRUE(shell::readSettings26(s, &e)) << e.toStdString();
    s.LangThai = thai;
    ASSERT_TRUE(shell::writeSettings(s, &e)) << e.toStdString();
  }
  // What the login leaves behind, then the main window's load.
  void open(int level, bool thai = false, const QString& user = QStringLiteral("Admin")) {
    setLanguage(thai);
    QString e;
    ASSERT_TRUE(shell::readSettings18(shell::settings(), &e)) << e.toStdString();
    shell::session().userName = user;
    shell::session().permission = level;
    w = std::make_unique<MHarvelmoquin>();
    ASSERT_TRUE(w->MDIForm_Load(&e)) << e.toStdString();
  }
  // True while the registry holds a loaded form of that name; it says nothing about whether the
  // form is visible.
  bool opened(const QString& form) const { return plat::FormRegistry::instance().loaded(form) != nullptr; }

  // Tests read dlg.shown and dlg.texts() to see which messages the window put up.
  plat::ScriptedDialogs dlg;
  std::unique_ptr<MHarvelmoquin> w;
};

// Menus disabled after PerMisSet, by level; every other menu is enabled.
QSet<QString> disabledAt(int level) {
  // All eight top-level menus; the default case, level 3 and above, disables every one of them.
  const QStringList design = {"MeFile",     "MeProcess", "MEStock",      "MRep",
                              "MeSecurity", "MeAddUser", "MePermission", "MPerson"};
  // Each level disables a superset of the level before: 0 turns off only AddUser and Permission, 1
  // adds File and Security, 2 adds Person, the Stock menu and several sell and buy items.
  switch (level) {
    case 0:
      return {"MeAddUser", "MePermission"};
    case 1:
      return {"MeFile", "MeSecurity", "MeAddUser", "MePermission"};
    case 2:
      return set({"MeFile", "MeSecurity", "MeAddUser", "MePermission", "MPerson", "MSellYear", "MoSellMonth",
                  "MBuy", "MDoBuy", "MSellDay", "Madd", "MAnalyze", "MEmpSale", "MEStock"});
    default:
      return set(design);
  }
}

// Constructs a window without loading it and runs only PerMisSet, so the menus and toolbars seen
// come from the level and language alone.
TEST_F(MainWindowTest, PermissionLevelsSetMenusAndShowOneToolbar) {
  // Items that must stay invisible at every level; their enabled state is checked only through
  // menuEnabled, not through the action itself.
  const QSet<QString> hidden = {"MPortSet", "MeUse", "MProductValue", "MaDay", "MeAddUser", "MePermission"};
  for (bool thai : {false, true}) {
    for (int level : {0, 1, 2, 3}) {
      SCOPED_TRACE(QStringLiteral("level %1 %2").arg(level).arg(thai ? "Thai" : "English").toStdString());
      shell::settings().LangThai = thai;
      shell::session().permission = level;
      MHarvelmoquin m;
      m.PerMisSet();
      // Levels 0 to 2 show toolbar level+1 in English and three higher in Thai, e.g. level 1 in
      // Thai gives 1+1+3 = 5; level 3 gives 0, which no toolbar number matches.
      const int want = level > 2 ? 0 : level + 1 + (thai ? 3 : 0);
      EXPECT_EQ(m.shownToolbar(), want);
      // Exactly one toolbar is visible for levels 0 to 2, and none at level 3 since n never equals
      // 0.
      for (int n = 1; n <= 6; ++n) EXPECT_EQ(m.toolbar(n)->isHidden(), n != want) << "Toolbar" << n;
      const QSet<QString> off = disabledAt(level);
      for (const QString& name : m.menuNames()) {
        // menuEnabled is the window's own record; visible items must also have a QAction whose
        // enabled state agrees with it.
        EXPECT_EQ(m.menuEnabled(name), !off.contains(name)) << name.toStdString();
        if (!hidden.contains(name)) {
          EXPECT_EQ(m.menuItem(name)->isEnabled(), !off.contains(name)) << name.toStdString();
        }
        EXPECT_EQ(m.menuItem(name)->isVisible(), !hidden.contains(name)) << name.toStdString();
      }
    }
  }
}

TEST_F(MainWindowTest, ToolbarsHoldTheNineKeyedButtonsAndActOnTheirSets) {
  const QStringList keys = {"bsetting",   "bsell",      "bbuy",      "bstock", "bproduct",
                            "bcustomers", "bsuppliers", "bsecurity", "bexit"};
  // Captions are compared exactly, including the spaces padding two of them.
  const QStringList thai = {"กำหนดค่า",         "ขาย",    "ซื้อ", "เช็คสินค้า", "สินค้า", "    ลูกค้า    ",
                            "      ผู้ค้า      ", "ปลอดภัย", "ออก"};
  const QStringList english = {"Setting",   "Sell",      "Buy",      "Stock", "Product",
                               "Customers", "Suppliers", "Security", "Exit"};
  const QHash<QString, QString> target = {
      {"bsetting", "OptionF"},        {"bsell", "MainForm"},       {"bbuy", "BuyForm"},
      {"bstock", "StockF"},           {"bproduct", "AddF"},        {"bcustomers", "CustomerForm"},
      {"bsuppliers", "SupplierForm"}, {"bsecurity", "SecurityFrm"}};
  // Indexed by (n - 1) % 3: toolbars 1 and 4 act on all nine keys, 2 and 5 on seven without
  // setting and security, 3 and 6 only on sell, stock and exit; e.g. Toolbar5 uses index 1.
  const QSet<QString> acts[3] = {set(keys),
                                 {"bsell", "bbuy", "bstock", "bproduct", "bcustomers", "bsuppliers", "bexit"},
                                 {"bsell", "bstock", "bexit"}};
  // Level 0 in English shows Toolbar1, so only its buttons can be enabled here.
  open(0);
  for (int n = 1; n <= 6; ++n) {
    QStringList shownKeys, captions;
    for (QAction* a : w->toolbar(n)->actions()) {
      shownKeys << a->data().toString();
      captions << a->text();
    }
    EXPECT_EQ(shownKeys, keys) << "Toolbar" << n;
    // Toolbars 1 to 3 carry English captions and 4 to 6 Thai, matching the three-higher offset for
    // Thai.
    EXPECT_EQ(captions, n <= 3 ? english : thai) << "Toolbar" << n;
    const QSet<QString>& mine = acts[(n - 1) % 3];
    for (const QString& key : keys) {
      SCOPED_TRACE(QStringLiteral("Toolbar%1 %2").arg(n).arg(key).toStdString());
      // toolbarActs is static and depends only on the toolbar number and key, never on the level.
      EXPECT_EQ(MHarvelmoquin::toolbarActs(n, key), mine.contains(key));
      // Only the toolbar the level shows (Toolbar1 for level 0 in English) has buttons enabled.
      EXPECT_EQ(w->toolbarButton(key, n)->isEnabled(), n == 1 && mine.contains(key));
      // Exit is skipped in the loop because it would unload the window; it is tried once at the
      // end.
      if (key == QLatin1String("bexit")) continue;
      // Unloading before each click makes opened() reflect this click alone.
      plat::FormRegistry::instance().unloadAll();
      clickToolbar(*w, n, key);
      EXPECT_EQ(opened(target.value(key)), mine.contains(key));
    }
  }
  EXPECT_FALSE(w->isUnloaded());
  // Toolbar6 is hidden at level 0, yet its click procedure acts on bexit and unloads the window.
  w->Toolbar6_ButtonClick(QStringLiteral("bexit"));
  EXPECT_TRUE(w->isUnloaded());
}

TEST_F(MainWindowTest, LevelTwoSellsListsBillsAndReachesTheStockListOnlyFromItsToolbar) {
  open(2);
  EXPECT_EQ(w->shownToolbar(), 3);
  // The stock item does nothing because MEStock is disabled at level 2.
  w->menuItem(QStringLiteral("MEKelvantorium"))->trigger();  // its Stock menu is disabled
  EXPECT_FALSE(opened("StockF"));
  // Toolbar3, the one level 2 shows, acts on bstock, so the same window opens from there.
  w->toolbarButton(QStringLiteral("bstock"))->trigger();
  EXPECT_TRUE(opened("StockF"));
  // Toolbar3 does not act on bbuy, so neither its button nor its click procedure opens BuyForm.
  w->toolbarButton(QStringLiteral("bbuy"))->trigger();
  w->Toolbar3_ButtonClick(QStringLiteral("bbuy"));
  EXPECT_FALSE(opened("BuyForm"));
  // MBill and MeCashier are not in the level-two disabled set, so both open their windows.
  w->menuItem(QStringLiteral("MBill"))->trigger();
  EXPECT_TRUE(opened("BillF"));
  w->menuItem(QStringLiteral("MeCashier"))->trigger();
  EXPECT_TRUE(opened("MainForm"));
  // Exit sits in the disabled File menu.
  w->menuItem(QStringLiteral("MeExit"))->trigger();
  EXPECT_FALSE(w->isUnloaded());
}

// A hidden toolbar's button, however it is pressed, and a click procedure of any toolbar open
// only what the user's level may; no menu offers to show another toolbar.
TEST_F(MainWindowTest, TheUsersLevelDecidesWhatAnyToolbarOpens) {
  // Each entry is "<toolbar> <key>"; refused entries must leave their window closed and opens
  // entries must open it.
  struct Case {
    int level;
    bool thai;
    QStringList refused;  // "Toolbar<n> <key>" whose window must stay closed
    QStringList opens;
  };
  // E.g. level 2 in English shows Toolbar3, so "3 bsell" opens, while "1 bsetting" stays closed
  // even though Toolbar1 acts on bsetting; at level 3 no toolbar is shown and nothing opens.
  const Case cases[] = {
      {2,
       false,
       {"4 bsecurity", "1 bsetting", "4 bsetting", "2 bbuy", "5 bproduct", "1 bcustomers"},
       {"3 bsell", "3 bstock"}},
      {2, true, {"1 bsecurity", "4 bsetting", "5 bsuppliers"}, {"6 bstock"}},
      {1, false, {"1 bsecurity", "4 bsetting"}, {"2 bproduct", "2 bbuy"}},
      {3, false, {"1 bsecurity", "2 bsell", "3 bstock"}, {}},
  };
  const QHash<QString, QString> target = {
      {"bsetting", "OptionF"},        {"bsell", "MainForm"},       {"bbuy", "BuyForm"},
      {"bstock", "StockF"},           {"bproduct", "AddF"},        {"bcustomers", "CustomerForm"},
      {"bsuppliers", "SupplierForm"}, {"bsecurity", "SecurityFrm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("level %1 %2").arg(c.level).arg(c.thai ? "Thai" : "English").toStdString());
    open(c.level, c.thai);
    // A null popup menu means there is no context menu offering to show or hide a toolbar.
    EXPECT_EQ(w->createPopupMenu(), nullptr);
    const int shown = w->shownToolbar();
    for (const QString& k : c.refused + c.opens) {
      // "4 bsecurity" splits into toolbar 4 and key "bsecurity".
      const int n = k.section(' ', 0, 0).toInt();
      const QString key = k.section(' ', 1);
      SCOPED_TRACE(k.toStdString());
      plat::FormRegistry::instance().unloadAll();
      QAction* b = w->toolbarButton(key, n);
      // A button is enabled only on the shown toolbar and only for a key that toolbar acts on.
      EXPECT_EQ(b->isEnabled(), n == shown && MHarvelmoquin::toolbarActs(n, key));
      b->trigger();
      // The button route and the click-procedure route must give the same answer for each entry.
      EXPECT_EQ(opened(target.value(key)), c.opens.contains(k));
      plat::FormRegistry::instance().unloadAll();
      // The click procedure itself, as a button that were enabled would run it.
      clickToolbar(*w, n, key);
      EXPECT_EQ(opened(target.value(key)), c.opens.contains(k));
    }
    plat::FormRegistry::instance().unloadAll();
    // Forms are unloaded before the window is destroyed, and the next case's open() builds a fresh
    // window.
    w.reset();
  }
}

TEST_F(MainWindowTest, LevelOneInThaiShowsToolbarFiveWithoutSettingOrSecurity) {
  open(1, true);
  // Level 1 in Thai gives 1+1+3 = 5.
  EXPECT_EQ(w->shownToolbar(), 5);
  // Toolbar5 acts on neither setting nor security, so these two clicks open nothing.
  w->Toolbar5_ButtonClick(QStringLiteral("bsetting"));
  w->Toolbar5_ButtonClick(QStringLiteral("bsecurity"));
  w->menuItem(QStringLiteral("Setting"))->trigger();  // File is disabled at level 1
  EXPECT_FALSE(opened("OptionF"));
  EXPECT_FALSE(opened("SecurityFrm"));
  // Toolbar5 does act on bproduct, so AddF opens.
  w->Toolbar5_ButtonClick(QStringLiteral("bproduct"));
  EXPECT_TRUE(opened("AddF"));
}

TEST_F(MainWindowTest, EveryMenuItemOpensItsWindowOnceAndReusesIt) {
  const QList<QPair<QString, QString>> items = {{"Setting", "OptionF"},
                                                {"Msettingkb", "Frmkb"},
                                                {"MLoadDat", "LoadData"},
                                                {"MSaveDat", "BackupData"},
                                                {"MeCashier", "MainForm"},
                                                {"MDoBuy", "BuyForm"},
                                                {"MEKelvantorium", "StockF"},
                                                {"Madd", "AddF"},
                                                {"MBuyDay", "BuyReport"},
                                                {"MBuyDate", "BuyDayReport"},
                                                {"MBuyMonth", "MoBuyForm"},
                                                {"MBuyYear", "YrBuyReport"},
                                                {"MBill", "BillF"},
                                                {"MSellDay", "DayReport"},
                                                {"MoSellMonth", "MoReport"},
                                                {"MSellYear", "YearReport"},
                                                {"MEmpSale", "EmpReport"},
                                                {"MAnalyze", "AnalyzeForm"},
                                                {"MeSecurity", "SecurityFrm"},
                                                {"MCusDat", "CustomerForm"},
                                                {"MCusRep", "CusRep"},
                                                {"MSupDat", "SupplierForm"},
                                                {"MSupRep", "SupRep"}};
  open(0);
  for (const auto& [item, form] : items) {
    SCOPED_TRACE(item.toStdString());
    // The first trigger loads the form; the second must hand back the same object, leaving the
    // load count at 1.
    w->menuItem(item)->trigger();
    plat::Form* first = plat::FormRegistry::instance().loaded(form);
    ASSERT_NE(first, nullptr);
    w->menuItem(item)->trigger();
    EXPECT_EQ(plat::FormRegistry::instance().loaded(form), first);
    EXPECT_EQ(FakeForm::loads().value(form), 1);
    // Unloading and clearing the counts between items makes each item start from nothing loaded.
    plat::FormRegistry::instance().unloadAll();
    FakeForm::loads().clear();
    testenv::pump();
  }
  // The hidden "cashier" item hides the sale screen and shows the touch picker.
  w->MeUse_Click();
  EXPECT_TRUE(opened("SellForm"));
  ASSERT_TRUE(opened("MainForm"));
  EXPECT_FALSE(plat::FormRegistry::instance().loaded("MainForm")->isVisible());
  // No message is shown along the way.
  EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(MainWindowTest, ShortcutKeysActOnlyWhereTheirMenusAreEnabled) {
  struct Key {
    QString item;
    QKeySequence seq;
  };
  const Key keys[] = {{"Setting", Qt::Key_F1},    {"MeCashier", Qt::Key_F2},
                      {"MDoBuy", Qt::Key_F3},     {"MEKelvantorium", Qt::Key_F4},
                      {"Madd", Qt::Key_F5},       {"MBill", Qt::Key_F6},
                      {"MCusDat", Qt::Key_F7},    {"MSupDat", Qt::Key_F8},
                      {"Msettingkb", Qt::Key_F9}, {"MAnalyze", Qt::Key_F11},
                      {"MeExit", Qt::Key_F12},    {"MProductValue", QKeySequence(Qt::CTRL | Qt::Key_A)}};
  open(2);
  // Every shortcut is attached to its item even at level 2, where some of those items are
  // disabled.
  for (const Key& k : keys) EXPECT_EQ(w->menuItem(k.item)->shortcut(), k.seq) << k.item.toStdString();

  w->show();
  w->activateWindow();
  // Shortcuts are sent as real key presses, so the window must be shown and active first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QTest::keyClick(w.get(), Qt::Key_F4);  // Stock menu disabled at level 2
  QTest::keyClick(w.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w.get(), Qt::Key_F7);  // Person menu disabled
  // F12 is MeExit, which sits in the File menu that is disabled at level 2, so the window stays
  // loaded.
  QTest::keyClick(w.get(), Qt::Key_F12);
  EXPECT_FALSE(opened("StockF"));
  EXPECT_FALSE(opened("StockValue"));
  EXPECT_FALSE(opened("CustomerForm"));
  EXPECT_FALSE(w->isUnloaded());
  // F6 is MBill, which is enabled at level 2.
  QTest::keyClick(w.get(), Qt::Key_F6);
  EXPECT_TRUE(opened("BillF"));
}

TEST_F(MainWindowTest, HiddenProductValueKeepsCtrlAWhileTheStockMenuIsEnabled) {
  // The Stock menu is enabled at level 1.
  open(1);
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  // The item is invisible, yet Ctrl+A still opens its form, exactly once.
  EXPECT_FALSE(w->menuItem(QStringLiteral("MProductValue"))->isVisible());
  QTest::keyClick(w.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(opened("StockValue"));
  EXPECT_EQ(FakeForm::loads().value("StockValue"), 1);
}

TEST_F(MainWindowTest, StatusBarTitleAndCaptionsInEnglish) {
  open(0, false, QStringLiteral("bob"));
  // The title joins a fixed text with the shop name from the settings file.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Zelkor Quorvanel Shop - Shop Name"));
  EXPECT_EQ(w->panelText(1), QStringLiteral("Shop Name"));
  // Day 5, the system locale's name for month 3, and the year; 14:07:09 appears as 02:07:09
  // followed by the locale's PM text in upper case.
  EXPECT_EQ(w->panelText(2), QStringLiteral("  Date : 5 ") + QLocale::system().monthName(3) + " 2024");
  EXPECT_EQ(w->panelText(3), QStringLiteral("Time Login: 02:07:09 ") + QLocale::system().pmText().toUpper());
  EXPECT_EQ(w->panelText(4), QStringLiteral("Employee : bob"));
  EXPECT_EQ(w->menuItem("MeFile")->text(), QStringLiteral("&File"));
  // The caption is compared exactly as spelled.
  EXPECT_EQ(w->menuItem("MBuyYear")->text(), QStringLiteral("Year Datail"));

  QStringList top;
  // The menu bar's top-level order, by object name.
  for (QAction* a : w->menuBar()->actions()) top << a->objectName();
  EXPECT_EQ(top, (QStringList{"MeFile", "MeProcess", "MEStock", "MRep", "MeSecurity", "MeAddUser",
                              "MePermission", "MPerson"}));
  QStringList sell;
  for (QAction* a : w->menuItem("MSell")->menu()->actions()) sell << a->objectName();
  EXPECT_EQ(sell, (QStringList{"MaDay", "MBill", "MSellDay", "MoSellMonth", "MSellYear", "MEmpSale"}));
  EXPECT_EQ(w->menuItem("MeSecurity")->menu(), nullptr);  // a command on the menu bar
  // Loading does not show the window and opens no child window.
  EXPECT_FALSE(w->isVisible());                           // nothing opens at start
  EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ThaiStatusBarAndMenusWhileHiddenItemsKeepEnglish) {
  open(0, true);
  // Only the label prefix is compared; the date after it is not checked here.
  EXPECT_EQ(w->panelText(2).left(11), QStringLiteral("  วันที่ : "));
  EXPECT_TRUE(w->panelText(3).startsWith(QStringLiteral("เวลาเข้างาน : 02:07:09")));
  EXPECT_EQ(w->panelText(4), QStringLiteral("พนักงานขาย : Admin"));
  // MPortSet, MeUse, MaDay, MeAddUser and MePermission are the items kept invisible at every
  // level, and they keep their English captions in Thai.
  const QList<QPair<QString, QString>> captions = {{"MeFile", "&ทั่วไป"},
                                                   {"MBill", "สรุป/ยกเลิกบิล"},
                                                   {"MeSecurity", "ความปลอดภัย"},
                                                   {"MEStock", "&คลังสินค้า"},
                                                   {"MPerson", "บุคคล"},
                                                   {"MEmpSale", "รายงานขายของพนักงาน"},
                                                   {"MPortSet", "Port Setting"},
                                                   {"MeUse", "cashier"},
                                                   {"MaDay", "All Product detail"},
                                                   {"MeAddUser", "&AddUser"},
                                                   {"MePermission", "&Permission"}};
  for (const auto& [item, text] : captions) EXPECT_EQ(w->menuItem(item)->text(), text) << item.toStdString();
  // The submenu's title carries the same Thai text as its action.
  EXPECT_EQ(w->menuItem("MeFile")->menu()->title(), QStringLiteral("&ทั่วไป"));
}

TEST_F(MainWindowTest, AToolbarFailureShowsItsMessageAndTheSaleItemIgnoresOne) {
  open(0);
  // Opening either of these forms now fails.
  FakeForm::failing() = {"CustomerForm", "MainForm"};
  w->Toolbar1_ButtonClick(QStringLiteral("bcustomers"));
  // The message shown is the same wording whichever form failed.
  EXPECT_EQ(dlg.texts(), QStringList{"Open duplicate sell window"});
  plat::FormRegistry::instance().unloadAll();

  // The language is read when the click runs, so Toolbar2, an English toolbar, also reports in
  // Thai; Toolbar2 and Toolbar4 give two different Thai texts.
  shell::settings().LangThai = true;
  dlg.clear();
  w->Toolbar2_ButtonClick(QStringLiteral("bcustomers"));
  plat::FormRegistry::instance().unloadAll();
  w->Toolbar4_ButtonClick(QStringLiteral("bcustomers"));
  plat::FormRegistry::instance().unloadAll();
  EXPECT_EQ(dlg.texts(), (QStringList{"เปิดหน้าขายซ้ำ", "เปิดหน้าต่างขายซ้ำ"}));

  dlg.clear();
  // The sale item with MainForm failing must neither throw nor show a message.
  EXPECT_NO_THROW(w->menuItem(QStringLiteral("MeCashier"))->trigger());
  EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(MainWindowTest, StockResetItemRunsTheResetProcedure) {
  open(0);
  int runs = 0;
  // The reset hook is static, so it is cleared again before the test ends and cannot reach another
  // test.
  MHarvelmoquin::setStockReset([&runs] { ++runs; });
  w->menuItem(QStringLiteral("MReset"))->trigger();
  MHarvelmoquin::setStockReset(nullptr);
  // With no hook set the item does nothing, so runs stays at 1.
  w->menuItem(QStringLiteral("MReset"))->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(MainWindowTest, UnloadClosesTheChildWindowsBeforeWritingTheSettings) {
  open(0);
  w->menuItem(QStringLiteral("MBill"))->trigger();
  ASSERT_TRUE(opened("BillF"));
  // current() points at this window while it is loaded.
  EXPECT_EQ(MHarvelmoquin::current(), w.get());
  w->menuItem(QStringLiteral("MeExit"))->trigger();
  EXPECT_TRUE(w->isUnloaded());
  // Exit unloads the open child windows and hides the main window.
  EXPECT_FALSE(opened("BillF"));
  EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindowTest, AChildWindowWhoseUnloadFailsIsReportedAndTheSettingsAreStillWritten) {
  open(0);
  // The change lives only in memory; reading the file after exit shows whether the settings were
  // written.
  shell::settings().ComAddress = QStringLiteral("changed while running");
  w->menuItem(QStringLiteral("MBill"))->trigger();
  w->menuItem(QStringLiteral("MCusRep"))->trigger();
  // Only BillF fails to unload; CusRep must still be unloaded.
  FakeForm::failingUnload() = {"BillF"};
  w->menuItem(QStringLiteral("MeExit"))->trigger();
  EXPECT_TRUE(w->isUnloaded());
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(opened("BillF"));
  EXPECT_FALSE(opened("CusRep"));
  // The failed unload gives exactly one message, and the settings are written anyway.
  EXPECT_EQ(dlg.texts(), QStringList{"Error: unload failed"});
  shell::ShopSettings back;
  QString e;
  ASSERT_TRUE(shell::readSettings26(back, &e)) << e.toStdString();
  EXPECT_EQ(back.ComAddress, QStringLiteral("changed while running"));
}

}  // namespace
