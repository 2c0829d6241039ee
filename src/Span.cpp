#include "Span.h"

#include <algorithm>
#include <cstddef>

namespace
{
// Under the default blending a pixel with every channel 0 adds nothing to what lies below it.
const uint32_t EMPTY_PIXEL = 0;
const int ALPHA_SHIFT = 24;
const uint32_t OPAQUE_ALPHA = 255;

using Kind = Span::Kind;

// What a column of a band of rows needs: nothing, one colour, a copy, or blending.
struct Column
{
    Kind kind;
    uint32_t colour;

    bool operator==(const Column& other) const
    {
        return kind == other.kind && colour == other.colour;
    }
};

Column columnOf(const Span::Picture& picture, int x, int top, int bottom)
{
    const uint32_t first = picture.pixels[static_cast<size_t>(top) * picture.width + x];
    bool empty = true, opaque = true, oneColour = true;
    for (int y = top; y < bottom; ++y)
    {
        const uint32_t pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
        empty = empty && pixel == EMPTY_PIXEL;
        opaque = opaque && pixel >> ALPHA_SHIFT == OPAQUE_ALPHA;
        oneColour = oneColour && pixel == first;
    }
    if (empty || !opaque)
    {
        return Column{empty ? Kind::EMPTY : Kind::SEE_THROUGH, 0};
    }
    return oneColour ? Column{Kind::FLAT, first} : Column{Kind::PICTURE, 0};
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

std::vector<Span> cutBand(const Span::Picture& picture, int top, int bottom, int minFlatRun)
{
    std::vector<Span> runs;
    for (int left = 0, right = 0; left < picture.width; left = right)
    {
        const Column column = columnOf(picture, left, top, bottom);
        for (right = left + 1; right < picture.width && columnOf(picture, right, top, bottom) == column; ++right)
        {
        }
        const bool tooShort = column.kind == Kind::FLAT && right - left < minFlatRun;
        append(runs, tooShort ? Span{left, right, Kind::PICTURE, 0} : Span{left, right, column.kind, column.colour});
    }
    return runs;
}
}

bool Span::operator==(const Span& other) const
{
    return left == other.left && right == other.right && kind == other.kind && colour == other.colour;
}

std::vector<std::vector<Span>> Span::cut(const Picture& picture, int bandRows, int minFlatRun)
{
    std::vector<std::vector<Span>> bands;
    for (int top = 0; top < picture.height; top += bandRows)
    {
        bands.push_back(cutBand(picture, top, std::min(top + bandRows, picture.height), minFlatRun));
    }
    return bands;
}
