#pragma once
// The Windows API, for the Windows files of this layer and their tests: the
// one place that includes <windows.h>, with the settings all of them need.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>
