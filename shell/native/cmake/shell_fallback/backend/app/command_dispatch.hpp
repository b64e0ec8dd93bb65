#pragma once
// Stand-in until the backend relay lands.
#include "platform/invocation.hpp"

namespace pelmora {
inline bool dispatch_command(platform::Invocation& invocation) {
  if (invocation.command != "qf_fetch") return false;
  invocation.reply.reject("qf_fetch ist in diesem Build noch nicht verfügbar");
  return true;
}
}  // namespace pelmora
