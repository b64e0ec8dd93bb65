#include "app/backend/http/address.hpp"

#include "app/backend/http/errors.hpp"

namespace pelmora {
namespace {

using CurlText = platform::Owned<char, curl_free>;

CurlText part(CURLU* url, CURLUPart which, unsigned int flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK)
    return nullptr;
  return CurlText(text);
}

}  // namespace

std::expected<HttpAddress, std::string> HttpAddress::parse(const std::string& url) {
  const auto bad = [&](std::string_view reason) {
    return std::unexpected(exchange_error_text(url, "Bad URL", reason));
  };
  HttpAddress address;
  address.url_.reset(curl_url());
  if (!address.url_)
    return bad("out of memory");
  if (const CURLUcode rc = curl_url_set(address.url_.get(), CURLUPART_URL, url.c_str(), 0);
      rc != CURLUE_OK) {
    return bad(curl_url_strerror(rc));
  }
  const CurlText scheme = part(address.url_.get(), CURLUPART_SCHEME);
  const std::string_view scheme_text = scheme ? scheme.get() : "";
  if (scheme_text != "http" && scheme_text != "https")
    return bad("unsupported scheme \"" + std::string(scheme_text) + "\"");
  const CurlText host = part(address.url_.get(), CURLUPART_HOST);
  if (!host)
    return bad("no host");
  address.host_ = host.get();
  // Without a port in the address there is none to name; the scheme's own port is left out too.
  if (const CurlText port = part(address.url_.get(), CURLUPART_PORT)) {
    const std::string_view own = scheme_text == "https" ? "443" : "80";
    if (own != port.get())
      address.host_.append(":").append(port.get());
  }
  // Bytes outside ASCII in the path go out percent-encoded; the query keeps them as they are.
  const CurlText path = part(address.url_.get(), CURLUPART_PATH, CURLU_URLENCODE);
  address.target_ = path ? path.get() : "/";
  if (const CurlText query = part(address.url_.get(), CURLUPART_QUERY))
    address.target_.append("?").append(query.get());
  return address;
}

}  // namespace pelmora
