// Checks shared by the content fuzz targets: the message of a refused file.
#pragma once

#include <cstdlib>
#include <string>

#include "app/config/content_error.h"

namespace fuzz {

// Every refusal names the file and gives a reason, on one line, so the player sees a
// usable message and nothing else.
inline void CheckRefusal(const Zorvan::ContentError& error, const std::string& file) {
    const std::string message = error.what();
    if (error.file() != file || error.reason().empty() || message.rfind(file + ": ", 0) != 0 ||
        message.find('\n') != std::string::npos) {
        std::abort();
    }
}

}  // namespace fuzz
