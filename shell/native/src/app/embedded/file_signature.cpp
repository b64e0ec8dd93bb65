#include "app/embedded/file_signature.hpp"

#include <algorithm>
#include <array>

namespace pelmora {

namespace {

using Bytes = std::span<const std::uint8_t>;

bool has_at(Bytes bytes, std::size_t offset, std::string_view magic) {
  if (bytes.size() < offset + magic.size()) {
    return false;
  }
  for (std::size_t i = 0; i < magic.size(); ++i) {
    if (bytes[offset + i] != static_cast<std::uint8_t>(magic[i])) {
      return false;
    }
  }
  return true;
}

struct Signature {
  std::string_view type;
  std::size_t offset;
  std::string_view magic;
  std::size_t second_offset = 0;  // a second mark further in, for container formats
  std::string_view second_magic = {};
};

using namespace std::string_view_literals;

// Magic numbers as the formats' own documents give them; ordered so that no entry shadows a
// more specific one.
constexpr std::array kSignatures{
    // images
    Signature{"image/png", 0, "\x89PNG\r\n\x1A\n"sv},
    Signature{"image/jpeg", 0, "\xFF\xD8\xFF"sv},
    Signature{"image/gif", 0, "GIF87a"sv},
    Signature{"image/gif", 0, "GIF89a"sv},
    Signature{"image/webp", 0, "RIFF"sv, 8, "WEBP"sv},
    Signature{"image/bmp", 0, "BM"sv},
    Signature{"image/tiff", 0, "II*\0"sv},
    Signature{"image/tiff", 0, "MM\0*"sv},
    Signature{"image/vnd.microsoft.icon", 0, "\0\0\1\0"sv},
    Signature{"image/vnd.adobe.photoshop", 0, "8BPS"sv},
    Signature{"image/avif", 4, "ftypavif"sv},
    Signature{"image/heif", 4, "ftypheic"sv},
    Signature{"image/heif", 4, "ftypmif1"sv},
    // video and audio in ISO base media files
    Signature{"video/quicktime", 4, "ftypqt  "sv},
    Signature{"audio/mp4", 4, "ftypM4A "sv},
    Signature{"video/x-m4v", 4, "ftypM4V"sv},
    Signature{"video/mp4", 4, "ftyp"sv},
    Signature{"video/quicktime", 4, "moov"sv},
    // other video
    Signature{"video/x-msvideo", 0, "RIFF"sv, 8, "AVI "sv},
    Signature{"video/x-flv", 0, "FLV\1"sv},
    Signature{"video/mpeg", 0, "\0\0\1\xBA"sv},
    Signature{"video/mpeg", 0, "\0\0\1\xB3"sv},
    // audio
    Signature{"audio/x-wav", 0, "RIFF"sv, 8, "WAVE"sv},
    Signature{"audio/mpeg", 0, "ID3"sv},
    Signature{"audio/mpeg", 0, "\xFF\xFB"sv},
    Signature{"audio/mpeg", 0, "\xFF\xF3"sv},
    Signature{"audio/mpeg", 0, "\xFF\xF2"sv},
    Signature{"audio/aac", 0, "\xFF\xF1"sv},
    Signature{"audio/aac", 0, "\xFF\xF9"sv},
    Signature{"audio/ogg", 0, "OggS"sv},
    Signature{"audio/x-flac", 0, "fLaC"sv},
    Signature{"audio/midi", 0, "MThd"sv},
    Signature{"audio/amr", 0, "#!AMR"sv},
    // fonts
    Signature{"application/font-woff", 0, "wOFF"sv},
    Signature{"font/woff2", 0, "wOF2"sv},
    Signature{"font/ttf", 0, "\0\1\0\0\0"sv},
    Signature{"font/otf", 0, "OTTO"sv},
    // archives
    Signature{"application/zip", 0, "PK\3\4"sv},
    Signature{"application/gzip", 0, "\x1F\x8B"sv},
    Signature{"application/x-bzip2", 0, "BZh"sv},
    Signature{"application/x-xz", 0,
              "\xFD"
              "7zXZ\0"sv},
    Signature{"application/x-7z-compressed", 0, "7z\xBC\xAF\x27\x1C"sv},
    Signature{"application/vnd.rar", 0, "Rar!\x1A\x07"sv},
    Signature{"application/zstd", 0, "\x28\xB5\x2F\xFD"sv},
    Signature{"application/x-tar", 257, "ustar"sv},
    Signature{"application/wasm", 0, "\0asm"sv},
    // documents
    Signature{"application/pdf", 0, "%PDF"sv},
    Signature{"application/rtf", 0, "{\\rtf"sv},
    Signature{"application/postscript", 0, "%!PS"sv},
    Signature{"application/vnd.sqlite3", 0, "SQLite format 3\0"sv},
    Signature{"text/xml", 0, "<?xml"sv},
};

bool is_matroska(Bytes bytes) {
  return has_at(bytes, 0, "\x1A\x45\xDF\xA3");
}

bool mentions_webm(Bytes bytes) {
  const std::size_t end = std::min<std::size_t>(bytes.size(), 64);
  for (std::size_t i = 0; i + 4 <= end; ++i) {
    if (has_at(bytes, i, "webm")) {
      return true;
    }
  }
  return false;
}

char upper(std::uint8_t c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
}

}  // namespace

std::optional<std::string_view> binary_signature_type(Bytes bytes) {
  if (is_matroska(bytes)) {
    return mentions_webm(bytes) ? "video/webm" : "video/x-matroska";
  }
  for (const Signature& signature : kSignatures) {
    if (has_at(bytes, signature.offset, signature.magic) &&
        (signature.second_magic.empty() ||
         has_at(bytes, signature.second_offset, signature.second_magic))) {
      return signature.type;
    }
  }
  return std::nullopt;
}

bool looks_like_html(Bytes bytes) {
  static constexpr std::array<std::string_view, 17> kOpenings{"<!DOCTYPE HTML",
                                                              "<HTML",
                                                              "<HEAD",
                                                              "<SCRIPT",
                                                              "<IFRAME",
                                                              "<H1",
                                                              "<DIV",
                                                              "<FONT",
                                                              "<TABLE",
                                                              "<A",
                                                              "<STYLE",
                                                              "<TITLE",
                                                              "<B",
                                                              "<BODY",
                                                              "<BR",
                                                              "<P",
                                                              "<!--"};
  std::size_t start = 0;
  while (start < bytes.size() &&
         (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\n' ||
          bytes[start] == '\r' || bytes[start] == '\f')) {
    ++start;
  }
  for (const std::string_view opening : kOpenings) {
    const std::size_t end = start + opening.size();
    if (end >= bytes.size()) {
      continue;  // the blank or ">" after the opening is needed too
    }
    bool same = true;
    for (std::size_t i = 0; i < opening.size() && same; ++i) {
      same = upper(bytes[start + i]) == opening[i];
    }
    if (same && (bytes[end] == ' ' || bytes[end] == '>')) {
      return true;
    }
  }
  return false;
}

}  // namespace pelmora
