/*
 * Writes an HTTP/1.1 request over a newly opened connection and reads reply heads until a final
 * one, leaving the body unread. start builds the head, opens the connection, sends and parses.
 * read_body later derives the framing from status, method and headers, and feeds the body through
 * a BodySink that decodes when the reply is gzip. The reader refers to the connection on the heap,
 * so that reference survives when the Transfer is moved out of start.
 */
#include "app/backend/http/transfer.hpp"

#include "app/backend/http/errors.hpp"
#include "app/backend/http/reply_body.hpp"
#include "app/backend/http/reply_head.hpp"
#include "app/backend/http/reply_headers.hpp"

namespace pelmora {
namespace {

// A body up to this size goes out in the same write as the head.
constexpr std::size_t kBodyWithHead = 64 * 1024;

std::string request_head(const TransferRequest& request) {
  std::string head;
  head.reserve(256);
  // The request line carries only the path and query from target(); the fragment never goes out.
  head.append(request.method).append(" ").append(request.address->target()).append(" HTTP/1.1\r\n");
  head.append("Host: ").append(request.address->authority()).append("\r\n");
  if (request.header_lines != nullptr) {
    for (const std::string& line : *request.header_lines)
      head.append(line).append("\r\n");
  }
  // Any set body pointer adds the header, so an empty body is announced as "Content-Length: 0".
  if (request.body != nullptr)
    head.append("Content-Length: ").append(std::to_string(request.body->size())).append("\r\n");
  head.append("\r\n");
  return head;
}

struct ReplyHead {
  std::uint16_t status;
  HeaderLines headers;
};

// Reads heads until the final one: interim (1xx) replies are skipped.
std::expected<ReplyHead, std::string> read_final_head(ReplyReader& reader, std::string_view url) {
  const auto failed = [&](std::string_view kind, std::string_view message) {
    return std::unexpected(exchange_error_text(url, kind, message));
  };
  while (true) {
    // A fresh parser for each head, so an interim reply's lines are dropped before the next head
    // is read.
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
    // Statuses below 200 are interim: the loop reads another head from the same reader and the
    // same buffered bytes.
    if (parser.status() >= 200)
      return ReplyHead{parser.status(), std::move(parser.headers())};
  }
}

}  // namespace

Transfer::Transfer(std::string url, bool head_request, std::size_t max_body_bytes,
                   std::unique_ptr<HttpConnection> connection)
    : url_(std::move(url)),
      head_request_(head_request),
      max_body_bytes_(max_body_bytes),
      connection_(std::move(connection)),
      reader_(*connection_) {}

std::expected<Transfer, std::string> Transfer::start(const TransferRequest& request,
                                                     const ExchangeOptions& options) {
  std::string head = request_head(request);
  // A body of 10 KB travels in the same send as the head; one of 100 KB is sent on its own right
  // after it.
  const bool body_with_head = request.body != nullptr && request.body->size() <= kBodyWithHead;
  if (body_with_head)
    head.append(*request.body);

  auto opened = HttpConnection::open(request.url, *request.address, options);
  if (!opened)
    return std::unexpected(std::move(opened.error()));
  // The method is compared exactly, so only upper-case "HEAD" sets the flag that reply_framing
  // later receives.
  Transfer transfer(std::string(request.url), request.method == "HEAD", options.max_body_bytes,
                    std::make_unique<HttpConnection>(std::move(*opened)));
  auto sent = transfer.connection_->send(head);
  // The body is sent only when the head went out; either failure becomes one Network Error text.
  if (sent && request.body != nullptr && !body_with_head)
    sent = transfer.connection_->send(*request.body);
  if (!sent)
    return std::unexpected(exchange_error_text(request.url, "Network Error", sent.error().text()));

  auto reply_head = read_final_head(transfer.reader_, request.url);
  if (!reply_head)
    return std::unexpected(std::move(reply_head.error()));
  transfer.status_ = reply_head->status;
  transfer.headers_ = std::move(reply_head->headers);
  return transfer;
}

std::expected<bool, std::string> Transfer::read_body(BodyConsumer& body) {
  auto framing = reply_framing(status_, head_request_, headers_);
  if (!framing)
    return std::unexpected(
        exchange_error_text(url_, framing.error().kind, framing.error().message));
  // Only the first content-encoding line decides gzip, and the sink is also given the body cap.
  BodySink sink(is_gzip_encoded(headers_), max_body_bytes_, body);
  if (auto read = read_reply_body(reader_, *framing, sink); !read)
    return std::unexpected(std::move(read.error()));
  return sink.decoded();
}

}  // namespace pelmora
