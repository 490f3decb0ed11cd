#pragma once
// Whole database files: a consistent backup copy, the check a file must pass before it may replace
// the database, and the replacement itself. These work through SQLite's own connections and its
// online backup, beside any other copy of the program that has the database open.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/db.h"
#include "data/file_reason.h"
#include "platform/ui_lang.h"

namespace data {

// Why a file cannot stand in for the database; None when it can.
enum class DbFileFault {
  None,
  Missing,     // no such file
  NotAFile,    // it exists but is a folder, a device, a pipe or the like, not a regular file
  Unreadable,  // the file cannot be opened for reading
  NotSqlite,   // empty, text, or anything without the SQLite header
  NotOurs,     // an SQLite file whose structure is none the program has shipped
  Damaged,     // cut short or corrupt: a read fails or the quick check finds faults
  WalMode,     // kept in WAL mode: part of its data may sit in files beside it
  BadValue,    // a value of another kind than its column's, too long, or NULL where none belongs
};

struct DbFileCheck {
  DbFileCheck() = default;
  DbFileCheck(DbFileFault f, FileReason r)
      : fault(f), reason(std::move(r)), detail(tell(reason, plat::ui::Lang::English)) {}
  DbFileFault fault = DbFileFault::None;
  FileReason reason;
  QString detail;  // the reason in English
  bool ok() const { return fault == DbFileFault::None; }
};

// Checks the file at path as a restore checks its source: read once into a private copy (a journal
// beside it played back on the copy), whose header (UTF-8, no WAL), structure (one the program has
// shipped: schema_check.h), integrity_check and values (column_rules.h) must be the program's.
// Changes nothing beside path. restoreDatabase makes this same check, and compares the page size
// with the database's too.
DbFileCheck checkDatabaseFile(const QString& path);

// Checks what the program's start and the options need of a database at path: a regular SQLite
// file, its texts in UTF-8, of a structure the program has shipped. Changes nothing.
DbFileCheck checkDatabaseToOpen(const QString& path);

// The first bytes of the file at path (read without waiting, so a pipe never holds the caller)
// as SQLite's header: a reason None with *head those bytes (100 at the most) when they begin as
// SQLite's do, else Unreadable (with the system's reason), Empty or NotSqlite.
FileReason readSqliteHeader(const QString& path, QByteArray* head = nullptr);

// The same file as the system reaches it, links followed as the system follows them: by device
// and inode where both exist, else by the folder the system resolves and the name.
bool sameFile(const QString& a, const QString& b);

// Why the journal a crash left beside the database at path cannot be played back before it is
// read: JournalUnplayed, with the system's reason, when the file or its folder cannot be written;
// None when there is no such journal or nothing stops it.
FileReason unplayableJournal(const QString& path);

// While a backup or restore waits for another copy of the program, and while a restore checks its
// file, it calls this again and again (about every 20 ms), so that the window it runs from can
// repaint. The check's time is no part of the wait for other copies.
using WhileWaiting = std::function<void()>;

// Copies the database at dbPath to target with SQLite's online backup into a temporary file beside
// target (<target>.~pos-temp-XXXXXX), synced and then renamed over it: a failure leaves an older
// target whole and no temporary file behind, and the program's temporaries a crash left beside
// target are removed first. A target that is a symbolic link is written through: the copy goes
// to the file the system reaches by the link, and the link stays. Waits for other copies of the
// program as the shared connection does. Throws FileError with the reason, or DbError with busy()
// when the wait ran out; refuses as target (the file reached, not the name typed) the database
// itself, its journal, any of settingsFiles, a folder, a device or a pipe. A target not there yet
// is made empty for a moment and compared with those files by device and inode, so a second path
// to their folder or a name the file system folds onto theirs is refused too, nothing written.
// The copy, as every file made here, is the owner's alone (0600).
void backupDatabase(const QString& dbPath, const QString& target, const WhileWaiting& waiting = {},
                    const QStringList& settingsFiles = {});

// Where restoreDatabase would now keep the file it replaces: the first name not taken of
// <folder>/<name>-before-restore-<yyyyMMdd-HHmmss>.bak, then ...-2.bak, -3.bak and on.
QString keptCopyPath(const QString& dbPath, const QDateTime& when);

// Removes what a restore killed between taking its kept copy's name and putting the copy there
// left beside dbPath (only where the system has no rename that refuses to replace a file): an
// empty file under a kept copy's name that no running restore holds. A kept copy is never empty,
// and no other name is touched. restoreDatabase sweeps so first.
void sweepEmptyKeptCopies(const QString& dbPath);

// Puts the content of source into the database at dbPath through SQLite's online backup, in one
// journaled transaction, so another copy of the program that has the database open reads the
// restored data at its next statement. Nothing is replaced unless source passes
// checkDatabaseFile and the current data is first kept under keptCopyPath(dbPath, when): the copy
// and its name are both taken under the database's lock, so no bill committed by another copy in
// between is missed, and the copy is put in place without replacing any file (another restore's
// kept copy included). All its waits for other copies together last at most kBusyWaitMs. Returns
// the kept copy's path. Throws FileError with the reason (the database is then as it was), DbError
// with busy() when the wait ran out; a refused source throws RefusedFile.
class RefusedFile : public FileError {
 public:
  explicit RefusedFile(DbFileCheck check) : FileError(check.reason), check_(std::move(check)) {}
  const DbFileCheck& check() const { return check_; }

 private:
  DbFileCheck check_;
};
// progress is told the pages put in and the pages in all as the content goes in, a few megabytes
// at a time, all in the one transaction.
using Progress = std::function<void(qint64 done, qint64 total)>;
QString restoreDatabase(const QString& dbPath, const QString& source, const QDateTime& when,
                        const WhileWaiting& waiting = {}, const Progress& progress = {});

}  // namespace data
