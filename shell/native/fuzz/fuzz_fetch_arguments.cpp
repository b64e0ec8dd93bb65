// Fuzz target: qf_fetch's argument reading and the header-line checks, fed with arbitrary JSON
// (and, with a leading 0x00 byte, a raw-bytes call). Also reads the input as a reply from a
// server: its head line by line, its framing, a chunked body and the header collection. Any
// crash, sanitizer report or broken invariant is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/backend/backend_allow.hpp"
#include "app/backend/fetch_request.hpp"
#include "app/backend/http/ascii.hpp"
#include "app/backend/http/chunked.hpp"
#include "app/backend/http/header_lines.hpp"
#include "app/backend/http/reply_head.hpp"
#include "app/backend/http/reply_headers.hpp"
#include "app/backend/http/url.hpp"
#include "platform/invoke_args.hpp"

namespace {

void require(bool condition) {
  if (!condition)
    std::abort();
}

void check_arguments(const pelmora::platform::InvokePayload& payload) {
  auto request = pelmora::read_fetch_request(payload);
  if (!request) {
    require(request.error().starts_with("invalid args `"));
    return;
  }
  static_cast<void>(pelmora::is_allowed_backend_url(request->url, pelmora::backend_allow_prefix()));
  const pelmora::HeaderMap* headers = request->headers ? &*request->headers : nullptr;
  auto lines = pelmora::forwarded_header_lines(headers);
  if (!lines) {
    require(lines.error().starts_with("Bad Header: invalid header '"));
    return;
  }
  for (const auto& [name, value] : *lines) {
    require(pelmora::is_header_name(name) && pelmora::is_header_value(value));
    require(!pelmora::ascii_iequals(name, "host") &&
            !pelmora::ascii_iequals(name, "content-length") &&
            !pelmora::ascii_iequals(name, "transfer-encoding"));
  }
  const auto client = pelmora::client_header_lines(*lines);
  require(client.size() >= lines->size());
  // No line the client sends may break the request apart.
  for (const auto& line : client)
    require(line.find_first_of("\r\n") == std::string::npos);
  pelmora::drop_lines_for_redirect(*lines);
}

void check_reply_headers(std::string_view text) {
  pelmora::HeaderLines lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const auto colon = line.find(':');
    if (colon != std::string_view::npos) {
      lines.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
    }
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  const auto map = pelmora::collect_reply_headers(lines, pelmora::is_gzip_encoded(lines));
  require(map.size() <= lines.size());
  for (const auto& [name, value] : map) {
    for (const char c : name)
      require(!(c >= 'A' && c <= 'Z'));
    for (const char c : value) {
      const auto b = static_cast<unsigned char>(c);
      require(b == '\t' || (b >= 0x20 && b <= 0x7e));
    }
  }
}

// The input as a reply: head lines until the head is complete, then a chunked body.
void check_reply(std::string_view text) {
  pelmora::ReplyHeadParser parser;
  while (!parser.complete()) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos)
      return;
    // The reader takes a CRLF or a bare LF as the line's end.
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    if (!parser.take_line(line))
      return;
    text.remove_prefix(end + 1);
  }
  require(parser.headers().size() <= pelmora::kMaxReplyHeaderLines);
  // Nothing that a C function or the next line reader would stop at gets through.
  for (const auto& [name, value] : parser.headers())
    require(value.find_first_of(std::string_view("\0\r", 2)) == std::string::npos);
  for (const bool head : {false, true}) {
    auto framing = pelmora::reply_framing(parser.status(), head, parser.headers());
    require(framing || !framing.error().message.empty());
  }
  pelmora::ChunkedDecoder decoder;
  while (!text.empty() && !decoder.done()) {
    auto step = decoder.next(text);
    if (!step)
      return;
    // Progress on every step, and the data always lies within what was consumed.
    require(step->consumed > 0 && step->consumed <= text.size());
    require(step->data.empty() ||
            (step->data.data() >= text.data() &&
             step->data.data() + step->data.size() <= text.data() + step->consumed));
    text.remove_prefix(step->consumed);
  }
}

// The input as an address, alone and as a Location: what goes on the wire is printable ASCII
// without blanks, and an address written out reads back as itself.
void check_address(std::string_view text) {
  static const pelmora::Url base = *pelmora::parse_url("https://h.example/a/b?q#f");
  for (const pelmora::Url* against : {static_cast<const pelmora::Url*>(nullptr), &base}) {
    const auto url = pelmora::parse_url(text, against);
    if (!url)
      continue;
    for (const std::string& part : {url->target(), url->authority()}) {
      for (const char c : part)
        require(c > 0x20 && c < 0x7f);
    }
    require(url->target().starts_with('/') && !url->host.empty());
    const std::string href = url->href();
    const auto again = pelmora::parse_url(href);
    require(again && again->href() == href);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_reply_headers(text);
  check_reply(text);
  check_address(text);
  if (size > 0 && data[0] == 0) {
    check_arguments(std::vector<std::uint8_t>(data + 1, data + size));
    return 0;
  }
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded())
    return 0;
  static_cast<void>(pelmora::platform::describe_json_value(json));
  check_arguments(std::move(json));
  return 0;
}
