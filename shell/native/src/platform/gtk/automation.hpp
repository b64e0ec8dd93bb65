#pragma once
// WebDriver support, compiled in only when the program is built to be driven by tests.
#include <webkit2/webkit2.h>

namespace pelmora::platform::gtk {

// Whether web views must be created as controlled by automation.
[[nodiscard]] bool automation_enabled();

// Lets WebKitWebDriver attach to the context; does nothing in the shipped build.
void allow_automation(WebKitWebContext* context);

}  // namespace pelmora::platform::gtk
