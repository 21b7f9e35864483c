#pragma once
// The sandbox's own components and pictures.
namespace eng {
class ComponentRegistry;
}

namespace sandbox {
void registerSandboxComponents(eng::ComponentRegistry& registry);
void registerSandboxTextures();
} // namespace sandbox
