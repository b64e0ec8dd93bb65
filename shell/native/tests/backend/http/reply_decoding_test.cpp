// The reply's decoders over input that arrives in pieces: a body must come out the same wherever
// the network splits it, since a split can fall inside any line, size or gzip member.
#include <gtest/gtest.h>

#include <array>

#include "app/backend/http/chunked.hpp"
#include "app/backend/http/gzip.hpp"
#include "app/backend/http/reply_head.hpp"
#include "gzip_text.hpp"

namespace pelmora {
namespace {

// Runs the decoder over `pieces` in order, carrying unconsumed bytes over as a reader would.
std::expected<std::string, std::string> dechunk(const std::vector<std::string_view>& pieces) {
  ChunkedDecoder decoder;
  std::string pending;
  std::string body;
  for (const std::string_view piece : pieces) {
    pending.append(piece);
    std::size_t used = 0;
    while (used < pending.size() && !decoder.done()) {
      auto step = decoder.next(std::string_view(pending).substr(used));
      if (!step)
        return std::unexpected(step.error());
      body.append(step->data);
      used += step->consumed;
    }
    pending.erase(0, used);
  }
  if (!decoder.done())
    return std::unexpected(std::string("not done"));
  return body;
}

TEST(ChunkedDecoder, SameBodyAtEverySplit) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"5\r\nhello\r\n0\r\n\r\n", "hello"},
      {"A;ext=\"1;2\"\r\n0123456789\r\n1 \r\n!\r\n0\r\n", "0123456789!"},
      {"3\nabc\n0\n", "abc"},
      {"0000000003\r\nxyz\r\n00\r\nTrailer: t\r\n\r\n", "xyz"},
  };
  for (const auto& [encoded, body] : cases) {
    EXPECT_EQ(dechunk({encoded}), body) << encoded;
    for (std::size_t split = 1; split < encoded.size(); ++split) {
      const std::string_view e = encoded;
      EXPECT_EQ(dechunk({e.substr(0, split), e.substr(split)}), body) << encoded << " @" << split;
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < encoded.size(); ++i)
      bytes.push_back(std::string_view(encoded).substr(i, 1));
    EXPECT_EQ(dechunk(bytes), body) << encoded << " byte by byte";
  }
}

TEST(ChunkedDecoder, MalformedFraming) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\r\nabc", "invalid chunk size"},    {"g\r\n", "invalid chunk size"},
      {"-1\r\n", "invalid chunk size"},     {"3\r\nabcX\r\n", "invalid chunk end"},
      {"3\r\nabc\rX", "invalid chunk end"}, {"10000000000000000\r\n", "chunk size too large"},
  };
  for (const auto& [encoded, error] : cases)
    EXPECT_EQ(dechunk({encoded}), std::unexpected(error)) << encoded;
}

