// The application facility's questions, answered from the application's identity.
#include "app/context/app_context.hpp"
#include "platform/facilities/query_facility.hpp"

namespace pelmora::platform::facilities {

QueryTable app_queries() {
  return {
      {"name",
       [](const CommandContext& c, const Invocation&) -> QueryResult {
         return c.app.configuration.product_name;
       }},
      {"version",
       [](const CommandContext& c, const Invocation&) -> QueryResult {
         return c.app.configuration.version;
       }},
      {"identifier",
       [](const CommandContext& c, const Invocation&) -> QueryResult {
         return c.app.configuration.identifier;
       }},
      {"shell_version",
       [](const CommandContext&, const Invocation&) -> QueryResult {
         return std::string(PELMORA_SHELL_VERSION);
       }},
      {"supports_multiple_windows",
       [](const CommandContext&, const Invocation&) -> QueryResult { return true; }},
  };
}

}  // namespace pelmora::platform::facilities
