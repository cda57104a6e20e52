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
  if (v.baked) s += "#define BAKED 1\n";
  if (v.pixelLit) s += "#define PIXEL_LIT 1\n";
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

// What the vertex stage hands the fragment stage, declared alike on both sides. Each value
// interpolated costs a software rasteriser work at every pixel, so a part lit by no per-pixel
// light takes only what it uses.
std::string stageInterface(const std::string& io) {
  const std::string flat = "flat " + io;
  return "#ifdef PIXEL_LIT\n" + io +
         " vec4 vWorld;  // xyz the place, w the share of the surface's own colour left after the fog\n" +
         io + " vec3 vNormal;\n" + flat + " vec4 vLightPosition[PIXEL_LIGHTS];\n" + flat +
         " vec4 vLightColour[PIXEL_LIGHTS];\n" + "#ifdef ANY_LIGHT\n" + flat +
         " vec4 vLightSpot[PIXEL_LIGHTS];\n#endif\n#define FOG vWorld.w\n#else\n" + io +
         " float vFog;\n#define FOG vFog\n#endif\n" + io + " vec2 vUv;\n" + io +
         " vec3 vLight;  // light from the per-vertex lamps (and the part's glow, without a glow map)\n" +
         flat + " vec4 vBase;  // rgb the part's colour times its tint, a the share of the texture in it\n" +
         flat + " float vAlpha;\n" + flat + " vec3 vEmission;\n" + "#ifdef EMISSION_MAP\n" + flat +
         " vec3 vGlow;\n#endif\n#ifdef BAKED\n" + io +
         " vec4 vBake;  // xyz where in the baked light volume, w how much of its light falls on the face\n"
         "#endif\n";
}

}  // namespace

// Everything that differs from one draw to the next is a vertex shader uniform, handed to the
// fragment shader as flat values: a software rasteriser keeps a copy of the fragment stage's
// state for every change of it, but takes new vertex stage values almost for free. What is the
// same over a part is worked out here once.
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
#ifdef BAKED
uniform vec4 uBake[3];  // world to the volume's unit cube, row by row
#endif
)" + stageInterface("out") +
         R"(void main() {
  mat4 model = mat4(uDraw[MODEL], uDraw[MODEL + 1], uDraw[MODEL + 2], uDraw[MODEL + 3]);
  mat3 normalMatrix = mat3(uDraw[NORMAL].xyz, uDraw[NORMAL + 1].xyz, uDraw[NORMAL + 2].xyz);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalMatrix * aNormal;
  n *= inversesqrt(max(dot(n, n), 1e-12));
  vUv = aUv * uDraw[TILING].xy;
  vBase = vec4(aColour.rgb * uDraw[TINT].rgb, aColour.a);
  vAlpha = uDraw[TINT].a;
  float fog = exp(-uFogDensity * length(world.xyz - uCameraPosition));
#ifdef PIXEL_LIT
  vNormal = n;
  vWorld = vec4(world.xyz, fog);
  for (int i = 0; i < PIXEL_LIGHTS; ++i) {
    vLightPosition[i] = uDraw[LIGHT_POSITION + i];
    vLightColour[i] = uDraw[LIGHT_COLOUR + i];
#ifdef ANY_LIGHT
    vLightSpot[i] = uDraw[LIGHT_SPOT + i];
#endif
  }
#else
  vFog = fog;
#endif
#ifdef BAKED
  // The baked light falls from above: what faces up takes the most of it.
  vec4 w1 = vec4(world.xyz, 1.0);
  vBake = vec4(dot(uBake[0], w1), dot(uBake[1], w1), dot(uBake[2], w1), 0.75 + 0.25 * n.y);
#endif
  vec3 light = vec3(0.0);
  for (int i = 0; i < VERTEX_LIGHTS; ++i) {
    vec3 l = uDraw[VERTEX_LIGHT_POSITION + i].xyz - world.xyz;
    float d2 = dot(l, l) + 1e-4;
    vec4 lc = uDraw[VERTEX_LIGHT_COLOUR + i];
    float x2 = d2 * lc.w;
    float k = max(dot(n, l) * inversesqrt(d2) * 0.85 + 0.15, 0.0) * clamp(5.0 - 5.0 * x2, 0.0, 1.0) / (1.0 + 25.0 * x2);
    light += lc.rgb * k;
  }
