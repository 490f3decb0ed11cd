#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>

#include "data/db.h"
#include "platform/files.h"
#include "shell/settings.h"
#include "support/testenv.h"

namespace {

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString dbPath() { return plat::installPath(QStringLiteral("Kelvantorium.db")); }

class FirstStart : public ::testing::Test {
 protected:
  void SetUp() override {
    data::Conn().close();
    QDir(plat::installDir()).removeRecursively();
  }
};

}  // namespace

TEST_F(FirstStart, LaysDownFolderSettingsAndDatabase) {
  ASSERT_FALSE(QDir(plat::installDir()).exists());
  QString error;
  ASSERT_TRUE(shell::ensureInstallation(&error)) << error.toStdString();

  shell::ShopSettings shipped;
  ASSERT_TRUE(shell::decodeSettings(readBytes(plat::shippedPath("Kelvantorium.new")), 26, shipped, &error))
      << error.toStdString();
  shell::ShopSettings laid;
  ASSERT_TRUE(shell::readSettings26(laid, &error)) << error.toStdString();
  EXPECT_EQ(laid.DbPath, shell::SettingValue::ofText(dbPath()));
  shipped.DbPath = laid.DbPath;
  EXPECT_EQ(laid, shipped);  // every other field as shipped

  EXPECT_EQ(readBytes(dbPath()), readBytes(testenv::templateDb()));
  data::Db db;
  EXPECT_TRUE(db.tryOpen(laid.DbPath.toText(), &error)) << error.toStdString();
  // The owner may write the database, whatever the build folder's file allowed.
  EXPECT_TRUE(QFile::permissions(dbPath()) & QFile::WriteOwner);
}

TEST_F(FirstStart, LeavesWhatIsThere) {
  QDir().mkpath(plat::installDir());
  const QByteArray mySettings = "\"mine\"\r\n";
  const QByteArray myDb = "not the template";
  {
    QFile s(shell::settingsPath());
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(mySettings);
    QFile d(dbPath());
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(myDb);
  }
  QString error;
  ASSERT_TRUE(shell::ensureInstallation(&error)) << error.toStdString();
  EXPECT_EQ(readBytes(shell::settingsPath()), mySettings);
  EXPECT_EQ(readBytes(dbPath()), myDb);

  // A database gone missing after the first start is not replaced by an empty one: the login
  // reports it.
  QFile::remove(dbPath());
  ASSERT_TRUE(shell::ensureInstallation(&error)) << error.toStdString();
  EXPECT_EQ(readBytes(shell::settingsPath()), mySettings);
  EXPECT_FALSE(QFile::exists(dbPath()));

  // A first start that laid the database down but could not write the settings is finished by
  // the next start, which keeps that database.
  QFile::remove(shell::settingsPath());
  {
    QFile d(dbPath());
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(myDb);
  }
  ASSERT_TRUE(shell::ensureInstallation(&error)) << error.toStdString();
  EXPECT_TRUE(QFile::exists(shell::settingsPath()));
  EXPECT_EQ(readBytes(dbPath()), myDb);
}

TEST_F(FirstStart, MissingShippedFilesFailAndWriteNoSettings) {
  const QByteArray saved = qgetenv("QUORVANEL_SHIPPED");
  qputenv("QUORVANEL_SHIPPED", testenv::tempDir().toLocal8Bit());
  QString error;
  const bool ok = shell::ensureInstallation(&error);
  qputenv("QUORVANEL_SHIPPED", saved);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(error.contains("Kelvantorium.db")) << error.toStdString();
  EXPECT_FALSE(QFile::exists(shell::settingsPath()));
  EXPECT_FALSE(QFile::exists(dbPath()));
}

TEST_F(FirstStart, AFolderTheThaiCodePageCannotNameStillFindsItsDatabaseAtTheNextStart) {
  const QByteArray before = qgetenv("XDG_DATA_HOME");
  const QString home = testenv::tempDir() + QStringLiteral("/café");
  ASSERT_TRUE(QDir().mkpath(home));
  qputenv("XDG_DATA_HOME", home.toUtf8());
  ASSERT_TRUE(plat::installDir().startsWith(home));
  QString error;
  ASSERT_TRUE(shell::ensureInstallation(&error)) << error.toStdString();
  // Each start reads the settings, opens the database they name and, at the end, writes them back.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(shell::ensureInstallation(&error)) << error.toStdString();
    shell::ShopSettings s;
    ASSERT_TRUE(shell::readSettings26(s, &error)) << error.toStdString();
    EXPECT_EQ(s.DbPath, shell::SettingValue::ofText(dbPath()));
    data::Db db;
    EXPECT_TRUE(db.tryOpen(s.DbPath.toText(), &error)) << error.toStdString();
    ASSERT_TRUE(shell::writeSettings(s, &error)) << error.toStdString();
  }
  qputenv("XDG_DATA_HOME", before);
}

