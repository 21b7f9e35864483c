#pragma once
// What the terrain generator needs of the depth meter: it tells the meter at
// which depth this run's ground begins, and reads the depth reached. The depth
// meter implements this, so the world does not depend on the camera and labels.
#include <cstdint>

namespace game {

class TerrainDepthSource {
public:
    virtual ~TerrainDepthSource() = default;
    virtual void setPlusDepth(std::int32_t metres) = 0;
    virtual float currentDepth() const = 0;
};

} // namespace game
