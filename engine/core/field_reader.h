#pragma once
// Reading component and record fields from scene data (used by the scene loader's own
// files): one FieldVisitor that takes each field from a JSON object, or a list element
// from a JSON value, checks its kind and range, and queues references for later.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"

namespace eng {

struct BuildContext;

// "a boolean", "an integer", ... for messages.
const char* jsonKindName(const nlohmann::json& value);

class FieldReader final : public FieldVisitor {
public:
    // Reads named fields of `object`, or (with object null) the single value `element`.
    FieldReader(BuildContext& ctx, const nlohmann::json* object, const nlohmann::json* element, std::string where);

    // Reports every key of the object that no field took and that is not in `allowed`.
    void reportUnknown(std::initializer_list<const char*> allowed);

    void visit(const char* name, bool& v) override;
    void visit(const char* name, int& v) override;
    void visit(const char* name, float& v) override;
    void visit(const char* name, std::string& v) override;
    void visit(const char* name, Vec2& v) override;
    void visit(const char* name, Vec3& v) override;
    void visit(const char* name, Vec4& v) override;
    void visitLimited(const char* name, int& v, int min, int max) override;
    void visitLimited(const char* name, float& v, float min, float max) override;
    void visitObjectRef(const char* name, Ref<SceneObject>& ref) override;
    void visitComponentRef(const char* name, ComponentRefSlot& slot) override;
    void visitTemplate(const char* name, TemplateRef& ref) override;
    void visitAsset(const char* name, AssetSlot& slot) override;
    void visitList(const char* name, ListSlot& slot) override;
    void visitRecord(const char* name, RecordSlot& slot) override;
    void visitCalls(const char* name, CallList& list) override;

private:
    // Where a field is, for messages; a list element already carries its field's name.
    std::string place(const char* name) const;
    const nlohmann::json* peek(const char* name) const;
    const nlohmann::json* take(const char* name);
    void mismatch(const char* name, const char* expected, const nlohmann::json& got);
    void readVector(const char* name, float* out, size_t n);

    BuildContext& ctx_;
    const nlohmann::json* object_;
    const nlohmann::json* element_;
    std::string where_;
    std::set<std::string> consumed_;
};

} // namespace eng
