// Paints the game's desktop icon: the drilling machine with its drill bit, dug into
// a patch of layered ground under a strip of sky, on a rounded tile. Made from the
// same pictures the workshop shows, so the icon always looks like the game.
// Usage: make_icon OUT.png [SIZE]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/workshop_art/PartPictures.h"
#include "game/workshop_art/ShapeCanvas.h"
#include "game/workshop_art/WorkshopPictures.h"

namespace {

using namespace game::art;

// Lays `picture` over `target` with its top-left corner at (left, top), by its alpha.
void paste(eng::Image& target, const eng::Image& picture, int left, int top) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            int tx = left + x, ty = top + y;
            if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) continue;
            Color over = eng::toColor(picture.pixel(x, y));
            if (over.a <= 0.0f) continue;
            Color under = eng::toColor(target.pixel(tx, ty));
            float a = over.a + under.a * (1.0f - over.a);
            Color out = mix(under, over, over.a / a);
            out.a = a;
            target.setPixel(tx, ty, out);
        }
}

eng::Image makeTile(int size) {
    ShapeCanvas canvas(size);
    auto tile = [](Vec2 p) { return boxDistance(p, Vec2(0.0f, 0.0f), Vec2(0.94f, 0.94f), 0.26f); };
    const Color sky(0.45f, 0.78f, 1.0f, 1.0f);
    const Color sand(0.93f, 0.72f, 0.40f, 1.0f);
    const Color rock(0.62f, 0.42f, 0.30f, 1.0f);
    const Color deep(0.36f, 0.23f, 0.20f, 1.0f);
    canvas.fill(
        tile,
        [&](Vec2 p) {
            // Wavy layers of ground below a band of sky, darker the deeper they lie.
            float wave = 0.04f * std::sin(p.x * 6.0f);
            if (p.y > 0.38f + wave) return mix(sky, Color(0.75f, 0.92f, 1.0f, 1.0f), (p.y - 0.38f) * 1.6f);
            if (p.y > -0.1f + wave) return sand;
            if (p.y > -0.55f - wave) return rock;
            return deep;
        },
        0.05f, Color(0.16f, 0.10f, 0.12f, 1.0f));
    // The tunnel the machine has dug down through the layers.
    canvas.fill([](Vec2 p) { return capsuleDistance(p, Vec2(0.0f, 0.4f), Vec2(0.0f, -0.5f), 0.34f); },
                Color(0.20f, 0.12f, 0.10f, 0.55f));
    // A few gold and silver nuggets in the rock.
    const struct {
        Vec2 at;
        float radius;
        Color color;
    } nuggets[] = {{Vec2(-0.64f, -0.3f), 0.08f, Color(1.0f, 0.84f, 0.2f, 1.0f)},
                   {Vec2(0.66f, -0.66f), 0.07f, Color(0.85f, 0.88f, 0.95f, 1.0f)},
                   {Vec2(0.6f, -0.18f), 0.05f, Color(1.0f, 0.84f, 0.2f, 1.0f)},
                   {Vec2(-0.58f, -0.72f), 0.06f, Color(0.85f, 0.88f, 0.95f, 1.0f)}};
    for (const auto& n : nuggets)
        canvas.fill([&](Vec2 p) { return circleDistance(p, n.at, n.radius); }, n.color, 0.025f,
                    Color(0.16f, 0.10f, 0.12f, 1.0f));
    return canvas.take();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icon OUT.png [SIZE]\n");
        return 2;
    }
    int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "make_icon: size %s is not between 16 and 4096\n", argv[2]);
        return 2;
    }
    eng::Image icon = makeTile(size);
    // The drill under the machine, then the machine over the drill's top.
    int drill = size * 44 / 100, machine = size * 58 / 100;
    paste(icon, makePartImage(PartKind::Drill, 2, false, drill), (size - drill) / 2, size * 50 / 100);
    paste(icon, makeMachineImage(machine), (size - machine) / 2, size * 10 / 100);
    return icon.writePng(argv[1]) ? 0 : 1;
}
