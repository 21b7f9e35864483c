#include "app/bot/BotPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/ui/slider.h"
#include "game/money/RunTally.h"
#include "game/run_flow/DepthScript.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace bot {

namespace {

constexpr int kDrill = 0, kMagnet = 2, kPropeller = 3;
constexpr int kPropellerSlots[] = {4, 5};

// The slots a part is put in, best first: cutters face down in the two front
// slots, magnets sit at the two sides, propellers on top.
std::vector<int> slotsFor(int kind) {
    if (kind == kPropeller) return {4, 5};
    if (kind == kMagnet) return {2, 3};
    return {0, 1};
}
const std::string kRunScreen = "/HUD/Run Screen";
const std::string kNoFuel = "/HUD/No Fuel Screen";
const std::string kGauge = "/HUD/Run Screen/Fuel Gauge";

std::string slotPath(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }

// A shown amount: "950", "12K" (whole thousands, the rest cut off). -1 when it is no number.
int shownAmount(const std::string& text) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return -1;
    size_t used = 0;
    const long value = std::stol(text, &used);
    if (used < text.size() && text[used] == 'K') return static_cast<int>(value * 1000);
    return used == text.size() ? static_cast<int>(value) : -1;
}

// The part kind a mounted tool's picture stands for: its template name ("Drill3", "SuperMagnet1").
int kindOfTool(const std::string& name, bool& super) {
    std::string rest = name;
    super = rest.starts_with("Super");
    if (super) rest = rest.substr(5);
    for (size_t k = 0; k < kPartNames.size(); ++k)
        if (rest.starts_with(kPartNames[k])) return static_cast<int>(k);
    return -1;
}

bool isPickup(const std::string& name) { return name.starts_with("Pickup"); }

} // namespace

BotPlayer::BotPlayer(drive::SceneDriver& game, BotSettings settings) : game_(game), settings_(settings) {
    game_.setFrameTime(settings_.frameTime);
}

// ---- what the player sees ----

std::string BotPlayer::card(int kind) const {
    return "/HUD/Shop/" + std::string(kPartNames[static_cast<size_t>(kind)]) + " Card";
}

int BotPlayer::balance() const { return shownAmount(game_.text("/HUD/Top Bar/Money/Amount")); }

int BotPlayer::buyPrice(int kind) const { return shownAmount(game_.text(card(kind) + "/Buy Button/Price")); }

int BotPlayer::upgradePrice(int kind) const {
    const std::string max = card(kind) + "/Upgrade Button/Max";
    if (game_.shown(max) && !game_.text(max).empty()) return -1;
    return shownAmount(game_.text(card(kind) + "/Upgrade Button/Price"));
}

int BotPlayer::stock(int kind) const {
    const std::string shown = game_.text(card(kind) + "/Icon/Stock Badge/Stock"); // "X2"
    return shown.size() > 1 ? std::max(0, shownAmount(shown.substr(1))) : 0;
}

BotPlayer::Slot BotPlayer::slot(int number) const {
    Slot s;
    eng::SceneObject* mount = game_.find(slotPath(number) + "/Mount");
    if (!mount) return s;
    for (eng::SceneObject* tool : mount->children()) {
        if (tool->isBeingDestroyed() || !tool->shownInHierarchy()) continue;
        s.kind = kindOfTool(tool->name(), s.super);
        if (s.kind >= 0) break;
    }
    return s;
}

bool BotPlayer::mounted(int kind) const {
    for (int n = 0; n < 6; ++n)
        if (slot(n).kind == kind) return true;
    return false;
}

// Room for one more part of the kind: an empty slot it fits, or an equal part to merge with.
bool BotPlayer::partHasRoom(int kind) const {
    int ordinaryEqual = 0;
    bool empty = false;
    for (int n : slotsFor(kind)) {
        const Slot s = slot(n);
        if (s.kind < 0) empty = true;
        if (s.kind == kind && !s.super) ++ordinaryEqual;
    }
    return stock(kind) == 0 && (empty || ordinaryEqual > 0);
}

