/*
 * Runs the gift game as a chain of delayed steps: OnOpen draws the amounts, Peek shows them,
 * Shuffle moves the gifts, Choose takes one pick, and Reveal and Revealed present the prize. Each
 * step starts the next from a timer, transition or tween callback. Touch is blocked between the
 * steps, chosen_ admits a single pick, and Index_ stays at -1 until there is a prize to pay.
 */
#include "ads/FreeGiftWindow.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "engine/Random.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"
#include "toolkit/Transition.h"

namespace mivo {

namespace {

constexpr int Gifts = 3;
constexpr float OthersFade = 1;
constexpr float ChosenMove = 0.5f;

// Accepts null and elements that are not components, so callers need only test the result.
tk::Transition* TransitionOf(tk::Element* element, std::string_view name) {
    tk::Component* c = element != nullptr ? element->AsComponent() : nullptr;
    return c != nullptr ? c->GetTransition(name) : nullptr;
}

} // namespace

tk::Button* FreeGiftWindow::Gift(int i) const {
    return Child<tk::Button>("_BtmPanel/gifts/" + std::to_string(i));
}

// Without a stage fn is dropped and the chain stops there. The call is guarded and has the window
// as its target.
void FreeGiftWindow::After(float seconds, std::function<void()> fn) {
    tk::Stage* stage = GetStage();
    if (stage != nullptr)
        stage->Tweens().DelayedCall(seconds, Guard(std::move(fn))).SetTarget(Wnd_());
}

bool FreeGiftWindow::OnOpen() {
    chosen_ = false;
    Index_ = -1;
    for (int& n : giftNum)
        n = eng::Random::Range(MinGift, MaxGift + 1);
    descLab_ = tk::Ref<tk::Element>(Child("_BtmPanel/_DescLab"));
    descLab1_ = tk::Ref<tk::Element>(Child("_BtmPanel/_DescLab1"));
    descLab2_ = tk::Ref<tk::Element>(Child("_BtmPanel/_DescLab2"));
    lookAdsBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_BtmPanel/_LookAdsBtn"));
    claimBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_BtmPanel/_ClaimBtn"));
    for (int i = 0; i < Gifts; ++i)
        if (tk::Button* gift = Gift(i)) {
            if (tk::Element* label = gift->GetChild("gift"))
                label->SetText(std::to_string(giftNum[static_cast<std::size_t>(i)]));
            // Untouchable until Peek has shown the amounts.
            gift->SetTouchable(false);
            Listen(gift->onClick, [this, i](tk::EventContext&) { Choose(i); });
        }
    if (tk::Button* claim = claimBtn_.Get()) {
        claim->SetVisible(false);
        Listen(claim->onClick, [this](tk::EventContext&) { OnClaim(); });
    }
    if (tk::Button* look = lookAdsBtn_.Get()) {
        look->SetVisible(false);
        Listen(look->onClick, [this](tk::EventContext&) { OnLookAds(); });
    }
    for (tk::Element* text : {descLab1_.Get(), descLab2_.Get()})
        if (text != nullptr)
            text->SetAlpha(0);
    if (tk::Button* close = CloseBtn_.Get())
        close->SetVisible(false);
    // The whole window stays blocked until Shuffle has finished its move, 2.25 s of delays plus
    // the move itself, even though Peek makes the gifts touchable earlier.
    DisTouch();
    After(PeekDelay, [this] { Peek(); });
    return RewardWindow::OnOpen();
}

void FreeGiftWindow::ChangeLge() {
    SetTitle("免费礼物！");
    MTextFormat(lookAdsBtn_.Get(), "领取 x{0}", 2);
    MText_(claimBtn_.Get(), "领取");
    MText_(descLab_.Get(), "选择礼物");
    // Before the reveal there is no prize to name, so these two texts are set only when Revealed
    // calls this method again.
    if (Index_ >= 0) {
        MTextFormat(descLab1_.Get(), "您获得{0}颗钻石", Prize());
        MText_(descLab2_.Get(), "观看视频，双倍领取！");
    }
}

void FreeGiftWindow::Peek() {
    for (int i = 0; i < Gifts; ++i)
        if (tk::Button* gift = Gift(i)) {
            if (tk::Transition* open = gift->GetTransition("open1"))
                open->Play();
            gift->SetTouchable(true);
        }
    After(ShuffleDelay, [this] { Shuffle(); });
}

void FreeGiftWindow::Shuffle() {
    tk::Component* wnd = Wnd_();
    if (wnd == nullptr)
        return;
    auto wobble = Guard([this] {
        if (tk::Transition* rotate = TransitionOf(Wnd_(), "Rotate"))
            rotate->Play(0, 0, nullptr);
        CanTouch();
    });
    // If the transition is absent the next step runs directly; otherwise touch would never be
    // given back.
    if (tk::Transition* move = wnd->GetTransition("BeginMove"))
        move->Play(wobble);
    else
        wobble();
}

void FreeGiftWindow::Choose(int chosen) {
    tk::Stage* stage = GetStage();
    tk::Button* gift = Gift(chosen);
    // chosen_ is set only after these checks, so a failed lookup does not use up the pick.
    if (chosen_ || stage == nullptr || gift == nullptr)
        return;
    chosen_ = true;
    DisTouch();
    tk::Tweener& tweens = stage->Tweens();
    for (int i = 0; i < Gifts; ++i)
        if (tk::Button* other = Gift(i); other != nullptr && i != chosen)
            tweens.Fade(*other, 0, OthersFade);
    // The wobble is stopped before the tween below turns the gift upright, so the two do not both
    // drive its rotation.
    if (tk::Transition* rotate = TransitionOf(Wnd_(), "Rotate"))
        rotate->Stop(tk::TransitionStop::Freeze);
    if (tk::Element* desc = descLab_.Get())
        tweens.Fade(*desc, 0, FadeSeconds);
    tweens.Rotate(*gift, 0, ChosenMove);
    // Without a "point" element the gift moves to where it already is, so the tween still
    // completes and leads to Reveal.
    const tk::Element* point = gift->Parent() != nullptr ? gift->Parent()->GetChild("point") : nullptr;
    auto move = tweens.Move(*gift, point != nullptr ? point->Position() : gift->Position(), ChosenMove);
    move.OnComplete(Guard([this, chosen] { Reveal(chosen); }));
}

void FreeGiftWindow::Reveal(int chosen) {
    tk::Button* gift = Gift(chosen);
    if (gift == nullptr)
        return;
    // The draw does not depend on the pick. With amounts 50, 61 and 47, picking gift 0 and drawing
    // 1 pays 61, so the label is rewritten from Prize() before the gift opens.
    Index_ = eng::Random::Range(0, Gifts);
    if (tk::Transition* light = gift->GetTransition("rotatelight"))
        light->Play();
    if (tk::Element* label = gift->GetChild("gift"))
        label->SetText(std::to_string(Prize()));
    auto revealed = Guard([this] { Revealed(); });
    if (tk::Transition* open = gift->GetTransition("open2"))
        open->Play(revealed);
    else
        revealed();
}

void FreeGiftWindow::Revealed() {
    // Index_ is set by now, so this call fills in the prize texts before they fade in.
    ChangeLge();
    FadeIn(lookAdsBtn_.Get());
    FadeIn(claimBtn_.Get());
    FadeIn(descLab1_.Get());
    FadeIn(descLab2_.Get());
    if (tk::Button* close = CloseBtn_.Get())
        close->SetVisible(true);
    CanTouch();
}

void FreeGiftWindow::FadeIn(tk::Element* element) {
    tk::Stage* stage = GetStage();
    if (element == nullptr || stage == nullptr)
        return;
    // The buttons were hidden by visibility and the labels by alpha; setting both makes one fade
    // work for either.
    element->SetVisible(true);
    element->SetAlpha(0);
    stage->Tweens().Fade(*element, 1, FadeSeconds);
}

void FreeGiftWindow::OnClaim() {
    // The closing check keeps a second tap from crediting the prize twice.
    if (Index_ < 0 || IsClosing())
        return;
    Msg::Send(MsgID::InCome, static_cast<std::int32_t>(Prize()));
    Close();
}

void FreeGiftWindow::OnLookAds() {
    if (Index_ < 0)
        return;
    Msg::ShowVideo(Guard([this](bool watched) {
        if (!watched)
            return;
        IsDouble_ = true;
        // Touch is blocked during the flight, so the single prize cannot be claimed on top of the
        // doubled one.
        DisTouch();
        // Fixed before the flight and captured by value: a prize of 61 credits 122 when the coins
        // land.
        const int coins = 2 * Prize();
        FlyCoins(FlightScale, [this, coins] {
            Msg::Send(MsgID::InCome, static_cast<std::int32_t>(coins));
            Close();
        });
    }));
}

bool FreeGiftWindow::OnClose() {
    IsDouble_ = false;
    return RewardWindow::OnClose();
}

} // namespace mivo
