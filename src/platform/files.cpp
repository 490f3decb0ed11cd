#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/work_queue.h"

namespace plat {

QString installDir() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quorvanel";
}

QString installPath(const QString& fileName) { return installDir() + '/' + fileName; }

namespace {

constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateFolder = 0700;

// Sets the mode of fd, already open on what st describes, when it is the user's and differs. A
// refusal leaves errno as it was, for the caller's own reasons.
void tighten(int fd, const struct stat& st, mode_t mode) {
  const int err = errno;
  if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != mode) ::fchmod(fd, mode);
  errno = err;
}

}  // namespace

bool makePrivateFolder(const QString& path, QString* error) {
  const QByteArray p = QFile::encodeName(QDir::cleanPath(path));
  const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
  if (QDir().mkpath(parent) && ::mkdir(p.constData(), kPrivateFolder) != 0 && errno != EEXIST) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0) tighten(fd, st, kPrivateFolder);
  ::close(fd);
  return true;
}

void makePrivate(int fd) {
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0) tighten(fd, st, kPrivateFile);
}

void tightenFiles(const QString& path) {
  const int dir = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  DIR* d = ::fdopendir(dir);
  if (!d) {
    ::close(dir);
    return;
  }
  while (const dirent* e = ::readdir(d)) {
    struct stat st {};
    // Looked at before it is opened: a pipe or a device is never opened, a link never followed.
    if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    const int fd = ::openat(dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) tighten(fd, st, kPrivateFile);
    ::close(fd);
  }
  ::closedir(d);
}

QString shippedDir() {
  const QByteArray env = qgetenv("QUORVANEL_SHIPPED");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QCoreApplication::applicationDirPath() + "/shipped";
}

QString shippedPath(const QString& fileName) { return shippedDir() + '/' + fileName; }

QString deviceDir() {
  const QByteArray env = qgetenv("QUORVANEL_DEVICES");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QStringLiteral("/dev");
}

namespace {
// An entry of the installation folder is the user's choice of device, also a link that leads
// nowhere: that port is then missing, and its bytes never go to the machine's own port instead.
QString portDevice(const QString& entry, const QString& fallback) {
  const QString link = installPath(entry);
  const QFileInfo info(link);
  if (info.exists() || info.isSymLink()) return link;
  return deviceDir() + '/' + fallback;
}
}  // namespace

QString comPortDevice(int n) {
  return portDevice(QStringLiteral("COM%1").arg(n), QStringLiteral("ttyS%1").arg(n - 1));
}

QString lptDevice() { return portDevice(QStringLiteral("LPT1"), QStringLiteral("lp0")); }

bool replaceFileAtomic(const QString& path, const QByteArray& bytes, QString* error, bool* diskFull) {
  QSaveFile f(path);
  // The device's own words, and whether it ran out of room: its error string can be a bare
  // "Unknown error" after a failed commit, while the error number still says why.
  auto failed = [&] {
    const int err = errno;
    const bool full =
        f.error() == QFileDevice::ResourceError || err == ENOSPC || err == EDQUOT || err == EFBIG;
    if (diskFull) *diskFull = full;
    if (error) *error = full ? QString::fromLocal8Bit(std::strerror(ENOSPC)) : f.errorString();
    return false;
  };
  if (diskFull) *diskFull = false;
  errno = 0;
  if (!f.open(QIODevice::WriteOnly)) return failed();
  makePrivate(f.handle());
  // The bytes are flushed here: QSaveFile's commit does not notice a failed flush of its buffer
  // (a full disk) and would put a cut-short file in place.
  if (f.write(bytes) != bytes.size() || !f.flush()) {
    failed();
    f.cancelWriting();
    return false;
  }
  if (!f.commit()) return failed();
  return true;
}

namespace {
// The bytes to path by the deadline. Opened without O_CREAT, so no file appears where a device
// was expected, and without blocking, so a printer off line or a fifo nobody reads fails or waits
// in poll, never in open or write. Append keeps a test file's earlier output.
bool writeBytesTo(const QByteArray& path, const QByteArray& bytes, QDeadlineTimer deadline, int* err) {
  const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *err = errno;
    return false;
  }
  qsizetype sent = 0;
  *err = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
    if (n > 0) {
      sent += n;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      *err = errno;
      break;
    }
    const qint64 left = deadline.remainingTime();
    if (left == 0) {
      *err = ETIMEDOUT;
      break;
    }
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
      *err = errno;
      break;
    }
  }
  ::close(fd);
  return *err == 0;
}

// The raw port's one queue: receipts and drawer kicks leave in the order they were given.
WorkQueue& rawPortQueue() {
  static WorkQueue* q = new WorkQueue;  // never ended: a job that hangs must not hang the exit
  return *q;
}

constexpr int kRawPortDeadlineMs = 4000;
}  // namespace

bool writeRawPort(const QByteArray& bytes, QString* error) {
  struct Result {
    std::atomic<bool> ok{false};
    std::atomic<int> err{0};
  };
  auto result = std::make_shared<Result>();
  const QDeadlineTimer deadline(kRawPortDeadlineMs);
  const QByteArray path = QFile::encodeName(lptDevice());
  const bool ran = rawPortQueue().run(
      [=] {
        int err = 0;
        result->ok = writeBytesTo(path, bytes, deadline, &err);
        result->err = err;
      },
      QDeadlineTimer(kRawPortDeadlineMs + 1000));
  if (ran && result->ok) return true;
  if (error) *error = QString::fromLocal8Bit(std::strerror(ran ? result->err.load() : ETIMEDOUT));
  return false;
}

}  // namespace plat
