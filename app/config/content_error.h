// A content file that cannot be used: names the file, the field and the reason.
//
// Field names and values quoted in a message come from the file itself, so control
// characters in them are written as escapes: a message is always one printable line.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace Zorvan {

class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string field, std::string reason)
        : std::runtime_error(Message(file, field, reason)),
          file_(std::move(file)),
          field_(std::move(field)),
          reason_(std::move(reason)) {}

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

    // `text` with each control character written as an escape ("\n", "\x01").
    static std::string Printable(const std::string& text) {
        std::string out;
        out.reserve(text.size());
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (byte < 0x20 || byte == 0x7f) {
                char escape[5];
                std::snprintf(escape, sizeof(escape), "\\x%02x", byte);
                out += escape;
            } else {
                out += c;
            }
        }
        return out;
    }

  private:
    static std::string Message(const std::string& file, const std::string& field, const std::string& reason) {
        return Printable(file) + ": " + (field.empty() ? "" : Printable(field) + ": ") + Printable(reason);
    }

    std::string file_;
    std::string field_;
    std::string reason_;
};

}  // namespace Zorvan
