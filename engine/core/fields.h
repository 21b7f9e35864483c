#pragma once
// Scene-data fields. Each component lists its fields once, in describe():
//     void describe(eng::FieldVisitor& v) override {
//         v("speed", speed);          // numbers, booleans, texts, vectors
//         v("count", count, 0, 1000); // a number scene data may set only within bounds
//         v("target", target);        // Ref<SceneObject> or Ref<SomeComponent>
//         v("sounds", sounds);        // lists of anything here, records with describe()
//         v.handler("pressPlay", this, &ClickPlayBTN::pressPlay); // bindable from scene data
//     }
// The scene loader, the reference resolver and the handler lookup are visitors.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class SceneObject;
class Component;
class Template;
struct TemplateRef;
struct AssetSlot;
template <class T>
struct AssetRef;

// An argument given to a bound handler from scene data.
using HandlerArg = std::variant<std::monostate, bool, int, float, std::string>;
enum class HandlerArgKind { None, Bool, Int, Float, Text };

struct HandlerSlot {
    HandlerArgKind argKind = HandlerArgKind::None;
    std::function<void(const HandlerArg&)> call;
};

// One entry of an event binding list (a button's clicks, an animation event).
struct BoundCall {
    Ref<Component> target;
    std::string handler;
    HandlerArg arg;
};
struct CallList {
    std::vector<BoundCall> calls;
    void invoke() const;
};

struct ComponentRefSlot {
    std::function<Component*(SceneObject*)> findOn; // first component of the field's kind on an object
    std::function<bool(Component*)> accepts;
    std::function<void(Component*)> assign;
    const char* kindName = "";
};

struct ListSlot {
    std::function<size_t()> size;
    std::function<void(size_t)> resize;
    std::function<void(size_t index, class FieldVisitor&)> visitElement;
};

struct RecordSlot {
    std::function<void(class FieldVisitor&)> describe;
};

template <class T>
concept Record = requires(T t, FieldVisitor& v) {
    t.describe(v);
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void visit(const char* name, bool& value) = 0;
    virtual void visit(const char* name, int& value) = 0;
    virtual void visit(const char* name, float& value) = 0;
    virtual void visit(const char* name, std::string& value) = 0;
    virtual void visit(const char* name, Vec2& value) = 0;
    virtual void visit(const char* name, Vec3& value) = 0;
    virtual void visit(const char* name, Vec4& value) = 0;
    // A value that scene data may set only within [min, max]: counts and rates that size
    // allocations or loops. Visitors that do not read data treat it as a plain field.
    virtual void visitLimited(const char* name, int& value, int, int) { visit(name, value); }
    virtual void visitLimited(const char* name, float& value, float, float) { visit(name, value); }
    virtual void visitObjectRef(const char* name, Ref<SceneObject>& ref) = 0;
    virtual void visitComponentRef(const char* name, ComponentRefSlot& slot) = 0;
    virtual void visitTemplate(const char* name, TemplateRef& ref) = 0;
    virtual void visitAsset(const char* name, AssetSlot& slot) = 0;
    virtual void visitList(const char* name, ListSlot& slot) = 0;
    virtual void visitRecord(const char* name, RecordSlot& slot) = 0;
    virtual void visitCalls(const char* name, CallList& calls) = 0;
    virtual void visitHandler(const char*, HandlerSlot&) {}

    void operator()(const char* name, bool& v) { visit(name, v); }
    void operator()(const char* name, int& v) { visit(name, v); }
    void operator()(const char* name, float& v) { visit(name, v); }
    void operator()(const char* name, std::string& v) { visit(name, v); }
    void operator()(const char* name, Vec2& v) { visit(name, v); }
    void operator()(const char* name, Vec3& v) { visit(name, v); }
    void operator()(const char* name, Vec4& v) { visit(name, v); }
    void operator()(const char* name, int& v, int min, int max) { visitLimited(name, v, min, max); }
    void operator()(const char* name, float& v, float min, float max) { visitLimited(name, v, min, max); }
    void operator()(const char* name, Ref<SceneObject>& v) { visitObjectRef(name, v); }
    void operator()(const char* name, TemplateRef& v) { visitTemplate(name, v); }
    void operator()(const char* name, CallList& v) { visitCalls(name, v); }

    template <class T>
    requires(std::is_base_of_v<Component, T>) void operator()(const char* name, Ref<T>& ref);

    template <class T>
    void operator()(const char* name, AssetRef<T>& ref);

    template <class T>
    void operator()(const char* name, std::vector<T>& list) {
        ListSlot slot{
            [&list] { return list.size(); },
            [&list](size_t n) { list.resize(n); },
            [&list, name](size_t i, FieldVisitor& v) { v(name, list[i]); },
        };
        visitList(name, slot);
    }

    template <Record T>
    void operator()(const char* name, T& record) {
        RecordSlot slot{[&record](FieldVisitor& v) { record.describe(v); }};
        visitRecord(name, slot);
    }

    // Handlers that scene data may bind to buttons, drop-downs and animation events.
    template <class C>
    void handler(const char* name, C* self, void (C::*method)()) {
        HandlerSlot slot{HandlerArgKind::None, [self, method](const HandlerArg&) { (self->*method)(); }};
        visitHandler(name, slot);
    }
    template <class C, class A>
    void handler(const char* name, C* self, void (C::*method)(A)) {
        using Arg = std::decay_t<A>;
        HandlerSlot slot;
        if constexpr (std::is_same_v<Arg, bool>)
            slot.argKind = HandlerArgKind::Bool;
        else if constexpr (std::is_same_v<Arg, int>)
            slot.argKind = HandlerArgKind::Int;
        else if constexpr (std::is_same_v<Arg, float>)
            slot.argKind = HandlerArgKind::Float;
        else
            slot.argKind = HandlerArgKind::Text;
        slot.call = [self, method](const HandlerArg& arg) {
            if (const Arg* value = std::get_if<Arg>(&arg))
                (self->*method)(*value);
            else
                (self->*method)(Arg{});
        };
        visitHandler(name, slot);
    }
};

} // namespace eng