#ifdef EMISSION_MAP
  vLight = light;
  vEmission = uDraw[EMISSION].rgb;
  vGlow = uDraw[GLOW].rgb;
#else
  // Glow lights the surface's own colour; the emission colour shows in the part's colour.
  vLight = light + uDraw[GLOW].rgb;
  vEmission = uDraw[EMISSION].rgb * aColour.rgb;
#endif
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
#ifdef BAKED
uniform sampler2D uLightVolume;  // the layers side by side
uniform vec3 uBakeColour[3];  // each lamp group's live colour, times the scale the bake is stored at
uniform vec3 uBakeLayers;     // x layers, y 1 / layers, z half a cell of a layer (in the layer's widths)
#endif
uniform vec3 uAmbient;
uniform vec3 uFogColour;
uniform vec4 uScreen;        // xy 1 / framebuffer size, z vignette strength, w the player's brightness
out vec4 fragColour;

void main() {
  vec4 texel = texture(uMainTex, vUv);
  vec3 base = vBase.rgb * mix(vec3(1.0), texel.rgb, vBase.a);
  float alpha = mix(1.0, texel.a, vBase.a) * vAlpha;
  vec3 albedo = base * base;
#ifdef BAKED
  // The lamps' baked light, group by group, in their live colours; corners and the undersides
  // of things get less of it, and less of the ambient light.
  // The nearest layer only: a plain picture read costs a software rasteriser far less than a
  // volume's, and floors and ceilings lie on a layer.
  float layer = floor(clamp(vBake.z * uBakeLayers.x, 0.5, uBakeLayers.x - 0.5));
  float across = clamp(vBake.x, uBakeLayers.z, 1.0 - uBakeLayers.z);
  vec4 bake = texture(uLightVolume, vec2((across + layer) * uBakeLayers.y, vBake.y));
  vec3 lamps = (bake.r * bake.r) * uBakeColour[0] + (bake.g * bake.g) * uBakeColour[1] +
               (bake.b * bake.b) * uBakeColour[2];
  vec3 light = uAmbient * bake.a + vLight + lamps * (vBake.w * (0.4 + 0.6 * bake.a));
#else
  vec3 light = uAmbient + vLight;
#endif
#ifdef PIXEL_LIT
  vec3 n = vNormal;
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
#endif
  vec3 colour = albedo * light;
#ifdef EMISSION_MAP
  vec3 glow = texture(uEmissionMap, vUv).rgb * vBase.rgb;
  colour += glow * glow * (vEmission + vGlow);
#else
  colour += vEmission;
#endif
  colour = mix(uFogColour, colour, FOG);
  // Soft shoulder instead of a hard clip, then back from squared light, a cold grade.
  colour = colour / (1.0 + 0.25 * colour);
  vec3 graded = sqrt(colour) * vec3(0.93, 1.0, 0.97) + vec3(0.0, 0.004, 0.008);
  vec2 q = gl_FragCoord.xy * uScreen.xy - 0.5;
  graded *= (1.0 - uScreen.z * dot(q, q)) * uScreen.w;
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

// Smooth between the view's pixels, then the difference from the four neighbours added back:
// edges and fine detail (lamp strips, lettering) stay crisp where a plain stretch blurs them.
std::string sharpScaleUpFragmentSource() {
  return R"(#version 300 es
precision highp float;
in highp vec2 vUv;
uniform highp sampler2D uTexture;
uniform vec2 uTexel;  // one pixel of the view, in texture coordinates
out vec4 fragColour;
void main() {
  vec3 c = texture(uTexture, vUv).rgb;
  vec3 around = texture(uTexture, vUv + vec2(uTexel.x, 0.0)).rgb + texture(uTexture, vUv - vec2(uTexel.x, 0.0)).rgb +
                texture(uTexture, vUv + vec2(0.0, uTexel.y)).rgb + texture(uTexture, vUv - vec2(0.0, uTexel.y)).rgb;
  fragColour = vec4(clamp(c + 0.5 * (c - 0.25 * around), 0.0, 1.0), 1.0);
}
)";
}

}  // namespace ow::gl
