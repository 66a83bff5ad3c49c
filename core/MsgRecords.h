/*
 * Defines the payload types that cross the message bus, one struct for each combination of values.
 * A sender passes an identifier and its values to a static Get and sends the filled record on as
 * an IMsg; the handler then reads the fields directly. One struct serves many identifiers, so
 * sender and handler must agree on the record type, and the tables in MsgTable.cpp write that
 * pairing down. Texts are copied into the record and callbacks are moved in, while raw pointers
 * stay the property of someone else.
 */
#pragma once

#include "core/IMsg.h"
#include "core/MsgID.h"
#include "core/PoolsMgr.h"
#include "core/TaskType.h"
#include "toolkit/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace eng {
// A declaration is enough here: a shared_ptr may be held and released while its type is
// incomplete, because the deleter was fixed when the pointer was first made.
class Texture;
}
namespace tk {
class Image;
}

namespace mivo {

class TaskData;

/// Callbacks that messages carry. A handler that wants to call one later copies it out of the
/// record, because the record goes back to its pool when the dispatch ends.
using CallBack = std::function<void()>;
using CallBackBool = std::function<void(bool)>;
using CallBackStrInt = std::function<void(const std::string&, std::int32_t)>;

// Every record below follows one shape: a static Get takes a record from its pool and sets the
// identifier and every payload field, so nothing of an earlier use survives; Reset clears them
// all when the record comes back.

struct MsgNil final : IMsg {
    // For messages whose identifier says everything, such as OpenTaskWnd or GetCoin; there is no
    // payload to fill.
    static MsgNil* Get(MsgID id) {
        auto* m = PoolsMgr::Get<MsgNil>();
        m->ID_ = id;
        return m;
    }
    void Reset() override { ID_ = {}; }
};

// Holds 32 bits. A 64-bit number belongs in MsgLong, and the message table treats the two as
// different field kinds.
struct MsgInt final : IMsg {
    std::int32_t Value_ = 0;

    static MsgInt* Get(MsgID id, std::int32_t v) {
        auto* m = PoolsMgr::Get<MsgInt>();
        m->ID_ = id;
        m->Value_ = v;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value_ = 0;
    }
};

// The two numbers are told apart by position alone: Get(id, 3, 9) leaves 3 in Value1_ and 9 in
// Value2_, and the handler must read them in that sense.
struct MsgInt2 final : IMsg {
    std::int32_t Value1_ = 0;
    std::int32_t Value2_ = 0;

    static MsgInt2* Get(MsgID id, std::int32_t v1, std::int32_t v2) {
        auto* m = PoolsMgr::Get<MsgInt2>();
        m->ID_ = id;
        m->Value1_ = v1;
        m->Value2_ = v2;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value1_ = Value2_ = 0;
    }
};

// A field added to a record has to be set in Get and cleared in Reset, or a value from an earlier
// message shows up in a later one. It also needs its place in the record's field list and maker in
// MsgTable.cpp, which follow the declaration order.
struct MsgInt3 final : IMsg {
    std::int32_t Value1_ = 0;
    std::int32_t Value2_ = 0;
    std::int32_t Value3_ = 0;

    static MsgInt3* Get(MsgID id, std::int32_t v1, std::int32_t v2, std::int32_t v3) {
        auto* m = PoolsMgr::Get<MsgInt3>();
        m->ID_ = id;
        m->Value1_ = v1;
        m->Value2_ = v2;
        m->Value3_ = v3;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value1_ = Value2_ = Value3_ = 0;
    }
};

struct MsgInt4 final : IMsg {
    std::int32_t Value1_ = 0;
    std::int32_t Value2_ = 0;
    std::int32_t Value3_ = 0;
    std::int32_t Value4_ = 0;

