#pragma once
// Event procedures whose database failure is shown as it is and the window goes on.
#include <QString>
#include <functional>

#include "platform/dialogs.h"
#include "platform/ui_lang.h"

namespace data {

class DbError;

// Runs work; a DbError it throws is shown in a message box with its text (and icon) instead of
// going further. True when work finished, false when it failed and was told.
bool tellOnFailure(const std::function<void()>& work, plat::Icon icon = plat::Icon::None);

// What the user reads when a write failed and nothing of it was saved: notSaved (what was not
// saved, in lang, followed by the reason), the reason of e in lang (from the reason table when the
// file or the connection caused it), then again (that the work is still there to be done again).
// Another till's lock is told in its own words alone.
QString notSavedText(const DbError& e, const QString& notSaved, const QString& again, plat::ui::Lang lang);

}  // namespace data
