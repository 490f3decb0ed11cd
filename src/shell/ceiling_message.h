#pragma once
// The messages that refuse a number above its box's ceiling or below its floor, naming the box, in
// the user's language.
#include <QString>

#include "platform/ceilings.h"

namespace shell {

// "<box> cannot be more than <ceiling>", Thai or English by the setting. boxThai and boxEnglish
// name the box as its caption does.
QString overCeilingMessage(const QString& boxThai, const QString& boxEnglish, plat::Ceiling kind);
// "<box> cannot be less than <floor>", for a number below its box's floor, in the same way.
QString underFloorMessage(const QString& boxThai, const QString& boxEnglish, plat::Ceiling kind);

}  // namespace shell
