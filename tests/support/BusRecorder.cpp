/*
 * Turns messages arriving on the bus into copies that a test can inspect afterwards. Listen binds
 * one handler for an identifier, and Record runs for each message that reaches it: Describe copies
 * the payload into a SentMsg, the copy joins sent_, and answers_ decides what goes back to the
 * sender. Ids, Count and Last read the same sent_ list, so an identifier has to be bound before
 * the code under test sends it.
 */
#include "tests/support/BusRecorder.h"

#include <gtest/gtest.h>

namespace mivo::test {

namespace {

// Widens an identifier so that it can sit in SentMsg::ints beside ordinary numbers.
std::int64_t Int(MsgID id) {
    return static_cast<std::int64_t>(id);
}

// Copies the payload of a known record type into `out`; false when `msg` is not a T.
template <class T, class Fill> bool Copy(IMsg* msg, const char* name, SentMsg& out, Fill fill) {
    // The cast also succeeds for types derived from T, so a derived record type must be tried
    // before its base in Describe.
    auto* typed = dynamic_cast<T*>(msg);
    if (typed == nullptr)
        return false;
    // Written only after the cast has succeeded, so a failed attempt leaves `out` untouched for
    // the next type.
    out.record = name;
    fill(*typed, out);
    return true;
}

// Tries the record types one after another; || stops at the first Copy that returns true, so at
// most one fill runs. A new record type needs its own entry in this chain to have its payload
// recorded.
void Describe(IMsg* msg, SentMsg& s) {
    Copy<MsgNil>(msg, "MsgNil", s, [](MsgNil&, SentMsg&) {}) ||
        Copy<MsgInt>(msg, "MsgInt", s, [](MsgInt& m, SentMsg& o) { o.ints = {m.Value_}; }) ||
        Copy<MsgInt2>(msg, "MsgInt2", s,
                      [](MsgInt2& m, SentMsg& o) {
                          o.ints = {m.Value1_, m.Value2_};
                      }) ||
        Copy<MsgInt3>(msg, "MsgInt3", s,
                      [](MsgInt3& m, SentMsg& o) {
                          o.ints = {m.Value1_, m.Value2_, m.Value3_};
                      }) ||
        Copy<MsgInt4>(msg, "MsgInt4", s,
                      [](MsgInt4& m, SentMsg& o) {
                          o.ints = {m.Value1_, m.Value2_, m.Value3_, m.Value4_};
                      }) ||
        Copy<MsgLong>(msg, "MsgLong", s, [](MsgLong& m, SentMsg& o) { o.ints = {m.Value_}; }) ||
        Copy<MsgString>(msg, "MsgString", s, [](MsgString& m, SentMsg& o) { o.strings = {m.Value_}; }) ||
        Copy<MsgString2>(msg, "MsgString2", s,
                         [](MsgString2& m, SentMsg& o) {
                             o.strings = {m.Value1_, m.Value2_};
                         }) ||
        Copy<MsgStringLong>(msg, "MsgStringLong", s,
                            [](MsgStringLong& m, SentMsg& o) {
                                o.strings = {m.ValueStr_};
                                o.ints = {m.ValueLong_};
                            }) ||
        Copy<MsgIntVec2>(msg, "MsgIntVec2", s,
                         [](MsgIntVec2& m, SentMsg& o) {
                             o.ints = {m.Value1_};
                             o.vecs = {m.Vec2_};
                         }) ||
        Copy<MsgInt2Vec2>(msg, "MsgInt2Vec2", s,
                          [](MsgInt2Vec2& m, SentMsg& o) {
                              o.ints = {m.Value1_, m.Value2_};
                              o.vecs = {m.Vec2_};
                          }) ||
        Copy<MsgVec>(msg, "MsgVec", s, [](MsgVec& m, SentMsg& o) { o.vecs = {m.Vec_}; }) ||
        Copy<MsgVec2B>(msg, "MsgVec2B", s,
                       [](MsgVec2B& m, SentMsg& o) {
                           // The flag becomes 1 or 0 because SentMsg has no list for booleans.
                           o.ints = {m.B_ ? 1 : 0};
                           o.vecs = {m.Vec2_};
                       }) ||
        Copy<MsgTex>(msg, "MsgTex", s, [](MsgTex& m, SentMsg& o) { o.pointer = m.Value_.get(); }) ||
        Copy<MsgTaskData>(msg, "MsgTaskData", s, [](MsgTaskData& m, SentMsg& o) { o.pointer = m.Value_; }) ||
        Copy<MsgTaskType>(msg, "MsgTaskType", s,
                          [](MsgTaskType& m, SentMsg& o) {
                              o.ints = {static_cast<std::int64_t>(m.Value_), m.Value2_, m.IsAdd_ ? 1 : 0};
                          }) ||
        Copy<MsgCallBackBool>(msg, "MsgCallBackBool", s,
                              [](MsgCallBackBool& m, SentMsg& o) { o.cbBool = m.Cb_; }) ||
        Copy<MsgCallBackBoolStr>(msg, "MsgCallBackBoolStr", s,
                                 [](MsgCallBackBoolStr& m, SentMsg& o) {
                                     o.cbBool = m.Cb_;
                                     o.strings = {m.Desc_};
                                 }) ||
        Copy<MsgCbStrInt>(msg, "MsgCbStrInt", s,
                          [](MsgCbStrInt& m, SentMsg& o) {
                              o.ints = {m.Num_, m.Num2_};
                              o.cbStrInt = m.Cb_;
                          }) ||
        Copy<MsgInt2Cb>(msg, "MsgInt2Cb", s,
                        [](MsgInt2Cb& m, SentMsg& o) {
                            o.ints = {m.Value1_, m.Value2_};
                            o.cb = m.Cb_;
                        }) ||
        Copy<MsgMsgIDInt2Cb>(msg, "MsgMsgIDInt2Cb", s,
                             [](MsgMsgIDInt2Cb& m, SentMsg& o) {
                                 // Only the second identifier goes into the list, ahead of the two
                                 // values; the message's own identifier is stored by Record in
                                 // SentMsg::id.
                                 o.ints = {Int(m.ID2_), m.Value1_, m.Value2_};
                                 o.cbStrInt = m.Cb_;
                             }) ||
        Copy<MsgCbVec2>(msg, "MsgCbVec2", s,
                        [](MsgCbVec2& m, SentMsg& o) {
                            o.cb = m.Cb_;
                            o.vecs = {m.Vec2Start_, m.Vec2End_};
                        }) ||
        Copy<MsgCbVec2Img>(msg, "MsgCbVec2Img", s, [](MsgCbVec2Img& m, SentMsg& o) {
            o.cb = m.Cb_;
            o.vecs = {m.Vec2Start_, m.Vec2End_};
            // Only the address is copied. It can be compared at any time, but may be dereferenced
            // only while its owner keeps the image alive.
            o.pointer = m.Img_;
            o.floats = {m.Scale_};
            o.strings = {m.URL_};
            o.ints = {m.MaxNum_};
        });
    // The name is still empty only when no cast matched. Such a message is recorded all the same,
    // with its identifier but without a payload.
    if (s.record.empty())
        s.record = "unknown";
}

} // namespace

BusRecorder::BusRecorder(std::initializer_list<MsgID> ids) {
    for (MsgID id : ids)
        Listen(id);
}

void BusRecorder::Listen(MsgID id) {
    // The handler holds a bare `this`, so the recorder must stay alive and in place for as long as
    // the binding can be called.
    Bind(id, [this](IMsg* msg) { return Record(msg); });
}

void BusRecorder::Answer(MsgID id, std::function<IMsgRst*()> answer) {
    // Binding here means the identifier need not have been given to the constructor. A second
    // Answer for the same identifier replaces the stored function.
    Listen(id);
    answers_[id] = std::move(answer);
}

IMsgRst* BusRecorder::Record(IMsg* msg) {
    SentMsg s;
    s.id = msg->ID_;
    Describe(msg, s);
    // Stored before the answer runs, so an answer function that looks at the recorder already
    // finds the message it is answering. `s` is moved from here, which is why the lookup below
    // reads the identifier from `msg`.
    sent_.push_back(std::move(s));
    auto answer = answers_.find(msg->ID_);
    // A missing entry and an empty std::function both give null; calling an empty one would throw
    // std::bad_function_call.
    return answer != answers_.end() && answer->second ? answer->second() : nullptr;
}

std::vector<MsgID> BusRecorder::Ids() const {
    std::vector<MsgID> ids;
    for (const auto& s : sent_)
        ids.push_back(s.id);
    return ids;
}

int BusRecorder::Count(MsgID id) const {
    int n = 0;
    for (const auto& s : sent_)
        n += s.id == id ? 1 : 0;
    return n;
}

// Searches from the newest entry backwards. The reference points into sent_, so recording another
// message or calling Clear can invalidate it; copy the SentMsg to keep it longer.
const SentMsg& BusRecorder::Last(MsgID id) const {
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it)
        if (it->id == id)
            return *it;
    ADD_FAILURE() << "no message " << static_cast<int>(id) << " was recorded";
    // ADD_FAILURE marks the test as failed but does not leave it, so a reference is still needed;
    // the static object outlives the call.
    static const SentMsg none;
    return none;
}

} // namespace mivo::test
