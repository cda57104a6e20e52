#include "platform/render/gl/Shaders.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace ow::gl {

namespace {

// What the driver said about a shader or a program that failed.
template <class GetParameter, class GetLog>
std::string infoLog(GLuint id, GetParameter getParameter, GetLog getLog) {
  GLint len = 0;
  getParameter(id, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
  getLog(id, len, nullptr, log.data());
  return log.data();
}

GLuint compile(GLenum type, const std::string& source, const char* label) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    throw std::runtime_error(std::string("the ") + label +
                             (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return s;
}

}  // namespace

GLuint buildProgram(const std::string& vs, const std::string& fs, const char* label) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, label);
  GLuint f = 0;
  try {
    f = compile(GL_FRAGMENT_SHADER, fs, label);
  } catch (...) {
    glDeleteShader(v);
    throw;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glBindAttribLocation(p, 0, "aPosition");
  glBindAttribLocation(p, 1, "aNormal");
  glBindAttribLocation(p, 2, "aUv");
  glBindAttribLocation(p, 3, "aColour");
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(p, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(p);
    throw std::runtime_error(std::string("the ") + label + " program does not link: " + log);
  }
  return p;
}

namespace {

std::string variantDefines(const SceneVariant& v) {
  std::string s = "#define PIXEL_LIGHTS " + std::to_string(kPixelLights) + "\n#define VERTEX_LIGHTS " +
                  std::to_string(kVertexLights) + "\n";
  if (v.emissionMap) s += "#define EMISSION_MAP 1\n";
  if (v.anyLight) s += "#define ANY_LIGHT 1\n";
  const std::pair<const char*, int> slots[] = {
      {"MODEL", DrawSlots::kModel},
      {"NORMAL", DrawSlots::kNormal},
      {"TILING", DrawSlots::kTiling},
      {"TINT", DrawSlots::kTint},
      {"EMISSION", DrawSlots::kEmission},
      {"GLOW", DrawSlots::kGlow},
      {"LIGHT_POSITION", DrawSlots::kLightPosition},
      {"LIGHT_COLOUR", DrawSlots::kLightColour},
      {"LIGHT_SPOT", DrawSlots::kLightSpot},
      {"VERTEX_LIGHT_POSITION", DrawSlots::kVertexLightPosition},
      {"VERTEX_LIGHT_COLOUR", DrawSlots::kVertexLightColour},
      {"DRAW_VECTORS", DrawSlots::kCount},
  };
  for (const auto& [name, slot] : slots)
    s += std::string("#define ") + name + " " + std::to_string(slot) + "\n";
  return s;
}

// What the vertex stage hands the fragment stage, declared alike on both sides.
std::string stageInterface(const std::string& io) {
  const std::string flat = "flat " + io;
  return io +
         " vec4 vWorld;  // xyz the place, w the share of the surface's own colour left after the fog\n" +
         io + " vec3 vNormal;\n" + io + " vec2 vUv;\n" + io +
         " vec3 vLight;  // light from the per-vertex lamps\n" + flat +
         " vec4 vColour;  // one colour per part, so the same at a triangle's corners\n" + flat +
         " vec4 vTint;\n" + flat + " vec3 vEmission;\n" + flat + " vec3 vGlow;\n" + flat +
         " vec4 vLightPosition[PIXEL_LIGHTS];\n" + flat + " vec4 vLightColour[PIXEL_LIGHTS];\n" +
         "#ifdef ANY_LIGHT\n" + flat + " vec4 vLightSpot[PIXEL_LIGHTS];\n#endif\n";
}

}  // namespace

// Everything that differs from one draw to the next is a vertex shader uniform, handed to the
// fragment shader as flat values: a software rasteriser keeps a copy of the fragment stage's
// state for every change of it, but takes new vertex stage values almost for free.
// Fog is worked out per vertex: large surfaces are drawn in parts of a few metres, over which
// the exponential is close enough to a straight line.
std::string sceneVertexSource(const SceneVariant& v) {
  return "#version 300 es\n" + variantDefines(v) + R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uFogDensity;  // per metre
uniform vec4 uDraw[DRAW_VECTORS];
)" + stageInterface("out") +
         R"(void main() {
  mat4 model = mat4(uDraw[MODEL], uDraw[MODEL + 1], uDraw[MODEL + 2], uDraw[MODEL + 3]);
  mat3 normalMatrix = mat3(uDraw[NORMAL].xyz, uDraw[NORMAL + 1].xyz, uDraw[NORMAL + 2].xyz);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalMatrix * aNormal;
  n *= inversesqrt(max(dot(n, n), 1e-12));
  vNormal = n;
  vUv = aUv * uDraw[TILING].xy;
  vColour = aColour;
  vTint = uDraw[TINT];
  vEmission = uDraw[EMISSION].rgb;
  vGlow = uDraw[GLOW].rgb;
  for (int i = 0; i < PIXEL_LIGHTS; ++i) {
    vLightPosition[i] = uDraw[LIGHT_POSITION + i];
    vLightColour[i] = uDraw[LIGHT_COLOUR + i];
#ifdef ANY_LIGHT
    vLightSpot[i] = uDraw[LIGHT_SPOT + i];
#endif
  }
  vWorld = vec4(world.xyz, exp(-uFogDensity * length(world.xyz - uCameraPosition)));
  vec3 light = vec3(0.0);
  for (int i = 0; i < VERTEX_LIGHTS; ++i) {
    vec3 l = uDraw[VERTEX_LIGHT_POSITION + i].xyz - world.xyz;
    float d2 = dot(l, l) + 1e-4;
    vec4 lc = uDraw[VERTEX_LIGHT_COLOUR + i];
    float x2 = d2 * lc.w;
    float k = max(dot(n, l) * inversesqrt(d2) * 0.85 + 0.15, 0.0) * clamp(5.0 - 5.0 * x2, 0.0, 1.0) / (1.0 + 25.0 * x2);
    light += lc.rgb * k;
  }
  vLight = light;
  gl_Position = uViewProjection * world;
}
)";
}

