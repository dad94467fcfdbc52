/*
 * Holds the fixed table of shaders and looks them up by name. Each entry pairs a shader kind and
 * blend mode with the properties it offers and their defaults. FindShader and ShaderNames both
 * walk the table that AllShaders returns, so an entry added there reaches both.
 */
#include "engine/render/shader_library.h"

namespace rf {

namespace {
// The last value fills the float default, which has no meaning for a colour.
ShaderProperty ColorProp(const char* n, Color c = Color::white()) {
  return {n, PropertyKind::Color, c, 0};
}
ShaderProperty FloatProp(const char* n, float v) { return {n, PropertyKind::Float, {}, v}; }
ShaderProperty TextureProp(const char* n) { return {n, PropertyKind::Texture, {}, 0}; }
}  // namespace

const ShaderProperty* ShaderInfo::Find(std::string_view property) const {
  for (auto& p : properties)
    if (p.name == property) return &p;
  return nullptr;
}

const std::vector<ShaderInfo>& AllShaders() {
  // Built on the first call and kept until the program ends, so pointers into it from FindShader
  // and Find stay valid.
  static const std::vector<ShaderInfo> shaders = {
      {"Standard",
       ShaderKind::Lit,
       BlendMode::Opaque,
       {ColorProp("_Color"), TextureProp("_MainTex"), FloatProp("_Glossiness", 0.3f),
        ColorProp("_EmissionColor", Color::black()),
        // > 0: floor tiles laid in the world, this many metres a tile (ground, platforms)
        FloatProp("_WorldTile", 0)}},
      {"Transparent",
       ShaderKind::Lit,
       BlendMode::Alpha,
       {ColorProp("_Color"), TextureProp("_MainTex"), FloatProp("_Glossiness", 0.5f)}},
      {"Outline",
       ShaderKind::Outline,
       BlendMode::Opaque,
       {ColorProp("_Color"), TextureProp("_MainTex"), ColorProp("_OutlineColor", Color::black()),
        FloatProp("_Outline", 0.03f)}},
      {"Unlit",
       ShaderKind::Unlit,
       BlendMode::Opaque,
       {ColorProp("_Color"), TextureProp("_MainTex")}},
      {"Unlit/Transparent",
       ShaderKind::Unlit,
       BlendMode::Alpha,
       {ColorProp("_Color"), TextureProp("_MainTex")}},
      {"Additive",
       ShaderKind::Unlit,
       BlendMode::Additive,
       {ColorProp("_Color"), TextureProp("_MainTex")}},
      {"Beam",
       ShaderKind::Beam,
       BlendMode::Additive,
       {ColorProp("_Color"), TextureProp("_MainTex"), TextureProp("_Noise")}},
  };
  return shaders;
}

// The whole name must match, case included: "Unlit" does not find "Unlit/Transparent". An unknown
// name gives null, which the caller has to check.
const ShaderInfo* FindShader(std::string_view name) {
  for (auto& s : AllShaders())
    if (s.name == name) return &s;
  return nullptr;
}

std::string ShaderNames() {
  std::string out;
  // The separator is left out while the list is still empty, so it neither starts nor ends with a
  // comma.
  for (auto& s : AllShaders()) out += (out.empty() ? "" : ", ") + s.name;
  return out;
}

}  // namespace rf
