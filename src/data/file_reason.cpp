#include "data/file_reason.h"

#include <sqlite3.h>

#include <QDir>
#include <cerrno>
#include <cstring>

#include "platform/qt_texts.h"

namespace data {

namespace {

using Kind = FileReason::Kind;
using plat::ui::Lang;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Every reason in both languages: %1 is the path, %2 the table, %3 the column. The system's or
// SQLite's reason follows after ": " where there is one.
struct ReasonText {
  Kind kind;
  const char* english;
  const char* thai;
};
// clang-format off
const ReasonText kReasons[] = {
  {Kind::Missing, "Could not find file '%1'.", "ไม่พบแฟ้ม '%1'"},
  {Kind::Folder, "'%1' is a folder, not a file.", "'%1' เป็นโฟลเดอร์ ไม่ใช่แฟ้ม"},
  {Kind::NotAFile, "'%1' exists but is not a file (it is a device or a pipe).",
   "'%1' มีอยู่ แต่ไม่ใช่แฟ้มข้อมูล (เป็นอุปกรณ์หรือท่อส่งข้อมูล)"},
  {Kind::Unreadable, "Could not open file '%1'", "เปิดแฟ้ม '%1' ไม่ได้"},
  {Kind::Empty, "'%1' is empty.", "แฟ้ม '%1' ว่างเปล่า ไม่มีข้อมูลอยู่เลย"},
  {Kind::NotSqlite, "'%1' is not a database file.", "'%1' ไม่ใช่แฟ้มฐานข้อมูล"},
  {Kind::NoTable, "'%1' is not a database of this program (table %2 is missing).",
   "'%1' ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ (ไม่มีตาราง %2)"},
  {Kind::NoColumn, "'%1' is not a database of this program (table %2 has no column %3).",
   "'%1' ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ (ตาราง %2 ไม่มีช่องข้อมูล %3)"},
  {Kind::Damaged, "'%1' is damaged", "แฟ้ม '%1' เสียหาย อ่านข้อมูลได้ไม่ครบ"},
  {Kind::WalMode,
   "'%1' is kept in WAL mode, with part of its data in files beside it; make the backup copy with "
   "this program's backup instead.",
   "'%1' เก็บข้อมูลบางส่วนไว้ในแฟ้มอื่นข้างกัน โปรดทำสำเนาด้วยการเก็บข้อมูลสำรองของโปรแกรมนี้แทน"},
  {Kind::InUse, "'%1' is the database in use.", "'%1' คือฐานข้อมูลที่กำลังใช้อยู่"},
  {Kind::InUseJournal, "'%1' is the journal of the database in use.",
   "'%1' คือบันทึกการเปลี่ยนแปลงของฐานข้อมูลที่กำลังใช้อยู่"},
  {Kind::Settings, "'%1' is the program's settings file.", "'%1' คือแฟ้มค่าที่กำหนดของโปรแกรม"},
  {Kind::JournalUnplayed, "The journal beside '%1' could not be played back",
   "นำบันทึกการเปลี่ยนแปลงที่อยู่ข้างแฟ้ม '%1' กลับมาใช้ไม่ได้"},
  {Kind::CannotRead, "Could not read '%1'", "อ่านแฟ้ม '%1' ไม่ได้"},
  {Kind::CannotWrite, "Could not write '%1'", "เขียนแฟ้ม '%1' ไม่ได้"},
  {Kind::NoFileName, "No file name was given.", "ไม่ได้ระบุชื่อแฟ้ม"},
  {Kind::TooLong, "The path '%1' is too long to open a database by.",
   "ตำแหน่ง '%1' ยาวเกินกว่าจะเปิดฐานข้อมูลได้"},
  {Kind::DiskFull, "The disk that holds '%1' is full", "ดิสก์ที่เก็บแฟ้ม '%1' เต็ม ไม่มีที่ว่างเหลือ"},
  {Kind::ReadOnly, "'%1' cannot be written: the file or its folder is read-only",
   "เขียนแฟ้ม '%1' ไม่ได้ เพราะแฟ้มหรือโฟลเดอร์ของแฟ้มนี้อ่านได้อย่างเดียว"},
  {Kind::OpenFailed, "Could not open '%1' or the journal beside it",
   "เปิดแฟ้ม '%1' หรือบันทึกการเปลี่ยนแปลงที่อยู่ข้างกันไม่ได้"},
  {Kind::IoError, "Reading or writing '%1' failed on the disk", "อ่านหรือเขียนแฟ้ม '%1' บนดิสก์ไม่สำเร็จ"},
  {Kind::Moved, "'%1' was moved or removed while in use", "แฟ้ม '%1' ถูกย้ายหรือถูกลบไปขณะใช้งานอยู่"},
  {Kind::Closed,
   "The database '%1' is closed, so nothing was read or saved; it is opened again at the next save.",
   "ฐานข้อมูล '%1' ถูกปิดอยู่ จึงไม่ได้อ่านหรือบันทึกข้อมูลใด ระบบจะเปิดฐานข้อมูลอีกครั้งเมื่อบันทึกครั้งต่อไป"},
  {Kind::Reopened,
   "The database '%1' had been closed or moved and has now been opened again; nothing was saved.",
   "ฐานข้อมูล '%1' ถูกปิดหรือถูกย้ายไป และได้เปิดขึ้นใหม่แล้ว ยังไม่ได้บันทึกข้อมูลใด"},
  {Kind::CannotReopen,
   "The database '%1' cannot be opened, so nothing was saved. Put the database file back in its "
   "place (or a backup copy of it), then try again; if it still cannot be opened, restart the program.",
   "เปิดฐานข้อมูล '%1' ไม่ได้ จึงยังไม่ได้บันทึกข้อมูลใด โปรดนำแฟ้มฐานข้อมูล (หรือแฟ้มข้อมูลสำรอง) "
   "กลับไปไว้ที่เดิมแล้วลองอีกครั้ง หากยังเปิดไม่ได้ โปรดปิดแล้วเปิดโปรแกรมใหม่"},
};

// The system's reasons a user meets here, in Thai; in English they are the system's own words.
const struct {
  int err;
  const char* thai;
} kSystemReasons[] = {
  {ENOENT, "ไม่มีแฟ้มหรือโฟลเดอร์นี้"},
  {EACCES, "ไม่มีสิทธิ์เข้าถึง"},
  {EPERM, "ไม่ได้รับอนุญาตให้ทำเช่นนี้"},
  {EROFS, "ดิสก์นี้อ่านได้อย่างเดียว เขียนไม่ได้"},
  {ENOSPC, "ดิสก์เต็ม"},
  {EDQUOT, "ใช้พื้นที่ดิสก์เกินส่วนที่ได้รับ"},
  {EFBIG, "แฟ้มใหญ่เกินไป"},
  {EISDIR, "เป็นโฟลเดอร์"},
  {ENOTDIR, "ส่วนหนึ่งของตำแหน่งไม่ใช่โฟลเดอร์"},
  {ENAMETOOLONG, "ชื่อแฟ้มยาวเกินไป"},
  {ELOOP, "ลิงก์ซ้อนกันมากเกินไป"},
  {EIO, "อ่านหรือเขียนดิสก์ไม่สำเร็จ"},
  {ENXIO, "ไม่พบอุปกรณ์"},
  {ENODEV, "ไม่พบอุปกรณ์"},
};
// clang-format on

QString systemReason(int err, Lang lang) {
  if (lang == Lang::Thai) {
    for (const auto& r : kSystemReasons)
      if (r.err == err) return QString::fromUtf8(r.thai);
    return QStringLiteral("ระบบแจ้งข้อผิดพลาดหมายเลข %1").arg(err);
  }
  return QString::fromLocal8Bit(std::strerror(err));
}

}  // namespace

QString tell(const FileReason& r, Lang lang) {
  for (const ReasonText& t : kReasons) {
    if (t.kind != r.kind) continue;
    const QString form = QString::fromUtf8(lang == Lang::Thai ? t.thai : t.english);
    // One pass, so that a "%2" in a path stays as it is.
    const QString args[] = {shown(r.path), r.table, r.column};
    QString text;
    for (qsizetype i = 0; i < form.size(); ++i) {
      const int n = i + 1 < form.size() ? form[i + 1].digitValue() : -1;
      if (form[i] == QLatin1Char('%') && n >= 1 && n <= 3) {
        text += args[n - 1];
        ++i;
      } else {
        text += form[i];
      }
    }
    if (r.sysErr != 0)
      text += QStringLiteral(": ") + systemReason(r.sysErr, lang);
    else if (!r.words.isEmpty() && lang == Lang::English)
      text += QStringLiteral(": ") + r.words;
    return text;
  }
  return shown(r.path);
}

QString tell(const DbError& e, Lang lang) {
  if (const auto* f = dynamic_cast<const FileError*>(&e)) return tell(f->reason(), lang);
  if (const FileReason r = reasonOf(e); r.kind != Kind::None) return tell(r, lang);
  return e.text();
}

FileReason reasonOfCode(int code, const QString& path, int sysErr) {
  switch (code) {
    case SQLITE_READONLY_DBMOVED:
      return FileReason(Kind::Moved, path);
    case SQLITE_READONLY_ROLLBACK:
      return FileReason(Kind::JournalUnplayed, path);
    default:
      break;
  }
  switch (code & 0xff) {
    case SQLITE_FULL:
      return FileReason(Kind::DiskFull, path);
    case SQLITE_READONLY:
      return FileReason(Kind::ReadOnly, path);
    case SQLITE_CANTOPEN:
      // The journal could not be made beside a file in a folder that cannot be written.
      if (sysErr == EROFS || sysErr == EACCES || sysErr == EPERM) return FileReason(Kind::ReadOnly, path);
      return FileReason(Kind::OpenFailed, path, sysErr);
    case SQLITE_IOERR:
      // A write past the size the system allows is the disk being full to this program.
      if (sysErr == ENOSPC || sysErr == EDQUOT || sysErr == EFBIG)
        return FileReason(Kind::DiskFull, path, sysErr);
      return FileReason(Kind::IoError, path, sysErr);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return FileReason(Kind::Damaged, path);
    default:
      return FileReason();
  }
}

FileReason reasonOf(const DbError& e) { return reasonOfCode(e.code(), e.file(), e.sysErr()); }

FileError closedError(const QString& path) {
  return FileError(FileReason(Kind::Closed, path), plat::programLanguage());
}

}  // namespace data
