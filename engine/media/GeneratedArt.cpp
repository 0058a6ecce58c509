/*
 * Draws the game's pictures in code: hands, icons, hearts, avatars, badges, frames and panels.
 * Each public drawing method creates a fresh Texture, paints it through a Painter and names it;
 * all but Avatar then wrap it in a Sprite through Finish. Hands are lists of parts in a 256 x 256
 * design space, which DrawHand scales and shifts to fit the picture at hand. RegisterAll ties
 * resource paths to lambdas that call these methods. Path builders and drawing methods clamp their
 * indexes alike, so that a picture's name agrees with the path it is registered under.
 */
#include "engine/media/GeneratedArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/media/Painter.h"
#include "engine/media/Resources.h"

namespace Engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// The app's palette.
constexpr Color32 White{255, 255, 255, 255};
constexpr Color32 LightPeriwinkle{215, 215, 237, 255};
constexpr Color32 LightGreyBlue{161, 160, 203, 255};
constexpr Color32 BlueGrey{115, 114, 164, 255};
constexpr Color32 Twilight{82, 80, 150, 255};
constexpr Color32 DarkSlateBlue{42, 40, 115, 255};
constexpr Color32 Green{72, 190, 120, 255};
constexpr Color32 Gold{246, 190, 60, 255};
constexpr Color32 Red{232, 64, 80, 255};
constexpr Color32 Grey{150, 150, 170, 255};

SpritePtr Finish(TexturePtr texture, std::string name, SpriteBorder border = {}) {
    // The texture gets its name first, because the next line moves both the texture and the name
    // away.
    texture->SetName(name);
    return Sprite::FromTexture(std::move(texture), std::move(name), border);
}

// A shape of a drawing given in a 256 x 256 design space, drawn at any scale and offset.
struct Part {
    enum Kind { Box, Dot, Line } kind;
    float a, b, c, d, e;  // Box: x y w h radius; Dot: cx cy r; Line: x0 y0 x1 y1 thickness
};

// Maps a design coordinate v to dx + v * scale, and likewise with dy. The default leaves the
// design at its own size in the top left corner.
struct Placement {
    float scale = 1;
    float dx = 0;
    float dy = 0;
};

// Part sizes are scaled but grow is not: it is in pixels of the target, so an outline keeps the
// width its caller chose at any scale.
void DrawPart(Painter& p, const Part& part, Color32 colour, float grow, Placement at) {
    const float s = at.scale;
    auto X = [&](float v) { return at.dx + v * s; };
    auto Y = [&](float v) { return at.dy + v * s; };
    switch (part.kind) {
        case Part::Box:
            p.RoundedRect(X(part.a), Y(part.b), part.c * s, part.d * s, part.e * s, colour, grow);
            break;
        case Part::Dot:
            p.Circle(X(part.a), Y(part.b), part.c * s + grow, colour);
            break;
        case Part::Line:
            p.Capsule({X(part.a), Y(part.b)}, {X(part.c), Y(part.d)}, part.e * s + 2 * grow, colour);
            break;
    }
}

// The palm must be the first body part, because DrawHand derives its highlight from the front of
// the list. The order of the other body parts does not show, as they share one colour in each
// pass.
struct HandDrawing {
    std::vector<Part> body;     // outlined together, then filled
    std::vector<Part> details;  // crease lines on top, in the outline colour
};

