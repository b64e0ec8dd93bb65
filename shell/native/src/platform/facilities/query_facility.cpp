#include "platform/facilities/query_facility.hpp"

#include "platform/facilities/facility_answers.hpp"

namespace pelmora::platform::facilities {

void QueryFacility::handle(std::string_view command, Invocation& invocation,
                           const CommandContext& context) {
  const auto query = queries_.find(command);
  if (query == queries_.end())
    return reject_not_supported(invocation, name_, command);
  QueryResult result = query->second(context, invocation);
  if (!result)
    return invocation.reply.reject(result.error());
  resolve_json(invocation, *result);
}

}  // namespace pelmora::platform::facilities
