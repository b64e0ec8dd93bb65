#pragma once
// A cheap, copyable reference to the running application, as hooks and handlers receive it.
#include <memory>
#include <string_view>

namespace pelmora {
struct AppContext;
}

namespace pelmora::platform {

class Facility;
struct AppState;  // owned by the application; defined by the shell

class AppHandle {
 public:
  AppHandle() = default;
  explicit AppHandle(std::shared_ptr<AppState> state) : state_(std::move(state)) {}

  [[nodiscard]] const AppContext& context() const;
  // The registered facility of that name, or null.
  [[nodiscard]] Facility* find_facility(std::string_view name) const;

  [[nodiscard]] const std::shared_ptr<AppState>& state() const { return state_; }

 private:
  std::shared_ptr<AppState> state_;
};

}  // namespace pelmora::platform
