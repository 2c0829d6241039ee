#pragma once

#include <cstdint>
#include <vector>

// A run of columns of a layer picture that is drawn one way: not at all when empty, as a
// rectangle when flat (one opaque colour), copied without blending when a picture (opaque, of
// varied colours), blended when see-through. A picture is cut into bands of rows, and each band
// into runs, once, when its layer is made.
struct Span
{
    enum class Kind
    {
        EMPTY,
        FLAT,
        PICTURE,
        SEE_THROUGH,
    };

    // A picture's pixels row by row, each the bytes R, G, B, A in memory order.
    struct Picture
    {
        int width;
        int height;
        std::vector<uint32_t> pixels;
    };

    // Columns left .. right - 1.
    int left;
    int right;
    Kind kind;
    // Of a flat run; 0 for the others.
    uint32_t colour;

    bool operator==(const Span& other) const;

    // For each band of `bandRows` rows from the top (the last one shorter when they do not fit),
    // the runs that together cover it, left to right: a column is flat where all its pixels in
    // the band are of one opaque colour, picture where all are opaque, see-through where any is
    // not, empty where all are. Flat stretches shorter than `minFlatRun` columns join the picture
    // runs beside them.
    static std::vector<std::vector<Span>> cut(const Picture& picture, int bandRows, int minFlatRun);
};
