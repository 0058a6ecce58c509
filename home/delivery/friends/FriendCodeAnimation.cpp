/*
 * Plays a demonstration that repeats until StopLoop: the prompt gives way to a second image, the
 * player's name is typed out, a spinner runs, and a heart and bubble appear before Play starts
 * over. Each stage schedules the next, from Play through Type and Spin to Reward. The stages share
 * loop: StopLoop ends it, and every delayed step checks its watch first, so calling Play again
 * leaves no older round running.
 */
#include "home/delivery/friends/FriendCodeAnimation.h"

#include <memory>

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "server/gateway/IUserGateway.h"

namespace Korvane::Delivery::Views {

namespace {
// UTF-8 continuation bytes have the top bits 10: 0xA9, the second byte of "é", is one, and 0xC3,
// the first, is not.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void Kill(const void* target) {
    if (target) Engine::Tweens::KillTweensOf(target);
}
}  // namespace

void FriendCodeAnimation::Inject(Engine::Resolver& resolve) { Setup(resolve.TryGet<Gateway::IUserGateway>()); }

void FriendCodeAnimation::Setup(Gateway::IUserGateway* users) {
    userGateway = users;
    Reset();
}

size_t FriendCodeAnimation::CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char byte : text) {
        if (!IsContinuation(byte)) ++count;
    }
    return count;
}

// Cuts only before a byte that starts a character. For "aéb" and count 2 the loop passes a and
// both bytes of é and stops at b, giving "aé"; a count beyond the end returns the whole text.
std::string FriendCodeAnimation::FirstCharacters(const std::string& text, size_t count) {
    size_t end = 0;
    size_t seen = 0;
    while (end < text.size()) {
        if (!IsContinuation(static_cast<unsigned char>(text[end]))) {
            if (seen == count) break;
            ++seen;
        }
        ++end;
    }
    return text.substr(0, end);
}

void FriendCodeAnimation::StopLoop() {
    loop.End();
    for (const void* target : {static_cast<const void*>(image2), static_cast<const void*>(particles),
                               static_cast<const void*>(heart), static_cast<const void*>(bubble)}) {
        Kill(target);
    }
    // The scale tweens run on the transforms, not on heart and bubble themselves, so they are
    // killed separately.
    if (heart) Kill(&heart->GetTransform());
    if (bubble) Kill(&bubble->GetTransform());
}

void FriendCodeAnimation::Reset() {
    if (image1) image1->SetAlpha(1);
    if (image2) image2->SetAlpha(0);
    if (spinner) spinner->HideSpinner();
    if (text1) text1->SetText(PromptText);
    if (text2) text2->SetText("");
    if (particles) particles->SetAlpha(0);
    if (heart) heart->SetAlpha(0);
    if (bubble) {
        bubble->SetAlpha(0);
        bubble->GetTransform().SetLocalScale({0, 0, 0});
    }
}

void FriendCodeAnimation::After(double seconds, std::function<void()> step) {
    Engine::MainLoop::Current().GetScheduler().After(
        seconds, [watch = loop.Watch(), step = std::move(step)] {
            if (watch.Alive()) step();
        },
        Engine::TimeKind::Game, &Life());
}

void FriendCodeAnimation::Play() {
    // Old tweens must stop before Reset, or they would go on changing the values it writes.
    StopLoop();
    Reset();
    After(StartSeconds, [this] {
        if (text1) text1->SetText("");
        if (!image2) {
            Type();
            return;
        }
        Engine::UiTweens::Fade(*image2, 1, FadeSeconds)->OnComplete([this, watch = loop.Watch()] {
            if (watch.Alive()) Type();
        });
    });
}

void FriendCodeAnimation::Type() {
    // The name is copied once, so a profile update midway does not alter the text being typed;
    // without a user or a name the typing is skipped.
    const std::string target = userGateway && userGateway->User() ? userGateway->User()->DisplayName : "";
    const size_t total = CharacterCount(target);
    if (total == 0) {
        Spin();
        return;
    }
    // One interval, not a chain of timers, so that the characters keep their 75 ms beat whatever the frames.
    auto shown = std::make_shared<size_t>(0);
    // The handle is created empty first so that the callback can hold it and dispose of its own
    // interval; a name of 4 characters ends on the fourth tick.
    auto ticks = std::make_shared<Engine::Subscription>();
    *ticks = Engine::MainLoop::Current().GetScheduler().Every(
        CharacterSeconds,
        [this, watch = loop.Watch(), target, total, shown, ticks] {
            if (!watch.Alive()) {
                ticks->Dispose();
                return;
            }
            ++*shown;
            if (text2) text2->SetText(FirstCharacters(target, *shown));
            if (*shown >= total) {
                ticks->Dispose();
                Spin();
            }
        },
        Engine::TimeKind::Game, &Life());
}

void FriendCodeAnimation::Spin() {
    After(SpinnerWaitSeconds, [this] {
        if (spinner) spinner->ShowSpinner();
        After(SpinnerShownSeconds, [this] {
            if (spinner) spinner->HideSpinner();
            Reward();
        });
    });
}

void FriendCodeAnimation::Reward() {
    if (image2) Engine::UiTweens::Fade(*image2, 0, 0.3);
    if (text2) text2->SetText("");
    if (particles) Engine::UiTweens::Fade(*particles, 1, 0.3);
    if (heart) {
        Engine::Transform& t = heart->GetTransform();
        Engine::UiTweens::Fade(*heart, 1, 0.3);
        // Heart timeline in seconds: up to 1.8 by 0.1, back to 1 from 0.3 to 0.4, gone from 3.1 to
        // 3.4.
        Engine::Tweens::Scale(t, 1.8f, 0.1)->SetEase(Engine::Ease::OutSine);
        Engine::Tweens::Scale(t, 1.0f, 0.1)->SetDelay(0.3).SetEase(Engine::Ease::InSine);
        Engine::Tweens::Scale(t, 0.0f, 0.3)->SetDelay(3.1);
    }
    if (bubble) {
        Engine::Transform& t = bubble->GetTransform();
        // The bubble overshoots to 1.5 from 0.6 to 0.7, settles at 1 by 0.8 and shrinks away from
        // 2.8, before the heart does.
        Engine::Tweens::Scale(t, 1.5f, 0.1)->SetDelay(0.6);
        Engine::UiTweens::Fade(*bubble, 1, 0.1)->SetDelay(0.6);
        Engine::Tweens::Scale(t, 1.0f, 0.1)->SetDelay(0.7);
        Engine::Tweens::Scale(t, 0.0f, 0.3)->SetDelay(2.8);
    }
    if (particles) Engine::UiTweens::Fade(*particles, 0, 0.3)->SetDelay(3.4);
    After(TimelineSeconds + RepeatSeconds, [this] { Play(); });
}

}  // namespace Korvane::Delivery::Views
