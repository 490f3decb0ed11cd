/*
 * Decides whether an SQLite file is one of this program's databases and brings an earlier shipped
 * structure up to the current one. The checks go from cheap to costly: checkHeaderBytes reads only
 * the first 100 bytes, checkStructure compares sqlite_master with every shipped structure, and
 * checkContent reads the rows against the column rules. When a structure matches no shipped one,
 * difference and tableDifference name its first difference from the current structure. Both of
 * these, and bringToCurrent, compare against an in-memory template database that is built once
 * from the template schema and holds the reference columns and planner statistics.
 */
#include "data/schema_check.h"

#include <QStringList>
#include <QVector>
#include <algorithm>
#include <optional>
#include <tuple>

#include "data/column_rules.h"
#include "data/shipped_schemas.h"
#include "template_schema.h"

namespace data {

namespace {

using Kind = FileReason::Kind;

// Builds a NotOurs result; the empty defaults leave the fields of the reason that a kind does not
// use blank.
DbFileCheck notOurs(Kind kind, const QString& shownAs, const QString& table = {}, const QString& column = {},
                    const QString& name = {}, const QString& want = {}) {
  FileReason r(kind, shownAs);
  r.table = table;
  r.column = column;
  r.name = name;
  r.want = want;
  return {DbFileFault::NotOurs, r};
}

DbFileCheck damaged(const QString& shownAs, const QString& why) {
  return {DbFileFault::Damaged, FileReason(Kind::Damaged, shownAs, 0, why)};
}

// A NULL column gives a null QString rather than an empty one, and SchemaObject's equality tells
// these apart (a key's automatic index has NULL sql).
QString textAt(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
}

// Runs sql on db (one text bound when bind is given) and hands each row to row; false with
// *error on failure.
template <typename Row>
bool eachRow(sqlite3* db, const QString& sql, QString* error, Row row, const QString* bind = nullptr) {
  // When prepare fails, st stays null, and sqlite3_finalize on null does nothing, so the error
  // path still finalizes.
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  int rc = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &st, nullptr);
  // The bound text's bytes are held in b for the whole statement, although SQLITE_TRANSIENT makes
  // SQLite copy them anyway.
  const QByteArray b = bind ? bind->toUtf8() : QByteArray();
  if (rc == SQLITE_OK && bind)
    rc = sqlite3_bind_text(st, 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      if (!row(st)) {
        // A callback that returns false ends the walk early and the walk still counts as a
        // success, as checkStructure relies on after reading one user_version row.
        rc = SQLITE_DONE;
        break;
      }
  sqlite3_finalize(st);
  if (rc == SQLITE_DONE) return true;
  *error = QString::fromUtf8(sqlite3_errmsg(db));
  return false;
}

// Runs text that has no result rows; sqlite3_exec also accepts several statements separated by
// semicolons.
bool exec(sqlite3* db, const QString& sql, QString* error) {
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *error = QString::fromUtf8(sqlite3_errmsg(db));
  return false;
}

// Double quotes make an SQL identifier, and any quote inside the name is doubled: my"t becomes
// "my""t".
QString quoted(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

bool readMaster(sqlite3* db, QVector<SchemaObject>* out, QString* error) {
  return eachRow(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"), error,
                 [&](sqlite3_stmt* st) {
                   out->push_back({textAt(st, 0), textAt(st, 1), textAt(st, 2), textAt(st, 3)});
                   return true;
                 });
}

// Both vectors are taken by copy so they can be sorted: the order of sqlite_master rows does not
// matter, but every field, including whether sql is NULL, must match pair by pair.
bool sameObjects(QVector<SchemaObject> a, QVector<SchemaObject> b) {
  if (a.size() != b.size()) return false;
  const auto byName = [](const SchemaObject& x, const SchemaObject& y) {
    return std::tie(x.type, x.name) < std::tie(y.type, y.name);
  };
  std::sort(a.begin(), a.end(), byName);
  std::sort(b.begin(), b.end(), byName);
  return a == b;
}

const QVector<SchemaObject>& current() { return shippedSchemas().last().objects; }

// Matches names without regard to case and returns the first match, or null when none matches.
const SchemaObject* named(const QVector<SchemaObject>& objects, const QString& name) {
  for (const SchemaObject& o : objects)
    if (o.name.compare(name, Qt::CaseInsensitive) == 0) return &o;
  return nullptr;
}

// An earlier structure becomes the current one by indexes alone (the planner's statistics table
// is made with them).
bool indexesApart(const QVector<SchemaObject>& earlier) {
  // Checked in both directions, so an index or sqlite_stat1 present on only one side is allowed,
  // while any other object that is missing or unequal on either side makes the answer false.
  const auto onlyIndexes = [](const QVector<SchemaObject>& from, const QVector<SchemaObject>& to) {
    for (const SchemaObject& o : from) {
      const SchemaObject* there = named(to, o.name);
      if (there && *there == o) continue;
      if (o.type != QLatin1String("index") && o.name != QLatin1String("sqlite_stat1")) return false;
    }
    return true;
  };
  return onlyIndexes(earlier, current()) && onlyIndexes(current(), earlier);
}

// The template built in memory from its schema: its columns and its planner statistics.
sqlite3* templateDb() {
  // A function-local static is built on the first call and kept for the life of the program; if
  // building it throws, the next call tries again.
  static sqlite3* const db = [] {
    sqlite3* mem = nullptr;
    if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK ||
        sqlite3_exec(mem, kTemplateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
      const QString why = mem ? QString::fromUtf8(sqlite3_errmsg(mem)) : QStringLiteral("out of memory");
      sqlite3_close(mem);
      throw DbError(why);
    }
    return mem;
  }();
  return db;
}

struct ColumnInfo {
  QString name, type, dflt;
  int notNull = 0, pk = 0, hidden = 0;
};

bool columnsOf(sqlite3* db, const QString& table, QVector<ColumnInfo>* out, QString* error) {
  return eachRow(
      db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?)"),
      error,
      [&](sqlite3_stmt* st) {
        out->push_back({textAt(st, 0), textAt(st, 1), textAt(st, 3), sqlite3_column_int(st, 2),
                        sqlite3_column_int(st, 4), sqlite3_column_int(st, 5)});
        return true;
      },
      &table);
}

const ColumnInfo* column(const QVector<ColumnInfo>& columns, const QString& name) {
  for (const ColumnInfo& c : columns)
    if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// How table, whose statement differs from the program's, differs: the first column missing, added,
// of another type or declared otherwise, else its constraints.
DbFileCheck tableDifference(sqlite3* db, const QString& table, const QString& shownAs) {
  QVector<ColumnInfo> want, have;
  QString error;
  // A failure on the template is the program's own fault and is thrown, while a failure reading
  // the file marks the file as damaged.
  if (!columnsOf(templateDb(), table, &want, &error)) throw DbError(error);
  if (!columnsOf(db, table, &have, &error)) return damaged(shownAs, error);
  for (const ColumnInfo& w : want)
    if (!column(have, w.name)) return notOurs(Kind::NoColumn, shownAs, table, w.name);
  for (const ColumnInfo& h : have)
    if (!column(want, h.name)) return notOurs(Kind::ExtraColumn, shownAs, table, {}, h.name);
  for (const ColumnInfo& w : want) {
    // This cannot be null, because the first loop has already returned for any wanted column that
    // is missing from have.
    const ColumnInfo& h = *column(have, w.name);
    if (h.type.compare(w.type, Qt::CaseInsensitive) != 0)
      return notOurs(Kind::ColumnType, shownAs, table, w.name,
                     h.type.isEmpty() ? QStringLiteral("without a type") : h.type, w.type);
    if (h.notNull != w.notNull || h.pk != w.pk || h.hidden != w.hidden || h.dflt != w.dflt)
      return notOurs(Kind::ColumnDefined, shownAs, table, w.name);
  }
  // When every column matches in name, type and declaration, the difference lies only in the rest
  // of the CREATE statement, such as its constraints.
  return notOurs(Kind::TableDefined, shownAs, table);
}

// The first way the file's objects differ from the current structure.
DbFileCheck difference(sqlite3* db, const QVector<SchemaObject>& have, const QString& shownAs) {
  // Tables come first, with internal sqlite_ tables skipped; a same-named object of another type
  // counts as the table being missing.
  const QVector<SchemaObject>& want = current();
  for (const SchemaObject& w : want) {
    if (w.type != QLatin1String("table") || w.name.startsWith(QLatin1String("sqlite_"))) continue;
    const SchemaObject* h = named(have, w.name);
    if (!h || h->type != w.type) return notOurs(Kind::NoTable, shownAs, w.name);
    if (!(*h == w)) return tableDifference(db, w.name, shownAs);
  }
  // What acts on its own (a trigger) is named first, then what only shows or holds data.
  for (const char* type : {"trigger", "view", "table", "index", ""}) {
    for (const SchemaObject& h : have) {
      const SchemaObject* w = named(want, h.name);
      if (w && w->type == h.type) continue;
      if (*type && h.type != QLatin1String(type)) continue;
      if (h.type == QLatin1String("trigger")) return notOurs(Kind::ExtraTrigger, shownAs, {}, {}, h.name);
      if (h.type == QLatin1String("view")) return notOurs(Kind::ExtraView, shownAs, {}, {}, h.name);
      if (h.type == QLatin1String("index")) return notOurs(Kind::ExtraIndex, shownAs, h.table, {}, h.name);
      if (h.type == QLatin1String("table")) return notOurs(Kind::ExtraTable, shownAs, {}, {}, h.name);
      return notOurs(Kind::ExtraObject, shownAs, {}, {}, h.name);
    }
  }
  // This last pass finds the indexes and internal tables (such as sqlite_stat1) that are missing
  // or unequal, which the first pass skipped.
  for (const SchemaObject& w : want) {
    const SchemaObject* h = named(have, w.name);
    if (!h) {
      if (w.type == QLatin1String("index")) return notOurs(Kind::IndexMissing, shownAs, w.table, {}, w.name);
      return notOurs(Kind::NoTable, shownAs, w.name);
    }
    if (!(*h == w)) {
      if (w.type == QLatin1String("index")) return notOurs(Kind::IndexDefined, shownAs, w.table, {}, w.name);
      return notOurs(Kind::TableDefined, shownAs, w.name);
    }
  }
  // Every object is the program's; only their spelling can differ (a table's name, say).
  return notOurs(Kind::TableDefined, shownAs, have.isEmpty() ? QString() : have.first().table);
}

// The words of a value's kind, as typeof() gives it or a rule names it.
QString kindWord(ValueKind k) {
  switch (k) {
    case ValueKind::Text:
      return QStringLiteral("text");
    case ValueKind::Real:
      return QStringLiteral("real");
    case ValueKind::Integer:
      return QStringLiteral("integer");
    case ValueKind::Number:
      return QStringLiteral("number");
  }
  return {};
}

// The SQL test that column c holds a value of its rule's kind (or NULL).
QString kindTest(const ColumnRule& r) {
  const QString c = quoted(r.column);
  switch (r.kind) {
    case ValueKind::Text:
      return QStringLiteral("typeof(%1) IN ('text', 'null')").arg(c);
    case ValueKind::Real:
      return QStringLiteral("typeof(%1) IN ('real', 'null')").arg(c);
    case ValueKind::Integer:
      return QStringLiteral("typeof(%1) IN ('integer', 'null')").arg(c);
    case ValueKind::Number:
      // A Number column also accepts the empty text '', which the row check in checkContent
      // matches as text of length 0.
      return QStringLiteral("(typeof(%1) IN ('integer', 'real', 'null') OR %1 = '')").arg(c);
  }
  return {};
}

}  // namespace

// Bytes 16 and 17 hold the page size big-endian: 0x10 0x00 gives 4096, and the value 1 stands for
// 65536, which does not fit in 16 bits.
int headerPageSize(const QByteArray& head) {
  if (head.size() < 18) return 0;
  const int size = (static_cast<unsigned char>(head[16]) << 8) | static_cast<unsigned char>(head[17]);
  return size == 1 ? 65536 : size;
}

DbFileCheck checkHeaderBytes(const QByteArray& head, const QString& shownAs, int pageSize, bool walAllowed) {
  // The tests run in a fixed order and the first failure is returned: a header cut short, then WAL
  // mode, then the text encoding, then the page size. A default-built DbFileCheck comes back when
  // all of them pass.
  if (head.size() < 100) return damaged(shownAs, QStringLiteral("the header is cut short"));
  // Bytes 18 and 19 are 2 in WAL mode: what its -wal holds would not come along.
  if (!walAllowed && (head[18] == 2 || head[19] == 2))
    return {DbFileFault::WalMode, FileReason(Kind::WalMode, shownAs)};
  // The text encoding is the big-endian 4-byte value at offset 56.
  const int encoding = static_cast<unsigned char>(head[59]) | (static_cast<unsigned char>(head[58]) << 8) |
                       (static_cast<unsigned char>(head[57]) << 16) |
                       (static_cast<unsigned char>(head[56]) << 24);
  // 0 is a file without a table yet, which SQLite reads as UTF-8.
  if (encoding != 0 && encoding != 1) {
    const QString name = encoding == 2   ? QStringLiteral("UTF-16le")
                         : encoding == 3 ? QStringLiteral("UTF-16be")
                                         : QStringLiteral("encoding %1").arg(encoding);
    return notOurs(Kind::NotUtf8, shownAs, {}, {}, name);
  }
  const int size = headerPageSize(head);
  if (pageSize != 0 && size != pageSize)
    return notOurs(Kind::PageSize, shownAs, {}, {}, QString::number(size), QString::number(pageSize));
  return {};
}

DbFileCheck checkStructure(sqlite3* db, const QString& shownAs, int* version) {
  QString error;
  int userVersion = 0;
  // The callback returns false after the first row, and eachRow counts that as a success.
  if (!eachRow(db, QStringLiteral("PRAGMA user_version"), &error, [&](sqlite3_stmt* st) {
        userVersion = sqlite3_column_int(st, 0);
        return false;
      }))
    return damaged(shownAs, error);
  if (userVersion > kSchemaVersion) return notOurs(Kind::LaterVersion, shownAs);
  QVector<SchemaObject> have;
  if (!readMaster(db, &have, &error)) return damaged(shownAs, error);
  const QVector<ShippedSchema>& shipped = shippedSchemas();
  // The search goes newest first. An exact match with an earlier version is accepted only if
  // indexes alone separate it from the current structure, so that bringToCurrent can upgrade it.
  // *version is set only on success.
  for (auto s = shipped.rbegin(); s != shipped.rend(); ++s) {
    if (!sameObjects(have, s->objects)) continue;
    if (s->version != kSchemaVersion && !indexesApart(s->objects))
      return notOurs(Kind::EarlierVersion, shownAs);
    if (version) *version = s->version;
    return {};
  }
  // No shipped structure matches exactly, so the report names what differs from the current one.
  return difference(db, have, shownAs);
}

DbFileCheck checkContent(sqlite3* db, const QString& shownAs) {
  QString error;
  QStringList faults;
  // With a limit of 3, integrity_check gives at most three fault rows; a sound file gives the
  // single row ok.
  if (!eachRow(db, QStringLiteral("PRAGMA integrity_check(3)"), &error, [&](sqlite3_stmt* st) {
        faults << textAt(st, 0);
        return true;
      }))
    return damaged(shownAs, error);
  if (faults != QStringList{QStringLiteral("ok")}) return damaged(shownAs, faults.join(QStringLiteral("; ")));

  // Each table read once: the first row with a value out of its rule, and which.
  QStringList tables;
  // Tables are kept in their first-seen order in columnRules, so a fault is reported from the
  // earliest such table that has a bad row.
  for (const ColumnRule& r : columnRules())
    if (!tables.contains(r.table)) tables << r.table;
  // Each table gets one query. For a table T with rules for A (Text, longest 20) and B (Number),
  // the query is SELECT typeof("A"), length("A"), typeof("B"), length("B") FROM "T" WHERE (A
  // breaks its rule) OR (B breaks it) LIMIT 1.
  for (const QString& table : tables) {
    QVector<const ColumnRule*> rules;
    QStringList tests, picks;
    for (const ColumnRule& r : columnRules()) {
      if (r.table != table) continue;
      rules << &r;
      const QString c = quoted(r.column);
      QString bad = QStringLiteral("NOT ") + kindTest(r);
      if (!r.nullable) bad += QStringLiteral(" OR %1 IS NULL").arg(c);
      if (r.kind == ValueKind::Text) bad += QStringLiteral(" OR length(%1) > %2").arg(c).arg(r.longest);
      tests << QLatin1Char('(') + bad + QLatin1Char(')');
      picks << QStringLiteral("typeof(%1), length(%1)").arg(c);
    }
    std::optional<DbFileCheck> fault;
    const bool read =
        eachRow(db,
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                    .arg(picks.join(QStringLiteral(", ")), quoted(table), tests.join(QStringLiteral(" OR "))),
                &error, [&](sqlite3_stmt* st) {
                  // The one offending row is checked again column by column in rule order to name
                  // the first column at fault; its type and length sit at result columns 2*i and
                  // 2*i+1.
                  for (int i = 0; i < rules.size() && !fault; ++i) {
                    const ColumnRule& r = *rules[i];
                    const QString type = textAt(st, 2 * i);
                    const qint64 length = sqlite3_column_int64(st, 2 * i + 1);
                    FileReason why(Kind::None, shownAs);
                    why.table = r.table;
                    why.column = r.column;
                    if (type == QLatin1String("null")) {
                      if (r.nullable) continue;
                      why.kind = Kind::ValueNull;
                    } else if (type == QLatin1String("text") && r.kind == ValueKind::Text) {
                      if (length <= r.longest) continue;
                      why.kind = Kind::ValueTooLong;
                      why.want = QString::number(r.longest);
                    } else if ((type == QLatin1String("real") && r.kind == ValueKind::Real) ||
                               (type == QLatin1String("integer") && r.kind == ValueKind::Integer) ||
                               (r.kind == ValueKind::Number &&
                                (type == QLatin1String("integer") || type == QLatin1String("real") ||
                                 (type == QLatin1String("text") && length == 0)))) {
                      continue;
                    } else {
                      why.kind = Kind::ValueType;
                      why.name = type;
                      why.want = kindWord(r.kind);
                    }
                    fault = DbFileCheck{DbFileFault::BadValue, why};
                  }
                  // Returning false stops after this single row.
                  return false;
                });
    if (!read) return damaged(shownAs, error);
    if (fault) return *fault;
  }
  return {};
}

// Runs in one transaction: drop the old indexes that the current structure lacks, create the
// indexes it adds, make sure sqlite_stat1 exists, replace its rows with the template's, and set
// user_version. Any failed step rolls everything back.
bool bringToCurrent(sqlite3* db, int version, QString* error) {
  error->clear();
  const ShippedSchema* from = nullptr;
  // If several entries carry the same version, the last one wins.
  for (const ShippedSchema& s : shippedSchemas())
    if (s.version == version) from = &s;
  if (!from) {
    *error = QStringLiteral("no shipped structure of version %1").arg(version);
    return false;
  }
  QStringList steps{QStringLiteral("BEGIN")};
  // Indexes with NULL sql are made by SQLite for keys; they are skipped in both directions because
  // they cannot be dropped or created by statement.
  for (const SchemaObject& o : from->objects)
    if (o.type == QLatin1String("index") && !o.sql.isEmpty() && !named(current(), o.name))
      steps << QStringLiteral("DROP INDEX ") + quoted(o.name);
  for (const SchemaObject& o : current())
    if (o.type == QLatin1String("index") && !o.sql.isEmpty() && !named(from->objects, o.name)) steps << o.sql;
  // Made empty on a table of a few rows; its rows are the template's.
  if (!named(from->objects, QStringLiteral("sqlite_stat1"))) steps << QStringLiteral("ANALYZE sqlite_master");
  steps << QStringLiteral("DELETE FROM sqlite_stat1");
  for (const QString& s : steps)
    if (!exec(db, s, error)) {
      exec(db, QStringLiteral("ROLLBACK"), error);
      return false;
    }
  // The rows are copied value by value from the template connection with sqlite3_bind_value, so
  // each value keeps its SQLite type.
  bool ok = eachRow(
      templateDb(), QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1"), error, [&](sqlite3_stmt* st) {
        sqlite3_stmt* ins = nullptr;
        int rc = sqlite3_prepare_v2(db, "INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)", -1,
                                    &ins, nullptr);
        for (int i = 0; i < 3 && rc == SQLITE_OK; ++i)
          rc = sqlite3_bind_value(ins, i + 1, sqlite3_column_value(st, i));
        if (rc == SQLITE_OK) rc = sqlite3_step(ins);
        sqlite3_finalize(ins);
        if (rc == SQLITE_DONE) return true;
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
      });
  // A failed insert stops the walk without an error of the walk's own.
  ok = ok && error->isEmpty();
  ok = ok && exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), error) &&
       exec(db, QStringLiteral("COMMIT"), error);
  if (!ok) {
    QString ignored;
    exec(db, QStringLiteral("ROLLBACK"), &ignored);
  }
  return ok;
}

}  // namespace data
