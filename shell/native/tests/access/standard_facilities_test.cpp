// The shell's standard facilities: their order, the questions they answer from the window and
// the application's identity, and the not-supported answer of everything else.
#include <gtest/gtest.h>

#include <optional>

#include "app/context/app_context.hpp"
#include "platform/standard_facilities.hpp"
#include "platform/window_info.hpp"

namespace pelmora::platform {
namespace {

// A window with fixed answers, so that each query's mapping shows.
class FixedWindow final : public WindowInfo {
 public:
  std::string title() const override { return "Pelmora Publish"; }
  double scale_factor() const override { return 2.0; }
  bool is_maximized() const override { return true; }
  bool is_minimized() const override { return false; }
  bool is_fullscreen() const override { return false; }
  bool is_focused() const override { return true; }
  bool is_visible() const override { return true; }
  bool is_decorated() const override { return true; }
  bool is_resizable() const override { return false; }
  bool is_closable() const override { return true; }
  bool is_enabled() const override { return true; }
  bool is_always_on_top() const override { return false; }
  // Inner and outer heights differ by 60, matching the inner position's y of 60, so an answer
  // mapped from the wrong size would show.
  PhysicalSize inner_size() const override { return {2880, 1800}; }
  PhysicalSize outer_size() const override { return {2880, 1860}; }
  PhysicalPosition inner_position() const override { return {0, 60}; }
  PhysicalPosition outer_position() const override { return {0, 0}; }
  std::optional<MonitorInfo> current_monitor() const override {
    return MonitorInfo{"Xvfb", {3840, 2160}, {0, 0}, 2.0};
  }
  // No primary monitor, so the query must answer JSON null.
  std::optional<MonitorInfo> primary_monitor() const override { return std::nullopt; }
  std::vector<MonitorInfo> available_monitors() const override {
    // The second monitor has no name, so its answer must carry a JSON null name.
    return {MonitorInfo{"Xvfb", {3840, 2160}, {0, 0}, 2.0},
            MonitorInfo{std::nullopt, {1920, 1080}, {3840, 0}, 1.0}};
  }
  std::string theme() const override { return "dark"; }
};

class StandardFacilities : public testing::Test {
 protected:
  // These identity fields are what the app facility's queries read back.
  StandardFacilities() {
    app_.configuration.product_name = "Pelmora Publish";
    app_.configuration.version = "1.0.0";
    app_.configuration.identifier = "de.zanthiro.pelmorapublish";
    for (auto& f : make_standard_facilities())
      facilities_.push_back(std::move(f));
  }

  // Searches by name and throws when no facility has that name, so a misspelt name fails the test
  // instead of returning a bad reference.
  Facility& facility(std::string_view name) {
    for (auto& f : facilities_) {
      if (f->name() == name)
        return *f;
    }
    throw std::runtime_error("no facility " + std::string(name));
  }

  // The full name is split at the first '|': "window|title" gives facility "window" and command
  // "title". Without a '|', bar is npos, so both substrings are the whole string, because npos + 1
  // wraps to 0.
  InvokeAnswer call(std::string_view full, WindowInfo* window) {
    const auto bar = full.find('|');
    std::optional<InvokeAnswer> answer;
    Invocation invocation{std::string(full), nlohmann::json::object(),
                          InvokeReply([&answer](InvokeAnswer a) { answer = std::move(a); }),
                          InvokeAccess{"main", "pelmora://localhost", true}};
    facility(full.substr(0, bar))
        .handle(full.substr(bar + 1), invocation, CommandContext{app_, window});
    // A missing answer is recorded as a failure, and the returned "unanswered" error makes the
    // caller's own assertions fail too.
    EXPECT_TRUE(answer.has_value()) << full << " was not answered";
    return answer.value_or(std::unexpected(std::string("unanswered")));
  }

  AppContext app_;
  FixedWindow window_;
  std::vector<std::unique_ptr<Facility>> facilities_;
};

// The opener and tray facilities are not part of this list.
TEST_F(StandardFacilities, RegisteredInOrder) {
  std::vector<std::string> names;
  for (const auto& f : facilities_)
    names.emplace_back(f->name());
  EXPECT_EQ(names, (std::vector<std::string>{"path", "event", "window", "webview", "app",
                                             "resources", "image", "menu"}));
}

// Answers are parsed before comparison, so their key order and whitespace don't matter.
TEST_F(StandardFacilities, QueriesAnswerRealValues) {
  const struct {
    const char* command;
    const char* json;
  } cases[] = {
      {"window|title", R"("Pelmora Publish")"},
      {"window|scale_factor", "2.0"},
      {"window|is_maximized", "true"},
      {"window|is_minimized", "false"},
      {"window|is_focused", "true"},
      {"window|is_resizable", "false"},
      {"window|is_maximizable", "false"},
      {"window|inner_size", R"({"height":1800,"width":2880})"},
      {"window|outer_position", R"({"x":0,"y":0})"},
      {"window|current_monitor",
       R"({"name":"Xvfb","position":{"x":0,"y":0},"scaleFactor":2.0,"size":{"height":2160,"width":3840}})"},
      {"window|primary_monitor", "null"},
      {"window|available_monitors",
       R"([{"name":"Xvfb","position":{"x":0,"y":0},"scaleFactor":2.0,
             "size":{"height":2160,"width":3840}},
           {"name":null,"position":{"x":3840,"y":0},"scaleFactor":1.0,
             "size":{"height":1080,"width":1920}}])"},
      {"window|theme", R"("dark")"},
      {"window|get_all_windows", R"(["main"])"},
      {"webview|get_all_webviews", R"([{"label":"main","windowLabel":"main"}])"},
      {"webview|webview_size", R"({"height":1800,"width":2880})"},
      {"app|name", R"("Pelmora Publish")"},
      {"app|version", R"("1.0.0")"},
      {"app|identifier", R"("de.zanthiro.pelmorapublish")"},
      {"app|shell_version", R"("1.0.0")"},
  };
  for (const auto& c : cases) {
    const InvokeAnswer answer = call(c.command, &window_);
    ASSERT_TRUE(answer.has_value()) << c.command << ": " << answer.error();
    EXPECT_EQ(nlohmann::json::parse(*answer), nlohmann::json::parse(c.json)) << c.command;
  }
}

// With no window in the context, a window query answers "the window has gone" instead of reading a
// window.
TEST_F(StandardFacilities, WindowQueriesNeedTheWindow) {
  const InvokeAnswer answer = call("window|is_maximized", nullptr);
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error(), "the window has gone");
}

// The error repeats the full facility-qualified name of the command.
TEST_F(StandardFacilities, EverythingElseIsNotSupported) {
  for (const char* command :
       {"window|set_title", "window|close", "window|internal_toggle_maximize",
        "window|cursor_position", "webview|internal_toggle_devtools", "app|register_listener",
        "app|exit", "path|join", "event|listen", "resources|close", "image|new", "menu|new"}) {
    const InvokeAnswer answer = call(command, &window_);
    ASSERT_FALSE(answer.has_value()) << command;
    EXPECT_EQ(answer.error(), std::string(command) + " is not supported by this program");
  }
}

}  // namespace
}  // namespace pelmora::platform
