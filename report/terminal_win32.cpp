/*
 * Descriptor 2 is standard error; _isatty answers nonzero for character devices.
 */
#include <io.h>

#include "terminal.h"

namespace strivan {

bool StandardErrorIsTerminal() { return _isatty(2) != 0; }

}  // namespace strivan
