#pragma once

#include <array>
#include <csignal>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// The ten best distances, best first, kept in "highscores.txt" in the working directory. Several
// copies of the game may share the file: each write keeps the scores that other copies added to
// the file since this copy last read or wrote it, so no copy's score is lost.
class Highscores
{
public:
    static const int SIZE = 10;
    static int ordenedHighscores[SIZE];

    Highscores();
    ~Highscores();

    // Writes the table in memory, with the scores other copies have added to the file meanwhile,
    // under an exclusive lock on the file itself, waited for a second at most. The table is
    // replaced in one rename of a temporary file, so a crash mid-write never leaves it truncated.
    // Returns the system's reason when the file cannot be written; the old file is then left in
    // place and the table in memory as it was, for the next write.
    std::error_code writeFile();
    // Writes the file; a failure is told on standard error and the game goes on with the table
    // in memory, so the next write saves it. Returns whether the file was written.
    bool writeFileOrReport();
    // A write stops waiting for the lock as soon as `request` is set (by a signal handler).
    static void stopWaitingWhen(const volatile std::sig_atomic_t* request);
    void saveNewScore(int newScore);
    // Why the last write failed, in the screens' capitals; empty while the last write succeeded.
    std::string saveFailureLine() const;

private:
    using Table = std::array<int, SIZE>;

    std::ofstream ofileHS;
    std::ifstream ifileHS;
    // The file's table as this copy last read or wrote it: what the file holds beyond it now,
    // other copies put there.
    Table lastSeenInFile{};
    std::error_code lastWriteError;

    void readFile();
    std::error_code replaceFile(int lockedFile);
    std::error_code writeTemporaryFile(const Table& table);
    Table withScoresAddedElsewhere(const Table& fileNow) const;
};
