// Draws into an offscreen window and reads the pixels back. Skipped where no
// OpenGL ES 3.0 context can be made.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/gl/graphics_device.h"
#include "engine/render/renderer.h"

// Mesa's software driver keeps allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its C name. Each "leak:" entry drops the reports whose
    // stack passes through a matching module, function or source file.
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\nleak:libglapi.so\n";
}

namespace eng {
namespace {

// With the fixture's camera, world -1 to 1 spans these 128 pixels, 64 to a unit, with y turned
// over: world (0.5, 0.5) is pixel (96, 32).
constexpr int kSize = 128;
// Pure blue, so the red channel alone tells red, yellow or white drawing from the background.
const Color kBackground(0.0f, 0.0f, 1.0f, 1.0f);

// Corners run from the lower left through the lower right, and v grows upwards with y. The normals
// are computed last because they follow from the vertices and the triangles.
Mesh quadMesh(Vec2 lo, Vec2 hi, float z) {
    Mesh mesh;
    mesh.setVertices({Vec3(lo.x, lo.y, z), Vec3(hi.x, lo.y, z), Vec3(hi.x, hi.y, z), Vec3(lo.x, hi.y, z)});
    mesh.setUvs({Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
    mesh.setTriangles({0, 2, 1, 0, 3, 2}); // clockwise on screen: faces the camera
    mesh.recalculateNormals();
    return mesh;
}

// Picture quadrants: red top-left, green top-right, white bottom-left, black bottom-right.
TextureRef quadrantTexture() {
    // Nearest filtering keeps each quadrant one flat colour; blending between texels would spoil
    // the probes inside them.
    Image image(2, 2);
    image.setPixel(0, 0, Rgba8{255, 0, 0, 255});
    image.setPixel(1, 0, Rgba8{0, 255, 0, 255});
    image.setPixel(0, 1, Rgba8{255, 255, 255, 255});
    image.setPixel(1, 1, Rgba8{0, 0, 0, 255});
    return Texture::create(std::move(image), TextureSettings{TextureFilter::Nearest, TextureWrap::Clamp, false});
}

// The window and the device are shared by the suite, while each test gets its own renderer and
// camera. A renderer works on the device, so TearDown drops it before TearDownTestSuite deletes
// the device.
class GlRendererTest : public testing::Test {
protected:
    // One window and context serve the whole run. Closing the last GL window
    // unloads Mesa, whose own leftovers then cannot be told apart from ours.
    static void SetUpTestSuite() {
        // An early return leaves the device null, which SetUp turns into a skip of each test.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        // SDL applies GL attributes when a window is created, so they must be set before that
        // call.
        GraphicsDevice::prepareWindowAttributes({});
        window_ = SDL_CreateWindow("render test", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ != nullptr) {
            // The static raw pointer takes ownership here and is deleted in TearDownTestSuite. A
            // failed create leaves it null.
            device_ = GraphicsDevice::create(window_, GraphicsSettings{false, 24}).release();
        }
    }

    static void TearDownTestSuite() {
        delete device_;
        // Back to null, so that a repeated run whose setup fails skips its tests and does not use
        // a deleted device.
        device_ = nullptr;
    }

    void SetUp() override {
        if (device_ == nullptr) {
            GTEST_SKIP() << "no OpenGL ES 3.0 context: " << SDL_GetError();
        }
        renderer_ = std::make_unique<Renderer>(*device_);
        ASSERT_TRUE(renderer_->isReady());
        camera_.projection = ProjectionKind::Orthographic;
        camera_.viewHalfHeight = 1.0f; // the window shows x and y from -1 to 1
        camera_.position = Vec3(0.0f, 0.0f, -5.0f);
    }

    // Also runs after a skipped SetUp, when there is no renderer and the reset does nothing.
    void TearDown() override { renderer_.reset(); }

    // Draws one frame and returns its pixels. They are read after endFrame and before present,
    // because the back buffer's content is undefined once it has been swapped. A failed read fails
    // the test and returns an empty image.
    Image render(const std::function<void(Renderer&)>& draw) {
        renderer_->beginFrame(camera_, kBackground);
        draw(*renderer_);
        renderer_->endFrame();
        auto image = renderer_->readPixels();
        renderer_->present();
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image();
    }

    // Allows a few steps of rounding in each channel and leaves alpha unchecked.
    static void expectColor(const Image& image, int x, int y, Rgba8 expected, int tolerance = 3) {
        const Rgba8 p = image.pixel(x, y);
        EXPECT_NEAR(p.r, expected.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(p.g, expected.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(p.b, expected.b, tolerance) << "at " << x << "," << y;
    }

    static inline SDL_Window* window_ = nullptr;
    static inline GraphicsDevice* device_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Camera camera_;
};

TEST_F(GlRendererTest, LitMeshIsAmbientPlusDiffuseOfItsNormal) {
    renderer_->setLight(DirectionalLight{Vec3(0, 0, 1), Color(0.5f, 0.5f, 0.5f, 1), Color(0.25f, 0.25f, 0.25f, 1)});
    const Mesh facing = quadMesh(Vec2(-1, 0), Vec2(0, 1), 0.0f); // top-left quadrant, faces the light
    Mesh sideways = quadMesh(Vec2(0, 0), Vec2(1, 1), 0.0f); // top-right quadrant
    // Replaces the computed normals, one for each of the four vertices. At right angles to the
    // light the diffuse part is 0.
    sideways.setNormals(std::vector<Vec3>(4, Vec3(0, 1, 0))); // lit edge-on: ambient only
    const Image image = render([&](Renderer& r) {
        r.drawMesh(facing, Material{ShaderKind::Lit, nullptr, Color(1, 0, 0, 1)}, Mat4(1.0f));
        r.drawMesh(sideways, Material{ShaderKind::Lit, nullptr, Color(1, 0, 0, 1)}, Mat4(1.0f));
    });
    // Diffuse 0.5 plus ambient 0.25 is 0.75, or 191 of 255; ambient alone is 64.
    expectColor(image, 32, 32, Rgba8{191, 0, 0, 255});
    expectColor(image, 96, 32, Rgba8{64, 0, 0, 255});
    expectColor(image, 64, 100, Rgba8{0, 0, 255, 255}); // bottom half: background
}

TEST_F(GlRendererTest, OpaqueSortOrderDecidesWhoWinsAtEqualDepth) {
    const Mesh a = quadMesh(Vec2(-1), Vec2(1), 0.0f), b = quadMesh(Vec2(-1), Vec2(1), 0.0f);
    const Image image = render([&](Renderer& r) {
        // The red quad has the higher sort order and is submitted first; it must be the one left
        // showing.
        r.drawMesh(a, Material{ShaderKind::Unlit, nullptr, Color(1, 0, 0, 1)}, Mat4(1.0f), 1);
        r.drawMesh(b, Material{ShaderKind::Unlit, nullptr, Color(0, 1, 0, 1)}, Mat4(1.0f), 0);
    });
    expectColor(image, 64, 64, Rgba8{255, 0, 0, 255});
}

TEST_F(GlRendererTest, TexturesKeepTheirOrientationOnMeshesSpritesAndUi) {
    const TextureRef texture = quadrantTexture();
    const Mesh mesh = quadMesh(Vec2(-1, 0), Vec2(0, 1), 0.0f);
    const Image image = render([&](Renderer& r) {
        r.drawMesh(mesh, Material{ShaderKind::Unlit, texture}, Mat4(1.0f));
        // The two texels at 2.0 to a unit make the sprite one unit wide. Moved to (0.5, 0.5), it
        // fills the top-right quarter of the window.
        SpriteDraw sprite{Sprite{texture, Vec4(0, 0, 1, 1), Vec2(0.5f), 2.0f}};
        sprite.transform = glm::translate(Mat4(1.0f), Vec3(0.5f, 0.5f, 0.0f));
        r.drawSprite(sprite);
        // UI positions are in pixels with y downwards, so this is the bottom-left quarter.
        r.drawUiImage(UiImage{texture, Vec4(0, 0, 1, 1), Vec2(0, 64), Vec2(64, 64)});
    });
    // Each copy is 64 pixels wide with quadrants of 32, so offsets 16 and 48 hit their middles,
    // far from the borders.
    for (Vec2 origin : {Vec2(0, 0), Vec2(64, 0), Vec2(0, 64)}) {
        const int x = static_cast<int>(origin.x), y = static_cast<int>(origin.y);
        expectColor(image, x + 16, y + 16, Rgba8{255, 0, 0, 255});
        expectColor(image, x + 48, y + 16, Rgba8{0, 255, 0, 255});
        expectColor(image, x + 16, y + 48, Rgba8{255, 255, 255, 255});
        expectColor(image, x + 48, y + 48, Rgba8{0, 0, 0, 255});
    }
}

TEST_F(GlRendererTest, UiRoundedRectHasFillOutlineCutCornersAndShadow) {
    UiRect rect;
    // The rect covers x 32 to 96 and y 32 to 80; its shadow, moved by 10, covers y 42 to 90.
    rect.position = Vec2(32, 32);
    rect.size = Vec2(64, 48);
    rect.fill = Color(0, 1, 0, 1);
    rect.cornerRadius = 16.0f;
    rect.outlineWidth = 4.0f;
    rect.outlineColor = Color(1, 1, 1, 1);
    rect.shadowOffset = Vec2(0, 10);
    // No softness gives the shadow a hard edge, so the probes at y 86 and 100 see full black and
    // plain background.
    rect.shadowSoftness = 0.0f;
    rect.shadowColor = Color(0, 0, 0, 1);
    const Image image = render([&](Renderer& r) { r.drawUiRect(rect); });
    expectColor(image, 64, 56, Rgba8{0, 255, 0, 255}); // centre: fill
    expectColor(image, 94, 56, Rgba8{255, 255, 255, 255}); // 2 px inside the right edge: outline
    // The corner's circle has its centre at (48, 48). This pixel is about 21 away from it, beyond
    // the radius of 16.
    expectColor(image, 33, 33, Rgba8{0, 0, 255, 255}); // corner cut off by the radius
    expectColor(image, 64, 86, Rgba8{0, 0, 0, 255}); // below the rect: its shadow
    expectColor(image, 64, 100, Rgba8{0, 0, 255, 255}); // past the shadow
}

TEST_F(GlRendererTest, UiImageFillAmountHidesTheRest) {
    struct Case {
        ImageFill fill;
        Vec2 shown;
        Vec2 hidden;
    };
    // At half fill the left half, the bottom half and the right half show, in that order. The
    // probes keep at least 36 pixels from the dividing line at 64.
    for (const Case& c : {Case{ImageFill::Horizontal, Vec2(20, 64), Vec2(108, 64)},
                          Case{ImageFill::Vertical, Vec2(64, 108), Vec2(64, 20)},
                          Case{ImageFill::Radial, Vec2(100, 64), Vec2(28, 64)}}) {
        const Image image = render([&](Renderer& r) {
            // No texture is set, so the tint alone gives the colour.
            UiImage bar;
            bar.size = Vec2(kSize);
            bar.tint = Color(1, 1, 0, 1);
            bar.fill = c.fill;
            bar.fillAmount = 0.5f;
            r.drawUiImage(bar);
        });
        expectColor(image, static_cast<int>(c.shown.x), static_cast<int>(c.shown.y), Rgba8{255, 255, 0, 255});
        expectColor(image, static_cast<int>(c.hidden.x), static_cast<int>(c.hidden.y), Rgba8{0, 0, 255, 255});
    }
}

TEST_F(GlRendererTest, TextIsDrawnInsideItsLayoutBoxAndNowhereElse) {
    const UiText text = UiText::plain("Hi", 48.0f, Color(1, 1, 1, 1), Vec2(20, 30), FontRole::Heading);
    const TextLayout layout = renderer_->layoutText(text);
    ASSERT_GT(layout.size.x, 10.0f);
    const Image image = render([&](Renderer& r) { r.drawText(text); });
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // White text has full red and the background none, so red tells them apart; faint edge
            // pixels stay below the limit.
            const bool bright = image.pixel(x, y).r > 200;
            // One extra pixel to the right and below allows for a layout size that is not whole.
            const bool inBox = x >= 20 && x < 20 + layout.size.x + 1 && y >= 30 && y < 30 + layout.size.y + 1;
            (inBox ? inside : outside) += bright ? 1 : 0;
        }
    }
    // Guards the next check, which would also pass if no text had been drawn.
    EXPECT_GT(inside, 80);
    EXPECT_EQ(outside, 0);
}

TEST_F(GlRendererTest, RebuildingADynamicMeshAtTheSameSizeReusesItsBuffers) {
    Mesh mesh;
    mesh.markDynamic();
    // Builds thin separate strips, each with four vertices and six indices of its own, so the same
    // number of quads means buffers of the same size.
    auto rebuild = [&mesh](int quads, float shift) {
        std::vector<Vec3> vertices;
        std::vector<std::uint32_t> indices;
        for (int q = 0; q < quads; ++q) {
            // Taken before the insert, this is the index of the quad's first vertex: 0, 4, 8 and
            // so on.
            const auto v = static_cast<std::uint32_t>(vertices.size());
            const float x = -1.0f + 2.0f * static_cast<float>(q) / static_cast<float>(quads) + shift;
            vertices.insert(vertices.end(),
                            {Vec3(x, -1, 0), Vec3(x + 0.01f, -1, 0), Vec3(x + 0.01f, 1, 0), Vec3(x, 1, 0)});
            indices.insert(indices.end(), {v, v + 2, v + 1, v, v + 3, v + 2});
        }
        mesh.clear();
        mesh.setVertices(std::move(vertices));
        mesh.setTriangles(std::move(indices));
        mesh.recalculateNormals();
    };
    const Material material{ShaderKind::Lit, nullptr, Color(1)};
    rebuild(50, 0.0f);
    render([&](Renderer& r) { r.drawMesh(mesh, material, Mat4(1.0f)); });
    // The first draw has created the buffers, so allocations counted from here on would be extra
    // ones.
    const RenderStats first = renderer_->stats();
    for (int i = 0; i < 100; ++i) {
        rebuild(50, 0.001f * static_cast<float>(i));
        renderer_->beginFrame(camera_, kBackground);
        renderer_->drawMesh(mesh, material, Mat4(1.0f));
        renderer_->endFrame();
    }
    const RenderStats after = renderer_->stats();
    EXPECT_EQ(after.meshBufferAllocations, first.meshBufferAllocations);
    // The first pass rebuilds the very positions already drawn and still counts: an upload follows
    // from the rebuild, not from changed values.
    EXPECT_EQ(after.meshUploads, first.meshUploads + 100);

    // Growing one quad at a time reallocates only when the doubled room runs out.
    for (int quads = 51; quads <= 400; ++quads) {
        rebuild(quads, 0.0f);
        renderer_->beginFrame(camera_, kBackground);
        renderer_->drawMesh(mesh, material, Mat4(1.0f));
        renderer_->endFrame();
    }
    // If an overflow makes room for twice the need, the mesh outgrows its buffers at 51, 103 and
    // 207 quads. The limit allows for more than one buffer at each of these steps, but not for a
    // reallocation at each of the 350 sizes.
    EXPECT_LE(renderer_->stats().meshBufferAllocations - after.meshBufferAllocations, 8u);
}

TEST_F(GlRendererTest, GpuCopiesAreFreedOnceTheirResourceDies) {
    // Held by pointer so that the test can end the mesh's life before the renderer's.
    auto mesh = std::make_unique<Mesh>(quadMesh(Vec2(-1), Vec2(1), 0.0f));
    TextureRef texture = quadrantTexture();
    render([&](Renderer& r) { r.drawMesh(*mesh, Material{ShaderKind::Unlit, texture}, Mat4(1.0f)); });
    const RenderStats before = renderer_->stats();
    mesh.reset();
    // The test holds the last reference only if the renderer keeps none; a renderer that kept one
    // would hold the texture alive and fail the count.
    texture.reset();
    // The counts are read after another, empty frame, which gives the renderer its chance to drop
    // the copies.
    render([](Renderer&) {});
    const RenderStats after = renderer_->stats();
    EXPECT_EQ(after.gpuMeshes, before.gpuMeshes - 1);
    EXPECT_EQ(after.gpuTextures, before.gpuTextures - 1);
}

// Edge pixels that are neither the background nor the triangle's red come only
// from multisampling; asking for none must leave none, asking for 4 must smooth.
TEST_F(GlRendererTest, AskedSampleCountIsWhatTheEdgesShow) {
    Mesh triangle;
    // No edge is horizontal or vertical, so the edges cut through many pixels and leave them
    // partly covered.
    triangle.setVertices({Vec3(-0.9f, -0.8f, 0.0f), Vec3(0.9f, -0.55f, 0.0f), Vec3(0.1f, 0.9f, 0.0f)});
    triangle.setUvs({Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 1)});
    triangle.setTriangles({0, 2, 1});
    triangle.recalculateNormals();
    struct Case {
        int asked;
        bool smoothEdges;
    };
    for (const Case c : {Case{0, false}, Case{4, true}}) {
        // Dropped first, because the assignment below would otherwise build the new renderer while
        // the old one is still alive on the same device.
        renderer_.reset();
        RendererSettings settings;
        settings.msaaSamples = c.asked;
        renderer_ = std::make_unique<Renderer>(*device_, settings);
        ASSERT_TRUE(renderer_->isReady());
        EXPECT_EQ(renderer_->msaaSamples(), c.asked);
        const Image image = render([&](Renderer& r) {
            r.drawMesh(triangle, Material{ShaderKind::Unlit, nullptr, Color(1, 0, 0, 1)}, Mat4(1.0f));
        });
        int mixed = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Rgba8 p = image.pixel(x, y);
                // A pixel with one of its four samples covered would be about 64 red and 191 blue,
                // so it is neither. Green is ignored, as neither colour has any.
                const bool background = p.r < 3 && p.b > 252, red = p.r > 252 && p.b < 3;
                mixed += background || red ? 0 : 1;
            }
        }
        if (c.smoothEdges) {
            EXPECT_GT(mixed, 50) << "asked for " << c.asked << " samples";
        } else {
            EXPECT_EQ(mixed, 0) << "asked for " << c.asked << " samples";
        }
    }
}

TEST_F(GlRendererTest, ScreenshotWritesTheFrameAsPng) {
    const std::string path = (std::filesystem::temp_directory_path() / "drill_render_screenshot.png").string();
    renderer_->beginFrame(camera_, kBackground);
    // The red rect covers the left half, so a picture mirrored from left to right would fail the
    // two probes at the end.
    renderer_->drawUiRect(UiRect{Vec2(0), Vec2(64, 128), Color(1, 0, 0, 1)});
    renderer_->endFrame();
    ASSERT_TRUE(renderer_->writeScreenshot(path));
    // Like the screenshot, this must be read before present, so that both show the same frame.
    const auto direct = renderer_->readPixels();
    renderer_->present();
    const auto loaded = Image::loadPng(path);
    // Removed before the assertions, which would leave the test early and the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_TRUE(direct.has_value());
    // PNG is lossless, so the bytes must match exactly, with no tolerance.
    EXPECT_EQ(loaded->bytes(), direct->bytes());
    expectColor(*loaded, 10, 10, Rgba8{255, 0, 0, 255});
    expectColor(*loaded, 100, 10, Rgba8{0, 0, 255, 255});
}

} // namespace
} // namespace eng
