// The files of the web content folder that the program serves as they are: manifest, icons,
// fonts and the root page.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "embedded/test_set_builder.hpp"

namespace pelmora {
namespace {

using testing::dist_dir;
using testing::read_bytes;

std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

TEST(DistContent, ManifestHasItsMembersInOrderIndentedByTwo) {
  const std::string text = read_bytes(dist_dir() / "pelmora-publish/manifest.webmanifest");
  const auto manifest = nlohmann::ordered_json::parse(text);
  std::vector<std::string> members;
  for (const auto& [key, value] : manifest.items()) {
    members.push_back(key);
  }
  EXPECT_EQ(members,
            (std::vector<std::string>{"name", "short_name", "description", "start_url", "display",
                                      "background_color", "theme_color", "icons"}));
  EXPECT_EQ(manifest["name"], "Pelmora Publish");
  EXPECT_EQ(manifest["short_name"], "Pelmora Publish");
  EXPECT_TRUE(
      manifest["description"].get<std::string>().starts_with("Einmal einf\xC3\xBCgen, \xC3\xBC"
                                                             "berall posten \xE2\x80\x93 "));
  EXPECT_EQ(manifest["start_url"], "./index.html");
  EXPECT_EQ(manifest["display"], "standalone");
  EXPECT_EQ(manifest["background_color"], "#1C1C1E");
  EXPECT_EQ(manifest["theme_color"], "#1C1C1E");
  EXPECT_EQ(manifest["icons"], nlohmann::ordered_json::parse(R"([
    {"src": "../assets/appicons/pelmora-publish-180.png", "sizes": "180x180", "type": "image/png"},
    {"src": "../assets/appicons/pelmora-publish-512.png", "sizes": "512x512", "type": "image/png"}
  ])"));
  EXPECT_EQ(text, manifest.dump(2) + "\n");
}

TEST(DistContent, ProductIconsArePngsOfTheirSizes) {
  for (const std::uint32_t size : {180u, 512u}) {
    const std::string png = read_bytes(
        dist_dir() / ("assets/appicons/pelmora-publish-" + std::to_string(size) + ".png"));
    ASSERT_GT(png.size(), 33u);
    EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1A\n"));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian(png, 16), size);
    EXPECT_EQ(big_endian(png, 20), size);
    EXPECT_EQ(png[25], 6) << "colour type: RGBA";
  }
}

TEST(DistContent, FontsAreWoff1) {
  for (const char* name : {"assets/benzin-400.woff", "assets/benzin-800.woff"}) {
    const std::string font = read_bytes(dist_dir() / name);
    ASSERT_GT(font.size(), 44u);
    EXPECT_EQ(font.substr(0, 4), "wOFF") << name;
    EXPECT_EQ(big_endian(font, 8), font.size()) << name;  // the header's own length field
  }
}

TEST(DistContent, RootPageIsOneLine) {
  const std::string page = read_bytes(dist_dir() / "index.html");
  EXPECT_EQ(page.find('\n'), page.size() - 1);
  for (const char* part :
       {"<!DOCTYPE html>", "<meta charset=\"utf-8\">", "<title>Pelmora Publish</title>",
        "html,body{margin:0;background:#181818}", "location.replace("}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace pelmora
