#include "data/tell_failure.h"

#include "data/db.h"
#include "data/file_reason.h"

namespace data {

bool tellOnFailure(const std::function<void()>& work, plat::Icon icon) {
  try {
    work();
    return true;
  } catch (const DbError& e) {
    plat::dialogs().message(e.text(), QString(), icon);
    return false;
  }
}

QString notSavedText(const DbError& e, const QString& notSaved, const QString& again, plat::ui::Lang lang) {
  // Another till's lock has its own words, which already say to try again.
  if (e.busy()) return e.text();
  QString reason = tell(e, lang).trimmed();
  // An English reason ends as a sentence before the next one; Thai runs on after a blank.
  if (lang == plat::ui::Lang::English && !reason.isEmpty() && !QStringLiteral(".!?").contains(reason.back()))
    reason += QLatin1Char('.');
  return notSaved + reason + QLatin1Char(' ') + again;
}

}  // namespace data
