#pragma once
// Error texts of a failed exchange: "{address}: {kind}: {message}: {cause}", and the operating
// system's words for an error number.
#include <curl/curl.h>

#include <string>
#include <string_view>

namespace pelmora {

// A connection that could not be set up, as libcurl reported it.
struct ConnectFailure {
  std::string_view url;
  CURLcode code;
  std::string_view detail;  // libcurl's error buffer; may be empty
  int os_error;             // errno behind the failure; 0 when none
};

std::string_view connect_error_kind(CURLcode code);

// "{url}: {kind}: {message}[: {os error}]".
std::string connect_error_text(const ConnectFailure& failure);

// "{url}: {kind}: {message}".
std::string exchange_error_text(std::string_view url, std::string_view kind,
                                std::string_view message);

// "{strerror} (os error {n})".
std::string os_error_text(int error);

}  // namespace pelmora
