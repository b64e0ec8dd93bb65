#include "app/embedded/content_type.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pelmora {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct SignatureCase {
  std::string_view bytes;
  std::string_view type;  // empty: no signature
};

TEST(TypeFromSignature, KnowsTheCommonFormats) {
  using namespace std::string_view_literals;
  const std::string tar = std::string(257, '\0') + "ustar";
  const SignatureCase cases[] = {
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, "image/png"},
      {"\xFF\xD8\xFF\xE0\0\x10JFIF"sv, "image/jpeg"},
      {"GIF89a"sv, "image/gif"},
      {"RIFF\0\0\0\0WEBPVP8 "sv, "image/webp"},
      {"RIFF\0\0\0\0WAVEfmt "sv, "audio/x-wav"},
      {"\0\0\1\0\1\0"sv, "image/vnd.microsoft.icon"},
      {"\0\0\0\x20"
       "ftypisom"sv,
       "video/mp4"},
      {"\0\0\0\x14"
       "ftypqt  "sv,
       "video/quicktime"},
      {"\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01webm"sv, "video/webm"},
      {"ID3\4\0"sv, "audio/mpeg"},
      {"OggS\0"sv, "audio/ogg"},
      {"wOFF\0\1\0\0"sv, "application/font-woff"},
      {"wOF2\0\1\0\0"sv, "font/woff2"},
      {"\0\1\0\0\0\x10"sv, "font/ttf"},
      {"PK\3\4"sv, "application/zip"},
      {"\x1F\x8B\x08"sv, "application/gzip"},
      {"%PDF-1.7"sv, "application/pdf"},
      {tar, "application/x-tar"},
      // HTML openings: any letter case, after white space, followed by a blank or ">"
      {"<!DOCTYPE html>", "text/html"},
      {"<!doctype HTML>", "text/html"},
      {" \t\r\n\f<html lang=de>", "text/html"},
      {"<p>Hallo", "text/html"},
      {"<a href=x>", "text/html"},
      {"<B>", "text/html"},
      {"<br>", "text/html"},
      {"<!-- note -->", "text/html"},
      {"<h1>Title</h1>", "text/html"},
      {"<abbr>", ""},  // "<A" followed by a letter
      {"<html", ""},   // nothing after the opening
      {"<!DOCTYPE svg>", ""},
      {"<h2>", ""},
      {"{\"name\": 1}", ""},
      {"(function(){})()", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const auto type = type_from_signature(bytes_of(c.bytes));
    EXPECT_EQ(type.value_or(""), c.type) << c.bytes;
  }
}

TEST(TypeFromExtension, FollowsTheTableAndDefaultsToHtml) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a.bin", "application/octet-stream"},
      {"a.css", "text/css"},
      {"a.less", "text/css"},
      {"a.sass", "text/css"},
      {"a.styl", "text/css"},
      {"a.csv", "text/csv"},
      {"a.html", "text/html"},
      {"a.ico", "image/vnd.microsoft.icon"},
      {"a.js", "text/javascript"},
      {"a.mjs", "text/javascript"},
      {"a.json", "application/json"},
      {"a.jsonld", "application/ld+json"},
      {"a.mp4", "video/mp4"},
      {"a.rtf", "application/rtf"},
      {"a.svg", "image/svg+xml"},
      {"a.txt", "text/plain"},
      {"a.webmanifest", "text/html"},
      {"a.png", "text/html"},
      {"pelmora-publish", "text/html"},
      {"a.tar.gz", "text/html"},
      {"dir.js/file", "text/html"},
      {"a.", "text/html"},
  };
  for (const auto& [path, type] : cases) {
    EXPECT_EQ(type_from_extension(path), type) << path;
  }
}

TEST(ContentTypeFor, SignatureFirstExceptForSvg) {
  const std::string_view png = "\x89PNG\r\n\x1A\n";
  const std::string_view html = "<!DOCTYPE html><p>";
  const std::string_view svg = "<?xml version=\"1.0\"?><svg/>";
  EXPECT_EQ(content_type_for("x.txt", bytes_of(png)), "image/png");
  EXPECT_EQ(content_type_for("x.png", bytes_of(html)), "text/html");
  EXPECT_EQ(content_type_for("x.js", bytes_of("let a = 1;")), "text/javascript");
  EXPECT_EQ(content_type_for("logo.svg", bytes_of(svg)), "image/svg+xml");
  EXPECT_EQ(content_type_for("logo.svg", bytes_of(html)), "image/svg+xml");
  EXPECT_EQ(content_type_for("logo.xml", bytes_of(svg)), "text/xml");
}

}  // namespace
}  // namespace pelmora
