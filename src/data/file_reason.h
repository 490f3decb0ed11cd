#pragma once
// Why a file could not be read, written or used.
#include <QString>

#include "data/db.h"
#include "platform/ui_lang.h"

namespace data {

// Why a file could not be read, written or used, with what the reason names. tell() gives it in
// either language from one table; the English text is also the DbError's text.
struct FileReason {
  enum class Kind {
    None,
    Missing,          // no such file
    Folder,           // a folder where a file was meant
    NotAFile,         // a device, a pipe or the like
    Unreadable,       // the file cannot be opened
    Empty,            // a file of no bytes
    NotSqlite,        // bytes without the SQLite header
    NoTable,          // an SQLite file without one of this program's tables
    NoColumn,         // one of this program's tables without one of its columns
    Damaged,          // a read fails or the quick check finds faults
    WalMode,          // kept in WAL mode, part of its data in files beside it
    InUse,            // the database in use, where another file was meant
    InUseJournal,     // the journal of the database in use
    Settings,         // the program's settings file or its copy
    JournalUnplayed,  // the journal beside the file could not be played back
    CannotRead,
    CannotWrite,
    NoFileName,
    TooLong,  // a path longer than SQLite opens a database by
    // A statement or a write that the file kept from being done, by SQLite's result code.
    DiskFull,      // no room left on the disk
    ReadOnly,      // the file or its folder cannot be written
    OpenFailed,    // the file or its journal could not be opened during the day
    IoError,       // a read or write the disk refused
    Moved,         // the file was moved or removed while in use
    Closed,        // the connection is closed
    Reopened,      // the connection was closed or its file moved, and it has been opened again
    CannotReopen,  // the connection could not be opened again on its file
    // A structure the program has not shipped, or values it does not write: name is the object's
    // or column's name as the file has it, want what the program has there.
    EarlierVersion,  // made by an earlier version, whose tables this one does not take
    LaterVersion,    // made by a later version of the program
    ExtraTrigger,
    ExtraView,
    ExtraIndex,
    ExtraTable,
    ExtraObject,
    ExtraColumn,
    ColumnType,     // a column declared of another type: name the file's, want the program's
    ColumnDefined,  // a column declared otherwise (NOT NULL, default, key)
    TableDefined,   // a table's constraints other than the program's
    IndexDefined,   // an index of the program's name on other columns
    IndexMissing,
    NotUtf8,       // texts kept in another encoding (name)
    PageSize,      // pages of name bytes where the database in use has want
    ValueType,     // a value of the kind name in a column of the kind want
    ValueTooLong,  // a text longer than want characters
    ValueNull,     // NULL where the program always writes a value
  };
  explicit FileReason(Kind k = Kind::None, QString p = {}, int err = 0, QString w = {})
      : kind(k), path(std::move(p)), sysErr(err), words(std::move(w)) {}
  Kind kind;
  QString path;           // the file or folder the reason names
  QString table, column;  // NoTable, NoColumn and the reasons of a structure or a value
  QString name, want;     // the structure's and the values' reasons, as their kinds say
  int sysErr;             // the system's error number, when the system gave the reason
  QString words;          // SQLite's own description, told in English only
};
QString tell(const FileReason& reason, plat::ui::Lang lang);

// A failure to open, back up, restore or check a file, with its reason.
class FileError : public DbError {
 public:
  explicit FileError(FileReason reason)
      : DbError(tell(reason, plat::ui::Lang::English)), reason_(std::move(reason)) {}
  // The same, its text in lang (for a failure told to the user as it happens).
  FileError(FileReason reason, plat::ui::Lang lang)
      : DbError(tell(reason, lang)), reason_(std::move(reason)) {}
  const FileReason& reason() const { return reason_; }

 private:
  FileReason reason_;
};
// The reason of e in lang: a FileError's from the table, a statement's that the file kept from
// running (its SQLite code) from the table, another DbError's text as it is.
QString tell(const DbError& e, plat::ui::Lang lang);

// The reason of an SQLite extended result code that the file caused (full disk, read-only,
// cannot be opened, I/O error, damaged, moved), naming path; Kind::None for any other code.
FileReason reasonOfCode(int code, const QString& path, int sysErr = 0);
// The reason of a statement's failure by its code, Kind::None when the file did not cause it.
FileReason reasonOf(const DbError& e);
// The failure of a statement on a connection that is closed, in the program's language.
FileError closedError(const QString& path);

}  // namespace data
