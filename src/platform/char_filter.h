#pragma once
// Boxes that take only some characters: a typed character outside the set is dropped, and a pasted
// text with any character outside the set is refused whole, so it never becomes another number.
// A number box also refuses a second "." (and a "-" but at the start of a signed one) and counts as
// filled only once it holds a digit. A refused paste is told, a dropped key is not: the user sees
// what a key does, but a paste may carry anything from anywhere.
#include <QLineEdit>
#include <QValidator>

namespace plat {

// What a filtered box's whole text must be, beyond being made of the allowed characters.
enum class TextShape {
  Any,           // any mix of them, the empty text included
  Number,        // at most one "."; every other allowed character is a digit, and a whole number has one
  SignedNumber,  // a Number after one optional "-" at the start (a price may be below zero)
};

class CharFilter : public QValidator {
 public:
  CharFilter(QString allowed, QObject* parent, TextShape shape = TextShape::Any)
      : QValidator(parent), allowed_(std::move(allowed)), shape_(shape) {}
  State validate(QString& input, int& pos) const override;

  // The filter's verdict on text without a box: Invalid (refused), Intermediate (a number box's
  // text without a digit yet) or Acceptable.
  static State check(const QString& text, const QString& allowed, TextShape shape);

 private:
  QString allowed_;
  TextShape shape_;
};

// A box's name in both languages, as the word on a refused paste names it.
struct BoxName {
  QString english;
  QString thai;
};

// Gives box a filter of the characters in allowed. A paste the filter refuses, by any of its roads
// (Ctrl+V, Shift+Insert, the right-click Paste, a middle-click paste, a drop), is told naming the box
// in the program's language, the box keeping its text, selected; a typed key it drops stays silent.
void filterChars(QLineEdit* box, const QString& allowed, TextShape shape, const BoxName& name);

// Whether box's last paste was refused and its text has not changed since: a window that stores
// the box refuses rather than store the text the paste was meant to replace.
bool pasteRefused(const QLineEdit* box);
// Forgets box's refused paste, for a window that gives the box a new text (which may be the same).
void forgetRefusedPaste(QLineEdit* box);

// Whether a typed character code passes a box's key procedure: control codes up to 26 (Backspace,
// Enter) always, other characters only when they are in allowed.
bool keyPasses(int keyAscii, const QString& allowed);

}  // namespace plat
