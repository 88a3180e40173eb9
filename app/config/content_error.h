// A content file that cannot be used: names the file, the field and the reason.
#pragma once

#include <stdexcept>
#include <string>

namespace Zorvan {

class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string field, std::string reason)
        : std::runtime_error(file + ": " + (field.empty() ? "" : field + ": ") + reason),
          file_(std::move(file)),
          field_(std::move(field)),
          reason_(std::move(reason)) {}

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string file_;
    std::string field_;
    std::string reason_;
};

}  // namespace Zorvan
