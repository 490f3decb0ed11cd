#pragma once
// A long read cut into short ones. With the rollback journal a reader's statement keeps every
// writer out until it ends, so the program's long reads run as a series of statements, each over a
// bounded piece (a day of dated lines, a few thousand products), and another till's bill gets in
// between two of them. A read in pieces may include a write made while it reads.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <string>

#include "data/db.h"

namespace data {

// Each day between from and to (ISO dates, both included) on which table has rows dated by
// dateColumn, oldest first, handed to f: every look-up of the next day is a statement of its own,
// and f runs its own. The rows of a day stay together, so a bill (one date) is never cut.
// The rows may be narrowed by where (a condition on table with its values in binds).
void forEachDayWithRows(Db& db, const QString& table, const QString& dateColumn, const QString& from,
                        const QString& to, const std::function<void(const QString& day)>& f,
                        const QString& where = {}, const QVariantList& binds = {});

// The products a reader walks in code order a piece at a time: columns of Product "p" (the first
// p.PId), where narrows them (a condition on "p" with its values in binds, or empty); each row goes
// to row, and pieceEnd runs after each piece of at most kProductPiece rows (outside its statement).
inline constexpr int kProductPiece = 4000;
void forEachProductPiece(Db& db, const QString& columns, const QString& where, const QVariantList& binds,
                         const std::function<void(const RowView&)>& row,
                         const std::function<void()>& pieceEnd = {});

// "?,?,?" for n values.
QString marks(qsizetype n);

// A product code as the database compares it (letters A to Z without regard to case), for keys of
// the pieces' sums: from its UTF-8 bytes as a row holds them, into key, whose memory is kept from
// row to row (a code of a barcode's length stays inside the string).
void codeKey(QByteArrayView utf8, std::string& key);
std::string codeKey(const QString& code);

}  // namespace data
