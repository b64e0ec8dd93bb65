#pragma once
// A facility whose supported commands only ask: each answers a JSON value computed from the
// caller's context; every other command of the facility is answered as not supported.
#include <expected>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/facility.hpp"

namespace pelmora::platform::facilities {

using QueryResult = std::expected<nlohmann::json, std::string>;
using Query = QueryResult (*)(const CommandContext& context, const Invocation& invocation);
using QueryTable = std::map<std::string_view, Query>;

class QueryFacility final : public Facility {
 public:
  QueryFacility(std::string_view name, QueryTable queries)
      : name_(name), queries_(std::move(queries)) {}

  [[nodiscard]] std::string_view name() const override { return name_; }
  void handle(std::string_view command, Invocation& invocation,
              const CommandContext& context) override;

 private:
  std::string_view name_;
  QueryTable queries_;
};

// The queries of each standard facility that answers anything.
[[nodiscard]] QueryTable window_queries();
[[nodiscard]] QueryTable webview_queries();
[[nodiscard]] QueryTable app_queries();

}  // namespace pelmora::platform::facilities
