/*
 * Waits for a button animation, asks the photo picker for a picture, brings it to a bounded size
 * and publishes it. The picker answers through a callback that leads to ReceiveTexture, which
 * turns away missing or empty pictures, lets Fit scale and crop the rest, shows the outcome on the
 * optional target and hands it to the listeners of NewTexture. Both collaborators given to Setup
 * may be null and are tested before use.
 */
#include "home/delivery/settings/CameraPictureTaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/media/Resampler.h"
#include "engine/ui/RawImage.h"
#include "frame/delivery/device/MobileUtilities.h"
#include "frame/delivery/layout/UIAvatarFitter.h"
#include "server/interactor/AppWakeUp.h"
#include "telemetry/interactor/IReportEvent.h"

namespace {
constexpr Engine::TaggedLog ClassLog{"CameraPictureTaker"};

std::string Size(const Engine::Texture& texture) {
    // Formatted in one go: the optimiser warns (wrongly) about the overlap of chained string additions here.
    char text[48];
    std::snprintf(text, sizeof text, "h%d w%d", int(texture.Height()), int(texture.Width()));
    return text;
}
}  // namespace

void CameraPictureTaker::Inject(Engine::Resolver& resolve) {
    Setup(resolve.TryGet<Korvane::Interactor::AppWakeUp>(),
          resolve.TryGet<Korvane::Interactor::Tracking::IReportEvent>());
}

void CameraPictureTaker::Setup(Korvane::Interactor::AppWakeUp* wakeUp,
                               Korvane::Interactor::Tracking::IReportEvent* report) {
    appWakeUp = wakeUp;
    reportEvent = report;
}

void CameraPictureTaker::TakeOrChoosePhoto() {
    ClassLog.Info("TakeOrChoosePhoto initiated");
    // A repeated tap during the wait drops the earlier timer and starts the quarter second again,
    // so the picker is not opened twice.
    timerForWaitButtonAnimationFinishStream.Dispose();
    // The photo button's press animation finishes first.
    timerForWaitButtonAnimationFinishStream = Engine::MainLoop::Current().GetScheduler().After(
        StartSeconds,
        [this] {
            if (appWakeUp) appWakeUp->PauseEventForSeconds(WakeUpPauseSeconds);
            auto* picker = photoPicker ? photoPicker : Korvane::Delivery::MobileUtilities::instance;
            if (!picker) {
                ClassLog.Warning("No photo picker in the scene");
                return;
            }
            // Replaces the callback the picker held before, and must be in place before the
            // request that leads to an answer.
            picker->textureLoaded = Life().Guard([this](Engine::TexturePtr texture) { ReceiveTexture(texture); });
            picker->TakeOrChoosePhoto();
        },
        Engine::TimeKind::Game, &Life());
}

Engine::TexturePtr CameraPictureTaker::Fit(const Engine::TexturePtr& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    const int width = texture->Width();
    const int height = texture->Height();
    // The division is between integers: 200 x 300 gives 300 / 200 = 1 and passes unchanged, while
    // 300 x 200 gives 0 and 150 x 300 gives 2, so both are rebuilt.
    if (height / width == 1 && height <= MaxSide) return texture;
    // Scaled to cover the square, then the middle of the longer side.
    const double factor = double(MaxSide) / double(std::min(width, height));
    // For 600 x 400 the factor is 0.75, the scaled size 450 x 300, left 75 and bottom 0. The lower
    // bound keeps rounding from making a side shorter than the square, which would send the copy
    // loop outside the scaled picture.
    const int scaledWidth = std::max(MaxSide, int(std::lround(width * factor)));
    const int scaledHeight = std::max(MaxSide, int(std::lround(height * factor)));
    Engine::TexturePtr scaled =
        Engine::Resampler::Resize(*texture, scaledWidth, scaledHeight, Engine::ResampleFilter::Bilinear);
    if (!scaled) return nullptr;
    auto square = Engine::Texture::Create(MaxSide, MaxSide);
    const int left = (scaledWidth - MaxSide) / 2;
    const int bottom = (scaledHeight - MaxSide) / 2;
    for (int y = 0; y < MaxSide; ++y) {
        for (int x = 0; x < MaxSide; ++x) square->SetPixel(x, y, scaled->GetPixel(left + x, bottom + y));
    }
    return square;
}

void CameraPictureTaker::ReceiveTexture(Engine::TexturePtr texture) {
    if (!texture) {
        ClassLog.Warning("No picture received");
        return;
    }
    ClassLog.Info("Texture received " + Size(*texture));
    // A damaged file can decode to an empty picture; its ratio has no meaning.
    if (texture->Width() <= 0 || texture->Height() <= 0) {
        ClassLog.Warning("Refused a picture without pixels (" + Size(*texture) + ")");
        return;
    }
    Engine::TexturePtr kept = Fit(texture);
    if (!kept) {
        ClassLog.Warning("The picture could not be resized");
        return;
    }
    // Fit returns the same pointer for a picture it leaves alone, so comparing pointers tells
    // whether it was rebuilt.
    if (kept != texture) ClassLog.Info("Texture modified " + Size(*kept));
    if (target) {
        target->SetTexture(kept);
        if (auto* fitter = target->GetComponent<Korvane::Delivery::UIAvatarFitter>()) fitter->Fit();
        if (reportEvent) {
            reportEvent->Report(std::string("SU-PhotoSelect"), Korvane::Entity::Telemetry::TelemetryEventType::Ui);
        }
    }
    // Listeners get the picture even when no target is set; the telemetry event above needs one.
    NewTexture.OnNext(kept);
}