HandDrawing HandParts(HandShape shape) {
    switch (shape) {
        case HandShape::Rock:
            // The fist is the palm box, four short upright boxes for the curled fingers and a
            // thick line across them for the thumb.
            return {{
                        {Part::Box, 60, 100, 136, 116, 44},
                        {Part::Box, 62, 70, 34, 70, 17},
                        {Part::Box, 95, 62, 34, 78, 17},
                        {Part::Box, 128, 64, 34, 76, 17},
                        {Part::Box, 161, 74, 32, 66, 16},
                        {Part::Line, 80, 150, 150, 142, 34},
                    },
                    {
                        {Part::Line, 96, 80, 96, 124, 4},
                        {Part::Line, 129, 76, 129, 124, 4},
                        {Part::Line, 161, 84, 161, 124, 4},
                        {Part::Line, 110, 190, 150, 190, 4},
                    }};
        case HandShape::Paper:
            // The open hand has four long lines rising from the palm and a fifth going out to the
            // left for the thumb.
            return {{
                        {Part::Box, 66, 116, 124, 112, 46},
                        {Part::Line, 86, 136, 72, 50, 28},
                        {Part::Line, 112, 130, 108, 28, 28},
                        {Part::Line, 140, 130, 146, 32, 28},
                        {Part::Line, 166, 140, 182, 62, 26},
                        {Part::Line, 84, 186, 40, 128, 30},
                    },
                    {
                        {Part::Line, 100, 150, 100, 138, 4},
                        {Part::Line, 126, 148, 126, 136, 4},
                        {Part::Line, 152, 150, 154, 140, 4},
                        {Part::Line, 110, 196, 150, 196, 4},
                    }};
        case HandShape::Scissors:
            // Two long lines spread apart as the raised fingers, two short boxes are the folded
            // ones, and a thick line crosses the palm.
            return {{
                        {Part::Box, 66, 112, 124, 112, 46},
                        {Part::Line, 104, 130, 78, 30, 28},
                        {Part::Line, 138, 130, 170, 34, 28},
                        {Part::Box, 140, 100, 34, 50, 17},
                        {Part::Box, 166, 108, 30, 44, 15},
                        {Part::Line, 82, 170, 150, 164, 32},
                    },
                    {
                        {Part::Line, 121, 136, 121, 146, 4},
                        {Part::Line, 168, 116, 168, 140, 4},
                        {Part::Line, 110, 204, 150, 204, 4},
                    }};
        // Gives an empty drawing without a palm. DrawHand handles this shape before it asks for
        // parts, since taking the front of an empty list is undefined.
        case HandShape::None:
            break;
    }
    return {};
}

void DrawHand(Painter& p, HandShape shape, Color32 skin, Color32 outline, Placement at, float outlineWidth) {
    if (shape == HandShape::None) {
        // A question mark in a ring: the hand not chosen (yet).
        const float s = at.scale;
        // 128 is the middle of the design space. With the choice icon's placement of scale 0.5 and
        // offset 32, the centre is 32 + 64 = 96, the middle of its 192-pixel texture.
        const float cx = at.dx + 128 * s;
        const float cy = at.dy + 128 * s;
        // The larger circle is drawn first and the smaller one covers all but its rim, which is
        // outlineWidth wide.
        p.Circle(cx, cy, 92 * s + outlineWidth, outline);
        p.Circle(cx, cy, 92 * s, skin);
        // The hook sweeps 1.55 Pi, a little over three quarters of a circle. Its lowest point, -26
        // + 30 = 4 below the centre in design units, is where the stem of the next line starts.
        p.Arc(cx, cy - 26 * s, 30 * s, 18 * s, Pi * 0.95f, Pi * 2.5f, outline);
        p.Capsule({cx, cy + 4 * s}, {cx, cy + 22 * s}, 18 * s, outline);
        p.Circle(cx, cy + 56 * s, 11 * s, outline);
        return;
    }
    const HandDrawing drawing = HandParts(shape);
    // All outlines go down before any fill. The fills then cover the outlines inside the hand, and
    // only the outer edge stays; outlining and filling part by part would leave seams between
    // fingers and palm.
    for (const Part& part : drawing.body) DrawPart(p, part, outline, outlineWidth, at);
    for (const Part& part : drawing.body) DrawPart(p, part, skin, 0, at);
    // The highlight is the palm box drawn in: 22 from the left and, with 44 off the width, 22 from
    // the right. For Rock, the box at 60, 100 of 136 x 116 becomes 82, 118 of 92 x 60.
    Part palmLight = drawing.body.front();  // a soft highlight on the palm
    palmLight.a += 22;
    palmLight.b += 18;
    palmLight.c -= 44;
    palmLight.d -= 56;
    DrawPart(p, palmLight, Painter::WithAlpha(Painter::Shade(skin, 1.25f), 90), 0, at);
    // Creases come last, or the fills and the highlight would cover them. They have a grow of 0,
    // so their width follows the scale.
    for (Part part : drawing.details) DrawPart(p, part, Painter::WithAlpha(outline, 200), 0, at);
}

