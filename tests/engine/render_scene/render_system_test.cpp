// What the render system hands its draw target: which meshes, sprites and
// particle effects are drawn, with which look and where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render_scene/camera_component.h"
#include "engine/render_scene/mesh_components.h"
#include "engine/render_scene/particle_effect.h"
#include "engine/render_scene/render_system.h"
#include "engine/render_scene/sprite_renderer.h"

using namespace eng;

namespace {

// Keeps every draw with its details, and the order of the kinds drawn.
class DrawLog final : public DrawTarget {
public:
    // The mesh is held by address, so a test can tell which object's mesh was drawn; the material
    // and the matrix are copies and keep the values of the frame that drew them.
    struct MeshDraw {
        const Mesh* mesh;
        Material material;
        Mat4 model;
        int sortOrder;
    };
    std::vector<MeshDraw> meshes;
    std::vector<SpriteDraw> sprites;
    std::vector<ParticleLook> particles;
    // One entry per recorded call across all kinds, since the separate vectors cannot show whether
    // a mesh came before a sprite.
    std::vector<std::string> order;

    void drawMesh(const Mesh& mesh, const Material& material, const Mat4& model, int sortOrder) override {
        meshes.push_back({&mesh, material, model, sortOrder});
        order.push_back("mesh");
    }
    void drawSprite(const SpriteDraw& sprite) override {
        sprites.push_back(sprite);
        order.push_back("sprite");
    }
    // Keeps only the look, so a test can count the effects drawn but not the particles in them.
    void drawParticles(const ParticleEmitter&, const ParticleLook& look) override {
        particles.push_back(look);
        order.push_back("particles");
    }
    // A UI rect is the only UI call that leaves a trace; images, text and clips are dropped and so
    // never disturb a comparison of the order.
    void drawUiRect(const UiRect&) override { order.push_back("ui rect"); }
    void drawUiImage(const UiImage&) override {}
    void drawText(const UiText&) override {}
    void pushUiClip(Vec4) override {}
    void popUiClip() override {}
};

// Two triangles that share the diagonal from corner 0 to corner 2. Each call makes a new mesh, so
// comparing pointers tells objects apart.
std::shared_ptr<Mesh> quadMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh->setTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

std::shared_ptr<Sprite> plainSprite() {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::create(Image(2, 2));
    return sprite;
}

// Matrices are indexed by column: the fourth column holds the translation, and the conversion to
// Vec3 drops its w.
Vec3 translationOf(const Mat4& m) { return Vec3(m[3]); }

// Each test gets its own scene with a render system that draws into a log. Tests build objects
// through the helpers, call frame(), then look at what that one frame drew.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        render = scene.addSystem<RenderSystem>();
        render->setHeadlessTarget(&drawn);
    }
    // Assigns an empty log to the same member rather than making a new object, so the address
    // given to the render system in SetUp stays valid and the log holds the draws of one frame
    // only. References into the log end here too.
    void frame() {
        drawn = DrawLog();
        scene.runFrame(1.0f / 60.0f);
    }
    // Puts the holder and the renderer on the same object and returns the renderer; callers reach
    // the object and its holder through object().
    MeshRenderer* meshObject(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = scene.createObject(name, parent);
        o->addComponent<MeshHolder>()->mesh = quadMesh();
        return o->addComponent<MeshRenderer>();
    }
    SpriteRenderer* spriteObject(const std::string& name) {
        auto* sr = scene.createObject(name)->addComponent<SpriteRenderer>();
        sr->sprite.ptr = plainSprite();
        return sr;
    }

    Scene scene;
    RenderSystem* render = nullptr;
    DrawLog drawn;
};

// Every object but the first fails exactly one condition for being drawn, so a condition that is
// no longer checked raises the count above 1.
TEST_F(RenderSystemTest, OnlyMeshesOnShownObjectsWithEnabledRenderersAndTrianglesAreDrawn) {
    MeshRenderer* shown = meshObject("Shown");
    MeshRenderer* hidden = meshObject("Hidden");
    hidden->object().setShown(false);
    SceneObject* hiddenParent = scene.createObject("Hidden Parent");
    // The child itself stays shown; only its parent is hidden, which must be enough to keep it
    // out.
    meshObject("Child Of Hidden", hiddenParent);
    hiddenParent->setShown(false);
    meshObject("Disabled")->setEnabled(false);
    // The holder has a mesh here, but one without triangles, unlike the object below that has no
    // holder at all.
    meshObject("Empty")->object().getComponent<MeshHolder>()->mesh = std::make_shared<Mesh>();
    scene.createObject("No Holder")->addComponent<MeshRenderer>();
    scene.destroy(&meshObject("Destroyed")->object()); // goes at the end of the frame

    frame();
    // Stops the test on a wrong count, so that the index below cannot reach into an empty vector.
    ASSERT_EQ(drawn.meshes.size(), 1u);
    EXPECT_EQ(drawn.meshes[0].mesh, shown->object().getComponent<MeshHolder>()->mesh.get());

    hidden->object().setShown(true);
    hiddenParent->setShown(true);
    frame();
    // The three are Shown, Hidden and Child Of Hidden; the disabled, empty, holderless and
    // destroyed ones still stay out.
    EXPECT_EQ(drawn.meshes.size(), 3u) << "shown again, they are drawn again";
}

