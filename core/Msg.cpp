/*
 * Packs typed arguments into pooled message records and runs them through the bus before
 * returning. The argument types choose the Send overload and with it the record type, and every
 * overload ends in Post. The named helpers are shorthands that fix the identifier and, for
 * queries, turn a missing answer into a default. Results are recycled at the bus's next update, so
 * the query helpers read them at once.
 */
#include "core/Msg.h"

#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "core/TextFormat.h"
#include "engine/Log.h"

namespace mivo {

namespace {

// Passing true keeps the last handler's own result; false would replace it with an integer 0, and
// the queries below would lose their answers. The result is null without a bus, without a handler,
// or when the last handler returns null.
IMsgRst* Post(IMsg* msg) {
    return MessageCenter::SendMessage(msg, true);
}

} // namespace

// Hands the record over: the bus returns it to its pool when the dispatch ends, so the caller must
// not use it afterwards.
IMsgRst* Msg::Send(IMsg* msg) {
    return Post(msg);
}
IMsgRst* Msg::Send(MsgID id) {
    return Post(MsgNil::Get(id));
}
IMsgRst* Msg::Send(MsgID id, std::int32_t value1) {
    return Post(MsgInt::Get(id, value1));
}
IMsgRst* Msg::Send(MsgID id, std::int32_t value1, std::int32_t value2) {
    return Post(MsgInt2::Get(id, value1, value2));
}
IMsgRst* Msg::Send(MsgID id, std::int32_t value1, std::int32_t value2, std::int32_t value3) {
    return Post(MsgInt3::Get(id, value1, value2, value3));
}
IMsgRst* Msg::Send(MsgID id, std::int32_t value1, std::int32_t value2, std::int32_t value3,
                   std::int32_t value4) {
    return Post(MsgInt4::Get(id, value1, value2, value3, value4));
}
IMsgRst* Msg::Send(MsgID id, std::int32_t value1, std::int32_t value2, CallBack cb) {
    return Post(MsgInt2Cb::Get(id, value1, value2, std::move(cb)));
}
// An int argument matches the 32-bit overload exactly, so a value must already be std::int64_t to
// travel as MsgLong.
IMsgRst* Msg::Send(MsgID id, std::int64_t value) {
    return Post(MsgLong::Get(id, value));
}
IMsgRst* Msg::Send(MsgID id, std::string_view str) {
    return Post(MsgString::Get(id, str));
}
IMsgRst* Msg::Send(MsgID id, std::string_view str, std::string_view str2) {
    return Post(MsgString2::Get(id, str, str2));
}
IMsgRst* Msg::Send(MsgID id, std::string_view strV, std::int64_t longV) {
    return Post(MsgStringLong::Get(id, strV, longV));
}
IMsgRst* Msg::Send(MsgID id, std::shared_ptr<eng::Texture> tex) {
    return Post(MsgTex::Get(id, std::move(tex)));
}
IMsgRst* Msg::Send(MsgID id, CallBackBool cb) {
    return Post(MsgCallBackBool::Get(id, std::move(cb)));
}
IMsgRst* Msg::Send(MsgID id, CallBackBool cb, std::string_view desc) {
    return Post(MsgCallBackBoolStr::Get(id, std::move(cb), desc));
}
IMsgRst* Msg::Send(MsgID id, std::int32_t num, std::int32_t num2, CallBackStrInt cb) {
    return Post(MsgCbStrInt::Get(id, num, num2, std::move(cb)));
}
// Only id selects the handlers; id2 is payload.
IMsgRst* Msg::Send(MsgID id, MsgID id2, std::int32_t num1, std::int32_t num2, CallBackStrInt cb) {
    return Post(MsgMsgIDInt2Cb::Get(id, id2, num1, num2, std::move(cb)));
}
IMsgRst* Msg::Send(MsgID id, std::int32_t v1, std::int32_t v2, tk::Vec2 vec2) {
    return Post(MsgInt2Vec2::Get(id, v1, v2, vec2));
}
IMsgRst* Msg::Send(MsgID id, std::int32_t v1, tk::Vec2 vec2) {
    return Post(MsgIntVec2::Get(id, v1, vec2));
}
IMsgRst* Msg::Send(MsgID id, tk::Vec2 vec2) {
    return Post(MsgVec::Get(id, vec2));
}
// The record takes the flag before the vector, the reverse of this parameter order.
IMsgRst* Msg::Send(MsgID id, tk::Vec2 xy, bool b) {
    return Post(MsgVec2B::Get(id, b, xy));
}
IMsgRst* Msg::Send(MsgID id, TaskData* task) {
    return Post(MsgTaskData::Get(id, task));
}
// GameCoreBase::Restart, for example, sends Daily_PlayGame with value 1 and isAdd true to count
// one played game.
IMsgRst* Msg::Send(MsgID id, TaskType type, std::int32_t value, bool isAdd) {
    return Post(MsgTaskType::Get(id, type, value, isAdd));
}
IMsgRst* Msg::Send(MsgID id, tk::Vec2 vec1, tk::Vec2 vec2, CallBack cb) {
    return Post(MsgCbVec2::Get(id, vec1, vec2, std::move(cb)));
}
IMsgRst* Msg::Send(MsgID id, tk::Vec2 vec1, tk::Vec2 vec2, CallBack cb, tk::Image* img, float scale,
                   std::string_view url, std::int32_t iconNum) {
    return Post(MsgCbVec2Img::Get(id, vec1, vec2, std::move(cb), img, scale, url, iconNum));
}

IMsgRst* Msg::ShowVideo(CallBackBool cb) {
    return Send(MsgID::ShowVideo, std::move(cb));
}
IMsgRst* Msg::ShowIntersVideo(CallBackBool cb) {
    return Send(MsgID::ShowIntersVideo, std::move(cb));
}
// Sends the same identifier as ShowIntersVideo, so both reach the same handlers.
IMsgRst* Msg::ShowInterstitialVideo(CallBackBool cb) {
    return Send(MsgID::ShowIntersVideo, std::move(cb));
}
IMsgRst* Msg::ShowInterstitial(CallBackBool cb) {
    return Send(MsgID::ShowInterstitial, std::move(cb));
}

// With several handlers the last one registered decides; no answer counts as false.
bool Msg::HasVideo() {
    IMsgRst* r = Send(MsgID::HasVideo);
    return r != nullptr && r->B_();
}

bool Msg::HasIntersVideo() {
    IMsgRst* r = Send(MsgID::HasInterstitialVideo);
    return r != nullptr && r->B_();
}

// A result of 0 can mean an empty balance or that nobody answered.
int Msg::GetCoins() {
    IMsgRst* r = Send(MsgID::GetCoin);
    return r != nullptr ? r->I_() : 0;
}

// Passes the handler's answer on unread; the caller must check it for null and read it before the
// next bus update.
IMsgRst* Msg::UseCoin(int num) {
    return Send(MsgID::UseCoin, static_cast<std::int32_t>(num));
}

// Runs in a fixed order: the income handlers finish first, then the log entry goes out with desc,
// then the notice is shown.
void Msg::InComeCoins(int num, std::string_view desc) {
    Send(MsgID::InCome, static_cast<std::int32_t>(num));
    Send(MsgID::TalloLog, std::string_view("InCome"), desc);

    // The Chinese text is both the lookup key and the fallback template when no Localise hook is
    // set. For num 50 the argument passed with it is "+50".
    const std::string_view key = "获得{0}金币";
    std::string amount = "+";
    amount += std::to_string(num);
    ShowNotice(FormatTextOr(Localise ? Localise(key) : std::string(key), amount));
}

// The popup is placed at the screen centre, which is zero until AppParam::SetScreen has run.
// Without a PopText hook the text goes to the log instead.
void Msg::ShowNotice(const std::string& text) {
    if (PopText)
        PopText(AppParam::offxy, text, 0.5f, 0);
    else
        eng::Log(text);
}

IMsgRst* Msg::PlaySound(std::string_view clip) {
    return Send(MsgID::PlayClipSound, clip);
}

IMsgRst* Msg::PlayLoopBeizer(tk::Vec2 start, tk::Vec2 end, CallBack cb, tk::Image* img, float scale,
                             std::string_view url, std::int32_t iconNum) {
    return Send(MsgID::PlayLoopBeizer, start, end, std::move(cb), img, scale, url, iconNum);
}

IMsgRst* Msg::TalloLog(std::string_view title, std::string_view desc) {
    return Send(MsgID::TalloLog, title, desc);
}

} // namespace mivo
