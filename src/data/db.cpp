#include "data/db.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cerrno>
#include <thread>

#include "data/dbfile.h"
#include "data/file_reason.h"
#include "platform/qt_texts.h"

namespace data {

Snapshot::Snapshot(QStringList columns, QVector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

int Snapshot::col(const QString& name) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool Snapshot::hasColumn(const QString& name) const { return col(name) >= 0; }

QVariant Snapshot::value(int c) const {
  if (pos_ < 0 || pos_ >= rows_.size())
    throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
  if (c < 0 || c >= columns_.size()) throw DbError(QStringLiteral("Item cannot be found in the collection."));
  return rows_[pos_][c];
}

QVariant Snapshot::value(const QString& name) const {
  const int c = col(name);
  if (c < 0) throw DbError(QStringLiteral("Item cannot be found in the collection: %1").arg(name));
  return value(c);
}

QString Snapshot::text(const QString& name) const {
  const QVariant v = value(name);
  return v.isNull() ? QString() : v.toString();
}

double Snapshot::number(const QString& name) const {
  const QVariant v = value(name);
  return v.isNull() ? 0.0 : v.toDouble();
}

bool Snapshot::isNull(const QString& name) const { return value(name).isNull(); }

QVariant Snapshot::at(int row, const QString& name) const {
  const int c = col(name);
  if (c < 0 || row < 0 || row >= rows_.size()) return {};
  return rows_[row][c];
}

bool Snapshot::find(const QString& column, const QVariant& v) {
  const int c = col(column);
  if (c < 0) throw DbError(QStringLiteral("Item cannot be found in the collection: %1").arg(column));
  if (pos_ < 0) pos_ = 0;
  for (; pos_ < rows_.size(); ++pos_)
    if (rows_[pos_][c].toString() == v.toString()) return true;
  return false;
}

namespace {
QAtomicInt g_counter;

// Values as the tables keep them: a QString that is null (an untouched box) is the empty text,
// not NULL (only an invalid QVariant binds NULL); dates 'yyyy-MM-dd', times 'HH:mm:ss'.
QVariant bindable(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QString:
      return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
    case QMetaType::QDate:
      return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
    case QMetaType::QTime:
      return v.toTime().isValid() ? QVariant(v.toTime().toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    default:
      return v;
  }
}

// A failure as the user reads it, by SQLite's extended result code: another connection's lock,
// or the file's trouble from the reason table, in their language; else the database's own
// description (never the driver's words around it).
DbError failureOf(int code, const QString& description, const QString& file, int sysErr) {
  if (busyCode(code)) return busyError();
  // SQLite's last system error may be a later attempt's, so the folder where the journal is made
  // is asked itself why a file could not be opened.
  if ((code & 0xff) == SQLITE_CANTOPEN && !file.isEmpty() &&
      ::access(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK) != 0)
    sysErr = errno;
  const FileReason r = reasonOfCode(code, file, sysErr);
  if (r.kind == FileReason::Kind::None) return DbError(description, code, file, sysErr);
  return DbError(tell(r, plat::programLanguage()), code, file, sysErr);
}

sqlite3* rawHandle(const QSqlDatabase& db) {
  if (!db.isOpen()) return nullptr;
  const QVariant v = db.driver()->handle();
  return v.isValid() ? *static_cast<sqlite3* const*>(v.constData()) : nullptr;
}

QString fileOf(sqlite3* db) {
  const char* f = db ? sqlite3_db_filename(db, "main") : nullptr;
  return f ? QString::fromUtf8(f) : QString();
}

DbError failure(sqlite3* db) {
  return failureOf(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), fileOf(db),
                   sqlite3_system_errno(db));
}

// The failure of a statement run through the driver on db.
DbError failureOn(const QSqlDatabase& db, const QSqlError& e) {
  sqlite3* h = rawHandle(db);
  int code = e.nativeErrorCode().toInt();
  // The connection's own last code, when it is the same failure, carries the extended part.
  if (h && (sqlite3_extended_errcode(h) & 0xff) == (code & 0xff)) code = sqlite3_extended_errcode(h);
  return failureOf(code, e.databaseText(), h ? fileOf(h) : db.databaseName(),
                   h ? sqlite3_system_errno(h) : 0);
}

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
  if (!db.isOpen()) throw closedError(db.databaseName());
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw failureOn(db, q.lastError());
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, bindable(binds[i]));
  if (!q.exec()) throw failureOn(db, q.lastError());
  return q;
}

std::function<void(bool)>& waitNotice() {
  static std::function<void(bool)> notice;
  return notice;
}
}  // namespace

void setWaitNotice(std::function<void(bool)> notice) { waitNotice() = std::move(notice); }

// The shared deadline of the statement or transaction running: SQLite's busy handler waits in short
// turns until it passes, so a writer gets in as soon as a reader's piece ends.
struct Db::Wait {
  using Clock = std::chrono::steady_clock;
  int scopes = 0;
  Clock::time_point until;
  Clock::duration waited{};
  Clock::duration lastWaited{};
  bool told = false;
};

