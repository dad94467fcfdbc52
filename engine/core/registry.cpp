/*
 * Holds the table of registered types and carries out access by name. A call finds the TypeInfo by
 * the component's run-time type or by a type name, walks from it through its bases to the field or
 * operation, and runs the function stored there. Failures come back as messages naming the type
 * and member, so callers can log them as they are.
 */
#include "engine/core/registry.h"

#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/core/component.h"

namespace rf {

// Built on the first call, so it is ready even for code that runs before main.
Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

// byName_ owns the TypeInfo and byType_ only points at it. The heap allocation keeps its address
// fixed as the maps grow, so the returned reference can be filled in after the call. Adding a name
// again frees its earlier TypeInfo, and pointers to that one die with it.
TypeInfo& Registry::Add(const std::string& name, std::type_index type, std::type_index base) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  info->baseType = base;
  TypeInfo& ref = *info;
  byType_[type] = &ref;
  byName_[name] = std::move(info);
  return ref;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [_, t] : byName_) out.push_back(t.get());
  return out;
}

// typeid(void) marks a type without a base. A base that was not registered also gives null, which
// ends the searches below at that point.
const TypeInfo* TypeInfo::base() const {
  return baseType == typeid(void) ? nullptr : Registry::Get().Find(baseType);
}

// The nearest class wins: a field here hides one of the same name in a base.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const FieldInfo* TypeInfo::FindStaticField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& f : t->staticFields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

// Comparing addresses is enough because both sides come from the registry; a type counts as being
// itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

// The walk goes from derived to base, so inserting at the front turns the order round: for C
// derived from B derived from A the chain is A, B, C. Unlike FindField, this lists a hidden base
// field too.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base()) chain.insert(chain.begin(), t);
  std::vector<const FieldInfo*> out;
  for (auto* t : chain)
    for (auto& f : t->fields) out.push_back(&f);
  return out;
}

// Looks up the exact run-time class. A subclass that was not registered gives null even when its
// base is known, and TypeFor turns that into an error.
const TypeInfo* TypeOf(const Component& c) { return Registry::Get().Find(typeid(c)); }

namespace {

Result<const TypeInfo*> TypeFor(Component& c) {
  const TypeInfo* t = TypeOf(c);
  if (!t) return Error{std::string("unregistered component type ") + typeid(c).name()};
  return t;
}

}  // namespace

Result<Json> GetField(Component& c, std::string_view field) {
  auto t = TypeFor(c);
  if (!t) return Error{t.error()};
  const FieldInfo* f = (*t)->FindField(field);
  if (!f) return Error{"no field '" + std::string(field) + "' on " + (*t)->name};
  return f->get((*t)->fromComponent(&c));
}

Status SetField(Component& c, std::string_view field, const Json& value, RefResolver* refs) {
  auto t = TypeFor(c);
  if (!t) return Error{t.error()};
  const FieldInfo* f = (*t)->FindField(field);
  if (!f) return Error{"no field '" + std::string(field) + "' on " + (*t)->name};
  // An empty setter is what marks a field as read-only.
  if (!f->set)
    return Error{"field '" + std::string(field) + "' of " + (*t)->name + " is read-only"};
  Status s = f->set((*t)->fromComponent(&c), value, refs);
  if (!s) return Error{(*t)->name + "." + std::string(field) + ": " + s.error()};
  return {};
}

Status CallOperation(Component& c, std::string_view op, const Json* arg, RefResolver* refs) {
  auto t = TypeFor(c);
  if (!t) return Error{t.error()};
  const OpInfo* o = (*t)->FindOp(op);
  if (!o) return Error{"no operation '" + std::string(op) + "' on " + (*t)->name};
  // Only an absent argument is refused here; a JSON null is passed on, and the operation's own
  // call decides about it.
  if (o->arity == 1 && !arg)
    return Error{(*t)->name + "." + std::string(op) + " needs an argument (" + o->argType + ")"};
  // A JSON null counts as no argument, so callers may pass one to an operation that takes none.
  if (o->arity == 0 && arg && !arg->is_null())
    return Error{(*t)->name + "." + std::string(op) + " takes no argument"};
  Status s = o->call((*t)->fromComponent(&c), arg, refs);
  if (!s) return Error{(*t)->name + "." + std::string(op) + ": " + s.error()};
  return {};
}

Result<Json> GetStaticField(std::string_view type, std::string_view field) {
  const TypeInfo* t = Registry::Get().Find(type);
  if (!t) return Error{"no type '" + std::string(type) + "'"};
  const FieldInfo* f = t->FindStaticField(field);
  if (!f) return Error{"no class-level field '" + std::string(field) + "' on " + t->name};
  // Class-level fields belong to no instance, hence the null self.
  return f->get(nullptr);
}

Status SetStaticField(std::string_view type, std::string_view field, const Json& value,
                      RefResolver* refs) {
  const TypeInfo* t = Registry::Get().Find(type);
  if (!t) return Error{"no type '" + std::string(type) + "'"};
  const FieldInfo* f = t->FindStaticField(field);
  if (!f) return Error{"no class-level field '" + std::string(field) + "' on " + t->name};
  if (!f->set) return Error{t->name + "." + std::string(field) + " is read-only"};
  Status s = f->set(nullptr, value, refs);
  if (!s) return Error{t->name + "." + std::string(field) + ": " + s.error()};
  return {};
}

}  // namespace rf
