#include "platform/app_handle.hpp"

#include "platform/app_state.hpp"

namespace pelmora::platform {

const AppContext& AppHandle::context() const {
  return state_->context;
}

Facility* AppHandle::find_facility(std::string_view name) const {
  if (!state_)
    return nullptr;
  for (const auto& facility : state_->facilities) {
    if (facility->name() == name)
      return facility.get();
  }
  return nullptr;
}

}  // namespace pelmora::platform
