#include "engine/physics/checked_property.h"

#include <cassert>

namespace rf::detail {

// Called while the type's own registration runs, so the type is always there.
TypeInfo& MutableTypeInfo(std::type_index type) {
  const TypeInfo* t = Registry::Get().Find(type);
  assert(t && "register the type before its checked properties");
  return const_cast<TypeInfo&>(*t);
}

}  // namespace rf::detail
