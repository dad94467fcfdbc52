// HUD elements that draw: Image (a coloured or pictured rectangle, panels
// included) and Text. Both are hit by the pointer-over-interface ray cast
// while raycastTarget is set.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/enum_codec.h"
#include "engine/render/texture.h"

namespace rf {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<TextAnchor, const char*> values[] = {
      {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
};
template <>
struct Codec<TextAnchor> : NamedEnumCodec<TextAnchor> {};

enum class FontStyle { Normal, Bold };
template <>
struct EnumNames<FontStyle> {
  static constexpr std::pair<FontStyle, const char*> values[] = {{FontStyle::Normal, "Normal"},
                                                                 {FontStyle::Bold, "Bold"}};
};
template <>
struct Codec<FontStyle> : NamedEnumCodec<FontStyle> {};

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  Ref<Texture> sprite;     // none: a plain rectangle of `color`
  float fillAmount = 1;    // 0..1, filled from the left
  float cornerRadius = 0;  // reference pixels
  bool preserveAspect = false;
};

class Text : public Graphic {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }
  std::string text;
  int fontSize = 14;  // reference pixels
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // false: one line per line break, overflowing the rectangle
};

}  // namespace rf
