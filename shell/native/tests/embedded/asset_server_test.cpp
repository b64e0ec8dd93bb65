#include "app/embedded/asset_server.hpp"

#include <gtest/gtest.h>

#include "embedded/test_set_builder.hpp"
#include "pelmora/build_config.hpp"

namespace pelmora {
namespace {

using testing::dist_dir;
using testing::make_set;
using testing::read_bytes;

using Headers = std::vector<std::pair<std::string, std::string>>;

Headers expected_headers(std::string_view type) {
  return {{"Content-Type", std::string(type)},
          {"Access-Control-Allow-Origin", std::string(APP_ORIGIN)}};
}

std::string body_text(const AssetResponse& response) {
  return {response.body.begin(), response.body.end()};
}

struct Case {
  std::string_view address;
  std::string_view file;  // below the content folder
  std::string_view type;
};

TEST(AnswerRequest, ServesTheProgramFilesWithFallbacksAndTypes) {
  const Case cases[] = {
      {"/", "index.html", "text/html"},
      {"", "index.html", "text/html"},
      {"/index.html?x=1#top", "index.html", "text/html"},
      {"/index", "index.html", "text/html"},
      {"/pelmora-publish/", "pelmora-publish/index.html", "text/html"},
      {"/pelmora-publish", "pelmora-publish/index.html", "text/html"},
      {"/pelmora-publish/index", "pelmora-publish/index.html", "text/html"},
      {"/pelmora%2Dpublish/index.html", "pelmora-publish/index.html", "text/html"},
      {"/pelmora-publish/index.html#a?b", "pelmora-publish/index.html", "text/html"},
      {"/pelmora-publish/manifest.webmanifest", "pelmora-publish/manifest.webmanifest",
       "text/html"},
      {"/manifest.webmanifest", "index.html", "text/html"},  // the page loaded without "/"
      {"/assets/logo-mark-white.png", "assets/logo-mark-white.png", "image/png"},
      {"/assets/LOGO-MARK-WHITE.PNG", "index.html", "text/html"},
      {"/assets/x.png", "index.html", "text/html"},
      {"/a/b", "index.html", "text/html"},
      {"/assets/zn-zoomhud.js", "assets/zn-zoomhud.js", "text/javascript"},
      {"/assets/benzin-400.woff", "assets/benzin-400.woff", "application/font-woff"},
      {"/assets/benzin-800.woff?v=2", "assets/benzin-800.woff", "application/font-woff"},
      {"/assets/appicons/pelmora-publish-180.png", "assets/appicons/pelmora-publish-180.png",
       "image/png"},
      // backslashes separate segments; empty and "." segments vanish
      {"/assets\\appicons\\pelmora-publish-512.png", "assets/appicons/pelmora-publish-512.png",
       "image/png"},
      {"/assets/./appicons//pelmora-publish-512.png", "assets/appicons/pelmora-publish-512.png",
       "image/png"},
      {"/assets%5Cappicons%5Cpelmora-publish-512.png", "assets/appicons/pelmora-publish-512.png",
       "image/png"},
      {"/./pelmora-publish/./", "pelmora-publish/index.html", "text/html"},
      // ".." is kept as a segment, so it never names a file of the set
      {"/assets/../index.html", "index.html", "text/html"},
      {"/assets/../assets/logo-mark-white.png", "index.html", "text/html"},
      {"/../pelmora-publish/index.html", "index.html", "text/html"},
      // malformed escapes and broken UTF-8 stay unmatched
      {"/pelmora%2publish/index.html", "index.html", "text/html"},
      {"/%FF%FE", "index.html", "text/html"},
      {"/assets/logo-mark-white.png%", "index.html", "text/html"},
  };
  for (const auto& c : cases) {
    const AssetResponse response = answer_request(program_files(), c.address);
    EXPECT_EQ(response.status, 200) << c.address;
    EXPECT_EQ(response.headers, expected_headers(c.type)) << c.address;
    EXPECT_TRUE(body_text(response) == read_bytes(dist_dir() / std::string(c.file)))
        << c.address << " should give " << c.file;
  }
}

TEST(AnswerRequest, TypeFollowsTheRequestedPathNotTheAnsweringFile) {
  const auto set = make_set({{"/index.html", "{\"root\": true}"},
                             {"/data.json", "[1]"},
                             {"/page.html", "plain words"},
                             {"/logo.svg", "<?xml version=\"1.0\"?><svg/>"},
                             {"/sub/index.html", "body { }"}});
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/data.json", "application/json"},
      {"/page", "text/html"},          // found as "page.html", typed by "page"
      {"/logo.svg", "image/svg+xml"},  // an SVG is never sniffed
      {"/sub", "text/html"},
      {"/missing.css", "text/css"},  // the root page here has no HTML signature
      {"/missing.js", "text/javascript"},
  };
  for (const auto& [address, type] : cases) {
    EXPECT_EQ(answer_request(set, address).headers, expected_headers(type)) << address;
  }
}

TEST(AnswerRequest, WithoutARootPageAnswers500) {
  const auto set = make_set({{"/pelmora-publish/index.html", "<!DOCTYPE html>"}});
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/", "asset not found: index.html"},
      {"/missing.png?x=1", "asset not found: missing.png"},
      {"/a%2Fb/", "asset not found: a/b"},
  };
  for (const auto& [address, body] : cases) {
    const AssetResponse response = answer_request(set, address);
    EXPECT_EQ(response.status, 500) << address;
    EXPECT_EQ(response.headers, expected_headers("text/plain")) << address;
    EXPECT_EQ(body_text(response), body) << address;
  }
  EXPECT_EQ(answer_request(set, "/pelmora-publish/").status, 200);
}

TEST(AnswerRequest, ARootPageThatDoesNotDecompressCountsAsMissing) {
  const EmbeddedFileSet set(
      std::vector<std::pair<std::string, std::string>>{{"/index.html", "not a brotli stream"}});
  const AssetResponse response = answer_request(set, "/anything");
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(body_text(response), "asset not found: anything");
}

}  // namespace
}  // namespace pelmora
