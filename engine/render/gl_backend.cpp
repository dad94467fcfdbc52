#include "engine/render/gl_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <span>
#include <string_view>
#include <tuple>

#include "engine/core/same_bits.h"
#include "engine/render/detail_level.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/mip_chain.h"
#include "engine/render/shadow_reach.h"
#include "engine/render/still_casters.h"

namespace rf {

namespace {

constexpr int kShadowMapSize = 1024;
// Mesh program options, as bits of the mask (the order of the mesh shader's options).
constexpr unsigned kLit = 1, kTextured = 2, kShadows = 4, kFog = 8, kNoise = 16, kOutline = 32,
                   kVertexShadow = 64, kTiles = 128;
constexpr int kInstanceFloats = 32;

Result<GLuint> Compile(GLenum type, const std::string& text, const char* name) {
  GLuint s = glCreateShader(type);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char log[2048];
  glGetShaderInfoLog(s, sizeof log, nullptr, log);
  glDeleteShader(s);
  return Error{std::string("shader ") + name + ": " + log};
}

Result<GLuint> Link(const ShaderProgramSource& src, unsigned mask = 0) {
  auto text = [&](const char* body) {
    return ShaderText(body, GlslDialect::Desktop330, mask, src.options);
  };
  auto vs = Compile(GL_VERTEX_SHADER, text(src.vertex), src.name);
  if (!vs) return Error{vs.error()};
  auto fs = Compile(GL_FRAGMENT_SHADER, text(src.fragment), src.name);
  if (!fs) return Error{fs.error()};
  GLuint p = glCreateProgram();
  glAttachShader(p, *vs);
  glAttachShader(p, *fs);
  glLinkProgram(p);
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  char log[2048];
  glGetProgramInfoLog(p, sizeof log, nullptr, log);
  glDeleteProgram(p);
  return Error{std::string("program ") + src.name + ": " + log};
}

// Whether a sphere can be seen: outside any of the six clip planes it cannot.
bool InView(const Matrix4x4& viewProj, Vector3 c, float r) {
  for (int i = 0; i < 3; ++i)
    for (float sign : {1.0f, -1.0f}) {
      float a = viewProj.at(3, 0) + sign * viewProj.at(i, 0);
      float b = viewProj.at(3, 1) + sign * viewProj.at(i, 1);
      float cc = viewProj.at(3, 2) + sign * viewProj.at(i, 2);
      float d = viewProj.at(3, 3) + sign * viewProj.at(i, 3);
      float len = std::sqrt(a * a + b * b + cc * cc);
      if ((a * c.x + b * c.y + cc * c.z + d) / len < -r) return false;
    }
  return true;
}

// Fresh storage, then the data. Refilling storage that an earlier draw of the frame still
// reads would make the software rasteriser finish everything queued before going on.
void FillBuffer(GLenum target, size_t bytes, const void* data, GLenum usage) {
  glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, usage);
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void PushMatrix(std::vector<float>& out, const Matrix4x4& m) {
  out.insert(out.end(), m.m.begin(), m.m.end());
}
void Push(std::vector<float>& out, float a, float b, float c, float d) {
  out.insert(out.end(), {a, b, c, d});
}

}  // namespace

struct GlBackend::Program {
  GLuint id = 0;
  uint64_t viewStamp = 0;  // the view whose uniforms it holds
  // Transparent look-up: a name longer than the short-string buffer is not copied each call.
  std::map<std::string, GLint, std::less<>> uniforms;
  GLint U(std::string_view name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    std::string key(name);
    GLint at = glGetUniformLocation(id, key.c_str());
    uniforms.emplace(std::move(key), at);
    return at;
  }
};

struct GlBackend::GpuMesh {
  std::weak_ptr<const Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool used = false;
  std::vector<uint32_t> indices;  // a stream's, to tell when they change
  uint64_t version = 0;           // a stream's, as last filled
};

struct GlBackend::GpuTexture {
  Ref<Texture> source;
  uint64_t version = 0;
  GLuint id = 0;
};

// Each view has two shadow maps used in turn: the view samples the one drawn at its
// previous draw while this draw's is drawn, as the software rasteriser otherwise
// stalls until a freshly drawn map is finished. Shadows trail by a frame.
struct ShadowMap {
  GLuint fbo = 0, depth = 0;
  Matrix4x4 lightViewProjection = Matrix4x4::Identity();
  uint64_t drawnAt = 0;  // the view's draw count then; 0: never
  // What was drawn into it, for where its shadows can fall.
  std::vector<WorldBox> casters;
  float spread = 0;  // metres a shadow can reach past its caster: snapping and the filter
  Vector3 lightDirection;
  // A copy of the still casters' map named by `stillKey` (0: none), with the moving
  // casters drawn over it inside `movers` (texels).
  uint64_t stillKey = 0;
  PixelRect movers;
};

struct ViewShadows {
  uint64_t draws = 0;             // of this view
  std::array<ShadowMap, 2> maps;  // drawn in turn
  ShadowMap still;                // only the casters that stand still; copied into each map
  StillCasters stillCasters;
};

// With smoothEdges, a copy of the drawn picture where objects stand, which the
// edge-smoothing pass reads while it writes the window's. The pass covers only that
// band (the floor's far edge fades into the haze), as a software rasteriser pays for
// every pixel it touches. The HUD draws over it, with its own smoothing.
struct SmoothCopy {
  GLuint color = 0;  // a colour texture the size of the window
  int width = 0, height = 0;
};

struct GlBackend::Impl {
  Program shadow, sky, skyWithSun, sprite, smooth;
  SmoothCopy smoothCopy;
  PixelRect smoothBand;                      // where this frame's views drew objects
  std::map<unsigned, Program> meshVariants;  // by option mask, built on first use
  const FrameScene* frame = nullptr;         // the view being drawn
  const CameraView* view = nullptr;
  Matrix4x4 viewProjection;
  uint64_t viewStamp = 0;
  std::map<const Mesh*, GpuMesh> meshes;
  std::map<std::pair<const void*, int>, GpuMesh> streams;  // by drawer and part
  std::map<const Texture*, GpuTexture> textures;
  GLuint white = 0, softDot = 0;
  GLuint instanceBuffer = 0, spriteVao = 0, spriteBuffer = 0, emptyVao = 0;
  // Per shadow set and view, built on first use.
  std::vector<std::vector<ViewShadows>> shadowMaps;
  ViewShadows* viewShadows = nullptr;        // the view's being drawn
  const ShadowMap* sampledShadow = nullptr;  // the map this view reads, if any
  std::vector<float> instanceData, vertexData;
  std::vector<SpriteVertex> spriteData;
  std::vector<MeshDraw> shadowDraws;
  std::vector<CasterPose> casterPoses;
  std::vector<WorldBox> casterBoxes;
  // The passes' lists, kept from frame to frame so that a steady frame allocates nothing.
  // Sorts break ties by `seq`, the order the list was made in: stable without a buffer.
  struct Sorted {
    const MeshDraw* draw;
    float depth;  // metres along the view axis
    size_t seq;
  };
  struct Blended {
    float depth;
    const MeshDraw* mesh;
    const SpriteBatch* sprites;
    size_t seq;
  };
  std::vector<const MeshDraw*> opaqueList, outlinedList, casterList, oneDraw;
  std::vector<Sorted> sortedList, casterOrder;
  std::vector<Blended> blendedList;
  std::vector<size_t> allCasters;

