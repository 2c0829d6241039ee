#include "Background.h"

#include "GameContent.h"
#include "allegro.h"

#include <allegro5/allegro_primitives.h>

#include <algorithm>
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
// Empty gaps narrower than this inside a see-through row are drawn with the columns around them:
// a separate piece costs more than the few pixels it leaves out.
const int NARROWEST_SKIPPED_GAP = 16;
static_assert(NARROWEST_SKIPPED_GAP > 2, "a piece is drawn with a pixel to spare on either side");
// Copies closer than this to half a pixel are drawn whole, and pixel centres closer than this
// to the edge of a copy count as maybe covered, maybe not.
const float HALF_PIXEL_MARGIN = 1.0f / 256;
// See-through rows are drawn in bands this high, each band only where one of its rows is filled.
const int SEE_THROUGH_BAND_ROWS = 8;
// Opaque rows are drawn in blocks this high; columns of one colour across a block, when at least
// this wide, are plain rectangles, much cheaper to fill than picture to copy.
const int OPAQUE_BLOCK_ROWS = 16;
const int NARROWEST_FILLED_RUN = 128;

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

bool isEmptyPixel(const uint8_t* row, int x)
{
    static const uint8_t empty[BYTES_PER_PIXEL] = {};
    return std::memcmp(row + x * BYTES_PER_PIXEL, empty, BYTES_PER_PIXEL) == 0;
}

bool samePixel(const uint8_t* row, int x, const uint8_t* other, int otherX)
{
    return std::memcmp(row + x * BYTES_PER_PIXEL, other + otherX * BYTES_PER_PIXEL, BYTES_PER_PIXEL) == 0;
}

void appendRectangle(std::vector<ALLEGRO_VERTEX>& fills, float left, int top, float right, int bottom,
                     ALLEGRO_COLOR colour)
{
    if (right <= 0 || left >= SCREEN_WIDTH)
    {
        return;
    }
    const float corners[6][2] = {{left, static_cast<float>(top)},     {right, static_cast<float>(top)},
                                 {right, static_cast<float>(bottom)}, {left, static_cast<float>(top)},
                                 {right, static_cast<float>(bottom)}, {left, static_cast<float>(bottom)}};
    for (const auto& corner : corners)
    {
        ALLEGRO_VERTEX vertex = {};
        vertex.x = corner[0];
        vertex.y = corner[1];
        vertex.color = colour;
        fills.push_back(vertex);
    }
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

// With a copy on half a pixel, pixel centres fall on the borders between picture columns, and
// the renderer's rounding there can depend on how much of the copy it is asked to draw.
bool nearHalfPixel(float x)
{
    return std::fabs(x - std::floor(x) - 0.5f) < HALF_PIXEL_MARGIN;
}

bool drawsToMemory()
{
    return (al_get_bitmap_flags(al_get_target_bitmap()) & ALLEGRO_MEMORY_BITMAP) != 0;
}

// Parts of a layer are drawn as the whole copies clipped to the part's pixels: the renderer then
// picks every pixel's picture column exactly as for the whole copy, which a part of the
// picture drawn by itself does not promise for pixel centres on a column border.
class ClippedTo
{
public:
    ClippedTo(int x, int y, int width, int height)
    {
        al_get_clipping_rectangle(&previousX, &previousY, &previousWidth, &previousHeight);
        const int left = std::max(x, previousX);
        const int top = std::max(y, previousY);
        const int right = std::min(x + width, previousX + previousWidth);
        const int bottom = std::min(y + height, previousY + previousHeight);
        empty = right <= left || bottom <= top;
        al_set_clipping_rectangle(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }

    ~ClippedTo()
    {
        al_set_clipping_rectangle(previousX, previousY, previousWidth, previousHeight);
    }

    ClippedTo(const ClippedTo&) = delete;
    ClippedTo& operator=(const ClippedTo&) = delete;

    bool isEmpty() const
    {
        return empty;
    }

private:
    int previousX, previousY, previousWidth, previousHeight;
    bool empty;
};

// Each copy in a call of its own, as a sprite draws itself: held drawing computes the corners
// of the picture its own way, which can tip the rounding on half pixels.
void drawWhole(const Sprite& left, const Sprite& right)
{
    al_draw_bitmap(left.m_image, left.m_position.x, left.m_position.y, 0);
    al_draw_bitmap(right.m_image, right.m_position.x, right.m_position.y, 0);
}

// The pixels that show picture columns first .. end - 1 of a copy, with a pixel to spare on
// either side. The spare pixels show neighbouring columns, which are either empty or filled
// again in their own colour afterwards.
void drawPiece(const Sprite& copy, int first, int end, int top, int bottom)
{
    const int left = static_cast<int>(std::floor(copy.m_position.x + first)) - 1;
    const int right = static_cast<int>(std::ceil(copy.m_position.x + end)) + 1;
    const ClippedTo piece(left, top, right - left, bottom - top);
    if (!piece.isEmpty())
    {
        al_draw_bitmap(copy.m_image, copy.m_position.x, copy.m_position.y, 0);
    }
}
}

// The pictures are examined once here, so that every frame can leave out what cannot change a
// pixel: empty rows and the empty columns of see-through rows, rows hidden behind opaque rows of
// a nearer layer, the blending of opaque rows, and the picture itself wherever a row, or a wide
// run across a block of rows, is one colour.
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
// renderer, which places a picture copied without blending differently from a blended one: it
// gets every copy whole.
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
    rows.filled.resize(height);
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
            rows.filled[y] = filledColumnsOfRow(row, width);
            continue;
        }
        rows.kinds[y] = isOneColourRow(row, width) ? RowKind::ONE_COLOUR : RowKind::OPAQUE;
        rows.colours[y] = al_map_rgb(row[0], row[1], row[2]);
    }
    for (int block = 0; block < height; block += OPAQUE_BLOCK_ROWS)
    {
        std::vector<const uint8_t*> opaqueRows;
        for (int y = block; y < std::min(height, block + OPAQUE_BLOCK_ROWS); ++y)
        {
            if (rows.kinds[y] == RowKind::OPAQUE || rows.kinds[y] == RowKind::ONE_COLOUR)
            {
                opaqueRows.push_back(pixels.row(y));
            }
        }
        rows.runs.push_back(runsOfBlock(opaqueRows.data(), static_cast<int>(opaqueRows.size()), width));
    }
    return rows;
}

