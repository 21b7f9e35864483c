// Field values from scene data: numbers (finite 32-bit floats, ints that fit, limited
// counts), booleans, texts, vectors and colours, references to objects and components,
// templates and assets by name, lists, records and handler call lists.
#include "engine/core/field_reader.h"

#include <climits>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/color_text.h"
#include "engine/core/component.h"
#include "engine/core/json_input.h"
#include "engine/core/scene_build_context.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_template.h"

using nlohmann::json;

namespace eng {

// Words a value's kind for error messages. Signed and unsigned integers read alike, but 3.0 is
// stored as a float, so an int field given 3.0 reports "must be an integer, not a number".
const char* jsonKindName(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

namespace {

// A number as the file wrote it, for messages ("3000000000", "1e+308").
std::string numberText(const json& v) { return v.dump(); }

// Builds the range part of a message, such as "from 0 to 10". Floats print with the stream's
// default six significant digits, so a limit can look rounded.
template <class T>
std::string rangeText(T min, T max) {
    std::ostringstream out;
    out << "from " << min << " to " << max;
    return out.str();
}

// A handler's argument in the kind the handler takes; false when it does not fit.
bool convertArg(const json& arg, HandlerArgKind kind, HandlerArg& out) {
    switch (kind) {
        case HandlerArgKind::None:
            out = std::monostate{};
            return true;
        case HandlerArgKind::Bool:
            // An argument of another kind, including the null that stands for a missing one,
            // becomes the handler's default value rather than an error.
            out = arg.is_boolean() ? arg.get<bool>() : false;
            return true;
        case HandlerArgKind::Int:
            if (!arg.is_number()) {
                out = 0;
                return true;
            }
            // Only a number can fail: 3000000000 is numeric but exceeds a 32-bit int, so the
            // caller reports it.
            if (auto i = fittingInt(arg)) {
                out = *i;
                return true;
            }
            return false;
        case HandlerArgKind::Float:
            if (!arg.is_number()) {
                out = 0.0f;
                return true;
            }
            if (auto f = finiteFloat(arg)) {
                out = *f;
                return true;
            }
            return false;
        case HandlerArgKind::Text:
            out = arg.is_string() ? arg.get<std::string>() : std::string();
            return true;
    }
    return false;
}

} // namespace

FieldReader::FieldReader(BuildContext& ctx, const json* object, const json* element, std::string where)
    : ctx_(ctx), object_(object), element_(element), where_(std::move(where)) {}

// Reports keys that no visit took and the caller did not allow. It must run after describe() has
// visited the fields, since consumed_ is filled by take(). A reader of a single list element has
// no object and reports nothing.
void FieldReader::reportUnknown(std::initializer_list<const char*> allowed) {
    if (!object_) return;
    // Each unknown key gets its own error, so one pass shows all misspelt names.
    for (auto& [key, value] : object_->items()) {
        bool ok = consumed_.count(key) != 0;
        for (const char* a : allowed) ok = ok || key == a;
        if (!ok) ctx_.error(where_, "unknown field '" + key + "'");
    }
}

void FieldReader::visit(const char* name, bool& v) {
    // A missing field leaves v as it was, so the value set in the class acts as the default. The
    // same holds for the other visits.
    if (const json* j = take(name)) j->is_boolean() ? void(v = j->get<bool>()) : mismatch(name, "a boolean", *j);
}

void FieldReader::visit(const char* name, int& v) {
    const json* j = take(name);
    if (!j) return;
    // Kind and range are checked apart, so a text and a number that is too large get different
    // messages.
    if (!j->is_number_integer()) return mismatch(name, "an integer", *j);
    if (auto i = fittingInt(*j))
        v = *i;
    else
        ctx_.error(where_,
                   "field '" + std::string(name) + "' must be an integer " + rangeText(INT_MIN, INT_MAX) + ", not " +
                       numberText(*j));
}

void FieldReader::visit(const char* name, float& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_number()) return mismatch(name, "a number", *j);
    if (auto f = finiteFloat(*j))
        v = *f;
    else
        ctx_.error(where_, "field '" + std::string(name) + "' must be a finite 32-bit number, not " + numberText(*j));
}

void FieldReader::visitLimited(const char* name, int& v, int min, int max) {
    const json* j = peek(name);
    // peek() leaves the key unmarked until the kind is known; a wrong kind goes to visit(), which
    // takes the field and words the error itself.
    if (j && j->is_number_integer()) {
        // Marked as taken even if the value turns out to be out of range, so that it is not
        // reported as an unknown field too.
        take(name);
        auto i = fittingInt(*j);
        // Both limits are inclusive. A value outside them is rejected, not clamped, and the field
        // keeps its former value; with limits 1 to 8, a 9 is an error.
        if (i && *i >= min && *i <= max)
            v = *i;
        else
            ctx_.error(where_,
                       "field '" + std::string(name) + "' must be " + rangeText(min, max) + ", not " + numberText(*j));
        return;
    }
    visit(name, v); // absent or of the wrong kind: the plain field's messages
}

void FieldReader::visitLimited(const char* name, float& v, float min, float max) {
    const json* j = peek(name);
    if (j && j->is_number()) {
        take(name);
        // Converted before the comparison, so the limits are tested against the 32-bit value that
        // will be stored.
        auto f = finiteFloat(*j);
        if (f && *f >= min && *f <= max)
            v = *f;
        else
            ctx_.error(where_,
                       "field '" + std::string(name) + "' must be " + rangeText(min, max) + ", not " + numberText(*j));
        return;
    }
    visit(name, v);
}

void FieldReader::visit(const char* name, std::string& v) {
    if (const json* j = take(name)) j->is_string() ? void(v = j->get<std::string>()) : mismatch(name, "a text", *j);
}

// Passes the address of x and a count, which relies on the components lying one after another in
// memory from x on.
void FieldReader::visit(const char* name, Vec2& v) { readVector(name, &v.x, 2); }
void FieldReader::visit(const char* name, Vec3& v) { readVector(name, &v.x, 3); }

void FieldReader::visit(const char* name, Vec4& v) {
    const json* j = peek(name);
    // A text is taken as a colour and a list as four numbers, so "#ff0000" and [1, 0, 0, 1] give
    // the same value.
    if (j && j->is_string()) {
        take(name);
        if (!parseHexColor(j->get<std::string>(), v))
            ctx_.error(where_,
                       "field '" + std::string(name) + "': '" + j->get<std::string>() +
                           "' is not a colour like #rrggbb or #rrggbbaa");
        return;
    }
    readVector(name, &v.x, 4);
}

void FieldReader::visitObjectRef(const char* name, Ref<SceneObject>& ref) {
    const json* j = take(name);
    // An explicit null is accepted and leaves the reference as it was.
    if (!j || j->is_null()) return;
    if (!j->is_string()) return mismatch(name, "a reference text", *j);
    std::string target = j->get<std::string>();
    std::string where = place(name);
    // The target may not have been built yet, so the lookup is queued as a link. The link keeps a
    // reference to the field, which must stay at its address until the links run; the texts are
    // copied because this reader will be gone by then.
    ctx_.links.push_back({where, [&ref, target, where](BuildContext& ctx) {
                              if (SceneObject* o = ctx.lookup(target, where)) ref.reset(o);
                          }});
}

void FieldReader::visitComponentRef(const char* name, ComponentRefSlot& slot) {
    const json* j = take(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) return mismatch(name, "a reference text", *j);
    std::string target = j->get<std::string>();
    std::string where = place(name);
    // The slot is copied into the link, since the one passed in need not live that long. Finding
    // the object and finding the component on it fail separately, so each can be reported in its
    // own words.
    ctx_.links.push_back({where, [slot, target, where](BuildContext& ctx) {
                              SceneObject* o = ctx.lookup(target, where);
                              if (!o) return;
                              Component* c = slot.findOn(o);
                              if (!c)
                                  ctx.error(where, "'" + target + "' has no component of the field's kind");
                              else
                                  slot.assign(c);
                          }});
}

void FieldReader::visitTemplate(const char* name, TemplateRef& ref) {
    const json* j = take(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) return mismatch(name, "a template name", *j);
    // The name is stored now, and the link reads it from the field when it looks the template up.
    ref.name = j->get<std::string>();
    // Templates may refer to each other in any order: resolve after the library is loaded.
    std::string where = place(name);
    ctx_.links.push_back({where, [&ref, where](BuildContext& ctx) {
                              ref.templ = TemplateLibrary::instance().find(ref.name);
                              if (!ref.templ) ctx.error(where, "unknown template '" + ref.name + "'");
                          }});
}

void FieldReader::visitAsset(const char* name, AssetSlot& slot) {
    const json* j = take(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) return mismatch(name, "an asset name", *j);
    slot.name = j->get<std::string>();
    std::string error;
    // Unlike references, assets are resolved while reading: this loads the asset on first use and
    // takes it from the cache afterwards. Its loader must therefore be registered before any scene
    // data is read.
    auto asset = Assets::instance().get(slot.kind, slot.name, error);
    if (!asset)
        ctx_.error(where_,
                   "field '" + std::string(name) + "': " + std::string(slot.kind) + " '" + slot.name +
                       "' cannot be loaded" + (error.empty() ? "" : ": " + error));
    else
        slot.assign(asset);
}

void FieldReader::visitList(const char* name, ListSlot& slot) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) return mismatch(name, "a list", *j);
    // Sized once before any element is read, because links queued by elements may hold references
    // into the list.
    slot.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        // An element reader has a value but no keys, so whatever name the element is visited
        // under, it reads that value. Its place reads like "field 'points'[2]".
        FieldReader element(ctx_, nullptr, &(*j)[i], place(name) + "[" + std::to_string(i) + "]");
        slot.visitElement(i, element);
    }
}

