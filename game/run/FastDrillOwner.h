#pragma once
// Whatever runs the fast-drilling periods (the power-ups on the game
// controller): every drill hands itself over once, on its first entry into
// terrain, so a period can halve and later double its cut intervals.
namespace game {

class DrillRocks;

class FastDrillOwner {
public:
    virtual ~FastDrillOwner() = default;
    virtual void addDrill(DrillRocks& drill) = 0;
};

} // namespace game
