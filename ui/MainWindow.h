#pragma once

#include "toolkit/Button.h"
#include "toolkit/Element.h"
#include "toolkit/List.h"
#include "ui/UIBase.h"

#include <string_view>

namespace mivo {

/// The main window: a carousel of sample faces that turns one step about every 3 s, the two
/// buttons that start a new face as a boy or a girl, and the history of saved faces. On its very
/// first showing ever it plays the description animation "ShowDesc" and hides the history
/// button (there is no history yet); later showings hide the description. The gear
/// "_SettingBtn" opens the settings.
class MainWindow : public UIBase {
public:
    /// Store key that remembers the first showing (read and written in the store directly).
    static constexpr std::string_view MainWindowKey = "MainWindowKey";
    /// Pictures in the carousel ("轮播图_1" to "轮播图_10" of package "Game").
    static constexpr int CarouselCount = 10;
    /// Milliseconds between two carousel steps (a step comes on the first tick beyond it).
    static constexpr int StepTime = 3000;

    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "MainWnd"; }
    std::uint8_t CanShowAdsBanner_() const override { return 4; }

    bool OnUpdate(int tick) override;
    void ChangeLge() override;

    /// The item url of carousel picture `i` (0-based).
    static std::string CarouselUrl(int i);

    tk::Ref<tk::Button> MaleBtn_;
    tk::Ref<tk::Button> FemaleBtn_;
    tk::Ref<tk::Button> HistoryBtn_;
    tk::Ref<tk::List> List_;
    tk::Ref<tk::Element> DescLab_;
    /// The row of dots under the carousel, one per picture; the one in the middle is marked.
    tk::Ref<tk::Component> Dots_;
    /// Carousel steps taken, modulo the number of pictures.
    int index = 0;
    /// Milliseconds since the last carousel step.
    int SumTime_ = 0;

private:
    int markedDot_ = -1;

protected:
    bool OnOpen() override;
    bool OnShow() override;

    /// The picture whose cell is nearest the middle of the carousel, or -1.
    int CentredPicture() const;
    void MarkDot();

    void OnMale();
    void OnFemail();
    void OnHistory();
};

} // namespace mivo
