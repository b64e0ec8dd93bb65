#pragma once
// Small pieces every facility of this shell uses to read arguments and answer calls.
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/invocation.hpp"

namespace pelmora::platform::facilities {

// The text a command answers with when this shell does not carry it out.
[[nodiscard]] std::string not_supported_text(std::string_view facility, std::string_view command);

inline void reject_not_supported(Invocation& invocation, std::string_view facility,
                                 std::string_view command) {
  invocation.reply.reject(not_supported_text(facility, command));
}

inline void resolve_json(Invocation& invocation, const nlohmann::json& value) {
  invocation.reply.resolve(value.dump());
}

// The named text argument of a JSON argument object; the error is the rejection text.
[[nodiscard]] std::expected<std::string, std::string> text_argument(const InvokePayload& payload,
                                                                    std::string_view key,
                                                                    std::string_view command);

}  // namespace pelmora::platform::facilities
