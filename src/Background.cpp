#include "Background.h"

#include "GameContent.h"
#include "allegro.h"

#include <allegro5/allegro_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A copy wholly beyond this x has left the screen and moves to the right of its partner.
const float WRAP_LIMIT = -SCREEN_WIDTH;
const float WRAP_DISTANCE = 2 * SCREEN_WIDTH;

// The renderer sets up each piece, in each 64-pixel tile it touches, at the cost of many flat
// pixels: rows are cut in bands (measured best of 4 to 32), and shorter stretches of one colour
// are drawn as picture (best of 4 to 64).
const int BAND_ROWS = 16;
const int MIN_FLAT_RUN = 16;

// Copies closer than this to half a pixel are drawn whole.
const float HALF_PIXEL_MARGIN = 1.0f / 256;

using Kind = Span::Kind;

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

// A band of rows of a picture.
Span::Picture bandOf(ALLEGRO_BITMAP* bitmap, int top, int rows)
{
    Span::Picture band{al_get_bitmap_width(bitmap), rows, {}};
    band.pixels.resize(static_cast<size_t>(band.width) * rows);
    const ALLEGRO_LOCKED_REGION* locked = al_lock_bitmap_region(bitmap, 0, top, band.width, rows,
                                                                ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < rows; ++y)
    {
        const char* row = static_cast<const char*>(locked->data) + static_cast<std::ptrdiff_t>(y) * locked->pitch;
        std::memcpy(&band.pixels[static_cast<size_t>(y) * band.width], row, band.width * sizeof(uint32_t));
    }
    al_unlock_bitmap(bitmap);
    return band;
}

// Read and cut a band at a time: the whole picture read at once would be held in three copies.
std::vector<std::vector<Span>> cutLayer(ALLEGRO_BITMAP* bitmap)
{
    const int height = al_get_bitmap_height(bitmap);
    std::vector<std::vector<Span>> bands;
    for (int top = 0; top < height; top += BAND_ROWS)
    {
        const int rows = std::min(BAND_ROWS, height - top);
        bands.push_back(Span::cut(bandOf(bitmap, top, rows), rows, MIN_FLAT_RUN).front());
    }
    return bands;
}

// With a copy on half a pixel, pixel centres fall on the borders between picture columns, and
// the renderer's rounding there depends on how much of the copy it is asked to draw.
bool nearHalfPixel(float x)
{
    return std::fabs(x - std::floor(x) - 0.5f) < HALF_PIXEL_MARGIN;
}

bool drawsToMemory()
{
    return (al_get_bitmap_flags(al_get_target_bitmap()) & ALLEGRO_MEMORY_BITMAP) != 0;
}

ALLEGRO_COLOR colourOf(uint32_t pixel)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &pixel, sizeof bytes);
    return al_map_rgba(bytes[0], bytes[1], bytes[2], bytes[3]);
}
}

Background::Background()
    : firstLayerL(layerCopy(GameContent::BMP_GAME_DUNES_LAYER, 0)),
      firstLayerR(layerCopy(GameContent::BMP_GAME_DUNES_LAYER, SCREEN_WIDTH)),
      secondLayerL(layerCopy(GameContent::BMP_GAME_MOUNTAINS_LAYER, 0)),
      secondLayerR(layerCopy(GameContent::BMP_GAME_MOUNTAINS_LAYER, SCREEN_WIDTH)),
      thirdLayerL(layerCopy(GameContent::BMP_GAME_SKY_LAYER, 0)),
      thirdLayerR(layerCopy(GameContent::BMP_GAME_SKY_LAYER, SCREEN_WIDTH)),
      layers{cutLayer(GameContent::BMP_GAME_DUNES_LAYER), cutLayer(GameContent::BMP_GAME_MOUNTAINS_LAYER),
             cutLayer(GameContent::BMP_GAME_SKY_LAYER)}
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

// Drawn whole, back to front, each copy covers the one before it, and of the two copies of a
// layer the right one the left one.
Background::Copies Background::frontToBack() const
{
    return {&firstLayerR, &firstLayerL, &secondLayerR, &secondLayerL, &thirdLayerR, &thirdLayerL};
}

