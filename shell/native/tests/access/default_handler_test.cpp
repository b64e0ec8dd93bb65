// The desktop's default handler, reached for real through GIO with a stand-in browser: a
// desktop entry in a private XDG tree whose program appends each address it gets to a file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/link_opener.hpp"

namespace pelmora::platform {
namespace {

namespace fs = std::filesystem;

class DefaultHandler : public testing::Test {
 protected:
  // GIO reads the associations once per process, so the tree is made once for the suite.
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/pelmora-handler-XXXXXX";
    root_ = mkdtemp(pattern);
    const fs::path apps = root_ / "data/applications";
    fs::create_directories(apps);
    fs::create_directories(root_ / "config");
    record_ = root_ / "opened.txt";
    const fs::path recorder = root_ / "record.sh";
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record_.string() << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    std::ofstream(apps / "recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << recorder.string()
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    std::ofstream(root_ / "config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=recorder.desktop\n"
           "x-scheme-handler/https=recorder.desktop\n";
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    // No system-wide handlers: only the stand-in exists.
    setenv("XDG_DATA_DIRS", (root_ / "none").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ / "none").c_str(), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  // The handler runs as its own process; wait until it has written `lines` lines.
  static std::string recorded(std::size_t lines) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(record_);
      std::stringstream all;
      all << in.rdbuf();
      text = all.str();
      if (static_cast<std::size_t>(std::ranges::count(text, '\n')) >= lines)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return text;
  }

  static inline fs::path root_;
  static inline fs::path record_;
};

TEST_F(DefaultHandler, HandsHttpsAddressToTheBrowser) {
  const auto opened = open_with_default_handler("https://example.com/a%20b?q=1#top");
  ASSERT_TRUE(opened.has_value()) << opened.error();
  EXPECT_EQ(recorded(1), "https://example.com/a%20b?q=1#top\n");
}

TEST_F(DefaultHandler, ReportsASchemeWithoutHandler) {
  const auto opened = open_with_default_handler("mailto:someone@example.com");
  ASSERT_FALSE(opened.has_value());
  EXPECT_TRUE(opened.error().starts_with("Failed to open mailto:someone@example.com: "))
      << opened.error();
}

TEST_F(DefaultHandler, RevealOfAMissingFileFails) {
  const auto shown = reveal_in_file_manager((root_ / "missing.txt").string());
  ASSERT_FALSE(shown.has_value());
  EXPECT_NE(shown.error().find("does not exist"), std::string::npos);
}

}  // namespace
}  // namespace pelmora::platform
