/*
 * Hands the arguments after the program name to RunLevelTool and exits with its result.
 */
#include "tools/level_tool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Zorvan::Tools::RunLevelTool(args, std::cout, std::cerr);
}
