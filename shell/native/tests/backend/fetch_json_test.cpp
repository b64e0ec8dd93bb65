// The pieces of the exchange that need no network: JSON text, Base64, header lines, reply
// header collection and the redirect rules.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "app/backend/base64.hpp"
#include "app/backend/fetch_types.hpp"
#include "app/backend/http_header_lines.hpp"
#include "app/backend/http_redirect.hpp"
#include "app/backend/http_reply_headers.hpp"

namespace pelmora {
namespace {

TEST(FetchResponseJson, KeysInOrderWithoutWhiteSpace) {
  const FetchResponse response{404, {{"x-a", "1"}}, "aGk="};
  EXPECT_EQ(write_fetch_response(response),
            R"({"status":404,"headers":{"x-a":"1"},"body":"aGk="})");
  EXPECT_EQ(write_fetch_response({204, {}, ""}), R"({"status":204,"headers":{},"body":""})");
  EXPECT_EQ(write_fetch_response({65535, {}, ""}).substr(0, 15), R"({"status":65535)");
}

TEST(FetchResponseJson, MovedResponseGivesTheSameText) {
  // The moved form wraps the body in place unless a byte needs an escape; that test looks at
  // eight bytes at once, so every position and the bytes next to the boundaries are tried.
  for (const char c : {'"', '\\', '\x1f', '\0', '\n', ' ', '!', '\x7f', '\x80', '\xff', '#', '['}) {
    for (std::size_t at = 0; at < 21; ++at) {
      std::string body(21, 'A');
      body[at] = c;
      const FetchResponse response{200, {{"x", "y"}}, body};
      EXPECT_EQ(write_fetch_response(FetchResponse(response)), write_fetch_response(response))
          << static_cast<int>(c) << " @" << at;
    }
  }
}

TEST(FetchResponseJson, StringEscaping) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", R"("plain")"},
      {"q\"b\\", R"("q\"b\\")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x7f/ä<", "\"\x7f/ä<\""},  // DEL, slash and non-ASCII unchanged
  };
  for (const auto& [text, expected] : cases) {
    std::string out;
    append_json_string(out, text);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), text);
  }
}

TEST(Base64, StandardAlphabetWithPadding) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff", "+/8="},
  };
  for (const auto& [bytes, expected] : cases)
    EXPECT_EQ(base64_encode(bytes), expected);
  // Across the encoder's internal chunk boundary: no line breaks, exact length.
  const std::string big(3 * 1024 * 1024 + 2, 'a');
  const std::string encoded = base64_encode(big);
  EXPECT_EQ(encoded.size(), (big.size() + 2) / 3 * 4);
  EXPECT_EQ(encoded.find('\n'), std::string::npos);
  EXPECT_EQ(encoded.substr(encoded.size() - 4), "YWE=");
}

TEST(Base64, MatchesOpenSslForEveryLengthAndByte) {
  // A reference encoder from another hand, over lengths around every step of ours and all byte
  // values in every position.
  std::string bytes;
  for (int i = 0; i < 700; ++i)
    bytes.push_back(static_cast<char>((i * 97 + i / 256) & 0xff));
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    const std::string_view input = std::string_view(bytes).substr(bytes.size() - length);
    std::string expected(4 * ((length + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()),
                                  reinterpret_cast<const unsigned char*>(input.data()),
                                  static_cast<int>(length));
    expected.resize(static_cast<std::size_t>(n));
    ASSERT_EQ(base64_encode(input), expected) << length;
  }
}

