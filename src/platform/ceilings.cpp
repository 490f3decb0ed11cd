#include "platform/ceilings.h"

#include <cmath>

#include "platform/numtext.h"

namespace plat {

double ceilingOf(Ceiling kind) {
  switch (kind) {
    case Ceiling::Money:
      return kMaxMoney;
    case Ceiling::Quantity:
      return kMaxQuantity;
    case Ceiling::VatRate:
      return kMaxVatRate;
  }
  return 0;
}

double floorOf(Ceiling kind) {
  switch (kind) {
    case Ceiling::Money:
      return -kMaxMoney;
    case Ceiling::Quantity:
      return kMinQuantity;
    case Ceiling::VatRate:
      return 0;
  }
  return 0;
}

namespace {

// A limit of kind as the message shows it: money to the satang, the others whole.
QString limitText(double v, Ceiling kind) { return kind == Ceiling::Money ? fmtMoney(v) : fmtWhole(v); }

}  // namespace

QString ceilingText(Ceiling kind) { return limitText(ceilingOf(kind), kind); }

QString floorText(Ceiling kind) { return limitText(floorOf(kind), kind); }

bool aboveCeiling(double v, Ceiling kind) {
  // Far beyond every ceiling a double has no satang to count; such a value is refused at once.
  if (!std::isfinite(v) || std::abs(v) >= 1e15) return true;
  return toSatang(v) > toSatang(ceilingOf(kind));
}

bool belowFloor(double v, Ceiling kind) {
  if (!std::isfinite(v)) return true;
  if (v >= 0) return false;  // no floor is above zero
  if (std::abs(v) >= 1e15) return true;
  return toSatang(v) < toSatang(floorOf(kind));
}

bool textAboveCeiling(const QString& text, Ceiling kind) {
  const std::optional<double> v = parseNumber(text);
  return v && aboveCeiling(*v, kind);
}

}  // namespace plat
