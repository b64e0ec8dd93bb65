#pragma once
// Assembles the application: its facilities, the program's command dispatcher and the setup
// hook, then builds it from the application context and hands the thread to the event loop.
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "app/context/app_context.hpp"
#include "platform/app_handle.hpp"
#include "platform/facility.hpp"
#include "platform/invocation.hpp"
#include "platform/setup_hook.hpp"

namespace pelmora::platform {

class App {
 public:
  explicit App(AppHandle handle) : handle_(std::move(handle)) {}

  [[nodiscard]] const AppHandle& handle() const { return handle_; }
  // Runs the event loop; the process ends when the last window has been closed.
  [[noreturn]] void run();

 private:
  AppHandle handle_;
};

class Builder {
 public:
  Builder& register_facility(std::unique_ptr<Facility> facility);
  Builder& command_dispatcher(CommandDispatcher dispatcher);
  Builder& setup(SetupHook hook);

  // Starts the desktop, registers and initialises the standard facilities and then those
  // registered here, each with a null configuration. The error is a description for the user.
  [[nodiscard]] std::expected<App, std::string> build(AppContext context) &&;

 private:
  std::vector<std::unique_ptr<Facility>> facilities_;
  CommandDispatcher dispatcher_ = nullptr;
  SetupHook setup_hook_ = nullptr;
};

}  // namespace pelmora::platform