std::vector<Background::Run> Background::runsOfBlock(const uint8_t* const* rows, int count, int width)
{
    std::vector<Run> runs;
    auto sameDownTheBlock = [&](int x) {
        for (int i = 1; i < count; ++i)
        {
            if (!samePixel(rows[i], x, rows[0], x))
            {
                return false;
            }
        }
        return true;
    };
    int x = 0;
    while (count > 0 && x < width)
    {
        if (!sameDownTheBlock(x))
        {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < width && samePixel(rows[0], end, rows[0], x) && sameDownTheBlock(end))
        {
            ++end;
        }
        if (end - x >= NARROWEST_FILLED_RUN)
        {
            const uint8_t* pixel = rows[0] + x * BYTES_PER_PIXEL;
            runs.push_back(Run{Columns{x, end}, al_map_rgb(pixel[0], pixel[1], pixel[2])});
        }
        x = end;
    }
    return runs;
}

std::vector<Background::Columns> Background::filledColumnsOfRow(const uint8_t* row, int width)
{
    std::vector<Columns> filled;
    for (int x = 0; x < width; ++x)
    {
        if (isEmptyPixel(row, x))
        {
            continue;
        }
        if (!filled.empty() && x - filled.back().end < NARROWEST_SKIPPED_GAP)
        {
            filled.back().end = x + 1;
        }
        else
        {
            filled.push_back(Columns{x, x + 1});
        }
    }
    return filled;
}

