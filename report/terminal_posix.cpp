/*
 * Asks isatty about the standard error descriptor; any nonzero answer means yes.
 */
#include <unistd.h>

#include "terminal.h"

namespace strivan {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace strivan
