#pragma once
// A mounted part that adds fuel capacity to the machine while it exists (the
// propeller). The slots call minusFuel() just before they destroy such a part,
// so the machine loses that part's share.
namespace game {

class FuelCapacityPart {
public:
    virtual ~FuelCapacityPart() = default;
    virtual void minusFuel() = 0;
};

} // namespace game
