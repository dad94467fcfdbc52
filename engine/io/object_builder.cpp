/*
 * Builds engine objects from parsed scene and prefab documents, queueing their component fields
 * for a later pass. Scenes and prefabs both lead to BuildObject, which recurses through children
 * and, for a prefab instance, through InstancePrefab back into itself on the prefab's root. Flags,
 * transforms and overrides of them take effect during this walk; component fields wait in pending_
 * until ApplyFields, which has to run after the building calls. The scene and each prefab instance
 * get their own FileScope, and queued fields carry the scope of the file that wrote them. Passing
 * the object count or depth limit sets tooMany_, after which no objects are made and the queue is
 * dropped.
 */
#include "engine/io/object_builder.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/io/suggest.h"

namespace rf::io {

namespace {

constexpr size_t kMaxPrefabNesting = 64;
constexpr size_t kListFieldsUpTo = 12;

// The keys each kind of map may hold. CheckKeys both tests against these lists and prints them, so
// a key that some method newly reads must be added here too, or it is reported as unknown even
// while it is applied.
const std::vector<std::string_view> kSceneKeys = {"objects"};
const std::vector<std::string_view> kPrefabKeys = {"root"};
const std::vector<std::string_view> kObjectKeys = {"name",      "tag",        "layer",   "active",
                                                   "transform", "components", "children"};
// An instance takes no tag, layer or components directly; such changes to its root go through
// "overrides".
const std::vector<std::string_view> kInstanceKeys = {"prefab", "name", "transform", "active",
                                                     "overrides"};
const std::vector<std::string_view> kOverrideKeys = {"active",    "tag",        "layer",
                                                     "transform", "components", "addComponents"};
const std::vector<std::string_view> kComponentKeys = {"type", "fields", "enabled"};
const std::vector<std::string_view> kTransformKeys = {"position", "rotation", "scale"};

// Candidates for spelling hints. Transform is left out because ComponentType refuses it as a
// component, so suggesting it would lead to a second error.
std::vector<std::string_view> AddableTypeNames() {
  std::vector<std::string_view> out;
  for (const TypeInfo* t : Registry::Get().All())
    if (t->add && t->type != typeid(Transform)) out.push_back(t->name);
  return out;
}

// Fields without a setter are skipped: a hint should offer only names that ApplyFields can write.
std::vector<std::string_view> FieldNames(const TypeInfo& t) {
  std::vector<std::string_view> out;
  for (const FieldInfo* f : t.AllFields())
    if (f->set) out.push_back(f->name);
  return out;
}

// A near miss, or the whole list when it is short.
std::string FieldHint(const TypeInfo& t, std::string_view key) {
  auto known = FieldNames(t);
  std::string hint = DidYouMean(key, known);
  if (!hint.empty()) return hint;
  if (known.empty()) return " (it has no fields)";
  if (known.size() <= kListFieldsUpTo) return " (it has " + ListNames(known) + ")";
  return "";
}

// Counts the transform itself and its ancestors, so null gives 0 and a root gives 1.
size_t DepthOf(const Transform* t) {
  size_t depth = 0;
  for (; t; t = t->parent()) ++depth;
  return depth;
}

// The name becomes part of a path in PrefabCache::PathOf. Inner slashes pass, so "enemies/bat" can
// name a subfolder, while a leading or trailing slash, a backslash or ".." anywhere is refused,
// even in "a..b". The empty test comes first because front() and back() need at least one
// character.
bool GoodPrefabName(std::string_view n) {
  return !n.empty() && n.front() != '/' && n.back() != '/' &&
         n.find("..") == std::string_view::npos && n.find('\\') == std::string_view::npos;
}

}  // namespace

// ---------------------------------------------------------------- documents

void ObjectBuilder::BuildScene(JsonView doc, Where file) {
  if (!doc.isMap()) {
    d_.Error(file, "expected a scene {\"objects\": [...]}, got " + doc.Describe());
    return;
  }
  CheckKeys(doc, file, kSceneKeys, "a scene");
  JsonView objects = doc.find("objects");
  if (!objects) return d_.Error(file, "missing \"objects\" (a list of objects)");
  Where listAt = d_.Key(file, "objects");
  if (!objects.isList())
    return d_.Error(listAt, "expected a list of objects, got " + objects.Describe());
  // This reference is held while nested instances append their own scopes; a deque keeps it valid
  // when growing at the end, where a vector could move the element.
  FileScope& scope = scopes_.emplace_back();
  scope.label = "this scene";
  // Entries that fail to build are left out, so roots can be shorter than the file's list. The
  // index is made after the loop, once all the roots are in.
  scope.roots.reserve(objects.size());
  for (size_t i = 0; i < objects.size() && !tooMany_; ++i)
    if (GameObject* go = BuildObject(objects[i], d_.Index(listAt, i), nullptr, scope))
      scope.roots.push_back({go->name, go});
  scope.IndexRoots();
}

GameObject* ObjectBuilder::BuildPrefab(const std::string& name) {
  // The site -1 means that no place in a file asked for this prefab; StopBuilding tests for a
  // negative site for this reason.
  return InstancePrefab(name, -1, nullptr);
}

GameObject* ObjectBuilder::InstancePrefab(std::string_view nameView, Where site,
                                          Transform* parent) {
  // Null from here means that the cause has already been reported, either below or by StopBuilding
  // when it set the flag. Callers need not report it again.
  if (tooMany_) return nullptr;
  std::string name(nameView);
  if (!GoodPrefabName(name)) {
    d_.Error(site, "bad prefab name " + Quote(name) + " (a path under prefabs/, without .json)");
    return nullptr;
  }
  // Only prefabs still under construction are on the stack, so using one prefab twice side by side
  // is no cycle. If a holds b and b holds a, the stack is [a, b] when a comes up again, and the
  // message reads "a -> b -> a".
  if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
    std::string cycle;
    for (auto& p : prefabStack_) cycle += p + " -> ";
    d_.Error(site, "prefab cycle: " + cycle + name);
    return nullptr;
  }
  // With 64 prefabs open, the next one inside them is refused. Unlike the limits in NewObject this
  // does not set tooMany_, so the rest of the file is still built and checked.
  if (prefabStack_.size() >= kMaxPrefabNesting) {
    d_.Error(site, "prefabs nested more than " + std::to_string(kMaxPrefabNesting) + " deep");
    return nullptr;
  }
  // The cache owns the document and queued fields hold views into it, so the cache must outlive
  // ApplyFields. Nested calls to Get may insert more files, but std::map leaves existing entries
  // where they are.
  const LoadedFile& file = prefabs_.Get(name);
  if (!file.doc) {
    // A missing file is the instance's fault (a typo); a broken one is the file's own.
    if (file.missing)
      d_.Error(site, "no prefab " + Quote(name) + " (" + file.error + ")");
    else
      d_.Error(-1, file.error);
    return nullptr;
  }
  Where at = d_.File(file.path);
  JsonView doc = file.doc->root();
  if (!doc.isMap()) {
    d_.Error(at, "expected a prefab {\"root\": {...}}, got " + doc.Describe());
    return nullptr;
  }
  CheckKeys(doc, at, kPrefabKeys, "a prefab");
  JsonView root = doc.find("root");
  if (!root) {
    d_.Error(at, "missing \"root\" (the prefab's top object)");
    return nullptr;
  }
  FileScope& scope = scopes_.emplace_back();
  scope.label = "prefab " + Quote(name);
  scope.prefab = true;
  // The two stacks grow and shrink together around the recursive build, so the first entries of
  // both belong to the outermost prefab. StopBuilding reads them from inside this call.
  prefabStack_.push_back(name);
  instanceSites_.push_back(site);
  GameObject* go = BuildObject(root, d_.Key(at, "root"), parent, scope);
  prefabStack_.pop_back();
  instanceSites_.pop_back();
  // At this point the root still has the name from its own file; BuildInstance applies an
  // instance's rename only after this returns.
  if (go) scope.roots.push_back({go->name, go});
  return go;
}

