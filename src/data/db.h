#pragma once
// The database: one SQLite file reached through Qt SQL. Every value is bound; a SELECT is read
// whole into a Snapshot, so no statement stays open when the connection is closed and reopened.
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/ui_lang.h"

class QSqlError;

namespace data {

// A failed open or statement; what() and text() carry the database's description, or the reason
// from the reason table when the file caused it (see statementError). busy() tells
// that another connection held the database past the busy wait: nothing was done, and the same
// work may be tried again (a statement's busy failure carries busyText in the user's language).
class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& text, bool busy = false)
      : std::runtime_error(text.toStdString()), text_(text), busy_(busy) {}
  // A statement's failure with SQLite's extended result code, the database file it ran on and
  // the system's error number (0 when none).
  DbError(const QString& text, int code, QString file, int sysErr)
      : std::runtime_error(text.toStdString()),
        text_(text),
        code_(code),
        file_(std::move(file)),
        sysErr_(sysErr) {}
  const QString& text() const { return text_; }
  bool busy() const { return busy_; }
  int code() const { return code_; }
  const QString& file() const { return file_; }
  int sysErr() const { return sysErr_; }

 private:
  QString text_;
  bool busy_ = false;
  int code_ = 0;
  QString file_;
  int sysErr_ = 0;
};

// The DbError of a failed statement or open on the shared connection, as every statement of the
// program reports it: when the failure was another connection's lock, busy() with busyText in
// the language the program speaks, so every window that tells it tells it so; when the file kept
// it from running (full disk, read-only, cannot be opened, I/O error, damaged), that reason from
// the reason table in that language; else the database's own description.
DbError statementError(const QSqlError& e);
// What the user reads when another till kept the database past the busy wait.
QString busyText(plat::ui::Lang lang);
// Whether an SQLite result code is another connection's lock (SQLITE_BUSY or SQLITE_LOCKED, with
// or without an extended code).
bool busyCode(int rc);
// The DbError of a busy wait that ran out, as every statement reports it (busyText, busy()).
DbError busyError();

// True when path, made absolute, is longer than SQLite opens a database by (512 bytes here).
bool tooLongForDatabase(const QString& path);

// How long a connection waits for another one to finish writing before it gives up: one deadline
// for a whole transaction (a bill waits that long in all, however many locks it meets), and one
// for each statement outside a transaction.
inline constexpr int kBusyWaitMs = 5000;

// Told true when a statement or transaction of the shared connection starts waiting for another
// connection, and false when that wait is over: the windows show the busy cursor meanwhile. It
// runs inside the wait, so it must not touch the database.
void setWaitNotice(std::function<void(bool waiting)> notice);

// All rows of a result, walked like a recordset: EOF, MoveNext, MoveFirst, MoveLast, Find.
// Fields are found by name without regard to case; NULL reads as "" through text().
class Snapshot {
 public:
  Snapshot() = default;
  Snapshot(QStringList columns, QVector<QVector<QVariant>> rows);

  bool eof() const { return pos_ >= rows_.size(); }
  bool bof() const { return pos_ < 0; }
  bool empty() const { return rows_.isEmpty(); }
  int size() const { return static_cast<int>(rows_.size()); }
  int position() const { return pos_; }
  void moveFirst() { pos_ = 0; }
  void moveLast() { pos_ = rows_.isEmpty() ? 0 : static_cast<int>(rows_.size()) - 1; }
  void moveNext() {
    if (pos_ < rows_.size()) ++pos_;
  }
  void movePrevious() {
    if (pos_ >= 0) --pos_;
  }
  void moveTo(int row) { pos_ = row; }
  // Moves to the first row from the current one whose column equals value (as text); false at EOF.
  bool find(const QString& column, const QVariant& value);

