#pragma once
// Build-side Brotli: best quality, largest window; used by the generator, tests and tools.
#include <expected>
#include <string>
#include <string_view>

namespace pelmora {

[[nodiscard]] std::expected<std::string, std::string> brotli_compress(std::string_view bytes);

}  // namespace pelmora
