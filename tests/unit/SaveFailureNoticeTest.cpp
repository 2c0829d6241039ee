// The line the game-over and high-score screens show while the last score write failed.

#include "Game.h"
#include "GameOverScreen.h"
#include "HighscoreScreen.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
const uint32_t WHITE = 0xffffffff;
const uint32_t BLACK = 0xff000000;

struct Foot
{
    int white = 0;
    int black = 0;
};

class SaveFailureNoticeTest : public ::testing::Test
{
protected:
    TestAllegro::ScratchDir scratch;
    ALLEGRO_BITMAP* window = nullptr;
    GameOverScreen gameOverScreen;
    HighscoreScreen highscoreScreen;

    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        window = TestAllegro::bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        ASSERT_FALSE(Game::highscores.writeFile());
    }

    // The white and black pixels of the window's lowest two lines of text after a draw.
    Foot footAfter(const std::function<void()>& draw)
    {
        al_set_target_bitmap(window);
        al_clear_to_color(al_map_rgb(200, 220, 240));
        draw();
        const std::vector<uint32_t> shown = TestAllegro::pixels(window);
        const int lh = al_get_font_line_height(Allegro::fontGameOver);
        Foot foot;
        for (std::size_t i = static_cast<std::size_t>(SCREEN_HEIGHT - 2 * lh) * SCREEN_WIDTH; i < shown.size(); ++i)
        {
            foot.white += shown[i] == WHITE;
            foot.black += shown[i] == BLACK;
        }
        return foot;
    }

    // The game-over screen is black throughout; over the high-score picture the line needs a
    // black strip to be read.
    void expectForBothScreens(bool shown)
    {
        const Foot overFoot = footAfter([this] { gameOverScreen.draw(); });
        EXPECT_EQ(overFoot.white > 0, shown) << "game-over screen";
        const Foot tableFoot = footAfter([this] { highscoreScreen.draw(); });
        EXPECT_EQ(tableFoot.white > 0, shown) << "high-score screen";
        EXPECT_EQ(tableFoot.black > 0, shown) << "high-score screen";
    }
};

TEST_F(SaveFailureNoticeTest, ShownWhileTheLastWriteFailedAndGoneOnceOneSucceeds)
{
    expectForBothScreens(false);

    std::filesystem::remove("highscores.txt");
    std::filesystem::create_directory("highscores.txt");
    ASSERT_TRUE(Game::highscores.writeFile());
    expectForBothScreens(true);

    std::filesystem::remove("highscores.txt");
    ASSERT_FALSE(Game::highscores.writeFile());
    expectForBothScreens(false);
}
}
