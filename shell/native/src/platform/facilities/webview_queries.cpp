// The web-view facility's questions: the window's one web view fills its content area.
#include "platform/facilities/query_facility.hpp"
#include "platform/facilities/window_json.hpp"
#include "platform/window_info.hpp"

namespace pelmora::platform::facilities {

QueryTable webview_queries() {
  return {
      {"get_all_webviews",
       [](const CommandContext&, const Invocation& invocation) -> QueryResult {
         const std::string& label = invocation.access.window_label;
         return nlohmann::json::array({{{"label", label}, {"windowLabel", label}}});
       }},
      {"webview_size",
       [](const CommandContext& context, const Invocation&) -> QueryResult {
         if (context.window == nullptr)
           return std::unexpected(std::string("the window has gone"));
         return size_json(context.window->inner_size());
       }},
      {"webview_position",
       [](const CommandContext& context, const Invocation&) -> QueryResult {
         if (context.window == nullptr)
           return std::unexpected(std::string("the window has gone"));
         return position_json(PhysicalPosition{0, 0});
       }},
  };
}

}  // namespace pelmora::platform::facilities
