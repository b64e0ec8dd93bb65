#pragma once
// Reading the named arguments of a command call, with the error texts the page receives.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/invocation.hpp"

namespace pelmora::platform {

// Names an argument of a command in error texts: "invalid args `{key}` for command `{command}`".
struct ArgKey {
  std::string_view command;
  std::string_view key;
};

using TextMap = std::unordered_map<std::string, std::string>;

// Describes a JSON value as the error texts show it: its kind, and for a boolean, a number or a
// string the value itself (e.g. "integer `5`", "string \"x\"", "map").
std::string describe_json_value(const nlohmann::json& value);

// The argument as a text; absent, null or another kind is an error.
std::expected<std::string, std::string> read_required_text(const InvokePayload& payload,
                                                           ArgKey key);

// The argument as a text, or nothing when it is absent or null; another kind is an error.
std::expected<std::optional<std::string>, std::string> read_optional_text(
    const InvokePayload& payload, ArgKey key);

// The argument's JSON value as given (null JSON when absent).
std::expected<nlohmann::json, std::string> read_json_value(const InvokePayload& payload,
                                                           ArgKey key);

// An object whose members are all texts, or nothing when absent or null.
std::expected<std::optional<TextMap>, std::string> read_optional_text_map(
    const InvokePayload& payload, ArgKey key);

// Most entries a text map reserves room for before it has read them.
inline constexpr std::size_t kTextMapPresize = 21'845;

}  // namespace pelmora::platform
