// Every renderer shader, with every combination of its options, must build as
// desktop GLSL 330 and as GLSL ES 300.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/gl_shaders.h"

namespace rf {
namespace {

TEST(Shaders, CompileInBothDialects) {
  ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
      << "glslangValidator is missing (Debian package glslang-tools)";
  auto dir = std::filesystem::temp_directory_path() / ("rf_shaders_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  int checked = 0;
  for (auto& s : RendererShaders())
    for (unsigned mask = 0; mask < (1u << s.options.size()); ++mask)
      for (auto [dialect, tag] :
           {std::pair{GlslDialect::Desktop330, "gl"}, {GlslDialect::Es300, "es"}})
        for (auto [body, stage] : {std::pair{s.vertex, "vert"}, {s.fragment, "frag"}}) {
          auto file = dir / (std::string(s.name) + std::to_string(mask) + "_" + tag + "." + stage);
          std::ofstream(file) << ShaderText(body, dialect, mask, s.options);
          auto log = file.string() + ".log";
          int rc =
              std::system(("glslangValidator " + file.string() + " > " + log + " 2>&1").c_str());
          std::ifstream in(log);
          std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
          EXPECT_EQ(rc, 0) << file << ":\n" << text;
          ++checked;
        }
  EXPECT_GE(checked, 4 * 64);  // every option combination of the mesh shader was tried
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rf
