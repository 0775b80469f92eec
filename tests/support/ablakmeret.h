#pragma once
// Every window must fit the smallest screen the program supports.
#include <gtest/gtest.h>

#include <QWidget>

namespace testsupport {

inline constexpr int kKepernyoSzelesseg = 1024;
inline constexpr int kKepernyoMagassag = 600;

// The frame a desktop's window manager adds (title bar and borders), which the offscreen
// platform does not draw: every window must fit with it.
inline constexpr int kKeretMagassag = 30;
inline constexpr int kKeretSzelesseg = 10;

// Checks a shown window: its size, and the smallest size its layout lets it shrink to, fit
// 1024x600 with a frame of at least the sizes above.
::testing::AssertionResult ElferAKepernyon(const QWidget& ablak);

// Checks that every text the shown window shows is whole: labels (unless they wrap), buttons,
// check boxes, group box titles and the current choice of combo boxes are at least as wide as
// their text. Names the cut ones.
::testing::AssertionResult SzovegekElfernek(const QWidget& ablak);

}  // namespace testsupport
