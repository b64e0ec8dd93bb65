// The icon facilities on this platform: the icon group compiled into the program, decoded and
// scaled with gdk-pixbuf, which needs no display.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/ico_directory.hpp"
#include "platform/icon_group_data.hpp"
#include "platform/icon_resource.hpp"

namespace pelmora::platform {

namespace {

// The desktop's large-icon size as this layer reports it: GTK has no such setting, so the
// conventional 32 of a window's big icon.
constexpr int kLargeIconSize = 32;

template <class T>
using Ref = gtk::GObjectPtr<T>;

void append_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

// A headerless DIB image is only readable inside an icon file: wrap it in a one-image one.
std::string single_image_ico(const IcoEntry& entry) {
  std::string file;
  append_le(file, 0, 2);
  append_le(file, 1, 2);
  append_le(file, 1, 2);
  append_le(file, entry.width >= 256 ? 0 : entry.width, 1);
  append_le(file, entry.height >= 256 ? 0 : entry.height, 1);
  append_le(file, 0, 2);
  append_le(file, 1, 2);
  append_le(file, entry.bit_count, 2);
  append_le(file, static_cast<std::uint32_t>(entry.data.size()), 4);
  append_le(file, 22, 4);
  file.append(entry.data);
  return file;
}

Ref<GdkPixbuf> decode(const IcoEntry& entry) {
  const bool png = entry.data.starts_with("\x89PNG\r\n\x1A\n");
  const std::string wrapped = png ? std::string() : single_image_ico(entry);
  const std::string_view bytes = png ? entry.data : std::string_view(wrapped);
  GError* error = nullptr;
  const Ref<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(png ? "png" : "ico", &error));
  if (!loader) {
    g_clear_error(&error);
    return nullptr;
  }
  bool ok = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                                    bytes.size(), &error) != FALSE;
  g_clear_error(&error);
  // Closed in every case: a loader finalised open complains on standard error.
  ok = gdk_pixbuf_loader_close(loader.get(), ok ? &error : nullptr) != FALSE && ok;
  g_clear_error(&error);
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
  if (pixbuf == nullptr) {
    return nullptr;
  }
  return Ref<GdkPixbuf>(GDK_PIXBUF(g_object_ref(pixbuf)));
}

// The colour bitmap (alpha 0 throughout for an image without alpha, as a 24-bit icon image
// has) and the mask (black where the pixel is at least half opaque).
IconImage to_icon_image(GdkPixbuf* pixbuf) {
  const auto width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(pixbuf));
  const auto height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(pixbuf));
  const auto channels = static_cast<std::size_t>(gdk_pixbuf_get_n_channels(pixbuf));
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  const bool has_alpha = gdk_pixbuf_get_has_alpha(pixbuf) != FALSE;
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);

  IconBitmap colour{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  IconBitmap mask{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const guint8* in = pixels + y * stride + x * channels;
      const std::uint8_t alpha = has_alpha ? in[3] : 0;
      std::uint8_t* out = colour.bgra.data() + (y * width + x) * 4;
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = alpha;
      const std::uint8_t mask_value = (!has_alpha || alpha >= 128) ? 0 : 0xFF;
      std::uint8_t* bit = mask.bgra.data() + (y * width + x) * 4;
      bit[0] = bit[1] = bit[2] = mask_value;
    }
  }
  return {std::move(colour), std::move(mask)};
}

class PixbufIconResources final : public IconResources {
 public:
  int large_icon_width() const override { return kLargeIconSize; }
  int large_icon_height() const override { return kLargeIconSize; }

  std::optional<IconImage> load_program_icon(std::uint32_t width,
                                             std::uint32_t height) const override {
    const auto entries = parse_ico_directory(program_icon_group());
    if (!entries || width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF) {
      return std::nullopt;
    }
    const auto entry = pick_ico_entry(*entries, width, height);
    if (!entry) {
      return std::nullopt;
    }
    Ref<GdkPixbuf> pixbuf = decode(*entry);
    if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8) {
      return std::nullopt;
    }
    if (std::cmp_not_equal(gdk_pixbuf_get_width(pixbuf.get()), width) ||
        std::cmp_not_equal(gdk_pixbuf_get_height(pixbuf.get()), height)) {
      pixbuf.reset(gdk_pixbuf_scale_simple(pixbuf.get(), static_cast<int>(width),
                                           static_cast<int>(height), GDK_INTERP_HYPER));
      if (!pixbuf) {
        return std::nullopt;
      }
    }
    return to_icon_image(pixbuf.get());
  }
};

}  // namespace

std::unique_ptr<IconResources> make_icon_resources() {
  return std::make_unique<PixbufIconResources>();
}

}  // namespace pelmora::platform
