#pragma once
// The command bridge's permission check of one page call.
#include <expected>
#include <string>
#include <string_view>

#include "app/access/permissions.hpp"
#include "platform/invocation.hpp"

namespace pelmora::platform {

// Decides whether a call of `command` (full name: "qf_fetch" or "{facility}|{command}") from the
// caller described by `access` may go ahead. The error is the text the page's promise rejects
// with: "Command {command} not allowed by ACL".
[[nodiscard]] std::expected<void, std::string> check_command_access(
    const ResolvedPermissions& permissions, std::string_view command, const InvokeAccess& access);

}  // namespace pelmora::platform
