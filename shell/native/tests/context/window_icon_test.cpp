#include "app/context/window_icon.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace pelmora {
namespace {

using platform::IconBitmap;
using platform::IconImage;

// Icon facilities that hand out bitmaps made by the test, and remember the size asked for.
class TestIcons final : public platform::IconResources {
 public:
  int metric_width = 32;
  int metric_height = 32;
  std::optional<IconImage> image;
  mutable std::uint32_t asked_width = 0;
  mutable std::uint32_t asked_height = 0;

  int large_icon_width() const override { return metric_width; }
  int large_icon_height() const override { return metric_height; }
  std::optional<IconImage> load_program_icon(std::uint32_t width,
                                             std::uint32_t height) const override {
    asked_width = width;
    asked_height = height;
    return image;
  }
};

// A bitmap filled with one pixel value (blue, green, red, alpha).
IconBitmap filled(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> bgra) {
  IconBitmap bitmap{width, height, {}};
  for (std::uint32_t i = 0; i < width * height; ++i) {
    // GCC 12 at -O3 warns that this insert writes into "a region of size 0" after inlining it
    // into the tests; the vector grows to hold what is inserted, so the warning is false.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    bitmap.bgra.insert(bitmap.bgra.end(), bgra.begin(), bgra.end());
#pragma GCC diagnostic pop
  }
  return bitmap;
}

constexpr std::array<std::uint8_t, 4> kBlack{0, 0, 0, 0};
constexpr std::array<std::uint8_t, 4> kWhite{255, 255, 255, 0};

TEST(LoadWindowIcon, KeepsAlphaSwapsBlueAndRedAndIgnoresTheMask) {
  TestIcons icons;
  icons.metric_width = icons.metric_height = 2;
  IconBitmap colour = filled(2, 2, {10, 20, 30, 200});
  colour.bgra[4 * 3 + 3] = 0;  // one fully transparent pixel stays transparent
  icons.image = IconImage{colour, filled(2, 2, kWhite)};
  const auto icon = load_window_icon(icons);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->width, 2u);
  EXPECT_EQ(icon->height, 2u);
  const std::vector<std::uint8_t> expected{30, 20, 10, 200, 30, 20, 10, 200,
                                           30, 20, 10, 200, 30, 20, 10, 0};
  EXPECT_EQ(icon->rgba, expected);
}

TEST(LoadWindowIcon, TakesAlphaFromTheMaskWhenTheColourHasNone) {
  TestIcons icons;
  icons.metric_width = 3;
  icons.metric_height = 1;
  IconBitmap mask = filled(3, 1, kBlack);
  mask.bgra[4] = 255;  // the middle pixel is transparent
  mask.bgra[9] = 7;    // only the first byte of a mask pixel counts
  icons.image = IconImage{filled(3, 1, {1, 2, 3, 0}), mask};
  const auto icon = load_window_icon(icons);
  ASSERT_TRUE(icon.has_value());
  const std::vector<std::uint8_t> expected{3, 2, 1, 255, 3, 2, 1, 0, 3, 2, 1, 255};
  EXPECT_EQ(icon->rgba, expected);
}

TEST(LoadWindowIcon, MetricZeroOrBelowGives32By32) {
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{-1, -40}, std::pair{0, 32}}) {
    TestIcons icons;
    icons.metric_width = width;
    icons.metric_height = height;
    icons.image = IconImage{filled(32, 32, {9, 9, 9, 255}), filled(32, 32, kBlack)};
    const auto icon = load_window_icon(icons);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icons.asked_width, 32u);
    EXPECT_EQ(icons.asked_height, 32u);
    EXPECT_EQ(icon->width, 32u);
    EXPECT_EQ(icon->height, 32u);
    EXPECT_EQ(icon->rgba.size(), 4096u);
  }
}

TEST(LoadWindowIcon, AsksForTheSystemSize) {
  TestIcons icons;
  icons.metric_width = 48;
  icons.metric_height = 40;
  icons.image = IconImage{filled(48, 40, {0, 0, 0, 255}), filled(48, 40, kBlack)};
  const auto icon = load_window_icon(icons);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icons.asked_width, 48u);
  EXPECT_EQ(icons.asked_height, 40u);
  EXPECT_EQ(icon->rgba.size(), 48u * 40u * 4u);
}

TEST(LoadWindowIcon, EveryFailureGivesNoIcon) {
  struct Case {
    const char* name;
    std::optional<IconImage> image;
  };
  const Case cases[] = {
      {"no icon group", std::nullopt},
      {"monochrome icon", IconImage{std::nullopt, filled(4, 8, kBlack)}},
      {"colour rows missing", IconImage{filled(4, 3, {1, 1, 1, 255}), filled(4, 4, kBlack)}},
      {"colour data short",
       IconImage{IconBitmap{4, 4, std::vector<std::uint8_t>(60)}, filled(4, 4, kBlack)}},
      {"mask rows missing", IconImage{filled(4, 4, {1, 1, 1, 0}), filled(4, 2, kBlack)}},
      {"no mask", IconImage{filled(4, 4, {1, 1, 1, 0}), IconBitmap{}}},
  };
  for (const Case& c : cases) {
    TestIcons icons;
    icons.metric_width = icons.metric_height = 4;
    icons.image = c.image;
    EXPECT_FALSE(load_window_icon(icons).has_value()) << c.name;
  }
}

TEST(LoadWindowIconDeathTest, ExhaustedMemoryEndsTheProcessWithTheSize) {
  TestIcons icons;
  icons.metric_width = icons.metric_height = INT_MAX;
  icons.image = IconImage{filled(1, 1, {0, 0, 0, 255}), filled(1, 1, kBlack)};
  EXPECT_DEATH((void)load_window_icon(icons),
               "memory allocation of 18446744056529682436 bytes failed");
}

}  // namespace
}  // namespace pelmora
