/*
 * Backs each Ref with one shared table of registered objects; adding, removing and looking up all
 * pass through table().
 */
#include "engine/core/handle.h"

#include "engine/core/slot_table.h"

namespace eng::handles {
namespace {

SlotTable<Handle, Object*>& table() {
    // Built on first use, so objects constructed before main can register.
    static SlotTable<Handle, Object*> t;
    return t;
}

} // namespace

Handle add(Object* object) { return table().add(object); }

void remove(Handle handle) { table().remove(handle); }

Object* resolve(Handle handle) {
    Object* const* object = table().get(handle);
    return object ? *object : nullptr;
}

size_t liveCount() { return table().size(); }

} // namespace eng::handles
