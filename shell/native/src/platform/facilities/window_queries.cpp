// The window facility's questions about the calling window, answered from the window itself.
#include "platform/facilities/query_facility.hpp"
#include "platform/facilities/window_json.hpp"
#include "platform/window_info.hpp"

namespace pelmora::platform::facilities {
namespace {

// Wraps a question about the window so that a call from a window that has gone is refused.
template <auto Ask>
QueryResult ask_window(const CommandContext& context, const Invocation& /*invocation*/) {
  if (context.window == nullptr)
    return std::unexpected(std::string("the window has gone"));
  return nlohmann::json(Ask(*context.window));
}

template <bool (WindowInfo::*Flag)() const>
bool flag(const WindowInfo& w) {
  return (w.*Flag)();
}

}  // namespace

QueryTable window_queries() {
  return {
      {"title", ask_window<[](const WindowInfo& w) { return w.title(); }>},
      {"scale_factor", ask_window<[](const WindowInfo& w) { return w.scale_factor(); }>},
      {"is_maximized", ask_window<flag<&WindowInfo::is_maximized>>},
      {"is_minimized", ask_window<flag<&WindowInfo::is_minimized>>},
      {"is_fullscreen", ask_window<flag<&WindowInfo::is_fullscreen>>},
      {"is_focused", ask_window<flag<&WindowInfo::is_focused>>},
      {"is_visible", ask_window<flag<&WindowInfo::is_visible>>},
      {"is_decorated", ask_window<flag<&WindowInfo::is_decorated>>},
      {"is_resizable", ask_window<flag<&WindowInfo::is_resizable>>},
      // A GTK window can be maximized exactly when it can be resized.
      {"is_maximizable", ask_window<flag<&WindowInfo::is_resizable>>},
      {"is_minimizable", ask_window<[](const WindowInfo&) { return true; }>},
      {"is_closable", ask_window<flag<&WindowInfo::is_closable>>},
      {"is_enabled", ask_window<flag<&WindowInfo::is_enabled>>},
      {"is_always_on_top", ask_window<flag<&WindowInfo::is_always_on_top>>},
      {"inner_size", ask_window<[](const WindowInfo& w) { return size_json(w.inner_size()); }>},
      {"outer_size", ask_window<[](const WindowInfo& w) { return size_json(w.outer_size()); }>},
      {"inner_position",
       ask_window<[](const WindowInfo& w) { return position_json(w.inner_position()); }>},
      {"outer_position",
       ask_window<[](const WindowInfo& w) { return position_json(w.outer_position()); }>},
      {"current_monitor",
       ask_window<[](const WindowInfo& w) { return monitor_json(w.current_monitor()); }>},
      {"primary_monitor",
       ask_window<[](const WindowInfo& w) { return monitor_json(w.primary_monitor()); }>},
      {"available_monitors", ask_window<[](const WindowInfo& w) {
         nlohmann::json list = nlohmann::json::array();
         for (const MonitorInfo& m : w.available_monitors())
           list.push_back(monitor_json(m));
         return list;
       }>},
      {"theme", ask_window<[](const WindowInfo& w) { return w.theme(); }>},
      // The program never opens a second window: the caller's is the only one.
      {"get_all_windows",
       [](const CommandContext&, const Invocation& invocation) -> QueryResult {
         return nlohmann::json::array({invocation.access.window_label});
       }},
  };
}

}  // namespace pelmora::platform::facilities
