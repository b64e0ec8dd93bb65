// The pieces of the exchange that need no network: JSON text and Base64.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "app/backend/base64.hpp"
#include "app/backend/fetch_types.hpp"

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

}  // namespace
}  // namespace pelmora
