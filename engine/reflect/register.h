// One short declaration next to a class makes it known by name:
//
//   RF_COMPONENT(GameManager, Behaviour) {
//     t.field("isWin", &GameManager::isWin);
//     t.op("Win", &GameManager::Win);
//     t.staticProperty("currentLevel", &GameManager::GetCurrentLevel,
//     &GameManager::SetCurrentLevel);
//   }
//   RF_CLASS(GlobalConstant) { t.staticField("ram_value", &GlobalConstant::ram_value); }
#pragma once

#include <type_traits>

#include "engine/reflect/codecs.h"

namespace rf {

// Describes T to the registry: each call appends one entry to the TypeInfo and returns the
// builder, so calls can be chained. The entries hide T behind void pointers, so the self they
// receive must point at a T; for components, fromComponent makes that pointer.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}

  // The lambdas capture the member pointer, not an object, so one entry serves all instances of T.
  template <class M>
  TypeBuilder& field(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = Codec<M>::name;
    f.get = [member](const void* self) {
      return Codec<M>::Dump(static_cast<const T*>(self)->*member);
    };
    // Load writes straight into the member; no setter runs, so a change that needs side effects
    // belongs in property.
    f.set = [member](void* self, const Json& j, RefResolver* refs) {
      return Codec<M>::Load(j, static_cast<T*>(self)->*member, refs);
    };
    f.copy = [member](void* dst, const void* src, const CloneMap& map) {
      Codec<M>::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, map);
    };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  // A value read and written through accessors; copied on Instantiate when copy is set.
  template <class M>
  TypeBuilder& property(const char* name, M (T::*getter)() const, void (T::*setter)(M),
                        bool copy = true) {
    FieldInfo f;
    f.name = name;
    // Accessors may pass by const reference; decay_t strips that to find the value's codec.
    f.typeName = Codec<std::decay_t<M>>::name;
    f.get = [getter](const void* self) {
      return Codec<std::decay_t<M>>::Dump((static_cast<const T*>(self)->*getter)());
    };
    // A null setter makes the property read-only, and also leaves it out of copying, since a copy
    // works by calling the setter.
    if (setter) {
      f.set = [setter](void* self, const Json& j, RefResolver* refs) {
        std::decay_t<M> v{};
        Status s = Codec<std::decay_t<M>>::Load(j, v, refs);
        // The value is loaded into a local first, so the setter does not run for bad input.
        if (s) (static_cast<T*>(self)->*setter)(v);
        return s;
      };
      if (copy)
        f.copy = [getter, setter](void* dst, const void* src, const CloneMap&) {
          (static_cast<T*>(dst)->*setter)((static_cast<const T*>(src)->*getter)());
        };
    }
    t_.fields.push_back(std::move(f));
    return *this;
  }

  // The pointer is kept for as long as the entry, so it must refer to a variable of static
  // lifetime; self is ignored.
  template <class M>
  TypeBuilder& staticField(const char* name, M* ptr) {
    FieldInfo f;
    f.name = name;
    f.typeName = Codec<M>::name;
    f.get = [ptr](const void*) { return Codec<M>::Dump(*ptr); };
    f.set = [ptr](void*, const Json& j, RefResolver* refs) {
      return Codec<M>::Load(j, *ptr, refs);
    };
    t_.staticFields.push_back(std::move(f));
    return *this;
  }

  // The accessors are plain functions or static methods; a null setter again means read-only.
  template <class M>
  TypeBuilder& staticProperty(const char* name, M (*getter)(), void (*setter)(M)) {
    FieldInfo f;
    f.name = name;
    f.typeName = Codec<std::decay_t<M>>::name;
    f.get = [getter](const void*) { return Codec<std::decay_t<M>>::Dump(getter()); };
    if (setter)
      f.set = [setter](void*, const Json& j, RefResolver* refs) {
        std::decay_t<M> v{};
        Status s = Codec<std::decay_t<M>>::Load(j, v, refs);
        if (s) setter(v);
        return s;
      };
    t_.staticFields.push_back(std::move(f));
    return *this;
  }

