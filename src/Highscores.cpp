#include "Highscores.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

int Highscores::ordenedHighscores[Highscores::SIZE];

namespace
{
const char* const FILE_NAME = "highscores.txt";
// Written first and renamed over the table, so the table is never seen half-written. Only the
// copy holding the lock writes it, so one name serves every copy.
const char* const TEMPORARY_FILE_NAME = "highscores.txt.tmp";
// What a file held before the first write replaced it, when the reading stopped short of its end.
const char* const UNREAD_FILE_COPY_NAME = "highscores.txt.bak";
// Earlier versions locked this file and named their temporary files after their process.
const char* const OLD_LOCK_FILE_NAME = "highscores.txt.lock";
const std::string OLD_TEMPORARY_PREFIX = std::string(FILE_NAME) + ".";
const std::string OLD_TEMPORARY_SUFFIX = ".tmp";
// Read and write for everyone the umask lets through, as for any file a program makes.
const mode_t FILE_MODE = 0666;
// A copy stopped while it held the lock must not freeze this one: after this long the write fails
// and the next one tries again.
const std::chrono::milliseconds LOCK_WAIT(1000);
const std::chrono::milliseconds LOCK_RETRY(10);
// Set when the player asks the game to stop, which must not wait behind another copy's lock.
const volatile std::sig_atomic_t* stopRequest = nullptr;
const char* const BLANKS = " \t\n\v\f\r";

// Below the last score at least as good; the score carried out of the last slot is dropped.
template <typename Slots>
void insertScore(Slots& slots, int score)
{
    int carried = score;
    for (int& slot : slots)
    {
        if (slot < carried)
        {
            std::swap(slot, carried);
        }
    }
}

struct ParsedTable
{
    std::array<int, Highscores::SIZE> table{};
    // False when the reading stopped before the last character that is not blank.
    bool wholeFileRead = true;
};

// Up to ten numbers; a failed extraction (a word, the end of the file, a number too large for an
// int) ends the reading and leaves that slot and all later ones at 0.
ParsedTable parseTable(const std::string& content)
{
    ParsedTable parsed;
    std::istringstream stream(content);
    std::string::size_type readUpTo = 0;
    for (int& slot : parsed.table)
    {
        if (!(stream >> slot))
        {
            slot = 0;
            break;
        }
        readUpTo = stream.eof() ? content.size() : static_cast<std::string::size_type>(stream.tellg());
    }
    parsed.wholeFileRead = content.find_first_not_of(BLANKS, readUpTo) == std::string::npos;
    return parsed;
}

// The reason the last system call gave; a stream can fail without one.
std::error_code systemReason()
{
    return std::error_code(errno != 0 ? errno : EIO, std::system_category());
}

std::error_code readWhole(int descriptor, std::string& content)
{
    char buffer[4096];
    ssize_t count;
    while ((count = read(descriptor, buffer, sizeof buffer)) != 0)
    {
        if (count < 0 && errno != EINTR)
        {
            return systemReason();
        }
        content.append(buffer, static_cast<size_t>(std::max<ssize_t>(count, 0)));
    }
    return std::error_code();
}

bool waitForLock(int descriptor, std::chrono::steady_clock::time_point deadline)
{
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno != EWOULDBLOCK && errno != EINTR)
        {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline || (stopRequest != nullptr && *stopRequest))
        {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(LOCK_RETRY);
    }
    return true;
}

// A copy that replaced the table while this one waited has left the lock on a file that no longer
// bears the name.
bool stillNamed(int descriptor)
{
    struct stat locked, named;
    return fstat(descriptor, &locked) == 0 && stat(FILE_NAME, &named) == 0 && locked.st_dev == named.st_dev &&
           locked.st_ino == named.st_ino;
}

// Returns the table file's descriptor, locked, or -1 with the reason; closing it releases the lock.
int lockTableFile(std::error_code& error)
{
    const auto deadline = std::chrono::steady_clock::now() + LOCK_WAIT;
    while (true)
    {
        const int descriptor = open(FILE_NAME, O_RDONLY | O_CREAT | O_CLOEXEC, FILE_MODE);
        if (descriptor < 0)
        {
            error = systemReason();
            return -1;
        }
        if (!waitForLock(descriptor, deadline))
        {
            error = systemReason();
            close(descriptor);
            return -1;
        }
        if (stillNamed(descriptor))
        {
            return descriptor;
        }
        close(descriptor);
    }
}

bool isOldTemporaryFileName(const std::string& name)
{
    const auto digitsEnd = name.size() - std::min(name.size(), OLD_TEMPORARY_SUFFIX.size());
    if (name.size() <= OLD_TEMPORARY_PREFIX.size() + OLD_TEMPORARY_SUFFIX.size() ||
        name.compare(0, OLD_TEMPORARY_PREFIX.size(), OLD_TEMPORARY_PREFIX) != 0 ||
        name.compare(digitsEnd, OLD_TEMPORARY_SUFFIX.size(), OLD_TEMPORARY_SUFFIX) != 0)
    {
        return false;
    }
    return std::all_of(name.begin() + OLD_TEMPORARY_PREFIX.size(), name.begin() + digitsEnd,
                       [](unsigned char c) { return std::isdigit(c); });
}

// No other copy writes while the lock is held, so a temporary file found then was left by a copy
// killed mid-write. unlink, not remove: a folder of such a name is not ours to delete.
void removeLeftovers()
{
    unlink(TEMPORARY_FILE_NAME);
    unlink(OLD_LOCK_FILE_NAME);
    DIR* folder = opendir(".");
    // A folder that may be written but not listed keeps what it holds of earlier versions.
    if (folder == nullptr)
    {
        return;
    }
    while (const dirent* entry = readdir(folder))
    {
        if (isOldTemporaryFileName(entry->d_name))
        {
            unlink(entry->d_name);
        }
    }
    closedir(folder);
}

