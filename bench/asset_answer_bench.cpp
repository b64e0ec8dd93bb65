// Cost of answering a request for each file of the program's embedded set, decompression
// included, with the stored and original sizes. Run by hand:
// build/shell/native/pelmora_bench_assets
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/asset_server.hpp"
#include "app/embedded_files.hpp"

namespace {

struct Row {
  std::string path;
  std::size_t original = 0;
  std::size_t stored = 0;
  double microseconds = 0;
};

// Median of several rounds, each long enough to be above the clock's resolution.
double median_answer_time(const std::string& path) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> rounds;
  for (int round = 0; round < 7; ++round) {
    int repeats = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    do {
      const auto response = pelmora::answer_request(pelmora::program_files(), path);
      if (response.body.empty()) {
        std::fprintf(stderr, "empty answer for %s\n", path.c_str());
      }
      ++repeats;
      elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(20));
    rounds.push_back(std::chrono::duration<double, std::micro>(elapsed).count() / repeats);
  }
  std::nth_element(rounds.begin(), rounds.begin() + 3, rounds.end());
  return rounds[3];
}

}  // namespace

int main() {
  std::vector<Row> rows;
  for (const auto& file : pelmora::program_files().files()) {
    const auto bytes = pelmora::program_files().read(file.path);
    rows.push_back({std::string(file.path), bytes ? bytes->size() : 0, file.compressed.size(),
                    median_answer_time(std::string(file.path))});
  }
  std::printf("%-45s %10s %10s %7s %12s\n", "path", "original", "stored", "ratio", "answer µs");
  std::size_t original = 0;
  std::size_t stored = 0;
  double total_time = 0;
  for (const Row& row : rows) {
    std::printf("%-45s %10zu %10zu %6.1f%% %12.1f\n", row.path.c_str(), row.original, row.stored,
                100.0 * static_cast<double>(row.stored) / static_cast<double>(row.original),
                row.microseconds);
    original += row.original;
    stored += row.stored;
    total_time += row.microseconds;
  }
  std::printf("%-45s %10zu %10zu %6.1f%% %12.1f\n", "total", original, stored,
              100.0 * static_cast<double>(stored) / static_cast<double>(original), total_time);
  return 0;
}
