#pragma once

#include "toolkit/Button.h"
#include "ui/UIBase.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mivo {

/// The achievement grid: 13 badges ("Panel/0" to "Panel/12") for the achievements of the
/// task table in the order the table first names them, each with its picture from
/// "PkgNumo_2", greyed until a task of it is claimed, with the highest claimed level.
class ChengjiuWindow : public UIBase {
public:
    /// Badges the grid has.
    static constexpr int Badges = 13;
    /// The package of the badge pictures; each is named like its achievement.
    static constexpr std::string_view BadgePackage = "PkgNumo_2";

    std::string PkgName_() const override { return "OtherSystem"; }
    std::string WndName_() const override { return "ChengjiuWnd"; }
    std::uint8_t CanShowAdsBanner_() const override { return 0; }
    void ChangeLge() override;

    /// The achievements of the task records with the highest claimed level of each (-1 when
    /// none is claimed), in the order the records first name them.
    static std::vector<std::pair<std::string, int>> Levels();

    tk::Ref<tk::Button> ExitBtn_;

    tk::Button* BackButton_() const override { return ExitBtn_.Get(); }

protected:
    bool OnOpen() override;

private:
    void FillGrid();
};

} // namespace mivo
