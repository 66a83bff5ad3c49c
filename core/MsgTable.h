#pragma once

#include "core/MsgID.h"
#include "core/MsgRecords.h"
#include "toolkit/Geometry.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mivo {

/// The record types a message travels in.
enum class MsgRecord : std::uint8_t {
    MsgNil,
    MsgInt,
    MsgInt2,
    MsgInt3,
    MsgInt4,
    MsgLong,
    MsgString,
    MsgString2,
    MsgStringLong,
    MsgIntVec2,
    MsgInt2Vec2,
    MsgVec,
    MsgVec2B,
    MsgTex,
    MsgTaskData,
    MsgTaskType,
    MsgCallBackBool,
    MsgCallBackBoolStr,
    MsgCbStrInt,
    MsgInt2Cb,
    MsgMsgIDInt2Cb,
    MsgCbVec2,
    MsgCbVec2Img
};

/// What one payload field of a record holds.
enum class MsgField : std::uint8_t {
    Int,            ///< a signed 32-bit number
    Long,           ///< a signed 64-bit number
    Float,          ///< a 32-bit float
    Text,           ///< a string
    Bool,           ///< true or false
    Vec2,           ///< a 2D vector
    Id,             ///< another message identifier
    Task,           ///< a task type, by its number
    Callback,       ///< a callback without arguments
    CallbackBool,   ///< a callback taking a bool
    CallbackStrInt, ///< a callback taking a string and an int
    Texture,        ///< a picture in memory
    TaskRecord,     ///< a task record of the task keeper
    Image           ///< a UI image of the sender's window
};

/// True for the fields the handler calls back through.
constexpr bool IsCallback(MsgField field) {
    return field == MsgField::Callback || field == MsgField::CallbackBool ||
           field == MsgField::CallbackStrInt;
}

/// True for the fields that point at live objects of the app (a picture, a task record, an
/// image), which only the app itself can hand over.
constexpr bool IsObject(MsgField field) {
    return field == MsgField::Texture || field == MsgField::TaskRecord || field == MsgField::Image;
}

/// One value given for a field that is neither a callback nor an object, in field order.
using MsgValue = std::variant<std::int64_t, std::string, bool, tk::Vec2, MsgID>;

/// Everything a record is built from: the values of its plain fields in declaration order and
/// the callbacks its callback fields receive (empty ones stay empty).
struct MsgPayload {
    std::vector<MsgValue> values;
    CallBack cb;
    CallBackBool cbBool;
    CallBackStrInt cbStrInt;
};

/// A record type: its name ("MsgInt2") and its payload fields in declaration order.
struct MsgRecordInfo {
    MsgRecord record;
    std::string_view name;
    std::span<const MsgField> fields;
};

/// A message identifier this app binds or sends: its member name and the record it travels in.
struct MsgEntry {
    MsgID id;
    std::string_view name;
    MsgRecord record;
};

/// Every message identifier of the app, in value order, with the record its senders use (or,
/// for one that nothing sends, the record its handler reads).
std::span<const MsgEntry> MsgTable();
/// The entry of an identifier, or null for a value that is not named.
const MsgEntry* FindMsg(MsgID id);
/// The entry whose member name is `name` (exact spelling), or null.
const MsgEntry* FindMsg(std::string_view name);
/// The member name of an identifier, or its number as text when it is not named.
std::string MsgName(MsgID id);

/// The description of a record type.
const MsgRecordInfo& RecordInfo(MsgRecord record);
/// The plain fields of a record type, which MsgPayload::values fills.
std::vector<MsgField> ValueFields(MsgRecord record);

/// Takes a record of the type from its pool and fills it from `payload`. The values must match
/// ValueFields(record) one by one (whole numbers within the field's range, texts, bools,
/// vectors, identifiers); null when they do not, or when the record carries an object field.
IMsg* MakeRecord(MsgID id, MsgRecord record, const MsgPayload& payload);

} // namespace mivo
