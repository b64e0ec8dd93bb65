#include "app/context/semver.hpp"

#include <algorithm>
#include <limits>

namespace pelmora {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

std::expected<std::uint64_t, std::string> parse_number(std::string_view text,
                                                       std::string_view what) {
  if (text.empty()) {
    return std::unexpected("empty string, expected a semver version: missing " + std::string(what) +
                           " version number");
  }
  if (text.size() > 1 && text[0] == '0') {
    return std::unexpected("invalid leading zero in " + std::string(what) + " version number");
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) {
      return std::unexpected("unexpected character '" + std::string(1, c) + "' in " +
                             std::string(what) + " version number");
    }
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
      return std::unexpected("value of " + std::string(what) + " version number exceeds u64::MAX");
    }
    value = value * 10 + digit;
  }
  return value;
}

// Dot-separated, non-empty identifiers of [0-9A-Za-z-]; numeric pre-release identifiers
// without leading zeros.
std::expected<void, std::string> check_identifiers(std::string_view text, std::string_view what,
                                                   bool numeric_without_leading_zero) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('.', start), text.size());
    const std::string_view part = text.substr(start, end - start);
    if (part.empty()) {
      return std::unexpected("empty identifier segment in " + std::string(what));
    }
    bool numeric = true;
    for (const char c : part) {
      if (!is_identifier_char(c)) {
        return std::unexpected("unexpected character '" + std::string(1, c) + "' in " +
                               std::string(what));
      }
      numeric = numeric && is_digit(c);
    }
    if (numeric_without_leading_zero && numeric && part.size() > 1 && part[0] == '0') {
      return std::unexpected("invalid leading zero in " + std::string(what) + " identifier");
    }
    if (end == text.size()) {
      return {};
    }
    start = end + 1;
  }
}

}  // namespace

std::expected<SemVer, std::string> parse_semver(std::string_view text) {
  if (text.empty()) {
    return std::unexpected("empty string, expected a semver version");
  }
  SemVer version;
  std::string_view core = text;
  if (const std::size_t plus = core.find('+'); plus != std::string_view::npos) {
    version.build = core.substr(plus + 1);
    core = core.substr(0, plus);
    if (auto ok = check_identifiers(version.build, "build metadata", false); !ok) {
      return std::unexpected(ok.error());
    }
  }
  if (const std::size_t dash = core.find('-'); dash != std::string_view::npos) {
    version.pre_release = core.substr(dash + 1);
    core = core.substr(0, dash);
    if (auto ok = check_identifiers(version.pre_release, "pre-release version", true); !ok) {
      return std::unexpected(ok.error());
    }
  }
  const std::size_t first_dot = core.find('.');
  const std::size_t second_dot =
      first_dot == std::string_view::npos ? first_dot : core.find('.', first_dot + 1);
  if (second_dot == std::string_view::npos) {
    return std::unexpected(
        "unexpected end of input while parsing the version, expected "
        "MAJOR.MINOR.PATCH");
  }
  const auto major = parse_number(core.substr(0, first_dot), "major");
  if (!major) {
    return std::unexpected(major.error());
  }
  const auto minor = parse_number(core.substr(first_dot + 1, second_dot - first_dot - 1), "minor");
  if (!minor) {
    return std::unexpected(minor.error());
  }
  const auto patch = parse_number(core.substr(second_dot + 1), "patch");
  if (!patch) {
    return std::unexpected(patch.error());
  }
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

}  // namespace pelmora
