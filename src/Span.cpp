#include "Span.h"

#include <cstddef>

namespace
{
// Under the default blending a pixel with every channel 0 adds nothing to what lies below it.
const uint32_t EMPTY_PIXEL = 0;
const int ALPHA_SHIFT = 24;
const uint32_t OPAQUE_ALPHA = 255;

using Kind = Span::Kind;

Kind kindOf(uint32_t pixel, int sameColumns, int minFlatRun)
{
    if (pixel == EMPTY_PIXEL)
    {
        return Kind::EMPTY;
    }
    if (pixel >> ALPHA_SHIFT != OPAQUE_ALPHA)
    {
        return Kind::SEE_THROUGH;
    }
    return sameColumns >= minFlatRun ? Kind::FLAT : Kind::PICTURE;
}

// Runs of one kind side by side become one, except flat ones, which each keep their colour.
void append(std::vector<Span>& runs, const Span& run)
{
    if (!runs.empty() && runs.back().kind == run.kind && run.kind != Kind::FLAT)
    {
        runs.back().right = run.right;
        return;
    }
    runs.push_back(run);
}

std::vector<Span> cutRow(const uint32_t* pixels, int width, int minFlatRun)
{
    std::vector<Span> runs;
    for (int left = 0, right = 0; left < width; left = right)
    {
        for (right = left + 1; right < width && pixels[right] == pixels[left]; ++right)
        {
        }
        const Kind kind = kindOf(pixels[left], right - left, minFlatRun);
        append(runs, Span{left, right, kind, kind == Kind::FLAT ? pixels[left] : 0});
    }
    return runs;
}
}

bool Span::operator==(const Span& other) const
{
    return left == other.left && right == other.right && kind == other.kind && colour == other.colour;
}

std::vector<std::vector<Span>> Span::cut(const Picture& picture, int minFlatRun)
{
    std::vector<std::vector<Span>> rows;
    for (int y = 0; y < picture.height; ++y)
    {
        rows.push_back(cutRow(&picture.pixels[static_cast<size_t>(y) * picture.width], picture.width, minFlatRun));
    }
    return rows;
}
