#pragma once
// Propagation of a failed step: the enclosing function returns its error.

#include "base/result.hpp"

// `expr` yields a base::Result. On failure the enclosing function returns
// its error, which goes into that function's own result type when that can
// hold it: a Status step may end a function that returns a value, and an
// I/O error may end one whose error is a variant of failures.
#define JUX_TRY(expr)                                                   \
  do {                                                                  \
    if (auto&& jux_try_result_ = (expr); !jux_try_result_) {            \
      return ::base::Failed{jux_try_result_.error()};                   \
    }                                                                   \
  } while (false)
