#include "platform/command_bridge.hpp"

#include <string>

#include "app/context/app_context.hpp"
#include "platform/acl.hpp"
#include "platform/app_state.hpp"
#include "platform/facility.hpp"

namespace pelmora::platform {
namespace {

std::string not_found(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

}  // namespace

void route_invocation(const AppHandle& app, Invocation invocation, WindowInfo* window) {
  const AppContext& context = app.context();
  if (auto allowed =
          check_command_access(context.permissions.resolved, invocation.command, invocation.access);
      !allowed) {
    invocation.reply.reject(std::move(allowed.error()));
    return;
  }

  const std::string command = invocation.command;
  if (const auto bar = command.find('|'); bar != std::string::npos) {
    Facility* facility = app.find_facility(std::string_view(command).substr(0, bar));
    if (facility == nullptr) {
      invocation.reply.reject(not_found(command));
      return;
    }
    facility->handle(std::string_view(command).substr(bar + 1), invocation,
                     CommandContext{context, window});
    return;
  }

  const CommandDispatcher dispatcher = app.state() ? app.state()->dispatcher : nullptr;
  if (dispatcher == nullptr || !dispatcher(invocation)) {
    invocation.reply.reject(not_found(command));
  }
}

}  // namespace pelmora::platform