// Samples a heart curve at 96 points. In curve units x runs from -16 to 16 and the tip lies at y =
// -17, so dividing by 34 puts the tip half of size below the centre.
std::vector<PaintPoint> HeartShape(float cx, float cy, float size) {
    std::vector<PaintPoint> points;
    for (int i = 0; i < 96; ++i) {
        const float t = 2 * Pi * i / 96;
        const float x = 16 * std::pow(std::sin(t), 3.f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve's y points up and the picture's points down, hence the minus. With cy 50 and
        // size 80, the tip at -17 lands on 50 + 40 = 90.
        points.push_back({cx + x * size / 34, cy - y * size / 34});
    }
    return points;
}

void DrawHeart(Painter& p, float cx, float cy, float size, Color32 fill, Color32 outline, float outlineWidth) {
    const auto shape = HeartShape(cx, cy, size);
    // The same points are drawn twice: first widened by outlineWidth in the outline colour, then
    // plain in the fill colour, which leaves a rim.
    p.Polygon(shape, outline, outlineWidth);
    p.Polygon(shape, fill);
    // A small half-clear spot up and to the left of the centre serves as the shine; its place and
    // size follow the heart's.
    p.Ellipse(cx - size * 0.2f, cy - size * 0.17f, size * 0.09f, size * 0.06f,
              Painter::WithAlpha(Painter::Shade(fill, 1.6f), 160));
}

const char* ShapeName(HandShape shape) {
    switch (shape) {
        case HandShape::Rock:
            return "Rock";
        case HandShape::Paper:
            return "Paper";
        case HandShape::Scissors:
            return "Scissors";
        case HandShape::None:
            break;
    }
    return "None";
}

const char* StateName(IconState state) {
    switch (state) {
        case IconState::Disabled:
            return "Disabled";
        case IconState::Selected:
            return "Selected";
        case IconState::Normal:
            break;
    }
    return "Normal";
}

// Multiplies the alpha of every pixel: fading a finished drawing keeps overlapping parts from showing
// through each other, as they would when each part were drawn see-through.
void FadeAll(Texture& t, float factor) {
    auto px = t.EditPixels();
    // Pixels are four bytes with alpha last, so starting at 3 in steps of 4 leaves the colours
    // alone. The factor must lie within 0 and 1 for the result to fit a byte: 255 * 0.75 = 191.25
    // is stored as 191.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = static_cast<uint8_t>(std::lround(px[i] * factor));
}

// Used for colours and for paths alike, so an index out of range gives the nearest end in both: -1
// acts as 0.
int ClampColour(int colour) { return std::clamp(colour, 0, GeneratedArt::HandColours - 1); }

}  // namespace

Color32 GeneratedArt::HandColour(int index) {
    static constexpr std::array<Color32, HandColours> colours{{
        {255, 204, 64, 255},   // yellow
        {255, 226, 204, 255},  // white
        {236, 196, 160, 255},  // light brown
        {205, 150, 106, 255},  // brown
        {150, 100, 64, 255},   // dark brown
        {92, 60, 40, 255},     // black
    }};
    // The table's order is the meaning of the index, and the same number stands in the resource
    // paths, so reordering the rows changes what existing paths show.
    return colours[static_cast<size_t>(ClampColour(index))];
}

SpritePtr GeneratedArt::Hand(HandShape shape, int colour) {
    auto t = Texture::Create(256, 256);
    Painter p(*t);
    // With no shape the colour plays no part in the picture, though it still goes into the name.
    const Color32 skin = shape == HandShape::None ? LightPeriwinkle : HandColour(colour);
    const Color32 outline = shape == HandShape::None ? Twilight : Painter::Shade(skin, 0.55f);
    // The empty placement fits because the texture has the size of the design space, 256 x 256.
    DrawHand(p, shape, skin, outline, {}, 7);
    return Finish(t, HandPath(shape, colour));
}

