#pragma once

#include "core/MessagerBase.h"
#include "core/MsgID.h"
#include "core/MsgRecords.h"
#include "toolkit/Geometry.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace mivo::test {

/// One message as a BusRecorder saw it. The fields of the record are copied in declaration
/// order into the lists that fit them, so a test can check a payload without knowing the record
/// type: MsgInt2 {3, 4} has ints {3, 4}; MsgString2 has strings {a, b}; MsgVec2B has
/// ints {b} and vecs {v}; MsgTaskType has ints {type, value, isAdd}; MsgMsgIDInt2Cb has ints
/// {id2, v1, v2}. Callbacks are copied too, so a test can answer them later.
struct SentMsg {
    MsgID id{};
    std::string record; ///< the record's type name ("MsgInt", "MsgCallBackBool", ...)
    std::vector<std::int64_t> ints;
    std::vector<std::string> strings;
    std::vector<tk::Vec2> vecs;
    std::vector<float> floats;
    const void* pointer = nullptr; ///< texture, task record or image, when the record has one
    CallBack cb;
    CallBackBool cbBool;
    CallBackStrInt cbStrInt;
};

/// A messager for tests: binds the identifiers it is given, records every message that
/// reaches it, and answers with null unless told otherwise. Create it after the bus (a
/// MessageCenter) exists; it registers itself like every messager.
///
///   BusRecorder bus({MsgID::ShowVideo, MsgID::GetCoin});
///   bus.Answer(MsgID::GetCoin, [] { return MsgRstInt::Get(7); });
///   ... code under test ...
///   ASSERT_EQ(bus.Count(MsgID::ShowVideo), 1);
///   bus.Last(MsgID::ShowVideo).cbBool(true);
class BusRecorder : public MessagerBase {
public:
    explicit BusRecorder(std::initializer_list<MsgID> ids);

    /// Binds one more identifier.
    void Listen(MsgID id);
    /// Answers `id` with what `answer` returns (a pooled result) from now on.
    void Answer(MsgID id, std::function<IMsgRst*()> answer);

    /// Everything recorded, in arrival order.
    const std::vector<SentMsg>& Sent() const { return sent_; }
    /// The identifiers recorded, in arrival order.
    std::vector<MsgID> Ids() const;
    /// How many messages with this identifier arrived.
    int Count(MsgID id) const;
    /// The latest message with this identifier; fails the test when there is none.
    const SentMsg& Last(MsgID id) const;
    void Clear() { sent_.clear(); }

private:
    IMsgRst* Record(IMsg* msg);

    std::vector<SentMsg> sent_;
    std::map<MsgID, std::function<IMsgRst*()>> answers_;
};

} // namespace mivo::test
