#include "app/backend/qf_fetch.hpp"

#include <utility>

#include "app/backend/backend_allow.hpp"
#include "app/backend/backend_request.hpp"
#include "app/backend/backend_test_seam.hpp"
#include "app/backend/fetch_request.hpp"

namespace pelmora {

const QfFetchSettings& program_qf_fetch_settings() {
  static const QfFetchSettings settings = [] {
    QfFetchSettings s{backend_allow_prefix(), ExchangeOptions{}};
#ifdef PELMORA_WEBDRIVER
    apply_backend_test_seam(s);
#endif
    return s;
  }();
  return settings;
}

void qf_fetch(platform::Invocation invocation, platform::Runtime& runtime,
              const QfFetchSettings& settings) {
  platform::InvokeReply reply = std::move(invocation.reply);
  auto request = read_fetch_request(invocation.payload);
  invocation = {};  // the arguments are read; the call's payload is not needed any more
  if (!request) {
    reply.reject(std::move(request.error()));
    return;
  }
  if (!is_allowed_backend_url(request->url, settings.allow_prefix)) {
    reply.reject(std::string(kNotAllowed));
    return;
  }
  using Exchange = std::expected<FetchResponse, std::string>;
  runtime.spawn_blocking(
      [request = std::move(*request), options = settings.exchange]() mutable -> Exchange {
        return perform_backend_request(std::move(request.method), std::move(request.url),
                                       std::move(request.body), std::move(request.headers),
                                       options);
      },
      [reply = std::move(reply)](std::expected<Exchange, platform::JoinError> outcome) mutable {
        if (!outcome) {
          reply.reject(outcome.error().text());
        } else if (!*outcome) {
          reply.reject(std::move(outcome->error()));
        } else {
          std::string text = write_fetch_response(std::move(**outcome));
          outcome = {};  // free the Base64 text before the answer travels on
          reply.resolve(std::move(text));
        }
      });
}

void start_qf_fetch(platform::Invocation invocation, platform::Runtime& runtime,
                    const QfFetchSettings& settings) {
  runtime.spawn([invocation = std::move(invocation), &runtime, &settings]() mutable {
    qf_fetch(std::move(invocation), runtime, settings);
  });
}

}  // namespace pelmora
