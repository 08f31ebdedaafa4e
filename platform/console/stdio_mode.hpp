#pragma once

namespace platform {
// Makes the C runtime pass the standard streams' bytes through unchanged
// (Windows would otherwise turn "\n" into "\r\n" and stop reading at ^Z).
void use_binary_stdio();
}  // namespace platform
