#pragma once
// The purchase window with a supplier and two lines typed in, as the end-to-end tests that check
// that typed work is kept start it.
#include <gtest/gtest.h>

#include <tuple>

#include "purchase/buy_form.h"

namespace e2e {

inline void typeTwoPurchaseLines(purchase::BuyForm* buy) {
  buy->txtSupId->setText(QStringLiteral("S1"));
  int enter = 13;
  buy->txtSupId_KeyPress(enter);
  for (const auto& [pid, q, p] : {std::tuple{"4711", "2", "3"}, std::tuple{"4712", "4", "5"}}) {
    buy->ComCate->setCurrentIndex(-1);
    buy->ComBar->setEditText(QLatin1String(pid));
    buy->txtQuantity->setText(QLatin1String(q));
    buy->txtPrice->setText(QLatin1String(p));
    buy->cmdUpdate_Click();
  }
  EXPECT_EQ(buy->lineCount(), 2);
}

}  // namespace e2e