  ~Impl() {
    if (!SDL_GL_GetCurrentContext()) return;  // the window went first; its context took all this
    for (auto& [_, m] : meshes) Release(m);
    for (auto& [_, m] : streams) Release(m);
    for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
    GLuint tex[] = {white, softDot};
    glDeleteTextures(2, tex);
    for (auto& set : shadowMaps)
      for (auto& views : set)
        for (ShadowMap* m : {&views.maps[0], &views.maps[1], &views.still}) {
          glDeleteTextures(1, &m->depth);
          glDeleteFramebuffers(1, &m->fbo);
        }
    GLuint bufs[] = {instanceBuffer, spriteBuffer};
    glDeleteBuffers(2, bufs);
    GLuint vaos[] = {spriteVao, emptyVao};
    glDeleteVertexArrays(2, vaos);
    for (Program* p : {&shadow, &sky, &skyWithSun, &sprite, &smooth}) glDeleteProgram(p->id);
    glDeleteTextures(1, &smoothCopy.color);
    for (auto& [_, p] : meshVariants) glDeleteProgram(p.id);
  }
  // The texture the pass reads, made or resized as needed.
  GLuint SmoothCopyTexture(int width, int height) {
    if (smoothCopy.color && smoothCopy.width == width && smoothCopy.height == height)
      return smoothCopy.color;
    glDeleteTextures(1, &smoothCopy.color);
    glGenTextures(1, &smoothCopy.color);
    glBindTexture(GL_TEXTURE_2D, smoothCopy.color);
    // In the byte order windows usually have, which can spare the copy a conversion.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    smoothCopy.width = width;
    smoothCopy.height = height;
    return smoothCopy.color;
  }

