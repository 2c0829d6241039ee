#include "Background.h"
#include "GameContent.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

namespace
{
class BackgroundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        Allegro::PLAYER_VELOCITY = -2.0f;
    }

    static void expectLayerAt(const Sprite& left, const Sprite& right, float leftX, const char* layer)
    {
        EXPECT_FLOAT_EQ(left.m_position.x, leftX) << layer;
        EXPECT_FLOAT_EQ(right.m_position.x, leftX + 1280) << layer;
        EXPECT_FLOAT_EQ(left.m_position.y, 0.0f) << layer;
        EXPECT_FLOAT_EQ(right.m_position.y, 0.0f) << layer;
    }
};

TEST_F(BackgroundTest, StartsWithEachLayerCoveringTheScreenAndTheOneBeyondIt)
{
    Background background;
    EXPECT_EQ(background.firstLayerL.m_image, GameContent::BMP_GAME_DUNES_LAYER);
    EXPECT_EQ(background.firstLayerR.m_image, GameContent::BMP_GAME_DUNES_LAYER);
    EXPECT_EQ(background.secondLayerL.m_image, GameContent::BMP_GAME_MOUNTAINS_LAYER);
    EXPECT_EQ(background.secondLayerR.m_image, GameContent::BMP_GAME_MOUNTAINS_LAYER);
    EXPECT_EQ(background.thirdLayerL.m_image, GameContent::BMP_GAME_SKY_LAYER);
    EXPECT_EQ(background.thirdLayerR.m_image, GameContent::BMP_GAME_SKY_LAYER);
    expectLayerAt(background.firstLayerL, background.firstLayerR, 0, "dunes");
    expectLayerAt(background.secondLayerL, background.secondLayerR, 0, "mountains");
    expectLayerAt(background.thirdLayerL, background.thirdLayerR, 0, "sky");
}

TEST_F(BackgroundTest, LayersScrollAtAQuarterAnEighthAndASixteenthOfTheWorldSpeed)
{
    struct Case
    {
        float worldSpeed;
        float dunes;
        float mountains;
        float sky;
    };
    const Case cases[] = {{-2.0f, -0.5f, -0.25f, -0.125f}, {-12.0f, -3.0f, -1.5f, -0.75f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        Background background;
        Allegro::PLAYER_VELOCITY = c.worldSpeed;
        background.update();
        SCOPED_TRACE(c.worldSpeed);
        expectLayerAt(background.firstLayerL, background.firstLayerR, c.dunes, "dunes");
        expectLayerAt(background.secondLayerL, background.secondLayerR, c.mountains, "mountains");
        expectLayerAt(background.thirdLayerL, background.thirdLayerR, c.sky, "sky");
    }
}

TEST_F(BackgroundTest, DunesWrapOnTick2561AtTheStartSpeedAndNotAtExactlyMinus1280)
{
    Background background;
    for (int tick = 1; tick <= 2560; ++tick)
    {
        background.update();
    }
    EXPECT_FLOAT_EQ(background.firstLayerL.m_position.x, -1280.0f);
    EXPECT_FLOAT_EQ(background.firstLayerR.m_position.x, 0.0f);

    background.update();
    EXPECT_FLOAT_EQ(background.firstLayerL.m_position.x, 1279.5f);
    EXPECT_FLOAT_EQ(background.firstLayerR.m_position.x, -0.5f);
    expectLayerAt(background.secondLayerL, background.secondLayerR, -640.25f, "mountains");
    expectLayerAt(background.thirdLayerL, background.thirdLayerR, -320.125f, "sky");
}

TEST_F(BackgroundTest, EveryCopyWrapsOnlyOnceStrictlyLeftOfMinus1280)
{
    Background background;
    Sprite* copies[] = {&background.firstLayerL, &background.firstLayerR, &background.secondLayerL,
                        &background.secondLayerR, &background.thirdLayerL, &background.thirdLayerR};
    const float before[] = {-1280.0f, -1280.25f, -1279.0f, -1283.0f, 0.0f, -1280.125f};
    const float after[] = {-1280.0f, 1279.75f, -1279.0f, 1277.0f, 0.0f, 1279.875f};
    for (int i = 0; i < 6; ++i)
    {
        copies[i]->m_position.x = before[i];
    }
    background.scroll();
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(copies[i]->m_position.x, after[i]) << "copy " << i << " from " << before[i];
    }
}
}
