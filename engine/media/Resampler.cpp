/*
 * Resizes a texture in two passes, horizontal then vertical, using lists of weighted source
 * samples worked out once per axis. Scale turns a factor into a size and calls Resize, which picks
 * a filter for each axis through TapsFor. Between the passes colours are floats multiplied by
 * alpha; they are divided back to straight alpha only when the output bytes are written.
 */
#include "engine/media/Resampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/media/ImageCodec.h"

namespace Engine {

namespace {

// One output sample along an axis: a list of (source index, weight) with weights summing to 1.
struct Tap {
    int index;
    float weight;
};
using Taps = std::vector<std::vector<Tap>>;

Taps BilinearTaps(int from, int to) {
    Taps taps(to);
    const double scale = double(from) / to;
    for (int i = 0; i < to; ++i) {
        // Pixel centres are aligned rather than corners. Going from 2 to 4, output 1 lies at 1.5 *
        // 0.5 - 0.5 = 0.25 and takes 0.75 of source 0 and 0.25 of source 1; output 0 lies at
        // -0.25, where both neighbours clamp to source 0 and a single tap is enough.
        const double centre = (i + 0.5) * scale - 0.5;
        const int left = static_cast<int>(std::floor(centre));
        const float t = static_cast<float>(centre - left);
        const int a = std::clamp(left, 0, from - 1);
        const int b = std::clamp(left + 1, 0, from - 1);
        if (a == b || t == 0.f) {
            taps[i] = {{a, 1.f}};
        } else {
            taps[i] = {{a, 1.f - t}, {b, t}};
        }
    }
    return taps;
}

Taps BoxTaps(int from, int to) {
    Taps taps(to);
    const double scale = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * scale;
        const double end = (i + 1) * scale;
        double total = 0;
        // Each source pixel weighs as much as the part of it the output pixel covers. Going from 3
        // to 2, output 0 spans 0 to 1.5: pixel 0 covers 1, pixel 1 covers 0.5, and dividing by the
        // total gives 2/3 and 1/3.
        for (int s = static_cast<int>(std::floor(start)); s < end && s < from; ++s) {
            const double cover = std::min<double>(s + 1, end) - std::max<double>(s, start);
            // Rounding in the span's ends can leave a sliver of a neighbour that should not count.
            if (cover <= 1e-9) continue;
            taps[i].push_back({s, static_cast<float>(cover)});
            total += cover;
        }
        for (auto& tap : taps[i]) tap.weight = static_cast<float>(tap.weight / total);
    }
    return taps;
}

Taps TapsFor(int from, int to, ResampleFilter filter) {
    // Decided per axis, so under Auto a picture made narrower but taller uses Box across and
    // Bilinear down.
    if (filter == ResampleFilter::Box || (filter == ResampleFilter::Auto && to < from)) return BoxTaps(from, to);
    return BilinearTaps(from, to);
}

}  // namespace

TexturePtr Resampler::Resize(const Texture& source, int width, int height, ResampleFilter filter) {
    if (source.Empty() || width < 1 || height < 1) return nullptr;
    const int sw = source.Width();
    const int sh = source.Height();
    const Taps xs = TapsFor(sw, width, filter);
    const Taps ys = TapsFor(sh, height, filter);

    // Premultiplied floats, horizontal pass first.
    const auto in = source.Pixels();
    // New width but still the source height, since only the horizontal pass has run.
    std::vector<float> rows(static_cast<size_t>(width) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const uint8_t* row = &in[static_cast<size_t>(y) * sw * 4];
        float* outRow = &rows[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& tap : xs[x]) {
                const uint8_t* p = row + tap.index * 4;
                const float wa = tap.weight * p[3];
                r += wa * p[0];
                g += wa * p[1];
                b += wa * p[2];
                a += wa;
            }
            float* o = outRow + x * 4;
            o[0] = r;
            o[1] = g;
            o[2] = b;
            o[3] = a;
        }
    }
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& tap : ys[y]) {
                const float* p = &rows[(static_cast<size_t>(tap.index) * width + x) * 4];
                r += tap.weight * p[0];
                g += tap.weight * p[1];
                b += tap.weight * p[2];
                a += tap.weight * p[3];
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * width + x) * 4];
            // Nothing visible contributes here, and dividing by a would fail.
            if (a <= 0.f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Dividing by the summed alpha undoes the weighting by p[3], bringing the colour back
            // to 0..255.
            auto channel = [&](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v / a), 0L, 255L)); };
            o[0] = channel(r);
            o[1] = channel(g);
            o[2] = channel(b);
            o[3] = static_cast<uint8_t>(std::clamp(std::lround(a), 0L, 255L));
        }
    }
    auto result = Texture::Create(width, height, std::move(out));
    result->SetName(source.Name());
    return result;
}

TexturePtr Resampler::Scale(const Texture& source, double factor, ResampleFilter filter) {
    // Written as a negated comparison so that NaN is rejected too.
    if (source.Empty() || !(factor > 0) || !std::isfinite(factor)) return nullptr;
    const auto side = [&](int v) {
        // Each side is clamped on its own, so proportions may change at the limits: 100 x 3 at 0.1
        // becomes 10 x 1.
        return static_cast<int>(std::clamp<double>(std::lround(v * factor), 1, ImageCodec::MaxSide));
    };
    return Resize(source, side(source.Width()), side(source.Height()), filter);
}

}  // namespace Engine
