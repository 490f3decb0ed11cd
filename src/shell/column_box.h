#pragma once
// A box that edits a column of the shop's tables takes no longer text than the column holds
// (data::columnRules), and a stored value longer than that is never cut without the user told.
#include <QLineEdit>
#include <QString>

namespace shell {

// Sets box's longest text to what table.column holds, and remembers the column for showStored.
void fitBoxToColumn(QLineEdit* box, const QString& table, const QString& column);

// Puts a stored value into box. A value longer than the box takes is shown cut to its first
// characters, and the user is told which column, how many characters are shown and that a save
// keeps only those; false then.
bool showStored(QLineEdit* box, const QString& value);

}  // namespace shell
