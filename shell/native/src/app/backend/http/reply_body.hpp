#pragma once
// Reading a reply's body by its framing into the sink, until its end, the close or the cap.
#include <expected>
#include <string>

#include "app/backend/http/body_sink.hpp"
#include "app/backend/http/reply_head.hpp"
#include "app/backend/http/reply_reader.hpp"

namespace pelmora {

inline constexpr std::string_view kBodyClosedEarly =
    "response body closed before all bytes were read";
// A body that runs to the close, over TLS, whose connection ended without the closing alert (the
// TLS layer's own words for it).
inline constexpr std::string_view kConnectionCut = "unexpected eof while reading";

// The error is the read error's own text (no address in front).
std::expected<void, std::string> read_reply_body(ReplyReader& reader, const ReplyFraming& framing,
                                                 BodySink& sink);

}  // namespace pelmora
