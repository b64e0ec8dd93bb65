#include "platform/gtk/navigation_policy.hpp"

#include "platform/app_state.hpp"
#include "platform/facility.hpp"
#include "platform/parsed_url.hpp"

namespace pelmora::platform::gtk {
namespace {

// Main-frame navigations: an address that does not parse goes ahead; otherwise the window's own
// handler decides first, then every facility may object.
bool allow_main_frame(WindowRecord& record, const char* uri) {
  const auto url = parse_url(uri != nullptr ? uri : "");
  if (!url)
    return true;
  if (record.on_navigation && !record.on_navigation(*url))
    return false;
  for (const auto& facility : record.app.state()->facilities) {
    if (!facility->allow_navigation(*url))
      return false;
  }
  return true;
}

gboolean decide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                gpointer data) {
  auto& record = *static_cast<WindowRecord*>(data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(navigation);
      // A named target is a frame of the page, not the window's document.
      const gchar* frame = webkit_navigation_action_get_frame_name(action);
      if (frame != nullptr && frame[0] != '\0')
        return FALSE;
      const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (allow_main_frame(record, uri)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      // The program has one window; links meant for a new one are the page scripts' business.
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;  // responses: the engine's own choice
  }
}

// window.open and the like: no second window.
GtkWidget* refuse_new_view(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;
}

}  // namespace

void install_navigation_policy(WindowRecord& record) {
  g_signal_connect(record.view, "decide-policy", G_CALLBACK(decide), &record);
  g_signal_connect(record.view, "create", G_CALLBACK(refuse_new_view), &record);
}

}  // namespace pelmora::platform::gtk
