#pragma once
// A facility of the shell: a named group of commands that pages may call through the bridge,
// each call checked against the permission set first.
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/invocation.hpp"
#include "platform/parsed_url.hpp"

namespace pelmora {
struct AppContext;
}

namespace pelmora::platform {

class WindowInfo;  // read-only view of the calling window (see window_info.hpp)

// What a facility command may look at besides its arguments.
struct CommandContext {
  const AppContext& app;
  WindowInfo* window;  // the calling window; null when it has gone
};

class Facility {
 public:
  virtual ~Facility() = default;

  // The facility's name as it appears in command names "{facility}|{command}".
  [[nodiscard]] virtual std::string_view name() const = 0;

  // Called once while the application is built, with the facility's configuration entry
  // (null when none is configured).
  virtual std::expected<void, std::string> initialise(const nlohmann::json& /*config*/) {
    return {};
  }

  // A script the shell adds to every document of its web views; empty for none.
  [[nodiscard]] virtual std::string_view page_script() const { return {}; }

  // Answers one command (name without the facility prefix) that has passed the permission
  // check. Must answer invocation.reply exactly once, now or later.
  virtual void handle(std::string_view command, Invocation& invocation,
                      const CommandContext& context) = 0;

  // Asked for a main-frame navigation after the window's own navigation handler allowed it.
  [[nodiscard]] virtual bool allow_navigation(const ParsedUrl& /*url*/) { return true; }
};

}  // namespace pelmora::platform
