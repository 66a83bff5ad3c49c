#pragma once

#include "face/FaceColors.h"
#include "face/SaveInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace mivo {

/// A colour choice in the editor: the role, and its colour before and after ("#rrggbb"; empty
/// when the role had no choice and showed its parts' own colours).
struct ColorCtrl {
    std::string Role_;
    std::string Before_;
    std::string After_;

    friend bool operator==(const ColorCtrl&, const ColorCtrl&) = default;
};

/// A whole face put at once (a random face): every part with its place and size, and the
/// colours, before and after.
struct FaceCtrl {
    std::vector<SubInfo> BeforeParts_;
    FaceColors BeforeColors_;
    std::vector<SubInfo> AfterParts_;
    FaceColors AfterColors_;

    friend bool operator==(const FaceCtrl&, const FaceCtrl&) = default;
};

/// One step of the editor's history: a selection change, with the tab and list position before
/// and after it, a colour choice made on a tab (Color_ set; the positions are the tab's
/// selection, which the choice leaves as it is), or a whole face (Face_ set; likewise).
struct UserCtrl {
    UserCtrl() = default;
    UserCtrl(int t1, int s1, int t2, int s2) : Tab1_(t1), Select1_(s1), Tab2_(t2), Select2_(s2) {}

    int Tab1_ = 0;
    int Select1_ = 0;
    int Tab2_ = 0;
    int Select2_ = 0;
    std::optional<ColorCtrl> Color_;
    std::optional<FaceCtrl> Face_;

    friend bool operator==(const UserCtrl&, const UserCtrl&) = default;
};

} // namespace mivo
