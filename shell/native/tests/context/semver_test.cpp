/*
 * Checks parse_semver against valid versions, which must yield the expected numbers and
 * pre-release and build texts. It also checks invalid ones, which must fail with a non-empty
 * description.
 */
#include "app/context/semver.hpp"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(ParseSemver, AcceptsValidVersions) {
  // Build metadata may have leading zeros (001), and the largest 64-bit number is still accepted
  // as a major version.
  const std::pair<std::string_view, SemVer> cases[] = {
      {"1.0.0", {1, 0, 0, "", ""}},
      {"0.0.0", {0, 0, 0, "", ""}},
      {"10.20.30", {10, 20, 30, "", ""}},
      {"1.2.3-alpha", {1, 2, 3, "alpha", ""}},
      {"1.2.3-alpha.1", {1, 2, 3, "alpha.1", ""}},
      {"1.2.3-0.3.7", {1, 2, 3, "0.3.7", ""}},
      {"1.2.3-x-y-z.--", {1, 2, 3, "x-y-z.--", ""}},
      {"1.2.3-alpha.0a", {1, 2, 3, "alpha.0a", ""}},  // alphanumeric: leading zero allowed
      {"1.2.3+build.001", {1, 2, 3, "", "build.001"}},
      {"1.2.3-rc.1+sha.5114f85", {1, 2, 3, "rc.1", "sha.5114f85"}},
      {"1.2.3+a-b", {1, 2, 3, "", "a-b"}},
      {"18446744073709551615.0.0", {18446744073709551615ull, 0, 0, "", ""}},
  };
  for (const auto& [text, expected] : cases) {
    const auto parsed = parse_semver(text);
    ASSERT_TRUE(parsed.has_value()) << text << ": " << parsed.error();
    EXPECT_EQ(*parsed, expected) << text;
  }
}

TEST(ParseSemver, RefusesInvalidVersionsWithADescription) {
  // Refusals cover missing or extra parts, leading zeros in numbers and in numeric pre-release
  // parts, and text or spaces around the version. They also cover empty parts, characters other
  // than letters, digits and hyphens, a second plus, signs, and overflow.
  const std::string_view cases[] = {
      "",
      "1",
      "1.0",
      "1.0.0.0",
      "01.0.0",
      "1.00.0",
      "1.0.01",
      "v1.0.0",
      " 1.0.0",
      "1.0.0 ",
      "1..0",
      "1.0.",
      ".1.0",
      "1.0.0-",
      "1.0.0+",
      "1.0.0-a..b",
      "1.0.0-01",
      "1.0.0-a_b",
      "1.0.0+a+b",
      "1.0.0-+b",
      "-1.0.0",
      "1.-1.0",
      "a.b.c",
      "18446744073709551616.0.0",  // one above the largest 64-bit number
  };
  for (const std::string_view text : cases) {
    const auto parsed = parse_semver(text);
    EXPECT_FALSE(parsed.has_value()) << text;
    // error() is read only when parsing failed, since a successful result holds no error.
    if (!parsed) {
      EXPECT_FALSE(parsed.error().empty()) << text;
    }
  }
}

}  // namespace
}  // namespace pelmora
