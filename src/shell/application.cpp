/*
 * Sets up the application object: its name, its translated Qt texts, and a busy cursor while a
 * database wait lasts. notify reports an exception escaping any event handler instead of letting
 * it propagate further.
 */
#include "shell/application.h"

#include "data/db.h"
#include "platform/dialogs.h"
#include "platform/qt_texts.h"
#include "shell/lang.h"

namespace shell {

PosApplication::PosApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Quorvanel"));
  installQtTexts();
  // A till waiting for another shows the busy cursor until its statement or bill is through.
  data::setWaitNotice([](bool waiting) {
    if (waiting)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
}

void installQtTexts() {
  plat::installQtTexts([] { return thai(); });
}

void reportUncaught(const QString& what) {
  plat::dialogs().message(L(QStringLiteral("เกิดข้อผิดพลาด: ") + what, QStringLiteral("Error: ") + what), {},
                          plat::Icon::Critical);
}

// A DbError gives its own text, and any other exception gives what(), decoded from the local 8-bit
// encoding.
QString failureText(const std::exception& e) {
  if (const auto* db = dynamic_cast<const data::DbError*>(&e)) return db->text();
  return QString::fromLocal8Bit(e.what());
}

// The exception is reported, and the event is then treated as not handled.
bool PosApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    reportUncaught(failureText(e));
  }
  return false;
}

}  // namespace shell
