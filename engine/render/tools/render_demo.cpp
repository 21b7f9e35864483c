// Renders a small sample scene offscreen to a PNG, for eyeballing the renderer:
// a carved, lit, extruded terrain slab, sprites, a particle burst and UI.
//   SDL_VIDEODRIVER=offscreen render_demo out.png
#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/gl/graphics_device.h"
#include "engine/render/procedural_image.h"
#include "engine/render/renderer.h"

using namespace eng;

namespace {

// The cave quad lies at this same depth, so the terrain's walls end exactly on it.
constexpr float kWallDepth = 0.8f;

// Solid where the field is negative: the slab minus a drilled tunnel.
float terrainField(Vec2 p) {
    float tunnel = 1e9f;
    // The drill's path: down from the surface, a bend, and a round chamber.
    const std::array<Vec3, 9> cuts{Vec3(0.2f, 2.6f, 0.55f), Vec3(0.3f, 1.8f, 0.55f),  Vec3(0.5f, 1.0f, 0.55f),
                                   Vec3(0.9f, 0.3f, 0.55f), Vec3(1.3f, -0.4f, 0.55f), Vec3(1.2f, -1.2f, 0.6f),
                                   Vec3(0.6f, -1.8f, 0.7f), Vec3(-0.3f, -2.1f, 0.9f), Vec3(-1.6f, -3.6f, 0.5f)};
    // Each cut is a centre (x, y) with its radius in z; neighbouring pairs form capsules whose
    // radius changes along the way.
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Vec2 a(cuts[i]), b(cuts[i + 1]);
        // Projects p onto the segment; the clamp gives round ends. Neighbouring cuts must differ,
        // or this divides zero by zero.
        const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        const float r = glm::mix(cuts[i].z, cuts[i + 1].z, t);
        // Negative inside the tunnel. min joins the segments, so a point in any one of them counts
        // as carved.
        tunnel = std::min(tunnel, glm::length(p - glm::mix(a, b, t)) - r);
    }
    const float pocket = glm::length(p - Vec2(-2.0f, 0.8f)) - 0.45f;
    tunnel = std::min(tunnel, pocket);
    const float surface = p.y - (2.3f + 0.08f * std::sin(p.x * 2.1f));
    // max keeps only what is both below the surface and outside the tunnel. At (0.5, 1.0), a cut's
    // centre, tunnel is -0.55 and surface about -1.37, so the field is 0.55: empty.
    return std::max(surface, -tunnel);
}

// Both branches give plain rock at y = 0, so no seam shows; sand is reached at 1.5 and deep at -4.
Color layerColor(float y) {
    const Color sand(0.95f, 0.78f, 0.5f, 1.0f), rock(0.7f, 0.56f, 0.46f, 1.0f), deep(0.52f, 0.45f, 0.5f, 1.0f);
    if (y > 0.0f) {
        return glm::mix(rock, sand, std::clamp(y / 1.5f, 0.0f, 1.0f));
    }
    return glm::mix(rock, deep, std::clamp(-y / 4.0f, 0.0f, 1.0f));
}

