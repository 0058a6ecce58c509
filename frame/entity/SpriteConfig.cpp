/*
 * Chooses default pictures and prepares a player's photo for upload. An empty list gives none,
 * while an unknown address or hand colour falls back to the first entry of a filled one.
 */
#include "frame/entity/SpriteConfig.h"

#include <random>

#include "engine/media/ImageCodec.h"
#include "engine/media/Resampler.h"
#include "frame/entity/GameSpriteConfig.h"

namespace Korvane::Entity {

Engine::TexturePtr SpriteConfig::RandomAvatar() const {
    if (defaultAvatars.empty()) return nullptr;
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive, hence size - 1; the empty check above keeps that from wrapping
    // round to the largest size_t.
    std::uniform_int_distribution<size_t> pick(0, defaultAvatars.size() - 1);
    return defaultAvatars[pick(generator)];
}

std::optional<std::vector<uint8_t>> SpriteConfig::ResizeAvatar(const Engine::TexturePtr& avatar) {
    if (!avatar || avatar->Empty()) return std::nullopt;
    auto resized = Engine::Resampler::Resize(*avatar, 300, 300);
    // A failed resample gives the same empty result as a missing picture, so the caller cannot
    // tell the two apart.
    if (!resized) return std::nullopt;
    return Engine::ImageCodec::EncodeJpeg(*resized, 75);
}

Engine::TexturePtr SpriteConfig::GetAvatarByDefaultUrl(std::string_view url) const {
    if (defaultAvatarsByUrl.empty()) return nullptr;
    for (const auto& entry : defaultAvatarsByUrl) {
        if (entry.Url == url) return entry.Texture;
    }
    return defaultAvatarsByUrl.front().Texture;
}

Engine::SpritePtr SpriteConfig::ColorPreviewHand(int handColor) const {
    return GameSpriteConfig::At(colorPreviewHands, handColor);
}

}  // namespace Korvane::Entity