TEST_F(RenderSystemTest, AMeshIsDrawnWithItsMaterialSortOrderAndWorldTransform) {
    SceneObject* parent = scene.createObject("Parent");
    // With the scale below, the child's world position is the parent's position plus twice its
    // local one: 10 + 2 * 1 = 12, 0 + 2 * 2 = 4 and 0 + 2 * 3 = 6.
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalScale({2, 2, 2});
    MeshRenderer* child = meshObject("Child", parent);
    child->object().setLocalPosition({1, 2, 3});
    child->sortOrder = 7;
    Material material;
    material.shader = ShaderKind::Unlit;
    material.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    child->setMaterial(material);

    frame();
    ASSERT_EQ(drawn.meshes.size(), 1u);
    const DrawLog::MeshDraw& draw = drawn.meshes[0];
    EXPECT_EQ(draw.sortOrder, 7);
    EXPECT_EQ(draw.material.shader, ShaderKind::Unlit);
    EXPECT_EQ(draw.material.color, material.color);
    Vec3 at = translationOf(draw.model);
    EXPECT_FLOAT_EQ(at.x, 12.0f) << "the parent's position and scale apply";
    EXPECT_FLOAT_EQ(at.y, 4.0f);
    EXPECT_FLOAT_EQ(at.z, 6.0f);
}

TEST_F(RenderSystemTest, ASpriteCarriesItsFlipsTintSortOrderBlendAndPose) {
    struct Case {
        bool flipX, flipY, additive;
    };
    // All four combinations of the flips; additive follows flipY, so each blend mode is seen
    // twice.
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        SpriteRenderer* sr = spriteObject("Sprite");
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        sr->additive = c.additive;
        sr->color = Color(1.0f, 0.5f, 0.25f, 0.75f);
        sr->sortOrder = -3;
        sr->object().setPosition({4, -2, 1});

        frame();
        ASSERT_EQ(drawn.sprites.size(), 1u);
        const SpriteDraw& draw = drawn.sprites[0];
        EXPECT_EQ(draw.flipX, c.flipX);
        EXPECT_EQ(draw.flipY, c.flipY);
        EXPECT_EQ(draw.blend, c.additive ? BlendMode::Additive : BlendMode::Alpha);
        EXPECT_EQ(draw.tint, sr->color);
        EXPECT_EQ(draw.sortOrder, -3);
        EXPECT_EQ(draw.sprite.texture, sr->sprite->texture);
        EXPECT_EQ(translationOf(draw.transform), Vec3(4, -2, 1));

        // The next round expects a single sprite, so this one must be gone before its frame; the
        // flush removes it now instead of leaving it to a later frame.
        scene.destroy(&sr->object());
        scene.flushDestroyed();
    }
}

// Four objects, of which three each miss one condition: a sprite, a shown object or an enabled
// renderer.
TEST_F(RenderSystemTest, SpritesWithoutAPictureOrOnHiddenObjectsAreNotDrawn) {
    spriteObject("Shown");
    scene.createObject("No Picture")->addComponent<SpriteRenderer>();
    spriteObject("Hidden")->object().setShown(false);
    spriteObject("Disabled")->setEnabled(false);
    frame();
    EXPECT_EQ(drawn.sprites.size(), 1u);
}

TEST_F(RenderSystemTest, AParticleEffectIsDrawnOnlyWhileItHasParticlesAndWithItsLook) {
    auto* effect = scene.createObject("Dust")->addComponent<ParticleEffect>();
    effect->settings.burstCount = 5;
    // Both ends of the range are equal, so each particle lives exactly half a second and the frame
    // counts below do not depend on chance.
    effect->settings.lifetime = {0.5f, 0.5f};
    effect->additive = true;
    effect->sortOrder = 4;
    frame();
    EXPECT_TRUE(drawn.particles.empty()) << "nothing played yet";

    effect->play();
    frame();
    ASSERT_EQ(drawn.particles.size(), 1u);
    EXPECT_EQ(drawn.particles[0].blend, BlendMode::Additive);
    EXPECT_EQ(drawn.particles[0].sortOrder, 4);

    // Only a frame or two of the half second has passed, so the particles are still alive and
    // hiding alone must keep them out.
    effect->object().setShown(false);
    frame();
    EXPECT_TRUE(drawn.particles.empty()) << "a hidden effect is not drawn";
    effect->object().setShown(true);

    // 40 frames of 1/60 s are about 0.67 s, longer than the 0.5 s lifetime. The effect is shown
    // again first, so an empty log means the particles ended, not that they are hidden.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_TRUE(drawn.particles.empty()) << "every particle has lived its life";
}