TEST(Base64, WriterGivesTheSameTextWhereverTheBytesAreSplit) {
  std::string bytes;
  for (int i = 0; i < 100; ++i)
    bytes.push_back(static_cast<char>(i * 37));
  const std::string whole = base64_encode(bytes);
  for (std::size_t a = 0; a <= bytes.size(); ++a) {
    for (const std::size_t b : {a, std::min(a + 1, bytes.size()), std::min(a + 2, bytes.size()),
                                std::min(a + 17, bytes.size())}) {
      Base64Writer writer;
      const std::string_view v = bytes;
      writer.append(v.substr(0, a));
      writer.append(v.substr(a, b - a));
      writer.append(v.substr(b));
      ASSERT_EQ(std::move(writer).finish(), whole) << a << " " << b;
    }
  }
}

TEST(HeaderLines, ValidNamesAndValues) {
  for (const char* name : {"a", "X-Custom", "!#$%&'*+-.^_`|~09"})
    EXPECT_TRUE(is_header_name(name));
  for (const char* name : {"", "a b", "a:b", "ä", "a\tb", "(x)", "a\"b"}) {
    EXPECT_FALSE(is_header_name(name)) << name;
  }
  for (const char* value : {"", " ", "\t", "a b", "~!"})
    EXPECT_TRUE(is_header_value(value));
  for (const char* value : {"ä", "a\nb", "a\rb", "\x7f", "\x1f"}) {
    EXPECT_FALSE(is_header_value(value)) << value;
  }
  EXPECT_FALSE(is_header_value(std::string("a\0b", 3)));
}

TEST(HeaderLines, HostAndFramingLinesAreDroppedInAnyCase) {
  const HeaderMap headers = {{"HOST", "evil"},
                             {"Content-length", "99"},
                             {"transfer-ENCODING", "chunked"},
                             {"X-Keep", "Me"}};
  auto lines = forwarded_header_lines(&headers);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (HeaderLines{{"X-Keep", "Me"}}));
  EXPECT_TRUE(forwarded_header_lines(nullptr)->empty());
}

TEST(HeaderLines, InvalidLineFailsWithTheLine) {
  const std::vector<std::pair<HeaderMap, std::string>> cases = {
      {{{"x", "ä"}}, "Bad Header: invalid header 'x: ä'"},
      {{{"x", "a\nb"}}, "Bad Header: invalid header 'x: a\nb'"},
      {{{"a b", "1"}}, "Bad Header: invalid header 'a b: 1'"},
      {{{"", "1"}}, "Bad Header: invalid header ': 1'"},
  };
  for (const auto& [headers, expected] : cases) {
    auto lines = forwarded_header_lines(&headers);
    ASSERT_FALSE(lines);
    EXPECT_EQ(lines.error(), expected);
  }
  // An invalid host line is dropped before it is looked at.
  const HeaderMap host = {{"host", "ä"}};
  EXPECT_TRUE(forwarded_header_lines(&host));
}

