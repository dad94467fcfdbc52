// Materials: a shader name and that shader's named properties (colours, numbers,
// textures with offset and scale). Shared materials are assets
// ("materials/grey" = content/materials/grey.json); a renderer's own copy is
// made by Renderer::material().
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/result.h"
#include "engine/render/shader_library.h"
#include "engine/render/texture.h"

namespace rf {

class Engine;

class Material : public Asset {
 public:
  explicit Material(const ShaderInfo& shader);
  explicit Material(std::string_view shaderName = "Standard");  // asserts the name is known

  const ShaderInfo& shader() const { return *shader_; }
  bool HasProperty(std::string_view name) const { return props_.count(name) > 0; }

  // Reads of a missing property give the default value; writes to one are ignored,
  // since the shader would not use them.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color c);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  Texture* GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Texture* t);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);

  Color color() const { return GetColor("_Color"); }
  void setColor(Color c) { SetColor("_Color", c); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void setMainTexture(Texture* t) { SetTexture("_MainTex", t); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void setMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void setMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

  // A copy with the same shader and values, named "<name> (Instance)".
  std::unique_ptr<Material> Clone() const;
  std::string name;

 private:
  struct Value {
    PropertyKind kind;
    Color color;
    float number = 0;
    Ref<Texture> texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };
  Value* Find(std::string_view name, PropertyKind kind);
  const Value* Find(std::string_view name, PropertyKind kind) const;

  const ShaderInfo* shader_;
  std::map<std::string, Value, std::less<>> props_;
};

// Builds a material from its file's JSON; textures are looked up through `refs`.
// Errors name the file and the JSON path.
Result<std::unique_ptr<Material>> MaterialFromJson(const Json& j, const std::string& file,
                                                   RefResolver* refs);
// Registers the "materials" asset loader (content/materials/NAME.json).
void RegisterMaterialLoader(Engine& engine);

}  // namespace rf