    static MsgInt4* Get(MsgID id, std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t v4) {
        auto* m = PoolsMgr::Get<MsgInt4>();
        m->ID_ = id;
        m->Value1_ = v1;
        m->Value2_ = v2;
        m->Value3_ = v3;
        m->Value4_ = v4;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value1_ = Value2_ = Value3_ = Value4_ = 0;
    }
};

struct MsgLong final : IMsg {
    std::int64_t Value_ = 0;

    static MsgLong* Get(MsgID id, std::int64_t v1) {
        auto* m = PoolsMgr::Get<MsgLong>();
        m->ID_ = id;
        m->Value_ = v1;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value_ = 0;
    }
};

struct MsgString final : IMsg {
    std::string Value_;

    // The text is copied by its length, so the view need not end in a null character and the
    // caller's buffer may go away once Get returns. An empty view leaves Value_ empty.
    static MsgString* Get(MsgID id, std::string_view v1) {
        auto* m = PoolsMgr::Get<MsgString>();
        m->ID_ = id;
        m->Value_.assign(v1);
        return m;
    }
    // Clearing keeps the string's buffer, so a reused record copies short texts without
    // allocating.
    void Reset() override {
        ID_ = {};
        Value_.clear();
    }
};

struct MsgString2 final : IMsg {
    std::string Value1_;
    std::string Value2_;

    // Both texts are copied in the order given, with no separator or merging; TalloLog is a
    // message that travels this way.
    static MsgString2* Get(MsgID id, std::string_view v1, std::string_view v2) {
        auto* m = PoolsMgr::Get<MsgString2>();
        m->ID_ = id;
        m->Value1_.assign(v1);
        m->Value2_.assign(v2);
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value1_.clear();
        Value2_.clear();
    }
};

// Used by ReportScore. The text comes before the number in the fields, in Get and in the table's
// field list.
struct MsgStringLong final : IMsg {
    std::string ValueStr_;
    std::int64_t ValueLong_ = 0;

    static MsgStringLong* Get(MsgID id, std::string_view v1, std::int64_t v2) {
        auto* m = PoolsMgr::Get<MsgStringLong>();
        m->ID_ = id;
        m->ValueStr_.assign(v1);
        m->ValueLong_ = v2;
        return m;
    }
    void Reset() override {
        ID_ = {};
        ValueStr_.clear();
        ValueLong_ = 0;
    }
};

struct MsgIntVec2 final : IMsg {
    std::int32_t Value1_ = 0;
    tk::Vec2 Vec2_;

    static MsgIntVec2* Get(MsgID id, std::int32_t v1, tk::Vec2 v2) {
        auto* m = PoolsMgr::Get<MsgIntVec2>();
        m->ID_ = id;
        m->Value1_ = v1;
        m->Vec2_ = v2;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value1_ = 0;
        Vec2_ = {};
    }
};

struct MsgInt2Vec2 final : IMsg {
    std::int32_t Value1_ = 0;
    std::int32_t Value2_ = 0;
    tk::Vec2 Vec2_;

    static MsgInt2Vec2* Get(MsgID id, std::int32_t v1, std::int32_t v2, tk::Vec2 vec2) {
        auto* m = PoolsMgr::Get<MsgInt2Vec2>();
        m->ID_ = id;
        m->Value1_ = v1;
        m->Value2_ = v2;
        m->Vec2_ = vec2;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value1_ = Value2_ = 0;
        Vec2_ = {};
    }
};

struct MsgVec final : IMsg {
    tk::Vec2 Vec_;

    static MsgVec* Get(MsgID id, tk::Vec2 v1) {
        auto* m = PoolsMgr::Get<MsgVec>();
        m->ID_ = id;
        m->Vec_ = v1;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Vec_ = {};
    }
};

// The flag comes before the point, both here and in Get, although the matching Msg::Send overload
// takes the point first.
struct MsgVec2B final : IMsg {
    bool B_ = false;
    tk::Vec2 Vec2_;

