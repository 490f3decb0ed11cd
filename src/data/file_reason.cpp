/*
 * Turns a FileReason into the text a user reads, in English or Thai, from one table of forms, and
 * maps SQLite result codes and system error numbers onto reasons. tell fills a form's %1 to %5
 * with the path in the platform's separators, the table, column and name cut and escaped by
 * plainName, and the wanted value. It then adds the system's reason, or SQLite's words in English
 * only. reasonOfCode picks a kind by the extended code first, then by the primary code in its low
 * byte, with the system error number choosing between kinds where SQLite's code alone does not.
 * FileError's constructors and the DbError overload of tell all come back to this one table.
 */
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

// Paths are shown with the platform's separators (backslashes on Windows) and are never cut or
// escaped as names read from a file are.
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// A name read from a file as it is shown: at most 40 characters, control, format and separator
// characters (a line break, a change of writing direction) written as \uXXXX, so that a name can
// neither run long nor move the text around it.
QString plainName(const QString& name) {
  // kMost counts characters as the loop takes them: a surrogate pair counts once, and an escaped
  // character counts once though it becomes six. Example: a 45-character name gives its first 40
  // characters and then "…", while a name of exactly 40 gives all 40 and no ellipsis.
  constexpr int kMost = 40;
  QString out;
  int count = 0;
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (++count > kMost) {
      out += QChar(0x2026);
      break;
    }
    const QChar c = name[i];
    if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
      out += c;
      out += name[++i];
      continue;
    }
    switch (c.category()) {
      case QChar::Other_Control:
      case QChar::Other_Format:
      case QChar::Other_Surrogate:
      case QChar::Other_NotAssigned:
      case QChar::Other_PrivateUse:
      case QChar::Separator_Line:
      case QChar::Separator_Paragraph:
        out += QStringLiteral("\\u") +
               QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Every reason in both languages: %1 is the path, %2 the table, %3 the column, %4 the name and
// %5 what the program wants there. The system's or SQLite's reason follows after ": " where there
// is one.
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
  {Kind::EarlierVersion,
   "'%1' was made by an earlier version of the program, whose tables this version does not take.",
   "'%1' ทำโดยโปรแกรมรุ่นก่อน ซึ่งมีตารางที่โปรแกรมรุ่นนี้ใช้ไม่ได้"},
  {Kind::LaterVersion, "'%1' was made by a later version of the program.",
   "'%1' ทำโดยโปรแกรมรุ่นที่ใหม่กว่ารุ่นนี้"},
  {Kind::ExtraTrigger, "'%1' holds a trigger '%4' that this program does not make.",
   "'%1' มีทริกเกอร์ '%4' ที่โปรแกรมนี้ไม่ได้สร้าง"},
  {Kind::ExtraView, "'%1' holds a view '%4' that this program does not make.",
   "'%1' มีวิว '%4' ที่โปรแกรมนี้ไม่ได้สร้าง"},
  {Kind::ExtraIndex, "'%1' holds an index '%4' on table '%2' that this program does not make.",
   "'%1' มีดัชนี '%4' ของตาราง '%2' ที่โปรแกรมนี้ไม่ได้สร้าง"},
  {Kind::ExtraTable, "'%1' holds a table '%4' that this program does not make.",
   "'%1' มีตาราง '%4' ที่โปรแกรมนี้ไม่ได้สร้าง"},
  {Kind::ExtraObject, "'%1' holds an object '%4' that this program does not make.",
   "'%1' มีส่วน '%4' ที่โปรแกรมนี้ไม่ได้สร้าง"},
  {Kind::ExtraColumn,
   "'%1' is not a database of this program (table %2 has a column '%4' that this program does not make).",
   "'%1' ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ (ตาราง %2 มีช่องข้อมูล '%4' ที่โปรแกรมนี้ไม่ได้สร้าง)"},
  {Kind::ColumnType, "'%1' is not a database of this program (column %3 of table %2 is %4, not %5).",
   "'%1' ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ (ช่องข้อมูล %3 ของตาราง %2 เป็นชนิด %4 ไม่ใช่ %5)"},
  {Kind::ColumnDefined,
   "'%1' is not a database of this program (column %3 of table %2 is not declared as this program "
   "declares it).",
   "'%1' ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ (ช่องข้อมูล %3 ของตาราง %2 กำหนดไว้ต่างจากที่โปรแกรมนี้กำหนด)"},
  {Kind::TableDefined,
   "'%1' is not a database of this program (table %2 is not declared as this program declares it).",
   "'%1' ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ (ตาราง %2 กำหนดไว้ต่างจากที่โปรแกรมนี้กำหนด)"},
  {Kind::IndexDefined,
   "'%1' is not a database of this program (index %4 of table %2 is not the one this program makes).",
   "'%1' ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ (ดัชนี %4 ของตาราง %2 ต่างจากที่โปรแกรมนี้สร้าง)"},
  {Kind::IndexMissing, "'%1' is not a database of this program (index %4 of table %2 is missing).",
   "'%1' ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ (ไม่มีดัชนี %4 ของตาราง %2)"},
  {Kind::NotUtf8, "'%1' keeps its texts in %4, not in UTF-8 as this program does.",
   "'%1' เก็บข้อความแบบ %4 ไม่ใช่ UTF-8 แบบที่โปรแกรมนี้ใช้"},
  {Kind::PageSize, "'%1' has pages of %4 bytes; the database in use has pages of %5 bytes.",
   "'%1' มีขนาดหน้าละ %4 ไบต์ แต่ฐานข้อมูลที่ใช้อยู่มีขนาดหน้าละ %5 ไบต์"},
  {Kind::ValueType, "'%1' holds a value of another kind in column %3 of table %2 (%4 where %5 belongs).",
   "'%1' มีค่าผิดชนิดในช่องข้อมูล %3 ของตาราง %2 (เป็น%4 แต่ต้องเป็น%5)"},
  {Kind::ValueTooLong, "'%1' holds a text longer than %5 characters in column %3 of table %2.",
   "'%1' มีข้อความยาวเกิน %5 ตัวอักษรในช่องข้อมูล %3 ของตาราง %2"},
  {Kind::ValueNull,
   "'%1' holds an empty value (NULL) in column %3 of table %2, which this program always fills.",
   "'%1' มีค่าว่างในช่องข้อมูล %3 ของตาราง %2 ซึ่งโปรแกรมนี้ใส่ค่าไว้เสมอ"},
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
  // In Thai, a number missing from kSystemReasons is shown only as its number; in English,
  // strerror gives the system's text for any number, decoded from the local 8-bit encoding.
  if (lang == Lang::Thai) {
    for (const auto& r : kSystemReasons)
      if (r.err == err) return QString::fromUtf8(r.thai);
    return QStringLiteral("ระบบแจ้งข้อผิดพลาดหมายเลข %1").arg(err);
  }
  return QString::fromLocal8Bit(std::strerror(err));
}

