#pragma once
// The link-opening facility ("opener"): opens addresses with the desktop's default handler.
#include <memory>

#include "platform/facility.hpp"

namespace pelmora::platform {

[[nodiscard]] std::unique_ptr<Facility> make_link_opener();

}  // namespace pelmora::platform
