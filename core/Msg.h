#pragma once

#include "core/IMsg.h"
#include "core/MsgID.h"
#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "core/TaskType.h"
#include "toolkit/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mivo {

/// One-call senders: each takes the matching record from its pool, fills it and sends it on
/// the bus. The result (null when nothing handles the identifier) is valid until the bus's
/// next update; read it at once.
class Msg {
public:
    static IMsgRst* Send(IMsg* msg);
    static IMsgRst* Send(MsgID id);
    static IMsgRst* Send(MsgID id, std::int32_t value1);
    static IMsgRst* Send(MsgID id, std::int32_t value1, std::int32_t value2);
    static IMsgRst* Send(MsgID id, std::int32_t value1, std::int32_t value2, std::int32_t value3);
    static IMsgRst* Send(MsgID id, std::int32_t value1, std::int32_t value2, std::int32_t value3,
                         std::int32_t value4);
    static IMsgRst* Send(MsgID id, std::int32_t value1, std::int32_t value2, CallBack cb);
    static IMsgRst* Send(MsgID id, std::int64_t value);
    static IMsgRst* Send(MsgID id, std::string_view str);
    static IMsgRst* Send(MsgID id, std::string_view str, std::string_view str2);
    static IMsgRst* Send(MsgID id, std::string_view strV, std::int64_t longV);
    static IMsgRst* Send(MsgID id, std::shared_ptr<eng::Texture> tex);
    static IMsgRst* Send(MsgID id, CallBackBool cb);
    static IMsgRst* Send(MsgID id, CallBackBool cb, std::string_view desc);
    static IMsgRst* Send(MsgID id, std::int32_t num, std::int32_t num2, CallBackStrInt cb);
    static IMsgRst* Send(MsgID id, MsgID id2, std::int32_t num1, std::int32_t num2, CallBackStrInt cb);
    static IMsgRst* Send(MsgID id, std::int32_t v1, std::int32_t v2, tk::Vec2 vec2);
    static IMsgRst* Send(MsgID id, std::int32_t v1, tk::Vec2 vec2);
    static IMsgRst* Send(MsgID id, tk::Vec2 vec2);
    static IMsgRst* Send(MsgID id, tk::Vec2 xy, bool b);
    static IMsgRst* Send(MsgID id, TaskData* task);
    static IMsgRst* Send(MsgID id, TaskType type, std::int32_t value, bool isAdd);
    static IMsgRst* Send(MsgID id, tk::Vec2 vec1, tk::Vec2 vec2, CallBack cb);
    static IMsgRst* Send(MsgID id, tk::Vec2 vec1, tk::Vec2 vec2, CallBack cb, tk::Image* img, float scale,
                         std::string_view url, std::int32_t iconNum);

    /// Asks for a rewarded video; `cb` learns whether it was watched to the end.
    static IMsgRst* ShowVideo(CallBackBool cb);
    static IMsgRst* ShowIntersVideo(CallBackBool cb);
    /// The same identifier as ShowIntersVideo.
    static IMsgRst* ShowInterstitialVideo(CallBackBool cb);
    static IMsgRst* ShowInterstitial(CallBackBool cb);
    /// Whether a rewarded video is ready; false while nothing answers.
    static bool HasVideo();
    /// Whether an interstitial video is ready; false while nothing answers.
    static bool HasIntersVideo();
    /// The coin balance; 0 while nothing answers.
    static int GetCoins();
    static IMsgRst* UseCoin(int num);
    /// Adds coins: the coin message, then the analytics message, then the floating notice
    /// "获得{0}金币" (localised, with "+num" in place of the placeholder) at the screen centre.
    static void InComeCoins(int num, std::string_view desc);
    static IMsgRst* PlaySound(std::string_view clip);
    static IMsgRst* PlayLoopBeizer(tk::Vec2 start, tk::Vec2 end, CallBack cb, tk::Image* img, float scale,
                                   std::string_view url, std::int32_t iconNum);
    static IMsgRst* TalloLog(std::string_view title, std::string_view desc);

    /// Shows a floating notice: position in UI units, text as shown, seconds to stay after the
    /// fade, rise-height index. The window framework installs its pop-up text here; while it is
    /// unset notices are only logged.
    using PopTextHook = std::function<void(tk::Vec2 pos, const std::string& text, float time, int height)>;
    inline static PopTextHook PopText;
    /// Shows a floating notice with this text, as shown, at the screen centre; logged while no
    /// window framework is installed.
    static void ShowNotice(const std::string& text);
    /// Looks up the shown form of a notice's source text. The localisation lies above the bus,
    /// so start-up installs the current language's lookup here; while it is unset notices show
    /// their source text.
    using LocaliseHook = std::function<std::string(std::string_view key)>;
    inline static LocaliseHook Localise;
};

} // namespace mivo
