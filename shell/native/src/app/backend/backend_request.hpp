#pragma once
// One backend exchange: request, redirects, reply headers and body, as a FetchResponse.
#include <expected>
#include <optional>
#include <string>

#include "app/backend/fetch_types.hpp"
#include "app/backend/http/transfer.hpp"

namespace pelmora {

inline constexpr int kMaxRedirects = 5;

// Blocks for the whole exchange; runs on a blocking-pool thread.
std::expected<FetchResponse, std::string> perform_backend_request(
    std::string method, std::string url, std::optional<std::string> body,
    std::optional<HeaderMap> headers, const ExchangeOptions& options = {});

}  // namespace pelmora
