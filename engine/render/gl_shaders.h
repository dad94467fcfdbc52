// The renderer's GLSL, written once in the subset shared by GLSL 330 (desktop)
// and GLSL ES 300 (phones); only the first line differs between the two.
#pragma once

#include <string>
#include <vector>

namespace rf {

enum class GlslDialect { Desktop330, Es300 };

struct ShaderProgramSource {
  const char* name;
  const char* vertex;                // body without the #version line
  const char* fragment;              // body without the #version line
  std::vector<const char*> options;  // compile-time switches; bit i of a mask defines options[i]
};

const std::vector<ShaderProgramSource>& RendererShaders();
// The full text for a dialect: the version line, default precisions, the options
// chosen by `optionMask`, then the body.
std::string ShaderText(const char* body, GlslDialect dialect, unsigned optionMask = 0,
                       const std::vector<const char*>& options = {});

}  // namespace rf