    static MsgVec2B* Get(MsgID id, bool v1, tk::Vec2 v2) {
        auto* m = PoolsMgr::Get<MsgVec2B>();
        m->ID_ = id;
        m->B_ = v1;
        m->Vec2_ = v2;
        return m;
    }
    void Reset() override {
        ID_ = {};
        B_ = false;
        Vec2_ = {};
    }
};

/// Carries a texture; the record shares it until it goes back to its pool.
struct MsgTex final : IMsg {
    std::shared_ptr<eng::Texture> Value_;

    // The pointer is taken by value and then moved in, so a caller who passes a copy keeps its own
    // share and one who moves gives it up. A null pointer is stored as it is.
    static MsgTex* Get(MsgID id, std::shared_ptr<eng::Texture> tx) {
        auto* m = PoolsMgr::Get<MsgTex>();
        m->ID_ = id;
        m->Value_ = std::move(tx);
        return m;
    }
    void Reset() override {
        ID_ = {};
        // Dropping the share here keeps an idle record in the pool from holding the texture in
        // memory; if this was the last share, the texture is destroyed at this point.
        Value_.reset();
    }
};

/// Points at a task record owned by the task keeper.
struct MsgTaskData final : IMsg {
    TaskData* Value_ = nullptr;

    static MsgTaskData* Get(MsgID id, TaskData* v1) {
        auto* m = PoolsMgr::Get<MsgTaskData>();
        m->ID_ = id;
        m->Value_ = v1;
        return m;
    }
    void Reset() override {
        ID_ = {};
        // Forgets the pointer without deleting the task, since the record does not own it.
        Value_ = nullptr;
    }
};

// Used by CompleteTask. The task kind, the number and the flag are stored as given, with no check
// that they fit together.
struct MsgTaskType final : IMsg {
    TaskType Value_{};
    std::int32_t Value2_ = 0;
    bool IsAdd_ = false;

    static MsgTaskType* Get(MsgID id, TaskType v1, std::int32_t value2, bool isAdd) {
        auto* m = PoolsMgr::Get<MsgTaskType>();
        m->ID_ = id;
        m->Value_ = v1;
        m->Value2_ = value2;
        m->IsAdd_ = isAdd;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value_ = {};
        Value2_ = 0;
        IsAdd_ = false;
    }
};

struct MsgCallBackBool final : IMsg {
    CallBackBool Cb_;

    // An empty callback is accepted and stored as it is. Calling an empty std::function throws
    // std::bad_function_call, so a handler has to test Cb_ before calling it.
    static MsgCallBackBool* Get(MsgID id, CallBackBool v1) {
        auto* m = PoolsMgr::Get<MsgCallBackBool>();
        m->ID_ = id;
        m->Cb_ = std::move(v1);
        return m;
    }
    void Reset() override {
        ID_ = {};
        // Assigning null destroys the stored callable with everything it captured, so objects held
        // by a lambda are released now and not at the record's next use.
        Cb_ = nullptr;
    }
};

struct MsgCallBackBoolStr final : IMsg {
    CallBackBool Cb_;
    std::string Desc_;

    static MsgCallBackBoolStr* Get(MsgID id, CallBackBool v1, std::string_view desc) {
        auto* m = PoolsMgr::Get<MsgCallBackBoolStr>();
        m->ID_ = id;
        m->Cb_ = std::move(v1);
        m->Desc_.assign(desc);
        return m;
    }
    void Reset() override {
        ID_ = {};
        Cb_ = nullptr;
        Desc_.clear();
    }
};

// The callback is declared first, but Get takes it last, after the two numbers, as the senders do.
// The table's field list follows the declaration, not the parameters of Get.
struct MsgCbStrInt final : IMsg {
    CallBackStrInt Cb_;
    std::int32_t Num_ = 0;
    std::int32_t Num2_ = 0;

    static MsgCbStrInt* Get(MsgID id, std::int32_t num, std::int32_t num2, CallBackStrInt cb) {
        auto* m = PoolsMgr::Get<MsgCbStrInt>();
        m->ID_ = id;
        m->Num_ = num;
        m->Num2_ = num2;
        m->Cb_ = std::move(cb);
        return m;
    }
    void Reset() override {
        ID_ = {};
        Cb_ = nullptr;
        Num_ = Num2_ = 0;
    }
};

struct MsgInt2Cb final : IMsg {
    std::int32_t Value1_ = 0;
    std::int32_t Value2_ = 0;
    CallBack Cb_;

