// The print dialog of a sale's invoice under a window manager, keys typed as a cashier types them:
// a letter held with Alt, Ctrl or Meta (a mnemonic the dialog does not have, say Alt+R of the
// Properties it no longer shows) changes no printer, while a plain letter and the arrows still
// choose one; the invoice goes to the printer the dialog shows. The PDF is read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/dialogs.h"
#include "platform/print_surface_qt.h"
#include "print/invoice.h"
#include "shell/settings.h"
#include "support/desktop.h"
#include "support/pdf_words.h"
#include "support/print_fixtures.h"
#include "support/print_to.h"
#include "support/testenv.h"

namespace {

using testenv::xdotool;

class PrintDialogKeys : public testenv::DbTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "needs an X display with a window manager, and xdotool";
    if (const QString why = testenv::noPrintServer(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    DbTest::SetUp();
    printfix::shopSettings();
    plat::setDialogs(nullptr);  // the program's own dialog
    plat::forgetDialogPrinter();
  }
  void TearDown() override {
    plat::forgetDialogPrinter();
    shell::settings() = shell::ShopSettings{};
    DbTest::TearDown();
  }
};

TEST_F(PrintDialogKeys, ALetterHeldWithAModifierNeverChangesThePrinter) {
  ASSERT_TRUE(plat::installedPrinterNames().contains(QStringLiteral("ReportPrinter")));
  struct Seen {
    bool opened = false;
    QString focus;
    QStringList afterModified;  // "<keys>: <printer>" after each modified letter
    QString afterPlainR, afterUp;
  } seen;
  const QStringList modified = {"alt+r", "alt+o", "alt+b", "ctrl+r", "ctrl+o", "super+r", "super+o"};
  QTimer::singleShot(0, [&] {
    QWidget* dlg = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          dlg = QApplication::activeModalWidget();
          return dlg && dlg->isActiveWindow();
        },
        10000);
    // A check that failed half-way leaves no dialog open behind it.
    struct Close {
      QWidget*& dlg;
      ~Close() {
        if (auto* d = qobject_cast<QDialog*>(dlg); d && d->isVisible()) d->reject();
      }
    } close{dlg};
    auto* printers = dlg ? dlg->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
    if (!printers) {
      dlg = QApplication::activeModalWidget();
      return;
    }
    seen.opened = true;
    testenv::pump(300);
    seen.focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    for (const QString& keys : modified) {
      xdotool({QStringLiteral("key"), keys});
      seen.afterModified << keys + QStringLiteral(": ") + printers->currentText();
    }
    // A plain letter picks the first printer it starts, and the arrow moves back.
    xdotool({QStringLiteral("key"), QStringLiteral("r")});
    seen.afterPlainR = printers->currentText();
    xdotool({QStringLiteral("key"), QStringLiteral("Up")});
    seen.afterUp = printers->currentText();
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});  // Print
  });
  const QSet<QString> before = printfix::pdfsNow();
  print::SaleDocument sale = printfix::sampleSale();
  sale.billNo = 400000000 + QDateTime::currentMSecsSinceEpoch() % 99999999;
  print::printInvoice(sale, print::InvoiceKind::A4);

  ASSERT_TRUE(seen.opened) << "no print dialog became active";
  EXPECT_EQ(seen.focus, QStringLiteral("printers"));
  QStringList want;
  for (const QString& keys : modified) want << keys + QStringLiteral(": BillPrinter");
  EXPECT_EQ(seen.afterModified, want);
  EXPECT_EQ(seen.afterPlainR, QStringLiteral("ReportPrinter"));
  EXPECT_EQ(seen.afterUp, QStringLiteral("BillPrinter"));
  // The invoice went to the printer the dialog showed.
  EXPECT_EQ(plat::currentPrinter(), QStringLiteral("BillPrinter"));
  QString text;
  const QString pdf =
      printfix::waitForPdf(before, print::billNoText(sale.billNo), QStringLiteral("1,354.50"), &text);
  ASSERT_FALSE(pdf.isEmpty());
  printfix::checkNoOverlap(pdf);
}

}  // namespace
