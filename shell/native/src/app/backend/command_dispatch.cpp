/*
 * Hands named commands to their tasks; only qf_fetch is taken.
 */
#include "app/backend/command_dispatch.hpp"

#include "app/backend/fetch_request.hpp"
#include "app/backend/qf_fetch.hpp"
#include "platform/runtime.hpp"

namespace pelmora {

bool dispatch_command(platform::Invocation& invocation) {
  if (invocation.command != kQfFetchCommand)
    return false;
  // Once moved, the caller's invocation no longer answers.
  start_qf_fetch(std::move(invocation), platform::runtime(), program_qf_fetch_settings());
  return true;
}

}  // namespace pelmora
