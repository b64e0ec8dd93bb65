#pragma once
// The link-opening facility ("opener"): opens addresses with the desktop's default handler.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/access/permissions.hpp"
#include "platform/facility.hpp"

namespace pelmora::platform {

inline constexpr std::string_view LINK_OPENER_NAME = "opener";

using DesktopOperation = std::function<std::expected<void, std::string>(const std::string&)>;

// How the facility reaches the desktop.
struct DesktopOpen {
  DesktopOperation open_uri;     // the default handler of the address's scheme
  DesktopOperation reveal_path;  // shows a file in its folder
};

class LinkOpener final : public Facility {
 public:
  explicit LinkOpener(DesktopOpen desktop) : desktop_(std::move(desktop)) {}

  [[nodiscard]] std::string_view name() const override { return LINK_OPENER_NAME; }
  [[nodiscard]] std::string_view page_script() const override;
  void handle(std::string_view command, Invocation& invocation,
              const CommandContext& context) override;

  // Hands `text` to the default handler of its scheme, synchronously. Also used by the
  // navigation guard, which ignores the outcome.
  [[nodiscard]] std::expected<void, std::string> open(const std::string& text) const {
    return desktop_.open_uri(text);
  }

  // open_url's check of an address against the facility's scope; the answer is the text to
  // open (its scheme in lower case) or the rejection text.
  [[nodiscard]] static std::expected<std::string, std::string> admit_url(
      const ResolvedPermissions& permissions, std::string_view url);

 private:
  void open_url(Invocation& invocation, const CommandContext& context) const;
  void reveal_item_in_dir(Invocation& invocation) const;

  DesktopOpen desktop_;
};

// The desktop's own operations (GIO).
[[nodiscard]] std::expected<void, std::string> open_with_default_handler(const std::string& uri);
[[nodiscard]] std::expected<void, std::string> reveal_in_file_manager(const std::string& path);

[[nodiscard]] std::unique_ptr<Facility> make_link_opener();

}  // namespace pelmora::platform
