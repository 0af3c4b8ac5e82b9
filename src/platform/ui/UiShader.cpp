/*
 * Holds the GLSL for both stages of the UI program as string literals, which live as long as the
 * process, so callers free nothing. The vertex stage only projects and passes values on; the
 * fragment stage chooses by shape kind between glyph coverage from the atlas, a texture, and a
 * signed distance turned into coverage, then cuts away the unfilled part and discards what is
 * fully transparent. Attribute locations, uniform names and the meaning of the shape and extra
 * values are shared with UiRenderer and with whoever fills UiMesh, so a change here needs the same
 * change there.
 */
#include "platform/ui/UiShader.h"

namespace tw {

// The only transform is u_ViewProj: node matrices are handed to the renderers' Populate while the
// mesh is built, so quads from many nodes can share one draw call. Uv, local point and colour are
// interpolated, which is how a colour per corner becomes a gradient and how each pixel learns its
// place in the element. Shape and extra are flat, since they carry kinds, flags and sizes that are
// equal at all four corners and must arrive unblended.
const char* UiShader::Vertex() {
    // Locations 0 to 5 match the indices the UiRenderer constructor gives to
    // glVertexAttribPointer; swapping two here without swapping them there would feed the wrong
    // data and raise no error. Colour is declared vec4 although the buffer holds four bytes,
    // because the attribute is normalised to 0..1 on the way in. The position has three
    // components, and the fourth is set to 1 so that the translation in the matrix applies.
    return R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec2 a_Local;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Shape;
layout(location = 5) in vec4 a_Extra;
uniform mat4 u_ViewProj;
out vec2 v_Uv;
out vec2 v_Local;
out vec4 v_Color;
flat out vec4 v_Shape;
flat out vec4 v_Extra;
void main() {
    v_Uv = a_Uv;
    v_Local = a_Local;
    v_Color = a_Color;
    v_Shape = a_Shape;
    v_Extra = a_Extra;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";
}

// Shapes are signed distances (negative inside) in the element's units; icons are drawn in a square of
// side 2 (-1..1) fitted into the rectangle. Edges are smoothed over one pixel by fwidth.
const char* UiShader::Fragment() {
    // Kinds are rounded by adding 0.5 before the cast. Coverage is 0.5 on an edge, 0.75 a quarter
    // pixel inside and 0 from half a pixel outside; the 1e-5 floor prevents division by zero. Ring
    // with radius 50 and parameter 0.2 has width 10, so it covers 40 to 50. Icons divide by the
    // smaller half size and scale the distance back; unlisted icon numbers draw the heart. Fill 1
    // with half width 50 and amount 0.3 keeps x up to -20. Fill 3 runs clockwise from the top when
    // flag 1 is set, otherwise counter-clockwise.
    return R"(#version 330 core
in vec2 v_Uv;
in vec2 v_Local;
in vec4 v_Color;
flat in vec4 v_Shape;
flat in vec4 v_Extra;
uniform sampler2D u_Texture;
uniform sampler2D u_Atlas;
out vec4 o_Color;

const float PI = 3.14159265;

float sdBox(vec2 p, vec2 b) { vec2 d = abs(p) - b; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }
float sdRoundBox(vec2 p, vec2 b, float r) { r = min(r, min(b.x, b.y)); return sdBox(p, b - r) - r; }
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdLine(vec2 p, vec2 a, vec2 b, float w) { return sdSegment(p, a, b) - w; }
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
// A star of n points between radius r and r * inner, one point straight up.
float sdStar(vec2 p, float r, float n, float inner) {
    float sector = PI / n;
    float a = atan(p.x, p.y);
    a = mod(a + sector, 2.0 * sector) - sector;
    vec2 q = length(p) * vec2(sin(abs(a)), cos(a));
    vec2 tip = vec2(0.0, r), valley = r * inner * vec2(sin(sector), cos(sector));
    vec2 e = valley - tip, w = q - tip;
    float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    float d = length(w - e * h);
    return (e.x * w.y - e.y * w.x) < 0.0 ? -d : d;
}
float sdArc(vec2 p, float r, float w, float from, float to) {
    float a = atan(p.y, p.x);
    if (a < from) a += 2.0 * PI;
    float ring = abs(length(p) - r) - w;
    if (a >= from && a <= to) return ring;
    vec2 e0 = r * vec2(cos(from), sin(from)), e1 = r * vec2(cos(to), sin(to));
    return min(length(p - e0), length(p - e1)) - w;
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    p.y += 0.5;
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)),
                    dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}

// A speaker with two sound waves.
float Speaker(vec2 p) {
    float box = sdBox(p - vec2(-0.45, 0.0), vec2(0.14, 0.2));
    float cone = sdTriangle(p, vec2(-0.35, 0.0), vec2(0.08, 0.55), vec2(0.08, -0.55));
    float w1 = sdArc(p - vec2(0.05, 0.0), 0.3, 0.06, -0.8, 0.8);
    float w2 = sdArc(p - vec2(0.05, 0.0), 0.58, 0.06, -0.8, 0.8);
    return min(min(box, cone), min(w1, w2));
}

float Icon(int icon, vec2 p) {
    float t = 0.11;  // stroke half-width
    if (icon == 0) return sdTriangle(p, vec2(-0.45, -0.62), vec2(0.65, 0.0), vec2(-0.45, 0.62)) - 0.04;
    if (icon == 1) return min(sdRoundBox(p - vec2(-0.3, 0.0), vec2(0.16, 0.6), 0.05), sdRoundBox(p - vec2(0.3, 0.0), vec2(0.16, 0.6), 0.05));
    if (icon == 2) return min(sdLine(p, vec2(-0.6, 0.0), vec2(0.62, 0.0), t),
                              min(sdLine(p, vec2(-0.6, 0.0), vec2(-0.12, 0.48), t), sdLine(p, vec2(-0.6, 0.0), vec2(-0.12, -0.48), t)));
    if (icon == 3) return min(sdLine(p, vec2(0.25, 0.6), vec2(-0.3, 0.0), t + 0.02), sdLine(p, vec2(-0.3, 0.0), vec2(0.25, -0.6), t + 0.02));
    if (icon == 4) return min(sdLine(p, vec2(-0.25, 0.6), vec2(0.3, 0.0), t + 0.02), sdLine(p, vec2(0.3, 0.0), vec2(-0.25, -0.6), t + 0.02));
    if (icon == 5) return min(sdLine(p, vec2(-0.55, -0.55), vec2(0.55, 0.55), t), sdLine(p, vec2(-0.55, 0.55), vec2(0.55, -0.55), t));
    if (icon == 6) return min(sdLine(p, vec2(-0.6, 0.0), vec2(-0.15, -0.45), t), sdLine(p, vec2(-0.15, -0.45), vec2(0.65, 0.5), t));
    if (icon == 7) return min(sdLine(p, vec2(-0.6, 0.0), vec2(0.6, 0.0), t), sdLine(p, vec2(0.0, -0.6), vec2(0.0, 0.6), t));
    if (icon == 8) return sdLine(p, vec2(-0.6, 0.0), vec2(0.6, 0.0), t);
    if (icon == 9) {  // gear: a toothed disc with a hole
        float a = atan(p.y, p.x);
        float teeth = smoothstep(-0.25, 0.25, cos(a * 8.0));
        float body = length(p) - (0.58 + 0.2 * teeth);
        return max(body, -(length(p) - 0.24));
    }
    if (icon == 10) {  // a quaver
        float head = length((p - vec2(-0.22, -0.45)) * vec2(1.0, 1.3)) - 0.24;
        float stem = sdLine(p, vec2(-0.02, -0.45), vec2(-0.02, 0.62), 0.07);
        float flag = sdLine(p, vec2(-0.02, 0.62), vec2(0.42, 0.3), 0.08);
        return min(head, min(stem, flag));
    }
    if (icon == 11) return Speaker(p * 0.78 - vec2(0.08, 0.0)) / 0.78;  // enlarged and centred
    if (icon == 12) {  // a phone buzzing
        float phone = abs(sdRoundBox(p, vec2(0.26, 0.5), 0.08)) - 0.06;
        float l = min(sdLine(p, vec2(-0.55, 0.3), vec2(-0.45, 0.1), 0.05), sdLine(p, vec2(-0.45, 0.1), vec2(-0.55, -0.1), 0.05));
        l = min(l, sdLine(p, vec2(-0.55, -0.1), vec2(-0.45, -0.3), 0.05));
        float r = min(sdLine(p, vec2(0.55, 0.3), vec2(0.45, 0.1), 0.05), sdLine(p, vec2(0.45, 0.1), vec2(0.55, -0.1), 0.05));
        r = min(r, sdLine(p, vec2(0.55, -0.1), vec2(0.45, -0.3), 0.05));
        return min(phone, min(l, r));
    }
    if (icon == 13) {  // replay: an open circle with an arrow head
        float arc = sdArc(p, 0.5, 0.1, 0.9, 2.0 * PI);
        float head = sdTriangle(p, vec2(0.05, 0.6), vec2(0.48, 0.95), vec2(0.55, 0.28));
        return min(arc, head);
    }
    if (icon == 14) {  // home
        float roof = sdTriangle(p, vec2(-0.75, 0.05), vec2(0.0, 0.72), vec2(0.75, 0.05));
        float body = sdBox(p - vec2(0.0, -0.3), vec2(0.45, 0.36));
        float door = sdBox(p - vec2(0.0, -0.42), vec2(0.13, 0.24));
        return max(min(roof, body), -door);
    }
    if (icon == 15) {  // info
        float ring = abs(length(p) - 0.78) - 0.08;
        float spot = length(p - vec2(0.0, 0.38)) - 0.11;
        float stem = sdLine(p, vec2(0.0, -0.42), vec2(0.0, 0.05), 0.1);
        return min(ring, min(spot, stem));
    }
    if (icon == 16) {  // lock
        float body = sdRoundBox(p - vec2(0.0, -0.25), vec2(0.48, 0.38), 0.08);
        float shackle = sdArc(p - vec2(0.0, 0.13), 0.3, 0.08, 0.0, PI);
        shackle = min(shackle, min(sdBox(p - vec2(-0.3, 0.1), vec2(0.08, 0.06)), sdBox(p - vec2(0.3, 0.1), vec2(0.08, 0.06))));
        return min(body, shackle);
    }
    if (icon == 17) {  // trophy
        float cup = max(sdBox(p - vec2(0.0, 0.35), vec2(0.42, 0.32)), length(p - vec2(0.0, 0.45)) - 0.55);
        float handles = min(sdArc(p - vec2(-0.42, 0.35), 0.16, 0.05, PI * 0.5, PI * 1.5), sdArc(p - vec2(0.42, 0.35), 0.16, 0.05, -PI * 0.5, PI * 0.5));
        float stem = sdBox(p - vec2(0.0, -0.2), vec2(0.08, 0.25));
        float base = sdRoundBox(p - vec2(0.0, -0.55), vec2(0.36, 0.1), 0.04);
        return min(min(cup, handles), min(stem, base));
    }
    if (icon == 18) return min(abs(length(p) - 0.78) - 0.08, length(p) - 0.52);  // coin
    if (icon == 19) return min(sdLine(p, vec2(-0.6, 0.45), vec2(0.6, 0.45), 0.09),
                               min(sdLine(p, vec2(-0.6, 0.0), vec2(0.6, 0.0), 0.09), sdLine(p, vec2(-0.6, -0.45), vec2(0.6, -0.45), 0.09)));
    if (icon == 20) return sdStar(p, 0.85, 5.0, 0.45);
    return sdHeart(p * 0.9 + vec2(0.0, 0.1)) / 0.9;
}

float Coverage(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0); }

