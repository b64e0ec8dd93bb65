#pragma once
// Failures that a real machine cannot be made to produce on demand, for the start-up tests.
// Only the test build (PELMORA_TEST_SEAMS) has them; in the program every check is false.
#include <string_view>

#ifdef PELMORA_TEST_SEAMS
#include <cstdlib>
#endif

namespace pelmora::test_seams {

// True when the test run asks the start-up step `step` to fail (PELMORA_TEST_FAIL=step).
inline bool failing([[maybe_unused]] std::string_view step) {
#ifdef PELMORA_TEST_SEAMS
  const char* wanted = std::getenv("PELMORA_TEST_FAIL");
  return wanted != nullptr && step == wanted;
#else
  return false;
#endif
}

}  // namespace pelmora::test_seams
