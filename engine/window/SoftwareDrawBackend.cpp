#include "engine/window/SoftwareDrawBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// x / 255, rounded, exact for 0 <= x <= 255 * 255.
inline uint32_t Div255(uint32_t x) { return ((x + 128) * 257) >> 16; }

inline void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

static_assert(sizeof(DrawVertex) == 20, "kept-rectangle keys hold two corners as five words each");

struct SoftwareDrawBackend::Texture {
    int width = 0;
    int height = 0;
    uint64_t serial = 0;  // new with every picture it holds, so kept results of an older one never match
    // Level 0 is the picture, premultiplied; each further level halves it (made on first need).
    std::vector<std::vector<uint8_t>> levels;
    std::vector<std::pair<int, int>> sizes;

    void Set(const uint8_t* rgba) {
        levels.assign(1, std::vector<uint8_t>(size_t(width) * height * 4));
        sizes.assign(1, {width, height});
        uint8_t* out = levels[0].data();
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            const uint32_t a = rgba[i * 4 + 3];
            out[i * 4] = uint8_t(Div255(rgba[i * 4] * a));
            out[i * 4 + 1] = uint8_t(Div255(rgba[i * 4 + 1] * a));
            out[i * 4 + 2] = uint8_t(Div255(rgba[i * 4 + 2] * a));
            out[i * 4 + 3] = uint8_t(a);
        }
    }

    // The level for a shrink of `texelsPerPixel` (1 or less: level 0).
    int LevelFor(float texelsPerPixel) {
        int level = 0;
        while (texelsPerPixel >= 2.f && sizes[level].first > 1 && sizes[level].second > 1) {
            if (level + 1 >= int(levels.size())) Halve();
            texelsPerPixel /= 2.f;
            ++level;
        }
        return level;
    }

    void Halve() {
        const auto [w, h] = sizes.back();
        const int nw = std::max(1, w / 2);
        const int nh = std::max(1, h / 2);
        std::vector<uint8_t> next(size_t(nw) * nh * 4);
        const std::vector<uint8_t>& src = levels.back();
        for (int y = 0; y < nh; ++y) {
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                for (int c = 0; c < 4; ++c) {
                    const uint32_t sum = src[(size_t(y0) * w + x0) * 4 + c] + src[(size_t(y0) * w + x1) * 4 + c] +
                                         src[(size_t(y1) * w + x0) * 4 + c] + src[(size_t(y1) * w + x1) * 4 + c];
                    next[(size_t(y) * nw + x) * 4 + c] = uint8_t((sum + 2) / 4);
                }
            }
        }
        levels.push_back(std::move(next));
        sizes.push_back({nw, nh});
    }
};

SoftwareDrawBackend::~SoftwareDrawBackend() {
    for (Texture* t : live) delete t;
}

void SoftwareDrawBackend::BeginFrame(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    frame.resize(size_t(width) * height * 4);
    clip = {0, 0, width, height};
    // Kept rectangles not drawn in the last frame are gone from the screen (or moved): drop them.
    ++frameCount;
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->second.lastFrame + 1 < frameCount) {
            keptPixels -= it->second.pixels.size();
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
    // Opaque black: one row written pixel by pixel, the others copied from it.
    if (frame.empty()) return;
    const uint32_t black = 0xFF000000u;
    const size_t rowBytes = size_t(width) * 4;
    for (size_t i = 0; i < rowBytes; i += 4) Store(&frame[i], black);
    for (size_t y = 1; y < size_t(height); ++y) std::memcpy(&frame[y * rowBytes], frame.data(), rowBytes);
}

void SoftwareDrawBackend::FillOpaque(const DrawRect& rect, uint8_t r, uint8_t g, uint8_t b) {
    const int x0 = std::max({rect.x, clip.x, 0});
    const int y0 = std::max({rect.y, clip.y, 0});
    const int x1 = std::min({rect.x + rect.width, clip.x + clip.width, width});
    const int y1 = std::min({rect.y + rect.height, clip.y + clip.height, height});
    for (int y = y0; y < y1; ++y) {
        uint8_t* p = &frame[(size_t(y) * width + x0) * 4];
        const uint32_t colour = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
        for (int x = x0; x < x1; ++x, p += 4) Store(p, colour);
    }
}

