#include "app/embedded/request_path.hpp"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

struct Case {
  std::string_view input;
  std::string_view expected;
};

TEST(PercentDecodeLossy, DecodesEscapesAndReplacesBrokenUtf8) {
  const Case cases[] = {
      {"plain", "plain"},
      {"%41%62", "Ab"},
      {"pelmora%2Dpublish", "pelmora-publish"},
      {"a%2fb", "a/b"},
      {"%C3%BC", "\xC3\xBC"},                // ü
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},  // 😀
      {"\xC3\xBC", "\xC3\xBC"},              // raw UTF-8 passes
      // malformed escapes stay as they are
      {"%", "%"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"%4g%41", "%4gA"},
      {"100%", "100%"},
      {"%%41", "%A"},
      // bytes that are not UTF-8: one U+FFFD per maximal invalid part
      {"%FF", "\xEF\xBF\xBD"},
      {"a%C3", "a\xEF\xBF\xBD"},
      {"%E2%82", "\xEF\xBF\xBD"},
      {"%E2%82x", "\xEF\xBF\xBDx"},
      {"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                // overlong
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // surrogate
      {"%F4%90%80%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"%80%41",
       "\xEF\xBF\xBD"
       "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(percent_decode_lossy(c.input), c.expected) << c.input;
  }
}

TEST(RequestPathOf, DropsQueryFragmentAndOneSlashEachSide) {
  const Case cases[] = {
      {"", "index.html"},
      {"/", "index.html"},
      {"/?x=1", "index.html"},
      {"/#top", "index.html"},
      {"/index.html?x=1#top", "index.html"},
      {"/index.html#top?x=1", "index.html"},
      {"/pelmora-publish/", "pelmora-publish"},
      {"/pelmora-publish//", "pelmora-publish/"},
      {"//", ""},
      {"/pelmora%2Dpublish/index.html", "pelmora-publish/index.html"},
      {"/a%3Fb", "a?b"},  // an escaped "?" is part of the path
      {"/a%2F", "a/"},    // the slash is removed before decoding
      {"/%2F", "/"},
      {"no-leading", "no-leading"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(request_path_of(c.input), c.expected) << c.input;
  }
}

TEST(ToSetPath, JoinsSegmentsWithSingleSlashes) {
  const Case cases[] = {
      {"index.html", "/index.html"},
      {"assets\\appicons\\a.png", "/assets/appicons/a.png"},
      {"assets//./appicons/./a.png", "/assets/appicons/a.png"},
      {"a/../b", "/a/../b"},  // ".." stays: the set has no such path, nothing escapes
      {"..", "/.."},
      {"./", "/"},
      {"", "/"},
      {"a/.hidden", "/a/.hidden"},
      {"a/.../b", "/a/.../b"},
      {"/pelmora-publish/index.html", "/pelmora-publish/index.html"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_set_path(c.input), c.expected) << c.input;
  }
}

}  // namespace
}  // namespace pelmora
