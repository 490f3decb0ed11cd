/*
 * Builds the messages that refuse a number above its ceiling or below its floor. Each one names
 * the box in Thai and English, and L picks the language.
 */
#include "shell/ceiling_message.h"

#include "shell/lang.h"

namespace shell {

QString overCeilingMessage(const QString& boxThai, const QString& boxEnglish, plat::Ceiling kind) {
  const QString ceiling = plat::ceilingText(kind);
  return L(boxThai + QStringLiteral(" ต้องไม่เกิน ") + ceiling,
           boxEnglish + QStringLiteral(" cannot be more than ") + ceiling);
}

QString underFloorMessage(const QString& boxThai, const QString& boxEnglish, plat::Ceiling kind) {
  const QString floor = plat::floorText(kind);
  return L(boxThai + QStringLiteral(" ต้องไม่น้อยกว่า ") + floor,
           boxEnglish + QStringLiteral(" cannot be less than ") + floor);
}

}  // namespace shell
