#include "Span.h"

#include <algorithm>
#include <iterator>

namespace
{
const uint32_t EMPTY_PIXEL = 0;
const int ALPHA_SHIFT = 24;
const uint32_t OPAQUE_ALPHA = 255;

using Kind = Span::Kind;

bool isOpaque(uint32_t pixel)
{
    return pixel >> ALPHA_SHIFT == OPAQUE_ALPHA;
}

// Under the default blending a pixel with every channel 0 adds nothing to what lies below it.
Span columnOf(const Span::Picture& picture, int x, int top, int bottom)
{
    const uint32_t first = picture.pixels[static_cast<size_t>(top) * picture.width + x];
    bool empty = true, opaque = true, oneColour = true;
    for (int y = top; y < bottom; ++y)
    {
        const uint32_t pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
        empty = empty && pixel == EMPTY_PIXEL;
        opaque = opaque && isOpaque(pixel);
        oneColour = oneColour && pixel == first;
    }
    const Kind kind = empty ? Kind::EMPTY
                      : opaque ? (oneColour ? Kind::ONE_COLOUR : Kind::OPAQUE)
                               : Kind::SEE_THROUGH;
    return Span{top, bottom, x, x + 1, kind, kind == Kind::ONE_COLOUR ? first : 0};
}

bool sameLook(const Span& a, const Span& b)
{
    return a.kind == b.kind && a.colour == b.colour;
}

// The kind that draws both spans right as one.
Kind joined(const Span& a, const Span& b)
{
    if (sameLook(a, b))
    {
        return a.kind;
    }
    const bool bothOpaque = (a.kind == Kind::ONE_COLOUR || a.kind == Kind::OPAQUE) &&
                            (b.kind == Kind::ONE_COLOUR || b.kind == Kind::OPAQUE);
    return bothOpaque ? Kind::OPAQUE : Kind::SEE_THROUGH;
}

void widen(Span& span, const Span& next)
{
    span.kind = joined(span, next);
    span.colour = span.kind == Kind::ONE_COLOUR ? span.colour : 0;
    span.right = next.right;
}

std::vector<Span> runsOfBand(const Span::Picture& picture, int top, int bottom)
{
    std::vector<Span> runs;
    for (int x = 0; x < picture.width; ++x)
    {
        const Span column = columnOf(picture, x, top, bottom);
        if (!runs.empty() && sameLook(runs.back(), column))
        {
            runs.back().right = column.right;
        }
        else
        {
            runs.push_back(column);
        }
    }
    return runs;
}

// A run narrower than `narrowest`, following one, or looking like the span on its left after
// that span took in narrow runs, is drawn as one span with it.
std::vector<Span> withoutNarrowRuns(const std::vector<Span>& runs, int narrowest)
{
    std::vector<Span> spans;
    const auto narrow = [narrowest](const Span& span) { return span.right - span.left < narrowest; };
    for (const Span& run : runs)
    {
        if (!spans.empty() && (narrow(run) || narrow(spans.back()) || sameLook(run, spans.back())))
        {
            widen(spans.back(), run);
        }
        else
        {
            spans.push_back(run);
        }
    }
    return spans;
}

bool isOneColourRow(const Span::Picture& picture, int y)
{
    const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    return isOpaque(row[0]) && std::all_of(row, row + picture.width, [&](uint32_t pixel) { return pixel == row[0]; });
}

// A row of one colour is a band of its own, drawn as a rectangle; other rows go in bands of
// up to bandRows rows.
int bandEnd(const Span::Picture& picture, int top, int bandRows)
{
    int bottom = top + 1;
    while (!isOneColourRow(picture, top) && bottom < std::min(picture.height, top + bandRows) &&
           !isOneColourRow(picture, bottom))
    {
        ++bottom;
    }
    return bottom;
}

bool sameColumns(const std::vector<Span>& a, const std::vector<Span>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Span& x, const Span& y) {
        return x.left == y.left && x.right == y.right && sameLook(x, y);
    });
}
}

bool Span::operator==(const Span& other) const
{
    return top == other.top && bottom == other.bottom && left == other.left && right == other.right &&
           kind == other.kind && colour == other.colour;
}

std::vector<Span> Span::cut(const Picture& picture, int bandRows, int narrowest)
{
    std::vector<Span> spans;
    std::vector<Span> bandAbove;
    size_t firstOfBandAbove = 0;
    for (int top = 0, bottom = 0; top < picture.height; top = bottom)
    {
        bottom = bandEnd(picture, top, bandRows);
        std::vector<Span> band = withoutNarrowRuns(runsOfBand(picture, top, bottom), narrowest);
        if (!bandAbove.empty() && sameColumns(band, bandAbove))
        {
            for (size_t i = firstOfBandAbove; i < spans.size(); ++i)
            {
                spans[i].bottom = bottom;
            }
            continue;
        }
        firstOfBandAbove = spans.size();
        std::copy_if(band.begin(), band.end(), std::back_inserter(spans),
                     [](const Span& span) { return span.kind != Kind::EMPTY; });
        bandAbove = band;
    }
    return spans;
}

