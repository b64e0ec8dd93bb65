/*
 * Checks the icon code. The compiled-in icon group must equal the icon file and hold square 32-bit
 * PNG images in six sizes. The directory parser must refuse broken input, and the picker must
 * choose the right image for a requested size. Bitmap rows must copy into a wider buffer, and the
 * program icon must decode and scale with a matching mask.
 */
#include "platform/icon_resource.hpp"

#include <gtest/gtest.h>

#include "platform/ico_directory.hpp"
#include "platform/icon_group_data.hpp"
#include "read_file.hpp"

namespace pelmora::platform {
namespace {

using test::read_file;

TEST(IconGroup, TheCompiledInGroupIsTheIconFileWithSixPngImages) {
  EXPECT_EQ(program_icon_group(), read_file(PELMORA_TEST_ICON_ICO));
  const auto entries = parse_ico_directory(program_icon_group());
  ASSERT_TRUE(entries.has_value());
  std::vector<std::uint32_t> sizes;
  for (const IcoEntry& entry : *entries) {
    sizes.push_back(entry.width);
    EXPECT_EQ(entry.height, entry.width);
    EXPECT_EQ(entry.bit_count, 32);
    // Each image must begin with the eight-byte PNG signature.
    EXPECT_TRUE(entry.data.starts_with("\x89PNG\r\n\x1A\n")) << entry.width;
  }
  EXPECT_EQ(sizes, (std::vector<std::uint32_t>{16, 24, 32, 48, 64, 256}));
}

TEST(IcoDirectory, RefusesWhatIsNotAnIconGroup) {
  using namespace std::string_literals;
  // Reserved 0, type 1 (icon) and one entry: a header that promises an entry which is not there.
  const std::string header = "\0\0\1\0\1\0"s;
  // The entry declares 16 bytes of image at offset 22, right after the 6-byte header and the
  // 16-byte entry, but only the five bytes of "short" follow.
  const std::string entry_beyond_end =
      header + "\x10\x10\0\0\1\0\x20\0"s + "\x10\0\0\0"s + "\x16\0\0\0"s + "short"s;
  for (const std::string& bytes :
       {std::string(), "\0\0\2\0\1\0"s, header, entry_beyond_end, "\x89PNG"s}) {
    EXPECT_FALSE(parse_ico_directory(bytes).has_value()) << bytes.size();
  }
  // A directory with zero entries is accepted and yields an empty list.
  EXPECT_EQ(parse_ico_directory("\0\0\1\0\0\0"s).value().size(), 0u);
}

TEST(IcoDirectory, PicksTheImageThatSuitsTheSize) {
  // The expected picks are an exact size, else the next larger one (20 → 24, 33 → 64). The largest
  // is picked when none is big enough (512) and the smallest for tiny sizes (8). At equal size the
  // 32-bit image wins over the 8-bit one.
  const std::vector<IcoEntry> entries{{16, 16, 32, "a"}, {24, 24, 32, "b"}, {32, 32, 8, "c8"},
                                      {32, 32, 32, "c"}, {64, 64, 32, "d"}, {256, 256, 32, "e"}};
  const std::pair<std::uint32_t, std::string_view> cases[] = {
      {16, "a"}, {20, "b"}, {32, "c"}, {33, "d"}, {100, "e"}, {512, "e"}, {8, "a"}};
  for (const auto& [size, data] : cases) {
    EXPECT_EQ(pick_ico_entry(entries, size, size).value().data, data) << size;
  }
  EXPECT_FALSE(pick_ico_entry({}, 32, 32).has_value());
}

TEST(ReadBitmapRows, CopiesRowsLikeTheSystemDoes) {
  // Two by two pixels of four bytes each; every byte of a pixel equals that pixel's number in row
  // order.
  const IconBitmap bitmap{2, 2, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}};
  // A three-by-three target of 36 bytes, prefilled with 0xEE so the bytes that were written stand
  // out.
  std::vector<std::uint8_t> out(3 * 3 * 4, 0xEE);
  EXPECT_EQ(read_bitmap_rows(bitmap, 3, 3, out), 2u);  // only two rows exist
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[4], 2);
  EXPECT_EQ(out[8], 0xEE);  // beyond the bitmap's width: untouched
  // Target rows are 3 × 4 = 12 bytes apart, so byte 12 starts the second row and byte 24 the
  // third, which stays untouched.
  EXPECT_EQ(out[12], 3);
  EXPECT_EQ(out[24], 0xEE);

  std::vector<std::uint8_t> small(4);
  EXPECT_EQ(read_bitmap_rows(bitmap, 2, 2, small), 0u);  // buffer too small
  // Pixel data shorter than width × height × 4 also copies nothing.
  EXPECT_EQ(read_bitmap_rows(IconBitmap{2, 2, {1, 2, 3}}, 1, 1, out), 0u);
}

TEST(ProgramIcon, IsDecodedAndScaledForEverySize) {
  const auto icons = make_icon_resources();
  EXPECT_EQ(icons->large_icon_width(), 32);
  EXPECT_EQ(icons->large_icon_height(), 32);
  for (const std::uint32_t size : {16u, 20u, 32u, 48u, 100u, 256u, 512u}) {
    const auto image = icons->load_program_icon(size, size);
    ASSERT_TRUE(image.has_value()) << size;
    ASSERT_TRUE(image->colour.has_value()) << size;
    const IconBitmap& colour = *image->colour;
    ASSERT_EQ(colour.width, size);
    ASSERT_EQ(colour.height, size);
    ASSERT_EQ(colour.bgra.size(), std::size_t{size} * size * 4);
    ASSERT_EQ(image->mask.bgra.size(), colour.bgra.size());
    // The rounded corner is transparent, the middle of the tile opaque; the mask agrees.
    EXPECT_LT(colour.bgra[3], 32) << size;  // scaling may leave a trace of the tile
    // In the mask 0xFF marks a transparent pixel and 0 an opaque one, the opposite of alpha.
    EXPECT_EQ(image->mask.bgra[0], 0xFF) << size;
    // The pixel at row size/2, column size/8, with four bytes per pixel; for 32 that is (16 × 32 +
    // 4) × 4 = 2064.
    const std::size_t middle = (std::size_t{size} / 2 * size + size / 8) * 4;
    EXPECT_EQ(colour.bgra[middle + 3], 255) << size;
    EXPECT_EQ(image->mask.bgra[middle], 0) << size;
  }
  // A zero width yields nothing.
  EXPECT_FALSE(icons->load_program_icon(0, 32).has_value());
}

}  // namespace
}  // namespace pelmora::platform
