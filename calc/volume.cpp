/*
 * Raises the one overflow error that the header's inline checks share.
 */
#include "volume.h"

#include <cmath>

#include "errors.h"

namespace strivan {

void ThrowOverflow() { throw EOverflow("Floating point overflow"); }

}  // namespace strivan
