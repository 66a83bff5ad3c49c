#pragma once

#include <optional>
#include <string>

namespace mivo {

/// A colour choice in the editor: the role, and its colour before and after ("#rrggbb"; empty
/// when the role had no choice and showed its parts' own colours).
struct ColorCtrl {
    std::string Role_;
    std::string Before_;
    std::string After_;

    friend bool operator==(const ColorCtrl&, const ColorCtrl&) = default;
};

/// One step of the editor's history: a selection change, with the tab and list position before
/// and after it, or a colour choice made on a tab (Color_ set; the positions are the tab's
/// selection, which the choice leaves as it is).
struct UserCtrl {
    UserCtrl() = default;
    UserCtrl(int t1, int s1, int t2, int s2) : Tab1_(t1), Select1_(s1), Tab2_(t2), Select2_(s2) {}

    int Tab1_ = 0;
    int Select1_ = 0;
    int Tab2_ = 0;
    int Select2_ = 0;
    std::optional<ColorCtrl> Color_;

    friend bool operator==(const UserCtrl&, const UserCtrl&) = default;
};

} // namespace mivo
