// Reading qf_fetch's arguments: the first failing argument's error text, and what valid
// arguments become.
#include <gtest/gtest.h>

#include "app/backend/fetch_request.hpp"
#include "platform/invoke_args.hpp"

namespace pelmora {
namespace {

using nlohmann::json;

std::string args_error(const platform::InvokePayload& payload) {
  auto read = read_fetch_request(payload);
  return read ? std::string("<no error>") : read.error();
}

std::string invalid(std::string_view key, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `qf_fetch`: " + std::string(reason);
}

struct ErrorCase {
  const char* name;
  json args;
  std::string expected;
};

TEST(QfFetchArguments, FirstFailingArgumentIsReported) {
  const std::string foreign = "https://elsewhere.example/api";
  const std::vector<ErrorCase> cases = {
      {"url missing", json::object(), invalid("url", "command qf_fetch missing required key url")},
      {"url null",
       {{"url", nullptr}, {"method", "GET"}},
       invalid("url", "invalid type: null, expected a string")},
      {"url number", {{"url", 5}}, invalid("url", "invalid type: integer `5`, expected a string")},
      {"url negative",
       {{"url", -7}},
       invalid("url", "invalid type: integer `-7`, expected a string")},
      {"url float",
       {{"url", 1.5}},
       invalid("url", "invalid type: floating point `1.5`, expected a string")},
      {"url bool",
       {{"url", true}},
       invalid("url", "invalid type: boolean `true`, expected a string")},
      {"url map",
       {{"url", json::object()}},
       invalid("url", "invalid type: map, expected a string")},
      {"url before method",
       {{"method", 1}},
       invalid("url", "command qf_fetch missing required key url")},
      {"foreign url, method missing",
       {{"url", foreign}},
       invalid("method", "command qf_fetch missing required key method")},
      {"method sequence",
       {{"url", foreign}, {"method", json::array({1})}},
       invalid("method", "invalid type: sequence, expected a string")},
      {"method null",
       {{"url", foreign}, {"method", nullptr}},
       invalid("method", "invalid type: null, expected a string")},
      {"body number",
       {{"url", foreign}, {"method", "GET"}, {"body", 0}, {"headers", 1}},
       invalid("body", "invalid type: integer `0`, expected a string")},
      {"body false",
       {{"url", foreign}, {"method", "GET"}, {"body", false}},
       invalid("body", "invalid type: boolean `false`, expected a string")},
      {"headers sequence",
       {{"url", foreign}, {"method", "GET"}, {"headers", json::array()}},
       invalid("headers", "invalid type: sequence, expected a map")},
      {"headers string",
       {{"url", foreign}, {"method", "GET"}, {"headers", "a: b"}},
       invalid("headers", "invalid type: string \"a: b\", expected a map")},
      {"header value number",
       {{"url", foreign}, {"method", "GET"}, {"headers", {{"x", 5}}}},
       invalid("headers", "invalid type: integer `5`, expected a string")},
      {"header value null",
       {{"url", foreign}, {"method", "GET"}, {"headers", {{"x", nullptr}}}},
       invalid("headers", "invalid type: null, expected a string")},
      {"string with quote",
       {{"url", "x"}, {"method", "GET"}, {"headers", "say \"hi\""}},
       invalid("headers", "invalid type: string \"say \\\"hi\\\"\", expected a map")},
      {"keys are case-sensitive",
       {{"URL", foreign}, {"method", "GET"}},
       invalid("url", "command qf_fetch missing required key url")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(args_error(c.args), c.expected) << c.name;
  }
}

TEST(QfFetchArguments, BytesPayloadFailsAtTheFirstArgument) {
  const platform::InvokePayload bytes = std::vector<std::uint8_t>{'{', '}'};
  EXPECT_EQ(args_error(bytes),
            invalid("url",
                    "command qf_fetch expected a value for key url but the IPC call used a bytes "
                    "payload"));
}

TEST(QfFetchArguments, ValidArgumentsAreReadUnchanged) {
  struct Case {
    const char* name;
    json args;
    std::optional<std::string> body;
    std::optional<HeaderMap> headers;
  };
  const json base = {{"url", "u"}, {"method", "post"}};
  auto with = [&](json extra) {
    json j = base;
    j.update(extra);
    return j;
  };
  const std::vector<Case> cases = {
      {"body absent, headers absent", base, std::nullopt, std::nullopt},
      {"body null, headers null", with({{"body", nullptr}, {"headers", nullptr}}), std::nullopt,
       std::nullopt},
      {"empty body, empty map", with({{"body", ""}, {"headers", json::object()}}), "", HeaderMap{}},
      {"body and headers", with({{"body", "ä"}, {"headers", {{"X-A", "1"}, {"b", ""}}}}), "ä",
       HeaderMap{{"X-A", "1"}, {"b", ""}}},
      {"other keys ignored", with({{"extra", 1}}), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto read = read_fetch_request(c.args);
    ASSERT_TRUE(read) << c.name << ": " << read.error();
    EXPECT_EQ(read->url, "u") << c.name;
    EXPECT_EQ(read->method, "post") << c.name;  // no case change
    EXPECT_EQ(read->body, c.body) << c.name;
    EXPECT_EQ(read->headers, c.headers) << c.name;
  }
}

TEST(InvokeArgs, LargeHeaderObjectsKeepEveryMember) {
  json headers = json::object();
  // GCC 12 at -O3 reports a false -Wrestrict for a one-character literal joined to a string (its
  // bug 105329): the copy it names is impossible.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
  for (int i = 0; i < 30'000; ++i)
    headers["h" + std::to_string(i)] = "v";
#pragma GCC diagnostic pop
  const json args = {{"url", "u"}, {"method", "GET"}, {"headers", headers}};
  auto read = read_fetch_request(args);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->headers->size(), 30'000u);
}

TEST(InvokeArgs, JsonValueIsReturnedAsGiven) {
  const json args = {{"a", {1, 2}}};
  EXPECT_EQ(*platform::read_json_value(args, {"cmd", "a"}), json({1, 2}));
  EXPECT_TRUE(platform::read_json_value(args, {"cmd", "b"})->is_null());
}

}  // namespace
}  // namespace pelmora
