#pragma once
// Identity of CPU-side resources (meshes, textures) that the GPU caches mirror.
// Ids are never reused; when a resource dies its id is queued so a live renderer
// can free the matching GPU objects on its own thread.
#include <cstdint>
#include <vector>

namespace eng {

using ResourceId = std::uint64_t;

ResourceId newResourceId();

// Queues the id for GPU cleanup, but only while some renderer listens, so
// headless programs never accumulate ids.
void releaseResourceId(ResourceId id);

// A renderer calls this once per frame; returns the ids released since the last call.
std::vector<ResourceId> takeReleasedResourceIds();

// Renderers register while they live (counted, so several may coexist).
void addResourceReleaseListener();
void removeResourceReleaseListener();

} // namespace eng