// Marching squares over the field: front triangles at z = 0 facing the camera,
// and a wall quad for every contour segment running back to kWallDepth.
Mesh buildTerrain(Vec2 lo, Vec2 hi, float cell, Vec2 textureSize) {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    auto addVertex = [&](Vec3 v, Vec2 uv, Color c) {
        vertices.push_back(v);
        uvs.push_back(uv);
        colors.push_back(c);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    };
    const int nx = static_cast<int>((hi.x - lo.x) / cell), ny = static_cast<int>((hi.y - lo.y) / cell);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // Counter-clockwise from the lower left; the polygon's winding below follows from this
            // order.
            const std::array<Vec2, 4> c{lo + Vec2(i, j) * cell, lo + Vec2(i + 1, j) * cell,
                                        lo + Vec2(i + 1, j + 1) * cell, lo + Vec2(i, j + 1) * cell};
            std::array<float, 4> f{};
            for (int k = 0; k < 4; ++k) {
                f[k] = terrainField(c[k]);
            }
            // Walk the square's boundary, keeping solid corners and edge crossings in order.
            std::vector<Vec2> polygon;
            std::vector<Vec2> crossings;
            for (int k = 0; k < 4; ++k) {
                const int n = (k + 1) % 4;
                if (f[k] < 0.0f) {
                    polygon.push_back(c[k]);
                }
                if ((f[k] < 0.0f) != (f[n] < 0.0f)) {
                    // Linear estimate of where the field is zero: from -0.02 to 0.06 it lies a
                    // quarter of the way along. Exactly one end is negative, so the divisor is not
                    // zero.
                    const Vec2 x = glm::mix(c[k], c[n], f[k] / (f[k] - f[n]));
                    polygon.push_back(x);
                    crossings.push_back(x);
                }
            }
            // Only cells without a solid corner stop here; one solid corner already gives three
            // points.
            if (polygon.size() < 3) {
                continue;
            }
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (const Vec2& p : polygon) {
                // One texture tile spans textureSize world units, so coordinates leave 0..1 and
                // the texture has to repeat.
                addVertex(Vec3(p, 0.0f), p / textureSize, layerColor(p.y));
            }
            // Fan from the first point: a full cell makes two triangles. The polygon is convex, as
            // its points follow the square's border in order.
            for (std::uint32_t k = 1; k + 1 < polygon.size(); ++k) {
                // Counter-clockwise walk, so reverse to face -z (clockwise on screen).
                indices.insert(indices.end(), {first, first + k + 1, first + k});
            }
            // The sign flips an even number of times around the square, so crossings come in
            // pairs: none, two or four.
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                Vec2 a = crossings[k], b = crossings[k + 1];
                const Vec2 mid = (a + b) * 0.5f;
                const float e = 1e-3f;
                // Central difference of the field, which grows towards empty space. Only its
                // direction is used, so it isn't divided by the step.
                const Vec2 toEmpty(terrainField(mid + Vec2(e, 0)) - terrainField(mid - Vec2(e, 0)),
                                   terrainField(mid + Vec2(0, e)) - terrainField(mid - Vec2(0, e)));
                const Vec2 d = b - a;
                // (d.y, -d.x) points to the right when walking from a to b; the swap puts the
                // empty side there, so the fixed index order below faces open space. Walking from
                // (0, 0) to (1, 0) with empty space below needs no swap.
                if (glm::dot(Vec2(d.y, -d.x), toEmpty) < 0.0f) {
                    std::swap(a, b);
                }
                const Color wall = layerColor(mid.y) * Color(0.9f, 0.85f, 0.8f, 1.0f);
                // Walls get vertices of their own, since colour and UVs differ from the front face
                // at the same position.
                const std::uint32_t v = addVertex(Vec3(a, 0.0f), Vec2(0.0f), wall);
                addVertex(Vec3(a, kWallDepth), Vec2(0.0f, 0.1f), wall);
                addVertex(Vec3(b, 0.0f), Vec2(0.1f, 0.0f), wall);
                addVertex(Vec3(b, kWallDepth), Vec2(0.1f), wall);
                // By the right-hand rule both triangles of the wall point along (d.y, -d.x), the
                // side chosen above.
                indices.insert(indices.end(), {v, v + 2, v + 1, v + 2, v + 3, v + 1});
            }
        }
    }
    Mesh mesh;
    mesh.markDynamic();
    mesh.setVertices(std::move(vertices));
    mesh.setUvs(std::move(uvs));
    mesh.setColors(std::move(colors));
    mesh.setTriangles(std::move(indices));
    // Normals depend on positions and triangles, so these are set first.
    mesh.recalculateNormals();
    return mesh;
}

