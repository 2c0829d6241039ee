#pragma once

#include "Sprite.h"

#include <cstdint>
#include <vector>

// Three picture layers, two copies each, scrolling at fractions of the world speed.
//
// Each layer picture is cut once into spans, blocks of rows by columns of one kind: empty (never
// drawn), one colour (drawn as a rectangle), opaque (copied without blending) or see-through
// (blended). A frame draws the layers back to front, each copy's spans in a few batched calls,
// and leaves out the rows that a nearer layer covers with opaque spans from edge to edge.
class Background
{
public:
    enum class Kind
    {
        EMPTY,
        ONE_COLOUR,
        OPAQUE,
        SEE_THROUGH,
    };

    // Rows top .. bottom - 1 by columns left .. right - 1 of a layer picture.
    struct Span
    {
        int top;
        int bottom;
        int left;
        int right;
        Kind kind;
        // Of a one-colour span; 0 for the others.
        uint32_t colour;

        bool operator==(const Span& other) const;
    };

    // A picture's pixels row by row, each the bytes R, G, B, A in memory order.
    struct Picture
    {
        int width;
        int height;
        std::vector<uint32_t> pixels;
    };

    // Cuts the picture into bands of bandRows rows and each band into spans, none narrower than
    // `narrowest` columns unless the band is; a band cut like the one above it lengthens its
    // spans. Empty spans are left out.
    static std::vector<Span> cut(const Picture& picture, int bandRows, int narrowest);

    Background();

    void update();
    void scroll();
    void draw();

    Sprite firstLayerL;
    Sprite firstLayerR;
    Sprite secondLayerL;
    Sprite secondLayerR;
    Sprite thirdLayerL;
    Sprite thirdLayerR;

private:
    struct Layer
    {
        std::vector<Span> spans;
        // Rows whose every pixel is opaque: they hide the layers behind.
        std::vector<bool> opaqueRows;
    };

    Layer dunes;
    Layer mountains;
    Layer sky;

    static Layer cutLayer(ALLEGRO_BITMAP* picture);
    static void hideRows(const Sprite& left, const Sprite& right, const Layer& layer, std::vector<bool>& hidden);
    static void drawLayer(const Sprite& left, const Sprite& right, const Layer& layer,
                          const std::vector<bool>& hidden);
    static void drawCopy(const Sprite& copy, const Layer& layer, const std::vector<bool>& hidden);
};
