#pragma once

#include <cstdint>
#include <vector>

// A block of rows by columns of a layer picture that is drawn one way: not at all when empty,
// as a rectangle when of one colour, copied without blending when opaque, blended when
// see-through. A picture is cut into spans once, when its layer is made.
struct Span
{
    enum class Kind
    {
        EMPTY,
        ONE_COLOUR,
        OPAQUE,
        SEE_THROUGH,
    };

    // A picture's pixels row by row, each the bytes R, G, B, A in memory order.
    struct Picture
    {
        int width;
        int height;
        std::vector<uint32_t> pixels;
    };

    // Rows top .. bottom - 1 by columns left .. right - 1.
    int top;
    int bottom;
    int left;
    int right;
    Kind kind;
    // Of a one-colour span; 0 for the others.
    uint32_t colour;

    bool operator==(const Span& other) const;

    // Cuts the picture into bands, a row of one colour alone and other rows up to bandRows
    // together, and each band into spans, none narrower than `narrowest` columns unless the band
    // is; a band cut like the one above it lengthens its spans. Empty spans are left out.
    static std::vector<Span> cut(const Picture& picture, int bandRows, int narrowest);
};