// A bitmap in memory is drawn by another renderer, which places a picture copied without
// blending differently from a blended one: it gets every copy whole, as does a copy near half a
// pixel or off the top row.
void Background::draw()
{
    const Copies copies = frontToBack();
    const bool drawWhole = drawsToMemory() || std::any_of(copies.begin(), copies.end(), [](const Sprite* copy) {
                               return nearHalfPixel(copy->m_position.x) || copy->m_position.y != 0;
                           });
    if (drawWhole)
    {
        std::for_each(copies.rbegin(), copies.rend(), [](const Sprite* copy) {
            al_draw_bitmap(copy->m_image, Sprite::placed(copy->m_position.x), Sprite::placed(copy->m_position.y), 0);
        });
        return;
    }
    findPieces(copies);
    drawPieces(copies);
    // A software renderer shades a 64-pixel tile the slow way, for all that is drawn in it, once a
    // triangle (a snowflake) falls in it: sent on their own, the background's rectangles keep the
    // fast way.
    glFlush();
}

// The layer pictures are the screen's size, so the bands of all layers are the same rows.
void Background::findPieces(const Copies& copies)
{
    flats.clear();
    std::for_each(pictures.begin(), pictures.end(), [](RectangleBatch& batch) { batch.clear(); });
    std::for_each(seeThrough.begin(), seeThrough.end(), [](RectangleBatch& batch) { batch.clear(); });
    const size_t bands = std::min({layers[0].size(), layers[1].size(), layers[2].size()});
    for (size_t band = 0; band < bands; ++band)
    {
        const int top = static_cast<int>(band) * BAND_ROWS;
        const Rows rows{top, std::min(top + BAND_ROWS, SCREEN_HEIGHT)};
        uncovered.assign(1, Columns{0, SCREEN_WIDTH});
        for (int copy = 0; copy < COPIES && !uncovered.empty(); ++copy)
        {
            claim(copy, Sprite::wholePixel(copies[copy]->m_position.x), layers[copy / 2][band], rows);
        }
    }
}

// Adds a piece for each part of the copy's runs, placed at x, that no nearer copy has drawn; the
// opaque parts are no longer uncovered.
void Background::claim(int copy, int x, const std::vector<Span>& runs, Rows rows)
{
    auto run = runs.begin();
    stillUncovered.clear();
    for (auto [left, right] : uncovered)
    {
        while (left < right)
        {
            for (; run != runs.end() && run->right + x <= left; ++run)
            {
            }
            if (run == runs.end() || run->left + x >= right)
            {
                break;
            }
            const int from = std::max(left, run->left + x), to = std::min(right, run->right + x);
            keepUncovered(left, from);
            if (run->kind != Kind::FLAT && run->kind != Kind::PICTURE)
            {
                keepUncovered(from, to);
            }
            addPiece(copy, x, *run, Columns{from, to}, rows);
            left = to;
        }
        keepUncovered(left, right);
    }
    std::swap(uncovered, stillUncovered);
}

void Background::keepUncovered(int left, int right)
{
    if (left >= right)
    {
        return;
    }
    if (!stillUncovered.empty() && stillUncovered.back().second == left)
    {
        stillUncovered.back().second = right;
        return;
    }
    stillUncovered.emplace_back(left, right);
}

// A picture or see-through piece shows its copy's picture from the column under its left edge on.
void Background::addPiece(int copy, int x, const Span& run, Columns columns, Rows rows)
{
    const auto [left, right] = columns;
    const auto [top, bottom] = rows;
    if (run.kind == Kind::EMPTY)
    {
        return;
    }
    if (run.kind == Kind::FLAT)
    {
        flats.addFlat(left, top, right, bottom, colourOf(run.colour));
        return;
    }
    RectangleBatch& batch = run.kind == Kind::PICTURE ? pictures[copy / 2] : seeThrough[copy];
    batch.addPicture(left, top, right, bottom, left - x);
}

// Opaque pieces replace what lies below them, so blending them would only cost time; they do
// not overlap, so their order does not matter. See-through pieces go on top, back to front,
// with the caller's blending.
void Background::drawPieces(const Copies& copies)
{
    int blender[6];
    al_get_separate_blender(&blender[0], &blender[1], &blender[2], &blender[3], &blender[4], &blender[5]);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    flats.draw(nullptr);
    // The pieces' vertices are white, so each texel is the colour as it stands: the renderer's
    // shader for a plain copy costs less per pixel than one multiplying texel and colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (int layer = 0; layer < LAYERS; ++layer)
    {
        pictures[layer].draw(copies[2 * layer]->m_image);
    }
    al_set_separate_blender(blender[0], blender[1], blender[2], blender[3], blender[4], blender[5]);
    for (int copy = COPIES - 1; copy >= 0; --copy)
    {
        seeThrough[copy].draw(copies[copy]->m_image);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