// One statement, or one transaction with every statement in it: the deadline starts with it.
Db::WaitScope::WaitScope(Db& db) : w_(*db.wait_) {
  if (w_.scopes++ > 0) return;
  w_.until = Wait::Clock::now() + std::chrono::milliseconds(kBusyWaitMs);
  w_.waited = {};
}

Db::WaitScope::~WaitScope() {
  if (--w_.scopes > 0) return;
  w_.lastWaited = w_.waited;
  if (w_.told && waitNotice()) waitNotice()(false);
  w_.told = false;
}

int Db::waitTurn(void* p, int count) {
  auto* w = static_cast<Wait*>(p);
  const auto start = Wait::Clock::now();
  // A statement of the open itself has no scope: its own deadline from its first wait.
  if (w->scopes == 0 && count == 0) {
    w->until = start + std::chrono::milliseconds(kBusyWaitMs);
    w->waited = {};
  }
  const auto left = w->until - start;
  if (left <= Wait::Clock::duration::zero()) return 0;
  if (!w->told && w->scopes > 0) {
    w->told = true;
    if (waitNotice()) waitNotice()(true);
  }
  std::this_thread::sleep_for(std::min<Wait::Clock::duration>(left, std::chrono::milliseconds(2)));
  w->waited += Wait::Clock::now() - start;
  if (w->scopes == 0) w->lastWaited = w->waited;
  return 1;
}

std::chrono::milliseconds Db::lastWait() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(wait_->lastWaited);
}

bool busyCode(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

DbError busyError() { return DbError(busyText(plat::programLanguage()), true); }

DbError statementError(const QSqlError& e) { return failureOn(Conn().handle(), e); }

QString busyText(plat::ui::Lang lang) {
  return lang == plat::ui::Lang::Thai
             ? QStringLiteral("ฐานข้อมูลกำลังถูกใช้งานโดยเครื่องอื่น โปรดลองอีกครั้งในอีกสักครู่")
             : QStringLiteral(
                   "The database is busy: another till is using it. Please try again in a moment.");
}

int RowView::columns() const { return sqlite3_column_count(static_cast<sqlite3_stmt*>(st_)); }
bool RowView::isNull(int col) const {
  return sqlite3_column_type(static_cast<sqlite3_stmt*>(st_), col) == SQLITE_NULL;
}
bool RowView::isNumber(int col) const {
  const int t = sqlite3_column_type(static_cast<sqlite3_stmt*>(st_), col);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}
QString RowView::text(int col) const {
  auto* st = static_cast<sqlite3_stmt*>(st_);
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
}
QByteArrayView RowView::utf8(int col) const {
  auto* st = static_cast<sqlite3_stmt*>(st_);
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? QByteArrayView(p, sqlite3_column_bytes(st, col)) : QByteArrayView();
}
double RowView::number(int col) const { return sqlite3_column_double(static_cast<sqlite3_stmt*>(st_), col); }

void Db::forEachRow(const QString& sql, const QVariantList& binds,
                    const std::function<void(const RowView&)>& f) {
  const QSqlDatabase h = handle();
  if (!h.isOpen()) throw closedError(h.databaseName());
  sqlite3* db = rawHandle(h);
  if (!db) throw DbError(QStringLiteral("No database connection."));
  const WaitScope scope(*this);
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &st, nullptr) != SQLITE_OK)
    throw failure(db);
  // The statement is finalized on every way out, a throwing callback's too.
  struct Finalize {
    sqlite3_stmt* st;
    ~Finalize() { sqlite3_finalize(st); }
  } guard{st};
  for (int i = 0; i < binds.size(); ++i) {
    const QVariant b = bindable(binds[i]);
    int rc;
    if (!b.isValid() || b.isNull()) {
      rc = sqlite3_bind_null(st, i + 1);
    } else if (b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Float) {
      rc = sqlite3_bind_double(st, i + 1, b.toDouble());
    } else if (b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong ||
               b.typeId() == QMetaType::UInt || b.typeId() == QMetaType::Bool) {
      rc = sqlite3_bind_int64(st, i + 1, b.toLongLong());
    } else {
      const QByteArray u = b.toString().toUtf8();
      rc = sqlite3_bind_text(st, i + 1, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throw failure(db);
  }
  const RowView row(st);
  for (;;) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw failure(db);
    f(row);
  }
}

bool tooLongForDatabase(const QString& path) {
  const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  return QFile::encodeName(QFileInfo(path).absoluteFilePath()).size() >= (vfs ? vfs->mxPathname : 512);
}

const QStringList& Db::requiredTables() {
  static const QStringList t{"Product",   "Category",  "Sell",     "Buy",
                             "Customers", "Suppliers", "Security", "settingkb"};
  return t;
}

Db::Db()
    : name_(QStringLiteral("pos-%1").arg(g_counter.fetchAndAddRelaxed(1))), wait_(std::make_unique<Wait>()) {}