DrawTexture* SoftwareDrawBackend::CreateTexture(int w, int h, const uint8_t* rgba) {
    if (w <= 0 || h <= 0 || !rgba) return nullptr;
    auto* t = new Texture;
    t->width = w;
    t->height = h;
    t->Set(rgba);
    t->serial = ++serials;
    live.push_back(t);
    return reinterpret_cast<DrawTexture*>(t);
}

void SoftwareDrawBackend::UpdateTexture(DrawTexture* texture, const uint8_t* rgba) {
    if (!texture || !rgba) return;
    auto* t = reinterpret_cast<Texture*>(texture);
    t->Set(rgba);
    t->serial = ++serials;
}

void SoftwareDrawBackend::DestroyTexture(DrawTexture* texture) {
    auto* t = reinterpret_cast<Texture*>(texture);
    auto it = std::find(live.begin(), live.end(), t);
    if (it == live.end()) return;
    live.erase(it);
    delete t;
}

void SoftwareDrawBackend::SetClip(const DrawRect* rect) {
    if (!rect) {
        clip = {0, 0, width, height};
        return;
    }
    const int x0 = std::clamp(rect->x, 0, width), y0 = std::clamp(rect->y, 0, height);
    const int x1 = std::clamp(rect->x + rect->width, x0, width), y1 = std::clamp(rect->y + rect->height, y0, height);
    clip = {x0, y0, x1 - x0, y1 - y0};
}

bool SoftwareDrawBackend::ReadPixels(uint8_t* rgba, int w, int h) {
    if (w != width || h != height || frame.empty()) return false;
    std::memcpy(rgba, frame.data(), frame.size());
    return true;
}

namespace {

// A texel (premultiplied) times the vertex colour (straight): the premultiplied result.
struct Modulate {
    uint32_t r, g, b, a;  // 0..255; rgb already multiplied by a
    explicit Modulate(const DrawVertex& v) : r(Div255(v.r * v.a)), g(Div255(v.g * v.a)), b(Div255(v.b * v.a)), a(v.a) {}
};

// Bilinear sample of a premultiplied level at texel coordinates (centres at +0.5), weights in 1/256.
inline void Bilinear(const uint8_t* px, int w, int h, float tx, float ty, uint32_t out[4]) {
    tx -= 0.5f;
    ty -= 0.5f;
    const float fx = std::floor(tx), fy = std::floor(ty);
    const int x0 = std::clamp(int(fx), 0, w - 1), x1 = std::clamp(int(fx) + 1, 0, w - 1);
    const int y0 = std::clamp(int(fy), 0, h - 1), y1 = std::clamp(int(fy) + 1, 0, h - 1);
    const uint32_t wx = uint32_t((tx - fx) * 256.f), wy = uint32_t((ty - fy) * 256.f);
    const uint8_t* a = px + (size_t(y0) * w + x0) * 4;
    const uint8_t* b = px + (size_t(y0) * w + x1) * 4;
    const uint8_t* c = px + (size_t(y1) * w + x0) * 4;
    const uint8_t* d = px + (size_t(y1) * w + x1) * 4;
    for (int i = 0; i < 4; ++i) {
        const uint32_t top = a[i] * (256 - wx) + b[i] * wx;
        const uint32_t bottom = c[i] * (256 - wx) + d[i] * wx;
        out[i] = (top * (256 - wy) + bottom * wy + (1u << 15)) >> 16;
    }
}

}  // namespace

