#pragma once

#include "core/IMsg.h"
#include "core/PoolsMgr.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

class TaskData;

/// A boolean answer: 1 or 0 as numbers, "True" or "False" as text.
struct MsgRstBool final : IMsgRst {
    bool Result_ = false;

    static MsgRstBool* Get(bool v) {
        auto* r = PoolsMgr::Get<MsgRstBool>();
        r->Result_ = v;
        return r;
    }
    void Reset() override { Result_ = false; }

    std::int64_t L_() const override { return Result_ ? 1 : 0; }
    std::int32_t I_() const override { return Result_ ? 1 : 0; }
    bool B_() const override { return Result_; }
    std::string S_() const override { return Result_ ? "True" : "False"; }
    float F_() const override;
};

/// A 32-bit answer; as a bool it reads true only for exactly 1.
struct MsgRstInt final : IMsgRst {
    std::int32_t Result_ = 0;

    static MsgRstInt* Get(std::int32_t v) {
        auto* r = PoolsMgr::Get<MsgRstInt>();
        r->Result_ = v;
        return r;
    }
    /// A fresh pooled result holding 1 (not a shared instance).
    static MsgRstInt* One() { return Get(1); }
    /// A fresh pooled result holding 0.
    static MsgRstInt* Zero() { return Get(0); }
    void Reset() override { Result_ = 0; }

    std::int64_t L_() const override { return Result_; }
    std::int32_t I_() const override { return Result_; }
    bool B_() const override { return Result_ == 1; }
    std::string S_() const override { return std::to_string(Result_); }
    float F_() const override { return static_cast<float>(Result_); }
};

/// A 64-bit answer; as an int it reads its low 32 bits, as a bool it reads "not 0".
struct MsgRstLong final : IMsgRst {
    std::int64_t Result_ = 0;

    static MsgRstLong* Get(std::int64_t v) {
        auto* r = PoolsMgr::Get<MsgRstLong>();
        r->Result_ = v;
        return r;
    }
    void Reset() override { Result_ = 0; }

    std::int64_t L_() const override { return Result_; }
    std::int32_t I_() const override { return static_cast<std::int32_t>(Result_); }
    bool B_() const override { return Result_ != 0; }
    std::string S_() const override { return std::to_string(Result_); }
    float F_() const override { return static_cast<float>(Result_); }
};

/// A float answer; as numbers it is truncated toward zero, as a bool it reads "equals 1".
struct MsgRstFloat final : IMsgRst {
    float Result_ = 0;

    static MsgRstFloat* Get(float v) {
        auto* r = PoolsMgr::Get<MsgRstFloat>();
        r->Result_ = v;
        return r;
    }
    static MsgRstFloat* One() { return Get(1.0f); }
    static MsgRstFloat* Zero() { return Get(0.0f); }
    void Reset() override { Result_ = 0; }

    std::int64_t L_() const override;
    std::int32_t I_() const override;
    bool B_() const override { return Result_ == 1.0f; }
    /// Decimal text with up to 7 significant digits.
    std::string S_() const override;
    float F_() const override { return Result_; }
};

/// A text answer; every numeric view reads 0 and the bool view false.
struct MsgRstStr final : IMsgRst {
    std::string Result_;

    static MsgRstStr* Get(std::string_view v) {
        auto* r = PoolsMgr::Get<MsgRstStr>();
        r->Result_.assign(v);
        return r;
    }
    void Reset() override { Result_.clear(); }

    std::int64_t L_() const override { return 0; }
    std::int32_t I_() const override { return 0; }
    bool B_() const override { return false; }
    std::string S_() const override { return Result_; }
    float F_() const override;
};

/// The task keeper's own list of records (not a copy, so later changes show through), read
/// through Result_ directly; null when there is no keeper. Every view is unsupported.
struct MsgRstListTaskData final : IMsgRst {
    std::vector<TaskData>* Result_ = nullptr;

    static MsgRstListTaskData* Get(std::vector<TaskData>* v) {
        auto* r = PoolsMgr::Get<MsgRstListTaskData>();
        r->Result_ = v;
        return r;
    }
    void Reset() override { Result_ = nullptr; }

    std::int64_t L_() const override;
    std::int32_t I_() const override;
    bool B_() const override;
    std::string S_() const override;
    float F_() const override;
};

} // namespace mivo
