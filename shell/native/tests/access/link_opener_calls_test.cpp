// Calls of the link-opening facility as the bridge hands them over after the permission check,
// with the desktop's operations recorded.
#include <gtest/gtest.h>

#include <optional>

#include "app/context/app_context.hpp"
#include "platform/link_opener.hpp"

namespace pelmora::platform {
namespace {

// Each test drives the opener through call() and then reads opened_ and revealed_ to see whether,
// and with what text, the desktop was reached.
class LinkOpenerCalls : public testing::Test {
 protected:
  // The program's built permission data goes into the context, so open_url is judged against the
  // same opener scope the shipped program resolves; without it, every address would meet an empty
  // scope.
  LinkOpenerCalls() { app_.permissions = build_permission_data(); }

  // Runs one command and gives back its answer (nothing when it was never answered).
  std::optional<InvokeAnswer> call(std::string_view command, nlohmann::json args) {
    // This stays empty unless the reply runs before handle returns. The reply writes into this
    // local by reference, so only an answer given during handle is captured.
    std::optional<InvokeAnswer> answer;
    // The invocation carries the facility-qualified name, e.g. "opener|open_url"; this is the text
    // that comes back in the not-supported error.
    Invocation invocation{std::string("opener|") + std::string(command), std::move(args),
                          InvokeReply([&answer](InvokeAnswer a) { answer = std::move(a); }),
                          InvokeAccess{"main", "pelmora://localhost", true}};
    // None of these commands needs a window, so the context passes none.
    opener_.handle(command, invocation, CommandContext{app_, nullptr});
    return answer;
  }

  AppContext app_;
  // Every address handed to the desktop's open operation, in call order.
  std::vector<std::string> opened_;
  std::vector<std::string> revealed_;
  // When set, the open operation fails with this text, after it has recorded the address.
  std::optional<std::string> open_failure_;
  // DesktopOpen pairs the open operation with the reveal operation. Both record first, so a test
  // can tell a refusal made before the desktop from one the desktop made.
  LinkOpener opener_{
      DesktopOpen{[this](const std::string& uri) -> std::expected<void, std::string> {
                    opened_.push_back(uri);
                    if (open_failure_)
                      return std::unexpected(*open_failure_);
                    return {};
                  },
                  [this](const std::string& path) -> std::expected<void, std::string> {
                    revealed_.push_back(path);
                    return {};
                  }}};
};

// A successful open answers the JSON text "null" rather than an empty string.
TEST_F(LinkOpenerCalls, OpenUrlOpensAnAdmittedAddress) {
  const auto answer = call("open_url", {{"url", "https://example.com/x?y=1"}});
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(answer->has_value()) << answer->error();
  EXPECT_EQ(**answer, "null");
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com/x?y=1"});
}

// The scope check comes before the desktop call, so a refused address never appears in opened_.
TEST_F(LinkOpenerCalls, OpenUrlRefusesOutsideTheScopeWithoutOpening) {
  const auto answer = call("open_url", {{"url", "ftp://example.com/file"}});
  ASSERT_TRUE(answer.has_value());
  ASSERT_FALSE(answer->has_value());
  EXPECT_EQ(answer->error(), "Not allowed to open url ftp://example.com/file");
  EXPECT_TRUE(opened_.empty());
}

// The desktop's error text passes through unchanged as the answer's error.
TEST_F(LinkOpenerCalls, OpenUrlReportsTheDesktopsFailure) {
  open_failure_ = "Failed to open https://example.com/: no browser";
  const auto answer = call("open_url", {{"url", "https://example.com/"}});
  ASSERT_TRUE(answer.has_value());
  ASSERT_FALSE(answer->has_value());
  EXPECT_EQ(answer->error(), *open_failure_);
}

// A missing key, a number, a null and a non-object argument all give the same error text, and none
// of them reaches the desktop.
TEST_F(LinkOpenerCalls, BadArgumentsAreRefused) {
  for (const nlohmann::json& args : {nlohmann::json::object(), nlohmann::json{{"url", 5}},
                                     nlohmann::json{{"url", nullptr}}, nlohmann::json("x")}) {
    const auto answer = call("open_url", args);
    ASSERT_TRUE(answer.has_value()) << args;
    ASSERT_FALSE(answer->has_value()) << args;
    EXPECT_EQ(answer->error(), "command open_url needs the text argument url");
  }
  EXPECT_TRUE(opened_.empty());
}

// Only the absolute path reaches the reveal operation; the relative one is refused before it.
TEST_F(LinkOpenerCalls, RevealNeedsAnAbsolutePath) {
  auto answer = call("reveal_item_in_dir", {{"path", "relative/file.txt"}});
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());
  answer = call("reveal_item_in_dir", {{"path", "/tmp/file.txt"}});
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->has_value());
  EXPECT_EQ(revealed_, std::vector<std::string>{"/tmp/file.txt"});
}

// open_path is a catalogued opener command, yet the handler answers it exactly like an unknown
// name.
TEST_F(LinkOpenerCalls, OtherCommandsAreNotSupported) {
  for (const char* command : {"open_path", "nosuch"}) {
    const auto answer = call(command, {{"path", "/tmp"}});
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->has_value());
    EXPECT_EQ(answer->error(),
              std::string("opener|") + command + " is not supported by this program");
  }
}

// The facility name is the prefix that permission keys use, as in "opener|open_url".
TEST(LinkOpener, IsTheOpenerWithItsPageScript) {
  const auto facility = make_link_opener();
  EXPECT_EQ(facility->name(), "opener");
  EXPECT_FALSE(facility->page_script().empty());
}

}  // namespace
}  // namespace pelmora::platform
