#include "volume.h"

#include <cmath>

#include "errors.h"

void ThrowOverflow() { throw EOverflow("Floating point overflow"); }
