#pragma once
// Whether an SQLite file is a database this program made: its header, its structure against every
// structure the program has shipped, and its values against the column rules.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include "data/dbfile.h"

namespace data {

// The first 100 bytes of a database file (its header) against what the program keeps: UTF-8
// texts, no WAL mode (unless walAllowed) and, when pageSize is not 0, pages of pageSize bytes.
// Faults name shownAs.
DbFileCheck checkHeaderBytes(const QByteArray& head, const QString& shownAs, int pageSize = 0,
                             bool walAllowed = false);

// The page size a database header gives; 0 when head is none.
int headerPageSize(const QByteArray& head);

// The structure of db against the shipped ones (shippedSchemas): its sqlite_master must equal one
// of them exactly, and an earlier one may differ from the current only by indexes. *version is
// the one it equals. A fault names the first difference from the current structure.
DbFileCheck checkStructure(sqlite3* db, const QString& shownAs, int* version = nullptr);

// PRAGMA integrity_check, then every value of every table against columnRules(): its kind, its
// length and NULL where the program never leaves one.
DbFileCheck checkContent(sqlite3* db, const QString& shownAs);

// Brings db, of the shipped structure version, to the current one: the indexes that version lacks
// made and those it had dropped, the planner's statistics the template's, the schema version set.
// One transaction; false with *error on failure.
bool bringToCurrent(sqlite3* db, int version, QString* error);

}  // namespace data