struct CollectedBody final : BodyConsumer {
  void expect(std::uint64_t) override {}
  void append(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

TEST(GzipDecoder, MembersAtEverySplitAndTheCap) {
  const std::string first(3000, 'a');
  const std::string second = "then the second member";
  const std::string packed = test::gzip_member(first) + test::gzip_member(second);
  // A small scratch buffer, so that the decoded bytes come in many pieces too.
  std::array<char, 100> scratch{};
  for (std::size_t split = 0; split <= packed.size(); ++split) {
    GzipDecoder decoder;
    CollectedBody out;
    std::size_t room = 1 << 20;
    const std::string_view p = packed;
    ASSERT_EQ(decoder.feed(p.substr(0, split), scratch, room, out), GzipDecoder::Progress::more);
    ASSERT_EQ(decoder.feed(p.substr(split), scratch, room, out), GzipDecoder::Progress::more);
    EXPECT_TRUE(decoder.finish()) << split;
    EXPECT_EQ(out.text, first + second) << split;
  }
  // The cap counts decoded bytes across members, and once it is reached nothing more is decoded,
  // even where the body would have ended with the cap's last byte.
  for (const std::size_t cap :
       {std::size_t{0}, std::size_t{2999}, std::size_t{3005}, first.size() + second.size()}) {
    GzipDecoder decoder;
    CollectedBody out;
    std::size_t room = cap;
    EXPECT_EQ(decoder.feed(packed, scratch, room, out), GzipDecoder::Progress::full) << cap;
    EXPECT_EQ(out.text, (first + second).substr(0, cap)) << cap;
    EXPECT_EQ(room, 0u) << cap;
  }
}

TEST(ReplyHead, StatusLines) {
  const std::vector<std::pair<std::string_view, std::optional<std::uint16_t>>> cases = {
      {"HTTP/1.1 200 OK", 200},
      {"HTTP/1.0 404 Not Found", 404},
      {"HTTP/1.1 599", 599},
      {"HTTP/1.1 100 ", 100},
      {"HTTP/1.1 204 \xe4 obs-text reason", 204},
      {"HTTP/1.1 2x0 OK", std::nullopt},
      {"HTTP/1.1 20 OK", std::nullopt},
      {"HTTP/1.1 2000 OK", std::nullopt},
      {"HTTP/1.1 099 X", std::nullopt},
      {"HTTP/1.1 600 X", 600},
      {"HTTP/1.1 999 X", 999},
      {"HTTP/1.1  200 OK", std::nullopt},
      {"HTTP/1.1 200OK", std::nullopt},
      {"HTTP/2 200", std::nullopt},
      {"HTTP/2.0 200 OK", std::nullopt},
      {"http/1.1 200 OK", std::nullopt},
      {"ICY 200 OK", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, status] : cases)
    EXPECT_EQ(parse_status_line(line), status) << line;
}

TEST(ReplyHead, Framing) {
  using Kind = ReplyFraming::Kind;
  struct Case {
    const char* name;
    std::uint16_t status;
    bool head;
    HeaderLines headers;
    std::expected<std::pair<Kind, std::uint64_t>, std::string> framing;
  };
  const std::vector<Case> cases = {
      {"HEAD", 200, true, {{"Content-Length", "5"}}, std::pair{Kind::none, 0}},
      {"204", 204, false, {{"Content-Length", "5"}}, std::pair{Kind::none, 0}},
      {"304", 304, false, {{"Transfer-Encoding", "chunked"}}, std::pair{Kind::none, 0}},
      {"length", 200, false, {{"content-length", " 12 "}}, std::pair{Kind::length, 12}},
      {"same length listed", 200, false, {{"Content-Length", "7, 7"}}, std::pair{Kind::length, 7}},
      {"chunked last",
       200,
       false,
       {{"Transfer-Encoding", "gzip, CHUNKED"}},
       std::pair{Kind::chunked, 0}},
      {"chunked over two lines",
       200,
       false,
       {{"Transfer-Encoding", "gzip"}, {"transfer-encoding", "chunked"}},
       std::pair{Kind::chunked, 0}},
      {"chunked not last",
       200,
       false,
       {{"Transfer-Encoding", "chunked, gzip"}},
       std::pair{Kind::until_close, 0}},
      {"nothing said", 200, false, {}, std::pair{Kind::until_close, 0}},
      {"conflict",
       200,
       false,
       {{"Content-Length", "1"}, {"Content-Length", "2"}},
       std::unexpected("conflicting content-length values in response")},
      {"negative",
       200,
       false,
       {{"Content-Length", "-1"}},
       std::unexpected("invalid content-length value in response")},
      {"empty",
       200,
       false,
       {{"Content-Length", ""}},
       std::unexpected("invalid content-length value in response")},
      {"plus sign",
       200,
       false,
       {{"Content-Length", "+5"}},
       std::unexpected("invalid content-length value in response")},
      {"too large",
       200,
       false,
       {{"Content-Length", "99999999999999999999"}},
       std::unexpected("invalid content-length value in response")},
  };
  for (const auto& c : cases) {
    auto framing = reply_framing(c.status, c.head, c.headers);
    if (c.framing) {
      ASSERT_TRUE(framing) << c.name << ": " << framing.error().message;
      EXPECT_EQ(framing->kind, c.framing->first) << c.name;
      EXPECT_EQ(framing->length, c.framing->second) << c.name;
    } else {
      ASSERT_FALSE(framing) << c.name;
      EXPECT_EQ(framing.error().kind, "Bad Header") << c.name;
      EXPECT_EQ(framing.error().message, c.framing.error()) << c.name;
    }
  }
}

}  // namespace
}  // namespace pelmora