// The copies move by float steps, so the second one drifts from the first one's right edge by
// a fraction of a pixel, leaving a sliver of a gap or an overlap. An overlap covers its pixels
// twice, which a row of one colour or a hiding row does not mind; a gap must hold no pixel centre.
bool Background::coversScreen(const Sprite& left, const Sprite& right)
{
    const float width = al_get_bitmap_width(left.m_image);
    const Sprite& first = left.m_position.x <= right.m_position.x ? left : right;
    const Sprite& second = &first == &left ? right : left;
    const float firstEnds = first.m_position.x + width;
    const float firstCentreAfter = std::ceil(firstEnds - HALF_PIXEL_MARGIN - 0.5f) + 0.5f;
    return firstCentreAfter >= second.m_position.x + HALF_PIXEL_MARGIN && first.m_position.x <= 0 &&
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

std::vector<Background::Columns> Background::filledColumns(const LayerRows& rows, int first, int end)
{
    std::vector<Columns> pieces;
    for (int y = first; y < end; ++y)
    {
        pieces.insert(pieces.end(), rows.filled[y].begin(), rows.filled[y].end());
    }
    std::sort(pieces.begin(), pieces.end(), [](Columns a, Columns b) { return a.first < b.first; });
    std::vector<Columns> merged;
    for (Columns piece : pieces)
    {
        if (!merged.empty() && piece.first - merged.back().end < NARROWEST_SKIPPED_GAP)
        {
            merged.back().end = std::max(merged.back().end, piece.end);
        }
        else
        {
            merged.push_back(piece);
        }
    }
    return merged;
}

// Only the filled columns of see-through rows are drawn: the empty ones add nothing.
void Background::drawSeeThroughRows(const Sprite& left, const Sprite& right, const LayerRows& rows, int first,
                                    int end)
{
    for (int band = first; band < end; band += SEE_THROUGH_BAND_ROWS)
    {
        const int bandEnd = std::min(end, band + SEE_THROUGH_BAND_ROWS);
        for (Columns columns : filledColumns(rows, band, bandEnd))
        {
            drawPiece(left, columns.first, columns.end, band, bandEnd);
            drawPiece(right, columns.first, columns.end, band, bandEnd);
        }
    }
}

Background::Way Background::wayOf(const LayerRows& rows, int y, const std::vector<bool>& hidden, bool fillable)
{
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
}

// Rows are drawn in bands of neighbours drawn the same way. Opaque rows replace the pixels
// below them; a band of one colour is a plain rectangle across the screen when the two copies
// leave no pixel of it uncovered.
void Background::drawLayer(const Sprite& left, const Sprite& right, const LayerRows& rows,
                           const std::vector<bool>& hidden, const SavedBlender& blender)
{
    if (nearHalfPixel(left.m_position.x) || nearHalfPixel(right.m_position.x))
    {
        blender.apply();
        drawWhole(left, right);
        return;
    }
    const bool fillable = coversScreen(left, right);
    const int height = static_cast<int>(rows.kinds.size());
    auto sameBand = [&](int y, int first, Way way) {
        return wayOf(rows, y, hidden, fillable) == way &&
               (way != Way::FILL || std::memcmp(&rows.colours[y], &rows.colours[first], sizeof(ALLEGRO_COLOR)) == 0);
    };
    std::vector<ALLEGRO_VERTEX> fills;
    int first = 0;
    while (first < height)
    {
        const Way way = wayOf(rows, first, hidden, fillable);
        int end = first + 1;
        while (end < height && sameBand(end, first, way))
        {
            ++end;
        }
        drawBand(left, right, rows, first, end, way, blender, fills);
        first = end;
    }
    // The rectangles cover rows and columns of their own, or pixels already drawn in their colour.
    if (!fills.empty())
    {
        replacePixels();
        al_draw_prim(fills.data(), nullptr, nullptr, 0, static_cast<int>(fills.size()), ALLEGRO_PRIM_TRIANGLE_LIST);
    }
}

void Background::drawBand(const Sprite& left, const Sprite& right, const LayerRows& rows, int first, int end, Way way,
                          const SavedBlender& blender, std::vector<ALLEGRO_VERTEX>& fills)
{
    switch (way)
    {
    case Way::SKIP:
        return;
    case Way::FILL:
        appendRectangle(fills, 0, first, SCREEN_WIDTH, end, rows.colours[first]);
        return;
    case Way::REPLACE:
        replacePixels();
        drawOpaqueRows(left, rows, first, end, fills);
        drawOpaqueRows(right, rows, first, end, fills);
        return;
    case Way::BLEND:
        blender.apply();
        drawSeeThroughRows(left, right, rows, first, end);
        return;
    }
}

// Wide runs of one colour become rectangles; the picture is copied only between them.
void Background::drawOpaqueRows(const Sprite& copy, const LayerRows& rows, int first, int end,
                                std::vector<ALLEGRO_VERTEX>& fills)
{
    const int width = al_get_bitmap_width(copy.m_image);
    for (int block = first - first % OPAQUE_BLOCK_ROWS; block < end; block += OPAQUE_BLOCK_ROWS)
    {
        const int top = std::max(first, block);
        const int bottom = std::min(end, block + OPAQUE_BLOCK_ROWS);
        int pictureFrom = 0;
        for (const Run& run : rows.runs[block / OPAQUE_BLOCK_ROWS])
        {
            if (pictureFrom < run.columns.first)
            {
                drawPiece(copy, pictureFrom, run.columns.first, top, bottom);
            }
            appendRectangle(fills, copy.m_position.x + run.columns.first, top, copy.m_position.x + run.columns.end,
                            bottom, run.colour);
            pictureFrom = run.columns.end;
        }
        if (pictureFrom < width)
        {
            drawPiece(copy, pictureFrom, width, top, bottom);
        }
    }
}
