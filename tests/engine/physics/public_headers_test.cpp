// Including every public physics header must not pull in Box2D: the backend
// stays behind the world's API, so game code cannot reach for it.
#include "engine/physics/body_def.h"
#include "engine/physics/contact_event.h"
#include "engine/physics/contact_ledger.h"
#include "engine/physics/physics_ids.h"
#include "engine/physics/physics_query.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/shape_outline.h"

// Every Box2D header starts from its common definitions or its umbrella header.
#if defined(BOX2D_H) || defined(B2_API_H) || defined(B2_MATH_H)
constexpr bool kBox2dVisible = true;
#else
constexpr bool kBox2dVisible = false;
#endif
static_assert(!kBox2dVisible, "a public physics header includes Box2D");
