/*
 * Walks large tables in bounded steps and builds small pieces of SQL. One walk visits each
 * distinct day that has rows in a date range by repeated MIN seeks; the other reads Product in
 * pieces of kProductPiece rows ordered by PId, each piece starting after the last PId seen. The
 * caller's where and binds go into both statements of each pair, after the range or the last key.
 * marks builds placeholder lists, and codeKey makes a UTF-8 key with ASCII letters lowered.
 */
#include "data/pieces.h"

namespace data {

void forEachDayWithRows(Db& db, const QString& table, const QString& dateColumn, const QString& from,
                        const QString& to, const std::function<void(const QString& day)>& f,
                        const QString& where, const QVariantList& binds) {
  // The next day with rows is one seek on an index that starts with the date (or the narrowing
  // column, then the date).
  const QString narrow = where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where);
  const QString first =
      QStringLiteral("SELECT MIN(%2) FROM %1 WHERE %2 BETWEEN ? AND ?%3").arg(table, dateColumn, narrow);
  const QString next =
      QStringLiteral("SELECT MIN(%2) FROM %1 WHERE %2 > ? AND %2 <= ?%3").arg(table, dateColumn, narrow);
  // binds come after the range's two values, matching the placeholder order: BETWEEN's two first,
  // then where's own.
  QVariant day = db.scalar(first, QVariantList{from, to} + binds);
  // Example: with rows on days d1 < d2, first gives d1, next with > d1 gives d2, and next with >
  // d2 gives NULL, which ends the loop.
  while (day.isValid() && !day.isNull()) {
    const QString d = day.toString();
    f(d);
    day = db.scalar(next, QVariantList{d, to} + binds);
  }
}

void forEachProductPiece(Db& db, const QString& columns, const QString& where, const QVariantList& binds,
                         const std::function<void(const RowView&)>& row,
                         const std::function<void()>& pieceEnd) {
  const QString narrow = where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where);
  const auto sql = [&](const QString& from) {
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Product AS p WHERE ") + from + narrow +
           QStringLiteral(" ORDER BY p.PId LIMIT ") + QString::number(kProductPiece);
  };
  const QString firstPiece = sql(QStringLiteral("1"));
  const QString nextPiece = sql(QStringLiteral("p.PId > ?"));
  QString after;
  bool first = true;
  for (;;) {
    QVariantList b;
    if (!first) b << after;
    b += binds;
    int n = 0;
    db.forEachRow(first ? firstPiece : nextPiece, b, [&](const RowView& r) {
      ++n;
      // after keeps the text of the row's first column, so columns must begin with p.PId for the
      // next piece to start past this row.
      after = r.text(0);
      row(r);
    });
    first = false;
    if (n > 0 && pieceEnd) pieceEnd();
    // A short piece is the last. A full one costs one more query, which may find no rows, and then
    // pieceEnd is not called.
    if (n < kProductPiece) return;
  }
}

QString marks(qsizetype n) {
  QString m;
  m.reserve(n * 2);
  // For n = 3 this gives "?,?,?"; n = 0 gives an empty string.
  for (qsizetype i = 0; i < n; ++i) m += i ? QStringLiteral(",?") : QStringLiteral("?");
  return m;
}

void codeKey(QByteArrayView utf8, std::string& key) {
  key.assign(utf8.data(), static_cast<std::size_t>(utf8.size()));
  // Only the bytes A to Z are lowered, so other letters keep their case; the bytes of UTF-8's
  // multibyte sequences are never in that range and pass unchanged.
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}

std::string codeKey(const QString& code) {
  std::string k;
  codeKey(QByteArrayView(code.toUtf8()), k);
  return k;
}

}  // namespace data
