// The reply's decoders over input that arrives in pieces: a body must come out the same wherever
// the network splits it, since a split can fall inside any line, size or gzip member.
#include <gtest/gtest.h>

#include <array>

#include "app/backend/http/body_sink.hpp"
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

// Feeds `body` to a sink in pieces of `piece` bytes until the sink is full or the body ends, as
// the reader does.
std::expected<std::string, std::string> through_sink(std::string_view body, std::size_t cap,
                                                     std::size_t piece) {
  CollectedBody out;
  BodySink sink(true, cap, out);
  for (std::size_t at = 0; at < body.size(); at += piece) {
    auto written = sink.write(body.substr(at, piece));
    if (!written)
      return std::unexpected(written.error());
    if (*written == BodySink::Progress::full)
      break;
  }
  if (auto finished = sink.finish(); !finished)
    return std::unexpected(finished.error());
  return out.text;
}

// Once the cap's bytes are held, nothing after them is judged: not the trailer of their member,
// not a member after it. The outcome is the same however the network splits the body.
TEST(BodySink, GzipUpToTheCapAtEverySplit) {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += std::to_string(i * i) + ",";
  const std::string member = test::gzip_member(text);
  const auto with_trailer_byte_flipped = [&](std::size_t from_end) {
    std::string broken = member;
    broken[broken.size() - from_end] ^= 0x55;
    return broken;
  };
  const std::string bad_check = with_trailer_byte_flipped(8);   // the CRC
  const std::string bad_length = with_trailer_byte_flipped(1);  // the length, mod 2^32
  std::string bad_header = test::gzip_member("more");
  bad_header[3] = '\xff';  // reserved flag bits
  struct Case {
    const char* name;
    std::string body;
    std::size_t cap;
    std::expected<std::string, std::string> result;
  };
  const std::vector<Case> cases = {
      {"whole, cap at its end", member, text.size(), text},
      {"whole, cap below", member, text.size() - 1, text.substr(0, text.size() - 1)},
      {"broken check, cap at its end", bad_check, text.size(), text},
      {"broken length, cap at its end", bad_length, text.size(), text},
      {"trailer missing, cap at its end", member.substr(0, member.size() - 8), text.size(), text},
      {"broken member after the cap", member + bad_header, text.size(), text},
      {"broken check, cap beyond", bad_check, text.size() + 1,
       std::unexpected("incorrect data check")},
      {"broken length, cap beyond", bad_length, text.size() + 1,
       std::unexpected("incorrect length check")},
      {"trailer missing, cap beyond", member.substr(0, member.size() - 8), text.size() + 1,
       std::unexpected("unexpected end of gzip stream")},
      {"broken member before the cap", member + bad_header, text.size() + 1,
       std::unexpected("unknown header flags set")},
  };
  const auto shown = [&](const std::expected<std::string, std::string>& result) {
    if (!result)
      return "error \"" + result.error() + "\"";
    const bool prefix = *result == std::string_view(text).substr(0, result->size());
    return std::to_string(result->size()) + " bytes" +
           (prefix ? " of the text" : " not the text's");
  };
  for (const Case& c : cases) {
    // One line per case: the piece sizes that went wrong and what the first of them gave.
    std::vector<std::size_t> wrong;
    std::string first;
    for (std::size_t piece = 1; piece <= c.body.size(); ++piece) {
      const auto result = through_sink(c.body, c.cap, piece);
      if (result == c.result)
        continue;
      if (wrong.empty())
        first = shown(result);
      wrong.push_back(piece);
    }
    if (!wrong.empty()) {
      ADD_FAILURE() << c.name << ": " << wrong.size() << " of " << c.body.size()
                    << " piece sizes went wrong, first " << wrong.front() << " with " << first
                    << " instead of " << shown(c.result);
    }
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
