/*
 * Holds the GLSL ES 3.00 sources of three programs, for meshes, world quads and UI shapes.
 * Attribute locations must match the vertex arrays that feed them, and the passes look uniforms up
 * by name, so a rename has to be made on both sides. Each string starts directly with its #version
 * line, which GLSL requires to come first. Mesh and quad output has straight alpha and UI output
 * is premultiplied, which the blend factors in renderer_passes.cpp depend on.
 */
#include "engine/render/gl/shader_sources.h"

namespace eng::gl {

// Texture coordinates are scaled before they are shifted: 0.25 with scale 2 and offset 0.5 becomes
// 1.0.
const char* const kMeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform; // scale xy, offset zw
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
}
)";

// Interpolation shortens normals, so they are normalised again per pixel. A surface facing away
// from the light gets the ambient part alone, and lighting leaves alpha unchanged.
const char* const kMeshFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection; // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor * uColor;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        base.rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = base;
}
)";

// Positions arrive in world space, already transformed on the CPU, so quads with different
// transforms can share one draw call.
const char* const kQuadVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* const kQuadFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Rect (10, 20, 100, 50) with uExpand 1 puts corner (0, 0) at local (-51, -26), which is pixel (9,
// 19). The y axis is flipped at the end because clip space points up.
const char* const kUiVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aCorner; // 0..1
uniform vec2 uScreen;
uniform vec4 uRect;      // x, y, width, height in pixels, y down
uniform float uExpand;   // room around the rect for the shadow and antialiasing
uniform float uRotation; // radians, clockwise on screen
out vec2 vLocal;         // pixels from the rect centre, before rotation
void main() {
    vec2 halfSize = uRect.zw * 0.5;
    vec2 local = (aCorner * 2.0 - 1.0) * (halfSize + vec2(uExpand));
    vLocal = local;
    float c = cos(uRotation);
    float s = sin(uRotation);
    vec2 pixel = uRect.xy + halfSize + vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    gl_Position = vec4(pixel.x / uScreen.x * 2.0 - 1.0, 1.0 - pixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The signed distance d is negative inside the shape, and coverage falls from 1 to 0 across the
// pixel around the edge: 0.5 at d = 0. With uOutline 2, d = -1 shows the outline and d = -2.5 the
// fill. A radial fill runs clockwise from the top, so the right side has v = 0.25 and the left
// 0.75; pixels with v above uFillAmount are cut, though the shadow is not. Softness is at least 1
// because smoothstep needs two different edges.
const char* const kUiFragmentShader = R"(#version 300 es
precision highp float;
in vec2 vLocal;
uniform vec4 uRect;
uniform float uRadius;
uniform float uOutline;
uniform vec4 uFill;
uniform vec4 uFillBottom;
uniform int uGradient;
uniform vec4 uOutlineColor;
uniform vec4 uShadowColor;
uniform vec2 uShadowOffset;
uniform float uShadowSoftness;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec4 uUvRect;
uniform int uFillMode; // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform float uFillAmount;
uniform int uFillFromEnd;
out vec4 fragColor;

float roundedRectDistance(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    vec2 halfSize = uRect.zw * 0.5;
    float radius = clamp(uRadius, 0.0, min(halfSize.x, halfSize.y));
    float d = roundedRectDistance(vLocal, halfSize, radius);
    vec2 t = vLocal / max(uRect.zw, vec2(1e-4)) + 0.5; // 0..1 across the rect, y down

    vec4 color = uGradient == 1 ? mix(uFill, uFillBottom, clamp(t.y, 0.0, 1.0)) : uFill;
    if (uTextured == 1) {
        vec2 uv = vec2(mix(uUvRect.x, uUvRect.z, t.x), mix(uUvRect.w, uUvRect.y, t.y));
        color *= texture(uTexture, uv);
    }
    if (uOutline > 0.0) {
        color = mix(color, uOutlineColor, clamp(0.5 + d + uOutline, 0.0, 1.0));
    }

    float coverage = clamp(0.5 - d, 0.0, 1.0);
    if (uFillMode != 0) {
        float v;
        if (uFillMode == 1) {
            v = uFillFromEnd == 1 ? 1.0 - t.x : t.x;
        } else if (uFillMode == 2) {
            v = uFillFromEnd == 1 ? t.y : 1.0 - t.y;
        } else {
            float angle = atan(vLocal.x, -vLocal.y);
            v = (angle < 0.0 ? angle + 6.2831853 : angle) / 6.2831853;
            v = uFillFromEnd == 1 ? 1.0 - v : v;
        }
        coverage *= step(v, uFillAmount);
    }

    // Premultiplied, so the shape composites over its own shadow in one pass.
    float alpha = color.a * coverage;
    vec4 result = vec4(color.rgb * alpha, alpha);
    if (uShadowColor.a > 0.0) {
        float soft = max(uShadowSoftness, 1.0);
        float ds = roundedRectDistance(vLocal - uShadowOffset, halfSize, radius);
        float shadowAlpha = uShadowColor.a * (1.0 - smoothstep(-soft, soft, ds));
        result += vec4(uShadowColor.rgb * shadowAlpha, shadowAlpha) * (1.0 - result.a);
    }
    fragColor = result;
}
)";

} // namespace eng::gl
