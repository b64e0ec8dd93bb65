#pragma once
// Reading the arguments of qf_fetch from a command call.
#include <expected>
#include <string>

#include "app/backend/fetch_types.hpp"
#include "platform/invocation.hpp"

namespace pelmora {

inline constexpr std::string_view kQfFetchCommand = "qf_fetch";

// Reads url, method, body and headers in this order; the first failing argument's error text
// is the result.
std::expected<FetchRequest, std::string> read_fetch_request(const platform::InvokePayload& payload);

}  // namespace pelmora
