#pragma once
// Run-time Brotli: every read of an embedded file decompresses it afresh.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The whole stream decompressed into a fresh buffer, or nothing when it is not a complete,
// valid Brotli stream.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> brotli_decompress(
    std::string_view compressed);

}  // namespace pelmora