// ---------------------------------------------------------------- objects

GameObject* ObjectBuilder::BuildObject(JsonView obj, Where at, Transform* parent,
                                       FileScope& scope) {
  if (!obj.isMap()) {
    d_.Error(at,
             "expected an object ({\"name\": ...} or {\"prefab\": ...}), got " + obj.Describe());
    return nullptr;
  }
  // The mere presence of "prefab" makes this an instance, even if its value is not a text;
  // BuildInstance then reports the wrong kind.
  if (obj.find("prefab")) return BuildInstance(obj, at, parent, scope);
  CheckKeys(obj, at, kObjectKeys, "an object");
  // A missing or bad name leaves this empty and the object is still made, so that its components
  // and children get checked in the same run.
  std::string name;
  if (JsonView n = obj.find("name"))
    ReadName(n, d_.Key(at, "name"), name);
  else
    d_.Error(at, "missing \"name\" (every object needs one)");
  GameObject* made = NewObject(std::move(name), parent, at);
  // NewObject returns null only once a limit has been passed, so there is no point in reading the
  // rest of this object.
  if (!made) return nullptr;
  GameObject& go = *made;
  ApplyFlags(go, obj, at);
  if (JsonView t = obj.find("transform"))
    ApplyTransform(go.transform(), t, d_.Key(at, "transform"));
  if (JsonView comps = obj.find("components")) {
    Where listAt = d_.Key(at, "components");
    if (!comps.isList())
      d_.Error(listAt, "expected a list of components, got " + comps.Describe());
    else
      for (size_t i = 0; i < comps.size(); ++i)
        AddComponentEntry(go, comps[i], d_.Index(listAt, i), scope);
  }
  // A child that fails has reported its own error, so its result is ignored and its siblings go
  // on. Only a passed limit ends the loop early.
  if (JsonView kids = obj.find("children")) {
    Where listAt = d_.Key(at, "children");
    if (!kids.isList())
      d_.Error(listAt, "expected a list of objects, got " + kids.Describe());
    else
      for (size_t i = 0; i < kids.size() && !tooMany_; ++i)
        BuildObject(kids[i], d_.Index(listAt, i), &go.transform(), scope);
  }
  return &go;
}

