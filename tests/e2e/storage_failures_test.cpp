// The database's disk failing during the day, on real file systems in a mount namespace of this
// process's own: a full disk (a small tmpfs filled), a read-only folder (a read-only bind mount),
// the folder removed and put back, and the shared connection left closed by a failed reopen. A
// bill, a purchase invoice and a customer refused stay on their screens, the user is told from the
// reason table in their language what was not saved and that it can be done again, and the same
// work posts once the disk is put right, without a restart.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <cerrno>
#include <cstring>

#include "data/db.h"
#include "partners/customer_form.h"
#include "partners/record_form.h"
#include "partners/register.h"
#include "platform/clock.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/serial.h"
#include "purchase/buy_form.h"
#include "purchase/register.h"
#include "sale/main_form.h"
#include "sale/register.h"
#include "shell/admin.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "support/fake_serial.h"
#include "support/purchase_fixtures.h"
#include "support/sale_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/testenv.h"

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using shell::SettingValue;

// This process's own mount namespace, its mounts kept from the machine's: set up once, and a
// failure to set it up fails every test (the mounts below must never reach the machine).
bool privateMounts(std::string* why) {
  static std::string error = [] {
    if (unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("making / private: ") + std::strerror(errno);
    return std::string();
  }();
  *why = error;
  return error.empty();
}

struct Language {
  bool thai;
  const char* name;
};
const Language kLanguages[] = {{false, "English"}, {true, "Thai"}};

class StorageFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(privateMounts(&why)) << why;
    plat::setClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    plat::installFakeSerial(&serial);
    shell::settings() = shell::ShopSettings{};
    auto& s = shell::settings();
    s.DisplayPort = SettingValue::ofNumber(0);
    s.DrawerPort = SettingValue::ofNumber(0);
    s.PrintType = 6;  // no printing: the posting alone
    s.VatRate = 7;
    shell::session().userName = QStringLiteral("somchai");
    sale::registerForms();
    purchase::registerForms();
    partners::registerForms();
    folder = testenv::tempDir() + QStringLiteral("/shop");
    ASSERT_TRUE(QDir().mkpath(folder));
    db = folder + QStringLiteral("/Kelvantorium.db");
  }
  void TearDown() override {
    plat::FormRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    data::Conn().close();
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
      umount2(it->toLocal8Bit().constData(), MNT_DETACH);
    plat::setSerialFactory({});
    shell::settings() = shell::ShopSettings{};
    plat::setClock(QDateTime());
  }

  // The shop's database in the folder, opened as the program opens it, with goods to sell and buy.
  void openShop() {
    QFile::remove(db);
    ASSERT_TRUE(QFile::copy(testenv::templateDb(), db));
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    shell::settings().DbPath = SettingValue::ofText(db);
    data::Conn().open(db);
    salefx::addProduct("4711", "Green Tea", 10, 100);
    salefx::addLot("4711", "2024-03-03", "0001", 100);
    purchasefx::addSupplier("SUP1", "Acme", "Ann");
  }
  void mountTmpfs(const char* size) {
    ASSERT_EQ(mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, size), 0) << std::strerror(errno);
    mounts << folder;
  }
  // Fills the tmpfs to its last byte.
  void fillDisk() {
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // The last partial block too: the disk is then full to the byte.
    QFile one(folder + QStringLiteral("/filler2"));
    ASSERT_TRUE(one.open(QIODevice::WriteOnly));
    while (one.write("x", 1) == 1 && one.flush()) {
    }
  }
  void makeRoom() {
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/filler")));
    QFile::remove(folder + QStringLiteral("/filler2"));
  }
  // The folder read-only (a read-only bind mount of itself: root is not stopped by file modes).
  void readOnlyFolder() {
    const QByteArray f = folder.toLocal8Bit();
    ASSERT_EQ(mount(f.constData(), f.constData(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
    mounts << folder;
    ASSERT_EQ(mount(nullptr, f.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
  }
  void writableFolder() {
    ASSERT_EQ(umount2(folder.toLocal8Bit().constData(), 0), 0) << std::strerror(errno);
    mounts.removeLast();
  }

  // The bills and purchase lines in the file at the settings' path, read on a connection of the
  // test's own.
  int countIn(const char* table) {
    data::Db look;
    look.open(db);
    return look.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
  }

  // ---- The sale screen with one line entered, and paid for.
  sale::MainForm* saleScreen() {
    auto* f = static_cast<sale::MainForm*>(plat::FormRegistry::instance().form(QStringLiteral("MainForm")));
    if (f) f->show();
    return f;
  }
  static void enter(sale::MainForm* f, const QString& code) {
    f->txtBar->setText(code);
    int k = 13;
    f->txtBar_KeyPress(k);
  }
  static void pay(sale::MainForm* f, const QString& amount) {
    f->cmdPay_Click();
    f->txtPay->setText(amount);
    int k = 13;
    f->txtPay_KeyPress(k);
  }
  sale::MainForm* saleWithOneLine() {
    sale::MainForm* f = saleScreen();
    if (!f) return nullptr;
    enter(f, QStringLiteral("4711"));
    pay(f, QStringLiteral("10"));
    return f;
  }
  // ---- The purchase screen with one line typed.
  purchase::BuyForm* invoiceWithOneLine() {
    auto* f =
        qobject_cast<purchase::BuyForm*>(plat::FormRegistry::instance().form(QStringLiteral("BuyForm")));
    if (!f) return nullptr;
    f->show();
    f->txtDate->setText(QStringLiteral("15/03/2024"));
    dlg.answerYes();
    f->cmdClear_Click();
    f->txtSupId->setText(QStringLiteral("sup1"));
    f->ComBar->setEditText(QStringLiteral("4711"));
    f->txtQuantity->setText(QStringLiteral("12"));
    f->txtPrice->setText(QStringLiteral("6.25"));
    f->cmdUpdate_Click();
    return f;
  }
  static QString L(bool thai, const char* th, const char* en) { return QString::fromUtf8(thai ? th : en); }
  // A reason, then what to do: an English reason ends as a sentence.
  static QString then(bool thai, const QString& reason, const char* th, const char* en) {
    if (thai) return reason + QLatin1Char(' ') + QString::fromUtf8(th);
    return reason + (reason.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ")) +
           QString::fromUtf8(en);
  }
  static QString billNotPosted(bool thai, const QString& reason) {
    return L(thai, "บันทึกบิลไม่ได้ บิลนี้ยังไม่ได้บันทึก: ", "The bill was not posted: ") +
           then(thai, reason, "บิลยังอยู่บนหน้าจอ โปรดกดปุ่ม ทอนเงิน อีกครั้ง",
                "The bill stays on the screen; please finish it again.");
  }
  static QString invoiceNotSaved(bool thai, const QString& reason) {
    return L(thai, "บิลซื้อนี้ยังไม่ได้บันทึก: ", "The purchase invoice was not saved: ") +
           then(thai, reason, "บิลซื้อยังอยู่บนหน้าจอ โปรดกดเก็บข้อมูลการซื้ออีกครั้ง",
                "It stays on the screen; please commit it again.");
  }
  static QString recordNotInserted(bool thai, const QString& reason) {
    return L(thai, "ยังไม่ได้เพิ่มข้อมูลนี้: ", "The record was not inserted: ") +
           then(thai, reason, "ข้อมูลยังอยู่บนหน้าจอ โปรดกดเพิ่มอีกครั้ง",
                "It stays on the screen; please press Insert again.");
  }
  // The message boxes shown, without the questions.
  QStringList messages() const {
    QStringList out;
    for (const auto& s : dlg.shown)
      if (s.kind == plat::ScriptedDialogs::Kind::Message) out << s.text;
    return out;
  }

  // Finish, Commit and Insert refused by the file's trouble, told with reason(thai), then each
  // pressed again once fix() has put the trouble right: the same work posts.
  void refusedThenPosted(const std::function<void()>& trouble, const std::function<void()>& fix,
                         const std::function<QString(bool)>& reason) {
    for (const Language& lang : kLanguages) {
      SCOPED_TRACE(lang.name);
      shell::settings().LangThai = lang.thai;
      const int bills = countIn("Sell");
      const int bought = countIn("Buy");
      sale::MainForm* sale = saleWithOneLine();
      ASSERT_TRUE(sale);
      purchase::BuyForm* buy = invoiceWithOneLine();
      ASSERT_TRUE(buy);
      auto* customer = static_cast<partners::RecordForm*>(
          plat::FormRegistry::instance().form(QStringLiteral("CustomerForm")));
      ASSERT_TRUE(customer);
      const QString customerId = QStringLiteral("C%1").arg(lang.thai ? 2 : 1);
      customer->box("txtCusId")->setText(customerId);
      customer->box("txtComName")->setText(QStringLiteral("Beta Co."));

      ASSERT_NO_FATAL_FAILURE(trouble());
      dlg.clear();
      sale->cmdReceive_Click();
      EXPECT_EQ(dlg.texts(), QStringList{billNotPosted(lang.thai, reason(lang.thai))});
      EXPECT_EQ(sale->LineCount(), 1);
      EXPECT_TRUE(sale->cmdReceive->isEnabled());
      dlg.clear();
      dlg.answerYes();
      buy->cmdCommit_Click();
      EXPECT_EQ(messages(), QStringList{invoiceNotSaved(lang.thai, reason(lang.thai))});
      EXPECT_EQ(buy->FGrid->Rows(), 1);
      EXPECT_EQ(buy->txtSupId->text(), QStringLiteral("sup1"));
      dlg.clear();
      customer->cmdInsert_Click();
      EXPECT_EQ(dlg.texts(), QStringList{recordNotInserted(lang.thai, reason(lang.thai))});
      EXPECT_EQ(customer->box("txtCusId")->text(), customerId);
      for (const QString& text : dlg.texts()) EXPECT_FALSE(text.contains(QStringLiteral("Unable to")));

      ASSERT_NO_FATAL_FAILURE(fix());
      EXPECT_EQ(countIn("Sell"), bills);
      EXPECT_EQ(countIn("Buy"), bought);
      dlg.clear();
      sale->cmdReceive_Click();
      EXPECT_EQ(dlg.texts(), QStringList{L(lang.thai, "เริ่มใหม่", "Finish")});
      EXPECT_EQ(countIn("Sell"), bills + 1);
      EXPECT_EQ(sale->LineCount(), 0);
      dlg.clear();
      dlg.answerYes();
      buy->cmdCommit_Click();
      EXPECT_EQ(messages(), QStringList{L(lang.thai, "ระบบทำการบันทึกเรียบร้อยแล้ว", "System complete")});
      EXPECT_EQ(countIn("Buy"), bought + 1);
      dlg.clear();
      customer->cmdInsert_Click();
      EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.texts().join('\n').toStdString();
      data::Db look;
      look.open(db);
      EXPECT_EQ(
          look.scalar("SELECT CompanyName FROM Customers WHERE CustomerId = ?", {customerId}).toString(),
          QStringLiteral("Beta Co."));
      plat::FormRegistry::instance().unloadAll();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  plat::SerialLog serial;
  plat::ScriptedDialogs dlg;
  QString folder, db;
  QStringList mounts;
};

TEST_F(StorageFailures, AFullDiskKeepsTheWorkOnScreenAndItPostsOnceThereIsRoom) {
  ASSERT_NO_FATAL_FAILURE(mountTmpfs("size=1m"));
  ASSERT_NO_FATAL_FAILURE(openShop());
  refusedThenPosted([&] { fillDisk(); }, [&] { makeRoom(); },
                    [&](bool thai) {
                      return thai ? QStringLiteral("ดิสก์ที่เก็บแฟ้ม '%1' เต็ม ไม่มีที่ว่างเหลือ").arg(db)
                                  : QStringLiteral("The disk that holds '%1' is full").arg(db);
                    });
}

TEST_F(StorageFailures, AReadOnlyFolderKeepsTheWorkOnScreenAndItPostsOnceWritable) {
  ASSERT_NO_FATAL_FAILURE(openShop());
  refusedThenPosted(
      [&] { readOnlyFolder(); }, [&] { writableFolder(); },
      [&](bool thai) {
        return thai ? QStringLiteral("เขียนแฟ้ม '%1' ไม่ได้ เพราะแฟ้มหรือโฟลเดอร์ของแฟ้มนี้อ่านได้อย่างเดียว").arg(db)
                    : QStringLiteral("'%1' cannot be written: the file or its folder is read-only").arg(db);
      });
}

// The folder removed mid-day (a stick pulled) and put back: the connection still holds the removed
// file, so the next Finish writes nothing, opens the file at the path again and says so; pressed
// again, the bill posts into that file. While the folder is away, the user is told what to do.
TEST_F(StorageFailures, AFolderRemovedAndPutBackIsReachedAgainWithoutARestart) {
  ASSERT_NO_FATAL_FAILURE(openShop());
  const QString kept = testenv::tempDir() + QStringLiteral("/kept.db");
  for (const Language& lang : kLanguages) {
    SCOPED_TRACE(lang.name);
    shell::settings().LangThai = lang.thai;
    const int bills = countIn("Sell");
    QFile::remove(kept);
    ASSERT_TRUE(QFile::copy(db, kept));
    sale::MainForm* f = saleWithOneLine();
    ASSERT_TRUE(f);

    ASSERT_TRUE(QDir(folder).removeRecursively());
    dlg.clear();
    f->cmdReceive_Click();
    const QString cannot =
        lang.thai ? QStringLiteral(
                        "เปิดฐานข้อมูล '%1' ไม่ได้ จึงยังไม่ได้บันทึกข้อมูลใด โปรดนำแฟ้มฐานข้อมูล (หรือแฟ้มข้อมูลสำรอง) "
                        "กลับไปไว้ที่เดิมแล้วลองอีกครั้ง หากยังเปิดไม่ได้ โปรดปิดแล้วเปิดโปรแกรมใหม่")
                        .arg(db)
                  : QStringLiteral(
                        "The database '%1' cannot be opened, so nothing was saved. Put the database "
                        "file back in its place (or a backup copy of it), then try again; if it still "
                        "cannot be opened, restart the program.")
                        .arg(db);
    EXPECT_EQ(dlg.texts(), QStringList{billNotPosted(lang.thai, cannot)});
    EXPECT_EQ(f->LineCount(), 1);

    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(kept, db));
    dlg.clear();
    f->cmdReceive_Click();
    const QString reopened =
        lang.thai ? QStringLiteral("ฐานข้อมูล '%1' ถูกปิดหรือถูกย้ายไป และได้เปิดขึ้นใหม่แล้ว ยังไม่ได้บันทึกข้อมูลใด").arg(db)
                  : QStringLiteral(
                        "The database '%1' had been closed or moved and has now been opened again; "
                        "nothing was saved.")
                        .arg(db);
    EXPECT_EQ(dlg.texts(), QStringList{billNotPosted(lang.thai, reopened)});
    EXPECT_EQ(f->LineCount(), 1);
    EXPECT_EQ(countIn("Sell"), bills);

    dlg.clear();
    f->cmdReceive_Click();
    EXPECT_EQ(dlg.texts(), QStringList{L(lang.thai, "เริ่มใหม่", "Finish")});
    EXPECT_EQ(countIn("Sell"), bills + 1);
    EXPECT_EQ(f->LineCount(), 0);
    plat::FormRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Save Data or Load Data whose reopen failed leaves the shared connection closed: a read says so
// from the reason table in the user's language, and the next Finish opens it again.
TEST_F(StorageFailures, AConnectionLeftClosedIsToldAndOpenedAgainAtTheNextWrite) {
  ASSERT_NO_FATAL_FAILURE(openShop());
  salefx::addProduct("AB1", "Rice 5 kg", 1250, 50);
  salefx::addLot("AB1", "2024-03-01", "0001", 50);
  for (const Language& lang : kLanguages) {
    SCOPED_TRACE(lang.name);
    shell::settings().LangThai = lang.thai;
    const int bills = countIn("Sell");
    sale::MainForm* f = saleScreen();
    ASSERT_TRUE(f);
    enter(f, QStringLiteral("4711"));

    // The reopen after a backup, with the file away for a moment.
    shell::closeSharedConn();
    ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".away")));
    dlg.clear();
    shell::reopenSharedConn();
    EXPECT_EQ(dlg.texts().size(), 1);
    ASSERT_TRUE(QFile::rename(db + QStringLiteral(".away"), db));
    ASSERT_FALSE(data::Conn().isOpen());

    dlg.clear();
    enter(f, QStringLiteral("AB1"));
    EXPECT_EQ(dlg.texts(),
              QStringList{
                  lang.thai ? QStringLiteral("ฐานข้อมูล '%1' ถูกปิดอยู่ จึงไม่ได้อ่านหรือบันทึกข้อมูลใด "
                                             "ระบบจะเปิดฐานข้อมูลอีกครั้งเมื่อบันทึกครั้งต่อไป")
                                  .arg(db)
                            : QStringLiteral("The database '%1' is closed, so nothing was read or saved; it "
                                             "is opened again at the next save.")
                                  .arg(db)});
    EXPECT_EQ(f->LineCount(), 1);

    pay(f, QStringLiteral("10"));
    dlg.clear();
    f->cmdReceive_Click();
    ASSERT_EQ(dlg.texts().size(), 1);
    EXPECT_TRUE(dlg.texts().front().contains(lang.thai ? QStringLiteral("ได้เปิดขึ้นใหม่แล้ว")
                                                       : QStringLiteral("has now been opened again")))
        << dlg.texts().front().toStdString();
    EXPECT_TRUE(data::Conn().isOpen());
    dlg.clear();
    f->cmdReceive_Click();
    EXPECT_EQ(dlg.texts(), QStringList{L(lang.thai, "เริ่มใหม่", "Finish")});
    EXPECT_EQ(countIn("Sell"), bills + 1);
    plat::FormRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