// Lighting runs on squared colours (a cheap stand-in for linear light) and goes back with a
// square root; the grade and the vignette are folded in here so there is only one pass. Its
// uniforms change only once a frame.
std::string sceneFragmentSource(const SceneVariant& v) {
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + variantDefines(v) + R"(
)" + stageInterface("in") +
         R"(uniform sampler2D uMainTex;
#ifdef EMISSION_MAP
uniform sampler2D uEmissionMap;
#endif
uniform vec3 uAmbient;
uniform vec3 uFogColour;
uniform vec4 uScreen;        // xy 1 / framebuffer size, z vignette strength
out vec4 fragColour;

void main() {
  vec4 texel = texture(uMainTex, vUv);
  vec3 base = vColour.rgb * mix(vec3(1.0), texel.rgb, vColour.a) * vTint.rgb;
  float alpha = mix(1.0, texel.a, vColour.a) * vTint.a;
  vec3 albedo = base * base;
  vec3 n = vNormal;
  vec3 light = uAmbient + vLight;
  for (int i = 0; i < PIXEL_LIGHTS; ++i) {
    vec4 lp = vLightPosition[i];
    vec4 lc = vLightColour[i];
#ifdef ANY_LIGHT
    vec3 l = lp.xyz - vWorld.xyz * lp.w;
#else
    vec3 l = lp.xyz - vWorld.xyz;
#endif
    float d2 = dot(l, l) + 1e-4;
    float x2 = d2 * lc.w;
    // Falls off like a lamp's light and fades out over the last stretch of its range; a little
    // wrap keeps surfaces edge-on to a lamp from going pitch black.
    float fade = clamp(5.0 - 5.0 * x2, 0.0, 1.0);
    float k = max(dot(n, l) * inversesqrt(d2) * 0.85 + 0.15, 0.0) * fade / (1.0 + 25.0 * x2);
#ifdef ANY_LIGHT
    vec4 spot = vLightSpot[i];
    k *= clamp((dot(l, spot.xyz) * -inversesqrt(d2) - spot.w) * 8.0, 0.0, 1.0);
#endif
    light += lc.rgb * k;
  }
  vec3 colour = albedo * light;
#ifdef EMISSION_MAP
  vec3 glow = texture(uEmissionMap, vUv).rgb * vTint.rgb * vColour.rgb;
  colour += glow * glow * (vEmission + vGlow);
#else
  colour += vEmission * vColour.rgb + albedo * vGlow;
#endif
  colour = mix(uFogColour, colour, vWorld.w);
  // Soft shoulder instead of a hard clip, then back from squared light, a cold grade.
  colour = colour / (1.0 + 0.25 * colour);
  vec3 graded = sqrt(colour) * vec3(0.93, 1.0, 0.97) + vec3(0.0, 0.004, 0.008);
  vec2 q = gl_FragCoord.xy * uScreen.xy - 0.5;
  graded *= 1.0 - uScreen.z * dot(q, q);
  fragColour = vec4(graded, alpha);
}
)";
}

// The viewport as a strip of two triangles: a software rasteriser sees the rectangle they make
// and fills it row by row with no diagonal seam, straight from the texture when nothing but the
// texture is read.
std::string fullscreenVertexSource() {
  return R"(#version 300 es
out highp vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

namespace {

// The texture, times a colour when `tinted`. Without it the pass is nothing but the texture read,
// which a software rasteriser spots as a plain copy and runs far faster; at lower precision it
// would convert every texel and no longer see the copy.
std::string fullscreenFragmentSource(bool tinted) {
  return std::string(R"(#version 300 es
precision highp float;
in highp vec2 vUv;
uniform highp sampler2D uTexture;
)") + (tinted ? "uniform vec4 uColour;\n" : "") +
         "out vec4 fragColour;\nvoid main() { fragColour = texture(uTexture, vUv)" +
         (tinted ? " * uColour" : "") + "; }\n";
}

}  // namespace

std::string overlayFragmentSource() { return fullscreenFragmentSource(true); }
std::string scaleUpFragmentSource() { return fullscreenFragmentSource(false); }

}  // namespace ow::gl