GameObject* ObjectBuilder::BuildInstance(JsonView inst, Where at, Transform* parent,
                                         FileScope& scope) {
  // The prefab is built first and the instance's settings are laid over it: name, active,
  // transform, then overrides. Since overrides come last, they win where they set the root's
  // active flag or transform too.
  CheckKeys(inst, at, kInstanceKeys, "a prefab instance");
  JsonView prefab = inst.find("prefab");
  Where prefabAt = d_.Key(at, "prefab");
  std::string rename;
  bool renamed = false;
  // After an unusable name the error is reported, renamed stays false and the prefab's own root
  // name is kept.
  if (JsonView n = inst.find("name")) renamed = ReadName(n, d_.Key(at, "name"), rename);
  GameObject* root = nullptr;
  if (!prefab.isText())
    d_.Error(prefabAt, "expected a prefab name (text), got " + prefab.Describe());
  else
    root = InstancePrefab(prefab.text(), prefabAt, parent);
  if (!root) {
    // A stand-in keeps references to the instance from piling up more errors.
    std::string_view fallback = prefab.isText() ? prefab.text() : "prefab";
    // Keeps the part after the last slash: in "props/lamp" the slash is at 5, so the text from 6,
    // "lamp", remains. Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the
    // whole name.
    fallback = fallback.substr(fallback.rfind('/') + 1);
    return NewObject(renamed ? rename : std::string(fallback), parent, at);
  }
  if (tooMany_) return root;  // half built: its overrides would only add noise
  // Saved before the rename, so that override messages name the root as the prefab's file does.
  std::string rootName = root->name;
  if (renamed) root->name = rename;
  if (JsonView a = inst.find("active")) {
    if (!a.isBool())
      d_.Error(d_.Key(at, "active"), "expected true or false, got " + a.Describe());
    else
      root->SetActive(a.boolean());
  }
  if (JsonView t = inst.find("transform"))
    ApplyTransform(root->transform(), t, d_.Key(at, "transform"));
  if (JsonView ov = inst.find("overrides"))
    ApplyOverrides(*root, prefab.text(), rootName, ov, d_.Key(at, "overrides"), scope);
  return root;
}