  // For methods without parameters: the JSON argument is ignored, the method's result is dropped
  // and the call reports success.
  template <class R>
  TypeBuilder& op(const char* name, R (T::*fn)()) {
    OpInfo o;
    o.name = name;
    o.call = [fn](void* self, const Json*, RefResolver*) {
      (static_cast<T*>(self)->*fn)();
      return Status{};
    };
    t_.ops.push_back(std::move(o));
    return *this;
  }

  // For methods with one parameter. The entry records an arity of 1 and the codec's name, so that
  // a caller can tell which argument is expected.
  template <class R, class A>
  TypeBuilder& op(const char* name, R (T::*fn)(A)) {
    using Arg = std::decay_t<A>;
    OpInfo o;
    o.name = name;
    o.arity = 1;
    o.argType = Codec<Arg>::name;
    o.call = [fn](void* self, const Json* j, RefResolver* refs) {
      Arg v{};
      // j is dereferenced without a test, so the caller must supply an argument; if it fails to
      // load, the method is not called.
      Status s = Codec<Arg>::Load(*j, v, refs);
      if (s) (static_cast<T*>(self)->*fn)(v);
      return s;
    };
    t_.ops.push_back(std::move(o));
    return *this;
  }

  // Adds T to the registry and returns a builder for the new entry; base is the type id of the
  // base class, or of void for none.
  static TypeBuilder Begin(const char* name, std::type_index base) {
    TypeInfo& t = Registry::Get().Add(name, typeid(T), base);
    if constexpr (std::is_base_of_v<Component, T>) {
      // With several bases a T may start at another address than its Component part, so the cast
      // has to happen here, where T is known, before the pointer becomes void.
      t.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
      // A type that is abstract or has no default constructor gets no add function, since
      // AddComponent<T> could not create it.
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t.add = [](GameObject& go) -> Component* { return &go.template AddComponent<T>(); };
    }
    return TypeBuilder(t);
  }

 private:
  // Refers to the registry's entry, which has to stay in place while the description runs.
  TypeInfo& t_;
};

}  // namespace rf

#define RF_REFLECT_CAT2(a, b) a##b
// The second level lets macro arguments expand before ## joins them: rf_describe_ and 7 give
// rf_describe_7.
#define RF_REFLECT_CAT(a, b) RF_REFLECT_CAT2(a, b)

// Registers Type (a component) under its own name with its registered base class.
#define RF_COMPONENT(Type, Base) RF_TYPE_NAMED(Type, #Type, Base)
// Registers a class that has only class-level fields.
#define RF_CLASS(Type) RF_TYPE_NAMED(Type, #Type, void)

// __COUNTER__, not __LINE__: two sources compiled as one unit may register at the same line.
#define RF_TYPE_NAMED(Type, Name, Base) RF_TYPE_NAMED_AT(Type, Name, Base, __COUNTER__)
// The braces after the macro become the body of the describe function, which is declared ahead so
// that the initialiser can call it. That initialiser runs during static initialisation. Its order
// between source files is not fixed, so a body must not count on another file's types being
// registered already. __COUNTER__ expands once, as the argument N, so the names here share one
// number.
#define RF_TYPE_NAMED_AT(Type, Name, Base, N)                                      \
  static void RF_REFLECT_CAT(rf_describe_, N)(::rf::TypeBuilder<Type> & t);        \
  [[maybe_unused]] static const bool RF_REFLECT_CAT(rf_registered_, N) = [] {      \
    auto b = ::rf::TypeBuilder<Type>::Begin(Name, typeid(Base));                   \
    RF_REFLECT_CAT(rf_describe_, N)(b);                                            \
    return true;                                                                   \
  }();                                                                             \
  static void RF_REFLECT_CAT(rf_describe_, N)([[maybe_unused]] ::rf::TypeBuilder<Type> & t)
