#include "Background.h"

#include "GameContent.h"
#include "allegro.h"

#include <allegro5/allegro_primitives.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// A copy wholly beyond this x has left the screen and moves to the right of its partner.
const float WRAP_LIMIT = -SCREEN_WIDTH;
const float WRAP_DISTANCE = 2 * SCREEN_WIDTH;

const int BYTES_PER_PIXEL = 4;
const int ALPHA_BYTE = 3;
const uint8_t OPAQUE_ALPHA = 255;
// A copy this close to half a pixel puts pixel centres on the borders between picture columns,
// where the renderer's rounding can pick a column differently for a part of the picture than
// for the whole of it.
const float HALF_PIXEL_MARGIN = 1.0f / 256;

Sprite layerCopy(ALLEGRO_BITMAP* layer, float x)
{
    return Sprite(layer, Vector(x, 0), Vector(0, 0));
}

void wrap(Sprite& copy)
{
    if (copy.m_position.x < WRAP_LIMIT)
    {
        copy.m_position.x += WRAP_DISTANCE;
    }
}

// Read access to a layer's pixels as bytes R, G, B, A for as long as it lives.
class LockedLayer
{
public:
    explicit LockedLayer(ALLEGRO_BITMAP* layer)
        : layer(layer),
          locked(al_lock_bitmap(layer, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY))
    {
    }

    ~LockedLayer()
    {
        al_unlock_bitmap(layer);
    }

    LockedLayer(const LockedLayer&) = delete;
    LockedLayer& operator=(const LockedLayer&) = delete;

    const uint8_t* row(int y) const
    {
        return static_cast<const uint8_t*>(locked->data) + static_cast<std::ptrdiff_t>(y) * locked->pitch;
    }

private:
    ALLEGRO_BITMAP* layer;
    ALLEGRO_LOCKED_REGION* locked;
};

// Under the default blending a pixel with every channel 0 adds nothing to what lies below it.
bool isEmptyRow(const uint8_t* row, int width)
{
    for (int i = 0; i < width * BYTES_PER_PIXEL; ++i)
    {
        if (row[i] != 0)
        {
            return false;
        }
    }
    return true;
}

bool isOpaqueRow(const uint8_t* row, int width)
{
    for (int x = 0; x < width; ++x)
    {
        if (row[x * BYTES_PER_PIXEL + ALPHA_BYTE] != OPAQUE_ALPHA)
        {
            return false;
        }
    }
    return true;
}

bool isOneColourRow(const uint8_t* row, int width)
{
    for (int x = 1; x < width; ++x)
    {
        if (std::memcmp(row, row + x * BYTES_PER_PIXEL, BYTES_PER_PIXEL) != 0)
        {
            return false;
        }
    }
    return true;
}

}

// The blender of the caller, put back when the background has been drawn.
class Background::SavedBlender
{
public:
    SavedBlender()
    {
        al_get_separate_blender(&op, &source, &destination, &alphaOp, &alphaSource, &alphaDestination);
    }

    ~SavedBlender()
    {
        apply();
    }

    void apply() const
    {
        al_set_separate_blender(op, source, destination, alphaOp, alphaSource, alphaDestination);
    }

    SavedBlender(const SavedBlender&) = delete;
    SavedBlender& operator=(const SavedBlender&) = delete;

private:
    int op, source, destination, alphaOp, alphaSource, alphaDestination;
};

namespace
{
// Opaque pixels replace what lies below them, so blending them would only cost time.
void replacePixels()
{
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
}

bool nearHalfPixel(const Sprite& copy)
{
    const float x = copy.m_position.x;
    return std::fabs(x - std::floor(x) - 0.5f) < HALF_PIXEL_MARGIN;
}

bool drawsToMemory()
{
    return (al_get_bitmap_flags(al_get_target_bitmap()) & ALLEGRO_MEMORY_BITMAP) != 0;
}

void drawRows(const Sprite& copy, int first, int end)
{
    al_draw_bitmap_region(copy.m_image, 0, first, al_get_bitmap_width(copy.m_image), end - first,
                          copy.m_position.x, copy.m_position.y + first, 0);
}
}

