#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <string_view>
#include <vector>

namespace mivo {

class Beizer;
struct IMsg;
struct IMsgRst;

/// Coin flights. `PlayLoopBeizer` flies a row of coins 100 ms apart, `PlayBeizer` a burst of
/// 21 at random; every frame each coin moves on (by the engine's frame time), and each one that
/// lands pulses the window's coin icon, plays the coin sound and, after the pulse, gives a
/// short vibration. The caller's callback runs when the last coin of its row lands.
class BeizerMgr : public MessagerBase, public IMgr, public ITime {
public:
    /// Milliseconds between two coins of a row.
    static constexpr int RowSpacing = 100;
    /// Sideways bend of a row's curves.
    static constexpr float RowBend = 150;
    /// Coins of a burst, less one.
    static constexpr int BurstMax = 20;
    static constexpr std::string_view CoinSound = "通用-金币";
    static constexpr int VibrateMilliseconds = 15;
    static constexpr int VibrateAmplitude = 170;

    BeizerMgr();
    ~BeizerMgr() override;

    void InitMgr() override;
    void ResetMgr() override {}
    /// Moves every coin by the engine's frame time; `tick` is not used.
    bool OnUpdate(int tick) override;

    /// The highest coin index of the latest request.
    int MaxNum_ = BurstMax;
    /// The coins in flight, in the order they were launched.
    std::vector<Beizer*> Data_;

private:
    IMsgRst* OnPlay(IMsg* msg);
    IMsgRst* OnLoopPlay(IMsg* msg);
    void Landed(Beizer& flyer);
};

} // namespace mivo
