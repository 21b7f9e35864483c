#pragma once
// GLSL ES 3.00 sources of the renderer's programs.

namespace eng::gl {

// Lit and unlit meshes (uLit switches the light on).
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
// World quads: sprites and particles.
extern const char* const kQuadVertexShader;
extern const char* const kQuadFragmentShader;
// UI: rounded rects with outline and soft shadow, images with fill amount, text.
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

} // namespace eng::gl
