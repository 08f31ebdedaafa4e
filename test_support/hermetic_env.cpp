/*
 * Unsets the names in kSuiteSettings one by one, ignoring unsetenv's result.
 */
#include "test_support/hermetic_env.hpp"

#include "test_support/setenv.hpp"

namespace test_support {

void clear_suite_settings() {
  for (const char* name : kSuiteSettings) ::unsetenv(name);
}

}  // namespace test_support
