#include "platform/gtk/x11_shared_memory.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstddef>
#include <utility>

namespace pelmora::platform::gtk {
namespace {

// A System V shared-memory segment of this process, mapped for as long as it lives.
class SharedSegment {
 public:
  explicit SharedSegment(std::size_t size) : id_(shmget(IPC_PRIVATE, size, IPC_CREAT | 0600)) {
    if (id_ != -1)
      address_ = shmat(id_, nullptr, 0);
  }
  SharedSegment(const SharedSegment&) = delete;
  SharedSegment& operator=(const SharedSegment&) = delete;
  ~SharedSegment() {
    if (mapped())
      shmdt(address_);
    if (id_ != -1)
      shmctl(id_, IPC_RMID, nullptr);
  }

  [[nodiscard]] bool mapped() const { return address_ != reinterpret_cast<void*>(-1); }
  [[nodiscard]] XShmSegmentInfo info() const {
    return {.shmseg = 0, .shmid = id_, .shmaddr = static_cast<char*>(address_), .readOnly = False};
  }

 private:
  int id_;
  void* address_ = reinterpret_cast<void*>(-1);
};

// While it lives, X errors of the display's requests are caught here instead of ending the
// program, as they would otherwise.
class XErrorTrap {
 public:
  explicit XErrorTrap(GdkDisplay* display) : display_(display) {
    gdk_x11_display_error_trap_push(display_);
  }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  ~XErrorTrap() {
    if (display_ != nullptr)
      gdk_x11_display_error_trap_pop_ignored(display_);
  }

  // Waits for the server to handle the requests made so far; true when none of them failed.
  [[nodiscard]] bool passed() {
    return gdk_x11_display_error_trap_pop(std::exchange(display_, nullptr)) == Success;
  }

 private:
  GdkDisplay* display_;
};

// Cairo's own test, made as its xlib back end makes it, on the connection it draws through: cairo
// takes its images from shared-memory pools exactly where this passes. The server attaches the
// private segment only for a client whose user it knows may use it, which it learns from the
// kernel for a client on its Unix socket (the program, or a relay in front of a TCP display as
// ssh -X to this host and socat give) and cannot learn for a client over TCP.
bool attaches_shared_memory(GdkDisplay* display, Display* x) {
  if (!XShmQueryExtension(x))
    return false;
  const SharedSegment segment(4096);
  if (!segment.mapped())
    return false;
  XShmSegmentInfo info = segment.info();
  XErrorTrap trap(display);
  const bool attached = XShmAttach(x, &info) != 0;
  if (attached)
    XShmDetach(x, &info);
  return trap.passed() && attached;
}

}  // namespace

bool x11_shared_memory_usable(GdkDisplay* display) {
  if (!GDK_IS_X11_DISPLAY(display))
    return false;
  return attaches_shared_memory(display, gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(display)));
}

}  // namespace pelmora::platform::gtk
