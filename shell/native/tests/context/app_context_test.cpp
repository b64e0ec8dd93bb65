/*
 * Checks the context built from the compiled-in program data: its configuration values, the
 * embedded file set, the decoded window icon and the package facts. It also checks that building
 * gives the same result on another thread, that the fatal helpers print their cause, and that the
 * desktop and metainfo files carry the name, identifier and version.
 */
#include "app/context/app_context.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "app/context/context_failure.hpp"
#include "read_file.hpp"

namespace pelmora {
namespace {

using test::read_file;

TEST(BuildContext, MakesTheRecordFromTheProgramData) {
  const AppContext context = build_context(program_files());

  const Configuration& configuration = context.configuration;
  EXPECT_EQ(configuration.product_name, "Pelmora Publish");
  EXPECT_EQ(configuration.version, "1.0.0");
  EXPECT_EQ(configuration.identifier, "de.zanthiro.pelmorapublish");
  EXPECT_EQ(configuration.frontend_dist, "../dist");
  EXPECT_EQ(configuration.bundle_icons,
            (std::vector<std::string>{"icons/icon.ico", "icons/icon.png"}));
  EXPECT_TRUE(configuration.windows.empty());
  EXPECT_FALSE(configuration.content_security_policy.has_value());
  EXPECT_FALSE(configuration.freeze_prototype);
  EXPECT_FALSE(configuration.global_api);
  EXPECT_EQ(configuration.message_pattern, MessagePattern::direct);
  EXPECT_TRUE(configuration.facilities.empty());
  EXPECT_EQ(configuration.webview_runtime, WebviewRuntime::installed);

  // The context points at the very object that program_files() returns.
  EXPECT_EQ(context.embedded_files, &program_files());

  ASSERT_TRUE(context.window_icon.has_value());
  EXPECT_EQ(context.window_icon->width, 32u);
  EXPECT_EQ(context.window_icon->height, 32u);
  // 32 × 32 pixels of four bytes each gives 4096.
  ASSERT_EQ(context.window_icon->rgba.size(), 4096u);
  // The dark tile in red, green, blue order: #1C1C1E has more blue than red.
  const std::size_t tile = (16 * 32 + 2) * 4;
  EXPECT_EQ(context.window_icon->rgba[tile + 3], 255);
  EXPECT_LE(context.window_icon->rgba[tile], context.window_icon->rgba[tile + 2]);
  // Byte 3 is the alpha of the top-left pixel.
  EXPECT_EQ(context.window_icon->rgba[3], 0);  // rounded corner

  const PackageInfo& package = context.package;
  EXPECT_EQ(package.name, "Pelmora Publish");
  // The version is kept parsed, with empty pre-release and build parts.
  EXPECT_EQ(package.version, (SemVer{1, 0, 0, "", ""}));
  EXPECT_EQ(package.authors, "ZANTHIRO");
  EXPECT_EQ(package.description, "Pelmora App \xE2\x80\x93 ZANTHIRO");
  EXPECT_EQ(package.package_name, "pelmora-app");
}

TEST(BuildContext, IsTheSameOnEveryThread) {
  const AppContext here = build_context(program_files());
  std::optional<AppContext> there;
  // The context is built on a second thread and joined before the comparison, so `there` is set
  // before it is read.
  std::thread([&] { there = build_context(program_files()); }).join();
  ASSERT_TRUE(there.has_value());
  EXPECT_EQ(there->window_icon->rgba, here.window_icon->rgba);
  EXPECT_EQ(there->package.version, here.package.version);
}

TEST(ContextFailureDeathTest, FatalTextsNameTheCause) {
  // EXPECT_DEATH matches a regular expression, hence the escaped parentheses. A version with only
  // two parts fails with the parser's end-of-input text.
  EXPECT_DEATH((void)parse_version_or_die("1.0"),
               "called `Result::unwrap\\(\\)` on an `Err` value: unexpected end of input");
  EXPECT_DEATH(fail_unwrap("bad glob"),
               "called `Result::unwrap\\(\\)` on an `Err` value: bad glob");
  EXPECT_DEATH(fail_allocation(4096), "memory allocation of 4096 bytes failed");
  // Zero bytes still produces the message with its number.
  EXPECT_DEATH(fail_allocation(0), "memory allocation of 0 bytes failed");
}

TEST(DesktopFiles, CarryNameCompanyAndVersion) {
  const std::string desktop = read_file(PELMORA_TEST_DESKTOP_FILE);
  // Each line but the first is searched with a newline before and after it, so it must stand as a
  // whole line and not inside another one; the section header may open the file.
  for (const char* line :
       {"[Desktop Entry]\n", "\nName=Pelmora Publish\n", "\nExec=pelmora-publish\n",
        "\nIcon=de.zanthiro.pelmorapublish\n", "\nX-Pelmora-Company=ZANTHIRO\n",
        "\nX-Pelmora-Version=1.0.0\n", "\nType=Application\n"}) {
    EXPECT_NE(desktop.find(line), std::string::npos) << line;
  }
  const std::string metainfo = read_file(PELMORA_TEST_METAINFO_FILE);
  // These are plain substring searches in the metainfo text, with no XML parsing.
  for (const char* part :
       {"<id>de.zanthiro.pelmorapublish</id>", "<name>Pelmora Publish</name>",
        "<name>ZANTHIRO</name>", "<release version=\"1.0.0\"",
        "<launchable type=\"desktop-id\">de.zanthiro.pelmorapublish.desktop</launchable>"}) {
    EXPECT_NE(metainfo.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace pelmora
