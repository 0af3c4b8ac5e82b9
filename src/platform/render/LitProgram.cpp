#include "platform/render/LitProgram.h"

namespace tw {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
out vec3 v_Normal;
out vec3 v_World;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_Normal = u_NormalMatrix * a_Normal;
    v_World = world.xyz;
    gl_Position = u_ViewProj * world;
}
)";

// Brightness stays where the flat look had it (about half to full), so the level colours read the same;
// the key light's share is what a shadow takes away. Metals trade diffuse light for a reflected studio
// sky (a bright window towards the key light over a dark floor), tinted by their colour.
const char* kFragment = R"(#version 330 core
in vec3 v_Normal;
in vec3 v_World;
uniform vec4 u_Color;
uniform vec4 u_Accent;
uniform vec4 u_Level;
uniform vec4 u_Region;
uniform float u_LightEffect;
uniform int u_Lit;
uniform float u_Alpha;
uniform int u_Blended;
uniform vec3 u_LightDir;
uniform vec3 u_Eye;
uniform float u_Metallic;
uniform float u_Smoothness;
uniform float u_Emission;
uniform int u_Shadows;
uniform sampler2DShadow u_ShadowMap;
uniform mat4 u_ShadowMatrix;
uniform vec2 u_ShadowTexel;
uniform float u_NormalOffset;
layout(location = 0, index = 0) out vec4 o_Color;
layout(location = 0, index = 1) out vec4 o_Glow;

vec3 Sky(vec3 r) {
    vec3 floorColor = vec3(0.22, 0.20, 0.18);
    vec3 skyColor = vec3(0.95, 0.97, 1.0);
    vec3 env = mix(floorColor, skyColor, smoothstep(-0.7, 0.7, r.y));
    float window = pow(max(dot(r, u_LightDir), 0.0), 8.0);
    return env + vec3(1.2) * window;
}

float Shadow(vec3 n) {
    if (u_Shadows == 0) return 1.0;
    vec4 p = u_ShadowMatrix * vec4(v_World + n * u_NormalOffset, 1.0);
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Nine filtered taps 1.5 texels apart: a soft edge about five texels wide.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(u_ShadowMap, vec3(p.xy + vec2(x, y) * u_ShadowTexel * 1.5, p.z));
    return sum / 9.0;
}

void main() {
    float total = max(u_Region.r + u_Region.g + u_Region.b, 1e-4);
    vec3 albedo = (u_Region.r * u_Color.rgb + u_Region.g * u_Accent.rgb + u_Region.b * u_Level.rgb) / total;
    float glow = clamp(u_Emission, 0.0, 1.0);
    vec3 color = albedo;
    float amount = u_Lit != 0 ? clamp(u_LightEffect, 0.0, 1.0) : 0.0;
    if (amount > 0.0) {
        vec3 n = normalize(v_Normal);
        vec3 v = normalize(u_Eye - v_World);
        float shadow = Shadow(n);
        float wrap = dot(n, u_LightDir) * 0.5 + 0.5;
        float sky = n.y * 0.5 + 0.5;
        float metal = clamp(u_Metallic, 0.0, 1.0);
        float gloss = clamp(u_Smoothness, 0.0, 1.0);
        float diffuse = 0.42 + 0.12 * sky + 0.46 * wrap * wrap * shadow;
        vec3 f0 = mix(vec3(0.04), albedo, metal);
        float nv = max(dot(n, v), 0.0);
        vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - nv, 5.0) * gloss;
        vec3 h = normalize(u_LightDir + v);
        // Broad lobes: the faces are flat, so a tight one would miss almost every facet.
        float power = exp2(2.0 + 5.0 * gloss);
        float highlight = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 24.0;
        vec3 highlightTint = mix(vec3(0.3), albedo * 1.2, metal);
        vec3 reflected = Sky(reflect(-v, n)) * mix(0.45, 1.0, shadow);
        vec3 lit = albedo * diffuse * (1.0 - 0.55 * metal)
                 + fresnel * reflected * (0.2 + 0.5 * gloss)
                 + highlightTint * highlight * shadow * gloss;
        color = mix(albedo, lit, amount);
    }
    // Its own light: the palette colour at full strength whatever the key light does, a little over.
    color = mix(color, albedo, glow) + albedo * glow * 0.25;
    o_Color = vec4(color, u_Blended != 0 ? u_Alpha : glow);
    o_Glow = vec4(glow);
}
)";
}  // namespace

LitProgram::LitProgram() {
    program_ = std::make_unique<GlProgram>("lit", kVertex, kFragment);
    const GlProgram& p = *program_;
    u_ = {p.Uniform("u_ViewProj"),   p.Uniform("u_Model"),        p.Uniform("u_NormalMatrix"),
          p.Uniform("u_Color"),      p.Uniform("u_Accent"),       p.Uniform("u_Level"),
          p.Uniform("u_Region"),     p.Uniform("u_LightEffect"),  p.Uniform("u_Lit"),
          p.Uniform("u_Alpha"),      p.Uniform("u_Blended"),      p.Uniform("u_LightDir"),
          p.Uniform("u_Eye"),        p.Uniform("u_Metallic"),     p.Uniform("u_Smoothness"),
          p.Uniform("u_Emission"),   p.Uniform("u_Shadows"),      p.Uniform("u_ShadowMap"),
          p.Uniform("u_ShadowMatrix"), p.Uniform("u_ShadowTexel"), p.Uniform("u_NormalOffset")};
}

}  // namespace tw
