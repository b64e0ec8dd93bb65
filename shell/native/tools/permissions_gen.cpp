// Build-time generator: reads the facilities' catalogue and the program's grant, resolves the
// grant and writes C++ source holding both, so that nothing is resolved when the program runs.
//   permissions_gen CATALOGUE.json GRANT.json OUTPUT.cpp
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "permissions_emit.hpp"
#include "permissions_read.hpp"
#include "permissions_resolve.hpp"

namespace {

// Parsing with exceptions off turns malformed JSON into a discarded value, which is reported as
// text instead of being thrown.
std::expected<nlohmann::json, std::string> read_json(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::unexpected(std::string("cannot open ") + path);
  nlohmann::json value = nlohmann::json::parse(in, nullptr, false);
  if (value.is_discarded())
    return std::unexpected(std::string(path) + " is not valid JSON");
  return value;
}

// The steps run in order, and the first error stops the build. Both files are read before either
// is interpreted, so a missing grant file is reported even when the catalogue is malformed.
std::expected<pelmora::PermissionData, std::string> build(const char* catalogue_path,
                                                          const char* grant_path) {
  auto catalogue_json = read_json(catalogue_path);
  if (!catalogue_json)
    return std::unexpected(catalogue_json.error());
  auto grant_json = read_json(grant_path);
  if (!grant_json)
    return std::unexpected(grant_json.error());
  auto catalogue = pelmora::tools::read_catalogue(*catalogue_json);
  if (!catalogue)
    return std::unexpected(catalogue.error());
  auto grant = pelmora::tools::read_grant(*grant_json);
  if (!grant)
    return std::unexpected(grant.error());
  auto resolved = pelmora::tools::resolve_grant(*catalogue, *grant);
  if (!resolved)
    return std::unexpected(resolved.error());
  return pelmora::PermissionData{std::move(*catalogue), std::move(*resolved)};
}

}  // namespace

// Exit code 2 means wrong usage and 1 means any read, resolve or write failure.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: permissions_gen CATALOGUE.json GRANT.json OUTPUT.cpp\n";
    return 2;
  }
  auto data = build(argv[1], argv[2]);
  if (!data) {
    std::cerr << "permissions_gen: " << data.error() << "\n";
    return 1;
  }
  // If the file cannot be opened, the stream's failbit stays set, so the flush check below reports
  // that case too.
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << pelmora::tools::emit_permission_source(*data);
  if (!out.flush()) {
    std::cerr << "permissions_gen: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
