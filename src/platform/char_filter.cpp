#include "platform/char_filter.h"

namespace plat {

QValidator::State CharFilter::check(const QString& text, const QString& allowed, TextShape shape) {
  const bool number = shape == TextShape::Number || shape == TextShape::SignedNumber;
  int points = 0;
  int digits = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!allowed.contains(c)) return Invalid;
    if (!number) continue;
    if (c == '-' && shape == TextShape::SignedNumber) {
      if (i > 0) return Invalid;
    } else if (c != '.') {
      ++digits;
    } else if (points++ > 0) {
      return Invalid;
    }
  }
  return number && digits == 0 ? Intermediate : Acceptable;
}

QValidator::State CharFilter::validate(QString& input, int&) const { return check(input, allowed_, shape_); }

void filterChars(QLineEdit* box, const QString& allowed, TextShape shape) {
  box->setValidator(new CharFilter(allowed, box, shape));
}

bool keyPasses(int keyAscii, const QString& allowed) {
  if (keyAscii <= 26) return true;
  return allowed.contains(QChar(keyAscii));
}

}  // namespace plat
