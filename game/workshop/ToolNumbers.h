#pragma once
// The numbers the slots give the four part kinds, and what hangs off them: the
// stock key of each kind and the index of its drop preview.
#include <string>

namespace game {

inline constexpr int kToolDrill = 0;
inline constexpr int kToolGrinder = 1;
inline constexpr int kToolMagnet = 2;
inline constexpr int kToolPropeller = 3;
inline constexpr int kToolKinds = 4;
inline constexpr int kPreviewCount = 2 * kToolKinds;

inline bool isKnownTool(int toolNumber) { return toolNumber >= 0 && toolNumber < kToolKinds; }

// "ItemAmountDrill", "ItemAmountGrinder", "ItemAmountMagnet"; any other number
// counts as the propeller: "ItemAmountPropeler".
std::string stockKeyOfTool(int toolNumber);

// 2 x tool number for an ordinary tool, one more for a super tool.
inline int previewIndex(int toolNumber, bool superTool) { return 2 * toolNumber + (superTool ? 1 : 0); }

// Parts a tool stands for: a super tool is two merged ordinary ones.
inline int partsOfTool(bool superTool) { return superTool ? 2 : 1; }

} // namespace game
