#include "data/dbfile.h"

#include <fcntl.h>
#include <limits.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "data/schema_check.h"
#include "platform/files.h"

namespace data {

namespace {

const QByteArray kHeader("SQLite format 3\0", 16);

using Kind = FileReason::Kind;

[[noreturn]] void fail(FileReason r) { throw FileError(std::move(r)); }

// One wait for other copies of the program shared by every lock a backup or restore takes: it
// ends kBusyWaitMs after it began, however many locks it waited at.
struct SharedWait {
  explicit SharedWait(WhileWaiting w)
      : until(std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs)),
        waiting(std::move(w)) {}
  std::chrono::steady_clock::time_point until;
  WhileWaiting waiting;
};

// SQLite's busy handler for a SharedWait: a short sleep, then the caller's turn, until the end.
int waitTurn(void* p, int) {
  auto* w = static_cast<SharedWait*>(p);
  const auto left = w->until - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  if (w->waiting) w->waiting();
  std::this_thread::sleep_for(
      std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(20)));
  return 1;
}

// One SQLite connection of its own, closed on every path. It waits for other connections as the
// shared connection does.
class Handle {
 public:
  Handle(const QString& path, int flags) {
    rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    if (rc_ == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kBusyWaitMs);
    }
  }
  ~Handle() { sqlite3_close_v2(db_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  // Waits for other connections within wait, which must outlive this handle.
  void share(SharedWait* wait) {
    if (db_) sqlite3_busy_handler(db_, waitTurn, wait);
  }
  bool opened() const { return rc_ == SQLITE_OK; }
  sqlite3* get() const { return db_; }
  QString error() const {
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
  }
  int code() const { return db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM; }

  // Runs sql (with one text bound when bind is given) and collects the first column of each row;
  // false with *error on failure.
  bool column(const char* sql, QStringList* out, QString* error, const QString* bind = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    const QByteArray b = bind ? bind->toUtf8() : QByteArray();
    if (rc == SQLITE_OK && bind) rc = sqlite3_bind_text(st, 1, b.constData(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        *out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE) return true;
    *error = this->error();
    return false;
  }
  bool exec(const char* sql, QString* error) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    *error = this->error();
    return false;
  }

 private:
  sqlite3* db_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

// Why an SQLite write to path failed: the system's reason where the system gave one.
FileReason writeFailure(const QString& path, sqlite3* db, int rc) {
  if ((rc & 0xff) == SQLITE_FULL) return FileReason(Kind::CannotWrite, path, ENOSPC);
  if ((rc & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) != 0)
    return FileReason(Kind::CannotWrite, path, sqlite3_system_errno(db));
  return FileReason(Kind::CannotWrite, path, 0, QString::fromUtf8(sqlite3_errmsg(db)));
}

bool syncFolder(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The mark in the name of every temporary of a backup or restore, <target>.~pos-temp-XXXXXX: the
// sweep removes only names carrying it, so a copy the user made beside the target is never taken
// for one.
const char kScratchMark[] = ".~pos-temp-";

// A temporary file <target>.~pos-temp-XXXXXX, the owner's alone (0600) whatever it is to become,
// locked with flock while this object lives so that another process's sweep of stale temporaries
// leaves it alone; removed with its journal unless released.
class Scratch {
 public:
  explicit Scratch(const QString& target) {
    QByteArray name = QFile::encodeName(QFileInfo(target).absoluteFilePath()) + kScratchMark + "XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) fail(FileReason(Kind::CannotWrite, target, errno));
    ::flock(fd_, LOCK_EX | LOCK_NB);
    path_ = QFile::decodeName(name);
    plat::makePrivate(fd_);
  }
  ~Scratch() {
    if (!released_)
      for (const char* s : {"", "-journal"}) ::unlink((QFile::encodeName(path_) + s).constData());
    ::close(fd_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const QString& path() const { return path_; }
  int fd() const { return fd_; }
  // The file was renamed to its place: nothing to remove.
  void release() { released_ = true; }

 private:
  QString path_;
  int fd_ = -1;
  bool released_ = false;
};

// True when path is a regular file itself, not a link, a pipe or a device.
bool plainFile(const QByteArray& path) {
  struct stat st {};
  return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Removes the temporaries (<target>.~pos-temp-XXXXXX and their journals) that a process killed in
// a backup or restore of target left; one that a running process holds locked stays. Only regular
// files are touched: a link or a pipe under such a name is never followed, opened or removed.
void sweepStale(const QString& target) {
  const QFileInfo fi(target);
  const QRegularExpression re(QStringLiteral("^%1%2[A-Za-z0-9]{6}(-journal)?$")
                                  .arg(QRegularExpression::escape(fi.fileName()),
                                       QRegularExpression::escape(QLatin1String(kScratchMark))));
  const QDir dir = fi.absoluteDir();
  for (const QString& name :
       dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch()) continue;
    const QByteArray self = QFile::encodeName(dir.filePath(name));
    if (!plainFile(self)) continue;
    const QByteArray main = QFile::encodeName(dir.filePath(m.captured(1).isEmpty() ? name : name.chopped(8)));
    const int fd = ::open(main.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) ::unlink(self.constData());  // an orphan journal
      continue;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (plainFile(main + "-journal")) ::unlink((main + "-journal").constData());
      ::unlink(main.constData());
    }
    ::close(fd);
  }
}

// Copies the file at from into fd, a short write continued until all is written.
void copyInto(const QString& from, int fd, const QString& shownTarget) {
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail(FileReason(Kind::CannotRead, from, errno));
  std::vector<char> buf(1 << 20);
  std::optional<FileReason> error;
  for (;;) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = FileReason(Kind::CannotRead, from, errno);
    if (n <= 0) break;
    for (ssize_t done = 0; done < n && !error;) {
      const ssize_t w = ::write(fd, buf.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write that takes nothing without a reason is a full disk.
      if (w <= 0)
        error = FileReason(Kind::CannotWrite, shownTarget, w < 0 ? errno : ENOSPC);
      else
        done += w;
    }
    if (error) break;
  }
  ::close(in);
  if (error) fail(*error);
}

// Copies the database of from into scratch, a new file of its own. target names the copy in the
// reasons.
void copyToScratch(sqlite3* from, const Scratch& scratch, const QString& target) {
  QString words;
  Handle dst(scratch.path(), SQLITE_OPEN_READWRITE);
  // No journal, and one sync once the copy is whole.
  if (!dst.opened())
    words = dst.error();
  else if (dst.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", &words)) {
    sqlite3_backup* b = sqlite3_backup_init(dst.get(), "main", from, "main");
    if (!b) {
      words = dst.error();
    } else {
      const int rc = sqlite3_backup_step(b, -1);
      sqlite3_backup_finish(b);
      if (busyCode(rc)) throw busyError();
      if (rc != SQLITE_DONE) fail(writeFailure(target, dst.get(), rc));
    }
  }
  if (!words.isEmpty()) fail(FileReason(Kind::CannotWrite, target, 0, words));
}

// Syncs scratch and renames it to target.
void putInPlace(Scratch& scratch, const QString& target) {
  if (::fsync(scratch.fd()) != 0 ||
      ::rename(QFile::encodeName(scratch.path()).constData(), QFile::encodeName(target).constData()) != 0)
    fail(FileReason(Kind::CannotWrite, target, errno));
  scratch.release();
  syncFolder(QFileInfo(target).absolutePath());
}

// Renames from to to unless a file (a link included) is named to: false with EEXIST then.
bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without it: a new file made only where nothing is holds the name, and only that
  // file of our own is replaced. It stays locked until then, so that a sweep takes it only when a
  // process killed in between left it (empty).
  const int fd = ::open(to.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat mine {};
  struct stat there {};
  if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &mine) != 0 || ::lstat(to.constData(), &there) != 0 ||
      mine.st_dev != there.st_dev || mine.st_ino != there.st_ino) {
    // A sweep took it before it was locked: the name is to be taken again.
    ::close(fd);
    errno = EEXIST;
    return false;
  }
  const bool moved = ::rename(from.constData(), to.constData()) == 0;
  const int err = errno;
  if (!moved) ::unlink(to.constData());
  ::close(fd);
  errno = err;
  return moved;
}

// <folder>/<name>-before-restore-<yyyyMMdd-HHmmss>.bak, and from n = 2 on ...-<n>.bak.
QString keptName(const QString& dbPath, const QDateTime& when, int n) {
  const QFileInfo fi(dbPath);
  const QString stem = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() +
                       QStringLiteral("-before-restore-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  return n < 2 ? stem + QStringLiteral(".bak") : stem + QStringLiteral("-%1.bak").arg(n);
}

// The names keptName gives beside dbPath.
QRegularExpression keptNames(const QString& dbPath) {
  return QRegularExpression(QStringLiteral("^%1-before-restore-[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.bak$")
                                .arg(QRegularExpression::escape(QFileInfo(dbPath).completeBaseName())));
}

// Syncs scratch and puts it in place under the first kept copy's name not taken, never replacing a
// file; returns that name.
QString putKeptCopy(Scratch& scratch, const QString& dbPath, const QDateTime& when) {
  if (::fsync(scratch.fd()) != 0) fail(FileReason(Kind::CannotWrite, keptName(dbPath, when, 1), errno));
  const QByteArray from = QFile::encodeName(scratch.path());
  // The rename refuses a name another process took since it was seen free: the next free one then.
  for (int tries = 0; tries < 100; ++tries) {
    const QString kept = keptCopyPath(dbPath, when);
    if (renameNoReplace(from, QFile::encodeName(kept))) {
      scratch.release();
      syncFolder(QFileInfo(kept).absolutePath());
      return kept;
    }
    if (errno != EEXIST) fail(FileReason(Kind::CannotWrite, kept, errno));
  }
  fail(FileReason(Kind::CannotWrite, keptName(dbPath, when, 1), EEXIST));
}

void writeCopy(sqlite3* from, const QString& target) {
  Scratch tmp(target);
  copyToScratch(from, tmp, target);
  putInPlace(tmp, target);
}

// A journal beside path that SQLite would play back before reading it.
bool hasJournal(const QString& path) { return QFileInfo(path + QStringLiteral("-journal")).size() > 0; }

// The copy at scratch of path and its journal, the journal played back by SQLite.
void rollBackCopy(const QString& path, const Scratch& scratch) {
  copyInto(path, scratch.fd(), scratch.path());
  const QString journal = scratch.path() + QStringLiteral("-journal");
  const int jfd =
      ::open(QFile::encodeName(journal).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (jfd < 0) fail(FileReason(Kind::CannotWrite, journal, errno));
  try {
    copyInto(path + QStringLiteral("-journal"), jfd, journal);
  } catch (...) {
    ::close(jfd);
    throw;
  }
  ::close(jfd);
  Handle db(scratch.path(), SQLITE_OPEN_READWRITE);
  QString error;
  if (!db.opened() || !db.exec("SELECT count(*) FROM sqlite_master", &error))
    fail(FileReason(Kind::JournalUnplayed, path, 0, db.opened() ? error : db.error()));
}

// The check of the file at path (a private copy, or the file itself when structureOnly), told with
// the name shownAs: its header (pages of pageSize bytes unless 0; WAL mode refused unless
// structureOnly), its structure and, unless structureOnly, its integrity and values. *version is
// the shipped structure it has.
DbFileCheck inspect(const QString& path, const QString& shownAs, int pageSize, bool structureOnly,
                    int* version = nullptr, const WhileWaiting& waiting = {}) {
  QByteArray head;
  if (FileReason r = readSqliteHeader(path, &head); r.kind != Kind::None) {
    r.path = shownAs;
    return {r.kind == Kind::Unreadable ? DbFileFault::Unreadable : DbFileFault::NotSqlite, std::move(r)};
  }
  if (DbFileCheck c = checkHeaderBytes(head, shownAs, pageSize, structureOnly); !c.ok()) return c;
  Handle db(path, SQLITE_OPEN_READONLY);
  if (!db.opened()) return {DbFileFault::Unreadable, FileReason(Kind::Unreadable, shownAs, 0, db.error())};
  // A check of a large file takes seconds: the window it runs from repaints meanwhile.
  struct Repaint {
    const WhileWaiting* waiting;
    std::chrono::steady_clock::time_point last{};
  } repaint{&waiting};
  if (waiting)
    sqlite3_progress_handler(
        db.get(), 10000,
        [](void* p) {
          auto* r = static_cast<Repaint*>(p);
          const auto now = std::chrono::steady_clock::now();
          if (now - r->last >= std::chrono::milliseconds(20)) {
            r->last = now;
            (*r->waiting)();
          }
          return 0;
        },
        &repaint);
  if (DbFileCheck c = checkStructure(db.get(), shownAs, version); !c.ok() || structureOnly) return c;
  return checkContent(db.get(), shownAs);
}

// What stands at path, links followed: a regular file (None), nothing, a folder or another thing.
Kind standing(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::None;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  return S_ISREG(st.st_mode) ? Kind::None : Kind::NotAFile;
}

// The checks made on the file's own bytes before SQLite opens it; None when SQLite may. A file
// kept in WAL mode is refused unless walAllowed.
DbFileCheck checkHeader(const QString& path, bool walAllowed = false) {
  const Kind kind = standing(path);
  if (kind == Kind::Missing) return {DbFileFault::Missing, FileReason(kind, path)};
  // Never opened: reading a pipe would wait for a writer, a device may never end.
  if (kind != Kind::None) return {DbFileFault::NotAFile, FileReason(kind, path)};
  QByteArray head;
  if (FileReason r = readSqliteHeader(path, &head); r.kind != Kind::None)
    return {r.kind == Kind::Unreadable ? DbFileFault::Unreadable : DbFileFault::NotSqlite, std::move(r)};
  // Bytes 18 and 19 are 2 in WAL mode: opening such a file makes files beside it, and what its
  // -wal holds would not come along.
  if (!walAllowed && head.size() >= 20 && (head[18] == 2 || head[19] == 2))
    return {DbFileFault::WalMode, FileReason(Kind::WalMode, path)};
  return {};
}

// Copies the committed bytes of db's file into fd while db holds the file's lock. Read through
// SQLite's own descriptor: closing another one of this process would drop SQLite's locks.
void copyLockedFile(sqlite3* db, int fd, const QString& dbPath, const QString& shownTarget) {
  sqlite3_file* f = nullptr;
  sqlite3_int64 size = 0;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
      f->pMethods->xFileSize(f, &size) != SQLITE_OK)
    fail(FileReason(Kind::CannotRead, dbPath));
  std::vector<char> buf(1 << 20);
  for (sqlite3_int64 off = 0; off < size;) {
    const int n =
        static_cast<int>(std::min<sqlite3_int64>(static_cast<sqlite3_int64>(buf.size()), size - off));
    if (f->pMethods->xRead(f, buf.data(), n, off) != SQLITE_OK) fail(FileReason(Kind::CannotRead, dbPath));
    for (int done = 0; done < n;) {
      const ssize_t w = ::write(fd, buf.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write that takes nothing without a reason is a full disk.
      if (w <= 0) fail(FileReason(Kind::CannotWrite, shownTarget, w < 0 ? errno : ENOSPC));
      done += static_cast<int>(w);
    }
    off += n;
  }
}

// The check of checkDatabaseFile and of a restore. The file at path is read once into priv, a
// private copy (a journal beside it played back on the copy), and that copy is what is checked and
// brought to the current structure, so a file changed after it was read is never taken unchecked.
// pageSize as inspect's; waiting is called while the check runs.
DbFileCheck checkSource(const QString& path, Scratch& priv, int pageSize, const WhileWaiting& waiting = {}) {
  const DbFileCheck check = checkHeader(path);
  if (!check.ok()) return check;
  ::fchmod(priv.fd(), 0600);
  if (hasJournal(path))
    rollBackCopy(path, priv);
  else
    copyInto(path, priv.fd(), priv.path());
  int version = 0;
  const DbFileCheck inspected = inspect(priv.path(), path, pageSize, false, &version, waiting);
  if (!inspected.ok()) return inspected;
  Handle db(priv.path(), SQLITE_OPEN_READWRITE);
  QString error;
  if (!db.opened() || !bringToCurrent(db.get(), version, &error))
    fail(FileReason(Kind::CannotWrite, priv.path(), 0, db.opened() ? error : db.error()));
  return {};
}

}  // namespace

FileReason readSqliteHeader(const QString& path, QByteArray* head) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileReason(Kind::Unreadable, path, errno);
  char buf[100];
  ssize_t n;
  do n = ::pread(fd, buf, sizeof buf, 0);
  while (n < 0 && errno == EINTR);
  const int err = errno;
  ::close(fd);
  if (n < 0) return FileReason(Kind::Unreadable, path, err);
  const QByteArray read(buf, static_cast<int>(n));
  if (read.isEmpty()) return FileReason(Kind::Empty, path);
  if (!read.startsWith(kHeader)) return FileReason(Kind::NotSqlite, path);
  if (head) *head = read;
  return FileReason();
}

DbFileCheck checkDatabaseFile(const QString& path) {
  std::optional<QTemporaryDir> dir;
  std::unique_ptr<Scratch> priv;
  try {
    dir.emplace();
    if (!dir->isValid()) fail(FileReason(Kind::CannotWrite, QDir::tempPath(), 0, dir->errorString()));
    priv = std::make_unique<Scratch>(dir->filePath(QStringLiteral("check")));
    return checkSource(path, *priv, 0);
  } catch (const FileError& e) {
    priv.reset();
    return {DbFileFault::Damaged, e.reason()};
  } catch (const DbError& e) {
    priv.reset();
    return {DbFileFault::Damaged, FileReason(Kind::Damaged, path, 0, e.text())};
  }
}

DbFileCheck checkDatabaseToOpen(const QString& path) {
  // A crash's journal that cannot be played back is the reason, not the copy's failed roll-back.
  if (FileReason r = unplayableJournal(path); r.kind != Kind::None) return {DbFileFault::Unreadable, r};
  const DbFileCheck check = checkHeader(path, true);
  return check.ok() ? inspect(path, path, 0, true) : check;
}

namespace {

// The file the system reaches by path: each link at its end followed as the system follows it,
// the link's folder resolved by the system before the link's text is joined to it, so that a ".."
// after a linked folder leaves that folder's real parent. A link may name a file not there yet;
// a folder that is not there leaves the path as written, for the write to fail with its reason.
// *loop tells that the links never ended.
QString throughLinks(const QString& path, bool* loop) {
  *loop = false;
  QByteArray p = QFile::encodeName(path);
  if (!p.startsWith('/')) p = QFile::encodeName(QDir::currentPath()) + '/' + p;
  for (int hops = 0; hops < 40; ++hops) {
    const qsizetype slash = p.lastIndexOf('/');
    const QByteArray base = p.mid(slash + 1);
    char real[PATH_MAX];
    if (base.isEmpty() || base == "." || base == "..")
      return QFile::decodeName(::realpath(p.constData(), real) ? QByteArray(real) : p);
    if (!::realpath(slash == 0 ? "/" : p.left(slash).constData(), real)) return QFile::decodeName(p);
    const QByteArray folder(real);
    const QByteArray file = (folder == "/" ? QByteArray() : folder) + '/' + base;
    struct stat st {};
    if (::lstat(file.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return QFile::decodeName(file);
    QByteArray to(PATH_MAX, '\0');
    const ssize_t n = ::readlink(file.constData(), to.data(), static_cast<size_t>(to.size()));
    if (n <= 0 || n >= to.size()) return QFile::decodeName(file);
    to.truncate(static_cast<int>(n));
    p = to.startsWith('/') ? to : folder + '/' + to;
  }
  *loop = true;
  return QFile::decodeName(p);
}

// A file as the system knows it: by device and inode where it exists, else by the path the
// system would reach it by.
struct FileId {
  explicit FileId(const QString& path) : path(throughLinks(path, &loop)) {
    struct stat st {};
    exists = ::stat(QFile::encodeName(this->path).constData(), &st) == 0;
    if (exists) {
      dev = st.st_dev;
      ino = st.st_ino;
    }
  }
  bool operator==(const FileId& o) const {
    if (exists != o.exists) return false;
    return exists ? dev == o.dev && ino == o.ino : path == o.path;
  }
  bool loop = false;  // links that never end: the system reaches no file by them
  QString path;
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
};

// A name not there yet may still reach one of the program's own files: through a second path to
// its folder (a bind mount), letters the file system folds or a short alias. So target is made for
// a moment and each own file is asked whether it is now that file; on a match the name is removed
// again and refused. src holds the database's write lock meanwhile, so no till makes its journal
// under a name made here.
void refuseOwnFile(const Handle& src, const QString& target,
                   const std::vector<std::pair<QString, Kind>>& own) {
  const int begun = sqlite3_exec(src.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (busyCode(begun)) throw busyError();
  // A database this process may not write has no journal of its making to guard.
  if (begun != SQLITE_OK && (begun & 0xff) != SQLITE_READONLY)
    fail(FileReason(Kind::Unreadable, own.front().first, 0, src.error()));
  struct EndLock {
    sqlite3* db;
    bool held;
    ~EndLock() {
      if (held) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  } endLock{src.get(), begun == SQLITE_OK};

  const QByteArray name = QFile::encodeName(target);
  struct stat mine {};
  const int fd =
      ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  const bool made = fd >= 0;
  if (made) {
    const bool known = ::fstat(fd, &mine) == 0;
    ::close(fd);
    if (!known) {
      const int err = errno;
      ::unlink(name.constData());
      fail(FileReason(Kind::CannotWrite, target, err));
    }
  } else if (errno != EEXIST) {
    fail(FileReason(Kind::CannotWrite, target, errno));
  } else if (::stat(name.constData(), &mine) != 0) {
    return;
  }
  const auto hit = std::find_if(own.begin(), own.end(), [&](const std::pair<QString, Kind>& o) {
    struct stat st {};
    return ::stat(QFile::encodeName(o.first).constData(), &st) == 0 && st.st_dev == mine.st_dev &&
           st.st_ino == mine.st_ino;
  });
  struct stat there {};
  if (made && ::lstat(name.constData(), &there) == 0 && there.st_dev == mine.st_dev &&
      there.st_ino == mine.st_ino)
    ::unlink(name.constData());
  if (hit != own.end()) fail(FileReason(hit->second, target));
}

}  // namespace

bool sameFile(const QString& a, const QString& b) {
  if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) return false;
  return FileId(a) == FileId(b);
}

void backupDatabase(const QString& dbPath, const QString& target, const WhileWaiting& waiting,
                    const QStringList& settingsFiles) {
  SharedWait wait(waiting);
  if (target.trimmed().isEmpty()) fail(FileReason(Kind::NoFileName, {}));
  if (!QFileInfo(dbPath).isFile()) fail(FileReason(Kind::Missing, dbPath));
  // A link is written through: the copy goes to the file the system reaches by it, beside that
  // file. That file, not the name typed, must be none the program lives on.
  const FileId file(target);
  if (file.loop) fail(FileReason(Kind::CannotWrite, target, ELOOP));
  const FileId db(dbPath);
  if (file == db) fail(FileReason(Kind::InUse, file.path));
  // SQLite keeps the journal beside the file it opened, the database's own or its link's.
  for (const QString& journal : {db.path + QStringLiteral("-journal"), dbPath + QStringLiteral("-journal")})
    if (file == FileId(journal)) fail(FileReason(Kind::InUseJournal, file.path));
  for (const QString& s : settingsFiles)
    if (file == FileId(s)) fail(FileReason(Kind::Settings, file.path));
  if (const Kind kind = standing(file.path); kind == Kind::Folder || kind == Kind::NotAFile)
    fail(FileReason(kind, file.path));
  if (QFileInfo(file.path).absoluteDir().exists()) sweepStale(file.path);
  // Opened for writing (never created) so that a journal left by a crash is rolled back first.
  Handle src(dbPath, SQLITE_OPEN_READWRITE);
  if (!src.opened()) fail(FileReason(Kind::Unreadable, dbPath, 0, src.error()));
  src.share(&wait);
  std::vector<std::pair<QString, Kind>> own{{db.path, Kind::InUse},
                                            {db.path + QStringLiteral("-journal"), Kind::InUseJournal},
                                            {dbPath + QStringLiteral("-journal"), Kind::InUseJournal}};
  for (const QString& s : settingsFiles) own.emplace_back(s, Kind::Settings);
  refuseOwnFile(src, file.path, own);
  writeCopy(src.get(), file.path);
}

void sweepEmptyKeptCopies(const QString& dbPath) {
  if (dbPath.trimmed().isEmpty()) return;
  const QRegularExpression re = keptNames(dbPath);
  const QDir dir = QFileInfo(dbPath).absoluteDir();
  for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
    if (!re.match(name).hasMatch()) continue;
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Empty, unheld, and still the file under that name: a restore that is running holds its own.
    struct stat st {
    }, there{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &there) == 0 &&
        there.st_dev == st.st_dev && there.st_ino == st.st_ino)
      ::unlink(path.constData());
    ::close(fd);
  }
}

QString keptCopyPath(const QString& dbPath, const QDateTime& when) {
  for (int n = 1;; ++n) {
    const QString p = keptName(dbPath, when, n);
    struct stat st {};
    if (::lstat(QFile::encodeName(p).constData(), &st) != 0) return p;
  }
}

QString restoreDatabase(const QString& dbPath, const QString& source, const QDateTime& when,
                        const WhileWaiting& waiting, const Progress& progress) {
  if (sameFile(dbPath, source)) fail(FileReason(Kind::InUse, source));
  sweepStale(dbPath);
  sweepEmptyKeptCopies(dbPath);
  // The source is read once into a private copy beside the database, checked there and put in
  // place from there; the chosen file stays as it is. The check runs before the lock is taken.
  QByteArray live;
  const int pageSize = readSqliteHeader(dbPath, &live).kind == Kind::None ? headerPageSize(live) : 0;
  Scratch priv(dbPath);
  const DbFileCheck check = checkSource(source, priv, pageSize, waiting);
  if (!check.ok()) throw RefusedFile(check);
  // The wait for other tills begins only now: the check's own time takes none of it.
  SharedWait wait(waiting);
  Handle src(priv.path(), SQLITE_OPEN_READONLY);
  if (!src.opened()) fail(FileReason(Kind::Unreadable, source, 0, src.error()));
  src.share(&wait);

  if (!QFileInfo::exists(dbPath)) {
    writeCopy(src.get(), dbPath);
    return {};
  }
  Handle dst(dbPath, SQLITE_OPEN_READWRITE);
  dst.share(&wait);
  QString error;
  // The first read plays back a journal that a crashed writer left, before anything is kept.
  if (!dst.opened() || !dst.exec("SELECT count(*) FROM sqlite_master", &error)) {
    if (busyCode(dst.code())) throw busyError();
    fail(FileReason(Kind::Unreadable, dbPath, 0, dst.opened() ? error : dst.error()));
  }
  // The restore takes the database's lock first and keeps its committed bytes under that lock,
  // so the kept copy holds every bill committed before, and no till commits until it is done.
  Scratch keptTmp(dbPath);
  sqlite3_backup* b = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
  if (!b) fail(FileReason(Kind::CannotWrite, dbPath, 0, dst.error()));
  // No page yet: this only takes the lock, waiting for other tills as the shared connection does.
  int rc = sqlite3_backup_step(b, 0);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) {
    sqlite3_backup_finish(b);
    if (busyCode(rc)) throw busyError();
    fail(writeFailure(dbPath, dst.get(), rc));
  }
  // The kept copy's name is chosen only now, under the lock, and never replaces a file: another
  // restore that waited for this lock keeps what this one put in place under a name of its own.
  QString kept;
  try {
    copyLockedFile(dst.get(), keptTmp.fd(), dbPath, keptName(dbPath, when, 1));
    kept = putKeptCopy(keptTmp, dbPath, when);
  } catch (...) {
    sqlite3_backup_finish(b);
    throw;
  }
  // A piece of pages a step, the write lock held from one to the next, so the window can tell how
  // far a large file has gone.
  constexpr int kPagesAStep = 1024;
  do {
    rc = sqlite3_backup_step(b, progress ? kPagesAStep : -1);
    if (progress && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
      const qint64 total = sqlite3_backup_pagecount(b);
      progress(total - sqlite3_backup_remaining(b), total);
    }
  } while (rc == SQLITE_OK);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) {
    // The database rolled back to what the kept copy holds: the copy goes again.
    QFile::remove(kept);
    if (busyCode(rc)) throw busyError();
    fail(writeFailure(dbPath, dst.get(), rc));
  }
  return kept;
}

FileReason unplayableJournal(const QString& path) {
  if (!hasJournal(path)) return FileReason();
  // Playing it back writes the file and then removes the journal from the folder.
  for (const QString& what : {path, QFileInfo(path).absolutePath()})
    if (::access(QFile::encodeName(what).constData(), W_OK) != 0)
      return FileReason(Kind::JournalUnplayed, path, errno);
  return FileReason();
}

}  // namespace data
