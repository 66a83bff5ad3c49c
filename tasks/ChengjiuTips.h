#pragma once

#include "toolkit/Button.h"
#include "toolkit/Element.h"
#include "ui/UIBase.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace tk {
class Controller;
class Transition;
} // namespace tk

namespace mivo {

class TaskData;

/// The banner that slides in at the top to announce a newly reached achievement level (once
/// per achievement and run) or a player overtaken on the leaderboard. It lets every touch
/// through to the windows beneath, and closes itself when its "show" has played.
class ChengjiuTips : public UIBase {
public:
    /// The sound of an announcement.
    static constexpr std::string_view Sound = "成就";

    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "TipWnd"; }
    /// Transparent to the banner choice: the window beneath decides.
    std::uint8_t CanShowAdsBanner_() const override { return 255; }

    /// Announces the achievement of the record at the record's level, unless that achievement
    /// was announced before in this run.
    void SetValue(TaskData& Value_);
    /// Announces the rank passed.
    void ShowScore(int score);

    /// Achievements announced in this run.
    std::set<std::string> Dic_;
    /// Achievement name -> game-services achievement identifier; nothing fills it in this app.
    std::map<std::string, std::string> DataSDK_;

    tk::Ref<tk::Button> tips;
    tk::Ref<tk::Element> LvLab_;
    tk::Transition* Show_() const;
    /// 0 achievement, 1 rank passed.
    tk::Controller* Model_() const;
    /// The level badge shown, 0 to 9.
    tk::Controller* Lv_() const;

protected:
    bool OnOpen() override;

private:
    /// Builds the banner if needed and plays its "show", after which the window closes.
    bool Present();
    void ServerChengjiu(const std::string& name, int level);
};

} // namespace mivo