void ObjectBuilder::ApplyOverrides(GameObject& root, std::string_view prefab,
                                   const std::string& rootName, JsonView overrides, Where at,
                                   FileScope& scope) {
  if (!overrides.isMap()) {
    d_.Error(at, "expected an object of paths inside the prefab to changes, got " +
                     overrides.Describe());
    return;
  }
  // Paths are handled in file order, and one that matches no object is reported and skipped
  // without holding up the others.
  for (size_t i = 0; i < overrides.size(); ++i) {
    std::string_view path = overrides.keyAt(i);
    Where w = d_.Key(at, path);
    auto target = FindBelow(root, rootName, path);
    if (!target) {
      d_.Error(w,
               "prefab " + Quote(prefab) + " has no object " + Quote(path) + ": " + target.error());
      continue;
    }
    // Used in messages only. With root "Lamp", the path "Arm/Bulb" becomes "Lamp/Arm/Bulb", and an
    // empty path stands for "Lamp" itself.
    std::string targetName = path.empty() ? rootName : rootName + "/" + std::string(path);
    ApplyOverride(**target, targetName, overrides[i], w, scope);
  }
}

void ObjectBuilder::ApplyOverride(GameObject& target, const std::string& targetName, JsonView ov,
                                  Where at, FileScope& scope) {
  if (!ov.isMap()) {
    d_.Error(at,
             "expected an object of changes (active, tag, layer, transform, components, "
             "addComponents), got " +
                 ov.Describe());
    return;
  }
  CheckKeys(ov, at, kOverrideKeys, "an override");
  // Only keys that are present change anything, so whatever the override leaves out stays as the
  // prefab set it.
  ApplyFlags(target, ov, at);
  if (JsonView t = ov.find("transform"))
    ApplyTransform(target.transform(), t, d_.Key(at, "transform"));
  if (JsonView comps = ov.find("components")) {
    Where compsAt = d_.Key(at, "components");
    if (!comps.isMap()) {
      d_.Error(compsAt, "expected an object of component types to fields, got " + comps.Describe());
    } else {
      for (size_t i = 0; i < comps.size(); ++i) {
        std::string_view type = comps.keyAt(i);
        Where w = d_.Key(compsAt, type);
        // Checking the registry first separates a misspelled type, which gets a hint, from a known
        // type that this object simply lacks.
        if (!Registry::Get().Find(type)) {
          d_.Error(w,
                   "unknown component type " + Quote(type) + DidYouMean(type, AddableTypeNames()));
          continue;
        }
        Component* c = target.GetComponent(type);
        if (!c) {
          d_.Error(w,
                   Quote(targetName) + " has no " + std::string(type) + " component to override");
          continue;
        }
        // These fields go into the queue behind those the prefab queued while it was built, and
        // ApplyFields works in queue order. If the prefab sets speed to 3 and the override to 5,
        // the setter runs with 3 and then 5, so the override stands. Queueing overrides earlier
        // would reverse that.
        if (!comps[i].isMap())
          d_.Error(w, "expected an object of field names to values, got " + comps[i].Describe());
        else
          QueueFields(*c, comps[i], w, scope);
      }
    }
  }
  // Runs after "components", so that key cannot reach a component added by this same override; the
  // new entry carries its own "fields" instead.
  if (JsonView add = ov.find("addComponents")) {
    Where addAt = d_.Key(at, "addComponents");
    if (!add.isList())
      d_.Error(addAt, "expected a list of components, got " + add.Describe());
    else
      for (size_t i = 0; i < add.size(); ++i)
        AddComponentEntry(target, add[i], d_.Index(addAt, i), scope);
  }
}

