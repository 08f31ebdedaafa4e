#pragma once
// POSIX setenv and unsetenv, for the project's tests, also on Windows,
// whose C library lacks them. They change the variables that env_var reads.

#ifdef _WIN32
int setenv(const char* name, const char* value, int overwrite);
int unsetenv(const char* name);
#else
#include <stdlib.h>
#endif
