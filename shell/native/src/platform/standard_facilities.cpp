#include "platform/standard_facilities.hpp"

#include "platform/facilities/query_facility.hpp"

namespace pelmora::platform {

std::vector<std::unique_ptr<Facility>> make_standard_facilities() {
  using facilities::QueryFacility;
  // Facilities without a query that is cheap to answer carry no command here: every call of
  // them is answered as not supported. No real menus, images, paths or events are built.
  std::vector<std::unique_ptr<Facility>> list;
  list.push_back(std::make_unique<QueryFacility>("path", facilities::QueryTable{}));
  list.push_back(std::make_unique<QueryFacility>("event", facilities::QueryTable{}));
  list.push_back(std::make_unique<QueryFacility>("window", facilities::window_queries()));
  list.push_back(std::make_unique<QueryFacility>("webview", facilities::webview_queries()));
  list.push_back(std::make_unique<QueryFacility>("app", facilities::app_queries()));
  list.push_back(std::make_unique<QueryFacility>("resources", facilities::QueryTable{}));
  list.push_back(std::make_unique<QueryFacility>("image", facilities::QueryTable{}));
  list.push_back(std::make_unique<QueryFacility>("menu", facilities::QueryTable{}));
  return list;
}

}  // namespace pelmora::platform