// Opens the file or folder again only to sync it, so that the rename that follows never shows a
// short file and outlives a power cut.
std::error_code flushToDisk(const char* path, int flags)
{
    const int descriptor = open(path, flags | O_CLOEXEC);
    if (descriptor < 0)
    {
        return systemReason();
    }
    std::error_code error;
    if (fsync(descriptor) != 0)
    {
        error = systemReason();
    }
    close(descriptor);
    return error;
}

// The table has been replaced by then, so a folder that cannot be synced is only told of. A file
// system that cannot sync a folder answers EINVAL; the rename is then as safe as it gets.
void flushFolderToDiskOrReport()
{
    const std::error_code error = flushToDisk(".", O_RDONLY | O_DIRECTORY);
    if (error && error != std::errc::invalid_argument)
    {
        std::fprintf(stderr, "icerunner: could not sync the folder of %s: %s\n", FILE_NAME, error.message().c_str());
    }
}

// The player may have written in the file what the reading rule passes over; the first write
// would lose it, so it is kept under a name of its own.
std::error_code keepCopyOfUnreadFile(const std::string& content)
{
    errno = 0;
    std::ofstream copy(UNREAD_FILE_COPY_NAME, std::ios::binary | std::ios::trunc);
    copy << content;
    copy.close();
    if (copy.fail())
    {
        return systemReason();
    }
    std::fprintf(stderr, "icerunner: %s held more than ten scores or text that is not a score; it is kept as %s\n",
                 FILE_NAME, UNREAD_FILE_COPY_NAME);
    return flushToDisk(UNREAD_FILE_COPY_NAME, O_RDONLY);
}
}

Highscores::Highscores()
{
    // A table that cannot be read starts empty; the first write reports why.
    readFile();
}

Highscores::~Highscores()
{
    if (ofileHS.is_open())
    {
        ofileHS.close();
    }
    if (ifileHS.is_open())
    {
        ifileHS.close();
    }
}

// A missing file is an empty table.
void Highscores::readFile()
{
    std::ostringstream content;
    ifileHS.open(FILE_NAME, std::ios::binary);
    if (ifileHS.is_open())
    {
        content << ifileHS.rdbuf();
    }
    ifileHS.close();
    ifileHS.clear();
    lastSeenInFile = parseTable(content.str()).table;
    std::copy(lastSeenInFile.begin(), lastSeenInFile.end(), std::begin(ordenedHighscores));
}

void Highscores::stopWaitingWhen(const volatile std::sig_atomic_t* request)
{
    stopRequest = request;
}

std::error_code Highscores::writeFile()
{
    const int lockedFile = lockTableFile(lastWriteError);
    if (lockedFile >= 0)
    {
        lastWriteError = replaceFile(lockedFile);
        close(lockedFile);
    }
    return lastWriteError;
}

std::error_code Highscores::replaceFile(int lockedFile)
{
    std::string content;
    std::error_code error = readWhole(lockedFile, content);
    if (error)
    {
        return error;
    }
    removeLeftovers();
    const ParsedTable fileNow = parseTable(content);
    if (!fileNow.wholeFileRead && (error = keepCopyOfUnreadFile(content)))
    {
        return error;
    }
    const Table table = withScoresAddedElsewhere(fileNow.table);
    error = writeTemporaryFile(table);
    if (!error)
    {
        error = flushToDisk(TEMPORARY_FILE_NAME, O_RDONLY);
    }
    if (!error && std::rename(TEMPORARY_FILE_NAME, FILE_NAME) != 0)
    {
        error = systemReason();
    }
    if (error)
    {
        unlink(TEMPORARY_FILE_NAME);
        return error;
    }
    std::copy(table.begin(), table.end(), std::begin(ordenedHighscores));
    lastSeenInFile = table;
    flushFolderToDiskOrReport();
    return std::error_code();
}

// The table in memory and every score of the file that this copy did not see there last,
// counted as a multiset, so equal scores of two copies both stay.
Highscores::Table Highscores::withScoresAddedElsewhere(const Table& fileNow) const
{
    Table table;
    std::copy(std::begin(ordenedHighscores), std::end(ordenedHighscores), table.begin());
    std::vector<int> seen(lastSeenInFile.begin(), lastSeenInFile.end());
    for (int score : fileNow)
    {
        const auto match = std::find(seen.begin(), seen.end(), score);
        if (match != seen.end())
        {
            seen.erase(match);
        }
        else
        {
            insertScore(table, score);
        }
    }
    return table;
}

std::error_code Highscores::writeTemporaryFile(const Table& table)
{
    errno = 0;
    ofileHS.open(TEMPORARY_FILE_NAME, std::ios::out | std::ios::trunc);
    for (int score : table)
    {
        ofileHS << score << std::endl;
    }
    ofileHS.close();
    const std::error_code error = ofileHS.fail() ? systemReason() : std::error_code();
    ofileHS.clear();
    return error;
}

bool Highscores::writeFileOrReport()
{
    const std::error_code error = writeFile();
    if (error)
    {
        std::fprintf(stderr, "icerunner: could not save high scores to %s: %s\n", FILE_NAME, error.message().c_str());
    }
    return !error;
}

void Highscores::saveNewScore(int newScore)
{
    insertScore(ordenedHighscores, newScore);
}

std::string Highscores::saveFailureLine() const
{
    if (!lastWriteError)
    {
        return "";
    }
    std::string line = "COULD NOT SAVE THE SCORES: " + lastWriteError.message();
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return line;
}
