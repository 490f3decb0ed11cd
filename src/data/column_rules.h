#pragma once
// What the program stores in each column of its tables: the kind of value, the longest text and
// whether it may be empty (NULL). The boxes that edit a column take no longer text, and a file to
// be restored holds no other value.
#include <QString>
#include <QVector>

namespace data {

enum class ValueKind {
  Text,     // a text (typeof 'text')
  Real,     // a money amount or quantity (typeof 'real')
  Integer,  // a whole number (typeof 'integer')
  Number,   // a whole number or a fraction, or the empty text of an untouched box
};

struct ColumnRule {
  QString table, column;
  ValueKind kind;
  int longest;    // the most characters of a text; 0 for numbers
  bool nullable;  // NULL is stored where the program leaves the column out or binds nothing
};

// Every column of every table of the program.
const QVector<ColumnRule>& columnRules();
// The rule of table.column (names compared without regard to case); nullptr when there is none.
const ColumnRule* columnRule(const QString& table, const QString& column);
// The longest text table.column holds (a box editing it takes no more); 0 for a number column.
int longestText(const QString& table, const QString& column);

}  // namespace data
