#pragma once
// Files of the installation folder and the files the program ships with.
#include <QByteArray>
#include <QString>

namespace plat {
// $XDG_DATA_HOME/Quorvanel (default ~/.local/share/Quorvanel).
QString installDir();
QString installPath(const QString& fileName);

// The shop's files are the owner's alone: the installation folder 0700 and each file the program
// writes there or as a backup 0600, set as each is made (never through the process's umask, which
// the programs it starts would inherit). A file system without modes (a FAT stick) refuses the
// change: that is no failure.
//
// Creates the folder path 0700 (its missing parents as any folder); an existing one of the user's
// is made 0700. False with *error when it cannot be made.
bool makePrivateFolder(const QString& path, QString* error);
// Makes the open file fd 0600 when it is the user's.
void makePrivate(int fd);
// Makes each regular file of the user's directly in the folder path 0600 (links, devices and
// other users' files are left as they are).
void tightenFiles(const QString& path);

// Where the shipped files lie: $QUORVANEL_SHIPPED when set, else "shipped" beside the executable.
QString shippedDir();
QString shippedPath(const QString& fileName);
// The machine's device folder: $QUORVANEL_DEVICES when set (tests), else /dev.
QString deviceDir();
// COM port n: <install>/COMn when that entry is there (also a link that leads nowhere, which is then
// a missing port), else <devices>/ttyS<n-1>.
QString comPortDevice(int n);
// LPT1: <install>/LPT1 when that entry is there, as for a COM port, else <devices>/lp0.
QString lptDevice();

// Replaces path with bytes through a temporary file in the same folder and a rename, so a failed
// write leaves the old file whole. Returns false and sets *error on failure, and *diskFull when
// the failure was a lack of room: a full disk, a quota or a file size limit. The new file is 0600.
bool replaceFileAtomic(const QString& path, const QByteArray& bytes, QString* error,
                       bool* diskFull = nullptr);
// Writes bytes to the raw port (LPT1), opening and closing it at this call on every path. The port
// is written on a thread of its own, one call after another, within a few seconds; meanwhile the
// event loop runs with the user's input held. False with *error when it will not open or take them.
bool writeRawPort(const QByteArray& bytes, QString* error);
}  // namespace plat
