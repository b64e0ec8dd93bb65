#pragma once
// An absolute http or https address, parsed once: the connection is opened to it, and the request
// names its Host and request target from the same parse.
#include <curl/curl.h>

#include <expected>
#include <string>
#include <string_view>

#include "platform/owned.hpp"

namespace pelmora {

class HttpAddress {
 public:
  // The error text is "{url}: Bad URL: {reason}".
  static std::expected<HttpAddress, std::string> parse(const std::string& url);

  // "host" or "host:port" (the port only when it is not the scheme's own).
  [[nodiscard]] const std::string& host() const { return host_; }
  // Path and query, as the request line carries them.
  [[nodiscard]] const std::string& target() const { return target_; }
  [[nodiscard]] CURLU* handle() const { return url_.get(); }

 private:
  platform::Owned<CURLU, curl_url_cleanup> url_;
  std::string host_;
  std::string target_;
};

}  // namespace pelmora