SpritePtr GeneratedArt::ChoiceIcon(IconState state, HandShape shape) {
    auto t = Texture::Create(192, 192);
    Painter p(*t);
    // These are the colours of the normal state; the other states replace what differs. Selected
    // keeps the white glyph.
    Color32 back = Twilight;
    Color32 ring = LightGreyBlue;
    Color32 glyph = White;
    if (state == IconState::Disabled) {
        back = BlueGrey;
        ring = LightGreyBlue;
        glyph = LightGreyBlue;
    } else if (state == IconState::Selected) {
        back = Green;
        ring = Gold;
    }
    // The second circle covers the first up to radius 82 and leaves a ring 10 pixels wide.
    p.Circle(96, 96, 92, ring);
    p.Circle(96, 96, 82, back);
    // At half scale the hand's space is 128 wide, and (192 - 128) / 2 = 32 centres it.
    DrawHand(p, shape, glyph, Painter::Shade(back, 0.6f), {0.5f, 32, 32}, 4);
    // Fading must wait until everything is drawn, since it works on the finished pixels.
    if (state == IconState::Disabled) FadeAll(*t, 0.6f);
    return Finish(t, ChoiceIconPath(state, shape));
}

SpritePtr GeneratedArt::HistoryIcon(int position, HandShape shape) {
    // Clamped before use, because position also indexes the fade table below.
    position = std::clamp(position, 0, 2);
    auto t = Texture::Create(96, 96);
    Painter p(*t);
    static constexpr std::array<float, 3> fade{1.f, 0.75f, 0.5f};
    // A round without a hand shows a bare ring here, not the question mark DrawHand would give.
    if (shape == HandShape::None) {
        p.Ring(48, 48, 40, 6, LightGreyBlue);
    } else {
        p.Circle(48, 48, 44, position == 0 ? White : LightPeriwinkle);
        // At scale 0.28 the design space is about 72 pixels wide, and an offset of 12 centres it
        // in 96.
        DrawHand(p, shape, Twilight, DarkSlateBlue, {0.28f, 12, 12}, 2);
    }
    // Later positions look fainter: full alpha, then three quarters, then half.
    FadeAll(*t, fade[static_cast<size_t>(position)]);
    return Finish(t, HistoryIconPath(position, shape));
}

SpritePtr GeneratedArt::Heart(bool full) {
    auto t = Texture::Create(96, 96);
    Painter p(*t);
    if (full) {
        DrawHeart(p, 48, 50, 80, Red, Painter::Shade(Red, 0.6f), 4);
    } else {
        // Place, size and outline width equal those of the full heart, so one can replace the
        // other without a shift; only the colours differ.
        DrawHeart(p, 48, 50, 80, Painter::WithAlpha(Grey, 170), Painter::WithAlpha(BlueGrey, 200), 4);
    }
    return Finish(t, full ? "Sprites/Hearts/Full" : "Sprites/Hearts/Used");
}

SpritePtr GeneratedArt::ExtraHeartIcon() {
    auto t = Texture::Create(96, 96);
    Painter p(*t);
    // The heart is a little smaller and further up and left than in Heart, which makes room for
    // the plus badge in the lower right corner.
    DrawHeart(p, 44, 48, 76, Red, Painter::Shade(Red, 0.6f), 4);
    // The white circle is 4 pixels larger than the green one and sets the badge off from the
    // heart. The two bars cross at the badge's centre, 72, 70.
    p.Circle(72, 70, 20, White);
    p.Circle(72, 70, 16, Green);
    p.Capsule({64, 70}, {80, 70}, 6, White);
    p.Capsule({72, 62}, {72, 78}, 6, White);
    return Finish(t, "Sprites/Icons/ExtraHeart");
}

