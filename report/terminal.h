#pragma once

namespace strivan {
// Whether standard error is a terminal, where progress can be drawn over itself.

bool StandardErrorIsTerminal();

}  // namespace strivan
