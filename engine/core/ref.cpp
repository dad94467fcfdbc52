/*
 * Throws DeadRefError for Ref, telling a destroyed target from an empty reference.
 */
#include "engine/core/ref.h"

namespace rf {

void ThrowDeadRef(bool wasSet) {
  throw DeadRefError(wasSet ? "dereferenced a reference to a destroyed object"
                            : "dereferenced an empty reference");
}

}  // namespace rf