SpritePtr GeneratedArt::WifiIcon() {
    auto t = Texture::Create(96, 96);
    Painter p(*t);
    for (int i = 0; i < 3; ++i) {
        // The arcs have radii 18, 36 and 54 around the dot's centre, each a quarter turn about 1.5
        // Pi, which is straight up. The largest reaches up to about 78 - 54 = 24.
        p.Arc(48, 78, 18.f + i * 18, 9, Pi * 1.25f, Pi * 1.75f, DarkSlateBlue);
    }
    p.Circle(48, 78, 7, DarkSlateBlue);
    return Finish(t, "Sprites/Icons/Wifi");
}

SpritePtr GeneratedArt::ShareIcon() {
    auto t = Texture::Create(96, 96);
    Painter p(*t);
    const PaintPoint a{26, 48};
    const PaintPoint b{68, 24};
    const PaintPoint c{68, 72};
    p.Capsule(a, b, 7, DarkSlateBlue);
    p.Capsule(a, c, 7, DarkSlateBlue);
    // The dots follow the lines so that they cover the lines' ends.
    for (PaintPoint q : {a, b, c}) p.Circle(q.x, q.y, 13, DarkSlateBlue);
    return Finish(t, "Sprites/Icons/Share");
}

TexturePtr GeneratedArt::Avatar(int index) {
    static constexpr std::array<Color32, AvatarCount> backs{{
        {120, 110, 210, 255}, {72, 170, 160, 255}, {230, 120, 90, 255},
        {90, 140, 220, 255},  {200, 100, 160, 255}, {140, 170, 80, 255},
    }};
    // Clamped once for both the colour table and the name, so the two agree.
    index = std::clamp(index, 0, AvatarCount - 1);
    const Color32 back = backs[static_cast<size_t>(index)];
    auto t = Texture::Create(256, 256);
    Painter p(*t);
    p.Clear(back);
    p.Circle(128, 64, 160, Painter::WithAlpha(Painter::Shade(back, 1.15f), 255));  // soft light from above
    const Color32 figure = Painter::Shade(back, 1.7f);
    // The shoulders are an ellipse centred at y 250, near the lower edge, so only its upper part
    // shows, from 250 - 78 = 172 down. The head ends at 110 + 50 = 160, which leaves a gap of 12.
    p.Ellipse(128, 250, 92, 78, figure);
    p.Circle(128, 110, 50, figure);
    // Returns the bare texture, so it is named here and not by Finish; RegisterAll wraps it where
    // a sprite is wanted.
    t->SetName(AvatarPath(index));
    return t;
}

SpritePtr GeneratedArt::RankBadge(bool first) {
    auto t = Texture::Create(96, 96);
    Painter p(*t);
    const Color32 fill = first ? Gold : Twilight;
    // The smaller circle on top leaves a rim of 44 - 38 = 6 pixels, shaded from the fill's own
    // colour.
    p.Circle(48, 48, 44, Painter::Shade(fill, first ? 0.75f : 1.4f));
    p.Circle(48, 48, 38, fill);
    return Finish(t, first ? "Sprites/Leaderboard/Counter1st" : "Sprites/Leaderboard/CounterOther");
}

SpritePtr GeneratedArt::AvatarFrame(AvatarFrameKind kind) {
    auto t = Texture::Create(256, 256);
    Painter p(*t);
    // The ring and the name start as the normal frame's, so a kind without a branch below gets
    // that frame.
    Color32 ring = LightPeriwinkle;
    const char* name = "Sprites/Leaderboard/FrameNormal";
    if (kind == AvatarFrameKind::Player) {
        ring = Green;
        name = "Sprites/Leaderboard/FramePlayer";
    } else if (kind == AvatarFrameKind::Gold) {
        ring = Gold;
        name = "Sprites/Leaderboard/FrameGold";
    }
    p.Ring(128, 128, 118, 16, ring);
    p.Ring(128, 128, 108, 3, Painter::WithAlpha(White, 160));
    return Finish(t, name);
}

