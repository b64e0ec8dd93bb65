#include "app/backend/http/transfer.hpp"

#include "app/backend/http/address.hpp"
#include "app/backend/http/connection.hpp"
#include "app/backend/http/errors.hpp"
#include "app/backend/http/reply_body.hpp"
#include "app/backend/http/reply_head.hpp"
#include "app/backend/http/reply_headers.hpp"
#include "app/backend/http/reply_reader.hpp"

namespace pelmora {
namespace {

// A body up to this size goes out in the same write as the head.
constexpr std::size_t kBodyWithHead = 64 * 1024;

std::string request_head(const TransferRequest& request, const HttpAddress& address) {
  std::string head;
  head.reserve(256);
  head.append(request.method).append(" ").append(address.target()).append(" HTTP/1.1\r\n");
  head.append("Host: ").append(address.host()).append("\r\n");
  if (request.header_lines != nullptr) {
    for (const std::string& line : *request.header_lines)
      head.append(line).append("\r\n");
  }
  if (request.body != nullptr)
    head.append("Content-Length: ").append(std::to_string(request.body->size())).append("\r\n");
  head.append("\r\n");
  return head;
}

struct FinalHead {
  std::uint16_t status;
  HeaderLines headers;
};

// Reads heads until the final one: interim (1xx) replies are skipped.
std::expected<FinalHead, std::string> read_final_head(ReplyReader& reader, std::string_view url) {
  const auto failed = [&](std::string_view kind, std::string_view message) {
    return std::unexpected(exchange_error_text(url, kind, message));
  };
  while (true) {
    ReplyHeadParser parser;
    while (!parser.complete()) {
      std::string_view line;
      auto got = reader.next_line(line);
      if (!got)
        return failed("Network Error", got.error().text());
      if (*got == ReplyReader::Line::closed) {
        return failed("Network Error", parser.started()
                                           ? "connection closed before the reply's head ended"
                                           : "empty reply from server");
      }
      if (*got == ReplyReader::Line::too_long) {
        return failed("Bad Header", "header line longer than " +
                                        std::to_string(ReplyReader::kBufferSize) +
                                        " bytes in response");
      }
      if (auto taken = parser.take_line(line); !taken)
        return failed(taken.error().kind, taken.error().message);
    }
    if (parser.status() >= 200)
      return FinalHead{parser.status(), std::move(parser.headers())};
  }
}

}  // namespace

std::expected<TransferReply, std::string> perform_transfer(const TransferRequest& request,
                                                           const ExchangeOptions& options,
                                                           BodyConsumer& body) {
  const std::string url(request.url);
  auto address = HttpAddress::parse(url);
  if (!address)
    return std::unexpected(std::move(address.error()));
  std::string head = request_head(request, *address);
  const bool body_with_head = request.body != nullptr && request.body->size() <= kBodyWithHead;
  if (body_with_head)
    head.append(*request.body);

  auto connection = HttpConnection::open(url, *address, options);
  if (!connection)
    return std::unexpected(std::move(connection.error()));
  auto sent = connection->send(head);
  if (sent && request.body != nullptr && !body_with_head)
    sent = connection->send(*request.body);
  if (!sent)
    return std::unexpected(exchange_error_text(url, "Network Error", sent.error().text()));

  ReplyReader reader(*connection);
  auto final_head = read_final_head(reader, url);
  if (!final_head)
    return std::unexpected(std::move(final_head.error()));
  auto framing = reply_framing(final_head->status, request.method == "HEAD", final_head->headers);
  if (!framing) {
    return std::unexpected(exchange_error_text(url, framing.error().kind, framing.error().message));
  }
  BodySink sink(is_gzip_encoded(final_head->headers), options.max_body_bytes, body);
  if (auto read = read_reply_body(reader, *framing, sink); !read)
    return std::unexpected(std::move(read.error()));

  TransferReply reply;
  reply.status = final_head->status;
  reply.headers = std::move(final_head->headers);
  reply.gzip_decoded = sink.decoded();
  return reply;
}

}  // namespace pelmora