Db::~Db() {
  close();
  QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Db::handle() const { return QSqlDatabase::database(name_, false); }

bool Db::isOpen() const { return QSqlDatabase::contains(name_) && handle().isOpen(); }

void Db::open(const QString& path) {
  using Kind = FileReason::Kind;
  close();
  const QFileInfo fi(path);
  if (!fi.exists()) throw FileError(FileReason(Kind::Missing, path));
  if (fi.isDir()) throw FileError(FileReason(Kind::Folder, path));
  if (!fi.isFile()) throw FileError(FileReason(Kind::NotAFile, path));
  if (tooLongForDatabase(path)) throw FileError(FileReason(Kind::TooLong, path));
  // The SQLite header, so a text file is refused before the driver touches it.
  if (FileReason r = readSqliteHeader(path); r.kind != Kind::None) throw FileError(std::move(r));
  QSqlDatabase db = QSqlDatabase::contains(name_)
                        ? QSqlDatabase::database(name_, false)
                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyWaitMs));
  if (!db.open()) throw FileError(FileReason(Kind::Unreadable, path, 0, db.lastError().text()));
  if (sqlite3* h = rawHandle(db)) {
    // Failures then carry SQLite's extended result codes, which tell the file's trouble apart.
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_handler(h, &Db::waitTurn, wait_.get());
  }
  try {
    QStringList have;
    QSqlQuery q = run(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {});
    while (q.next()) have << q.value(0).toString().toLower();
    for (const QString& t : requiredTables())
      if (!have.contains(t.toLower())) {
        FileReason r(Kind::NoTable, path);
        r.table = t;
        throw FileError(r);
      }
    run(db, QStringLiteral("PRAGMA foreign_keys = OFF"), {});
  } catch (const FileError&) {
    close();
    throw;
  } catch (const DbError& e) {
    close();
    // A busy wait that ran out is told as every statement tells it; another failure names the file.
    if (e.busy()) throw;
    if (FileReason r = unplayableJournal(path); r.kind != Kind::None) throw FileError(std::move(r));
    if (FileReason r = reasonOf(e); r.kind != Kind::None) throw FileError(std::move(r));
    throw FileError(FileReason(Kind::Unreadable, path, 0, e.text()));
  }
  path_ = path;
}

bool Db::tryOpen(const QString& path, QString* error) {
  try {
    open(path);
    return true;
  } catch (const DbError& e) {
    if (error) *error = tell(e, plat::programLanguage());
    return false;
  }
}

void Db::close() {
  if (!QSqlDatabase::contains(name_)) return;
  QSqlDatabase db = handle();
  if (db.isOpen()) db.close();
  depth_ = 0;
}

void Db::reopenIfLost() {
  if (path_.isEmpty()) return;
  if (sqlite3* h = rawHandle(handle())) {
    int moved = 0;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved == 0) return;
  }
  // Closed, or holding a file no longer at its path: writing would reach nothing, or a file that
  // is gone. The connection is opened again with the open's checks and settings; the work that
  // asked is not done, and the user does it again.
  const QString path = path_;
  try {
    open(path);
  } catch (const DbError& e) {
    if (e.busy()) throw;
    throw FileError(FileReason(FileReason::Kind::CannotReopen, path), plat::programLanguage());
  }
  throw FileError(FileReason(FileReason::Kind::Reopened, path), plat::programLanguage());
}

int Db::exec(const QString& sql, const QVariantList& binds) {
  // Each write outside a transaction, and each transaction's BEGIN, is checked first.
  if (depth_ == 0) reopenIfLost();
  const WaitScope scope(*this);
  QSqlQuery q = run(handle(), sql, binds);
  const int n = q.numRowsAffected();
  q.finish();
  return n;
}

Snapshot Db::query(const QString& sql, const QVariantList& binds) {
  const WaitScope scope(*this);
  QSqlQuery q = run(handle(), sql, binds);
  const QSqlRecord rec = q.record();
  QStringList cols;
  for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i);
  QVector<QVector<QVariant>> rows;
  while (q.next()) {
    QVector<QVariant> row(cols.size());
    for (int i = 0; i < cols.size(); ++i) row[i] = q.value(i);
    rows.push_back(std::move(row));
  }
  q.finish();
  return Snapshot(std::move(cols), std::move(rows));
}

QVariant Db::scalar(const QString& sql, const QVariantList& binds) {
  const WaitScope scope(*this);
  QSqlQuery q = run(handle(), sql, binds);
  QVariant v;
  if (q.next()) v = q.value(0);
  q.finish();
  return v;
}

void Db::transaction(const std::function<void()>& body) {
  if (depth_ > 0) {
    ++depth_;
    try {
      body();
    } catch (...) {
      --depth_;
      throw;
    }
    --depth_;
    return;
  }
  const WaitScope scope(*this);
  exec(QStringLiteral("BEGIN IMMEDIATE"));
  depth_ = 1;
  try {
    body();
    exec(QStringLiteral("COMMIT"));
    depth_ = 0;
  } catch (...) {
    depth_ = 0;
    try {
      exec(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
      // The rollback itself failing leaves nothing more to undo; the first failure is reported.
    }
    throw;
  }
}

Db& Conn() {
  static Db* db = new Db;
  return *db;
}

}  // namespace data