Mesh buildQuad(Vec2 lo, Vec2 hi, float z) {
    Mesh mesh;
    mesh.setVertices({Vec3(lo.x, lo.y, z), Vec3(hi.x, lo.y, z), Vec3(hi.x, hi.y, z), Vec3(lo.x, hi.y, z)});
    mesh.setUvs({Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
    // Corners run counter-clockwise, so the indices are reversed to face -z like the terrain's
    // front.
    mesh.setTriangles({0, 2, 1, 0, 3, 2});
    mesh.recalculateNormals();
    return mesh;
}

TextureRef makeMachineTexture() {
    Image body =
        makeRoundedRect(128, 96, 26.0f, Color(0.98f, 0.55f, 0.15f, 1.0f), 6.0f, Color(0.35f, 0.16f, 0.05f, 1.0f));
    Image canvas(160, 160, Color(0.0f));
    Image drill = makeCircle(64, Color(0.75f, 0.78f, 0.85f, 1.0f), 5.0f, Color(0.2f, 0.22f, 0.3f, 1.0f));
    // Later images cover earlier ones: the body hides part of the drill circle, and the window
    // lies on the body.
    blendOnto(canvas, drill, 48, 96);
    blendOnto(canvas, body, 16, 24);
    Image window =
        makeRoundedRect(44, 30, 10.0f, Color(0.55f, 0.85f, 1.0f, 1.0f), 4.0f, Color(0.35f, 0.16f, 0.05f, 1.0f));
    blendOnto(canvas, window, 86, 40);
    return Texture::create(std::move(canvas));
}

TextureRef makeGemTexture(Color color) {
    // The rim is a darker shade of the gem's own colour; the fourth factor of 1 keeps alpha
    // unchanged.
    Image gem = makeCircle(48, color, 5.0f, color * Color(0.45f, 0.45f, 0.45f, 1.0f));
    blendOnto(gem, makeCircle(14, Color(1.0f, 1.0f, 1.0f, 0.8f)), 12, 10);
    return Texture::create(std::move(gem));
}

} // namespace

int main(int argc, char** argv) {
    const char* output = argc > 1 ? argv[1] : "render_demo.png";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads the OpenGL attributes when it creates the window, so they are prepared first.
    GraphicsDevice::prepareWindowAttributes({});
    SDL_Window* window = SDL_CreateWindow("render demo", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    auto device = GraphicsDevice::create(window, GraphicsSettings{false, 24});
    if (!device) {
        return 1;
    }
    int status = 0;
    {
        // This block's closing brace destroys the renderer, textures and meshes while the device
        // still exists.
        RendererSettings rs;
        // Unset leaves the choice to the device; text that isn't a number reads as 0, which means
        // no antialiasing.
        if (const char* s = SDL_getenv("DEMO_MSAA")) rs.msaaSamples = SDL_atoi(s);
        Renderer renderer(*device, rs);

        Image ground =
            makeNoiseImage(256, 256, 8, FbmSettings{5, 2.0f, 0.5f, 7}, Color(0.78f, 0.74f, 0.7f, 1.0f), Color(1.0f));
        addSpeckles(ground, SpeckleSettings{90, 1.5f, 4.0f, Color(0.55f, 0.48f, 0.42f, 0.7f), 3});
        addSpeckles(ground, SpeckleSettings{25, 2.0f, 3.0f, Color(1.0f, 0.92f, 0.55f, 0.9f), 4});
        // Repeat is needed here: the terrain's u runs from about -1.44 to 1.44.
        TextureRef groundTexture =
            Texture::create(std::move(ground), TextureSettings{TextureFilter::Linear, TextureWrap::Repeat, true});
        TextureRef caveTexture =
            Texture::create(makeNoiseImage(128, 128, 6, FbmSettings{4, 2.0f, 0.55f, 9},
                                           Color(0.16f, 0.11f, 0.12f, 1.0f), Color(0.3f, 0.21f, 0.2f, 1.0f)),
                            TextureSettings{TextureFilter::Linear, TextureWrap::Repeat, true});
        TextureRef skyTexture = Texture::create(
            makeLinearGradient(4, 128, Color(0.98f, 0.85f, 0.6f, 1.0f), Color(0.45f, 0.75f, 0.98f, 1.0f), 90.0f));

        // The top edge of 2.8 lies above the highest surface point, 2.38, so the ground line is
        // closed by contour walls and not cut off by the grid.
        const Mesh terrain = buildTerrain(Vec2(-3.6f, -7.0f), Vec2(3.6f, 2.8f), 0.08f, Vec2(2.5f));
        // Reaches past the terrain's left, right and bottom edges and shows through the carved
        // holes as their back wall.
        const Mesh cave = buildQuad(Vec2(-4.0f, -7.5f), Vec2(4.0f, 2.6f), kWallDepth);
        const Mesh sky = buildQuad(Vec2(-12.0f, 1.0f), Vec2(12.0f, 12.0f), 6.0f);

        Camera camera;
        // The meshes are built to face -z, so the camera stands on that side and larger z is
        // farther away.
        camera.position = Vec3(0.0f, -1.3f, -9.0f);
        camera.fieldOfViewDegrees = 55.0f;

        ParticleEmitterSettings dust;
        dust.burstCount = 70;
        dust.lifetime = {0.5f, 1.1f};
        dust.speed = {1.0f, 3.0f};
        dust.direction = Vec3(-0.4f, 1.0f, 0.0f);
        dust.coneHalfAngleDegrees = 70.0f;
        dust.gravity = Vec3(0.0f, -6.0f, 0.0f);
        dust.startColor = Color(0.92f, 0.78f, 0.55f, 0.95f);
        dust.endColor = Color(0.7f, 0.55f, 0.4f, 0.0f);
        dust.startSize = 0.22f;
        dust.endSize = 0.08f;
        ParticleEmitter emitter(dust, 42);
        emitter.setPosition(Vec3(-0.9f, -2.7f, -0.05f));
        emitter.play();
        // Twelve steps make 0.2 seconds, less than the shortest lifetime of 0.5, so the burst is
        // caught in flight before particles expire.
        for (int i = 0; i < 12; ++i) {
            emitter.update(1.0f / 60.0f);
        }

        TextureRef machine = makeMachineTexture();
        TextureRef gold = makeGemTexture(Color(1.0f, 0.8f, 0.15f, 1.0f));
        TextureRef silver = makeGemTexture(Color(0.82f, 0.88f, 0.95f, 1.0f));
        TextureRef coin =
            Texture::create(makeCircle(64, Color(1.0f, 0.83f, 0.2f, 1.0f), 6.0f, Color(0.8f, 0.5f, 0.05f, 1.0f)));
        TextureRef stripes = Texture::create(
            makeStripes(64, 64, 8.0f, 45.0f, Color(1.0f, 0.78f, 0.1f, 1.0f), Color(0.2f, 0.2f, 0.22f, 1.0f)),
            TextureSettings{TextureFilter::Linear, TextureWrap::Repeat, true});

        renderer.beginFrame(camera, Color(0.45f, 0.75f, 0.98f, 1.0f));
        renderer.drawMesh(sky, Material{ShaderKind::Unlit, skyTexture}, Mat4(1.0f));
        renderer.drawMesh(cave, Material{ShaderKind::Lit, caveTexture, Color(1.0f), Vec2(3.0f), Vec2(0.0f)},
                          Mat4(1.0f));
        renderer.drawMesh(terrain, Material{ShaderKind::Lit, groundTexture}, Mat4(1.0f));
        // A warning stripe barrier across the tunnel's end.
        const Mesh barrier = buildQuad(Vec2(-2.4f, -4.3f), Vec2(-0.9f, -4.05f), -0.01f);
        // At z = -0.01 the barrier sits just in front of the terrain's face, so the two don't
        // compete in the depth test. Like the other meshes it is a named object that lives past
        // endFrame.
        renderer.drawMesh(barrier, Material{ShaderKind::Unlit, stripes, Color(1.0f), Vec2(6.0f, 1.0f), Vec2(0.0f)},
                          Mat4(1.0f));

        Sprite machineSprite{machine, Vec4(0, 0, 1, 1), Vec2(0.5f), 110.0f};
        Mat4 machinePose = glm::translate(Mat4(1.0f), Vec3(-0.35f, -2.15f, -0.1f));
        // glm multiplies on the right, so the sprite first turns by 0.5 radians (about 29 degrees)
        // around its own pivot and is then moved into place.
        machinePose = glm::rotate(machinePose, 0.5f, Vec3(0.0f, 0.0f, 1.0f));
        renderer.drawSprite(SpriteDraw{machineSprite, machinePose, Color(1.0f), 1});
        // The first gem lies at the pocket's centre and the others inside the tunnel, all slightly
        // in front of the terrain's face at z = 0.
        const std::array<Vec3, 5> gems{Vec3(-2.0f, 0.8f, -0.05f), Vec3(1.25f, -0.5f, -0.05f), Vec3(0.6f, 1.3f, -0.05f),
                                       Vec3(-1.6f, -3.5f, -0.05f), Vec3(0.9f, -1.5f, -0.05f)};
        for (std::size_t i = 0; i < gems.size(); ++i) {
            Sprite gem{i % 2 == 0 ? gold : silver, Vec4(0, 0, 1, 1), Vec2(0.5f), 120.0f};
            renderer.drawSprite(SpriteDraw{gem, glm::translate(Mat4(1.0f), gems[i]), Color(1.0f), 0});
        }
        renderer.drawParticles(emitter, ParticleLook{nullptr, 2, BlendMode::Alpha});

        // Top bar: money and depth.
        const Color ink(0.22f, 0.13f, 0.08f, 1.0f);
        const Color shadow(0.0f, 0.0f, 0.0f, 0.35f);
        UiRect bar{Vec2(20, 24),
                   Vec2(500, 96),
                   Color(1.0f, 0.97f, 0.9f, 1.0f),
                   Color(1.0f, 0.9f, 0.74f, 1.0f),
                   28.0f,
                   5.0f,
                   ink,
                   Vec2(0, 8),
                   14.0f,
                   shadow};
        // UI keeps its submission order, so each background goes in before the text and images on
        // top of it.
        renderer.drawUiRect(bar);
        renderer.drawUiImage(UiImage{coin, Vec4(0, 0, 1, 1), Vec2(44, 46), Vec2(52, 52)});
        UiText money = UiText::plain("12.5K", 46.0f, ink, Vec2(108, 48), FontRole::Heading);
        renderer.drawText(money);
        UiText depth;
        // The space opens the second span, yet layout keeps it because it follows a word on the
        // same line. Both sizes share one baseline.
        depth.spans = {TextSpan{"128", Color(0.85f, 0.3f, 0.1f, 1.0f), 46.0f, false},
                       TextSpan{" metros", ink, 30.0f, false}};
        // Right-aligned in 240 pixels from x = 256, the text ends at 496, 24 short of the bar's
        // right edge at 520.
        depth.layout = TextLayoutOptions{FontRole::Heading, 240.0f, TextAlign::Right, 1.0f};
        depth.position = Vec2(256, 50);
        renderer.drawText(depth);

        // Fuel gauge and a radial cooldown.
        renderer.drawUiRect(UiRect{Vec2(20, 140), Vec2(380, 44), Color(0.2f, 0.14f, 0.12f, 0.85f), Color(-1.0f), 22.0f,
                                   4.0f, Color(1.0f, 1.0f, 1.0f, 0.9f), Vec2(0, 5), 8.0f, shadow});
        // Inset by 8 pixels on each side of the gauge (380 - 16 = 364); 0.62 fills about 226 of
        // them.
        renderer.drawUiImage(UiImage{nullptr, Vec4(0, 0, 1, 1), Vec2(28, 148), Vec2(364, 28),
                                     Color(0.35f, 0.9f, 0.35f, 1.0f), ImageFill::Horizontal, 0.62f, false, 14.0f});
        UiText fuel = UiText::plain("FUEL", 24.0f, Color(1.0f), Vec2(40, 149), FontRole::Heading);
        fuel.outlineWidth = 2.0f;
        fuel.outlineColor = Color(0.1f, 0.25f, 0.1f, 1.0f);
        renderer.drawText(fuel);
        renderer.drawUiRect(UiRect{Vec2(428, 132), Vec2(72, 72), Color(0.2f, 0.14f, 0.12f, 0.85f), Color(-1.0f), 36.0f,
                                   4.0f, Color(1.0f), Vec2(0, 5), 8.0f, shadow});
        renderer.drawUiImage(UiImage{nullptr, Vec4(0, 0, 1, 1), Vec2(436, 140), Vec2(56, 56),
                                     Color(1.0f, 0.75f, 0.2f, 1.0f), ImageFill::Radial, 0.7f, false, 28.0f});

        // Bottom panel with a tip and the play button.
        renderer.drawUiRect(UiRect{Vec2(30, 676), Vec2(480, 256), Color(0.24f, 0.2f, 0.32f, 0.92f),
                                   Color(0.16f, 0.13f, 0.22f, 0.95f), 34.0f, 5.0f, Color(0.95f, 0.9f, 1.0f, 1.0f),
                                   Vec2(0, 10), 18.0f, shadow});
        UiText tip;
        // The blanks belong to the plain spans; without them the words would join up, since layout
        // adds no gap between spans.
        tip.spans = {TextSpan{"Drill into ", Color(1.0f), 28.0f, false},
                     TextSpan{"gold", Color(1.0f, 0.82f, 0.2f, 1.0f), 28.0f, true},
                     TextSpan{" and ", Color(1.0f), 28.0f, false},
                     TextSpan{"silver", Color(0.8f, 0.88f, 1.0f, 1.0f), 28.0f, true},
                     TextSpan{" to earn money. Keep an eye on your fuel!", Color(1.0f), 28.0f, false}};
        // A width of 420 from x = 60 leaves 30 pixels on each side of the 480 wide panel.
        tip.layout = TextLayoutOptions{FontRole::Body, 420.0f, TextAlign::Center, 1.05f};
        tip.position = Vec2(60, 698);
        renderer.drawText(tip);
        UiRect play{Vec2(150, 828), Vec2(240, 84), Color(0.45f, 0.9f, 0.35f, 1.0f), Color(0.2f, 0.65f, 0.2f, 1.0f),
                    42.0f,          5.0f,          Color(0.1f, 0.3f, 0.1f, 1.0f),   Vec2(0, 8),
                    10.0f,          shadow};
        renderer.drawUiRect(play);
        UiText playText = UiText::plain("PLAY", 52.0f, Color(1.0f), Vec2(150, 842), FontRole::Heading);
        // Centring needs a width: with 0 the block is only as wide as the text, and the label
        // would start at the button's left edge.
        playText.layout.maxWidth = 240.0f;
        playText.layout.align = TextAlign::Center;
        playText.outlineWidth = 3.0f;
        playText.outlineColor = Color(0.1f, 0.3f, 0.1f, 1.0f);
        playText.shadowOffset = Vec2(0, 4);
        playText.shadowColor = Color(0.0f, 0.0f, 0.0f, 0.3f);
        renderer.drawText(playText);

        renderer.endFrame();
        // Pixels are read after endFrame has drawn them and before present. A failure only sets
        // the exit status, so the cleanup still runs.
        if (!renderer.writeScreenshot(output)) {
            status = 1;
        }
        const RenderStats s = renderer.stats();
        std::printf("wrote %s: %d draw calls, %d meshes, %d quads, %d ui items; %zu terrain vertices\n", output,
                    s.drawCalls, s.meshesDrawn, s.quadsDrawn, s.uiItemsDrawn, terrain.vertices().size());
        renderer.present();
    }
    // The device goes before the window it was created on, and SDL shuts down last.
    device.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
