#pragma once
// Error texts of a failed transfer: "{address}: {kind}: {message}: {cause}".
#include <curl/curl.h>

#include <string>
#include <string_view>

namespace pelmora {

struct TransferFailure {
  std::string_view url;
  CURLcode code;
  std::string_view detail;  // libcurl's error buffer; may be empty
  int os_error;             // errno behind the failure; 0 when none
};

// The kind of a failure met before the reply's header section was complete.
std::string_view transport_error_kind(const TransferFailure& failure, bool in_header_section);

// A failure before the reply's header section was complete, with the address in front.
std::string transport_error_text(const TransferFailure& failure, bool in_header_section);

// A failure while reading the body: the read error's own text.
std::string body_read_error_text(const TransferFailure& failure);

}  // namespace pelmora
