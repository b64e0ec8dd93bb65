/*
 * Turns a qf_fetch payload into a FetchRequest. Each argument is looked up under a key tagged with
 * the command's name, and the first failure ends the read.
 */
#include "app/backend/fetch_request.hpp"

#include "platform/invoke_args.hpp"

namespace pelmora {

std::expected<FetchRequest, std::string> read_fetch_request(
    const platform::InvokePayload& payload) {
  using platform::ArgKey;
  auto url = platform::read_required_text(payload, ArgKey{kQfFetchCommand, "url"});
  if (!url)
    return std::unexpected(std::move(url.error()));
  auto method = platform::read_required_text(payload, ArgKey{kQfFetchCommand, "method"});
  if (!method)
    return std::unexpected(std::move(method.error()));
  // Body and headers may be absent, but an error from reading them still ends the read.
  auto body = platform::read_optional_text(payload, ArgKey{kQfFetchCommand, "body"});
  if (!body)
    return std::unexpected(std::move(body.error()));
  auto headers = platform::read_optional_text_map(payload, ArgKey{kQfFetchCommand, "headers"});
  if (!headers)
    return std::unexpected(std::move(headers.error()));
  // Fields are moved out, so the payload's reads leave no second copy.
  return FetchRequest{std::move(*url), std::move(*method), std::move(*body), std::move(*headers)};
}

}  // namespace pelmora
