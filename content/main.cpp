#include "content/game_runner.h"

int main(int argc, char** argv) {
    return Zorvan::Content::RunGame(std::vector<std::string>(argv + 1, argv + argc));
}
