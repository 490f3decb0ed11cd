#pragma once
// The structure of every template database the program has shipped, as its sqlite_master held it,
// so that a file is taken for the shop's database only when it is one of them.
#include <QString>
#include <QVector>

namespace data {

// The schema version the template carries in PRAGMA user_version (the earlier templates carry 0).
inline constexpr int kSchemaVersion = 6;

// One row of sqlite_master: type, name, tbl_name and the statement text (none for an index SQLite
// makes for a key).
struct SchemaObject {
  QString type, name, table, sql;  // sql null where sqlite_master holds NULL
  bool operator==(const SchemaObject& o) const {
    return type == o.type && name == o.name && table == o.table && sql == o.sql &&
           sql.isNull() == o.sql.isNull();
  }
};

struct ShippedSchema {
  int version;
  QVector<SchemaObject> objects;
};

// Every shipped structure, the oldest first; the last is the template's own (kSchemaVersion). A
// change of the template's schema is a new entry here.
const QVector<ShippedSchema>& shippedSchemas();

}  // namespace data
