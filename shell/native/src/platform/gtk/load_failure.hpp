#pragma once
// Keeps the page that the window shows when a navigation away from it fails.
#include <webkit2/webkit2.h>

namespace pelmora::platform::gtk {

// The engine replaces the page with an error page when a navigation it was allowed to start
// cannot be shown (a mailto, tel or ftp address, an unreachable server). The user would lose
// the unsaved work of the page, so once a page is shown, such failures leave it in place.
// Call once, right after creating the web view.
void keep_page_on_failed_navigation(WebKitWebView* view);

}  // namespace pelmora::platform::gtk