GameObject* ObjectBuilder::NewObject(std::string name, Transform* parent, Where at) {
  if (tooMany_) return nullptr;
  // Tested before the increment: object number 20000 is still made and the next one stops the
  // build.
  if (objectsBuilt_ == kMaxObjectsPerBuild) {
    StopBuilding(at, "more than " + std::to_string(kMaxObjectsPerBuild) +
                         " objects, the most one scene may have");
    return nullptr;
  }
  // The new object would sit one level below its parent. A parent at depth 999 may still get a
  // child, at level 1000; a parent at depth 1000 may not.
  if (DepthOf(parent) >= kMaxObjectDepth) {
    StopBuilding(at, "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    return nullptr;
  }
  ++objectsBuilt_;
  return &e_.CreateObject(std::move(name), parent);
}

// Named where the file itself starts the run-away prefab chain, since that is
// what its author can change; the chain says how deep it had gone.
void ObjectBuilder::StopBuilding(Where at, const std::string& why) {
  // NewObject is the only caller and returns early once this is set, so the limit is reported a
  // single time however deep the recursion still has to unwind.
  tooMany_ = true;
  std::string what = why + "; building stopped";
  if (prefabStack_.empty()) return d_.Error(at, what);
  std::string chain;
  for (auto& p : prefabStack_) chain += (chain.empty() ? "" : " -> ") + p;
  // The outermost site is -1 when BuildPrefab started the chain; the error then falls back to the
  // object that hit the limit.
  Where site = instanceSites_.front() >= 0 ? instanceSites_.front() : at;
  d_.Error(site, what + " in the prefab chain " + chain);
}

// ---------------------------------------------------------------- parts of an object

bool ObjectBuilder::ReadName(JsonView v, Where at, std::string& out) {
  // On failure `out` is left untouched, and callers rely on that. Error returns nothing, so the
  // comma expression supplies the false.
  if (!v.isText()) return d_.Error(at, "expected a name (text), got " + v.Describe()), false;
  if (v.text().empty()) return d_.Error(at, "a name cannot be empty"), false;
  if (v.text().find('/') != std::string_view::npos)
    return d_.Error(at, "a name cannot contain '/' (references use it between names)"), false;
  out = v.text();
  return true;
}

// Shared by new objects and overrides. An absent or faulty key leaves the current value alone,
// which is what lets an override change the tag without touching the layer.
void ObjectBuilder::ApplyFlags(GameObject& go, JsonView obj, Where at) {
  if (JsonView tag = obj.find("tag")) {
    if (!tag.isText())
      d_.Error(d_.Key(at, "tag"), "expected a tag (text), got " + tag.Describe());
    else
      go.tag = tag.text();
  }
  if (JsonView layer = obj.find("layer")) {
    double v = layer.isNumber() ? layer.number() : -1;
    // A layer written 3.0 passes, while 2.5 fails because its floor is 2. The range is checked
    // before the cast, since converting a double that does not fit an int is undefined. The
    // message shows a bad number itself but only the kind of other values.
    if (!layer.isNumber() || v != std::floor(v) || v < 0 || v > 31)
      d_.Error(d_.Key(at, "layer"),
               "expected a layer, a whole number 0 to 31, got " +
                   (layer.isNumber() ? layer.ToJson().dump() : layer.Describe()));
    else
      go.layer = static_cast<int>(v);
  }
  if (JsonView active = obj.find("active")) {
    if (!active.isBool())
      d_.Error(d_.Key(at, "active"), "expected true or false, got " + active.Describe());
    else
      go.SetActive(active.boolean());
  }
}

void ObjectBuilder::ApplyTransform(Transform& t, JsonView tr, Where at) {
  if (!tr.isMap()) {
    d_.Error(
        at,
        "expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}, got " +
            tr.Describe());
    return;
  }
  CheckKeys(tr, at, kTransformKeys, "a transform");
  // Four places, for the longest form, a quaternion. ReadNumbers may have filled some of them
  // before it fails, so the values are used only when it returns true.
  float v[4];
  if (JsonView p = tr.find("position");
      p && ReadNumbers(p, v, 3, 3, "[x, y, z]", d_.Key(at, "position")))
    t.setLocalPosition({v[0], v[1], v[2]});
  // The number of entries picks the meaning: three are Euler angles in degrees, four are x, y, z,
  // w of a quaternion. Position and rotation are independent, so a fault in one does not stop the
  // other.
  if (JsonView r = tr.find("rotation");
      r && ReadNumbers(r, v, 3, 4, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]",
                       d_.Key(at, "rotation")))
    t.setLocalRotation(r.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2])
                                     : Quaternion{v[0], v[1], v[2], v[3]});
  if (JsonView s = tr.find("scale"); s && ReadNumbers(s, v, 3, 3, "[x, y, z]", d_.Key(at, "scale")))
    t.setLocalScale({v[0], v[1], v[2]});
}