// A value's kind as a ValueType reason names it (typeof's word or a column rule's), in lang.
QString valueKind(const FileReason& r, const QString& word, Lang lang) {
  // Only a ValueType reason has kinds of value in name and want; for every other kind the word
  // passes through unchanged. Example: name "real" and want "integer" are told in English as "a
  // number" where "a whole number" belongs. A word missing from kKinds is returned as it stands.
  if (r.kind != Kind::ValueType) return word;
  static const struct {
    const char* word;
    const char* english;
    const char* thai;
  } kKinds[] = {{"text", "a text", "ข้อความ"},
                {"real", "a number", "ตัวเลข"},
                {"integer", "a whole number", "จำนวนเต็ม"},
                {"number", "a number", "ตัวเลข"},
                {"blob", "binary data", "ข้อมูลไบนารี"},
                {"null", "no value", "ค่าว่าง"}};
  for (const auto& k : kKinds)
    if (word == QLatin1String(k.word)) return QString::fromUtf8(lang == Lang::Thai ? k.thai : k.english);
  return word;
}

}  // namespace

// The first row of kReasons with r's kind gives the form in lang; a kind with no row gives only
// the shown path, with no system reason after it.
QString tell(const FileReason& r, Lang lang) {
  for (const ReasonText& t : kReasons) {
    if (t.kind != r.kind) continue;
    const QString form = QString::fromUtf8(lang == Lang::Thai ? t.thai : t.english);
    // One pass, so that a "%2" in a path or a name stays as it is.
    const QString args[] = {shown(r.path), plainName(r.table), plainName(r.column),
                            plainName(valueKind(r, r.name, lang)), valueKind(r, r.want, lang)};
    QString text;
    for (qsizetype i = 0; i < form.size(); ++i) {
      // n is the digit after the current character, or -1 at the form's end. Only %1 to %5 are
      // replaced, each by args[n - 1], and the digit is then skipped; a '%' before anything else,
      // or a lone '%' at the end, stays as written. Example: "Could not find file '%1'." with a
      // path C:/a/b.db gives "Could not find file 'C:\a\b.db'." on Windows.
      const int n = i + 1 < form.size() ? form[i + 1].digitValue() : -1;
      if (form[i] == QLatin1Char('%') && n >= 1 && n <= 5) {
        text += args[n - 1];
        ++i;
      } else {
        text += form[i];
      }
    }
    // A system error number wins over SQLite's words, and its reason is given in lang. The words
    // are added only in English, so a Thai text for a reason that has only words ends at the form.
    if (r.sysErr != 0)
      text += QStringLiteral(": ") + systemReason(r.sysErr, lang);
    else if (!r.words.isEmpty() && lang == Lang::English)
      text += QStringLiteral(": ") + r.words;
    return text;
  }
  return shown(r.path);
}

