#pragma once
// The records of a backend call: what the page asks for and what it gets back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pelmora {

using HeaderMap = std::unordered_map<std::string, std::string>;

struct FetchRequest {
  std::string url;
  std::string method;
  std::optional<std::string> body;
  std::optional<HeaderMap> headers;
};

struct FetchResponse {
  std::uint16_t status = 0;
  HeaderMap headers;  // lower-case name -> value of the first line of that name
  std::string body;   // the body bytes in standard Base64 with padding
};

// Most body bytes an exchange reads (after decompression); the rest is dropped silently.
inline constexpr std::size_t MAX_RESPONSE_BYTES = 67'108'864;

// The JSON text of a response: keys status, headers, body in this order, no white space.
std::string write_fetch_response(const FetchResponse& response);
// The same text, built in the body's own buffer where it can be.
std::string write_fetch_response(FetchResponse&& response);

// Appends `text` as a JSON string literal: quote and backslash escaped, \b \t \n \f \r short,
// other control characters as \u00xx (lower-case hex), every other byte unchanged.
void append_json_string(std::string& out, std::string_view text);

}  // namespace pelmora