void SoftwareDrawBackend::DrawTriangles(DrawTexture* texture, const DrawVertex* v, int vertexCount,
                                        const int* idx, int indexCount) {
    const Texture* t = reinterpret_cast<const Texture*>(texture);
    auto valid = [&](int i) { return i >= 0 && i < vertexCount; };
    for (int i = 0; i + 2 < indexCount;) {
        // The quads the canvas renderer makes: corners top-left, top-right, bottom-right, bottom-left.
        if (i + 5 < indexCount) {
            const int q = idx[i];
            if (valid(q) && valid(q + 3) && idx[i + 1] == q + 1 && idx[i + 2] == q + 2 && idx[i + 3] == q &&
                idx[i + 4] == q + 2 && idx[i + 5] == q + 3) {
                const DrawVertex &a = v[q], &b = v[q + 1], &c = v[q + 2], &d = v[q + 3];
                const bool aligned = a.y == b.y && c.y == d.y && a.x == d.x && b.x == c.x && a.x < b.x && a.y < d.y &&
                                     a.u == d.u && b.u == c.u && a.v == b.v && c.v == d.v;
                const bool oneColour = std::memcmp(&a.r, &b.r, 4) == 0 && std::memcmp(&a.r, &c.r, 4) == 0 &&
                                       std::memcmp(&a.r, &d.r, 4) == 0;
                if (aligned && oneColour) {
                    Rect(t, a, c);
                    i += 6;
                    continue;
                }
            }
        }
        if (valid(idx[i]) && valid(idx[i + 1]) && valid(idx[i + 2])) Triangle(t, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
        i += 3;
    }
}

namespace {

// Pixels are 32-bit words with the red byte lowest (RGBA in memory on this little-endian target); two
// channels are handled at once in the 16-bit lanes of 0x00FF00FF.
inline uint32_t Lanes255(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// A premultiplied source over the frame pixel.
inline uint32_t OverPacked(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t k = 255 - a;
    const uint32_t rb = Lanes255((d & 0x00FF00FFu) * k);
    const uint32_t ga = Lanes255(((d >> 8) & 0x00FF00FFu) * k);
    return s + (rb | (ga << 8));
}

// A premultiplied texel times a colour (premultiplied), keeping every channel within the alpha.
inline uint32_t ModulatePacked(uint32_t s, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
    const uint32_t a = Div255((s >> 24) * ma);
    const uint32_t r = std::min(a, Div255((s & 0xFF) * mr));
    const uint32_t g = std::min(a, Div255(((s >> 8) & 0xFF) * mg));
    const uint32_t b = std::min(a, Div255(((s >> 16) & 0xFF) * mb));
    return r | g << 8 | b << 16 | a << 24;
}

inline uint32_t LerpPacked(uint32_t x, uint32_t y, uint32_t w) {  // w in 0..256
    const uint32_t rb = (((x & 0x00FF00FFu) * (256 - w) + (y & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t ga = ((((x >> 8) & 0x00FF00FFu) * (256 - w) + ((y >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    return rb | (ga << 8);
}

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Premultiplied sources over a run of frame pixels. Without the early outs of OverPacked, so the loop
// vectorises; the result is the same, because a premultiplied colour has no channel above its alpha: an
// opaque source scales the frame by zero, a clear one (all zero) leaves it as it is.
inline void BlendSpan(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint32_t sv = Load(s + i * 4);
        const uint32_t dv = Load(d + i * 4);
        const uint32_t k = 255 - (sv >> 24);
        const uint32_t rb = Lanes255((dv & 0x00FF00FFu) * k);
        const uint32_t ga = Lanes255(((dv >> 8) & 0x00FF00FFu) * k);
        Store(d + i * 4, sv + (rb | (ga << 8)));
    }
}

}  // namespace

void SoftwareDrawBackend::Rect(const Texture* ct, const DrawVertex& tl, const DrawVertex& br) {
    // Pixels whose centres lie inside.
    const int x0 = std::max(clip.x, int(std::ceil(tl.x - 0.5f)));
    const int x1 = std::min(clip.x + clip.width, int(std::ceil(br.x - 0.5f)));
    const int y0 = std::max(clip.y, int(std::ceil(tl.y - 0.5f)));
    const int y1 = std::min(clip.y + clip.height, int(std::ceil(br.y - 0.5f)));
    if (x0 >= x1 || y0 >= y1) return;
    const Modulate m(tl);
    if (!ct) {
        const uint32_t colour = m.r | m.g << 8 | m.b << 16 | m.a << 24;
        for (int y = y0; y < y1; ++y) {
            uint8_t* d = &frame[(size_t(y) * width + x0) * 4];
            if (m.a == 255) {
                for (int x = x0; x < x1; ++x, d += 4) Store(d, colour);
            } else {
                for (int x = x0; x < x1; ++x, d += 4) Store(d, OverPacked(Load(d), colour));
            }
        }
        return;
    }
    auto* t = const_cast<Texture*>(ct);
    const size_t columns = size_t(x1 - x0);
    // The same picture drawn at the same place as in the last frame gives the same source colours: they are
    // kept, and only blended again.
    KeptKey key{};
    {
        uint32_t* k = key.data();
        std::memcpy(k, &ct, sizeof(ct));
        std::memcpy(k + 2, &t->serial, 8);
        std::memcpy(k + 4, &tl, sizeof(DrawVertex));
        std::memcpy(k + 9, &br, sizeof(DrawVertex));
        k[14] = uint32_t(x0);
        k[15] = uint32_t(x1);
        k[16] = uint32_t(y0);
        k[17] = uint32_t(y1);
    }
    if (auto found = kept.find(key); found != kept.end()) {
        found->second.lastFrame = frameCount;
        const uint8_t* s = reinterpret_cast<const uint8_t*>(found->second.pixels.data());
        for (int y = y0; y < y1; ++y, s += columns * 4) BlendSpan(&frame[(size_t(y) * width + x0) * 4], s, columns);
        return;
    }
    const float w = br.x - tl.x, h = br.y - tl.y;
    const float texelsX = std::abs(br.u - tl.u) * t->width / w;
    const float texelsY = std::abs(br.v - tl.v) * t->height / h;
    const int level = t->LevelFor(std::max(texelsX, texelsY));
    const auto [lw, lh] = t->sizes[size_t(level)];
    const uint8_t* px = t->levels[size_t(level)].data();
    // Enlarged pictures are filtered; ones drawn at their size or smaller take the nearest texel of the
    // fitting halved copy.
    const bool magnify = texelsX < 0.75f || texelsY < 0.75f;
    const bool unmodulated = m.r == 255 && m.g == 255 && m.b == 255 && m.a == 255;
    cols.resize(columns * 3);
    // Filtering stays inside the quad's own texels, so neighbouring parts of the picture (the slices of a
    // sliced sprite, the sprites of a sheet) never bleed in.
    auto inside = [](float t, float a, float b, int size) {
        const float lo = std::min(a, b) * size + 0.5f, hi = std::max(a, b) * size - 0.5f;
        return lo <= hi ? std::clamp(t, lo, hi) : (lo + hi) / 2;
    };
    for (int x = x0; x < x1; ++x) {
        float tu = (tl.u + (x + 0.5f - tl.x) / w * (br.u - tl.u)) * lw;
        if (magnify) tu = inside(tu, tl.u, br.u, lw);
        int* c = &cols[size_t(x - x0) * 3];
        if (magnify) {
            const float f = std::floor(tu - 0.5f);
            c[0] = std::clamp(int(f), 0, lw - 1) * 4;
            c[1] = std::clamp(int(f) + 1, 0, lw - 1) * 4;
            c[2] = int((tu - 0.5f - f) * 256.f);
        } else {
            c[0] = std::clamp(int(std::floor(tu)), 0, lw - 1) * 4;
        }
    }
    // Rows of a stretched picture repeat (a sliced panel's centre is a few texels tall): the source colours
    // of a row are worked out once and kept while the next row samples the same texels.
    span.resize(columns);
    uint32_t* src = span.data();
    filteredFrom[0] = filteredFrom[1] = nullptr;
    const uint8_t* spanRow0 = nullptr;
    const uint8_t* spanRow1 = nullptr;
    uint32_t spanWeight = 0;
    // A picture drawn at its own size without a tint is copied texel for texel.
    bool direct = !magnify && unmodulated;
    for (size_t i = 1; direct && i < columns; ++i) direct = cols[i * 3] == cols[0] + int(i) * 4;
    // Kept unless it is a plain copy of the picture anyway, or the screen's worth of kept pixels is full.
    const size_t area = columns * size_t(y1 - y0);
    uint32_t* keep = nullptr;
    if (!direct && keptPixels + area <= size_t(width) * height * 2) {
        Kept& entry = kept[key];
        entry.lastFrame = frameCount;
        entry.pixels.resize(area);
        keptPixels += area;
        keep = entry.pixels.data();
    }
    for (int y = y0; y < y1; ++y) {
        float tv = (tl.v + (y + 0.5f - tl.y) / h * (br.v - tl.v)) * lh;
        uint8_t* d = &frame[(size_t(y) * width + x0) * 4];
        const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
        if (magnify) {
            tv = inside(tv, tl.v, br.v, lh);
            const float f = std::floor(tv - 0.5f);
            const uint8_t* r0 = px + size_t(std::clamp(int(f), 0, lh - 1)) * lw * 4;
            const uint8_t* r1 = px + size_t(std::clamp(int(f) + 1, 0, lh - 1)) * lw * 4;
            const uint32_t wy = uint32_t((tv - 0.5f - f) * 256.f);
            if (r0 != spanRow0 || r1 != spanRow1 || wy != spanWeight) {
                spanRow0 = r0;
                spanRow1 = r1;
                spanWeight = wy;
                // The filter is done along the row first, once for each texel row, and kept while the
                // following pixel rows fall between the same two texel rows.
                const uint32_t* top = FilteredRow(r0, nullptr, columns);
                const uint32_t* bottom = FilteredRow(r1, top, columns);
                for (size_t i = 0; i < columns; ++i) src[i] = LerpPacked(top[i], bottom[i], wy);
                if (!unmodulated) {
                    for (size_t i = 0; i < columns; ++i) src[i] = ModulatePacked(src[i], m.r, m.g, m.b, m.a);
                }
            }
        } else {
            const uint8_t* row = px + size_t(std::clamp(int(std::floor(tv)), 0, lh - 1)) * lw * 4;
            if (direct) {
                s = row + cols[0];
            } else if (row != spanRow0) {
                spanRow0 = row;
                if (unmodulated) {
                    for (size_t i = 0; i < columns; ++i) src[i] = Load(row + cols[i * 3]);
                } else {
                    for (size_t i = 0; i < columns; ++i) {
                        const int c = cols[i * 3];
                        src[i] = i > 0 && c == cols[(i - 1) * 3] ? src[i - 1]
                                                                 : ModulatePacked(Load(row + c), m.r, m.g, m.b, m.a);
                    }
                }
            }
        }
        if (keep) {
            std::memcpy(keep, s, columns * 4);
            keep += columns;
        }
        BlendSpan(d, s, columns);
    }
}

const uint32_t* SoftwareDrawBackend::FilteredRow(const uint8_t* row, const uint32_t* keep, size_t columns) {
    for (int k = 0; k < 2; ++k) {
        if (filteredFrom[k] == row && filtered[k].size() >= columns) return filtered[k].data();
    }
    const int slot = filtered[0].data() == keep && keep ? 1 : 0;
    std::vector<uint32_t>& out = filtered[slot];
    out.resize(columns);
    filteredFrom[slot] = row;
    for (size_t i = 0; i < columns; ++i) {
        const int* c = &cols[i * 3];
        out[i] = LerpPacked(Load(row + c[0]), Load(row + c[1]), uint32_t(c[2]));
    }
    return out.data();
}

void SoftwareDrawBackend::Triangle(const Texture* ct, const DrawVertex& a, const DrawVertex& bIn,
                                   const DrawVertex& cIn) {
    // Corners snapped to 1/16 pixel, so edge tests are exact integers: a pixel centre on an edge shared by two
    // triangles belongs to exactly one of them.
    constexpr int64_t sub = 16;
    auto snap = [](float v) { return int64_t(std::llround(double(v) * sub)); };
    const DrawVertex* vb = &bIn;
    const DrawVertex* vc = &cIn;
    int64_t ax = snap(a.x), ay = snap(a.y), bx = snap(vb->x), by = snap(vb->y), cx = snap(vc->x), cy = snap(vc->y);
    int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;
    if (area < 0) {
        std::swap(vb, vc);
        std::swap(bx, cx);
        std::swap(by, cy);
        area = -area;
    }
    const DrawVertex& b = *vb;
    const DrawVertex& c = *vc;
    struct Edge {
        int64_t x0, y0, dx, dy;
        bool includesZero;
        int64_t At(int64_t px, int64_t py) const { return dx * (py - y0) - dy * (px - x0); }
    };
    auto edge = [](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        const int64_t dx = x1 - x0, dy = y1 - y0;
        return Edge{x0, y0, dx, dy, dy > 0 || (dy == 0 && dx < 0)};
    };
    const Edge e0 = edge(bx, by, cx, cy);  // weight of a
    const Edge e1 = edge(cx, cy, ax, ay);  // weight of b
    const Edge e2 = edge(ax, ay, bx, by);  // weight of c
    const int x0 = std::max<int>(clip.x, int(std::min({ax, bx, cx}) / sub) - 1);
    const int x1 = std::min<int>(clip.x + clip.width, int(std::max({ax, bx, cx}) / sub) + 2);
    const int y0 = std::max<int>(clip.y, int(std::min({ay, by, cy}) / sub) - 1);
    const int y1 = std::min<int>(clip.y + clip.height, int(std::max({ay, by, cy}) / sub) + 2);
    auto* t = const_cast<Texture*>(ct);
    const uint8_t* px = t ? t->levels[0].data() : nullptr;
    const int lw = t ? t->width : 0, lh = t ? t->height : 0;
    const double inv = 1.0 / double(area);
    auto inside = [](const Edge& e, int64_t v) { return v > 0 || (v == 0 && e.includesZero); };
    for (int y = y0; y < y1; ++y) {
        const int64_t py = y * sub + sub / 2;
        for (int x = x0; x < x1; ++x) {
            const int64_t pxs = x * sub + sub / 2;
            const int64_t k0 = e0.At(pxs, py), k1 = e1.At(pxs, py), k2 = e2.At(pxs, py);
            if (!inside(e0, k0) || !inside(e1, k1) || !inside(e2, k2)) continue;
            const float w0 = float(double(k0) * inv), w1 = float(double(k1) * inv), w2 = float(double(k2) * inv);
            const uint32_t cr = uint32_t(w0 * a.r + w1 * b.r + w2 * c.r + 0.5f);
            const uint32_t cg = uint32_t(w0 * a.g + w1 * b.g + w2 * c.g + 0.5f);
            const uint32_t cb = uint32_t(w0 * a.b + w1 * b.b + w2 * c.b + 0.5f);
            const uint32_t ca = uint32_t(w0 * a.a + w1 * b.a + w2 * c.a + 0.5f);
            uint8_t* d = &frame[(size_t(y) * width + x) * 4];
            if (!px) {
                Store(d, OverPacked(Load(d), Div255(cr * ca) | Div255(cg * ca) << 8 | Div255(cb * ca) << 16 | ca << 24));
                continue;
            }
            const float u = w0 * a.u + w1 * b.u + w2 * c.u;
            const float v = w0 * a.v + w1 * b.v + w2 * c.v;
            uint32_t s[4];
            Bilinear(px, lw, lh, u * lw, v * lh, s);
            const uint32_t sp = s[0] | s[1] << 8 | s[2] << 16 | s[3] << 24;
            Store(d, OverPacked(Load(d), ModulatePacked(sp, Div255(cr * ca), Div255(cg * ca), Div255(cb * ca), ca)));
        }
    }
}

}  // namespace Engine