// Transforms are read here rather than through the codecs: one per object, and
// no JSON values to allocate. The wording matches the codecs'.
bool ObjectBuilder::ReadNumbers(JsonView v, float* out, size_t minCount, size_t maxCount,
                                const char* shape, Where at) {
  bool fits = v.isList() && v.size() >= minCount && v.size() <= maxCount;
  // Stops at the first entry that is not a number; when the kind or size is already wrong, no
  // entry is looked at.
  for (size_t i = 0; fits && i < v.size(); ++i) fits = v[i].isNumber();
  if (!fits) return d_.Error(at, std::string("expected ") + shape + ", got " + v.Describe()), false;
  for (size_t i = 0; i < v.size(); ++i) {
    double x = v[i].number();
    // A value such as 1e39 is a finite double but exceeds the float range of about 3.4e38, and
    // converting it would be undefined. Written as a negated comparison, the test also turns away
    // NaN, for which every ordered comparison is false.
    if (!(std::fabs(x) <= FLT_MAX)) return d_.Error(at, "expected finite numbers"), false;
    out[i] = static_cast<float>(x);
  }
  return true;
}

// Reports why a type cannot be used and returns null. A non-null result has an add function, so
// AddComponentEntry calls it without a further test.
const TypeInfo* ObjectBuilder::ComponentType(JsonView type, Where at) {
  if (!type.isText()) {
    d_.Error(at, "expected a component type name (text), got " + type.Describe());
    return nullptr;
  }
  std::string_view name = type.text();
  const TypeInfo* t = Registry::Get().Find(name);
  if (!t) {
    d_.Error(at, "unknown component type " + Quote(name) + DidYouMean(name, AddableTypeNames()));
    return nullptr;
  }
  // Tested before the general add check, so that the author is pointed to the "transform" key
  // rather than told only that the type cannot be added.
  if (t->type == typeid(Transform)) {
    d_.Error(at, "every object has its Transform; set it with \"transform\", not as a component");
    return nullptr;
  }
  if (!t->add) {
    d_.Error(at,
             Quote(name) + " cannot be added to an object (abstract, or class-level fields only)");
    return nullptr;
  }
  return t;
}

void ObjectBuilder::AddComponentEntry(GameObject& go, JsonView entry, Where at, FileScope& scope) {
  if (!entry.isMap()) {
    d_.Error(at,
             "expected a component {\"type\": ..., \"fields\": {...}}, got " + entry.Describe());
    return;
  }
  CheckKeys(entry, at, kComponentKeys, "a component");
  JsonView type = entry.find("type");
  if (!type) return d_.Error(at, "missing \"type\" (the component's registered name)");
  const TypeInfo* t = ComponentType(type, d_.Key(at, "type"));
  if (!t) return;
  // The component exists from here on, even if "enabled" or "fields" turns out faulty. Adding it
  // now and setting its fields later lets fields elsewhere refer to it whatever the order in the
  // file.
  Component* c = t->add(go);
  if (JsonView enabled = entry.find("enabled")) {
    Where w = d_.Key(at, "enabled");
    // The enabled switch belongs to Behaviour, so the cast gives null for other components and the
    // key is reported instead of ignored.
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b)
      d_.Error(w, t->name + " is not a behaviour, so it cannot be disabled");
    else if (!enabled.isBool())
      d_.Error(w, "expected true or false, got " + enabled.Describe());
    else
      b->setEnabled(enabled.boolean());
  }
  if (JsonView fields = entry.find("fields")) {
    Where w = d_.Key(at, "fields");
    if (!fields.isMap())
      d_.Error(w, "expected an object of field names to values, got " + fields.Describe());
    else
      QueueFields(*c, fields, w, scope);
  }
}

