#include "app/shell/run_app.hpp"

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "app/backend/command_dispatch.hpp"
#include "app/context/app_context.hpp"
#include "app/embedded/embedded_files.hpp"
#include "app/shell/main_window.hpp"
#include "app/shell/test_seams.hpp"
#include "platform/builder.hpp"
#include "platform/fatal.hpp"
#include "platform/link_opener.hpp"

namespace pelmora {
namespace {

// Making the context is deep work (generated tables) and gets more stack than the main thread.
constexpr std::size_t CONTEXT_STACK_BYTES = 8 * 1024 * 1024;

void* make_context(void* slot) {
  pthread_setname_np(pthread_self(), "make-context");
  if (test_seams::failing("context")) {
    platform::fail_fast("the application context could not be made (test)");
  }
  static_cast<std::optional<AppContext>*>(slot)->emplace(build_context(program_files()));
  return nullptr;
}

// A failure inside build_context ends the process from that thread; the wait never sees it.
AppContext make_context_on_own_thread() {
  std::optional<AppContext> context;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, CONTEXT_STACK_BYTES);
  pthread_t thread{};
  if (status == 0) {
    status = test_seams::failing("thread")
                 ? EAGAIN
                 : pthread_create(&thread, &attributes, make_context, &context);
  }
  pthread_attr_destroy(&attributes);
  if (status != 0) {
    platform::fail_fast(std::string("unable to create thread with 8MiB stack: ") +
                        std::strerror(status) + " (os error " + std::to_string(status) + ")");
  }
  pthread_join(thread, nullptr);
  return std::move(*context);
}

}  // namespace

void run_app() {
  platform::Builder builder;
  builder.register_facility(platform::make_link_opener())
      .command_dispatcher(&dispatch_command)
      .setup(&create_main_window);

  AppContext context = make_context_on_own_thread();

  auto app = std::move(builder).build(std::move(context));
  if (!app) {
    platform::fail_fast("Pelmora App konnte nicht gestartet werden: " + app.error());
  }
  app->run();
}

}  // namespace pelmora
