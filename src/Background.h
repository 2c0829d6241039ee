#pragma once

#include "Sprite.h"

#include <vector>

// Three picture layers, two copies each, scrolling at fractions of the world speed.
class Background
{
public:
    Background();
    ~Background();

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
    class SavedBlender;

    // What one row of a layer picture holds, found once when the background is made.
    enum class RowKind
    {
        EMPTY, // every pixel wholly transparent
        SEE_THROUGH, // some pixel lets the layers behind show
        OPAQUE,
        ONE_COLOUR, // opaque, every pixel the same colour
    };

    struct LayerRows
    {
        std::vector<RowKind> kinds;
        std::vector<ALLEGRO_COLOR> colours;
    };

    LayerRows dunesRows;
    LayerRows mountainsRows;
    LayerRows skyRows;

    static LayerRows examineRows(ALLEGRO_BITMAP* layer);
    static bool coversScreen(const Sprite& left, const Sprite& right);
    static void hideRowsBehind(const Sprite& left, const Sprite& right, const LayerRows& rows,
                               std::vector<bool>& hidden);
    static void drawLayer(const Sprite& left, const Sprite& right, const LayerRows& rows,
                          const std::vector<bool>& hidden, const SavedBlender& blender);
};
