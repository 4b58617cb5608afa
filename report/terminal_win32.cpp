#include <io.h>

#include "terminal.h"

bool StandardErrorIsTerminal() { return _isatty(2) != 0; }
