// The shaders a material can name, and the properties each one has. A material
// has exactly its shader's properties: HasProperty is false for any other name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace rf {

enum class ShaderKind { Lit, Unlit, Outline, Beam };
enum class BlendMode { Opaque, Alpha, Additive };
enum class PropertyKind { Color, Float, Texture };

struct ShaderProperty {
  std::string name;
  PropertyKind kind;
  Color defaultColor = Color::white();
  float defaultFloat = 0;
};

struct ShaderInfo {
  std::string name;
  ShaderKind kind;
  BlendMode blend;
  std::vector<ShaderProperty> properties;
  const ShaderProperty* Find(std::string_view property) const;
};

const ShaderInfo* FindShader(std::string_view name);
const std::vector<ShaderInfo>& AllShaders();
std::string ShaderNames();  // "Standard, Unlit, ..." for messages

}  // namespace rf
