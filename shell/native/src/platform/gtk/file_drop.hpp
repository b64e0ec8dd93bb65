#pragma once
// The shell's own file-drop handling: drags from outside the program (files from the file
// manager) are the window's, reported as FileDropEvents and never handed to the page; drags that
// start inside the page (text into a field) stay the web view's.
#include "platform/gtk/desktop_state.hpp"

namespace pelmora::platform::gtk {

void install_file_drop(WindowRecord& record);

}  // namespace pelmora::platform::gtk
