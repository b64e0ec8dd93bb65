// The host of an http or https address: a domain in its ASCII form, an IPv4 address in any of
// the forms browsers accept ("127.1", "0x7f.0.0.1", "2130706433"), or a bracketed IPv6 address,
// each written in one canonical way.
#include <arpa/inet.h>
#include <idn2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/backend/http/ascii.hpp"
#include "app/backend/http/url.hpp"
#include "platform/owned.hpp"

namespace pelmora {
namespace {

std::unexpected<UrlError> invalid(std::string_view what) {
  return std::unexpected(UrlError{false, "invalid host: " + std::string(what)});
}

std::string percent_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_digit_value(text[i + 1]) >= 0 &&
        hex_digit_value(text[i + 2]) >= 0) {
      out.push_back(
          static_cast<char>(hex_digit_value(text[i + 1]) * 16 + hex_digit_value(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<std::string_view> split_on_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto dot = text.find('.');
    parts.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos)
      return parts;
    text.remove_prefix(dot + 1);
  }
}

// One part of an IPv4 address: decimal, "0x" hexadecimal or "0" octal. Values past 2^32 are
// held at 2^32, which no part may reach.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
  if (part.empty())
    return std::nullopt;
  int radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    part.remove_prefix(2);
    radix = 16;
  } else if (part.size() >= 2 && part[0] == '0') {
    part.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : part) {
    const int digit = hex_digit_value(c);
    if (digit < 0 || digit >= radix)
      return std::nullopt;
    value = std::min<std::uint64_t>(value * static_cast<unsigned>(radix) + digit, 1ull << 32);
  }
  return value;
}

// Whether the last label is a number, which makes the whole host an IPv4 address.
bool ends_in_a_number(std::string_view domain) {
  auto parts = split_on_dots(domain);
  if (parts.back().empty()) {
    if (parts.size() == 1)
      return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty() && std::ranges::all_of(last, is_ascii_digit))
    return true;
  return ipv4_number(last).has_value();
}

std::expected<std::string, UrlError> ipv4_host(std::string_view domain) {
  auto parts = split_on_dots(domain);
  if (parts.back().empty() && parts.size() > 1)
    parts.pop_back();
  if (parts.size() > 4)
    return invalid("more than four parts in an IPv4 address");
  std::vector<std::uint64_t> numbers;
  for (const std::string_view part : parts) {
    const auto number = ipv4_number(part);
    if (!number)
      return invalid("not an IPv4 number");
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255)
      return invalid("IPv4 part out of range");
  }
  const std::uint64_t last_limit = 1ull << (8 * (5 - numbers.size()));
  if (numbers.back() >= last_limit)
    return invalid("IPv4 part out of range");
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
    address += numbers[i] << (8 * (3 - i));
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xff) + "." +
         std::to_string((address >> 8) & 0xff) + "." + std::to_string(address & 0xff);
}

// Lower-case hexadecimal pieces, the first longest run of two or more zero pieces as "::".
std::string ipv6_text(const std::array<std::uint8_t, 16>& bytes) {
  std::array<unsigned, 8> pieces{};
  for (std::size_t i = 0; i < 8; ++i)
    pieces[i] = static_cast<unsigned>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  std::size_t run_start = 8;
  std::size_t run_length = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t j = i;
    while (j < 8 && pieces[j] == 0)
      ++j;
    if (j - i > run_length) {
      run_start = i;
      run_length = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  std::string out = "[";
  char piece[8];
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == run_start) {
      out.append(i == 0 ? "::" : ":");
      i += run_length - 1;
      continue;
    }
    std::snprintf(piece, sizeof piece, "%x", pieces[i]);
    out.append(piece);
    if (i != 7)
      out.push_back(':');
  }
  return out + "]";
}

// The domain in ASCII: lower-cased where it is ASCII already, else through IDNA (UTS #46,
// nontransitional, as browsers map it).
std::expected<std::string, UrlError> domain_to_ascii(const std::string& domain) {
  const bool ascii = std::ranges::all_of(domain, [](char c) { return (c & 0x80) == 0; });
  bool punycode = false;
  for (const std::string_view label : split_on_dots(domain)) {
    punycode = punycode || (label.size() >= 4 && (label[0] | 0x20) == 'x' &&
                            (label[1] | 0x20) == 'n' && label[2] == '-' && label[3] == '-');
  }
  if (ascii && !punycode) {
    std::string out = domain;
    std::ranges::transform(out, out.begin(), ascii_lower);
    return out;
  }
  char* converted = nullptr;
  const int rc =
      idn2_to_ascii_8z(domain.c_str(), &converted, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
  const platform::Owned<char, idn2_free> owned(converted);
  if (rc != IDN2_OK)
    return invalid(idn2_strerror(rc));
  return std::string(owned.get());
}

bool is_forbidden_in_domain(unsigned char b) {
  return b <= 0x20 || b == 0x7f ||
         std::string_view("#%/:<>?@[\\]^|").find(static_cast<char>(b)) != std::string_view::npos;
}

}  // namespace

std::expected<std::string, UrlError> parse_host(std::string_view input) {
  if (input.starts_with('[')) {
    if (!input.ends_with(']') || input.size() < 2)
      return invalid("unclosed IPv6 address");
    const std::string inner(input.substr(1, input.size() - 2));
    // inet_pton reads up to the first NUL: "[::1<NUL>.evil.example]" would pass as [::1].
    if (inner.contains('\0'))
      return invalid("not an IPv6 address");
    std::array<std::uint8_t, 16> bytes{};
    if (inet_pton(AF_INET6, inner.c_str(), bytes.data()) != 1)
      return invalid("not an IPv6 address");
    return ipv6_text(bytes);
  }
  const std::string decoded = percent_decoded(input);
  // IDNA reads up to the first NUL, so "ä%00.evil.example" would come out as the name
  // before it and the request would go to a host the address does not name.
  if (decoded.contains('\0'))
    return invalid("forbidden character");
  auto domain = domain_to_ascii(decoded);
  if (!domain)
    return domain;
  if (domain->empty())
    return invalid("empty");
  if (std::ranges::any_of(
          *domain, [](char c) { return is_forbidden_in_domain(static_cast<unsigned char>(c)); })) {
    return invalid("forbidden character");
  }
  if (ends_in_a_number(*domain))
    return ipv4_host(*domain);
  return domain;
}

}  // namespace pelmora