SpritePtr GeneratedArt::HandPreview(int colour) {
    // HandColour would clamp by itself, but the name at the end uses the number directly and must
    // match.
    colour = ClampColour(colour);
    auto t = Texture::Create(128, 128);
    Painter p(*t);
    const Color32 skin = HandColour(colour);
    // Half scale turns the 256-wide design space into exactly the texture's 128 pixels, so no
    // offset is needed.
    DrawHand(p, HandShape::Paper, skin, Painter::Shade(skin, 0.55f), {0.5f, 0, 0}, 4);
    return Finish(t, "Sprites/HandPreview/" + std::to_string(colour));
}

SpritePtr GeneratedArt::Panel(PanelStyle style) {
    const int size = 96;
    const float radius = style == PanelStyle::Field ? 16.f : 32.f;
    auto t = Texture::Create(size, size);
    Painter p(*t);
    // The border must be at least as wide as the corner radius, 32 at most, so that the rounded
    // corners stay out of the stretched part. 40 on each side leaves a middle of 96 - 80 = 16
    // pixels.
    const int slice = 40;
    switch (style) {
        case PanelStyle::ButtonPrimary:
            // The base reaches down to y 96 while the face above it ends at 90, so a 6-pixel strip
            // shows below as the button's edge. The other two button styles are built the same
            // way.
            p.RoundedRect(0, 4, size, size - 4, radius, Painter::Shade(Green, 0.7f));
            p.RoundedRectGradient(0, 0, size, size - 6, radius, Painter::Shade(Green, 1.15f), Green);
            break;
        case PanelStyle::ButtonSecondary:
            p.RoundedRect(0, 4, size, size - 4, radius, DarkSlateBlue);
            p.RoundedRectGradient(0, 0, size, size - 6, radius, Painter::Shade(Twilight, 1.15f), Twilight);
            break;
        case PanelStyle::ButtonLight:
            p.RoundedRect(0, 4, size, size - 4, radius, LightGreyBlue);
            p.RoundedRect(0, 0, size, size - 6, radius, White);
            break;
        case PanelStyle::Panel:
            p.RoundedRect(0, 0, size, size, radius, White);
            break;
        case PanelStyle::PanelDark:
            p.RoundedRect(0, 0, size, size, radius, DarkSlateBlue);
            break;
        case PanelStyle::Toast:
            p.RoundedRect(0, 0, size, size, radius, Painter::WithAlpha(DarkSlateBlue, 235));
            break;
        case PanelStyle::Field:
            p.RoundedRect(0, 0, size, size, radius, LightGreyBlue);
            // The inner box is inset by 3 and its radius is smaller by 3, 13 instead of 16, so the
            // rim keeps its width around the corners.
            p.RoundedRect(3, 3, size - 6, size - 6, radius - 3, White);
            break;
        case PanelStyle::Circle:
            p.Circle(size / 2.f, size / 2.f, size / 2.f, White);
            // Returns early without a border: a circle has no straight edges to stretch, so it is
            // not sliced.
            return Finish(t, PanelPath(style));
    }
    return Finish(t, PanelPath(style), SpriteBorder{slice, slice, slice, slice});
}

std::string GeneratedArt::HandPath(HandShape shape, int colour) {
    return std::string("Sprites/Hands/") + ShapeName(shape) + "/" + std::to_string(ClampColour(colour));
}

std::string GeneratedArt::ChoiceIconPath(IconState state, HandShape shape) {
    // The missing shape is called "NoChoice" in these paths, but "None" in the hand and history
    // paths.
    return std::string("Sprites/Choice/") + StateName(state) + "/" +
           (shape == HandShape::None ? "NoChoice" : ShapeName(shape));
}

std::string GeneratedArt::HistoryIconPath(int position, HandShape shape) {
    static constexpr std::array<const char*, 3> names{"First", "Second", "Third"};
    // The clamp keeps the index inside the three names and matches the one in HistoryIcon.
    return std::string("Sprites/History/") + names[static_cast<size_t>(std::clamp(position, 0, 2))] + "/" +
           ShapeName(shape);
}

