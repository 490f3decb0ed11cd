/*
 * Checks the three kinds of numeric limit, Money, Quantity and VatRate, each with a ceiling and a
 * floor. textAboveCeiling judges typed text, aboveCeiling and belowFloor judge doubles, and
 * ceilingText and floorText give the limits as the boxes show them. Text that does not parse as a
 * plain number is never reported as above, which leaves it to the box's own check.
 */
#include "platform/ceilings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace plat;

// Money is compared after rounding to two decimals, so 99999999.994 rounds down to the ceiling
// itself and stays, while 99999999.995 rounds up past it. The Quantity ceiling is 32767 and the
// VatRate ceiling is 100.
TEST(Ceilings, EachKindRefusesOnlyWhatIsAboveIt) {
  struct Case {
    const char* text;
    Ceiling kind;
    bool above;
  };
  const Case cases[] = {
      {"99999999.99", Ceiling::Money, false},
      {"99999999.994", Ceiling::Money, false},  // rounds to the ceiling's satang
      {"99999999.995", Ceiling::Money, true},
      {"100000000", Ceiling::Money, true},
      {"8851234000001", Ceiling::Money, true},  // a barcode
      {"-5.50", Ceiling::Money, false},         // negative prices stay
      {"32767", Ceiling::Quantity, false},
      {"32768", Ceiling::Quantity, true},
      {"885123400", Ceiling::Quantity, true},
      {"100", Ceiling::VatRate, false},
      {"100.01", Ceiling::VatRate, true},
      {"7", Ceiling::VatRate, false},
      {"", Ceiling::Money, false},  // no number: the box's own check tells it
      {"abc", Ceiling::Quantity, false},
      {"1e300", Ceiling::Money, false},  // no number for the strict parse
  };
  for (const Case& c : cases)
    EXPECT_EQ(textAboveCeiling(QString::fromLatin1(c.text), c.kind), c.above) << c.text;
  // Doubles that are not finite count as above, whatever the kind.
  EXPECT_TRUE(aboveCeiling(std::numeric_limits<double>::infinity(), Ceiling::Money));
  EXPECT_TRUE(aboveCeiling(std::numeric_limits<double>::quiet_NaN(), Ceiling::Quantity));
  EXPECT_TRUE(aboveCeiling(1e16, Ceiling::Money));
}

// The floors mirror the ceilings for Money and Quantity (-99999999.99 and -32768) but sit at 0 for
// VatRate. NaN is refused here as well as above, so it passes neither check.
TEST(Ceilings, EachKindRefusesOnlyWhatIsBelowItsFloor) {
  struct Case {
    double v;
    Ceiling kind;
    bool below;
  };
  const Case cases[] = {
      {-99999999.99, Ceiling::Money, false},  {-99999999.994, Ceiling::Money, false},
      {-99999999.995, Ceiling::Money, true},  {-8851234000001, Ceiling::Money, true},
      {-1e16, Ceiling::Money, true},          {0, Ceiling::Money, false},
      {8851234000001, Ceiling::Money, false},  // above, not below
      {-32768, Ceiling::Quantity, false},     {-32769, Ceiling::Quantity, true},
      {0, Ceiling::VatRate, false},           {-0.01, Ceiling::VatRate, true},
  };
  for (const Case& c : cases) EXPECT_EQ(belowFloor(c.v, c.kind), c.below) << c.v;
  EXPECT_TRUE(belowFloor(-std::numeric_limits<double>::infinity(), Ceiling::Money));
  EXPECT_TRUE(belowFloor(std::numeric_limits<double>::quiet_NaN(), Ceiling::Quantity));
}

TEST(Ceilings, TextsShowTheCeilingAndTheFloorAsTheBoxesDo) {
  EXPECT_EQ(ceilingText(Ceiling::Money), QStringLiteral("99,999,999.99"));
  EXPECT_EQ(ceilingText(Ceiling::Quantity), QStringLiteral("32,767"));
  EXPECT_EQ(ceilingText(Ceiling::VatRate), QStringLiteral("100"));
  EXPECT_EQ(floorText(Ceiling::Money), QStringLiteral("-99,999,999.99"));
  EXPECT_EQ(floorText(Ceiling::Quantity), QStringLiteral("-32,768"));
  EXPECT_EQ(floorText(Ceiling::VatRate), QStringLiteral("0"));
}
