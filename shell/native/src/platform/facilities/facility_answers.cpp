#include "platform/facilities/facility_answers.hpp"

namespace pelmora::platform::facilities {

std::string not_supported_text(std::string_view facility, std::string_view command) {
  return std::string(facility) + "|" + std::string(command) + " is not supported by this program";
}

std::expected<std::string, std::string> text_argument(const InvokePayload& payload,
                                                      std::string_view key,
                                                      std::string_view command) {
  const auto* args = std::get_if<nlohmann::json>(&payload);
  const std::string missing =
      "command " + std::string(command) + " needs the text argument " + std::string(key);
  if (args == nullptr || !args->is_object())
    return std::unexpected(missing);
  const auto found = args->find(key);
  if (found == args->end() || !found->is_string())
    return std::unexpected(missing);
  return found->get<std::string>();
}

}  // namespace pelmora::platform::facilities