void main() {
    int kind = int(v_Shape.x + 0.5);
    vec2 hs = v_Shape.yz;
    vec4 color = v_Color;
    if (kind == 1) {
        color.a *= texture(u_Atlas, v_Uv).r;
    } else if (kind == 0) {
        color *= texture(u_Texture, v_Uv);
    } else {
        float d;
        if (kind == 2) d = length(v_Local) - min(hs.x, hs.y);
        else if (kind == 3) d = sdRoundBox(v_Local, hs, v_Shape.w);
        else if (kind == 4) {
            float r = min(hs.x, hs.y), w = r * v_Shape.w;
            d = abs(length(v_Local) - (r - w * 0.5)) - w * 0.5;
        } else if (kind == 5) d = sdStar(v_Local, min(hs.x, hs.y), v_Shape.w, v_Extra.x);
        else {
            float s = min(hs.x, hs.y);
            vec2 p = v_Local / s;
            d = Icon(int(v_Shape.w + 0.5), p);
            if (v_Extra.x > 0.5) d = min(max(d, -(sdSegment(p, vec2(-0.8, -0.8), vec2(0.8, 0.8)) - 0.2)),
                                         sdLine(p, vec2(-0.8, -0.8), vec2(0.8, 0.8), 0.08));
            d *= s;
        }
        color.a *= Coverage(d);
    }
    int fill = int(v_Extra.z + 0.5);
    if (fill > 0) {
        int flags = int(v_Extra.w + 0.5);
        float t;
        if (fill == 1) t = v_Local.x / max(hs.x, 1e-5) * 0.5 + 0.5;
        else if (fill == 2) t = v_Local.y / max(hs.y, 1e-5) * 0.5 + 0.5;
        else t = fract(atan(v_Local.x, v_Local.y) / (2.0 * PI) + 1.0);  // from the top, clockwise
        bool reversed = fill == 3 ? (flags & 1) == 0 : (flags & 2) != 0;
        if (reversed) t = 1.0 - t;
        if (t > v_Extra.y) discard;
    }
    if (color.a <= 0.0) discard;
    o_Color = color;
}
)";
}

}  // namespace tw
