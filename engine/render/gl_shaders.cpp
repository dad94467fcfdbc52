#include "engine/render/gl_shaders.h"

namespace rf {

namespace {

// The sun's share at a point with shadow-map coordinates `p` (0..1): one
// hardware-filtered tap, the depth compare of the four nearest texels blended.
// Base level only, so it works in the vertex stage too.
#define RF_SHADOW_AT                                                                       \
  "float ShadowAt(sampler2DShadow map, vec3 p, float amount) {\n"                          \
  "  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) *\n" \
  "                 step(p.z, 1.0);\n"                                                     \
  "  float lit = textureLod(map, vec3(p.xy, p.z - 0.0015), 0.0);\n"                        \
  "  return mix(1.0, lit, amount * inside);\n"                                             \
  "}\n"

// Per pixel: three such taps a texel from the point, a third of a turn apart: an
// edge about three texels wide, much the same whichever way it runs, for three
// look-ups (each costs the software rasteriser four texel reads).
#define RF_SOFT_SHADOW_AT                                                                  \
  "float SoftShadowAt(sampler2DShadow map, vec3 p, float amount, float texel) {\n"         \
  "  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) *\n" \
  "                 step(p.z, 1.0);\n"                                                     \
  "  float d = p.z - 0.0015, x = 0.866 * texel, y = 0.5 * texel;\n"                        \
  "  float lit = textureLod(map, vec3(p.x, p.y + texel, d), 0.0) +\n"                      \
  "              textureLod(map, vec3(p.x - x, p.y - y, d), 0.0) +\n"                      \
  "              textureLod(map, vec3(p.x + x, p.y - y, d), 0.0);\n"                       \
  "  return mix(1.0, lit * (1.0 / 3.0), amount * inside);\n"                               \
  "}\n"

// Instanced meshes: lit, unlit, outline hull and beam looks share one program.
// Light is worked out per vertex and only the shadow per pixel (per vertex too for
// small draws): the software rasteriser pays for every pixel, and the primitives
// are fine enough for it.
const char* kMeshVertex = R"(
#if defined(TEXTURED) || defined(NOISE)
#define SAMPLED 1  // a picture tints the light, not the highlight
#endif
#if defined(SAMPLED) || defined(TILES)
#define SURFACE_UV 1
#endif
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
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec2 uFog;  // start, end (metres)
uniform vec3 uFogColor;

// Fog is folded in here: each term is scaled by the clear share and the fog's colour
// added, which is the per-pixel blend up to how the terms vary across a triangle.
out vec3 vUnshadowed;  // ambient and emission
out vec3 vShadowed;    // what the sun adds
#ifdef SURFACE_UV
out vec2 vUv;
out vec3 vAdded;       // emission and fog: neither picture nor tiles tint them
#endif
#ifdef SAMPLED
out vec3 vHighlight;   // added after the texture: it is not tinted by it
flat out vec4 vColor;
#else
flat out float vAlpha;
#endif
#ifdef SHADOWS
uniform mat4 uLightViewProjection;
uniform float uShadowStrength;
#ifdef VERTEX_SHADOW
uniform sampler2DShadow uShadowMap;
out float vShadow;  // looked up at the corners: the draw is a few pixels across
#else
out vec3 vLightSpace;  // shadow-map coordinates, 0..1
flat out float vShadowAmount;
#endif
#endif

)" RF_SHADOW_AT R"(
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  // The inverse transpose of rotation times scale is the rotation times 1 / scale.
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-12))));
  vec4 world = model * vec4(aPosition, 1.0);
#ifdef OUTLINE
  world.xyz += n * aExtra.y;  // the hull around an outlined mesh
#endif
  vec3 ambient = vec3(1.0);
  vec3 diffuse = vec3(0.0);
  vec3 highlight = vec3(0.0);
  vec3 emission = vec3(0.0);
#ifdef LIT
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - world.xyz);
  float facing = dot(n, toLight);
  float gloss = aEmissionGloss.a;
  float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 8.0 + 88.0 * gloss);
  diffuse = uLightColor * max(facing, 0.0);
  highlight = uLightColor * (specular * gloss * 0.6 * step(0.0, facing));
  emission = aEmissionGloss.rgb;
  ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#endif
  float clear = 1.0;
  vec3 fog = vec3(0.0);
