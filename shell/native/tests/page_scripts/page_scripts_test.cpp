// The compiled-in page scripts are the files beside the native host, byte for byte, with the
// backend origin filled in from the build setting that also gives BACKEND_ORIGIN.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "pelmora/build_config.hpp"
#include "pelmora/page_scripts.hpp"

namespace {

std::string read_source(const char* name) {
  std::ifstream in(std::string(PELMORA_PAGE_SCRIPTS_SOURCE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string with_origin(std::string text) {
  const std::string placeholder = "@PELMORA_BACKEND_ORIGIN@";
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder)) {
    text.replace(at, placeholder.size(), pelmora::BACKEND_ORIGIN);
  }
  return text;
}

TEST(PageScripts, IntegrationScriptIsTheSourceWithTheBackendOrigin) {
  const std::string source = read_source("page_integration.js");
  ASSERT_NE(source.find("@PELMORA_BACKEND_ORIGIN@"), std::string::npos);
  const std::string_view script = pelmora::page_integration_script();
  EXPECT_EQ(script, with_origin(source));
  EXPECT_EQ(script.find("@PELMORA_"), std::string_view::npos);
  const std::string qf = "const QF = '" + std::string(pelmora::BACKEND_ORIGIN) + "';";
  EXPECT_NE(script.find(qf), std::string_view::npos);
}

TEST(PageScripts, LinkOpenerScriptIsTheSource) {
  EXPECT_EQ(pelmora::link_opener_script(), read_source("link_opener.js"));
}

}  // namespace
