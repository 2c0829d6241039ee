#pragma once

#include "Span.h"
#include "Sprite.h"

#include <allegro5/allegro_primitives.h>

#include <array>
#include <utility>
#include <vector>

// Three picture layers, two copies each, scrolling at fractions of the world speed.
//
// Each layer picture is cut once into runs of columns, in bands of rows (see Span). A frame
// writes every screen pixel once, from the nearest copy that is opaque there: band by band, the
// copies from front to back claim the columns that no nearer copy has drawn. Flat runs become
// rectangles, picture runs unblended quads of their layer; see-through runs are blended on top
// and claim nothing. A piece drawn like the one above it lengthens it, and each kind of piece
// goes to the renderer in one call.
class Background
{
public:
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
    static const int LAYERS = 3;
    static const int COPIES = 2 * LAYERS;
    // Front to back; copy c belongs to layer c / 2.
    using Copies = std::array<const Sprite*, COPIES>;
    using Runs = std::vector<std::vector<Span>>;
    // Screen columns left .. right - 1.
    using Columns = std::pair<int, int>;

    // Screen rows top .. bottom - 1 by columns left .. right - 1, drawn from one run kind.
    struct Piece
    {
        int top;
        int bottom;
        int left;
        int right;
        Span::Kind kind;
        // The colour of a flat piece; the copy a picture or see-through piece shows.
        uint32_t source;

        bool continues(const Piece& above) const;
    };

    // Dunes, mountains, sky.
    std::array<Runs, LAYERS> layers;

    // Kept from frame to frame so that a frame allocates nothing.
    std::vector<Piece> pieces;
    std::vector<size_t> piecesAbove;
    std::vector<size_t> piecesHere;
    size_t nextAbove = 0;
    std::vector<Columns> uncovered;
    std::vector<Columns> stillUncovered;
    std::vector<ALLEGRO_VERTEX> flats;
    std::array<std::vector<ALLEGRO_VERTEX>, LAYERS> pictures;
    std::array<std::vector<ALLEGRO_VERTEX>, COPIES> seeThrough;

    Copies frontToBack() const;
    void findPieces(const Copies& copies);
    void claimRow(int copy, const Sprite& sprite, int row);
    void keepUncovered(int left, int right);
    void addPiece(const Piece& piece);
    void makeVertices(const Copies& copies);
    void drawPieces(const Copies& copies);
};
