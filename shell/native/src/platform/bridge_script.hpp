#pragma once
// The shell's own page script: gives every document window.__pelmoraBridge.invoke(cmd, args),
// which returns a promise of the command's result. The native side answers with the result as
// JSON text (parsed here, so an object arrives as an object) or rejects with an Error whose
// message is the text; pages expect that text itself as the rejection value.
#include <string_view>

namespace pelmora::platform {

// Name of the script message handler the script posts to.
inline constexpr std::string_view BRIDGE_HANDLER_NAME = "pelmoraInvoke";

inline constexpr std::string_view BRIDGE_SCRIPT = R"js((function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.pelmoraInvoke;
  if (!channel || window.__pelmoraBridge) return;
  var post = channel.postMessage.bind(channel);
  function invoke(cmd, args) {
    var call;
    try {
      call = post({ cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (e) {
      return Promise.reject(String(e && e.message !== undefined ? e.message : e));
    }
    return Promise.resolve(call).then(
      function (text) { return text === undefined || text === null ? null : JSON.parse(text); },
      function (e) { return Promise.reject(String(e && e.message !== undefined ? e.message : e)); });
  }
  Object.defineProperty(window, '__pelmoraBridge', {
    value: Object.freeze({ invoke: invoke }),
    writable: false, enumerable: false, configurable: false
  });
})();
)js";

}  // namespace pelmora::platform
