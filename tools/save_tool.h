// zorvan-save: the maintainers' tool for the saved-game file.
//
//   zorvan-save dump FILE    print the stored text, byte for byte
//   zorvan-save write FILE   store standard input (UTF-8, possibly empty) as the text,
//                            keeping the previous file as FILE.bak as the game does
//   zorvan-save check FILE   require the text to be a readable saved game; print "ok"
//
// Exit codes: 0 success, 1 unreadable or invalid input (one line
// "zorvan-save: FILE: reason" on the error stream), 2 usage errors.
// The logic lives here so tests can run the tool in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Zorvan::Tools {

// `args` are the command-line arguments after the program name.
int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace Zorvan::Tools
