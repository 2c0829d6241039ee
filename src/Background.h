#pragma once

#include "Span.h"
#include "Sprite.h"

#include <vector>

// Three picture layers, two copies each, scrolling at fractions of the world speed.
//
// Each layer picture is cut once into spans of four kinds (see Span). A frame draws the layers
// back to front, each copy's spans in a few calls, and leaves out the rows that a nearer layer
// covers with opaque spans from edge to edge.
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