void FieldReader::visitRecord(const char* name, RecordSlot& slot) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_object()) return mismatch(name, "an object", *j);
    FieldReader inner(ctx_, j, nullptr, place(name));
    slot.describe(inner);
    // The record has its own reader and its own set of taken keys, so its unknown fields are
    // checked here and not by the outer reader.
    inner.reportUnknown({});
}

void FieldReader::visitCalls(const char* name, CallList& list) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) return mismatch(name, "a list of handler calls", *j);
    // Every entry gets its slot up front. The links below hold references into this vector, so it
    // must not grow or shrink before they have run.
    list.calls.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        const json& entry = (*j)[i];
        std::string where = place(name) + "[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("handler") ||
            !entry["target"].is_string() || !entry["handler"].is_string()) {
            ctx_.error(where, "a handler call needs \"target\" and \"handler\" texts");
            // A malformed entry keeps its empty slot, so the calls after it still match their
            // positions in the data.
            continue;
        }
        auto componentField = entry.find("component");
        if (componentField != entry.end() && !componentField->is_string()) {
            ctx_.error(where, "'component' must be a component type name");
            continue;
        }
        BoundCall& call = list.calls[i];
        call.handler = entry["handler"].get<std::string>();
        std::string target = entry["target"].get<std::string>();
        std::string component = componentField != entry.end() ? componentField->get<std::string>() : "";
        // A missing "arg" becomes null, which convertArg turns into the default for the handler's
        // kind.
        json arg = entry.value("arg", json());
        // Binding waits until the objects exist, since handlers are found by asking the target's
        // components.
        ctx_.links.push_back(
            {where, [&call, target, component, arg, where](BuildContext& ctx) {
                 SceneObject* o = ctx.lookup(target, where);
                 if (!o) return;
                 for (auto& c : o->components()) {
                     // "component" narrows the search by type name. Without it, the first
                     // component on the object that has the handler is bound, so their order
                     // decides when two share a handler name.
                     if (!component.empty() && c->typeName() != component) continue;
                     HandlerSlot slot = c->findHandler(call.handler);
                     // A component lacking the handler is passed over, and the error after the
                     // loop is reached only if none matched.
                     if (!slot.call) continue;
                     call.target.reset(c.get());
                     // The handler, not the data, decides the argument's kind, so conversion has
                     // to wait until the slot is known.
                     if (!convertArg(arg, slot.argKind, call.arg))
                         ctx.error(where, "'arg' " + numberText(arg) + " does not fit handler '" + call.handler + "'");
                     return;
                 }
                 ctx.error(where,
                           "unknown handler '" + call.handler + "' on '" + target + "'" +
                               (component.empty() ? "" : " (" + component + ")"));
             }});
    }
}

