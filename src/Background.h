#pragma once

#include "Sprite.h"

#include <allegro5/allegro_primitives.h>

#include <cstdint>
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

    // Columns first .. end - 1 of a row or of a band of rows.
    struct Columns
    {
        int first;
        int end;
    };

    // Columns of one colour in every opaque row of a block of rows.
    struct Run
    {
        Columns columns;
        ALLEGRO_COLOR colour;
    };

    struct LayerRows
    {
        std::vector<RowKind> kinds;
        std::vector<ALLEGRO_COLOR> colours;
        // For see-through rows: the columns that are not empty.
        std::vector<std::vector<Columns>> filled;
        // For each block of OPAQUE_BLOCK_ROWS rows: its wide runs, left to right.
        std::vector<std::vector<Run>> runs;
    };

    // How a band of rows is drawn.
    enum class Way
    {
        SKIP,
        BLEND,
        REPLACE,
        FILL,
    };

    LayerRows dunesRows;
    LayerRows mountainsRows;
    LayerRows skyRows;

    static LayerRows examineRows(ALLEGRO_BITMAP* layer);
    static std::vector<Columns> filledColumnsOfRow(const uint8_t* row, int width);
    static std::vector<Run> runsOfBlock(const uint8_t* const* rows, int count, int width);
    static bool coversScreen(const Sprite& left, const Sprite& right);
    static void hideRowsBehind(const Sprite& left, const Sprite& right, const LayerRows& rows,
                               std::vector<bool>& hidden);
    static std::vector<Columns> filledColumns(const LayerRows& rows, int first, int end);
    static void drawSeeThroughRows(const Sprite& left, const Sprite& right, const LayerRows& rows, int first,
                                   int end);
    static Way wayOf(const LayerRows& rows, int y, const std::vector<bool>& hidden, bool fillable);
    static void drawLayer(const Sprite& left, const Sprite& right, const LayerRows& rows,
                          const std::vector<bool>& hidden, const SavedBlender& blender);
    static void drawBand(const Sprite& left, const Sprite& right, const LayerRows& rows, int first, int end, Way way,
                         const SavedBlender& blender, std::vector<ALLEGRO_VERTEX>& fills);
    static void drawOpaqueRows(const Sprite& copy, const LayerRows& rows, int first, int end,
                               std::vector<ALLEGRO_VERTEX>& fills);
};
