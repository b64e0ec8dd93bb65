// Where the web view keeps local storage: the identifier's folder in the user's data folder.
#include "platform/data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace {

using pelmora::platform::web_data_directory;

// Sets or clears an environment variable for one test and restores it afterwards.
class EnvOverride {
 public:
  // The old value is saved before anything changes, so the destructor can put it back.
  EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was unset before the test is unset again rather than set to an empty string.
  ~EnvOverride() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable twice, the second time possibly over a newer override.
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// std::nullopt means the variable is unset, which is tested separately from an empty string.
struct DirCase {
  std::optional<std::string> xdg_data_home;
  std::optional<std::string> home;
  std::optional<std::string> expected;  // none: an error
};

void PrintTo(const DirCase& c, std::ostream* out) {
  *out << "XDG_DATA_HOME=" << c.xdg_data_home.value_or("(unset)")
       << " HOME=" << c.home.value_or("(unset)");
}

class WebDataDirectory : public testing::TestWithParam<DirCase> {};

TEST_P(WebDataDirectory, FollowsTheBaseDirectoryRules) {
  const DirCase& c = GetParam();
  // The overrides are destroyed in reverse order, so HOME is restored before XDG_DATA_HOME.
  const EnvOverride data("XDG_DATA_HOME", c.xdg_data_home);
  const EnvOverride home("HOME", c.home);
  const auto dir = web_data_directory("de.zanthiro.pelmorapublish");
  if (c.expected) {
    ASSERT_TRUE(dir.has_value()) << dir.error();
    EXPECT_EQ(*dir, *c.expected);
  } else {
    // This line is reached only when an error was expected, so the failure message prints the path
    // that came back instead.
    EXPECT_FALSE(dir.has_value()) << *dir;
  }
}

// An empty or relative XDG_DATA_HOME falls back to HOME/.local/share, and a trailing slash is not
// doubled. With no usable HOME and no XDG_DATA_HOME, the result is an error.
INSTANTIATE_TEST_SUITE_P(
    Environment, WebDataDirectory,
    testing::Values(
        DirCase{"/data/u", "/home/u", "/data/u/de.zanthiro.pelmorapublish"},
        DirCase{"/data/u/", "/home/u", "/data/u/de.zanthiro.pelmorapublish"},
        DirCase{std::nullopt, "/home/u", "/home/u/.local/share/de.zanthiro.pelmorapublish"},
        DirCase{"", "/home/u", "/home/u/.local/share/de.zanthiro.pelmorapublish"},
        // A relative value is not a base directory and is ignored.
        DirCase{"rel/data", "/home/u", "/home/u/.local/share/de.zanthiro.pelmorapublish"},
        DirCase{std::nullopt, std::nullopt, std::nullopt},
        DirCase{std::nullopt, "relative", std::nullopt}));

TEST(WebDataDirectory, RefusesIdentifiersThatAreNotOneFolderName) {
  // A valid XDG_DATA_HOME is set so that only the identifier can cause the refusal.
  const EnvOverride data("XDG_DATA_HOME", "/data/u");
  for (const char* identifier : {"", ".", "..", "a/b", "../x"}) {
    EXPECT_FALSE(web_data_directory(identifier).has_value()) << identifier;
  }
}

}  // namespace
