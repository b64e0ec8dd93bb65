// Cost of answering a request for each file of the program's embedded set, decompression
// included, with the stored and original sizes. Run by hand:
// build/shell/native/pelmora_bench_assets [--short]
// (--short: one brief round per file, which only shows that the benchmark still runs)
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/embedded/asset_server.hpp"
#include "app/embedded/embedded_files.hpp"

namespace {

struct Row {
  std::string path;
  std::size_t original = 0;
  std::size_t stored = 0;
  double microseconds = 0;
};

struct Rounds {
  int count;
  std::chrono::microseconds length;
};

constexpr Rounds kFullRounds{7, std::chrono::milliseconds(20)};
constexpr Rounds kShortRounds{1, std::chrono::microseconds(100)};

// Median of several rounds, each long enough to be above the clock's resolution.
double median_answer_time(const std::string& path, Rounds plan) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> rounds;
  for (int round = 0; round < plan.count; ++round) {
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
    } while (elapsed < plan.length);
    rounds.push_back(std::chrono::duration<double, std::micro>(elapsed).count() / repeats);
  }
  const auto middle = rounds.begin() + static_cast<std::ptrdiff_t>(rounds.size() / 2);
  std::nth_element(rounds.begin(), middle, rounds.end());
  return *middle;
}

}  // namespace

int main(int argc, char** argv) {
  const Rounds plan =
      argc > 1 && std::string_view(argv[1]) == "--short" ? kShortRounds : kFullRounds;
  std::vector<Row> rows;
  for (const auto& file : pelmora::program_files().files()) {
    const auto bytes = pelmora::program_files().read(file.path);
    rows.push_back({std::string(file.path), bytes ? bytes->size() : 0, file.compressed.size(),
                    median_answer_time(std::string(file.path), plan)});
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