#ifdef FOG
  float f = clamp((distance(uCameraPosition, world.xyz) - uFog.x) / max(uFog.y - uFog.x, 0.001),
                  0.0, 1.0);
  clear = 1.0 - f;
  fog = uFogColor * f;
#endif
#ifdef SURFACE_UV
#ifdef TILES
  // Tiles laid in the world along the face's main axis, one unit a tile: a stretched
  // box keeps square tiles, and neighbouring boxes line up.
  vec3 an = abs(n);
  vec2 planar = an.y >= max(an.x, an.z) ? world.xz : (an.x >= an.z ? world.zy : world.xy);
  vUv = planar * aUvTransform.xy + aUvTransform.zw;
#else
  vUv = aUv * aUvTransform.xy + aUvTransform.zw;
#endif
  vAdded = emission * clear + fog;
#endif
#if defined(SAMPLED)
  vColor = aColor;
  vUnshadowed = ambient * clear;
  vShadowed = diffuse * clear;
  vHighlight = highlight * clear;
#elif defined(TILES)
  // The tiles shade the highlight with the colour: a joint is dull.
  vUnshadowed = aColor.rgb * ambient * clear;
  vShadowed = (aColor.rgb * diffuse + highlight) * clear;
  vAlpha = aColor.a;
#else
  vUnshadowed = (aColor.rgb * ambient + emission) * clear + fog;
  vShadowed = (aColor.rgb * diffuse + highlight) * clear;
  vAlpha = aColor.a;
#endif
#ifdef SHADOWS
  vec3 lightSpace = (uLightViewProjection * world).xyz * 0.5 + 0.5;  // orthographic: w is 1
#ifdef VERTEX_SHADOW
  vShadow = ShadowAt(uShadowMap, lightSpace, uShadowStrength * aExtra.x);
#else
  vLightSpace = lightSpace;
  vShadowAmount = uShadowStrength * aExtra.x;
#endif
#endif
  gl_Position = uViewProjection * world;
}
)";

// Built with a subset of LIT, TEXTURED, SHADOWS, FOG, NOISE, OUTLINE, VERTEX_SHADOW and
// TILES defined (VERTEX_SHADOW: the shadow is looked up per vertex, for small draws;
// TILES: a floor's tile pattern laid in world metres, worked out rather than sampled,
// as a texture fetch costs the software rasteriser more than the arithmetic): the
// software rasteriser runs both sides of a branch, so options are compiled in.
const char* kMeshFragment = R"(
#if defined(TEXTURED) || defined(NOISE)
#define SAMPLED 1  // a picture tints the light, not the highlight
#endif
#if defined(SAMPLED) || defined(TILES)
#define SURFACE_UV 1
#endif
in vec3 vUnshadowed;
in vec3 vShadowed;
#ifdef SURFACE_UV
in vec2 vUv;
in vec3 vAdded;
#endif
#ifdef SAMPLED
in vec3 vHighlight;
flat in vec4 vColor;
#else
flat in float vAlpha;
#endif
#if defined(SHADOWS) && defined(VERTEX_SHADOW)
in float vShadow;
#elif defined(SHADOWS)
in vec3 vLightSpace;
flat in float vShadowAmount;
#endif

uniform sampler2D uMainTexture;
uniform sampler2D uNoiseTexture;
uniform vec4 uNoiseTransform;  // the noise's scale and offset over the main texture's coordinates
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the shadow map, in its 0..1 coordinates

