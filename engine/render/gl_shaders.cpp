#include "engine/render/gl_shaders.h"

namespace rf {

namespace {

// Instanced meshes: lit, unlit, outline hull and beam looks share one program.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;   // xy scale, zw offset
layout(location = 9) in vec4 aEmissionGloss; // rgb emission, a gloss
layout(location = 10) in vec4 aExtra;        // x receives shadows, y outline width (m)

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmissionGloss;
flat out float vReceivesShadows;
#ifdef SHADOWS
uniform mat4 uLightViewProjection;
out vec4 vLightSpace;
#endif

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  // The inverse transpose of rotation times scale is the rotation times 1 / scale.
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 normal = normalize(m * (aNormal / max(scale2, vec3(1e-12))));
  vec4 world = model * vec4(aPosition, 1.0);
#ifdef OUTLINE
  world.xyz += normal * aExtra.y;  // the hull around an outlined mesh
#endif
  vWorldPosition = world.xyz;
  vNormal = normal;
  vUv = aUv * aUvTransform.xy + aUvTransform.zw;
  vColor = aColor;
  vEmissionGloss = aEmissionGloss;
  vReceivesShadows = aExtra.x;
#ifdef SHADOWS
  vLightSpace = uLightViewProjection * world;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Built with a subset of LIT, TEXTURED, SHADOWS, FOG, NOISE and OUTLINE defined: the
// software rasteriser runs both sides of a branch, so options are compiled in.
const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmissionGloss;
flat in float vReceivesShadows;
#ifdef SHADOWS
in vec4 vLightSpace;
#endif

uniform sampler2D uMainTexture;
uniform sampler2D uNoiseTexture;
uniform vec4 uNoiseTransform;  // the noise's scale and offset over the main texture's coordinates
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform float uShadowStrength;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end (metres)

layout(location = 0) out vec4 fragColor;

#ifdef SHADOWS
// One hardware-filtered tap: the depth compare of the four nearest texels, blended.
float Shadow() {
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
  float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
  return mix(1.0, lit, uShadowStrength * vReceivesShadows * inside);
}
#endif

void main() {
  vec4 albedo = vColor;
#ifdef TEXTURED
  albedo *= texture(uMainTexture, vUv);
#endif
#ifdef NOISE
  albedo *= texture(uNoiseTexture, vUv * uNoiseTransform.xy + uNoiseTransform.zw);
#endif
  vec3 color = albedo.rgb;
#ifdef LIT
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
#ifdef SHADOWS
  float shadow = Shadow();
#else
  float shadow = 1.0;
#endif
  float facing = dot(n, toLight);
  float diffuse = max(facing, 0.0) * shadow;
  float gloss = vEmissionGloss.a;
  float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 8.0 + 88.0 * gloss) *
                   gloss * 0.6 * step(0.0, facing) * shadow;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  color = albedo.rgb * (ambient + uLightColor * diffuse) + uLightColor * specular +
          vEmissionGloss.rgb;
#endif
#ifdef FOG
  float d = distance(uCameraPosition, vWorldPosition);
  color = mix(color, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
#endif
  fragColor = vec4(color, albedo.a);
}
)";

const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

const char* kShadowFragment = R"(
void main() {}  // depth only
)";

// A full-screen triangle; the gradient follows the view ray's height.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  vec3 sky = d.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(d.y, 0.6))
                        : mix(uSkyHorizon, uSkyGround, pow(-d.y, 0.4));
  float sun = pow(max(dot(d, uSunDirection), 0.0), 400.0);
  fragColor = vec4(sky + uSunColor * sun, 1.0);
}
)";

// Lines and particles: coloured, textured triangles built on the CPU.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kSpriteFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace

const std::vector<ShaderProgramSource>& RendererShaders() {
  static const std::vector<ShaderProgramSource> all = {
      {"mesh",
       kMeshVertex,
       kMeshFragment,
       {"LIT", "TEXTURED", "SHADOWS", "FOG", "NOISE", "OUTLINE"}},
      {"shadow", kShadowVertex, kShadowFragment, {}},
      {"sky", kSkyVertex, kSkyFragment, {}},
      {"sprite", kSpriteVertex, kSpriteFragment, {}},
  };
  return all;
}

std::string ShaderText(const char* body, GlslDialect dialect, unsigned optionMask,
                       const std::vector<const char*>& options) {
  std::string head =
      dialect == GlslDialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n";
  head += "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  for (size_t i = 0; i < options.size(); ++i)
    if (optionMask & (1u << i)) head += std::string("#define ") + options[i] + " 1\n";
  return head + body;
}

}  // namespace rf