    static MsgInt2Cb* Get(MsgID id, std::int32_t v1, std::int32_t v2, CallBack c) {
        auto* m = PoolsMgr::Get<MsgInt2Cb>();
        m->ID_ = id;
        m->Value1_ = v1;
        m->Value2_ = v2;
        m->Cb_ = std::move(c);
        return m;
    }
    void Reset() override {
        ID_ = {};
        Value1_ = Value2_ = 0;
        Cb_ = nullptr;
    }
};

// ID_ is the message being sent, while ID2_ is a second identifier carried as plain payload for
// the handler to read.
struct MsgMsgIDInt2Cb final : IMsg {
    MsgID ID2_{};
    std::int32_t Value1_ = 0;
    std::int32_t Value2_ = 0;
    CallBackStrInt Cb_;

    static MsgMsgIDInt2Cb* Get(MsgID id, MsgID id2, std::int32_t v1, std::int32_t v2, CallBackStrInt c) {
        auto* m = PoolsMgr::Get<MsgMsgIDInt2Cb>();
        m->ID_ = id;
        m->ID2_ = id2;
        m->Value1_ = v1;
        m->Value2_ = v2;
        m->Cb_ = std::move(c);
        return m;
    }
    void Reset() override {
        ID_ = ID2_ = {};
        Value1_ = Value2_ = 0;
        Cb_ = nullptr;
    }
};

// Start and end have the same type, so swapping them compiles and turns the direction round. Get
// takes the callback last, though it is declared first.
struct MsgCbVec2 final : IMsg {
    CallBack Cb_;
    tk::Vec2 Vec2Start_;
    tk::Vec2 Vec2End_;

    static MsgCbVec2* Get(MsgID id, tk::Vec2 start, tk::Vec2 end, CallBack v1) {
        auto* m = PoolsMgr::Get<MsgCbVec2>();
        m->ID_ = id;
        m->Vec2Start_ = start;
        m->Vec2End_ = end;
        m->Cb_ = std::move(v1);
        return m;
    }
    void Reset() override {
        ID_ = {};
        Cb_ = nullptr;
        Vec2Start_ = Vec2End_ = {};
    }
};

/// A flight of icons from one point to another; the image is borrowed from the sender's window.
struct MsgCbVec2Img final : IMsg {
    CallBack Cb_;
    tk::Vec2 Vec2Start_;
    tk::Vec2 Vec2End_;
    // May be null, and the record does nothing to keep the image alive: its owner must outlive the
    // use of this pointer.
    tk::Image* Img_ = nullptr;
    float Scale_ = 0;
    std::string URL_;
    // Filled from the iconNum argument of Get, the number of icons the sender asks for.
    std::int32_t MaxNum_ = 0;

    static MsgCbVec2Img* Get(MsgID id, tk::Vec2 start, tk::Vec2 end, CallBack v1, tk::Image* img, float s,
                             std::string_view url, std::int32_t iconNum) {
        auto* m = PoolsMgr::Get<MsgCbVec2Img>();
        m->ID_ = id;
        m->Vec2Start_ = start;
        m->Vec2End_ = end;
        m->Cb_ = std::move(v1);
        m->Img_ = img;
        m->Scale_ = s;
        m->URL_.assign(url);
        m->MaxNum_ = iconNum;
        return m;
    }
    void Reset() override {
        ID_ = {};
        Cb_ = nullptr;
        Vec2Start_ = Vec2End_ = {};
        // Only the borrowed pointer is dropped; the image itself is left alone.
        Img_ = nullptr;
        Scale_ = 0;
        URL_.clear();
        MaxNum_ = 0;
    }
};

} // namespace mivo
