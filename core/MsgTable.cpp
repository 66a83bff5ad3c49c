/*
 * Describes the messages of the bus as data and builds a message from loosely typed values. One
 * constant table ties each listed identifier to its name and record type, and a second ties each
 * record type to its field list and a maker function. A caller finds an entry by identifier or
 * name, asks which values its record needs, and hands them over in a payload. MakeRecord checks
 * count and types before it runs the maker, so makers read without checks of their own. Both
 * tables are verified at compile time, because the lookups depend on their order.
 */
#include "core/MsgTable.h"

#include <algorithm>
#include <array>
#include <limits>

namespace mivo {

namespace {

using F = MsgField;
using R = MsgRecord;

// The payload fields of each record type, in declaration order.
constexpr std::array<F, 0> NilFields{};
// Element type and length are deduced from the initialisers, which an empty list cannot offer, so
// only NilFields spells out both.
constexpr std::array IntFields{F::Int};
constexpr std::array Int2Fields{F::Int, F::Int};
constexpr std::array Int3Fields{F::Int, F::Int, F::Int};
constexpr std::array Int4Fields{F::Int, F::Int, F::Int, F::Int};
constexpr std::array LongFields{F::Long};
constexpr std::array StringFields{F::Text};
constexpr std::array String2Fields{F::Text, F::Text};
constexpr std::array StringLongFields{F::Text, F::Long};
constexpr std::array IntVec2Fields{F::Int, F::Vec2};
constexpr std::array Int2Vec2Fields{F::Int, F::Int, F::Vec2};
constexpr std::array VecFields{F::Vec2};
// The flag comes before the vector here, although Msg::Send takes the vector first. A payload for
// this record must follow this order, and so must the reads in its maker.
constexpr std::array Vec2BFields{F::Bool, F::Vec2};
constexpr std::array TexFields{F::Texture};
constexpr std::array TaskDataFields{F::TaskRecord};
constexpr std::array TaskTypeFields{F::Task, F::Int, F::Bool};
constexpr std::array CallBackBoolFields{F::CallbackBool};
constexpr std::array CallBackBoolStrFields{F::CallbackBool, F::Text};
// The callback is listed but takes no slot among the payload's values, so this record is made from
// two integers plus the payload's cbStrInt.
constexpr std::array CbStrIntFields{F::CallbackStrInt, F::Int, F::Int};
constexpr std::array Int2CbFields{F::Int, F::Int, F::Callback};
constexpr std::array MsgIDInt2CbFields{F::Id, F::Int, F::Int, F::CallbackStrInt};
constexpr std::array CbVec2Fields{F::Callback, F::Vec2, F::Vec2};
constexpr std::array CbVec2ImgFields{F::Callback, F::Vec2, F::Vec2, F::Image, F::Float, F::Text, F::Int};

// Tells whether a value holds exactly the variant alternative its field is read as. Nothing is
// converted: a bool does not pass for an Int, nor a number for a Bool. The makers rely on this,
// since std::get throws when the alternative differs.
bool Fits(MsgField field, const MsgValue& value) {
    switch (field) {
    case F::Int:
    case F::Task:
        // Integers arrive as 64 bits but Int and Task fields are read as 32, so the range is
        // checked here. 2147483647 passes and 2147483648 is refused; without the check, 4294967297
        // would be narrowed to 1 by Values::Int.
        if (const auto* n = std::get_if<std::int64_t>(&value))
            return *n >= std::numeric_limits<std::int32_t>::min() &&
                   *n <= std::numeric_limits<std::int32_t>::max();
        return false;
    case F::Long:
        // Long takes the full 64-bit range, so the alternative alone decides.
        return std::holds_alternative<std::int64_t>(value);
    case F::Text:
        return std::holds_alternative<std::string>(value);
    case F::Bool:
        return std::holds_alternative<bool>(value);
    case F::Vec2:
        return std::holds_alternative<tk::Vec2>(value);
    case F::Id:
        return std::holds_alternative<MsgID>(value);
    // Fields that no payload value can stand for, such as a texture, an image or a task record,
    // end here. Callbacks are left out by ValueFields before the check, so MakeRecord does not
    // send them this way.
    default:
        return false;
    }
}

// Reads the checked values of a payload one after another, in field order.
class Values {
public:
    // Keeps a reference to the payload's vector, so the payload must outlive this reader and its
    // vector must stay unchanged while reading.
    explicit Values(const MsgPayload& payload) : values_(payload.values) {}
    // Like the other readers, this takes the current value and moves on by one, with no bounds
    // check. It depends on MakeRecord having matched the count and on Fits having accepted the
    // type and range.
    std::int32_t Int() { return static_cast<std::int32_t>(std::get<std::int64_t>(values_[next_++])); }
    std::int64_t Long() { return std::get<std::int64_t>(values_[next_++]); }
    // Returns a reference into the payload rather than a copy. It stays valid after later reads,
    // which lets a maker hold the first text while it fetches the second.
    const std::string& Text() { return std::get<std::string>(values_[next_++]); }
    bool Bool() { return std::get<bool>(values_[next_++]); }
    tk::Vec2 Vec2() { return std::get<tk::Vec2>(values_[next_++]); }
    MsgID Id() { return std::get<MsgID>(values_[next_++]); }

private:
    const std::vector<MsgValue>& values_;
    // Position of the next value to read. It only moves forward, so each maker must make exactly
    // one read per value field, in the order of the field list.
    std::size_t next_ = 0;
};

// A record's maker reads the checked values in field order; the values are read into locals
// first because the order in which function arguments are evaluated is unspecified.
using Maker = IMsg* (*)(MsgID, Values&, const MsgPayload&);

// Couples a record's description with the function that builds it. Makers are lambdas without
// captures, which convert to plain function pointers and keep the table constexpr. Each one states
// IMsg* as its return type because that conversion requires the exact type.
struct RecordRow {
    MsgRecordInfo info;
    /// Null for records that point at live objects of the app, which values cannot make.
    Maker make;
};

// Indexed by MsgRecord.
constexpr std::array Records{
    RecordRow{{R::MsgNil, "MsgNil", NilFields},
              [](MsgID id, Values&, const MsgPayload&) -> IMsg* { return MsgNil::Get(id); }},
    RecordRow{{R::MsgInt, "MsgInt", IntFields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* { return MsgInt::Get(id, v.Int()); }},
    RecordRow{{R::MsgInt2, "MsgInt2", Int2Fields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* {
                  // For the values 7 and 9, a is 7 and the read inside the call gives 9. With both
                  // reads inside the call, a compiler could run the second first and swap them.
                  // One read may stay in the call as long as it is the last.
                  const auto a = v.Int();
                  return MsgInt2::Get(id, a, v.Int());
              }},
    RecordRow{{R::MsgInt3, "MsgInt3", Int3Fields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* {
                  const auto a = v.Int();
                  const auto b = v.Int();
                  return MsgInt3::Get(id, a, b, v.Int());
              }},
    RecordRow{{R::MsgInt4, "MsgInt4", Int4Fields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* {
                  const auto a = v.Int();
                  const auto b = v.Int();
                  const auto c = v.Int();
                  return MsgInt4::Get(id, a, b, c, v.Int());
              }},
    RecordRow{{R::MsgLong, "MsgLong", LongFields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* { return MsgLong::Get(id, v.Long()); }},
    RecordRow{{R::MsgString, "MsgString", StringFields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* { return MsgString::Get(id, v.Text()); }},
    RecordRow{{R::MsgString2, "MsgString2", String2Fields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* {
                  const std::string& a = v.Text();
                  return MsgString2::Get(id, a, v.Text());
              }},
    RecordRow{{R::MsgStringLong, "MsgStringLong", StringLongFields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* {
                  const std::string& a = v.Text();
                  return MsgStringLong::Get(id, a, v.Long());
              }},
    RecordRow{{R::MsgIntVec2, "MsgIntVec2", IntVec2Fields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* {
                  const auto a = v.Int();
                  return MsgIntVec2::Get(id, a, v.Vec2());
              }},
    RecordRow{{R::MsgInt2Vec2, "MsgInt2Vec2", Int2Vec2Fields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* {
                  const auto a = v.Int();
                  const auto b = v.Int();
                  return MsgInt2Vec2::Get(id, a, b, v.Vec2());
              }},
    RecordRow{{R::MsgVec, "MsgVec", VecFields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* { return MsgVec::Get(id, v.Vec2()); }},
    RecordRow{{R::MsgVec2B, "MsgVec2B", Vec2BFields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* {
                  const bool b = v.Bool();
                  return MsgVec2B::Get(id, b, v.Vec2());
              }},
    RecordRow{{R::MsgTex, "MsgTex", TexFields}, nullptr},
    RecordRow{{R::MsgTaskData, "MsgTaskData", TaskDataFields}, nullptr},
    RecordRow{{R::MsgTaskType, "MsgTaskType", TaskTypeFields},
              [](MsgID id, Values& v, const MsgPayload&) -> IMsg* {
                  // The task type travels as an ordinary integer value and becomes the enum only
                  // here, so a payload such as {3, 5, true} gives type 3, amount 5 and the flag
                  // true.
                  const auto type = static_cast<TaskType>(v.Int());
                  const auto amount = v.Int();
                  return MsgTaskType::Get(id, type, amount, v.Bool());
              }},
    RecordRow{
        {R::MsgCallBackBool, "MsgCallBackBool", CallBackBoolFields},
        [](MsgID id, Values&, const MsgPayload& p) -> IMsg* { return MsgCallBackBool::Get(id, p.cbBool); }},
    RecordRow{{R::MsgCallBackBoolStr, "MsgCallBackBoolStr", CallBackBoolStrFields},
              [](MsgID id, Values& v, const MsgPayload& p) -> IMsg* {
                  // Callbacks come from the payload's own members and not from its values.
                  // MakeRecord does not check them, so an empty one is passed on as it is.
                  return MsgCallBackBoolStr::Get(id, p.cbBool, v.Text());
              }},
    RecordRow{{R::MsgCbStrInt, "MsgCbStrInt", CbStrIntFields},
              [](MsgID id, Values& v, const MsgPayload& p) -> IMsg* {
                  const auto num = v.Int();
                  return MsgCbStrInt::Get(id, num, v.Int(), p.cbStrInt);
              }},
    RecordRow{{R::MsgInt2Cb, "MsgInt2Cb", Int2CbFields},
              [](MsgID id, Values& v, const MsgPayload& p) -> IMsg* {
                  const auto a = v.Int();
                  return MsgInt2Cb::Get(id, a, v.Int(), p.cb);
              }},
    RecordRow{{R::MsgMsgIDInt2Cb, "MsgMsgIDInt2Cb", MsgIDInt2CbFields},
              [](MsgID id, Values& v, const MsgPayload& p) -> IMsg* {
                  // The second identifier is a value of the payload, held as a MsgID and not as a
                  // number. It is separate from id, under which the message itself is sent.
                  const MsgID id2 = v.Id();
                  const auto a = v.Int();
                  return MsgMsgIDInt2Cb::Get(id, id2, a, v.Int(), p.cbStrInt);
              }},
    RecordRow{{R::MsgCbVec2, "MsgCbVec2", CbVec2Fields},
              [](MsgID id, Values& v, const MsgPayload& p) -> IMsg* {
                  const tk::Vec2 start = v.Vec2();
                  return MsgCbVec2::Get(id, start, v.Vec2(), p.cb);
              }},
    RecordRow{{R::MsgCbVec2Img, "MsgCbVec2Img", CbVec2ImgFields}, nullptr},
};

// Checks that every row sits at the index equal to its own enumerator, so two swapped rows stop
// the build instead of pairing a record with another's fields and maker.
constexpr bool IndexedByRecord() {
    for (std::size_t i = 0; i < Records.size(); ++i)
        if (static_cast<std::size_t>(Records[i].info.record) != i)
            return false;
    // Catches rows missing at the end, which the loop cannot notice. It counts on MsgCbVec2Img
    // being the last enumerator, so one added after it needs a row and a change to this line.
    return Records.size() == static_cast<std::size_t>(R::MsgCbVec2Img) + 1;
}
static_assert(IndexedByRecord(), "the record table is indexed by MsgRecord");

// Every named identifier with the record it travels in: the senders' record, or for an
// identifier nothing sends, the one its handler reads (a handler that reads nothing takes
// MsgNil).
constexpr auto Entries = std::to_array<MsgEntry>({
    {MsgID::CompleteTask, "CompleteTask", R::MsgTaskType},
    {MsgID::OpenTaskWnd, "OpenTaskWnd", R::MsgNil},
    {MsgID::TaskRed, "TaskRed", R::MsgInt},
    {MsgID::TaskList, "TaskList", R::MsgNil},
    {MsgID::OpenChengjiu, "OpenChengjiu", R::MsgNil},
    {MsgID::ChengjiuTip, "ChengjiuTip", R::MsgTaskData},
    {MsgID::ShowScoreTip, "ShowScoreTip", R::MsgInt},
    {MsgID::OpenLoadingWnd, "OpenLoadingWnd", R::MsgNil},
    {MsgID::OpenStopWnd, "OpenStopWnd", R::MsgNil},
    {MsgID::OpenSettingWnd, "OpenSettingWnd", R::MsgNil},
    {MsgID::OpenLanguageWnd, "OpenLanguageWnd", R::MsgNil},
    {MsgID::OpenHelpWnd, "OpenHelpWnd", R::MsgNil},
    {MsgID::SendEmail, "SendEmail", R::MsgNil},
    {MsgID::OpenPrivacyURL, "OpenPrivacyURL", R::MsgNil},
    {MsgID::ChangeLge, "ChangeLge", R::MsgNil},
    {MsgID::OpenGoodWnd, "OpenGoodWnd", R::MsgInt},
    {MsgID::SendGood, "SendGood", R::MsgNil},
    {MsgID::CanReview, "CanReview", R::MsgNil},
    {MsgID::OpenPauseWnd, "OpenPauseWnd", R::MsgInt},
    {MsgID::PlayBeizer, "PlayBeizer", R::MsgCbVec2Img},
    {MsgID::PlayLoopBeizer, "PlayLoopBeizer", R::MsgCbVec2Img},
    {MsgID::AdsPos, "AdsPos", R::MsgInt},
    {MsgID::ShowVideo, "ShowVideo", R::MsgCallBackBool},
    {MsgID::HasVideo, "HasVideo", R::MsgNil},
    {MsgID::HasInterstitialVideo, "HasInterstitialVideo", R::MsgNil},
    {MsgID::ShowInterstitial, "ShowInterstitial", R::MsgCallBackBool},
    {MsgID::ShowIntersVideo, "ShowIntersVideo", R::MsgCallBackBool},
    {MsgID::ShowTimeContinue, "ShowTimeContinue", R::MsgNil},
    {MsgID::OpenMain, "OpenMain", R::MsgNil},
    {MsgID::OpenExitWnd, "OpenExitWnd", R::MsgNil},
    {MsgID::OpenSplash, "OpenSplash", R::MsgNil},
    {MsgID::OpenOnlineRewardWnd, "OpenOnlineRewardWnd", R::MsgNil},
    {MsgID::OpenShop, "OpenShop", R::MsgNil},
    {MsgID::OpendShop, "OpendShop", R::MsgNil},
    {MsgID::GetCoin, "GetCoin", R::MsgNil},
    {MsgID::UseCoin, "UseCoin", R::MsgInt},
    {MsgID::InCome, "InCome", R::MsgInt},
    {MsgID::RefashCoin, "RefashCoin", R::MsgInt},
    {MsgID::OpenSocialWindow, "OpenSocialWindow", R::MsgNil},
    {MsgID::OpenFreeCoins, "OpenFreeCoins", R::MsgNil},
    {MsgID::OpenFreeGift, "OpenFreeGift", R::MsgNil},
    {MsgID::OpenShowCoin, "OpenShowCoin", R::MsgNil},
    {MsgID::PlayClipSound, "PlayClipSound", R::MsgString},
    {MsgID::SwitchSoundStatus, "SwitchSoundStatus", R::MsgInt},
    {MsgID::GetSoundStatus, "GetSoundStatus", R::MsgNil},
    {MsgID::SetVibrator, "SetVibrator", R::MsgInt2},
    {MsgID::OpenVibrator, "OpenVibrator", R::MsgInt},
    {MsgID::VibratorStatus, "VibratorStatus", R::MsgNil},
    {MsgID::OnShare, "OnShare", R::MsgNil},
    {MsgID::OpenShareFriend, "OpenShareFriend", R::MsgNil},
    {MsgID::AutoOpenWnd, "AutoOpenWnd", R::MsgNil},
    {MsgID::Pause, "Pause", R::MsgNil},
    {MsgID::Play, "Play", R::MsgNil},
    {MsgID::OpenPhb, "OpenPhb", R::MsgNil},
    {MsgID::OpenSourcePhb, "OpenSourcePhb", R::MsgNil},
    {MsgID::ReportScore, "ReportScore", R::MsgStringLong},
    {MsgID::ReportScore_MeService, "ReportScore_MeService", R::MsgString},
    {MsgID::BeginRealTimePhb, "BeginRealTimePhb", R::MsgString},
    {MsgID::CompareScore, "CompareScore", R::MsgInt},
    {MsgID::GetRank, "GetRank", R::MsgNil},
    {MsgID::GetMyRank, "GetMyRank", R::MsgNil},
    {MsgID::GetPreScore, "GetPreScore", R::MsgNil},
    {MsgID::RefashPhb, "RefashPhb", R::MsgNil},
    {MsgID::GetMeName, "GetMeName", R::MsgNil},
    {MsgID::SetMeName, "SetMeName", R::MsgString},
    {MsgID::SetSocialId, "SetSocialId", R::MsgString},
    {MsgID::GetTx, "GetTx", R::MsgNil},
    {MsgID::SetTx, "SetTx", R::MsgInt},
    {MsgID::GetMeCountry, "GetMeCountry", R::MsgNil},
    {MsgID::GetPreRank, "GetPreRank", R::MsgCbStrInt},
    {MsgID::GetRankForServer, "GetRankForServer", R::MsgNil},
    {MsgID::GetTop100, "GetTop100", R::MsgCbStrInt},
    {MsgID::LoadWebData, "LoadWebData", R::MsgNil},
    {MsgID::NoClicksForLongTime, "NoClicksForLongTime", R::MsgNil},
    {MsgID::InitMgrCtrl, "InitMgrCtrl", R::MsgNil},
    {MsgID::QelLogLogin, "QelLogLogin", R::MsgNil},
    {MsgID::TalloLog, "TalloLog", R::MsgString2},
    {MsgID::GetTableStatus, "GetTableStatus", R::MsgNil},
    {MsgID::LaunchRestart, "LaunchRestart", R::MsgNil},
    {MsgID::LaunchClose, "LaunchClose", R::MsgNil},
    {MsgID::RestartBrik, "RestartBrik", R::MsgInt},
    {MsgID::CloseBrik, "CloseBrik", R::MsgNil},
    {MsgID::StartPinlo, "StartPinlo", R::MsgInt2},
    {MsgID::SavePinlo, "SavePinlo", R::MsgNil},
    {MsgID::OpenHistory, "OpenHistory", R::MsgNil},
    {MsgID::ClosePinlo, "ClosePinlo", R::MsgNil},
    {MsgID::OpenFaceFile, "OpenFaceFile", R::MsgString},
});

// FindMsg by identifier does a binary search, which would miss entries in an unsorted table. A new
// entry therefore goes in at the place its value demands. Equal neighbours also pass this check,
// and the search would then return the first of them.
static_assert(std::is_sorted(Entries.begin(), Entries.end(),
                             [](const MsgEntry& a, const MsgEntry& b) { return a.id < b.id; }),
              "the message table is kept in value order");

} // namespace

// The view refers to a constant with static storage, so it and pointers to its entries stay valid
// for the whole run.
std::span<const MsgEntry> MsgTable() {
    return Entries;
}

// Returns a pointer into the table, or null for an identifier that has no entry.
const MsgEntry* FindMsg(MsgID id) {
    const auto* it = std::lower_bound(Entries.begin(), Entries.end(), id,
                                      [](const MsgEntry& e, MsgID wanted) { return e.id < wanted; });
    // The search stops at the first entry not below the wanted value, which may be a different
    // one. With entries 5 and 8, asking for 6 stops at 8, so equality must be tested too.
    return it != Entries.end() && it->id == id ? it : nullptr;
}

// Scans from the start because the table is ordered by value and not by name. The match is exact,
// including case; an unknown or empty name yields null.
const MsgEntry* FindMsg(std::string_view name) {
    const auto* it =
        std::find_if(Entries.begin(), Entries.end(), [&](const MsgEntry& e) { return e.name == name; });
    return it != Entries.end() ? it : nullptr;
}

// An identifier without an entry is shown as its decimal number, so the result is usable as text
// for any value.
std::string MsgName(MsgID id) {
    const MsgEntry* entry = FindMsg(id);
    return entry != nullptr ? std::string(entry->name) : std::to_string(ToValue(id));
}

// Indexes directly without a range check, so the argument must be a real enumerator of MsgRecord.
// The reference points into the static table and does not expire.
const MsgRecordInfo& RecordInfo(MsgRecord record) {
    return Records[static_cast<std::size_t>(record)].info;
}

// Lists what a payload's values must hold, keeping the field order. MsgInt2Cb has the fields Int,
// Int and Callback, so the result is Int, Int.
std::vector<MsgField> ValueFields(MsgRecord record) {
    std::vector<MsgField> fields;
    for (const MsgField field : RecordInfo(record).fields)
        if (!IsCallback(field))
            fields.push_back(field);
    return fields;
}

// Returns null when the payload does not suit the record or the record cannot be made from values.
// MessageCenter::SendMessage also answers null for a null message, so a caller that must tell a
// rejected payload from an unhandled message has to test this result first.
IMsg* MakeRecord(MsgID id, MsgRecord record, const MsgPayload& payload) {
    const std::vector<MsgField> fields = ValueFields(record);
    // The count must match exactly, as surplus values are refused too. MsgNil and MsgCallBackBool
    // both need an empty list, the latter because its only field is a callback. This test also
    // keeps the indexing below within bounds.
    if (fields.size() != payload.values.size())
        return nullptr;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!Fits(fields[i], payload.values[i]))
            return nullptr;
    // The maker is looked up and tested before any call, since the rows for live objects hold a
    // null pointer.
    const Maker make = Records[static_cast<std::size_t>(record)].make;
    if (make == nullptr)
        return nullptr;
    // A fresh reader starts at the first value. Every check is done by now, so a refused payload
    // never gets as far as taking a record.
    Values values(payload);
    return make(id, values, payload);
}

} // namespace mivo
