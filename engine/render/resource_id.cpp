/*
 * Hands out unique resource ids and queues the ids of dead resources under a mutex, so that a
 * listener can collect them in one batch; with no listener registered, released ids are dropped.
 */
#include "engine/render/resource_id.h"

#include <atomic>
#include <mutex>

namespace eng {
namespace {

std::atomic<ResourceId> nextId{1};
std::atomic<int> listenerCount{0};
std::mutex releasedMutex;
std::vector<ResourceId>& releasedIds() {
    static std::vector<ResourceId> ids;
    return ids;
}

} // namespace

ResourceId newResourceId() { return nextId.fetch_add(1, std::memory_order_relaxed); }

void releaseResourceId(ResourceId id) {
    if (listenerCount.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::lock_guard lock(releasedMutex);
    releasedIds().push_back(id);
}

std::vector<ResourceId> takeReleasedResourceIds() {
    std::lock_guard lock(releasedMutex);
    std::vector<ResourceId> taken;
    // Swapping empties the shared queue while holding the lock only briefly.
    taken.swap(releasedIds());
    return taken;
}

void addResourceReleaseListener() { listenerCount.fetch_add(1, std::memory_order_acq_rel); }

void removeResourceReleaseListener() {
    // fetch_sub returns the old count, so 1 means the last listener has just left.
    if (listenerCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard lock(releasedMutex);
        releasedIds().clear();
    }
}

} // namespace eng