  bool hasColumn(const QString& name) const;
  QStringList columns() const { return columns_; }
  // The current row's field. Throws DbError for an unknown column or when at EOF/BOF.
  QVariant value(const QString& name) const;
  QVariant value(int col) const;
  QString text(const QString& name) const;   // NULL gives ""
  double number(const QString& name) const;  // NULL gives 0
  bool isNull(const QString& name) const;

  // Direct access, for code that does not walk.
  const QVector<QVector<QVariant>>& rows() const { return rows_; }
  QVariant at(int row, const QString& name) const;

 private:
  int col(const QString& name) const;
  QStringList columns_;
  QVector<QVector<QVariant>> rows_;
  int pos_ = 0;
};

// One row of a walked result, valid only inside the walk's callback.
class RowView {
 public:
  explicit RowView(void* stmt) : st_(stmt) {}
  int columns() const;
  bool isNull(int col) const;
  bool isNumber(int col) const;  // stored as an integer or a real
  QString text(int col) const;   // NULL gives ""
  // The column's text as SQLite holds it, UTF-8, without a copy: valid only while this row is read.
  QByteArrayView utf8(int col) const;  // NULL gives an empty view
  double number(int col) const;        // NULL gives 0

 private:
  void* st_;
};

class Db {
  struct Wait;

 public:
  Db();
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Opens an existing database file of this program. Fails (and creates nothing) for a missing
  // file, a file that is not SQLite, and one that lacks the program's tables: a FileError with the
  // reason, or a DbError with busy() when another connection kept the file past the busy wait.
  void open(const QString& path);
  // open(), false on failure with *error the reason in the language the program speaks.
  bool tryOpen(const QString& path, QString* error);
  void close();
  bool isOpen() const;
  // The file of the last successful open (kept after close()).
  QString path() const { return path_; }

  // Runs one statement with bound values (positional "?" placeholders); returns the rows changed.
  // A QString binds as text (a null QString as ''), an invalid QVariant as NULL, a QDate as
  // 'yyyy-MM-dd' and a QTime as 'HH:mm:ss'.
  int exec(const QString& sql, const QVariantList& binds = {});
  // Runs a SELECT and reads every row.
  Snapshot query(const QString& sql, const QVariantList& binds = {});
  // Runs a SELECT and hands each row to f as it is read, keeping nothing: the quick road for long
  // lists. Binds as exec() does.
  void forEachRow(const QString& sql, const QVariantList& binds,
                  const std::function<void(const RowView&)>& f);
  // The first column of the first row, or an invalid QVariant when there is no row.
  QVariant scalar(const QString& sql, const QVariantList& binds = {});

  // Runs body inside one transaction: committed when body returns, rolled back (and the
  // exception passed on) when it throws. Nested calls join the outer transaction. Before it
  // begins, as before a write outside one, the connection is checked to hold the file at its path
  // (see reopenIfLost).
  void transaction(const std::function<void()>& body);
  bool inTransaction() const { return depth_ > 0; }

  QSqlDatabase handle() const;

  // When the connection is closed, or the file it holds is no longer the one at its path (the
  // folder removed and put back, the file replaced), opens it again on that path as open() does
  // and throws a FileError: Reopened (nothing was written; the same work may be done again), or
  // CannotReopen (what the user can do). Does nothing for a connection never opened.
  void reopenIfLost();

  // While it lives, the statements of this connection share one busy deadline, as a transaction's
  // do: for a read run straight on handle().
  class WaitScope {
   public:
    explicit WaitScope(Db& db);
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

   private:
    Wait& w_;
  };

  // The time the last statement or transaction (the whole of it) spent waiting for other
  // connections.
  std::chrono::milliseconds lastWait() const;

  // The tables a database of this program holds.
  static const QStringList& requiredTables();

 private:
  static int waitTurn(void* wait, int count);

  QString name_;
  QString path_;
  int depth_ = 0;
  std::unique_ptr<Wait> wait_;
};

// The shared connection of the program.
Db& Conn();

}  // namespace data
