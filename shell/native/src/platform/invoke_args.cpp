/*
 * Reads typed arguments out of an invocation's JSON object by key, returning either the value or
 * an error text naming the key and command. Each reader goes through lookup, which separates a
 * bytes payload (an error) from an absent key (a null pointer). Each then applies its own rule for
 * absence, null and wrong types. describe_json_value renders the offending value inside those
 * messages.
 */
#include "platform/invoke_args.hpp"

#include <algorithm>
#include <variant>

namespace pelmora::platform {
namespace {

// Gives, e.g., "invalid args `url` for command `open`: " followed by the reason.
std::string arg_error(ArgKey key, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key.key).append("` for command `").append(key.command).append("`: ");
  text.append(reason);
  return text;
}

std::string invalid_type(ArgKey key, const nlohmann::json& found, std::string_view expected) {
  return arg_error(
      key, "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected));
}

// The argument's value, or null when the object lacks it; an error for a bytes payload.
std::expected<const nlohmann::json*, std::string> lookup(const InvokePayload& payload, ArgKey key) {
  const auto* object = std::get_if<nlohmann::json>(&payload);
  if (object == nullptr) {
    return std::unexpected(arg_error(key, "command " + std::string(key.command) +
                                              " expected a value for key " + std::string(key.key) +
                                              " but the IPC call used a bytes payload"));
  }
  // A payload that is JSON but not an object, such as an array, reads as having no keys at all.
  if (!object->is_object())
    return nullptr;
  const auto it = object->find(key.key);
  if (it == object->end())
    return nullptr;
  return &*it;
}

std::string missing_key(ArgKey key) {
  return arg_error(
      key, "command " + std::string(key.command) + " missing required key " + std::string(key.key));
}

}  // namespace

std::string describe_json_value(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Type::number_integer:
    case Type::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Type::number_float:
      return "floating point `" + value.dump() + "`";
    case Type::string:
      // Strings are dumped quoted and escaped; invalid UTF-8 is replaced instead of throwing.
      return "string " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case Type::array:
      return "sequence";
    case Type::object:
      return "map";
    case Type::binary:
      return "byte array";
    case Type::discarded:
      // discarded breaks out to the generic text below.
      break;
  }
  return "unknown value";
}

std::expected<std::string, std::string> read_required_text(const InvokePayload& payload,
                                                           ArgKey key) {
  const auto value = lookup(payload, key);
  if (!value)
    return std::unexpected(value.error());
  // An absent key is reported as missing, while a present null fails the string check as a wrong
  // type.
  if (*value == nullptr)
    return std::unexpected(missing_key(key));
  if (!(*value)->is_string())
    return std::unexpected(invalid_type(key, **value, "a string"));
  return (*value)->get<std::string>();
}

std::expected<std::optional<std::string>, std::string> read_optional_text(
    const InvokePayload& payload, ArgKey key) {
  const auto value = lookup(payload, key);
  if (!value)
    return std::unexpected(value.error());
  // Absent and null both mean no value here.
  if (*value == nullptr || (*value)->is_null())
    return std::optional<std::string>{};
  if (!(*value)->is_string())
    return std::unexpected(invalid_type(key, **value, "a string"));
  return std::optional<std::string>{(*value)->get<std::string>()};
}

std::expected<nlohmann::json, std::string> read_json_value(const InvokePayload& payload,
                                                           ArgKey key) {
  const auto value = lookup(payload, key);
  if (!value)
    return std::unexpected(value.error());
  // An absent key reads as JSON null, the same as an explicit null.
  if (*value == nullptr)
    return nlohmann::json{};
  return **value;
}

std::expected<std::optional<TextMap>, std::string> read_optional_text_map(
    const InvokePayload& payload, ArgKey key) {
  const auto value = lookup(payload, key);
  if (!value)
    return std::unexpected(value.error());
  if (*value == nullptr || (*value)->is_null())
    return std::optional<TextMap>{};
  const nlohmann::json& object = **value;
  if (!object.is_object())
    return std::unexpected(invalid_type(key, object, "a map"));
  TextMap map;
  // The reservation is capped at kTextMapPresize so a large object does not preallocate beyond it;
  // the map still grows as needed.
  map.reserve(std::min(object.size(), kTextMapPresize));
  for (const auto& [name, member] : object.items()) {
    // The first non-string member fails the whole map, and the error names the map's key, not the
    // member's.
    if (!member.is_string())
      return std::unexpected(invalid_type(key, member, "a string"));
    map.emplace(name, member.get<std::string>());
  }
  return std::optional<TextMap>{std::move(map)};
}

}  // namespace pelmora::platform
