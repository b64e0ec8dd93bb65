#pragma once
// The command qf_fetch: a page's backend call, checked and relayed on the blocking pool.
#include <string>

#include "app/backend/http/transfer.hpp"
#include "platform/invocation.hpp"
#include "platform/runtime.hpp"

namespace pelmora {

struct QfFetchSettings {
  std::string allow_prefix;  // BACKEND_ORIGIN followed by "/"
  ExchangeOptions exchange;
};

// The settings of the shipped program.
const QfFetchSettings& program_qf_fetch_settings();

// The command task: reads the arguments, applies the allow rule, hands the exchange to the
// blocking pool and answers the invocation once. Runs on a worker thread of `runtime`.
void qf_fetch(platform::Invocation invocation, platform::Runtime& runtime,
              const QfFetchSettings& settings);

// What the dispatcher does for "qf_fetch": starts the command task and returns at once.
void start_qf_fetch(platform::Invocation invocation, platform::Runtime& runtime,
                    const QfFetchSettings& settings);

}  // namespace pelmora