std::string GeneratedArt::AvatarPath(int index) {
    return "Textures/Avatars/" + std::to_string(std::clamp(index, 0, AvatarCount - 1));
}

std::string GeneratedArt::PanelPath(PanelStyle style) {
    // The names are looked up by the enum's numeric value, so they must stand in the order of
    // PanelStyle, and a new style needs its name here.
    static constexpr std::array<const char*, 8> names{"ButtonPrimary", "ButtonSecondary", "ButtonLight", "Panel",
                                                      "PanelDark",     "Toast",           "Field",       "Circle"};
    return std::string("Sprites/UI/") + names[static_cast<size_t>(style)];
}

// Pairs each path with a lambda that draws the picture. The lambdas capture their parameters by
// value, so they do not depend on loop variables that are gone once the loops end.
void GeneratedArt::RegisterAll(Resources& r) {
    constexpr std::array<HandShape, 4> shapes{HandShape::None, HandShape::Rock, HandShape::Paper,
                                              HandShape::Scissors};
    for (HandShape shape : shapes) {
        // The missing shape is registered under each colour too, so a path built from any shape
        // and colour has an entry.
        for (int c = 0; c < HandColours; ++c) {
            r.Register<const Sprite>(HandPath(shape, c), [shape, c] { return Hand(shape, c); });
        }
        for (IconState state : {IconState::Normal, IconState::Disabled, IconState::Selected}) {
            r.Register<const Sprite>(ChoiceIconPath(state, shape), [state, shape] { return ChoiceIcon(state, shape); });
        }
        for (int position = 0; position < 3; ++position) {
            r.Register<const Sprite>(HistoryIconPath(position, shape),
                                     [position, shape] { return HistoryIcon(position, shape); });
        }
    }
    // These fixed paths are also written out in the drawing methods as sprite names, so a change
    // must be made in both places.
    r.Register<const Sprite>("Sprites/Hearts/Full", [] { return Heart(true); });
    r.Register<const Sprite>("Sprites/Hearts/Used", [] { return Heart(false); });
    r.Register<const Sprite>("Sprites/Icons/ExtraHeart", [] { return ExtraHeartIcon(); });
    r.Register<const Sprite>("Sprites/Icons/Wifi", [] { return WifiIcon(); });
    r.Register<const Sprite>("Sprites/Icons/Share", [] { return ShareIcon(); });
    for (int i = 0; i < AvatarCount; ++i) {
        r.Register<Texture>(AvatarPath(i), [i] { return Avatar(i); });
        // The sprite's lambda calls Avatar itself, so it draws its own texture and does not look
        // up the one registered above.
        r.Register<const Sprite>("Sprites/Avatars/" + std::to_string(i), [i] {
            return Sprite::FromTexture(Avatar(i), "Sprites/Avatars/" + std::to_string(i));
        });
    }
    r.Register<const Sprite>("Sprites/Leaderboard/Counter1st", [] { return RankBadge(true); });
    r.Register<const Sprite>("Sprites/Leaderboard/CounterOther", [] { return RankBadge(false); });
    r.Register<const Sprite>("Sprites/Leaderboard/FramePlayer", [] { return AvatarFrame(AvatarFrameKind::Player); });
    r.Register<const Sprite>("Sprites/Leaderboard/FrameNormal", [] { return AvatarFrame(AvatarFrameKind::Normal); });
    r.Register<const Sprite>("Sprites/Leaderboard/FrameGold", [] { return AvatarFrame(AvatarFrameKind::Gold); });
    for (int c = 0; c < HandColours; ++c) {
        r.Register<const Sprite>("Sprites/HandPreview/" + std::to_string(c), [c] { return HandPreview(c); });
    }
    // Relies on Circle being the last style and on the values running from 0 without gaps; a style
    // added after it would not be registered.
    for (int s = 0; s <= static_cast<int>(PanelStyle::Circle); ++s) {
        const auto style = static_cast<PanelStyle>(s);
        r.Register<const Sprite>(PanelPath(style), [style] { return Panel(style); });
    }
}

}  // namespace Engine
