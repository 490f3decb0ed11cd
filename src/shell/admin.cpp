/*
 * Provides the shell's database administration helpers: it closes and reopens the shared
 * connection around the file windows, keeps a scoped busy cursor, and runs a stock reset guarded
 * by permission and confirmation.
 */
#include "shell/admin.h"

#include <QApplication>

#include "platform/dialogs.h"
#include "shell/lang.h"
#include "shell/levels.h"
#include "shell/settings.h"
#include "shell/stock_reset.h"

namespace shell {

void closeSharedConn() { data::Conn().close(); }

// DbPath is read at call time, so a path changed while the connection was closed is the one
// opened.
void reopenSharedConn() {
  QString error;
  if (!data::Conn().tryOpen(settings().DbPath.toText(), &error))
    plat::dialogs().message(
        L(QStringLiteral("เปิดฐานข้อมูลไม่ได้: "), QStringLiteral("The database cannot be opened: ")) + error, {},
        plat::Icon::Critical);
}

// The cursor is shown at once by processing the pending events.
WaitingCursor::WaitingCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  repaint();
}

WaitingCursor::~WaitingCursor() { QApplication::restoreOverrideCursor(); }

// User input is excluded, so keys and clicks wait in the queue while the windows repaint.
void WaitingCursor::repaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void runStockReset() {
  // The permission check comes before the question, so a user who may not run the reset is never
  // asked.
  if (!levels::mayRun(levels::Action::StockReset)) return;
  const QString question =
      L(QStringLiteral("ระบบจะทำการลบข้อมูลการซื้อ และปรับจำนวนสินค้าทุกรายการ = 0 โปรดยันยืนการปรับปรุงข้อมูล "),
        QStringLiteral("System Will Delete Buy Data And Update Qty = 0 Please Confirm to Update Data "));
  if (!plat::dialogs().askYesNo(question)) return;
  try {
    resetStock(data::Conn());
  } catch (const data::DbError& e) {
    plat::dialogs().message(L(QStringLiteral("ปรับจำนวนสินค้าไม่ได้ ไม่มีข้อมูลใดถูกเปลี่ยน: "),
                              QStringLiteral("The stock was not reset; nothing was changed: ")) +
                                e.text(),
                            {}, plat::Icon::Critical);
  }
}

}  // namespace shell
