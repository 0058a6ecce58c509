#pragma once
#include <string>

#include "engine/media/Sprite.h"

namespace Engine {

class Resources;

enum class HandShape { None = 0, Rock = 1, Paper = 2, Scissors = 3 };
enum class IconState { Normal, Disabled, Selected };
enum class AvatarFrameKind { Player, Normal, Gold };
enum class PanelStyle { ButtonPrimary, ButtonSecondary, ButtonLight, Panel, PanelDark, Toast, Field, Circle };

// The app's own pictures, drawn by code at first use (no picture file is shipped): hands in six skin
// colours, choice and history icons, hearts, toast icons, default avatars, rank badges and avatar frames,
// and sliced backgrounds for buttons, panels and fields. RegisterAll puts every one of them into the
// resources under a fixed path (see the *Path helpers), so scene data and screens can load them by path.

class GeneratedArt {
public:
    static constexpr int HandColours = 6;  // Yellow, White, light to dark browns, Black
    static constexpr int AvatarCount = 6;

    static Color32 HandColour(int index);

    static SpritePtr Hand(HandShape shape, int colour);
    // The hand choice buttons; HandShape::None is the "no choice" icon.
    static SpritePtr ChoiceIcon(IconState state, HandShape shape);
    // Move history badges: position 0 is the latest, 1 the one before, 2 and later the older ones.
    static SpritePtr HistoryIcon(int position, HandShape shape);
    static SpritePtr Heart(bool full);
    static SpritePtr ExtraHeartIcon();
    static SpritePtr WifiIcon();
    static SpritePtr ShareIcon();
    static TexturePtr Avatar(int index);
    static SpritePtr RankBadge(bool first);
    static SpritePtr AvatarFrame(AvatarFrameKind kind);
    static SpritePtr HandPreview(int colour);
    // Nine-sliced backgrounds (their border is set), except Circle.
    static SpritePtr Panel(PanelStyle style);

    static std::string HandPath(HandShape shape, int colour);
    static std::string ChoiceIconPath(IconState state, HandShape shape);
    static std::string HistoryIconPath(int position, HandShape shape);
    static std::string AvatarPath(int index);  // a Texture; the same path under "Sprites/" is its sprite
    static std::string PanelPath(PanelStyle style);

    static void RegisterAll(Resources& resources);
};

}  // namespace Engine