  // Smooths the edges inside `smoothBand` of the window's picture.
  void SmoothEdges(int width, int height) {
    const PixelRect screen{0, 0, width, height};
    PixelRect band = Clamp(smoothBand, screen);
    if (band.Empty()) return;
    // The pass reads a pixel's neighbours: the copy reaches one pixel further.
    PixelRect read = Clamp({band.x0 - 1, band.y0 - 1, band.x1 + 1, band.y1 + 1}, screen);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, SmoothCopyTexture(width, height));
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, read.x0, read.y0, read.x0, read.y0, read.x1 - read.x0,
                        read.y1 - read.y0);
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(smooth.id);
    glUniform1i(smooth.U("uScene"), 0);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
  }

  static PixelRect Clamp(const PixelRect& r, const PixelRect& to) {
    return {std::max(r.x0, to.x0), std::max(r.y0, to.y0), std::min(r.x1, to.x1),
            std::min(r.y1, to.y1)};
  }

  static void Release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }

  static GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool smooth, bool repeat) {
    GLuint id;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    int level = 0;
    for (const PixelImage& m : MipChain(w, h, rgba))
      glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, m.width, m.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, m.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
  }

  void MakeBuiltinTextures() {
    uint8_t px[4] = {255, 255, 255, 255};
    white = MakeTexture(1, 1, px, true, true);
    constexpr int n = 64;
    std::vector<uint8_t> dot(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        uint8_t* p = &dot[(y * n + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(std::pow(a, 1.5f) * 255);
      }
    softDot = MakeTexture(n, n, dot.data(), true, false);
  }

  static ShadowMap MakeShadowMap() {
    ShadowMap m;
    glGenTextures(1, &m.depth);
    glBindTexture(GL_TEXTURE_2D, m.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.depth, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return m;
  }

  GpuMesh& MeshFor(const MeshDraw& d) { return d.streamOwner ? StreamFor(d) : MeshFor(d.mesh); }

  GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& m) {
    GpuMesh& g = meshes[m.get()];
    if (g.vao && g.source.lock() == m) {
      g.used = true;
      return g;
    }
    if (g.vao) Release(g);  // a dead mesh's address was reused
    g.source = m;
    g.used = true;
    MakeBuffers(g);
    FillVertices(g, *m, GL_STATIC_DRAW);
    FillIndices(g, *m, GL_STATIC_DRAW);
    return g;
  }

  // A mesh rebuilt every frame keeps its buffers: they are refilled on its first draw
  // of a frame, the indices only when they changed (a tear).
  GpuMesh& StreamFor(const MeshDraw& d) {
    GpuMesh& g = streams[{d.streamOwner, d.streamSlot}];
    g.used = true;
    // The same mesh may come refilled in place: its version tells.
    if (g.vao && g.source.lock() == d.mesh && g.version == d.streamVersion) return g;
    if (!g.vao) MakeBuffers(g);
    g.source = d.mesh;
    g.version = d.streamVersion;
    FillVertices(g, *d.mesh, GL_STREAM_DRAW);
    if (g.indices != d.mesh->triangles) {
      g.indices = d.mesh->triangles;
      FillIndices(g, *d.mesh, GL_STREAM_DRAW);
    }
    return g;
  }

  void MakeBuffers(GpuMesh& g) {
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = 8 * sizeof(float);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint a = 3; a <= 10; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
  }

  void FillVertices(GpuMesh& g, const Mesh& m, GLenum usage) {
    vertexData.clear();
    vertexData.reserve(m.vertices.size() * 8);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      Vector3 p = m.vertices[i], n = m.normals[i];
      Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{0, 0};
      vertexData.insert(vertexData.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    FillBuffer(GL_ARRAY_BUFFER, vertexData.size() * sizeof(float), vertexData.data(), usage);
  }

  static void FillIndices(GpuMesh& g, const Mesh& m, GLenum usage) {
    glBindVertexArray(g.vao);  // the element buffer binding belongs to the VAO
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    FillBuffer(GL_ELEMENT_ARRAY_BUFFER, m.triangles.size() * sizeof(uint32_t), m.triangles.data(),
               usage);
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.triangles.size());
  }

  // Unused meshes (their MeshFilter changed or went away) give back their buffers;
  // streams whose drawer is gone too.
  void DropUnusedMeshes() {
    DropUnused(meshes);
    DropUnused(streams);
  }
  template <typename Map>
  static void DropUnused(Map& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (!it->second.used || it->second.source.expired()) {
        Release(it->second);
        it = map.erase(it);
      } else {
        it->second.used = false;
        ++it;
      }
    }
  }

  GLuint TextureFor(const Texture* t, bool soft) {
    if (!t) return soft ? softDot : white;
    GpuTexture& g = textures[t];
    if (g.id && g.source.get() == t && g.version == t->version()) return g.id;
    if (g.id) glDeleteTextures(1, &g.id);
    g.source = const_cast<Texture*>(t);
    g.version = t->version();
    const PixelImage& img = t->image();
    g.id = MakeTexture(img.width, img.height, img.rgba.data(), t->smooth,
                       t->wrap == TextureWrap::Repeat);
    return g.id;
  }

  void DropDeadTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (!it->second.source) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Points the instance attributes of the bound VAO at `first` in the instance buffer.
  static void PointInstances(size_t first) {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (GLuint a = 0; a < 8; ++a)
      glVertexAttribPointer(
          3 + a, 4, GL_FLOAT, GL_FALSE, stride,
          reinterpret_cast<void*>((first * kInstanceFloats + a * 4) * sizeof(float)));
  }

  static void PushInstance(std::vector<float>& out, const MeshDraw& d, bool outline) {
    PushMatrix(out, d.model);
    Color c = outline ? d.outlineColor : d.color;
    Push(out, c.r, c.g, c.b, c.a);
    if (d.worldTile > 0)  // the tiles (and texture) repeat every `worldTile` metres
      Push(out, d.uvScale.x / d.worldTile, d.uvScale.y / d.worldTile, d.uvOffset.x, d.uvOffset.y);
    else
      Push(out, d.uvScale.x, d.uvScale.y, d.uvOffset.x, d.uvOffset.y);
    Push(out, d.emission.r, d.emission.g, d.emission.b, d.gloss);
    Push(out, d.receiveShadows ? 1.0f : 0.0f, outline ? d.outlineWidth : 0.0f, 0, 0);
  }

  struct Group {
    const MeshDraw* first;
    size_t start, count;
  };

  std::vector<Group> groupList;  // Upload's answer, until its next call

  // Consecutive draws that share mesh, look and textures become one instanced call.
  std::vector<Group>& Upload(const std::vector<const MeshDraw*>& draws, bool outline) {
    instanceData.clear();
    std::vector<Group>& groups = groupList;
    groups.clear();
    for (size_t i = 0; i < draws.size(); ++i) {
      const MeshDraw& d = *draws[i];
      PushInstance(instanceData, d, outline);
      if (!groups.empty()) {
        const MeshDraw& g = *groups.back().first;
        if (g.mesh == d.mesh && g.kind == d.kind && g.texture == d.texture && g.noise == d.noise &&
            g.noiseScale == d.noiseScale && g.noiseOffset == d.noiseOffset &&
            g.shadowPerVertex == d.shadowPerVertex && Tiled(g) == Tiled(d)) {
          groups.back().count++;
          continue;
        }
      }
      groups.push_back({&d, i, 1});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    FillBuffer(GL_ARRAY_BUFFER, instanceData.size() * sizeof(float), instanceData.data(),
               GL_STREAM_DRAW);
    return groups;
  }

  static bool Tiled(const MeshDraw& d) { return d.worldTile > 0; }

  unsigned MaskFor(const MeshDraw& d, bool outline) const {
    if (outline) return kOutline | (frame->environment.fog ? kFog : 0);
    unsigned m = 0;
    if (d.kind == ShaderKind::Lit || d.kind == ShaderKind::Outline) m |= kLit;
    if ((m & kLit) && sampledShadow) m |= kShadows | (d.shadowPerVertex ? kVertexShadow : 0);
    if (d.texture) m |= kTextured;
    if (Tiled(d)) m |= kTiles;
    if (d.kind == ShaderKind::Beam && d.noise) m |= kNoise;
    if (frame->environment.fog) m |= kFog;
    return m;
  }

  // The mesh program for a mask, current and holding this view's uniforms; a variant
  // that fails to build falls back to the plain one.
  Program& UseMesh(unsigned mask) {
    auto it = meshVariants.find(mask);
    if (it == meshVariants.end()) {
      auto id = Link(RendererShaders()[0], mask);
      it = meshVariants.emplace(mask, Program{}).first;
      it->second.id = id ? *id : meshVariants.at(0).id;
    }
    Program& p = it->second;
    glUseProgram(p.id);
    if (p.viewStamp != viewStamp) {
      MeshUniforms(p);
      p.viewStamp = viewStamp;
    }
    return p;
  }

  // Draws instanced groups; with `shading` false only depth (the shadow pass).
  void DrawGroups(std::span<const Group> groups, bool shading, bool outline = false,
                  const std::vector<const MeshDraw*>* draws = nullptr) {
    for (auto& g : groups) {
      GpuMesh& m = MeshFor(*g.first);
      auto drawGroup = [&] {
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        PointInstances(g.start);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.count));
      };
      if (!shading) {
        drawGroup();
        continue;
      }
      unsigned mask = MaskFor(*g.first, outline);
      Program& p = UseMesh(mask);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, outline ? white : TextureFor(g.first->texture, false));
      if (!outline && g.first->kind == ShaderKind::Beam && g.first->noise) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(g.first->noise, false));
        glUniform4f(p.U("uNoiseTransform"), g.first->noiseScale.x, g.first->noiseScale.y,
                    g.first->noiseOffset.x, g.first->noiseOffset.y);
      }
      if ((mask & kShadows) && !(mask & kVertexShadow) && draws)
        DrawSplitByShadowReach(g, *draws, mask, drawGroup);
      else
        drawGroup();
    }
  }

  // A receiver that fills much of the screen looks the shadow map up only where
  // last frame's casters can shade it, and is drawn without look-ups elsewhere.
  // Every mesh is convex, so a draw never shades itself: a group of one leaves out
  // the caster exactly where it is now (in a bigger group, it may shade the others).
  template <typename Draw>
  void DrawSplitByShadowReach(const Group& g, const std::vector<const MeshDraw*>& draws,
                              unsigned mask, const Draw& drawGroup) {
    const PixelRect screen{0, 0, frame->width, frame->height};
    WorldBox receiver = WorldBounds(*draws[g.start]);
    for (size_t i = g.start + 1; i < g.start + g.count; ++i) {
      WorldBox b = WorldBounds(*draws[i]);
      receiver = {Vector3::Min(receiver.min, b.min), Vector3::Max(receiver.max, b.max)};
    }
    PixelRect onScreen = ScreenRect(receiver, viewProjection, screen.x1, screen.y1);
    const long worthSplitting = screen.Area() / 16;  // pixels
    if (onScreen.Area() < worthSplitting) {
      drawGroup();
      return;
    }
    casterBoxes.clear();
    for (const WorldBox& c : sampledShadow->casters)
      if (g.count > 1 || !SameBits(c.min, receiver.min) || !SameBits(c.max, receiver.max))
        casterBoxes.push_back(c);
    PixelRect reach = ShadowReach(casterBoxes, sampledShadow->spread, sampledShadow->lightDirection,
                                  receiver, viewProjection, screen.x1, screen.y1);
    if (onScreen.Area() - reach.Area() < worthSplitting) {
      drawGroup();
      return;
    }
    glEnable(GL_SCISSOR_TEST);
    if (!reach.Empty()) {
      glScissor(reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0);
      drawGroup();
    }
    UseMesh(mask & ~kShadows);
    for (const PixelRect& r : RectsAround(reach, onScreen)) {
      glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      drawGroup();
    }
    glDisable(GL_SCISSOR_TEST);
  }

  // The tangent of the angle between the view axis and a corner of the view.
  static float CornerTangent(const FrameScene& f, const CameraView& v) {
    float aspect = f.height > 0 ? static_cast<float>(f.width) / f.height : 1.0f;
    return std::tan(v.fieldOfView * Mathf::Deg2Rad * 0.5f) * std::sqrt(1 + aspect * aspect);
  }

  static bool CastsShadows(const FrameScene& f) {
    return f.light.present && f.light.shadows && f.light.shadowStrength > 0;
  }

  // The map this view samples: the one drawn at its previous draw. A picture drawn
  // beside the frame's own (another shadow set) never reads this view's maps.
  void PickShadowMap(const FrameScene& f, size_t viewIndex) {
    if (shadowMaps.size() <= f.shadowSet) shadowMaps.resize(f.shadowSet + 1);
    auto& set = shadowMaps[f.shadowSet];
    if (set.size() <= viewIndex) set.resize(viewIndex + 1);
    viewShadows = &set[viewIndex];
    uint64_t draw = ++viewShadows->draws;
    sampledShadow = nullptr;
    if (!CastsShadows(f)) return;
    const ShadowMap& previous = viewShadows->maps[(draw + 1) % 2];
    // Only the last draw's map is this scene's; an older one would show stale shadows.
    if (previous.drawnAt && previous.drawnAt + 1 == draw) sampledShadow = &previous;
  }

  // The map the next frame samples: an orthographic box from the sun around the
  // visible part of the scene.
  void ShadowPass(const FrameScene& f, const CameraView& v) {
    if (!CastsShadows(f)) return;
    ViewShadows& maps = *viewShadows;
    ShadowMap& target = maps.maps[maps.draws % 2];
    if (!target.fbo) target = MakeShadowMap();
    if (!maps.still.fbo) maps.still = MakeShadowMap();
    float reach = std::min(f.environment.shadowDistance, v.farClip);
    float halfDiagonal = CornerTangent(f, v) * reach;  // at the far end of the reach
    float radius = std::sqrt(halfDiagonal * halfDiagonal + reach * reach * 0.25f);
    Vector3 centre = v.position + v.forward * (reach * 0.5f);
    Vector3 dir = f.light.direction.normalized();
    Quaternion look = Quaternion::LookRotation(
        dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // Snap the centre to shadow-map texels so shadows do not shimmer as the camera moves.
    Matrix4x4 rot = Matrix4x4::View(Vector3::zero(), look);
    Vector3 c = rot.MultiplyPoint3x4(centre);
    float texel = 2 * radius / kShadowMapSize;
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    Matrix4x4 view = rot;
    Matrix4x4 proj = Matrix4x4::Orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                             c.z - radius * 3, c.z + radius);
    target.lightViewProjection = proj * view;
    target.drawnAt = maps.draws;
    target.lightDirection = dir;
    target.spread = 4 * texel;  // the snapping and the soft filter's four taps
    target.casters.clear();

    // Casters inside the light's box, drawn with coarse stand-ins of the primitives.
    shadowDraws.clear();
    casterPoses.clear();
    for (auto& d : v.meshes) {
      if (!d.castShadows || d.blend != BlendMode::Opaque) continue;
      Vector3 at{d.model.at(0, 3), d.model.at(1, 3), d.model.at(2, 3)};
      if (Vector3::Distance(at, centre) > radius + BoundingRadius(d)) continue;
      MeshDraw s;
      s.mesh = LowDetailMesh(d.mesh);
      s.model = d.model;
      if (s.mesh == d.mesh) {  // the same buffers as the view's draw
        s.streamOwner = d.streamOwner;
        s.streamSlot = d.streamSlot;
        s.streamVersion = d.streamVersion;
      }
      target.casters.push_back(WorldBounds(d));
      casterPoses.push_back({s.mesh.get(), s.model});
      shadowDraws.push_back(std::move(s));
    }
    const StillCasters::Split& split =
        maps.stillCasters.Update(casterPoses, target.lightViewProjection);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);  // without it nothing is written to the map
    glDepthFunc(GL_LEQUAL);
    glUseProgram(shadow.id);
    glUniformMatrix4fv(shadow.U("uLightViewProjection"), 1, GL_FALSE,
                       target.lightViewProjection.m.data());
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    if (split.still.empty() || !split.settled) {
      std::vector<size_t>& all = allCasters;
      all.resize(casterPoses.size());
      std::iota(all.begin(), all.end(), 0);
      DrawCasters(target.fbo, all, true);
      target.stillKey = 0;
      target.movers = {};
    } else {
      if (split.redrawStill) DrawCasters(maps.still.fbo, split.still, true);
      // A map already holding these still casters only needs its old movers rubbed out.
      const PixelRect whole{0, 0, kShadowMapSize, kShadowMapSize};
      PixelRect stale = target.stillKey == split.stillKey ? target.movers : whole;
      if (!stale.Empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, maps.still.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
        glBlitFramebuffer(stale.x0, stale.y0, stale.x1, stale.y1, stale.x0, stale.y0, stale.x1,
                          stale.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      }
      DrawCasters(target.fbo, split.moving, false);
      target.stillKey = split.stillKey;
      target.movers = {};
      for (size_t i : split.moving)
        target.movers =
            Union(target.movers, ScreenRect(target.casters[i], target.lightViewProjection,
                                            kShadowMapSize, kShadowMapSize));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
  }

  // Draws the shadow casters picked by `which` into a map, its shadow state set.
  void DrawCasters(GLuint fbo, const std::vector<size_t>& which, bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    if (which.empty()) return;
    casterOrder.clear();
    for (size_t i : which) casterOrder.push_back({&shadowDraws[i], 0, casterOrder.size()});
    std::sort(casterOrder.begin(), casterOrder.end(), [](const Sorted& a, const Sorted& b) {
      return a.draw->mesh != b.draw->mesh ? a.draw->mesh < b.draw->mesh : a.seq < b.seq;
    });
    std::vector<const MeshDraw*>& casters = casterList;
    casters.clear();
    for (const Sorted& c : casterOrder) casters.push_back(c.draw);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glEnable(GL_CULL_FACE);  // closed shapes: their back faces are enough for depth
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    DrawGroups(Upload(casters, false), false);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Whether the sun's glow can show in the view: within its glow radius of the
  // frustum's widest angle from the view axis.
  static bool SunInView(const FrameScene& f, const CameraView& v, Vector3 towardsSun) {
    constexpr float kGlowDegrees = 9.5f;  // where s^400 falls under one 8-bit step
    float widest = std::atan(CornerTangent(f, v)) * Mathf::Rad2Deg;
    float off = std::acos(std::clamp(Vector3::Dot(towardsSun, v.forward), -1.0f, 1.0f));
    return off * Mathf::Rad2Deg < widest + kGlowDegrees;
  }

  void SkyPass(const FrameScene& f, const CameraView& v) {
    constexpr int kRows = 12;  // few and wide: small triangles cost more than their pixels
    Vector3 sun = -f.light.direction.normalized();
    float s = f.light.present ? f.light.intensity : 0.0f;
    Program& p = s > 0 && SunInView(f, v, sun) ? skyWithSun : sky;
    glUseProgram(p.id);
    Matrix4x4 inv = (v.projection * v.view).Inverse();
    glUniformMatrix4fv(p.U("uInverseViewProjection"), 1, GL_FALSE, inv.m.data());
    glUniform3f(p.U("uCameraPosition"), v.position.x, v.position.y, v.position.z);
    auto& e = f.environment;
    glUniform3f(p.U("uSkyTop"), e.skyTop.r, e.skyTop.g, e.skyTop.b);
    glUniform3f(p.U("uSkyHorizon"), e.skyHorizon.r, e.skyHorizon.g, e.skyHorizon.b);
    glUniform3f(p.U("uSkyGround"), e.skyGround.r, e.skyGround.g, e.skyGround.b);
    glUniform2f(p.U("uFog"), e.fogStart, e.fogEnd);
    glUniform1i(p.U("uRows"), kRows);
    glUniform3f(p.U("uSunDirection"), sun.x, sun.y, sun.z);
    glUniform3f(p.U("uSunColor"), f.light.color.r * s, f.light.color.g * s, f.light.color.b * s);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6 * kRows);
    glDepthMask(GL_TRUE);
  }

  void MeshUniforms(Program& p) {
    const FrameScene& f = *frame;
    const CameraView& v = *view;
    glUniformMatrix4fv(p.U("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform1i(p.U("uMainTexture"), 0);
    glUniform1i(p.U("uNoiseTexture"), 1);
    glUniform1i(p.U("uShadowMap"), 2);
    if (sampledShadow) {
      glUniformMatrix4fv(p.U("uLightViewProjection"), 1, GL_FALSE,
                         sampledShadow->lightViewProjection.m.data());
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, sampledShadow->depth);
    }
    Vector3 d = f.light.direction.normalized();
    float k = f.light.present ? f.light.intensity : 0.0f;
    glUniform3f(p.U("uLightDirection"), d.x, d.y, d.z);
    glUniform3f(p.U("uLightColor"), f.light.color.r * k, f.light.color.g * k, f.light.color.b * k);
    glUniform1f(p.U("uShadowStrength"), f.light.shadowStrength);
    glUniform1f(p.U("uShadowTexel"), 1.0f / kShadowMapSize);
    auto& e = f.environment;
    glUniform3f(p.U("uAmbientSky"), e.ambientSky.r, e.ambientSky.g, e.ambientSky.b);
    glUniform3f(p.U("uAmbientGround"), e.ambientGround.r, e.ambientGround.g, e.ambientGround.b);
    glUniform3f(p.U("uCameraPosition"), v.position.x, v.position.y, v.position.z);
    glUniform3f(p.U("uFogColor"), e.fogColor.r, e.fogColor.g, e.fogColor.b);
    glUniform2f(p.U("uFog"), e.fogStart, e.fogEnd);
  }

  static void SetBlend(BlendMode b) {
    if (b == BlendMode::Opaque) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (b == BlendMode::Additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }

  void OpaquePass(const CameraView& v, const Matrix4x4& viewProj) {
    std::vector<const MeshDraw*>& opaque = opaqueList;
    std::vector<const MeshDraw*>& outlined = outlinedList;
    opaque.clear();
    outlined.clear();
    for (auto& d : v.meshes) {
      if (d.blend != BlendMode::Opaque) continue;
      if (!InView(viewProj, {d.model.at(0, 3), d.model.at(1, 3), d.model.at(2, 3)},
                  BoundingRadius(d)))
        continue;
      opaque.push_back(&d);
      if (d.kind == ShaderKind::Outline && d.outlineWidth > 0) outlined.push_back(&d);
    }
    if (frame->environment.smoothEdges) AddToSmoothBand(opaque, viewProj);
    // Near first within each batch and near batches first, so hidden pixels fail the depth
    // test before shading; big things (the ground) go last as they hide little.
    std::vector<Sorted>& sorted = sortedList;
    sorted.clear();
    for (const MeshDraw* d : opaque) {
      Vector3 at{d->model.at(0, 3), d->model.at(1, 3), d->model.at(2, 3)};
      float depth = BoundingRadius(*d) > 10 ? 1e9f : Vector3::Dot(at - v.position, v.forward);
      sorted.push_back({d, depth, sorted.size()});
    }
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& x, const Sorted& y) {
      const MeshDraw &a = *x.draw, &b = *y.draw;
      bool aw = Tiled(a), bw = Tiled(b);
      return std::tie(a.mesh, a.kind, a.texture, a.noise, a.shadowPerVertex, aw, x.depth, x.seq) <
             std::tie(b.mesh, b.kind, b.texture, b.noise, b.shadowPerVertex, bw, y.depth, y.seq);
    });
    for (size_t i = 0; i < sorted.size(); ++i) opaque[i] = sorted[i].draw;
    SetBlend(BlendMode::Opaque);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
    glCullFace(GL_BACK);
    std::vector<Group>& groups = Upload(opaque, false);
    std::sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
      float da = sorted[a.start].depth, db = sorted[b.start].depth;
      return da != db ? da < db : a.start < b.start;
    });
    DrawInParts(groups, opaque);
    if (!outlined.empty()) {
      // The hull: pushed out along the normals, back faces only, in the outline colour.
      glCullFace(GL_FRONT);
      DrawGroups(Upload(outlined, true), true, true);
      glCullFace(GL_BACK);
    }
  }

  // The rasteriser's threads start on what a flush hands them while the rest is set up
  // here, and setting up the opaque draws takes as long as a good part of their work:
  // the draws go in two parts of about equal triangles, the second with the sky. A third
  // part cost the threads more in syncs than it won when there are only two of them.
  void DrawInParts(const std::vector<Group>& groups, const std::vector<const MeshDraw*>& opaque) {
    constexpr size_t kParts = 2;
    auto triangles = [&](const Group& g) { return MeshFor(*g.first).indexCount / 3 * g.count; };
    size_t total = 0;
    for (const Group& g : groups) total += triangles(g);
    size_t done = 0, part = 1, start = 0;
    for (size_t i = 0; i < groups.size() && part < kParts; ++i) {
      done += triangles(groups[i]);
      if (done == 0 || done * kParts < total * part) continue;
      DrawGroups(std::span(groups).subspan(start, i + 1 - start), true, false, &opaque);
      glFlush();
      start = i + 1;
      ++part;
    }
    DrawGroups(std::span(groups).subspan(start), true, false, &opaque);
  }

  void AddToSmoothBand(const std::vector<const MeshDraw*>& opaque, const Matrix4x4& viewProj) {
    const PixelRect screen{0, 0, frame->width, frame->height};
    for (const MeshDraw* d : opaque) {
      PixelRect r = ScreenRect(WorldBounds(*d), viewProj, screen.x1, screen.y1);
      // A floor's far edge meets the sky in the haze, with nothing to smooth.
      if (Tiled(*d) && r.Area() * 2 >= screen.Area()) continue;
      smoothBand = Union(smoothBand, r);
    }
  }

  // Blended meshes and sprite batches together, farthest first.
  void BlendedPass(const CameraView& v, Matrix4x4 viewProj) {
    std::vector<Blended>& items = blendedList;
    items.clear();
    for (auto& d : v.meshes)
      if (d.blend != BlendMode::Opaque) {
        Vector3 p{d.model.at(0, 3), d.model.at(1, 3), d.model.at(2, 3)};
        items.push_back({Vector3::Dot(p - v.position, v.forward), &d, nullptr, items.size()});
      }
    for (auto& s : v.sprites)
      if (!s.vertices.empty()) items.push_back({s.sortDepth, nullptr, &s, items.size()});
    std::sort(items.begin(), items.end(), [](const Blended& a, const Blended& b) {
      return a.depth != b.depth ? a.depth > b.depth : a.seq < b.seq;
    });
    for (auto& item : items) {
      if (item.mesh) {
        SetBlend(item.mesh->blend);
        glDisable(GL_CULL_FACE);
        oneDraw.assign(1, item.mesh);
        DrawGroups(Upload(oneDraw, false), true);
        continue;
      }
      const SpriteBatch& s = *item.sprites;
      glUseProgram(sprite.id);
      glUniformMatrix4fv(sprite.U("uViewProjection"), 1, GL_FALSE, viewProj.m.data());
      glUniform1i(sprite.U("uTexture"), 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(s.texture, s.soft));
      SetBlend(s.blend == BlendMode::Opaque ? BlendMode::Alpha : s.blend);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(spriteVao);
      glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
      FillBuffer(GL_ARRAY_BUFFER, s.vertices.size() * sizeof(SpriteVertex), s.vertices.data(),
                 GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.vertices.size()));
    }
    SetBlend(BlendMode::Opaque);
  }

  void DrawView(const FrameScene& f, const CameraView& v, size_t viewIndex) {
    PickShadowMap(f, viewIndex);
    GLbitfield clear = 0;
    // The sky paints every pixel the opaque meshes leave, so a colour clear would be wasted.
    if (v.clearColor && !v.skybox) {
      glClearColor(v.background.r, v.background.g, v.background.b, 1);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (v.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    Matrix4x4 viewProj = v.projection * v.view;
    frame = &f;
    view = &v;
    viewProjection = viewProj;
    ++viewStamp;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    OpaquePass(v, viewProj);
    if (v.skybox) SkyPass(f, v);  // after the opaque meshes: only the pixels they left
    // The software rasteriser starts on the rest of the view while the next frame's
    // shadow map, the blended items and the HUD are set up. Few flushes a view: each
    // one wakes and syncs its threads.
    glFlush();
    ShadowPass(f, v);
    BlendedPass(v, viewProj);
  }
};

GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {}
GlBackend::~GlBackend() = default;

Result<std::unique_ptr<GlBackend>> GlBackend::Create() {
  auto b = std::unique_ptr<GlBackend>(new GlBackend());
  Impl& s = *b->impl_;
  const auto& sources = RendererShaders();
  Program* programs[] = {&s.meshVariants[0], &s.shadow, &s.sky, &s.sprite, &s.smooth};
  for (size_t i = 0; i < sources.size(); ++i) {
    auto id = Link(sources[i]);
    if (!id) return Error{id.error()};
    programs[i]->id = *id;
  }
  auto sun = Link(sources[2], 1);
  if (!sun) return Error{sun.error()};
  s.skyWithSun.id = *sun;
  // The common looks up front, so the first frames do not stall on compiles.
  for (unsigned mask :
       {kLit, kLit | kShadows, kLit | kShadows | kVertexShadow, kLit | kTextured,
        kLit | kTextured | kShadows, kLit | kShadows | kTiles, kLit | kTiles, kOutline,
        // the levels' hazy looks: props, small props, the floor
        kLit | kShadows | kFog, kLit | kShadows | kVertexShadow | kFog,
        kLit | kShadows | kTiles | kFog}) {
    auto id = Link(sources[0], mask);
    if (!id) return Error{id.error()};
    s.meshVariants[mask].id = *id;
  }
  glGenBuffers(1, &s.instanceBuffer);
  glGenVertexArrays(1, &s.emptyVao);
  glGenVertexArrays(1, &s.spriteVao);
  glGenBuffers(1, &s.spriteBuffer);
  glBindVertexArray(s.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.spriteBuffer);
  const GLsizei stride = sizeof(SpriteVertex);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glBindVertexArray(0);
  s.MakeBuiltinTextures();
  return b;
}

void GlBackend::Draw(const FrameScene& frame) {
  glViewport(0, 0, frame.width, frame.height);
  if (frame.views.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  impl_->smoothBand = {};
  for (size_t i = 0; i < frame.views.size(); ++i) impl_->DrawView(frame, frame.views[i], i);
  if (!frame.views.empty() && frame.environment.smoothEdges)
    impl_->SmoothEdges(frame.width, frame.height);
  impl_->DropUnusedMeshes();
  impl_->DropDeadTextures();
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

unsigned GlBackend::TextureHandle(const Texture& t) { return impl_->TextureFor(&t, false); }

std::string GlBackend::rendererName() const {
  auto text = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_RENDERER) + " (OpenGL " + text(GL_VERSION) + ")";
}

}  // namespace rf
