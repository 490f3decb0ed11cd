/*
 * Limits a line edit to its column's longest text and remembers that column, so that showStored
 * can warn when a stored value is cut.
 */
#include "shell/column_box.h"

#include "data/column_rules.h"
#include "platform/dialogs.h"
#include "shell/lang.h"

namespace shell {

namespace {
// These are the property keys under which fitBoxToColumn records the column for showStored.
const char kTable[] = "posColumnTable";
const char kColumn[] = "posColumn";
}  // namespace

void fitBoxToColumn(QLineEdit* box, const QString& table, const QString& column) {
  const int longest = data::longestText(table, column);
  // A column with no known length leaves the box's limit and properties untouched.
  if (longest <= 0) return;
  box->setMaxLength(longest);
  box->setProperty(kTable, table);
  box->setProperty(kColumn, column);
}

bool showStored(QLineEdit* box, const QString& value) {
  box->setText(value);
  // QLineEdit cuts the text to maxLength. For example, with a limit of 10, a 14-character value
  // shows 10 characters and the message says 10.
  if (value.size() <= box->maxLength()) return true;
  const QString table = box->property(kTable).toString();
  const QString column = box->property(kColumn).toString();
  plat::dialogs().message(
      L(QStringLiteral("ค่าในช่องข้อมูล %1 ของตาราง %2 ยาวเกินกว่าที่ช่องนี้รับได้ จึงแสดงเพียง %3 ตัวอักษรแรก "
                       "และเมื่อบันทึกจะเก็บไว้เพียง %3 ตัวอักษรนี้"),
        QStringLiteral("The value in column %1 of table %2 is longer than this box takes: only its first %3 "
                       "characters are shown, and a save keeps only those."))
          .arg(column, table)
          .arg(box->maxLength()),
      {}, plat::Icon::Warning);
  return false;
}

}  // namespace shell
