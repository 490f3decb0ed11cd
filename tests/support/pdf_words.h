#pragma once
// The words of a printed PDF as pdftotext -bbox-layout reads them back, line by line, and the check
// that no two words of a line overlap.
#include <QString>
#include <vector>

namespace printfix {

struct Word {
  double xMin, xMax, yMin, yMax;
  QString text;
  double height() const { return yMax - yMin; }
};

// The vowel and tone marks drawn above or below the letter before them, with the shifted forms of
// them that Thai fonts keep in the private use area (pdftotext reads those back as they are).
bool isThaiMark(QChar c);
bool isThai(QChar c);

// The lines of every page of pdf as pdftotext lays them out, a Thai word broken at a mark joined.
std::vector<std::vector<Word>> pdfLines(const QString& pdf);

// Fails the test on two words of one line whose boxes overlap (by more than a hundredth of a
// point); the words of the whole document.
std::vector<Word> checkNoOverlap(const QString& pdf);

}  // namespace printfix