// ---- the workshop ----

// Drags one part from its card onto the machine: into an empty slot it fits,
// or onto an equal ordinary part so the two merge. True when one was dragged.
bool BotPlayer::mountOne() {
    for (int kind = 0; kind < 4; ++kind) {
        if (stock(kind) == 0) continue;
        const std::vector<int> slots = slotsFor(kind);
        int target = -1;
        for (int n : slots)
            if (slot(n).kind < 0) {
                target = n;
                break;
            }
        if (target < 0)
            for (int n : slots)
                if (slot(n).kind == kind && !slot(n).super) {
                    target = n;
                    break;
                }
        if (target < 0) continue;
        const int before = stock(kind);
        game_.drag(card(kind) + "/Icon", slotPath(target));
        game_.frames(2);
        if (stock(kind) < before) return true;
    }
    return false;
}

// Two equal ordinary parts on the machine: one is dragged onto the other and they merge.
bool BotPlayer::mergeSlots() {
    for (const auto& group : {std::vector<int>{0, 1, 2, 3}, std::vector<int>(std::begin(kPropellerSlots), std::end(kPropellerSlots))}) {
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j) {
                const Slot a = slot(group[i]), b = slot(group[j]);
                if (a.kind < 0 || a.kind != b.kind || a.super || b.super) continue;
                game_.drag(slotPath(group[j]), slotPath(group[i]));
                game_.frames(2);
                if (slot(group[i]).super) return true;
            }
    }
    return false;
}

// The cheapest useful purchase the balance covers: a part there is room for, or
// an upgrade of a kind on the machine. An upgrade reloads the workshop.
bool BotPlayer::buyOne(RunRecord& record) {
    const int money = balance();
    int bestPrice = -1, bestKind = -1;
    bool bestUpgrade = false;
    double bestCost = 0.0;
    // Fuel and cutting decide how deep a run goes: their upgrades count as cheaper.
    auto consider = [&](int price, int kind, bool upgrade) {
        if (price < 0 || price > money) return;
        const double cost = upgrade && (kind == kPropeller || kind == kDrill) ? price * 0.6 : price;
        if (bestPrice < 0 || cost < bestCost) {
            bestCost = cost;
            bestPrice = price;
            bestKind = kind;
            bestUpgrade = upgrade;
        }
    };
    for (int kind = 0; kind < 4; ++kind) {
        if (partHasRoom(kind)) consider(buyPrice(kind), kind, false);
        if (mounted(kind)) consider(upgradePrice(kind), kind, true);
    }
    if (bestKind < 0) return false;
    const std::string name = kPartNames[static_cast<size_t>(bestKind)];
    if (bestUpgrade) {
        const std::string level = game_.text(card(bestKind) + "/Level"); // "2 / 5"
        game_.tap(card(bestKind) + "/Upgrade Button");
        if (!game_.waitForReload()) return false;
        record.bought.push_back(name + " level " + std::to_string(shownAmount(level.substr(0, 1)) + 1));
        return true;
    }
    const int before = stock(bestKind);
    game_.tap(card(bestKind) + "/Buy Button");
    if (stock(bestKind) <= before) return false;
    record.bought.push_back(name);
    return true;
}

void BotPlayer::shop(RunRecord& record) {
    // Each step changes something; the bound only guards against a screen that never settles.
    for (int step = 0; step < 200; ++step) {
        if (mountOne() || mergeSlots() || buyOne(record)) continue;
        break;
    }
}

// ---- the run ----

bool BotPlayer::pressPlay() {
    game_.tap("/HUD/Play Button");
    return game_.shown(kRunScreen);
}

