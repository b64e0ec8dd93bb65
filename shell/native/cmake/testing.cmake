# Each GoogleTest program runs twice under ctest: test by test, each in a process of its own, and
# once whole, as a developer runs it, so that whatever one test leaves behind (a thread still
# running, a global changed) shows up in the tests after it.
function(pelmora_add_gtest target)
  gtest_discover_tests(${target} ${ARGN})
  add_test(NAME ${target}.whole COMMAND ${target})
  set_tests_properties(${target}.whole PROPERTIES TIMEOUT 900)
endfunction()