layout(location = 0) out vec4 fragColor;

)" RF_SOFT_SHADOW_AT R"(
void main() {
#if defined(SHADOWS) && defined(VERTEX_SHADOW)
  float shadow = vShadow;
#elif defined(SHADOWS)
  float shadow = SoftShadowAt(uShadowMap, vLightSpace, vShadowAmount, uShadowTexel);
#else
  float shadow = 1.0;
#endif
  vec3 tint = vec3(1.0);
#ifdef TILES
  // Tiles of two shades with soft darker joints; where a pixel spans much of a tile the
  // pattern gives way to its mean, so it does not shimmer far off.
  vec2 w = fwidth(vUv);
  float span = max(w.x, w.y);
  vec2 f = fract(vUv);
  vec2 edge = min(f, 1.0 - f);
  float joint = 1.0 - smoothstep(0.0, 0.04 + span, min(edge.x, edge.y));
  vec2 cell = floor(vUv);
  float pattern = 1.0 - 0.05 * mod(cell.x + cell.y, 2.0) - 0.13 * joint;
  tint = vec3(0.92 * mix(0.965, pattern, clamp(2.0 - 4.0 * span, 0.0, 1.0)));
#endif
#if defined(SAMPLED)
  vec4 albedo = vColor;
#ifdef TEXTURED
  albedo *= texture(uMainTexture, vUv);
#endif
#ifdef NOISE
  albedo *= texture(uNoiseTexture, vUv * uNoiseTransform.xy + uNoiseTransform.zw);
#endif
  vec3 color = albedo.rgb * tint * (vUnshadowed + vShadowed * shadow) + vHighlight * shadow + vAdded;
  float alpha = albedo.a;
#elif defined(TILES)
  vec3 color = tint * (vUnshadowed + vShadowed * shadow) + vAdded;
  float alpha = vAlpha;
#else
  vec3 color = vUnshadowed + vShadowed * shadow;
  float alpha = vAlpha;
#endif
  fragColor = vec4(color, alpha);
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

// Full-width rows over the screen; the gradient follows the view ray's height and
// is worked out at the rows' corners, so the pixels only blend two colours. The
// sun's glow needs every pixel, so SUN is built in only while it is in view.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec2 uFog;  // start, end (metres): the haze over the far ground
uniform int uRows;
out vec3 vColor;
#ifdef SUN
out vec3 vDirection;
#endif
void main() {
  const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0),
                                  vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
  vec2 corner = corners[gl_VertexID % 6];
  vec2 at = vec2(corner.x, (float(gl_VertexID / 6) + corner.y) / float(uRows));
  vec2 p = at * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec3 ray = far.xyz / far.w - uCameraPosition;
  vec3 d = normalize(ray);
  // Below the horizon the far ground, at y = 0, hazed by distance as the fog hazes the
  // floor: the floor seems to run on to the horizon.
  float away = max(uCameraPosition.y, 0.5) / max(-d.y, 1e-4);  // metres to the ground
  float haze = clamp((away - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vColor = d.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(d.y, 0.6))
                      : mix(uSkyGround, uSkyHorizon, haze);
#ifdef SUN
  vDirection = ray;  // not normalised: it is affine on screen, so it blends exactly
#endif
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vColor;
#ifdef SUN
in vec3 vDirection;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 color = vColor;
#ifdef SUN
  float s = max(dot(normalize(vDirection), uSunDirection), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float s32 = s16 * s16, s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128;
  color += uSunColor * (s256 * s128 * s16);  // s^400: a small hot disc
#endif
  fragColor = vec4(color, 1.0);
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

// Edge smoothing over the drawn scene, from the pixel and its neighbours above and
// to the right, fetched unfiltered (each filtered fetch or further tap costs the
// software rasteriser about a millisecond a frame). Where the brightness steps to
// one of them, an edge runs between, and the pixel leans towards that neighbour:
// a staircase gets a pixel of blend on one side. Flat areas stay sharp.
const char* kSmoothVertex = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
  gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

const char* kSmoothFragment = R"(
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec3 c = texelFetch(uScene, p, 0).rgb;
  vec3 n = texelFetch(uScene, ivec2(p.x, min(p.y + 1, last.y)), 0).rgb;
  vec3 e = texelFetch(uScene, ivec2(min(p.x + 1, last.x), p.y), 0).rgb;
  const vec3 kLuma = vec3(0.299, 0.587, 0.114);
  float dn = abs(dot(n - c, kLuma)), de = abs(dot(e - c, kLuma));
  vec3 across = dn >= de ? n : e;
  float k = smoothstep(0.04, 0.25, max(dn, de)) * 0.5;
  fragColor = vec4(mix(c, across, k), 1.0);
}
)";

}  // namespace

const std::vector<ShaderProgramSource>& RendererShaders() {
  static const std::vector<ShaderProgramSource> all = {
      {"mesh",
       kMeshVertex,
       kMeshFragment,
       {"LIT", "TEXTURED", "SHADOWS", "FOG", "NOISE", "OUTLINE", "VERTEX_SHADOW", "TILES"}},
      {"shadow", kShadowVertex, kShadowFragment, {}},
      {"sky", kSkyVertex, kSkyFragment, {"SUN"}},
      {"sprite", kSpriteVertex, kSpriteFragment, {}},
      {"smooth", kSmoothVertex, kSmoothFragment, {}},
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
