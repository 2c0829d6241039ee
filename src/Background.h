#pragma once

#include "RectangleBatch.h"
#include "Span.h"
#include "Sprite.h"

#include <array>
#include <utility>
#include <vector>

// Three picture layers, two copies each, scrolling at fractions of the world speed.
//
// A frame writes every screen pixel once, from the nearest copy that is opaque there. Each layer
// picture is cut once into bands of rows and each band into runs of columns (see Span). Band by
// band, the copies from front to back claim the columns that no nearer copy has drawn: flat runs
// become rectangles, picture runs unblended quads of their layer; see-through runs are blended on
// top and claim nothing. Each kind of piece goes to the renderer in as few calls as it takes whole.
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
    // Screen columns left .. right - 1.
    using Columns = std::pair<int, int>;
    // Screen rows top .. bottom - 1.
    using Rows = std::pair<int, int>;

    // Dunes, mountains, sky.
    std::array<std::vector<std::vector<Span>>, LAYERS> layers;

    // Kept from frame to frame so that a frame allocates nothing.
    std::vector<Columns> uncovered;
    std::vector<Columns> stillUncovered;
    RectangleBatch flats;
    std::array<RectangleBatch, LAYERS> pictures;
    std::array<RectangleBatch, COPIES> seeThrough;

    Copies frontToBack() const;
    void findPieces(const Copies& copies);
    void claim(int copy, int x, const std::vector<Span>& runs, Rows rows);
    void keepUncovered(int left, int right);
    void addPiece(int copy, int x, const Span& run, Columns columns, Rows rows);
    void drawPieces(const Copies& copies);
};
