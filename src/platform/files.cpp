#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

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

QString comPortDevice(int n) {
  const QString link = installPath(QStringLiteral("COM%1").arg(n));
  if (QFileInfo::exists(link)) return link;
  return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

QString lptDevice() {
  const QString link = installPath(QStringLiteral("LPT1"));
  if (QFileInfo::exists(link)) return link;
  return QStringLiteral("/dev/lp0");
}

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

bool writeRawPort(const QByteArray& bytes, QString* error) {
  QFile port(lptDevice());
  // Append keeps a test file's earlier output and is what a device expects anyway.
  if (!port.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
    if (error) *error = port.errorString();
    return false;
  }
  const bool ok = port.write(bytes) == bytes.size();
  if (!ok && error) *error = port.errorString();
  port.close();
  return ok;
}

}  // namespace plat
