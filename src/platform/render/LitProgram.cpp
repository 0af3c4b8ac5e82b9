/*
 * Holds the GLSL source of the level shader and builds one of its two variants per LitProgram.
 * Both stages open with the same generated header, whose HIGH_QUALITY value picks the code by
 * preprocessor, so a variant is fixed when the program is compiled. The vertex stage works out
 * albedo, ambient and direct light and passes them on interpolated; the fragment stage scales the
 * direct part by the shadow, then applies the light effect and emission. Uniform locations are
 * looked up once in the constructor and read through U() afterwards.
 */
#include "platform/render/LitProgram.h"

#include <string>

namespace tw {

namespace {
// Lit per vertex: every face is flat (its vertices carry the face normal), so per-vertex light is per-face
// light with the view's change across the face, and the software renderer's fragments stay cheap. A
// fragment adds only the shadow, which takes away the key light's share.
// At low quality, the light of the flat look: a half-Lambert key light so that no face goes black, plus
// a little sky from above (brightness about half to full), no shadow and no highlight.
const char* kVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform vec4 u_Color;
uniform vec4 u_Accent;
uniform vec4 u_Level;
uniform vec4 u_Region;
uniform vec3 u_LightDir;
uniform vec3 u_Eye;
uniform float u_Metallic;
uniform float u_Smoothness;
uniform mat4 u_ShadowMatrix;
uniform float u_NormalOffset;
out vec3 v_Albedo;
out vec3 v_Ambient;
out vec3 v_Direct;
out vec3 v_ShadowPos;

// A studio sky: bright above, a window towards the key light, a dark floor. What metals reflect.
vec3 Sky(vec3 r) {
    vec3 env = mix(vec3(0.22, 0.20, 0.18), vec3(0.95, 0.97, 1.0), smoothstep(-0.7, 0.7, r.y));
    float window = max(dot(r, u_LightDir), 0.0);
    window *= window;
    window *= window;
    return env + vec3(1.2) * (window * window);
}

void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    gl_Position = u_ViewProj * world;
    float total = max(u_Region.r + u_Region.g + u_Region.b, 1e-4);
    vec3 albedo = (u_Region.r * u_Color.rgb + u_Region.g * u_Accent.rgb + u_Region.b * u_Level.rgb) / total;
    v_Albedo = albedo;
    vec3 n = normalize(u_NormalMatrix * a_Normal);
#if HIGH_QUALITY == 0
    float flatWrap = dot(n, u_LightDir) * 0.5 + 0.5;
    v_Ambient = albedo * (0.5 + 0.38 * flatWrap * flatWrap + 0.12 * (n.y * 0.5 + 0.5));
    v_Direct = vec3(0.0);
    v_ShadowPos = vec3(0.0);
    return;
#endif
    vec3 v = normalize(u_Eye - world.xyz);
    float metal = clamp(u_Metallic, 0.0, 1.0);
    float gloss = clamp(u_Smoothness, 0.0, 1.0);
    // Brightness stays where the flat look had it (about half to full), so the level colours read the same.
    float wrap = dot(n, u_LightDir) * 0.5 + 0.5;
    float sky = n.y * 0.5 + 0.5;
    float diffuseWeight = 1.0 - 0.55 * metal;
    vec3 f0 = mix(vec3(0.04), albedo, metal);
    float nv = max(dot(n, v), 0.0);
    float edge = 1.0 - nv;
    float edge2 = edge * edge;
    vec3 fresnel = f0 + (1.0 - f0) * (edge2 * edge2 * edge * gloss);
    vec3 reflected = fresnel * Sky(reflect(-v, n)) * (0.2 + 0.5 * gloss);
    // Broad lobes: the faces are flat, so a tight one would miss almost every facet.
    vec3 h = normalize(u_LightDir + v);
    float power = exp2(2.0 + 5.0 * gloss);
    float highlight = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 24.0;
    vec3 highlightTint = mix(vec3(0.3), albedo * 1.2, metal);
    v_Ambient = albedo * (0.42 + 0.12 * sky) * diffuseWeight + reflected * 0.45;
    v_Direct = albedo * (0.46 * wrap * wrap) * diffuseWeight + reflected * 0.55 + highlightTint * highlight * gloss;
    v_ShadowPos = (u_ShadowMatrix * vec4(world.xyz + n * u_NormalOffset, 1.0)).xyz;
}
)";