// Straight down, leaning toward the nearest pickup below that the machine can reach.
eng::Vec2 BotPlayer::steer() const {
    eng::SceneObject* machine = game_.find("/Machine");
    if (!machine) return {0.0f, -1.0f};
    const eng::Vec3 at = machine->position();
    float bestCost = 1e9f, aim = at.x;
    for (eng::SceneObject* root : game_.scene().roots()) {
        if (root->isBeingDestroyed() || !root->name().starts_with("Segment")) continue;
        for (eng::SceneObject* child : root->children()) {
            if (child->isBeingDestroyed() || !child->shownInHierarchy() || !isPickup(child->name())) continue;
            const eng::Vec3 p = child->position();
            const float below = at.y - p.y, aside = std::abs(p.x - at.x);
            if (below < 0.3f || below > 12.0f || aside > below * 1.2f + 0.5f) continue;
            const float cost = below + 2.0f * aside;
            if (cost < bestCost) {
                bestCost = cost;
                aim = p.x;
            }
        }
    }
    aim = std::clamp(aim, -3.6f, 3.6f); // the side walls
    const float x = std::clamp((aim - at.x) * 1.5f, -1.0f, 1.0f);
    return {std::abs(x) < 0.1f ? 0.0f : x, -1.0f};
}

// Every offer is taken: fuel, fast drilling, a doubled gem, a way through the barrier.
bool BotPlayer::takeOffers(RunRecord& record) {
    static const Offer offers[] = {{"/HUD/Gas Offer", &RunRecord::gasOffers},
                                   {"/HUD/Fast Drill Offer", &RunRecord::drillOffers},
                                   {"/HUD/Gem Offer", &RunRecord::gemOffers},
                                   {"/HUD/Barrier Screen", &RunRecord::barriers}};
    for (const Offer& offer : offers) {
        if (!game_.shown(offer.screen)) continue;
        game_.tap(offer.screen + "/Panel/Accept");
        ++(record.*offer.count);
        return true;
    }
    return false;
}

void BotPlayer::drive(RunRecord& record) {
    auto* gauge = game_.component<eng::Slider>(kGauge);
    float fuel = gauge ? gauge->value() : 0.0f;
    const double start = game_.scene().time().gameSeconds;
    int frame = 0;
    while (!game_.shown(kNoFuel)) {
        if (game_.scene().time().gameSeconds - start > settings_.longestRunSeconds) return;
        if (takeOffers(record)) continue;
        if (frame++ % 2 == 0) game_.holdStick(steer());
        game_.frame();
        if (gauge) {
            const float now = gauge->value();
            if (now < fuel) record.fuelUsed += fuel - now;
            fuel = now;
        }
    }
    game_.holdStick({0.0f, 0.0f});
}

std::optional<RunRecord> BotPlayer::playRun(int number) {
    RunRecord record;
    record.number = number;
    const game::RunTally before = game::RunTally::instance();
    const double start = game_.scene().time().gameSeconds;
    shop(record);
    if (!pressPlay()) return std::nullopt;
    drive(record);
    if (!game_.shown(kNoFuel)) return std::nullopt;

    // The figures for the report; the play above decided from the screen alone.
    if (auto* depth = game_.component<game::DepthScript>("/Depth Meter")) record.depth = depth->depthNumber;
    const game::RunTally& after = game::RunTally::instance();
    record.earned = after.earned - before.earned;
    record.spent = after.spent - before.spent;
    for (size_t k = 0; k < 4; ++k) record.cuts[k] = after.cuts[k] - before.cuts[k];

    game_.tap(kNoFuel + "/Panel/Restart Button");
    if (!game_.waitForReload()) return std::nullopt;
    record.gameSeconds = game_.scene().time().gameSeconds - start;
    auto& store = game::Stores::preferences();
    record.balance = store.getInt(std::string(game::kMoneyAmountKey));
    record.stage = store.getInt(std::string(game::kLevelStageKey));
    record.randomMode = game::Stores::saveFile().load<bool>(std::string(game::kRandomTerrainsKey), false);
    for (size_t k = 0; k < 4; ++k) {
        record.partsOwned[k] = store.getInt(game::itemAmountTotalKey(kPartNames[k]));
        record.levels[k] = store.getInt(game::partLevelKey(kPartNames[k])) + 1;
    }
    return record;
}

} // namespace bot
