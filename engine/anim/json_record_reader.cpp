/*
 * Fills a record's fields from a JSON object. The caller's describe names each field, and the
 * matching visit looks it up, checks its JSON type and stores the value; a missing key leaves the
 * field as it was. Nested lists and records get readers of their own that share one error list, so
 * a single call can report several problems together. Keys that no visit took are reported as
 * unknown once the describe has run.
 */
#include "engine/anim/json_record_reader.h"

#include <set>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace eng {
namespace {

// "#ff8000" gives 1, about 0.502, 0 and the default alpha of 1; eight digits set alpha too. The
// result is written only once all digits have proved valid.
bool parseHexColor(const std::string& s, Vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned byte = 0;
        for (size_t d = 0; d < 2; ++d) {
            char c = s[1 + i * 2 + d];
            unsigned digit = c >= '0' && c <= '9'   ? unsigned(c - '0')
                             : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                             : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                                    : 16u;
            if (digit > 15) return false;
            byte = byte * 16 + digit;
        }
        values[i] = static_cast<float>(byte) / 255.0f;
    }
    out = Vec4(values[0], values[1], values[2], values[3]);
    return true;
}

// Works in one of two modes: with object_ set it looks fields up by key, with element_ set it
// answers any name with that one value. Exactly one of the two is non-null.
class JsonRecordReader final : public FieldVisitor {
public:
    // Reads the fields of `object`, or (for list elements) the single value `element`.
    JsonRecordReader(const json* object, const json* element, std::string where, std::vector<std::string>& errors)
        : object_(object), element_(element), where_(std::move(where)), errors_(errors) {}

    // Must run after the describe, since it compares the object's keys with those that take
    // recorded. Element readers have no keys and return at once.
    void reportUnknown() {
        if (!object_) return;
        for (auto& [key, value] : object_->items())
            if (!consumed_.count(key)) fail("unknown field '" + key + "'");
    }

    void visit(const char* name, bool& v) override {
        if (const json* j = take(name)) j->is_boolean() ? void(v = j->get<bool>()) : mismatch(name, "a boolean");
    }
    // A value written as 2.0 is refused here because the parser keeps it as a floating-point
    // number; the float visit below accepts both 2 and 2.5.
    void visit(const char* name, int& v) override {
        if (const json* j = take(name))
            j->is_number_integer() ? void(v = j->get<int>()) : mismatch(name, "an integer");
    }
    void visit(const char* name, float& v) override {
        if (const json* j = take(name)) j->is_number() ? void(v = j->get<float>()) : mismatch(name, "a number");
    }
    void visit(const char* name, std::string& v) override {
        if (const json* j = take(name))
            j->is_string() ? void(v = j->get<std::string>()) : mismatch(name, "a text");
    }
    void visit(const char* name, Vec2& v) override { readVector(name, &v.x, 2); }
    void visit(const char* name, Vec3& v) override { readVector(name, &v.x, 3); }
    void visit(const char* name, Vec4& v) override {
        // Only peeks at first, as the type decides the route: a text is read as a hex colour,
        // anything else goes to readVector, which takes the key itself.
        const json* j = peek(name);
        if (j && j->is_string()) {
            take(name);
            if (!parseHexColor(j->get<std::string>(), v))
                fail("field '" + std::string(name) + "': '" + j->get<std::string>() + "' is not a colour like #rrggbb");
            return;
        }
        readVector(name, &v.x, 4);
    }
    void visitObjectRef(const char* name, Ref<SceneObject>&) override { notHere(name, "object references"); }
    void visitComponentRef(const char* name, ComponentRefSlot&) override { notHere(name, "component references"); }
    void visitTemplate(const char* name, TemplateRef&) override { notHere(name, "templates"); }
    void visitAsset(const char* name, AssetSlot&) override { notHere(name, "asset references"); }
    void visitCalls(const char* name, CallList&) override { notHere(name, "handler lists"); }

    void visitList(const char* name, ListSlot& slot) override {
        const json* j = take(name);
        if (!j) return;
        if (!j->is_array()) return mismatch(name, "a list");
        slot.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            JsonRecordReader element(nullptr, &(*j)[i], place(name) + "[" + std::to_string(i) + "]", errors_);
            slot.visitElement(i, element);
        }
    }
    void visitRecord(const char* name, RecordSlot& slot) override {
        const json* j = take(name);
        if (!j) return;
        if (!j->is_object()) return mismatch(name, "an object");
        JsonRecordReader inner(j, nullptr, place(name), errors_);
        slot.describe(inner);
        inner.reportUnknown();
    }

private:
    // A list element already carries its field's name in where_.
    std::string place(const char* name) const {
        // Leads to messages such as "field 'keys'[2]: field 'time' must be a number", where the
        // element's own name is not added again.
        if (element_) return where_;
        return (where_.empty() ? "" : where_ + " ") + "field '" + name + "'";
    }

    const json* peek(const char* name) const {
        if (element_) return element_;
        auto it = object_->find(name);
        return it == object_->end() ? nullptr : &*it;
    }
    const json* take(const char* name) {
        const json* j = peek(name);
        if (j && object_) consumed_.insert(name);
        return j;
    }
    void fail(const std::string& message) { errors_.push_back(where_.empty() ? message : where_ + ": " + message); }
    void mismatch(const char* name, const char* expected) {
        fail("field '" + std::string(name) + "' must be " + expected);
    }
    void notHere(const char* name, const char* what) {
        // An unsupported kind is an error only when the key is present; a record may describe such
        // a field as long as the JSON omits it.
        if (take(name)) fail("field '" + std::string(name) + "': " + what + " are not allowed here");
    }
    void readVector(const char* name, float* out, size_t n) {
        const json* j = take(name);
        if (!j) return;
        bool ok = j->is_array() && j->size() == n;
        // The entries are all checked before the first is written, so a bad list leaves the vector
        // untouched.
        for (size_t i = 0; ok && i < n; ++i) ok = (*j)[i].is_number();
        if (!ok) return fail("field '" + std::string(name) + "' must be a list of " + std::to_string(n) + " numbers");
        for (size_t i = 0; i < n; ++i) out[i] = (*j)[i].get<float>();
    }

    const json* object_;
    const json* element_;
    std::string where_;
    std::vector<std::string>& errors_;
    std::set<std::string> consumed_;
};

} // namespace

bool readJsonRecord(const json& object, const std::function<void(FieldVisitor&)>& describe, std::string& error) {
    if (!object.is_object()) {
        error = "must be a JSON object";
        return false;
    }
    std::vector<std::string> errors;
    JsonRecordReader reader(&object, nullptr, "", errors);
    describe(reader);
    reader.reportUnknown();
    // On failure the fields that did read correctly have already been written, so false does not
    // mean the record is unchanged.
    if (errors.empty()) return true;
    error.clear();
    for (size_t i = 0; i < errors.size(); ++i) error += (i ? "; " : "") + errors[i];
    return false;
}

} // namespace eng