// Shadow() gives the share of direct light that arrives: 1 outside the shadow map, and 0.75 when
// three of the four taps are lit. The low-quality variant may return 0 because its v_Direct is
// zero anyway. With u_Lit at 0, amount is 0 and no shadow is looked up. Emission pulls the colour
// back to the plain albedo and adds a quarter: glow 1 gives 1.25 times the albedo, glow 0.5 gives
// halfway between lit and plain plus 0.125 of the albedo.
const char* kFragment = R"(
in vec3 v_Albedo;
in vec3 v_Ambient;
in vec3 v_Direct;
in vec3 v_ShadowPos;
uniform float u_LightEffect;
uniform int u_Lit;
uniform float u_Alpha;
uniform int u_Blended;
uniform float u_Emission;
uniform int u_Shadows;
uniform sampler2DShadow u_ShadowMap;
uniform vec2 u_ShadowTexel;
layout(location = 0, index = 0) out vec4 o_Color;
layout(location = 0, index = 1) out vec4 o_Glow;

float Shadow() {
#if HIGH_QUALITY == 0
    return 0.0;
#endif
    vec3 p = v_ShadowPos;
    if (u_Shadows == 0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four filtered taps a texel apart: each is itself a 2 x 2 comparison, so the edge is 3 texels soft.
    vec2 d = u_ShadowTexel;
    return 0.25 * (texture(u_ShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z))
                 + texture(u_ShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z))
                 + texture(u_ShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z))
                 + texture(u_ShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
}

void main() {
    vec3 albedo = v_Albedo;
    float glow = clamp(u_Emission, 0.0, 1.0);
    float amount = u_Lit != 0 ? clamp(u_LightEffect, 0.0, 1.0) : 0.0;
    vec3 color = albedo;
    if (amount > 0.0) color = mix(albedo, v_Ambient + v_Direct * Shadow(), amount);
    // Its own light: the palette colour at full strength whatever the key light does, a little over.
    color = mix(color, albedo, glow) + albedo * glow * 0.25;
    o_Color = vec4(color, u_Blended != 0 ? u_Alpha : glow);
    o_Glow = vec4(glow);
}
)";
}  // namespace

// Both variants peak at the same diffuse level. For a non-metal face pointing straight up at an
// overhead light, the high one gives 0.42 + 0.12 + 0.46 = 1.0 of the albedo before reflection and
// highlight, the low one 0.5 + 0.38 + 0.12 = 1.0. Change these weights together or the variants
// drift apart in brightness.
LitProgram::LitProgram(bool highQuality) {
    // GLSL wants #version ahead of all other code, so this goes in front of both sources. It has
    // no newline at its end: the one that opens each raw string ends the #define line. Without it
    // the first declaration would become part of the macro.
    const std::string header =
        std::string("#version 330 core\n#define HIGH_QUALITY ") + (highQuality ? "1" : "0");
    // The joined sources are temporaries that live until the end of this statement, so the c_str()
    // pointers are valid only during the GlProgram constructor.
    program_ = std::make_unique<GlProgram>(highQuality ? "lit" : "lit (low quality)",
                                           (header + kVertex).c_str(), (header + kFragment).c_str());
    const GlProgram& p = *program_;
    // Filled by position, so this list must keep the member order of Uniforms. All members are
    // int, so a swapped pair would still compile and then set the wrong uniform. A GLSL compiler
    // may drop uniforms that a variant does not use, such as the shadow ones at low quality.
    u_ = {p.Uniform("u_ViewProj"),     p.Uniform("u_Model"),       p.Uniform("u_NormalMatrix"),
          p.Uniform("u_Color"),        p.Uniform("u_Accent"),      p.Uniform("u_Level"),
          p.Uniform("u_Region"),       p.Uniform("u_LightEffect"), p.Uniform("u_Lit"),
          p.Uniform("u_Alpha"),        p.Uniform("u_Blended"),     p.Uniform("u_LightDir"),
          p.Uniform("u_Eye"),          p.Uniform("u_Metallic"),    p.Uniform("u_Smoothness"),
          p.Uniform("u_Emission"),     p.Uniform("u_Shadows"),     p.Uniform("u_ShadowMap"),
          p.Uniform("u_ShadowMatrix"), p.Uniform("u_ShadowTexel"), p.Uniform("u_NormalOffset")};
}

}  // namespace tw
