#pragma once
// Every window must fit the smallest screen the program supports.
#include <gtest/gtest.h>

#include <QWidget>

namespace testsupport {

inline constexpr int kKepernyoSzelesseg = 1024;
inline constexpr int kKepernyoMagassag = 600;

// Checks a shown window: its size, and the smallest size its layout lets it shrink to, fit
// 1024x600.
::testing::AssertionResult ElferAKepernyon(const QWidget& ablak);

}  // namespace testsupport
