#pragma once
// A player made of code: it plays the game scene through the scene driver by
// pointer and stick input only, deciding from what is on screen (labels, shown
// objects, where things are). In the workshop it mounts parts, merges equal
// ones and buys the cheapest useful thing it can afford; in a run it holds the
// stick down, leans toward the pickups below, takes every offer and breaks
// through barriers, and at the no-fuel screen it starts the next run.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/RunRecord.h"
#include "app/drive/SceneDriver.h"

namespace bot {

struct BotSettings {
    float frameTime = 1.0f / 20.0f; // game seconds per frame; the physics step stays 0.02 s
    float longestRunSeconds = 1800.0f; // a run that lasts longer is cut short (a stuck machine)
};

class BotPlayer {
public:
    BotPlayer(drive::SceneDriver& game, BotSettings settings);

    // The workshop, one run and the reload after it. Nothing when the run could not start.
    std::optional<RunRecord> playRun(int number);

private:
    struct Slot {
        int kind = -1; // -1: empty
        bool super = false;
    };
    struct Offer {
        std::string screen;
        int RunRecord::*count;
    };

    // --- what the player sees ---
    int balance() const;
    int buyPrice(int kind) const; // -1: sold out or unreadable
    int upgradePrice(int kind) const; // -1: at the highest level
    int stock(int kind) const;
    Slot slot(int number) const;
    std::string card(int kind) const;

    // --- the workshop ---
    void shop(RunRecord& record);
    bool mountOne();
    bool mergeSlots();
    bool buyOne(RunRecord& record);
    bool partHasRoom(int kind) const;
    bool mounted(int kind) const;

    // --- the run ---
    bool pressPlay();
    void drive(RunRecord& record);
    eng::Vec2 steer() const;
    bool takeOffers(RunRecord& record);

    drive::SceneDriver& game_;
    BotSettings settings_;
};

} // namespace bot
