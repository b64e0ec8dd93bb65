#pragma once
// A file drag from outside the program over one of its windows, as the window reports it.
#include <string>
#include <vector>

namespace pelmora::platform {

struct FileDropEvent {
  enum class Kind { entered, over, dropped, left };
  Kind kind = Kind::entered;
  std::vector<std::string> paths;  // entered and dropped only
  int x = 0;                       // position in the window's logical pixels (not for left)
  int y = 0;
};

}  // namespace pelmora::platform