TEST(HeaderLines, ClientLinesFillWhatThePageLeftOut) {
  struct Case {
    HeaderLines forwarded;
    std::vector<std::string> expected;
  };
  const std::string ua = "User-Agent: " + std::string(kUserAgent);
  const std::vector<Case> cases = {
      {{}, {ua, "Accept: */*", "accept-encoding: gzip"}},
      {{{"user-AGENT", "me"}, {"ACCEPT", "x/y"}},
       {"user-AGENT: me", "ACCEPT: x/y", "accept-encoding: gzip"}},
      {{{"Range", "bytes=0-1"}}, {"Range: bytes=0-1", ua, "Accept: */*"}},
      {{{"Accept-Encoding", "br"}, {"content-type", "text/plain"}},
       {"Accept-Encoding: br", "content-type: text/plain", ua, "Accept: */*"}},
      {{{"X-Empty", ""}, {"X-Blank", " \t"}},
       {"X-Empty: ", "X-Blank:  \t", ua, "Accept: */*", "accept-encoding: gzip"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(client_header_lines(c.forwarded), c.expected);
}

TEST(HeaderLines, RedirectDropsCredentialsAndLength) {
  HeaderLines lines = {
      {"Cookie", "a"}, {"AUTHORIZATION", "b"}, {"content-length", "1"}, {"X", "y"}};
  drop_lines_for_redirect(lines);
  EXPECT_EQ(lines, (HeaderLines{{"X", "y"}}));
}

TEST(ReplyHeaders, Collection) {
  struct Case {
    const char* name;
    HeaderLines lines;
    bool gzip;
    HeaderMap expected;
  };
  const std::vector<Case> cases = {
      {"names lower-cased, values trimmed", {{"X-Name", "  v 1\t"}}, false, {{"x-name", "v 1"}}},
      {"first of repeated lines",
       {{"Set-Cookie", "a=1"}, {"set-cookie", "b=2"}},
       false,
       {{"set-cookie", "a=1"}}},
      {"non-ASCII value dropped", {{"X-U", "ä"}, {"x-u", "ok"}}, false, {}},
      {"control byte dropped", {{"X-C", "a\x01"}}, false, {}},
      {"tab inside counts", {{"X-T", "a\tb"}}, false, {{"x-t", "a\tb"}}},
      {"empty value counts", {{"X-E", ""}}, false, {{"x-e", ""}}},
      {"gzip lines removed",
       {{"Content-Encoding", "gzip"}, {"Content-Length", "9"}, {"Vary", "x"}},
       true,
       {{"vary", "x"}}},
      {"other encoding kept",
       {{"Content-Encoding", "br"}, {"Content-Length", "9"}},
       false,
       {{"content-encoding", "br"}, {"content-length", "9"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(collect_reply_headers(c.lines, c.gzip), c.expected) << c.name;
  EXPECT_TRUE(is_gzip_encoded({{"content-encoding", " x-gzip "}}));
  EXPECT_FALSE(is_gzip_encoded({{"content-encoding", "deflate"}}));
  EXPECT_FALSE(is_gzip_encoded({{"content-encoding", "gzip, br"}}));
}

TEST(Redirects, MethodRules) {
  struct Case {
    std::uint16_t status;
    const char* method;
    std::optional<std::string> next;
  };
  const std::vector<Case> cases = {
      {301, "POST", "GET"},        {302, "POST", "GET"},          {303, "PUT", "GET"},
      {302, "HEAD", "HEAD"},       {303, "GET", "GET"},           {302, "post", "GET"},
      {307, "GET", "GET"},         {308, "OPTIONS", "OPTIONS"},   {307, "TRACE", "TRACE"},
      {307, "POST", std::nullopt}, {308, "DELETE", std::nullopt}, {300, "GET", std::nullopt},
      {304, "GET", std::nullopt},  {305, "GET", std::nullopt},    {306, "GET", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redirect_method(c.status, c.method), c.next) << c.status << " " << c.method;
  }
  EXPECT_TRUE(is_redirect_status(300));
  EXPECT_TRUE(is_redirect_status(398));
  EXPECT_FALSE(is_redirect_status(399));
  EXPECT_FALSE(is_redirect_status(299));
}

TEST(Redirects, LocationIsResolvedAgainstTheCurrentAddress) {
  const std::string base = "https://h.example/a/b?q=1";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/x", "https://h.example/x"},
      {"c", "https://h.example/a/c"},
      {"?z", "https://h.example/a/b?z"},
      {"//o.example/p", "https://o.example/p"},
      {"http://127.0.0.1:8/p", "http://127.0.0.1:8/p"},
      {"/a%20b?x=%41", "https://h.example/a%20b?x=%41"},  // escapes kept as they are
      {"/a b", "https://h.example/a%20b"},
  };
  for (const auto& [location, expected] : cases) {
    auto resolved = resolve_location(base, location);
    ASSERT_TRUE(resolved) << location << ": " << resolved.error();
    EXPECT_EQ(*resolved, expected);
  }
  auto bad = resolve_location(base, "http://[::1");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), base + ": Bad URL: Bad redirection: http://[::1");
}

}  // namespace
}  // namespace pelmora