QString tell(const DbError& e, Lang lang) {
  // A FileError carries its reason. Any other DbError is asked for its SQLite code through
  // reasonOf, and only when that code names no cause in the file is the error's own text returned,
  // in whatever language it was made.
  if (const auto* f = dynamic_cast<const FileError*>(&e)) return tell(f->reason(), lang);
  if (const FileReason r = reasonOf(e); r.kind != Kind::None) return tell(r, lang);
  return e.text();
}

FileReason reasonOfCode(int code, const QString& path, int sysErr) {
  // The extended codes for a moved file and an unplayed journal are matched whole first. Their low
  // byte is SQLITE_READONLY, so the second switch would otherwise tell them as ReadOnly.
  switch (code) {
    case SQLITE_READONLY_DBMOVED:
      return FileReason(Kind::Moved, path);
    case SQLITE_READONLY_ROLLBACK:
      return FileReason(Kind::JournalUnplayed, path);
    default:
      break;
  }
  // code & 0xff is the primary result code, so any extended code falls under its family. Example:
  // SQLITE_IOERR_WRITE with sysErr ENOSPC lands on SQLITE_IOERR and becomes DiskFull carrying that
  // number.
  switch (code & 0xff) {
    case SQLITE_FULL:
      return FileReason(Kind::DiskFull, path);
    case SQLITE_READONLY:
      return FileReason(Kind::ReadOnly, path);
    // A refusal by the system (EROFS, EACCES, EPERM) becomes ReadOnly without the number; any
    // other failure to open keeps sysErr, so tell adds the system's reason after the form.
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
      // Codes with no file cause, such as SQLITE_BUSY or a constraint failure, give Kind::None,
      // which tell(const DbError&) takes to mean the error's own text is shown.
      return FileReason();
  }
}

FileReason reasonOf(const DbError& e) { return reasonOfCode(e.code(), e.file(), e.sysErr()); }

// Unlike FileError(reason), whose text is always English, this text is made at once in the
// program's language, for a failure told to the user as it happens.
FileError closedError(const QString& path) {
  return FileError(FileReason(Kind::Closed, path), plat::programLanguage());
}

}  // namespace data
