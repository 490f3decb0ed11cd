#include "support/pdf_words.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

namespace printfix {

bool isThaiMark(QChar c) {
  const char16_t u = c.unicode();
  return u == 0x0E31 || (u >= 0x0E34 && u <= 0x0E3A) || (u >= 0x0E47 && u <= 0x0E4E) ||
         (u >= 0xF700 && u <= 0xF71A);
}
bool isThai(QChar c) { return (c.unicode() >= 0x0E01 && c.unicode() <= 0x0E5B) || isThaiMark(c); }

namespace {

// pdftotext gives a Thai mark a box as wide as its advance in the font, though the mark is drawn
// over its letter and takes no room of its own; where it breaks a word at a mark (or at a change of
// font after one) the pieces overlap by a few hundredths to tenths of a point, or touch with less
// than a point between them. Texts the program places apart are a blank apart (2 points at the
// least), so such a piece is joined to the word it belongs to.
constexpr double kMarkOverhang = 0.5;
constexpr double kMarkGap = 1.0;

std::vector<Word> joinThaiPieces(const std::vector<Word>& words) {
  std::vector<Word> joined;
  for (const Word& w : words) {
    if (!joined.empty() && !w.text.isEmpty()) {
      Word& before = joined.back();
      const double overlap = before.xMax - w.xMin;
      const bool atThai =
          (!before.text.isEmpty() && isThai(before.text.back())) || isThaiMark(w.text.front());
      // A piece of marks alone, read back apart from the letters it stands over.
      const bool marksOnly = std::all_of(w.text.begin(), w.text.end(), isThaiMark);
      const bool over =
          marksOnly && w.xMin >= before.xMin - kMarkOverhang && w.xMax <= before.xMax + kMarkOverhang;
      if (atThai && ((overlap > -kMarkGap && overlap < kMarkOverhang) || over)) {
        before.text += w.text;
        before.xMax = std::max(before.xMax, w.xMax);
        before.yMin = std::min(before.yMin, w.yMin);
        before.yMax = std::max(before.yMax, w.yMax);
        continue;
      }
    }
    joined.push_back(w);
  }
  return joined;
}

}  // namespace

std::vector<std::vector<Word>> pdfLines(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<std::vector<Word>> lines;
  static const QRegularExpression line(QStringLiteral("<line[^>]*>(.*?)</line>"),
                                       QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto l = line.globalMatch(html); l.hasNext();) {
    std::vector<Word> words;
    const QString body = l.next().captured(1);
    for (auto w = word.globalMatch(body); w.hasNext();) {
      const auto m = w.next();
      words.push_back({m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble(),
                       m.captured(4).toDouble(), m.captured(5)});
    }
    lines.push_back(joinThaiPieces(words));
  }
  return lines;
}

std::vector<Word> checkNoOverlap(const QString& pdf) {
  std::vector<Word> all;
  for (const auto& words : pdfLines(pdf)) {
    for (size_t i = 0; i < words.size(); ++i) {
      all.push_back(words[i]);
      for (size_t j = i + 1; j < words.size(); ++j) {
        EXPECT_FALSE(words[i].xMax > words[j].xMin + 0.01 && words[j].xMax > words[i].xMin + 0.01)
            << words[i].text.toStdString() << " [" << words[i].xMin << ", " << words[i].xMax << "] overlaps "
            << words[j].text.toStdString() << " [" << words[j].xMin << ", " << words[j].xMax << "] in "
            << pdf.toStdString();
      }
    }
  }
  return all;
}

}  // namespace printfix
