#include "Highscores.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace
{
using Table = std::array<int, Highscores::SIZE>;

void writeScoreFile(const std::string& content)
{
    std::ofstream("highscores.txt", std::ios::binary) << content;
}

std::string readScoreFile()
{
    std::ifstream file("highscores.txt", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

Table currentTable()
{
    Table table;
    std::copy(std::begin(Highscores::ordenedHighscores), std::end(Highscores::ordenedHighscores), table.begin());
    return table;
}

void setTable(const Table& table)
{
    std::copy(table.begin(), table.end(), std::begin(Highscores::ordenedHighscores));
}

struct LoadCase
{
    const char* name;
    const char* content;
    Table expected;
};

void PrintTo(const LoadCase& loadCase, std::ostream* out)
{
    *out << loadCase.name;
}

class HighscoresLoad : public ::testing::TestWithParam<LoadCase>
{
protected:
    TestAllegro::ScratchDir scratch;
};

TEST_P(HighscoresLoad, ReadsUpToTenNumbersAndStopsAtTheFirstFailedOne)
{
    writeScoreFile(GetParam().content);
    Highscores highscores;
    EXPECT_EQ(currentTable(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HighscoresLoad,
    ::testing::Values(
        LoadCase{"Empty", "", {}},
        LoadCase{"TwoOnALineThenOne", "300 200\n100\n", {300, 200, 100}},
        LoadCase{"CarriageReturnsAndTabs", "7\r\n6\t5\r\n", {7, 6, 5}},
        LoadCase{"WordFirst", "best 100\n", {}},
        LoadCase{"WordInTheMiddle", "9 8 x 7\n", {9, 8}},
        LoadCase{"NumberWithTrailingLetters", "12abc 5\n", {12}},
        LoadCase{"Fraction", "12.5 4\n", {12}},
        LoadCase{"Negative", "-5 3\n", {-5, 3}},
        LoadCase{"TooLargeForAnInt", "42 99999999999 5\n", {42}},
        LoadCase{"TwelveNumbers", "12 11 10 9 8 7 6 5 4 3 2 1\n", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
        LoadCase{"UnsortedIsKeptAsItIs", "5 9 1\n", {5, 9, 1}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(HighscoresLoadFile, MissingFileGivesTenZeros)
{
    TestAllegro::ScratchDir scratch;
    setTable({1, 2, 3});
    Highscores highscores;
    EXPECT_EQ(currentTable(), Table{});
}

struct InsertCase
{
    const char* name;
    Table before;
    int newScore;
    Table after;
};

void PrintTo(const InsertCase& insertCase, std::ostream* out)
{
    *out << insertCase.name;
}

class HighscoresInsert : public ::testing::TestWithParam<InsertCase>
{
};

TEST_P(HighscoresInsert, KeepsTheTableInOrderAndDropsTheLast)
{
    TestAllegro::ScratchDir scratch;
    Highscores highscores;
    setTable(GetParam().before);
    highscores.saveNewScore(GetParam().newScore);
    EXPECT_EQ(currentTable(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, HighscoresInsert,
    ::testing::Values(
        InsertCase{"FirstRunOnEmptyTable", {}, 57, {57}},
        InsertCase{"ZeroOnEmptyTableChangesNothing", {}, 0, {}},
        InsertCase{"EqualScoreGoesBelowTheOlderOnes", {100, 50, 50}, 50, {100, 50, 50, 50}},
        InsertCase{"BestScoreTakesSlotZero",
                   {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 11, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
        InsertCase{"EqualToTheLastOfAFullTableChangesNothing",
                   {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        InsertCase{"UnsortedTable", {5, 9, 1}, 7, {7, 9, 5, 1}}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

class HighscoresWrite : public ::testing::Test
{
protected:
    TestAllegro::ScratchDir scratch;
};

TEST_F(HighscoresWrite, WritesTenLinesAndReadsThemBack)
{
    Highscores highscores;
    setTable({512, 300, -4});
    ASSERT_EQ(highscores.writeFile(), std::error_code());
    EXPECT_EQ(readScoreFile(), "512\n300\n-4\n0\n0\n0\n0\n0\n0\n0\n");
    EXPECT_FALSE(std::filesystem::exists("highscores.txt.tmp"));

    setTable({});
    Highscores reloaded;
    EXPECT_EQ(currentTable(), (Table{512, 300, -4}));
}

TEST_F(HighscoresWrite, TwelveNumbersBecomeTenLines)
{
    writeScoreFile("12 11 10 9 8 7 6 5 4 3 2 1");
    Highscores highscores;
    ASSERT_EQ(highscores.writeFile(), std::error_code());
    EXPECT_EQ(readScoreFile(), "12\n11\n10\n9\n8\n7\n6\n5\n4\n3\n");
}

TEST_F(HighscoresWrite, ATemporaryFileThatCannotBeMadeLeavesTheOldTable)
{
    writeScoreFile("5\n4\n");
    std::filesystem::create_directory("highscores.txt.tmp");
    Highscores highscores;
    highscores.saveNewScore(9);
    EXPECT_EQ(highscores.writeFile(), std::errc::is_a_directory);
    EXPECT_EQ(readScoreFile(), "5\n4\n");
}

// Ways a working folder can refuse the file, even to root.
struct FailureCase
{
    const char* name;
    void (*spoil)();
    std::errc reason;
};

void PrintTo(const FailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

class HighscoresWriteFailure : public HighscoresWrite, public ::testing::WithParamInterface<FailureCase>
{
protected:
    // Gives the folder back, empty.
    void mend()
    {
        std::filesystem::create_directories(scratch.path());
        std::filesystem::current_path(scratch.path());
        std::filesystem::remove_all("highscores.txt.tmp");
        std::filesystem::remove_all("highscores.txt");
    }
};

// The table is kept in memory after a failure, so the next write holds the scores of both runs.
TEST_P(HighscoresWriteFailure, IsReportedWithTheSystemsReasonAndMendedByTheNextWrite)
{
    Highscores highscores;
    highscores.saveNewScore(70);
    GetParam().spoil();
    EXPECT_EQ(highscores.writeFile(), GetParam().reason);
    EXPECT_FALSE(std::filesystem::is_regular_file("highscores.txt.tmp"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(highscores.writeFileOrReport());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "icerunner: could not save high scores to highscores.txt: " +
                  std::make_error_code(GetParam().reason).message() + "\n");

    mend();
    highscores.saveNewScore(90);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(highscores.writeFileOrReport());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readScoreFile(), "90\n70\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, HighscoresWriteFailure,
    ::testing::Values(
        FailureCase{"TemporaryNameIsAFolder", [] { std::filesystem::create_directory("highscores.txt.tmp"); },
                    std::errc::is_a_directory},
        FailureCase{"TableNameIsAFolder", [] { std::filesystem::create_directory("highscores.txt"); },
                    std::errc::is_a_directory},
        FailureCase{"WorkingFolderIsGone", [] { std::filesystem::remove_all(std::filesystem::current_path()); },
                    std::errc::no_such_file_or_directory}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });
}
