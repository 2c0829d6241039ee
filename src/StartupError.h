#pragma once

#include <stdexcept>
#include <string>

// A start-up step that failed; main prints the message and exits with a failure status.
class StartupError : public std::runtime_error
{
public:
    explicit StartupError(const std::string& message);
};