// The pictures are examined once here, so that every frame can leave out what cannot change a
// pixel: empty rows, rows hidden behind opaque rows of a nearer layer, the blending of opaque
// rows, and the picture itself where a whole row is one colour.
Background::Background()
    : firstLayerL(layerCopy(GameContent::BMP_GAME_DUNES_LAYER, 0)),
      firstLayerR(layerCopy(GameContent::BMP_GAME_DUNES_LAYER, SCREEN_WIDTH)),
      secondLayerL(layerCopy(GameContent::BMP_GAME_MOUNTAINS_LAYER, 0)),
      secondLayerR(layerCopy(GameContent::BMP_GAME_MOUNTAINS_LAYER, SCREEN_WIDTH)),
      thirdLayerL(layerCopy(GameContent::BMP_GAME_SKY_LAYER, 0)),
      thirdLayerR(layerCopy(GameContent::BMP_GAME_SKY_LAYER, SCREEN_WIDTH)),
      dunesRows(examineRows(GameContent::BMP_GAME_DUNES_LAYER)),
      mountainsRows(examineRows(GameContent::BMP_GAME_MOUNTAINS_LAYER)),
      skyRows(examineRows(GameContent::BMP_GAME_SKY_LAYER))
{
}

Background::~Background()
{
}

// The nearer a layer, the faster it scrolls: a quarter, an eighth and a sixteenth of the world speed.
void Background::update()
{
    const float worldSpeed = Allegro::PLAYER_VELOCITY;
    firstLayerL.m_velocity.x = firstLayerR.m_velocity.x = worldSpeed / 4;
    secondLayerL.m_velocity.x = secondLayerR.m_velocity.x = worldSpeed / 8;
    thirdLayerL.m_velocity.x = thirdLayerR.m_velocity.x = worldSpeed / 16;
    for (Sprite* copy : {&thirdLayerL, &thirdLayerR, &secondLayerL, &secondLayerR, &firstLayerL, &firstLayerR})
    {
        copy->move();
    }
    scroll();
}

void Background::scroll()
{
    for (Sprite* copy : {&firstLayerL, &secondLayerL, &thirdLayerL, &firstLayerR, &secondLayerR, &thirdLayerR})
    {
        wrap(*copy);
    }
}

// Back to front: the sky, the mountains, the dunes. A bitmap in memory is drawn by another
// renderer, whose rounding of a part of a picture differs from that of the whole: it gets the
// whole pictures.
void Background::draw()
{
    if (drawsToMemory())
    {
        for (Sprite* copy : {&thirdLayerL, &thirdLayerR, &secondLayerL, &secondLayerR, &firstLayerL, &firstLayerR})
        {
            copy->draw();
        }
        return;
    }
    const SavedBlender blender;
    std::vector<bool> hidden(SCREEN_HEIGHT, false);
    hideRowsBehind(firstLayerL, firstLayerR, dunesRows, hidden);
    std::vector<bool> hiddenBehindDunes = hidden;
    hideRowsBehind(secondLayerL, secondLayerR, mountainsRows, hidden);
    drawLayer(thirdLayerL, thirdLayerR, skyRows, hidden, blender);
    drawLayer(secondLayerL, secondLayerR, mountainsRows, hiddenBehindDunes, blender);
    drawLayer(firstLayerL, firstLayerR, dunesRows, std::vector<bool>(SCREEN_HEIGHT, false), blender);
}

