#pragma once
// Compiler attributes that not every compiler spells alike.

// Keeps a function a frame of its own, for stack traces.
#if defined(__GNUC__) || defined(__clang__)
#define JUX_NOINLINE [[gnu::noinline]]
#elif defined(_MSC_VER)
#define JUX_NOINLINE __declspec(noinline)
#else
#define JUX_NOINLINE
#endif