void ObjectBuilder::QueueFields(Component& c, JsonView fields, Where at, const FileScope& scope) {
  // The type is taken from the component itself, not from the name in the file. The entry holds
  // the component's address, a view into the document and the scope's address, so all three must
  // stay alive until ApplyFields has run.
  if (const TypeInfo* t = TypeOf(c))
    pending_.push_back({&c, t, fields, at, &scope});
  else
    d_.Error(at, "this component's own type is not registered, so its fields cannot be set");
}

void ObjectBuilder::CheckKeys(JsonView map, Where at, const std::vector<std::string_view>& allowed,
                              const char* what) {
  // Unknown keys are reported without stopping the caller, so the known keys beside them are still
  // read. `what` is placed straight into the sentence, as in "; a prefab has ...", and so needs
  // its article.
  for (size_t i = 0; i < map.size(); ++i) {
    std::string_view key = map.keyAt(i);
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    d_.Error(d_.Key(at, key), "unknown key " + Quote(key) + DidYouMean(key, allowed) + "; " + what +
                                  " has " + ListNames(allowed));
  }
}

// ---------------------------------------------------------------- fields

void ObjectBuilder::ApplyFields() {
  if (tooMany_) return pending_.clear();  // the build is rejected whole
  ScopeResolver resolver(e_);
  for (const PendingFields& p : pending_) {
    // References in these values are looked up from the file that wrote them: a prefab's own
    // fields use that prefab's scope, an override's fields that of the file holding the instance.
    resolver.SetScope(p.scope);
    // Setters take an untyped pointer, so the type's own conversion has to produce it. A direct
    // cast from Component* to void* could give the wrong address for a class with several bases.
    void* self = p.type->fromComponent(p.comp);
    for (size_t i = 0; i < p.fields.size(); ++i) {
      std::string_view key = p.fields.keyAt(i);
      const FieldInfo* f = p.type->FindField(key);
      // A field that exists without a setter is called read-only and gets no hint, as its name was
      // spelled correctly; only an unknown name gets suggestions.
      if (!f || !f->set) {
        std::string why = f ? p.type->name + "." + std::string(key) + " is read-only"
                            : p.type->name + " has no field " + Quote(key);
        std::string hint = f ? "" : FieldHint(*p.type, key);
        d_.Error(d_.Key(p.at, key), why + hint);
        continue;
      }
      // A rejected value is reported, and the loop moves on to the next field.
      Status s = f->set(self, p.fields[i].ToJson(), &resolver);
      if (!s) FieldError(d_.Key(p.at, key), s.error());
    }
  }
  // Emptied so that another call does not set the same fields again.
  pending_.clear();
}

// List codecs prefix "[i]: " per level; those become steps of the JSON pointer.
void ObjectBuilder::FieldError(Where at, const std::string& message) {
  // For "[2]: [0]: expected a number", the first turn reads index 2 and moves pos to 5, the second
  // reads index 0 and moves it to 10. The error is then placed at entry 0 of entry 2, with the
  // text "expected a number".
  size_t pos = 0;
  while (pos < message.size() && message[pos] == '[') {
    size_t close = message.find("]: ", pos);
    // Leaves at most nine digits between the brackets, so the value fits even a 32-bit unsigned
    // long and stoul cannot throw for range. Empty brackets end the loop as well, since stoul
    // throws when it has no digits.
    if (close == std::string::npos || close == pos + 1 || close - pos > 10) break;
    std::string digits = message.substr(pos + 1, close - pos - 1);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      break;
    at = d_.Index(at, std::stoul(digits));
    pos = close + 3;
  }
  d_.Error(at, message.substr(pos));
}

}  // namespace rf::io
