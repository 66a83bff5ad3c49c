#pragma once

#include "toolkit/Element.h"

#include <functional>
#include <string>
#include <vector>

namespace mivo {

/// Steps an integer label towards a new value: the label counts through a few intermediate
/// values, one every `MaxTime_` milliseconds, after an optional wait. Numbers are shown with a
/// comma between groups of three digits ("1,234,567"). The owner calls OnUpdate every frame.
class UILabelInt {
public:
    explicit UILabelInt(tk::Element* txt);

    /// Shows `value` at once.
    void SetValueNow(int value);
    /// Counts from the current value to `value` in `ArrNum_` steps of `maxTime_` ms, starting
    /// after `waitTime` ms; `start` runs when counting starts, `end` after the last value.
    void SetValue(int value, int waitTime, std::function<void()> start, std::function<void()> end,
                  int maxTime_ = 60, int ArrNum_ = 10);
    /// Advances the counting by `tick` milliseconds.
    void OnUpdate(int tick);

    /// The comma-grouped decimal form of a number ("-1,234" for -1234).
    static std::string AddSign(int value);

    tk::Ref<tk::Element> Label_;
    /// The values still to show, in order.
    std::vector<int> Arrays_;
    /// The value counted towards.
    int Value_ = 0;
    int Index_ = 0;
    int Time_ = 0;
    int WaitTime_ = 0;
    int MaxTime_ = 60;
    bool IsStart_ = false;
    std::function<void()> StartAction_;
    std::function<void()> EndAction_;

private:
    void ShowValue(int value);
    // Shared by every counter, so formatting allocates nothing once it has grown.
    static std::string sb;
};

} // namespace mivo
