#pragma once
// A component takes pointer events of a kind by also deriving from that kind's
// handler interface, e.g. `class SlotTool : public eng::Component, public eng::DropListener`.
// Each event goes to the nearest object, the hit object first and then its
// ancestors, that has an active component taking it; every such component on
// that object receives it.
//
// One press, in order:
//   pointer down            -> the nearest pointer-down handler under the press
//   initialize drag         -> the nearest drag handler, right after the press
//   begin drag, drag ...    -> that drag handler, once moved past the drag threshold
//   on release: pointer up  -> the object that took pointer down, wherever the pointer is
//               click       -> only without a drag, when released over the same click handler
//               drop        -> the nearest drop handler under the pointer (after a drag)
//               end drag    -> the drag handler, after the drop
#include "engine/ui/pointer_event.h"

namespace eng {

class PointerDownListener {
public:
    virtual ~PointerDownListener() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};

class PointerUpListener {
public:
    virtual ~PointerUpListener() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};

class ClickListener {
public:
    virtual ~ClickListener() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};

class DragPrepareListener {
public:
    virtual ~DragPrepareListener() = default;
    virtual void onDragPrepare(PointerEvent& event) = 0;
};

class BeginDragListener {
public:
    virtual ~BeginDragListener() = default;
    virtual void onBeginDrag(const PointerEvent& event) = 0;
};

class DragListener {
public:
    virtual ~DragListener() = default;
    virtual void onDrag(const PointerEvent& event) = 0;
};

class EndDragListener {
public:
    virtual ~EndDragListener() = default;
    virtual void onEndDrag(const PointerEvent& event) = 0;
};

class DropListener {
public:
    virtual ~DropListener() = default;
    virtual void onDrop(const PointerEvent& event) = 0;
};

} // namespace eng
