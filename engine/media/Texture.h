#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// One RGBA pixel, 8 bits a channel, straight (not premultiplied) alpha.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    friend bool operator==(const Color32&, const Color32&) = default;
};

// An RGBA8 picture in memory: rows top to bottom, 4 bytes a pixel, no padding between rows.
// Every texture has an id unique for the run and a version that grows with each edit, so a renderer can keep
// one uploaded copy per (Id, Version) and notice when the pixels changed.
class Texture {
public:
    // A fully transparent texture; sizes below 0 count as 0.
    Texture(int width, int height);
    // Takes the pixels as given; a buffer of the wrong size is cut or padded with transparent pixels.
    Texture(int width, int height, std::vector<uint8_t> rgba);

    static std::shared_ptr<Texture> Create(int width, int height);
    static std::shared_ptr<Texture> Create(int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }
    uint64_t Id() const { return id; }
    uint64_t Version() const { return version; }

    std::span<const uint8_t> Pixels() const { return pixels; }
    // Write access for an edit; bumps the version, so call it again for each later edit.
    std::span<uint8_t> EditPixels();

    // Outside the texture, GetPixel is transparent and SetPixel does nothing.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

private:
    int width;
    int height;
    std::vector<uint8_t> pixels;
    uint64_t id;
    uint64_t version = 1;
    std::string name;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Engine
