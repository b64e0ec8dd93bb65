// Relay benchmark: one qf_fetch exchange of a 64 MiB body from a loopback server (exchange, Base64
// and JSON text), the transfer alone, the same download by the curl command-line program, the
// process's peak memory growth during the calls as a multiple of the body, and the median time
// of a small call.
//
//   cmake --build build --target pelmora_backend_bench && build/shell/native/pelmora_backend_bench
//   [ROUNDS]   (best of ROUNDS, 5 unless given)
//   [--short]  (one round of a 1 MiB body and a few small calls: only shows that it still runs)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/backend/backend_request.hpp"
#include "app/backend/http/header_lines.hpp"
#include "app/backend/http/transfer.hpp"
#include "app/backend/http/url.hpp"
#include "loopback_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Peak resident set of this process so far, in bytes (VmHWM).
std::size_t peak_rss() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      std::size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

std::size_t current_rss() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      std::size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

double mib(std::size_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const bool short_run = argc > 1 && std::string_view(argv[1]) == "--short";
  const int rounds = short_run ? 1 : argc > 1 ? std::atoi(argv[1]) : 5;
  const std::size_t body_size = short_run ? std::size_t{1} << 20 : pelmora::MAX_RESPONSE_BYTES;
  // The server streams the body from a small block, so its own memory stays out of the figure.
  constexpr std::size_t kSmallBody = 300;
  pelmora::test::LoopbackServer server(
      [body_size](pelmora::test::Connection& c, const pelmora::test::ReceivedRequest& request) {
        if (request.target == "/small") {
          c.reply(200, std::string(kSmallBody, 's'), {{"Content-Type", "application/json"}});
          return;
        }
        c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_size) +
               "\r\nConnection: close\r\n\r\n");
        const std::string block(1 << 20, 'r');
        for (std::size_t sent = 0; sent < body_size; sent += block.size())
          c.send(block);
      });
  const std::string url = server.url("/big");

  const std::size_t rss_before = current_rss();
  double best_relay = 1e9;
  std::size_t json_size = 0;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    auto result = pelmora::perform_backend_request("GET", url, std::nullopt, std::nullopt);
    if (!result) {
      std::fprintf(stderr, "exchange failed: %s\n", result.error().c_str());
      return 1;
    }
    const std::string json = pelmora::write_fetch_response(std::move(*result));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    best_relay = std::min(best_relay, seconds);
    json_size = json.size();
  }
  const std::size_t peak = peak_rss();

  // The transfer alone (bytes read and dropped, as curl -o /dev/null does: no Base64, no JSON),
  // to show where the time goes.
  struct Dropped final : pelmora::BodyConsumer {
    void expect(std::uint64_t) override {}
    void append(std::string_view bytes) override { count += bytes.size(); }
    std::size_t count = 0;
  };
  double best_transfer = 1e9;
  const auto address = pelmora::parse_url(url);
  if (!address)
    return 1;
  for (int i = 0; i < rounds; ++i) {
    const std::vector<std::string> lines = pelmora::client_header_lines({});
    Dropped dropped;
    const auto start = Clock::now();
    auto transfer =
        pelmora::Transfer::start(pelmora::TransferRequest{"GET", url, &*address, nullptr, &lines},
                                 pelmora::ExchangeOptions{});
    if (!transfer || !transfer->read_body(dropped))
      return 1;
    best_transfer =
        std::min(best_transfer, std::chrono::duration<double>(Clock::now() - start).count());
    if (dropped.count != body_size)
      return 1;
  }

  // A call of the size the page usually makes: the median of many, since each is short.
  const int small_calls = short_run ? 5 : 200;
  std::vector<double> small;
  for (int i = 0; i < small_calls; ++i) {
    const auto start = Clock::now();
    auto result =
        pelmora::perform_backend_request("GET", server.url("/small"), std::nullopt, std::nullopt);
    if (!result)
      return 1;
    const std::string json = pelmora::write_fetch_response(std::move(*result));
    small.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::ranges::sort(small);

  double best_curl = 1e9;
  const std::string command = "curl -s -o /dev/null --http1.1 " + url;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "curl failed\n");
      return 1;
    }
    best_curl = std::min(best_curl, std::chrono::duration<double>(Clock::now() - start).count());
  }

  std::printf("body: %.0f MiB, best of %d rounds\n", mib(body_size), rounds);
  std::printf("relay (exchange + Base64 + JSON): %.3f s\n", best_relay);
  std::printf("transfer alone (bytes dropped):    %.3f s\n", best_transfer);
  std::printf("curl command line download:       %.3f s\n", best_curl);
  std::printf("ratio relay / curl:               %.2f\n", best_relay / best_curl);
  std::printf("peak RSS growth during the calls: %.1f MiB = %.2f x the body (peak %.1f MiB)\n",
              mib(peak - rss_before),
              static_cast<double>(peak - rss_before) / static_cast<double>(body_size), mib(peak));
  std::printf("JSON text of the answer:          %.1f MiB\n", mib(json_size));
  std::printf("small call (%zu bytes), median of %d: %.3f ms\n", kSmallBody, small_calls,
              small[small.size() / 2] * 1000);
  return 0;
}