TEST_F(RenderSystemTest, TheWorldIsDrawnBeforeTheOverlayAndTheOverlayBeforeTheUi) {
    meshObject("Ground");
    spriteObject("Crate");
    std::vector<std::string> submitted;
    // Both submitters draw the same kind of rect, which the log cannot tell apart, so each also
    // notes its name in submitted. They capture locals by reference and may run only while this
    // test body does.
    render->setOverlaySubmitter([&](Scene&, DrawTarget& target, const Camera&, Vec2) {
        submitted.push_back("overlay");
        target.drawUiRect(UiRect{});
    });
    render->setUiSubmitter([&](Scene&, DrawTarget& target, const Camera&, Vec2 size) {
        submitted.push_back("ui");
        EXPECT_EQ(size, Vec2(300, 200));
        target.drawUiRect(UiRect{});
    });
    render->setScreenSize({300, 200});
    frame();
    EXPECT_EQ(drawn.order, (std::vector<std::string>{"mesh", "sprite", "ui rect", "ui rect"}));
    EXPECT_EQ(submitted, (std::vector<std::string>{"overlay", "ui"}));
}

TEST_F(RenderSystemTest, WithoutARendererOrARecordingTargetNothingIsDrawn) {
    meshObject("Ground");
    int uiCalls = 0;
    render->setUiSubmitter([&](Scene&, DrawTarget&, const Camera&, Vec2) { ++uiCalls; });
    // Without a target the UI submitter must not be called either, not merely have its draws
    // dropped; setting the target again brings the calls back without registering the submitter
    // anew.
    render->setHeadlessTarget(nullptr);
    frame();
    EXPECT_EQ(uiCalls, 0);
    EXPECT_TRUE(drawn.order.empty());
    render->setHeadlessTarget(&drawn);
    frame();
    EXPECT_EQ(uiCalls, 1);
}

// The cameras are added one at a time and findMain is asked after each step, so the order of
// creation matters: Side, then Tagged, then Marked.
TEST_F(RenderSystemTest, TheMainCameraIsTheFirstShownOneMarkedMainOrTaggedOtherwiseTheFirstShown) {
    auto camera = [&](const std::string& name, Vec3 at, bool main) {
        SceneObject* o = scene.createObject(name);
        o->setPosition(at);
        auto* c = o->addComponent<CameraComponent>();
        c->main = main;
        return c;
    };
    EXPECT_EQ(CameraComponent::findMain(scene), nullptr);
    CameraComponent* side = camera("Side", {1, 0, -10}, false);
    EXPECT_EQ(CameraComponent::findMain(scene), side) << "the only camera serves";
    CameraComponent* tagged = camera("Tagged", {2, 0, -10}, false);
    tagged->object().setTag("MainCamera");
    EXPECT_EQ(CameraComponent::findMain(scene), tagged);
    CameraComponent* marked = camera("Marked", {3, 0, -10}, true);
    marked->background = Color(0.1f, 0.2f, 0.3f, 1.0f);
    EXPECT_EQ(CameraComponent::findMain(scene), tagged) << "the first of the marked or tagged";
    // Hiding the tagged camera passes the role to the marked one, not to Side, although Side was
    // created first.
    tagged->object().setShown(false);
    EXPECT_EQ(CameraComponent::findMain(scene), marked);

    Color background;
    // Returns the chosen camera's view and writes its background through the pointer; the viewport
    // comes from the render system's screen size.
    Camera used = render->mainCamera(scene, &background);
    EXPECT_EQ(used.position, Vec3(3, 0, -10));
    EXPECT_EQ(background, marked->background);
    EXPECT_EQ(used.viewportSize(), render->screenSize());
}

TEST_F(RenderSystemTest, APixelTurnedIntoTheWorldAndBackLandsOnItself) {
    struct Case {
        bool orthographic;
        Vec2 pixel;
    };
    // For each projection, the centre of the 540 x 960 viewport and one pixel far from it.
    const Case cases[] = {{false, {270, 480}}, {false, {10, 900}}, {true, {270, 480}}, {true, {500, 30}}};
    SceneObject* o = scene.createObject("Camera");
    o->setPosition({2, -3, -10});
    auto* cam = o->addComponent<CameraComponent>();
    Vec2 viewport(540, 960);
    for (const Case& c : cases) {
        cam->orthographic = c.orthographic;
        // The distance counts along the view direction, not along the ray through the pixel, so
        // off-centre pixels also land at z = -10 + 10 = 0.
        Vec3 world = cam->screenToWorld(c.pixel, 10.0f, viewport);
        EXPECT_NEAR(world.z, 0.0f, 1e-4) << "10 in front of a camera at z = -10";
        Vec3 back = cam->worldToScreen(world, viewport);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-2);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-2);
        // The plane z = 0 is where the point above already lies, so both ways into the world must
        // give the same point.
        Vec3 onPlane = cam->screenToPlane(c.pixel, 0.0f, viewport);
        EXPECT_NEAR(glm::length(onPlane - world), 0.0f, 1e-3);
    }
    // The camera is still orthographic from the last case, and the centre pixel must give its own
    // x and y.
    Vec3 centre = cam->screenToWorld({270, 480}, 10.0f, viewport);
    EXPECT_NEAR(centre.x, 2.0f, 1e-4) << "the screen's centre is straight ahead";
    EXPECT_NEAR(centre.y, -3.0f, 1e-4);
}

} // namespace
