/*
 * Keeps a material's values in a map keyed by property name and loads materials from JSON. The
 * constructor fills the map from the shader's property list, and the getters and setters reach it
 * through Find, which checks both name and kind. MaterialFromJson starts from those defaults and
 * lets LoadProperty overwrite the ones the file mentions; RegisterMaterialLoader puts that behind
 * the engine's asset loading. A material holds a plain pointer to its ShaderInfo, which must
 * outlive it.
 */
#include "engine/render/material.h"

#include <cassert>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/reflect/codecs.h"

namespace rf {

Material::Material(const ShaderInfo& shader) : shader_(&shader) {
  // Each property gets its entry here. The setters never add one, so the set of names stays that
  // of the shader.
  for (auto& p : shader.properties) {
    Value v;
    v.kind = p.kind;
    // Both defaults are copied whatever the kind; the getters read only the one that fits.
    v.color = p.defaultColor;
    v.number = p.defaultFloat;
    props_.emplace(p.name, v);
  }
}

Material::Material(std::string_view shaderName) : Material(*FindShader(shaderName)) {
  assert(FindShader(shaderName) && "unknown shader");
}

// A property of another kind counts as missing, so GetFloat on a colour property gives 0 and
// SetFloat leaves it alone.
Material::Value* Material::Find(std::string_view n, PropertyKind kind) {
  auto it = props_.find(n);
  return it != props_.end() && it->second.kind == kind ? &it->second : nullptr;
}

const Material::Value* Material::Find(std::string_view n, PropertyKind kind) const {
  auto it = props_.find(n);
  return it != props_.end() && it->second.kind == kind ? &it->second : nullptr;
}

Color Material::GetColor(std::string_view n) const {
  auto* v = Find(n, PropertyKind::Color);
  return v ? v->color : Color::black();
}
void Material::SetColor(std::string_view n, Color c) {
  if (auto* v = Find(n, PropertyKind::Color)) v->color = c;
}
float Material::GetFloat(std::string_view n) const {
  auto* v = Find(n, PropertyKind::Float);
  return v ? v->number : 0.0f;
}
void Material::SetFloat(std::string_view n, float f) {
  if (auto* v = Find(n, PropertyKind::Float)) v->number = f;
}
Texture* Material::GetTexture(std::string_view n) const {
  auto* v = Find(n, PropertyKind::Texture);
  return v ? v->texture.get() : nullptr;
}
void Material::SetTexture(std::string_view n, Texture* t) {
  if (auto* v = Find(n, PropertyKind::Texture)) v->texture = t;
}
Vector2 Material::GetTextureOffset(std::string_view n) const {
  auto* v = Find(n, PropertyKind::Texture);
  return v ? v->offset : Vector2{0, 0};
}
void Material::SetTextureOffset(std::string_view n, Vector2 o) {
  if (auto* v = Find(n, PropertyKind::Texture)) v->offset = o;
}
Vector2 Material::GetTextureScale(std::string_view n) const {
  auto* v = Find(n, PropertyKind::Texture);
  // The fallback is 1 and not 0, because a scale of 1 leaves texture coordinates as they are.
  return v ? v->scale : Vector2{1, 1};
}
void Material::SetTextureScale(std::string_view n, Vector2 s) {
  if (auto* v = Find(n, PropertyKind::Texture)) v->scale = s;
}

// Construction fills in the shader's defaults, then the whole map is replaced by this material's
// values. Cloning a clone adds the suffix again.
std::unique_ptr<Material> Material::Clone() const {
  auto m = std::make_unique<Material>(*shader_);
  m->props_ = props_;
  m->name = name + " (Instance)";
  // An empty path stays empty, so a material without an asset path does not gain one by being
  // copied.
  m->assetPath = assetPath.empty() ? "" : assetPath + " (Instance)";
  return m;
}

namespace {

// Values are decoded into a local and stored only on success. A texture's keys are stored one at a
// time, so a failure can leave earlier ones set; MaterialFromJson then drops the whole material.
Status LoadProperty(Material& m, const ShaderProperty& p, const Json& j, RefResolver* refs) {
  switch (p.kind) {
    case PropertyKind::Color: {
      Color c;
      Status s = Codec<Color>::Load(j, c, refs);
      if (s) m.SetColor(p.name, c);
      return s;
    }
    case PropertyKind::Float: {
      float f = 0;
      Status s = Codec<float>::Load(j, f, refs);
      if (s) m.SetFloat(p.name, f);
      return s;
    }
    case PropertyKind::Texture: {
      if (!j.is_object()) return codec::Expected("{\"texture\": ..., \"offset\", \"scale\"}", j);
      for (auto& [key, value] : j.items()) {
        Status s;
        if (key == "texture") {
          // The file gives a bare path, which is wrapped as {"asset": path} before it goes to the
          // reference codec.
          Ref<Texture> t;
          if (!value.is_string())
            s = codec::Expected("an asset path such as \"textures/wood\"", value);
          else
            s = Codec<Ref<Texture>>::Load(Json{{"asset", value}}, t, refs);
          if (s) m.SetTexture(p.name, t.get());
        } else if (key == "offset" || key == "scale") {
          Vector2 v;
          s = Codec<Vector2>::Load(value, v, refs);
          if (s && key == "offset") m.SetTextureOffset(p.name, v);
          if (s && key == "scale") m.SetTextureScale(p.name, v);
        } else {
          s = Error{"unknown key (texture, offset, scale)"};
        }
        // The leading dot marks a nested path. The caller then joins it without a colon, giving
        // "properties._MainTex.offset: ..." instead of "properties._Color: ...".
        if (!s) return Error{"." + key + ": " + s.error()};
      }
      return {};
    }
  }
  return {};
}

}  // namespace

Result<std::unique_ptr<Material>> MaterialFromJson(const Json& j, const std::string& file,
                                                   RefResolver* refs) {
  if (!j.is_object()) return Error{file + ": expected an object, got " + codec::KindOf(j)};
  // A file that names no shader gets this one.
  std::string shaderName = "Standard";
  if (j.contains("shader")) {
    if (!j["shader"].is_string()) return Error{file + ": shader: expected a text"};
    shaderName = j["shader"].get<std::string>();
  }
  const ShaderInfo* shader = FindShader(shaderName);
  if (!shader)
    return Error{file + ": shader: no shader '" + shaderName + "' (" + ShaderNames() + ")"};
  for (auto& [key, _] : j.items())
    if (key != "shader" && key != "properties")
      return Error{file + ": " + key + ": unknown key (shader, properties)"};
  auto m = std::make_unique<Material>(*shader);
  // Without this key the material keeps the shader's defaults.
  if (!j.contains("properties")) return m;
  const Json& props = j["properties"];
  if (!props.is_object()) return Error{file + ": properties: expected an object"};
  for (auto& [key, value] : props.items()) {
    const ShaderProperty* p = shader->Find(key);
    if (!p)
      return Error{file + ": properties." + key + ": shader " + shaderName +
                   " has no such property"};
    Status s = LoadProperty(*m, *p, value, refs);
    if (!s)
      return Error{file + ": properties." + key + (s.error().starts_with(".") ? "" : ": ") +
                   s.error()};
  }
  return m;
}

void RegisterMaterialLoader(Engine& engine) {
  // The lambda holds the engine by reference, so the engine must live as long as the loader can be
  // called.
  engine.RegisterAssetLoader(
      "materials", [&engine](const std::string& path) -> Result<std::unique_ptr<Asset>> {
        std::string file = engine.contentDir + "/" + path + ".json";
        std::ifstream in(file);
        if (!in) return Error{"no material '" + path + "' (" + file + " cannot be read)"};
        // The last argument turns off exceptions, so bad JSON comes back as a discarded value,
        // tested next.
        Json j = Json::parse(in, nullptr, false);
        if (j.is_discarded()) return Error{file + ": not valid JSON"};
        auto m = MaterialFromJson(j, file, &engine.sceneResolver());
        if (!m) return Error{m.error()};
        (*m)->name = path.substr(path.find('/') + 1);
        // The name set above is the path after its first slash: "materials/grey" gives "grey".
        // With no slash, npos + 1 wraps to 0 and the whole path is kept.
        return std::unique_ptr<Asset>(std::move(*m));
      });
}

}  // namespace rf