namespace {

// The modes, in octal, of each entry of a folder, links not followed.
QMap<QString, QString> modesIn(const QString& dir) {
  QMap<QString, QString> modes;
  for (const QString& name :
       QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
    struct stat st {};
    if (::lstat(QFile::encodeName(dir + '/' + name).constData(), &st) == 0)
      modes[name] = QString::number(st.st_mode & 07777, 8);
  }
  return modes;
}

// The mode of what path leads to, in octal.
QString modeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8)
                                                               : QStringLiteral("none");
}

// The program's start and a day's files (the settings' copy, a backup in the folder and one on a
// stick, a restore's kept copy) made by a process of their own under the usual umask 022.
QString startUnderUmask022(const QString& home, const QString& backup) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), home);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("sh"),
          {QStringLiteral("-c"), QStringLiteral("umask 022 && exec \"$0\" first-start \"$1\""),
           testenv::tillProgram(), backup});
  EXPECT_TRUE(p.waitForFinished(60000));
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

}  // namespace

// Under the usual umask the installation folder is the owner's alone and so is each file the
// program writes in it or as a backup elsewhere: no other local user reads a bill or a hash.
TEST(ShopFiles, AreTheOwnersAloneUnderTheUsualUmask) {
  const QString home = testenv::tempDir();
  const QString stick = testenv::tempDir();
  const QString folder = home + QStringLiteral("/Quorvanel");
  ASSERT_EQ(startUnderUmask022(home, stick + QStringLiteral("/monday.bak")), QStringLiteral("ok"));
  EXPECT_EQ(modeOf(folder), "700");
  const QMap<QString, QString> all600{
      {QStringLiteral("Kelvantorium.db"), "600"},
      {QStringLiteral("Kelvantorium.new"), "600"},
      {QStringLiteral("Kelvantorium1.new"), "600"},
      {QStringLiteral("Kelvantorium.bak"), "600"},
      {QStringLiteral("Kelvantorium-before-restore-20240315-103000.bak"), "600"}};
  EXPECT_EQ(modesIn(folder), all600);
  EXPECT_EQ(modesIn(stick), (QMap<QString, QString>{{QStringLiteral("monday.bak"), "600"}}));
}

// An installation made loose (by an earlier build, or files copied in by hand) is tightened at the
// next start: the folder and the user's files in it, never another user's file or what a link
// (a port's) leads to.
TEST(ShopFiles, AnExistingInstallationIsTightenedAtTheStart) {
  const QString home = testenv::tempDir();
  const QString folder = home + QStringLiteral("/Quorvanel");
  ASSERT_EQ(startUnderUmask022(home, testenv::tempDir() + QStringLiteral("/a.bak")), QStringLiteral("ok"));
  const QString outside = testenv::tempDir() + QStringLiteral("/port");
  {
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/LPT1")));
  const QString theirs = folder + QStringLiteral("/theirs.txt");
  {
    QFile f(theirs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Root owns whatever it makes: the other user's file is handed to nobody.
  if (geteuid() == 0) {
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
  }
  for (const QString& name : modesIn(folder).keys())
    ::chmod(QFile::encodeName(folder + '/' + name).constData(), 0644);
  ::chmod(QFile::encodeName(outside).constData(), 0644);
  ::chmod(QFile::encodeName(folder).constData(), 0755);

  ASSERT_EQ(startUnderUmask022(home, testenv::tempDir() + QStringLiteral("/b.bak")), QStringLiteral("ok"));
  EXPECT_EQ(modeOf(folder), "700");
  QMap<QString, QString> modes = modesIn(folder);
  EXPECT_EQ(modes.take(QStringLiteral("LPT1")), "777");  // a link's own mode
  EXPECT_EQ(modeOf(outside), "644");
  EXPECT_EQ(modes.take(QStringLiteral("theirs.txt")), geteuid() == 0 ? "644" : "600");
  for (auto m = modes.cbegin(); m != modes.cend(); ++m) EXPECT_EQ(m.value(), "600") << m.key().toStdString();
  EXPECT_EQ(modes.size(), 6);
}