std::string FieldReader::place(const char* name) const {
    // An element's place was already composed by the list that made its reader, so the name adds
    // nothing.
    if (element_) return where_;
    // Inside "door" the field "speed" gives "door field 'speed'"; with no outer place it is just
    // "field 'speed'".
    return (where_.empty() ? "" : where_ + " ") + "field '" + name + "'";
}

const json* FieldReader::peek(const char* name) const {
    if (element_) return element_;
    auto it = object_->find(name);
    // Points into the parsed document, which must outlive the reader's use of it.
    return it == object_->end() ? nullptr : &*it;
}

const json* FieldReader::take(const char* name) {
    const json* j = peek(name);
    // Recorded whether or not the value proves valid, so a bad value yields one error and not a
    // second one about an unknown field.
    if (j && object_) consumed_.insert(name);
    return j;
}

void FieldReader::mismatch(const char* name, const char* expected, const json& got) {
    ctx_.error(where_, "field '" + std::string(name) + "' must be " + expected + ", not " + jsonKindName(got));
}

void FieldReader::readVector(const char* name, float* out, size_t n) {
    const json* j = take(name);
    if (!j) return;
    const std::string shape = "field '" + std::string(name) + "' must be a list of " + std::to_string(n) + " numbers";
    // The length must match exactly: a list of 2 numbers for a field of 3 is an error, not padded
    // with zeros.
    if (!j->is_array() || j->size() != n) return ctx_.error(where_, shape);
    for (size_t i = 0; i < n; ++i)
        if (!(*j)[i].is_number()) return ctx_.error(where_, shape);
    // Collected here first, so that a bad number late in the list leaves the field untouched
    // instead of half written. The array limits n to 4.
    float values[4];
    for (size_t i = 0; i < n; ++i) {
        // Being a number is not enough: 1e300 is valid JSON but does not fit a 32-bit float, and
        // the message names its index.
        auto f = finiteFloat((*j)[i]);
        if (!f)
            return ctx_.error(where_,
                              "field '" + std::string(name) + "'[" + std::to_string(i) +
                                  "] must be a finite 32-bit number, not " + numberText((*j)[i]));
        values[i] = *f;
    }
    for (size_t i = 0; i < n; ++i) out[i] = values[i];
}

} // namespace eng
