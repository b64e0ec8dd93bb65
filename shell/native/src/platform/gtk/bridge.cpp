#include "platform/gtk/bridge.hpp"

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "pelmora/build_config.hpp"
#include "platform/bridge_script.hpp"
#include "platform/command_bridge.hpp"
#include "platform/gtk/caller_origin.hpp"

namespace pelmora::platform::gtk {
namespace {

using ReplyPtr = Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

struct JscContextHold {
  GObjectPtr<JSCContext> context;
  ReplyPtr reply;
};

// One answer on its way to the main thread.
struct PendingAnswer {
  std::shared_ptr<JscContextHold> target;
  InvokeAnswer answer;
};

gboolean deliver(gpointer data) {
  const std::unique_ptr<PendingAnswer> pending(static_cast<PendingAnswer*>(data));
  WebKitScriptMessageReply* reply = pending->target->reply.get();
  if (pending->answer) {
    // The page's wrapper parses the text, so that the engine never has to convert values.
    const GObjectPtr<JSCValue> value(
        jsc_value_new_string(pending->target->context.get(), pending->answer->c_str()));
    webkit_script_message_reply_return_value(reply, value.get());
  } else {
    webkit_script_message_reply_return_error_message(reply, pending->answer.error().c_str());
  }
  return G_SOURCE_REMOVE;
}

// May run on any thread; the web view is only touched on the main thread. If the page has gone
// in the meantime, the engine drops the answer. The sink runs once and hands its reference on, so
// the engine's objects are released on the main thread, never on the thread that answered.
InvokeReply::Sink make_sink(std::shared_ptr<JscContextHold> target) {
  return [target = std::move(target)](InvokeAnswer answer) mutable {
    auto pending =
        std::make_unique<PendingAnswer>(PendingAnswer{std::move(target), std::move(answer)});
    g_main_context_invoke(nullptr, deliver, pending.release());
  };
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto& record = *static_cast<WindowRecord*>(data);
  auto target = std::make_shared<JscContextHold>(
      JscContextHold{ref_object(jsc_value_get_context(message)),
                     ReplyPtr(webkit_script_message_reply_ref(reply))});
  InvokeReply answer(make_sink(target));

  const GCharPtr json_text(jsc_value_to_json(message, 0));
  const auto call = nlohmann::json::parse(json_text ? json_text.get() : "", nullptr, false);
  if (!call.is_object() || !call.contains("cmd") || !call["cmd"].is_string()) {
    answer.reject("invalid command call");
    return TRUE;
  }

  Invocation invocation;
  invocation.command = call["cmd"].get<std::string>();
  invocation.payload = call.contains("args") ? call["args"] : nlohmann::json::object();
  invocation.reply = std::move(answer);
  // Who is calling comes from what the view has committed, never from the message.
  invocation.access.window_label = record.label;
  invocation.access.origin = origin_of(record.committed_uri);
  invocation.access.local_origin = invocation.access.origin == APP_ORIGIN;
  route_invocation(record.app, std::move(invocation), record.info.get());
  return TRUE;
}

}  // namespace

void install_bridge(WindowRecord& record, WebKitUserContentManager* content) {
  const std::string name(BRIDGE_HANDLER_NAME);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, name.c_str(),
                                                                         nullptr);
  const std::string signal = "script-message-with-reply-received::" + name;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_message), &record);
}

}  // namespace pelmora::platform::gtk
