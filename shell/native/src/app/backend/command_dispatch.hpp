#pragma once
// The program's own commands, as the command bridge hands them over.
#include "platform/invocation.hpp"

namespace pelmora {

// Takes exactly "qf_fetch" (byte for byte): starts its task on the program-wide run time and
// returns true; the task answers invocation.reply later, from another thread. Any other name is
// declined: the invocation is left untouched and false returned, so the bridge can reject it
// with "Command {name} not found". Never blocks.
bool dispatch_command(platform::Invocation& invocation);

}  // namespace pelmora