Background::LayerRows Background::examineRows(ALLEGRO_BITMAP* layer)
{
    const int width = al_get_bitmap_width(layer);
    const int height = al_get_bitmap_height(layer);
    LayerRows rows;
    rows.kinds.resize(height, RowKind::EMPTY);
    rows.colours.resize(height);
    const LockedLayer pixels(layer);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = pixels.row(y);
        if (isEmptyRow(row, width))
        {
            continue;
        }
        if (!isOpaqueRow(row, width))
        {
            rows.kinds[y] = RowKind::SEE_THROUGH;
            continue;
        }
        rows.kinds[y] = isOneColourRow(row, width) ? RowKind::ONE_COLOUR : RowKind::OPAQUE;
        rows.colours[y] = al_map_rgb(row[0], row[1], row[2]);
    }
    return rows;
}

// Two copies that meet without a gap or an overlap cover each pixel of the screen exactly once.
bool Background::coversScreen(const Sprite& left, const Sprite& right)
{
    const float width = al_get_bitmap_width(left.m_image);
    const Sprite& first = left.m_position.x <= right.m_position.x ? left : right;
    const Sprite& second = &first == &left ? right : left;
    return second.m_position.x == first.m_position.x + width && first.m_position.x <= 0 &&
           first.m_position.x + 2 * width >= SCREEN_WIDTH;
}

void Background::hideRowsBehind(const Sprite& left, const Sprite& right, const LayerRows& rows,
                                std::vector<bool>& hidden)
{
    if (!coversScreen(left, right))
    {
        return;
    }
    for (size_t y = 0; y < rows.kinds.size() && y < hidden.size(); ++y)
    {
        if (rows.kinds[y] == RowKind::OPAQUE || rows.kinds[y] == RowKind::ONE_COLOUR)
        {
            hidden[y] = true;
        }
    }
}

// Rows are drawn in bands of neighbours drawn the same way. Opaque rows replace the pixels
// below them; a band of one colour is a plain rectangle across the screen when the two copies
// cover it exactly once.
void Background::drawLayer(const Sprite& left, const Sprite& right, const LayerRows& rows,
                           const std::vector<bool>& hidden, const SavedBlender& blender)
{
    enum class Way
    {
        SKIP,
        BLEND,
        REPLACE,
        FILL,
    };
    if (nearHalfPixel(left) || nearHalfPixel(right))
    {
        blender.apply();
        al_draw_bitmap(left.m_image, left.m_position.x, left.m_position.y, 0);
        al_draw_bitmap(right.m_image, right.m_position.x, right.m_position.y, 0);
        return;
    }
    const bool fillable = coversScreen(left, right);
    const int height = static_cast<int>(rows.kinds.size());
    auto wayOf = [&](int y) {
        if (y < static_cast<int>(hidden.size()) && hidden[y])
        {
            return Way::SKIP;
        }
        switch (rows.kinds[y])
        {
        case RowKind::EMPTY:
            return Way::SKIP;
        case RowKind::SEE_THROUGH:
            return Way::BLEND;
        case RowKind::OPAQUE:
            return Way::REPLACE;
        case RowKind::ONE_COLOUR:
            break;
        }
        return fillable ? Way::FILL : Way::REPLACE;
    };
    auto sameBand = [&](int y, int first, Way way) {
        return wayOf(y) == way &&
               (way != Way::FILL || std::memcmp(&rows.colours[y], &rows.colours[first], sizeof(ALLEGRO_COLOR)) == 0);
    };

    int first = 0;
    while (first < height)
    {
        const Way way = wayOf(first);
        int end = first + 1;
        while (end < height && sameBand(end, first, way))
        {
            ++end;
        }
        if (way == Way::FILL)
        {
            replacePixels();
            al_draw_filled_rectangle(0, first, SCREEN_WIDTH, end, rows.colours[first]);
        }
        else if (way != Way::SKIP)
        {
            if (way == Way::REPLACE)
            {
                replacePixels();
            }
            else
            {
                blender.apply();
            }
            al_hold_bitmap_drawing(true);
            drawRows(left, first, end);
            drawRows(right, first, end);
            al_hold_bitmap_drawing(false);
        }
        first = end;
    }
}
