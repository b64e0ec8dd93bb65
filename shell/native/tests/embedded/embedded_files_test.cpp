#include "app/embedded/embedded_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

#include "embedded/test_set_builder.hpp"

namespace pelmora {
namespace {

using testing::dist_dir;
using testing::make_set;
using testing::read_bytes;

std::string as_text(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(ProgramFiles, HoldsExactlyTheFilesOfTheContentFolder) {
  std::set<std::string> on_disk;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dist_dir())) {
    if (entry.is_regular_file()) {
      // GCC 12 at -O3 reports a false -Wrestrict for a one-character literal joined to a string
      // (its bug 105329): the copy it names is impossible.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
      on_disk.insert("/" + entry.path().lexically_relative(dist_dir()).generic_string());
#pragma GCC diagnostic pop
    }
  }
  std::set<std::string> embedded;
  for (const auto& file : program_files().files()) {
    embedded.emplace(file.path);
  }
  EXPECT_EQ(embedded, on_disk);
  EXPECT_TRUE(embedded.contains("/index.html"));
  EXPECT_TRUE(embedded.contains("/pelmora-publish/index.html"));
}

TEST(ProgramFiles, EveryFileComesBackByteForByteAndTheSizesAreReported) {
  std::size_t original_total = 0;
  std::size_t stored_total = 0;
  for (const auto& file : program_files().files()) {
    const auto bytes = program_files().read(file.path);
    ASSERT_TRUE(bytes.has_value()) << file.path;
    const std::string expected = read_bytes(dist_dir() / std::string(file.path.substr(1)));
    EXPECT_TRUE(as_text(*bytes) == expected) << file.path;
    original_total += expected.size();
    stored_total += file.compressed.size();
    if (file.path == "/pelmora-publish/index.html") {
      std::cout << "post composer: " << expected.size() << " bytes stored as "
                << file.compressed.size() << " ("
                << 100.0 * static_cast<double>(file.compressed.size()) /
                       static_cast<double>(expected.size())
                << " %)\n";
    }
  }
  std::cout << "whole set: " << program_files().files().size() << " files, " << original_total
            << " bytes stored as " << stored_total << '\n';
  ::testing::Test::RecordProperty("stored_bytes", std::to_string(stored_total));
  EXPECT_LT(stored_total, original_total);
}

TEST(EmbeddedFileSet, LooksUpExactPathsOnly) {
  const auto set = make_set({{"/index.html", "<!DOCTYPE html>root"}, {"/a/b.txt", "bee"}});
  EXPECT_EQ(as_text(set.read("/a/b.txt").value()), "bee");
  for (const std::string_view miss :
       {"/A/b.txt", "a/b.txt", "/a/b.txt/", "/a//b.txt", "/a", "/a/b.tx", "/a/b.txt ", ""}) {
    EXPECT_FALSE(set.read(miss).has_value()) << miss;
  }
}

TEST(EmbeddedFileSet, AStreamThatDoesNotDecompressCountsAsAbsent) {
  std::vector<std::pair<std::string, std::string>> stored{
      {"/garbage", "\xFF\xFF\xFF\xFF not brotli"},
      {"/empty", ""},
  };
  // A valid stream cut short, and one with bytes after its end.
  {
    auto set = make_set({{"/full", std::string(5000, 'q') + "tail"}});
    const std::string whole(set.files()[0].compressed);
    stored.emplace_back("/truncated", whole.substr(0, whole.size() / 2));
    stored.emplace_back("/trailing", whole + "!");
    stored.emplace_back("/intact", whole);
  }
  const EmbeddedFileSet set(std::move(stored));
  for (const std::string_view bad : {"/garbage", "/empty", "/truncated", "/trailing"}) {
    EXPECT_FALSE(set.read(bad).has_value()) << bad;
  }
  EXPECT_EQ(set.read("/intact")->size(), 5004u);
}

TEST(EmbeddedFileSet, EveryReadIsAFreshCompleteCopy) {
  // Highly compressible, so the buffer sized to the stored length must grow many times.
  std::string large;
  for (int i = 0; i < 200000; ++i) {
    large += static_cast<char>('a' + i % 26);
  }
  const auto set = make_set({{"/large.txt", large}, {"/empty.txt", ""}});
  EXPECT_LT(set.files()[0].compressed.size() * 100, large.size());
  auto first = set.read("/large.txt").value();
  first[0] = 'Z';
  EXPECT_EQ(as_text(set.read("/large.txt").value()), large);
  EXPECT_EQ(set.read("/empty.txt").value().size(), 0u);
}

TEST(EmbeddedFileSet, ReadsFromManyThreadsAtOnceAgree) {
  const std::string expected = read_bytes(dist_dir() / "pelmora-publish/index.html");
  std::vector<int> ok(8, 0);
  {
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < ok.size(); ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < 20; ++i) {
          const auto bytes = program_files().read("/pelmora-publish/index.html");
          ok[t] += bytes && as_text(*bytes) == expected;
        }
      });
    }
  }
  EXPECT_EQ(std::count(ok.begin(), ok.end(), 20), 8);
}

TEST(EmbeddedFileSet, DuplicatePathsGiveAnEmptySetRatherThanAWrongFile) {
  const auto set = make_set({{"/a", "one"}, {"/a", "two"}});
  EXPECT_FALSE(set.read("/a").has_value());
}

TEST(EmbeddedFileSet, MovingKeepsTheFilesReadable) {
  auto set = make_set({{"/short", "s"}, {"/longer/path/than/sso/buffer.txt", "long"}});
  const EmbeddedFileSet moved = std::move(set);
  EXPECT_EQ(as_text(moved.read("/short").value()), "s");
  EXPECT_EQ(as_text(moved.read("/longer/path/than/sso/buffer.txt").value()), "long");
}

}  // namespace
}  // namespace pelmora
