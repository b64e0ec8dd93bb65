#include "platform/builder.hpp"

#include <utility>

#include "platform/app_state.hpp"
#include "platform/desktop.hpp"
#include "platform/standard_facilities.hpp"

namespace pelmora::platform {
namespace {

std::expected<void, std::string> add_facility(AppState& state, std::unique_ptr<Facility> facility) {
  if (!facility)
    return {};  // an area that has nothing to offer yet
  if (auto done = facility->initialise(nlohmann::json()); !done) {
    return std::unexpected("facility " + std::string(facility->name()) +
                           " could not be initialised: " + done.error());
  }
  state.facilities.push_back(std::move(facility));
  return {};
}

}  // namespace

Builder& Builder::register_facility(std::unique_ptr<Facility> facility) {
  facilities_.push_back(std::move(facility));
  return *this;
}

Builder& Builder::command_dispatcher(CommandDispatcher dispatcher) {
  dispatcher_ = dispatcher;
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_hook_ = hook;
  return *this;
}

std::expected<App, std::string> Builder::build(AppContext context) && {
  auto state = std::make_shared<AppState>(std::move(context));
  state->dispatcher = dispatcher_;
  state->setup_hook = setup_hook_;

  auto desktop = start_desktop(*state);
  if (!desktop)
    return std::unexpected(desktop.error());
  state->desktop = std::move(*desktop);

  for (auto& facility : make_standard_facilities()) {
    if (auto added = add_facility(*state, std::move(facility)); !added) {
      return std::unexpected(added.error());
    }
  }
  for (auto& facility : facilities_) {
    if (auto added = add_facility(*state, std::move(facility)); !added) {
      return std::unexpected(added.error());
    }
  }
  return App(AppHandle(std::move(state)));
}

void App::run() {
  run_event_loop(handle_);
}

}  // namespace pelmora::platform
