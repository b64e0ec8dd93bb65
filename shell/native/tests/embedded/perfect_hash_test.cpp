#include "app/embedded/perfect_hash.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

std::vector<std::string> many_paths(std::size_t count) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < count; ++i) {
    paths.push_back("/assets/appicons/app-" + std::to_string(i) + (i % 2 ? "-180.png" : ".json"));
  }
  return paths;
}

TEST(PerfectHash, EveryKeyFindsItsOwnPositionAndOthersFindNoneOrAnotherKey) {
  for (const std::size_t count :
       {std::size_t{1}, std::size_t{2}, std::size_t{12}, std::size_t{140}, std::size_t{2000}}) {
    const auto paths = many_paths(count);
    const std::vector<std::string_view> keys(paths.begin(), paths.end());
    const auto index = build_perfect_hash(keys);
    ASSERT_TRUE(index.has_value()) << count;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(index->view().candidate(keys[i]), i) << keys[i];
    }
    for (const std::string_view stranger : {"/", "", "/assets/APPICONS/app-1-180.png", "/x"}) {
      const std::uint32_t candidate = index->view().candidate(stranger);
      EXPECT_TRUE(candidate == kNoEntry || keys[candidate] != stranger) << stranger;
    }
  }
}

TEST(PerfectHash, EmptyKeyListFindsNothing) {
  const auto index = build_perfect_hash({});
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->view().candidate("/index.html"), kNoEntry);
  EXPECT_EQ(PerfectHashView{}.candidate("/index.html"), kNoEntry);
}

TEST(PerfectHash, DuplicateKeysAreRefused) {
  const std::vector<std::string_view> keys{"/a", "/b", "/a"};
  EXPECT_FALSE(build_perfect_hash(keys).has_value());
}

}  // namespace
}  // namespace pelmora
