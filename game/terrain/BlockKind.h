#pragma once
// The materials a terrain block can be made of.
namespace game {

enum class BlockKind { Sand, Rock, Silver, Gold };

} // namespace game
