#include "platform/builder.hpp"

#include <utility>

#include "platform/app_state.hpp"
#include "platform/desktop.hpp"
#include "platform/standard_facilities.hpp"

namespace pelmora::platform {
namespace {

// The facility's entry of the configuration's facility table; null when it has none. An entry
// that is not JSON is the build's mistake and fails the facility's initialisation.
std::expected<nlohmann::json, std::string> facility_config(const AppState& state,
                                                           std::string_view name) {
  const auto& table = state.context.configuration.facilities;
  const auto entry = table.find(std::string(name));
  if (entry == table.end())
    return nlohmann::json();
  auto parsed = nlohmann::json::parse(entry->second, nullptr, false);
  if (parsed.is_discarded())
    return std::unexpected("its configuration is not JSON");
  return parsed;
}

std::expected<void, std::string> add_facility(AppState& state, std::unique_ptr<Facility> facility) {
  if (!facility)
    return {};
  auto config = facility_config(state, facility->name());
  auto done = config ? facility->initialise(*config)
                     : std::expected<void, std::string>(std::unexpected(config.error()));
  if (!done) {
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
