#pragma once
// Semantic Versioning 2.0.0: MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD].
#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace pelmora {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // dot-separated identifiers, empty when none
  std::string build;        // dot-separated identifiers, empty when none

  friend bool operator==(const SemVer&, const SemVer&) = default;
};

// Parses the whole text; the error describes the first fault found.
[[nodiscard]] std::expected<SemVer, std::string> parse_semver(std::string_view text);

}  // namespace pelmora
