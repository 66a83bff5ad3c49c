#pragma once

namespace mivo {

/// One selection change in the editor: the tab and list position before and after it.
struct UserCtrl {
    UserCtrl() = default;
    UserCtrl(int t1, int s1, int t2, int s2) : Tab1_(t1), Select1_(s1), Tab2_(t2), Select2_(s2) {}

    int Tab1_ = 0;
    int Select1_ = 0;
    int Tab2_ = 0;
    int Select2_ = 0;

    friend bool operator==(const UserCtrl&, const UserCtrl&) = default;
};

} // namespace mivo
