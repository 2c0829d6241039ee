/*
 * Runs the score table against real files in a scratch folder: a test prepares a file or the table
 * in memory, saves scores, writes, and compares the bytes and slots that result. The table is a
 * static array that constructing a Highscores fills from the file, so a test sets the table after
 * that construction, or spoils it before to prove that the loading replaced it. Tests that act as
 * several game copies in one process swap each copy's table in and out of the array around its
 * actions, while the last test forks real processes instead. Most suites pair a case struct, which
 * PrintTo names in failures, with a fixture and a list of cases.
 */
#include "Highscores.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Table = std::array<int, Highscores::SIZE>;

void writeScoreFile(const std::string& content)
{
    // The unnamed stream is closed at the end of this statement, so the content is in the file
    // before a Highscores is constructed. Binary mode keeps "\r\n" in a case exactly as written.
    std::ofstream("highscores.txt", std::ios::binary) << content;
}

std::string readScoreFile()
{
    // A missing file gives an empty string, just as an empty file does, so a test that must tell
    // them apart looks at folderContents() too.
    std::ifstream file("highscores.txt", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// The file as the game writes the table.
std::string fileOf(const Table& table)
{
    std::string file;
    // Empty slots are zeros and get their line as well: fileOf({12}) is "12\n" followed by nine
    // times "0\n".
    for (int score : table)
    {
        file += std::to_string(score) + "\n";
    }
    return file;
}

// Returns a copy, so what a test holds does not change when a later load or insert writes to the
// static array.
Table currentTable()
{
    Table table;
    std::copy(std::begin(Highscores::ordenedHighscores), std::end(Highscores::ordenedHighscores), table.begin());
    return table;
}

// Changes the memory only; the file keeps its content until the next write.
void setTable(const Table& table)
{
    std::copy(table.begin(), table.end(), std::begin(Highscores::ordenedHighscores));
}

// A set, because directory_iterator gives the entries in no fixed order and the tests compare
// whole listings.
std::set<std::string> folderContents()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
    {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Temporary files, not the folders a test puts in their way.
int temporaryFilesLeft()
{
    int left = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
    {
        // The bool adds 0 or 1. Only the part from the last dot counts as the extension, so a name
        // such as "highscores.txt.4242.tmp" is included.
        left += entry.is_regular_file() && entry.path().extension() == ".tmp";
    }
    return left;
}

std::string inCapitals(std::string text)
{
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

struct LoadCase
{
    const char* name;
    const char* content;
    // Slots a case leaves out are zero: {300, 200, 100} stands for those three and seven zeros.
    Table expected;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const LoadCase& loadCase, std::ostream* out)
{
    *out << loadCase.name;
}

class HighscoresLoad : public ::testing::TestWithParam<LoadCase>
{
protected:
    // As a fixture member the folder exists before the test body starts and outlives the
    // Highscores objects made in it.
    TestAllegro::ScratchDir scratch;
};

TEST_P(HighscoresLoad, ReadsUpToTenNumbersAndStopsAtTheFirstFailedOne)
{
    // The file has to be complete before the next line, since it is the constructor that reads it.
    writeScoreFile(GetParam().content);
    Highscores highscores;
    EXPECT_EQ(currentTable(), GetParam().expected);
}

// A number ends at the first character that cannot belong to it: "12.5 4" gives 12, the next read
// meets ".5" and fails, and the 4 is not reached. For 99999999999 stream extraction would store
// the largest int while failing, so that case also checks that the slot after 42 stays 0.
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
    // Values other than zero, since a constructor that left the table alone could otherwise pass
    // on zeros already there.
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
    // Set after the construction, which finds no file here and would overwrite the table with
    // zeros.
    setTable(GetParam().before);
    highscores.saveNewScore(GetParam().newScore);
    EXPECT_EQ(currentTable(), GetParam().after);
}

// In the unsorted case the 7 takes slot 0 from the 5, the 5 passes the larger 9 and takes slot 2
// from the 1, and the 1 takes the zero after it. A displaced score is thus compared again with
// each later slot; moving everything down by one would give 7, 5, 9, 1 instead.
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
    // Ten numbers, nine of them negative, so the table is full without a zero: 512 goes on top,
    // the others move down one line and -12 drops out.
    writeScoreFile("300\n-4\n-5\n-6\n-7\n-8\n-9\n-10\n-11\n-12\n");
    Highscores highscores;
    highscores.saveNewScore(512);
    ASSERT_EQ(highscores.writeFile(), std::error_code());
    EXPECT_EQ(readScoreFile(), "512\n300\n-4\n-5\n-6\n-7\n-8\n-9\n-10\n-11\n");
    // The table must be the only file left, with no temporary or lock file beside it.
    EXPECT_EQ(folderContents(), std::set<std::string>{"highscores.txt"});

    // Clears the shared table so that the values checked below can only come from the file.
    setTable({});
    Highscores reloaded;
    EXPECT_EQ(currentTable(), (Table{512, 300, -4, -5, -6, -7, -8, -9, -10, -11}));
}

TEST_F(HighscoresWrite, TwelveNumbersBecomeTenLines)
{
    writeScoreFile("12 11 10 9 8 7 6 5 4 3 2 1");
    Highscores highscores;
    // No score was saved in between: the write puts down the table as loaded, so the 2 and the 1
    // that did not fit are gone from this file.
    ASSERT_EQ(highscores.writeFile(), std::error_code());
    EXPECT_EQ(readScoreFile(), "12\n11\n10\n9\n8\n7\n6\n5\n4\n3\n");
}

// A full disk, as a limit on the size of the files this process writes.
TEST_F(HighscoresWrite, ATemporaryFileThatCannotBeFilledLeavesTheOldTable)
{
    writeScoreFile("5\n4\n");
    Highscores highscores;
    highscores.saveNewScore(9);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    // Four bytes are too few for ten lines, which need at least twenty. The hard limit stays as it
    // is, because an ordinary process could not raise it again afterwards.
    const rlimit tiny{4, limit.rlim_max};
    // By default SIGXFSZ ends the process; with the signal ignored the write fails with an error
    // code that can be checked.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const std::error_code error = highscores.writeFile();
    // The limit holds for the whole process, so it is lifted before the expectations, whose output
    // may itself go to a file.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(readScoreFile(), "5\n4\n");
    EXPECT_EQ(folderContents(), std::set<std::string>{"highscores.txt"});
}

// Ways a working folder can refuse the file, even to root.
struct FailureCase
{
    const char* name;
    // A plain function pointer is enough, as the lambdas in the cases capture nothing; they act on
    // the current folder.
    void (*spoil)();
    std::errc reason;
};

void PrintTo(const FailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

// Takes WithParamInterface rather than TestWithParam because HighscoresWrite already derives from
// Test, and a second Test base would make the class ambiguous.
class HighscoresWriteFailure : public HighscoresWrite, public ::testing::WithParamInterface<FailureCase>
{
protected:
    // Gives the folder back, empty.
    void mend()
    {
        // The folder has to exist before it can be entered. Entering it again is needed even
        // though its path is the same: a process whose folder was removed stays in the removed
        // one. Both remove_all calls accept a name that is not there, so one mend() serves all the
        // cases.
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
    // Spoiled only after the construction, so that the loading is not affected and the table holds
    // the 70 alone.
    GetParam().spoil();
    const std::string reason = std::make_error_code(GetParam().reason).message();
    // Comparing with std::errc goes by meaning, so a code of the system category matches as well
    // as a generic one.
    EXPECT_EQ(highscores.writeFile(), GetParam().reason);
    EXPECT_EQ(temporaryFilesLeft(), 0);
    ::testing::internal::CaptureStderr();
    // The obstacle is still in place, so this second attempt fails for the same reason, now
    // through the call that prints it.
    EXPECT_FALSE(highscores.writeFileOrReport());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "icerunner: could not save high scores to highscores.txt: " + reason + "\n");
    EXPECT_EQ(highscores.saveFailureLine(), "COULD NOT SAVE THE SCORES: " + inCapitals(reason));

    mend();
    highscores.saveNewScore(90);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(highscores.writeFileOrReport());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The 70 appears once although two writes of it had failed before.
    EXPECT_EQ(readScoreFile(), "90\n70\n0\n0\n0\n0\n0\n0\n0\n0\n");
    // The successful write clears the line that the failure had set.
    EXPECT_EQ(highscores.saveFailureLine(), "");
}

// Linux lets a process remove its own working folder; opening a relative name for writing there
// then fails as "no such file or directory".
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

// Files a copy killed mid-write left, and those of earlier versions, go at the next write; other
// files stay.
TEST_F(HighscoresWrite, RemovesWhatEarlierWritesLeftBesideTheTable)
{
    // The first three names have to go and the last two have to stay. "highscores.txt.notes.tmp"
    // differs from a removed name only in having a word where that one has digits, and "notes.tmp"
    // does not start with the table's name.
    for (const char* name : {"highscores.txt.tmp", "highscores.txt.4242.tmp", "highscores.txt.lock",
                             "highscores.txt.notes.tmp", "notes.tmp"})
    {
        std::ofstream(name) << "7\n";
    }
    // Read-only on purpose: deleting a file takes write permission on its folder, not on the file,
    // so this one must go too.
    std::filesystem::permissions("highscores.txt.lock", std::filesystem::perms::owner_read);
    Highscores highscores;
    highscores.saveNewScore(12);
    ASSERT_EQ(highscores.writeFile(), std::error_code());
    EXPECT_EQ(folderContents(), (std::set<std::string>{"highscores.txt", "highscores.txt.notes.tmp", "notes.tmp"}));
    EXPECT_EQ(readScoreFile(), fileOf({12}));
}

// Another copy stopped while it held the lock: the write gives up instead of freezing the game,
// and the next one, once the lock is free, saves the score.
TEST_F(HighscoresWrite, ALockHeldElsewhereFailsTheWriteForAWhile)
{
    Highscores highscores;
    highscores.saveNewScore(33);
    // O_CREAT leaves an empty file here, as nothing has been written yet; that is why the table
    // read after the failed write is an empty string.
    const int holder = open("highscores.txt", O_RDONLY | O_CREAT, 0666);
    ASSERT_GE(holder, 0);
    // A flock belongs to the opened file rather than to the process, so this descriptor blocks a
    // lock taken through another open() in the same process and no second process is needed.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_EQ(highscores.writeFile(), std::errc::resource_unavailable_try_again);
    EXPECT_EQ(highscores.saveFailureLine(), "COULD NOT SAVE THE SCORES: RESOURCE TEMPORARILY UNAVAILABLE");
    EXPECT_EQ(readScoreFile(), "");
    // Closing the only descriptor of that opening releases the lock, and the score still in memory
    // reaches the file with the next write.
    close(holder);
    EXPECT_EQ(highscores.writeFile(), std::error_code());
    EXPECT_EQ(readScoreFile(), fileOf({33}));
}

struct UnreadCase
{
    const char* name;
    // Null means that no file is made at all, which is a different case from an empty file.
    const char* content;
    bool keptAside;
};

void PrintTo(const UnreadCase& unreadCase, std::ostream* out)
{
    *out << unreadCase.name;
}

class HighscoresUnreadFile : public HighscoresWrite, public ::testing::WithParamInterface<UnreadCase>
{
};

// The reading stops at the first thing that is not a number; what the player wrote after it is
// kept aside before the first write replaces the file, and said once.
TEST_P(HighscoresUnreadFile, IsKeptAsideBeforeTheFirstWrite)
{
    if (GetParam().content != nullptr)
    {
        writeScoreFile(GetParam().content);
    }
    Highscores highscores;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(highscores.writeFile(), std::error_code());
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (GetParam().keptAside)
    {
        std::ifstream copy("highscores.txt.bak", std::ios::binary);
        std::stringstream kept;
        kept << copy.rdbuf();
        // The copy must equal the original byte for byte, including the part that was read as
        // scores.
        EXPECT_EQ(kept.str(), GetParam().content);
        EXPECT_EQ(said, "icerunner: highscores.txt held more than ten scores or text that is not a score; "
                        "it is kept as highscores.txt.bak\n");
    }
    else
    {
        EXPECT_EQ(said, "");
        // A file that was read whole leaves no copy behind.
        EXPECT_EQ(folderContents(), std::set<std::string>{"highscores.txt"});
    }
    ::testing::internal::CaptureStderr();
    // By now the file is one the game wrote, so a second write has nothing to keep aside and must
    // print nothing.
    highscores.saveNewScore(1);
    ASSERT_EQ(highscores.writeFile(), std::error_code());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the file as written is read whole";
}

// Whitespace after the last number counts as read, while in "9 8.5" the ".5" left over after the 8
// does not. The byte order mark stands in a literal of its own because a hex escape takes every
// hex digit that follows, and would swallow the 9.
INSTANTIATE_TEST_SUITE_P(
    Files, HighscoresUnreadFile,
    ::testing::Values(
        UnreadCase{"NoFile", nullptr, false},
        UnreadCase{"TenNumbersAndBlankLines", "9\n8\n7\n6\n5\n4\n3\n2\n1\n0\n\n \t\r\n", false},
        UnreadCase{"FewerNumbersWithoutALineEnd", "9 8", false},
        UnreadCase{"WordInTheMiddle", "9 8 x 7\n", true},
        UnreadCase{"FractionLast", "9 8.5", true},
        UnreadCase{"NumberTooLarge", "9 99999999999\n", true},
        UnreadCase{"ByteOrderMark", "\xEF\xBB\xBF" "9\n8\n", true},
        UnreadCase{"TwelveNumbers", "12 11 10 9 8 7 6 5 4 3 2 1\n", true}),
    [](const ::testing::TestParamInfo<UnreadCase>& info) { return std::string(info.param.name); });

// A copy of the game in the shared folder. The table in memory is a process's own, so each copy
// keeps its own and puts it in place while it acts.
class Copy
{
public:
    void start()
    {
        highscores = std::make_unique<Highscores>();
        // The constructor has just filled the shared array from the file; this takes it over as
        // the copy's own table.
        table = currentTable();
    }

    // As the runner's death records and saves a run.
    void endRun(int distance)
    {
        act([this, distance] {
            highscores->saveNewScore(distance);
            EXPECT_EQ(highscores->writeFile(), std::error_code());
        });
    }

    // Writes with no new score. In "sA sB eA44 eB21 qA qB" the 44 is already in the file when A
    // quits, and must still be there only once.
    void quit()
    {
        act([this] { EXPECT_EQ(highscores->writeFile(), std::error_code()); });
    }

    // As a caller that sets the table in memory itself.
    void replaceTable(const Table& replacement)
    {
        // Reaches the shared array only with the copy's next action, and the file with the write
        // in that action.
        table = replacement;
    }

private:
    // Null until start(), so a step list has to start a copy before it ends a run or quits with
    // it.
    std::unique_ptr<Highscores> highscores;
    Table table{};

    template <typename Action>
    void act(Action action)
    {
        // Another copy may have used the shared array since this one last acted, so its table goes
        // in first. It is taken back afterwards because the action may have changed it.
        setTable(table);
        action();
        table = currentTable();
    }
};

Table tableFromList(const std::string& list)
{
    Table table{};
    std::istringstream scores(list);
    std::string score;
    // An empty list fails the first getline and leaves ten zeros. The slot check stops an eleventh
    // number from being stored past the end.
    for (int slot = 0; std::getline(scores, score, ',') && slot < Highscores::SIZE; ++slot)
    {
        table[slot] = std::stoi(score);
    }
    return table;
}

// "sA" starts copy A, "eA44" ends one of its runs at 44 m, "qA" quits it, "tA300,200" sets its
// table in memory to 300, 200 and eight zeros ("tA" empties it). Returns the distances run.
std::vector<int> play(const char* steps)
{
    std::map<char, Copy> copies;
    std::vector<int> distances;
    std::istringstream words(steps);
    std::string step;
    while (words >> step)
    {
        // The letter is the key: the first step that names a copy creates it in the map, and later
        // steps find the same one.
        Copy& copy = copies[step[1]];
        switch (step[0])
        {
        case 's':
            copy.start();
            break;
        case 'e':
            // Everything after the two letters is the distance, so "eA44" gives 44; stoi throws if
            // no number is there.
            distances.push_back(std::stoi(step.substr(2)));
            copy.endRun(distances.back());
            break;
        case 't':
            copy.replaceTable(tableFromList(step.substr(2)));
            break;
        default:
            copy.quit();
        }
    }
    return distances;
}

struct OrderCase
{
    const char* name;
    const char* steps;
};

void PrintTo(const OrderCase& orderCase, std::ostream* out)
{
    *out << orderCase.name << ": " << orderCase.steps;
}

class HighscoresCopies : public ::testing::TestWithParam<OrderCase>
{
protected:
    TestAllegro::ScratchDir scratch;
};

// Every run of either copy is in the file at the end, however the runs and quits interleave.
TEST_P(HighscoresCopies, KeepEveryRunOfBothCopies)
{
    std::vector<int> distances = play(GetParam().steps);
    std::sort(distances.begin(), distances.end(), std::greater<int>());
    // Pads with zeros or cuts off the lowest runs. In "MoreRunsThanTheTableHolds" thirteen runs
    // become 60, 50 and 11 down to 4.
    distances.resize(Highscores::SIZE);
    Table best;
    std::copy(distances.begin(), distances.end(), best.begin());
    EXPECT_EQ(readScoreFile(), fileOf(best));
}

// With equal runs the file must hold 30 three times, so scores of the same value cannot be merged
// into one, although the writes at quitting must not add any run again.
INSTANTIATE_TEST_SUITE_P(
    Orders, HighscoresCopies,
    ::testing::Values(
        OrderCase{"BothRunThenQuitInTurn", "sA sB eA44 eB21 qA qB"},
        OrderCase{"TheFirstToStartQuitsLast", "sB sA eA44 eB21 qA qB"},
        OrderCase{"RunsInTheOtherOrder", "sA sB eB21 eA44 qB qA"},
        OrderCase{"OneQuitsBeforeTheOtherRuns", "sA sB eA44 qA eB21 qB"},
        OrderCase{"OneEndsBeforeTheOtherStarts", "sA eA44 qA sB eB21 qB"},
        OrderCase{"TheOtherStartsBetweenRuns", "sA eA44 sB eB21 eA30 qB qA"},
        OrderCase{"AQuitterWithoutRuns", "sA sB eB21 eB25 qA qB"},
        OrderCase{"EqualRunsOfBothCopies", "sA sB eA30 eB30 eA30 qB qA"},
        OrderCase{"MoreRunsThanTheTableHolds",
                  "sA sB eA1 eA2 eA3 eA4 eA5 eB50 eA6 eA7 eA8 eA9 eA10 eA11 eB60 qB qA"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

struct TableInMemoryCase
{
    const char* name;
    const char* fileBefore;
    const char* steps;
    Table written;
};

void PrintTo(const TableInMemoryCase& tableCase, std::ostream* out)
{
    *out << tableCase.name << ": " << tableCase.steps;
}

class HighscoresTableInMemory : public ::testing::TestWithParam<TableInMemoryCase>
{
protected:
    TestAllegro::ScratchDir scratch;
};

// What a copy alone writes is its table in memory, whatever it did to it; scores another copy
// added to the file meanwhile join it.
TEST_P(HighscoresTableInMemory, IsWhatGetsWritten)
{
    // Written before the steps, so that a copy started by them loads it.
    writeScoreFile(GetParam().fileBefore);
    play(GetParam().steps);
    EXPECT_EQ(readScoreFile(), fileOf(GetParam().written));
}

// In the last case A has loaded the 70 and then replaced its table, so the 70 does not come back,
// though B keeps it in the file. B's 50 came after A's start and is unknown to A, so it joins 300
// and 200.
INSTANTIATE_TEST_SUITE_P(
    Changes, HighscoresTableInMemory,
    ::testing::Values(
        TableInMemoryCase{"SetOverAnEmptyFileThenARun", "", "sA tA300,200,100 eA250", {300, 250, 200, 100}},
        TableInMemoryCase{"LoweredBelowWhatTheFileHolds", "90\n80\n", "sA tA5 qA", {5}},
        TableInMemoryCase{"EmptiedBetweenTwoWrites", "", "sA eA40 tA qA", {}},
        TableInMemoryCase{"SetWhileAnotherCopyRuns", "70\n", "sA sB tA300,200 eB50 qA", {300, 200, 50}}),
    [](const ::testing::TestParamInfo<TableInMemoryCase>& info) { return std::string(info.param.name); });

// Two copies quitting at the same moment, over and over: real processes, let go together, each
// with a run the other has not seen. The file is always whole and holds every run.
TEST(HighscoresCopiesAtOnce, NeitherLosesTheOthersScoreNorLeavesAPartFile)
{
    // One folder for all the rounds, so the file collects the scores of each round on top of the
    // earlier ones.
    TestAllegro::ScratchDir scratch;
    const int rounds = 40;
    const int copies = 2;
    for (int round = 1; round <= rounds; ++round)
    {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int copy = 0; copy < copies; ++copy)
        {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                // A read reports the end of a pipe only once every write end is closed. A child
                // that kept its own inherited end open would wait for itself forever.
                close(go[1]);
                Highscores highscores;
                highscores.saveNewScore(round * copies + copy);
                char nothing;
                // Returns when the test closes its end: both copies write at once.
                (void)!read(go[0], &nothing, 1);
                // _exit leaves at once: the child neither goes on with the rest of the test nor
                // flushes output buffers inherited from the parent. The exit code carries the
                // result of the write.
                _exit(highscores.writeFile() ? 1 : 0);
            }
            children.push_back(child);
        }
        close(go[0]);
        // Closing the last write end releases both children. Closing both ends also keeps
        // descriptors from piling up over the rounds.
        close(go[1]);
        for (pid_t child : children)
        {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        std::string expected;
        for (int slot = 0; slot < Highscores::SIZE; ++slot)
        {
            // Round r adds the distances 2r and 2r + 1, so the file counts down from 2r + 1 and
            // stops at 2, the first distance run. After round 3 that is 7, 6, 5, 4, 3, 2 and four
            // zeros.
            const int distance = round * copies + copies - 1 - slot;
            expected += std::to_string(distance >= copies ? distance : 0) + "\n";
        }
        // Ends the test at the first wrong round, since a lost score would also spoil the rounds
        // after it.
        ASSERT_EQ(readScoreFile(), expected) << "round " << round;
    }
}
}
