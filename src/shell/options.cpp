/*
 * Converts settings-record values to and from the texts and option indexes the settings window
 * uses, and checks what is typed into its number boxes and database path. Port values map between
 * stored numbers (0, or 1 to 15) and the captions "None" and "COM1" to "COM15"; the drawer may
 * also hold the text "RJ45". The checks return nullopt for unusable input. The database path check
 * returns a message in the given language, or nullopt when the path can be used.
 */
#include "shell/options.h"

#include "data/db.h"
#include "data/dbfile.h"
#include "platform/numtext.h"

namespace shell::options {

namespace {
// Whether every character of text is one of allowed.
bool onlyOf(const QString& text, const QString& allowed) {
  for (const QChar c : text)
    if (!allowed.contains(c)) return false;
  return true;
}

// The port number a value holds, when it holds one.
std::optional<double> portNumber(const SettingValue& v) {
  // A value of no kind counts as port 0, and a flag as -1 or 0, as toNumber treats flags. A text
  // gives whatever plat::parseNumber finds in it.
  switch (v.kind) {
    case SettingValue::Kind::Nothing:
      return 0.0;
    case SettingValue::Kind::Number:
      return v.number;
    case SettingValue::Kind::Text:
      return plat::parseNumber(v.text);
    case SettingValue::Kind::Flag:
      return v.flag ? -1.0 : 0.0;
  }
  // Reached only when kind holds a value outside the four enumerators.
  return std::nullopt;
}
}  // namespace

QString portText(const SettingValue& port, bool drawer) {
  // Checked before the number conversion, so the drawer's "RJ45" text is shown as itself.
  if (drawer && port.isText() && port.text == QLatin1String("RJ45")) return QStringLiteral("RJ45");
  const std::optional<double> n = portNumber(port);
  if (!n) return {};
  if (*n == 0) return QStringLiteral("None");
  // Only whole numbers 1 to 15 name a port. For example, 3.0 gives "COM3", while 2.5 or 16 fall
  // through to an empty text.
  for (int i = 1; i <= 15; ++i)
    if (*n == i) return QStringLiteral("COM%1").arg(i);
  return {};
}

std::optional<SettingValue> portValue(const QString& text, bool drawer) {
  // The inverse of portText: "COM7" becomes the number 7. An unknown text, or "RJ45" for the
  // display port, gives nullopt.
  if (text == QLatin1String("None")) return SettingValue::ofNumber(0);
  for (int i = 1; i <= 15; ++i)
    if (text == QStringLiteral("COM%1").arg(i)) return SettingValue::ofNumber(i);
  if (drawer && text == QLatin1String("RJ45")) return SettingValue::ofText(text);
  return std::nullopt;
}

// Print type 1, and types 3 to 5, each get their own set of four flags; 2, 6 and any other value
// share the last set.
TypeGroups groupsFor(int printType) {
  switch (printType) {
    case 1:
      return {true, true, false, false};
    case 3:
    case 4:
    case 5:
      return {false, true, true, false};
    default:
      return {false, false, false, true};
  }
}

// Print types 1 to 5 map to buttons 0 to 4; any other value, such as 6 or 0, maps to button 5.
int typeIndexFor(int printType) { return printType >= 1 && printType <= 5 ? printType - 1 : 5; }

// Slip width 1 maps to button 0 and 2 maps to button 1; any other value, 3 included, maps to
// button 2.
int sizeIndexFor(int slipWidth) { return slipWidth == 1 ? 0 : slipWidth == 2 ? 1 : 2; }

std::optional<double> vatRate(const QString& text) {
  // Only characters from kVatKeys may reach the parser. "7.5" gives 7.5, while an empty text or a
  // negative result gives nullopt.
  if (text.isEmpty() || !onlyOf(text, kVatKeys)) return std::nullopt;
  const std::optional<double> v = plat::parseNumber(text);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

std::optional<int> fontSize(const QString& text) {
  // At most three characters, all from kWholeKeys, then a range of 1 to 72. "12" gives 12; "0" and
  // "100" give nullopt.
  if (text.isEmpty() || text.size() > 3 || !onlyOf(text, kWholeKeys)) return std::nullopt;
  const int n = text.toInt();
  if (n < 1 || n > 72) return std::nullopt;
  return n;
}

std::optional<QString> databasePathFault(const QString& path, plat::ui::Lang lang) {
  const data::DbFileCheck check = data::checkDatabaseToOpen(path);
  // A failed file check is told by its reason, and the trial open is then never made.
  if (!check.ok()) return data::tell(check.reason, lang);
  // The open the program's own start makes, for what the check does not foresee.
  data::Db probe;
  // A successful open means the path is usable. A DbError thrown by the open becomes its message
  // in lang.
  try {
    probe.open(path);
    return std::nullopt;
  } catch (const data::DbError& e) {
    return data::tell(e, lang);
  }
}

}  // namespace shell::options
