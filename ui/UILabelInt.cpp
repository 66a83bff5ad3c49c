#include "ui/UILabelInt.h"

#include <cstdint>
#include <cstdlib>

namespace mivo {

std::string UILabelInt::sb;

UILabelInt::UILabelInt(tk::Element* txt) : Label_(txt) {}

std::string UILabelInt::AddSign(int value) {
    // Work on the magnitude as a 64-bit number, so the smallest int has one too.
    std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    const std::string digits = std::to_string(magnitude);
    sb.clear();
    if (value < 0)
        sb.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            sb.push_back(',');
        sb.push_back(digits[i]);
    }
    return sb;
}

void UILabelInt::ShowValue(int value) {
    if (tk::Element* label = Label_.Get())
        label->SetText(AddSign(value));
}

void UILabelInt::SetValueNow(int value) {
    Value_ = value;
    ShowValue(value);
}

void UILabelInt::SetValue(int value, int waitTime, std::function<void()> start, std::function<void()> end,
                          int maxTime_, int ArrNum_) {
    WaitTime_ = waitTime;
    MaxTime_ = maxTime_;
    StartAction_ = std::move(start);
    EndAction_ = std::move(end);
    Index_ = 0;
    Arrays_.clear();

    const std::int64_t diff = static_cast<std::int64_t>(value) - Value_;
    std::int64_t step = ArrNum_ != 0 ? diff / ArrNum_ : 0;
    std::int64_t count = ArrNum_;
    if (step == 0 && diff != 0) {
        // Fewer units to count than steps: one unit per step, each step longer, so the count
        // takes as long as it would have. A drop counts down the same way a rise counts up.
        const std::int64_t units = std::llabs(diff);
        MaxTime_ = static_cast<int>(static_cast<double>(ArrNum_) / static_cast<double>(units) * maxTime_);
        step = diff > 0 ? 1 : -1;
        count = units;
    }
    for (std::int64_t k = 0; k < count; ++k)
        Arrays_.push_back(static_cast<int>(Value_ + k * step));
    Arrays_.push_back(value);
    Value_ = value;
}

void UILabelInt::OnUpdate(int tick) {
    // Kept at 0 once the wait is over, so a long-lived counter cannot wrap around.
    WaitTime_ = WaitTime_ > tick ? WaitTime_ - tick : 0;
    if (WaitTime_ > 0) {
        IsStart_ = false;
        return;
    }
    if (!IsStart_) {
        IsStart_ = true;
        if (StartAction_) {
            auto start = std::move(StartAction_);
            StartAction_ = nullptr;
            start();
        }
    }
    Time_ -= tick;
    if (Time_ >= 0)
        return;
    Time_ = MaxTime_;
    if (Index_ < static_cast<int>(Arrays_.size()))
        ShowValue(Arrays_[static_cast<std::size_t>(Index_)]);
    ++Index_;
    if (Index_ == static_cast<int>(Arrays_.size()) && EndAction_)
        EndAction_();
}

} // namespace mivo
