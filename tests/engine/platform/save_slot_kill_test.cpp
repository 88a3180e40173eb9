// Kills a process that is saving, at random moments, and checks that what is on
// disk afterwards is always a state the process had finished writing.
#include "engine/platform/atomic_file.h"
#include "engine/platform/nrbf_string.h"
#include "engine/platform/save_slot.h"
#include "tests/engine/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <string>

namespace engine {
namespace {

using engine::testing::TempFolder;

std::optional<long> ParseState(std::string_view text) {
    long n = 0;
    char tail = 0;
    if (std::sscanf(std::string(text).c_str(), "{\"n\":%ld%c", &n, &tail) == 2 && tail == '}') {
        return n;
    }
    return std::nullopt;
}

// The child: continues from the saved state, then saves n+1, n+2, ... forever,
// acknowledging each state on `ackFd` once Save() has returned.
[[noreturn]] void RunSaver(const std::filesystem::path& mainPath, int ackFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        SaveSlot slot(mainPath);
        const SaveLoadResult loaded =
            slot.Load([](std::string_view text) { return ParseState(text) ? "" : "not a state"; });
        long n = loaded.text ? *ParseState(*loaded.text) : 0;
        for (;;) {
            ++n;
            slot.Save("{\"n\":" + std::to_string(n) + "}");
            if (::write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
                ::_exit(4);
            }
        }
    } catch (...) {
        ::_exit(3);
    }
}

// The state a file holds, or nullopt when it does not exist; a file that exists
// but does not decode fails the test.
std::optional<long> StateIn(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = ReadFileIfExists(path);
    if (!bytes) {
        return std::nullopt;
    }
    const nrbf::NrbfDecodeResult decoded = nrbf::DecodeString(*bytes);
    EXPECT_TRUE(decoded.ok()) << path << ": " << decoded.error;
    const std::optional<long> state = decoded.ok() ? ParseState(*decoded.text) : std::nullopt;
    EXPECT_TRUE(!decoded.ok() || state) << path << " holds " << *decoded.text;
    return state ? state : std::optional<long>(-1);
}

TEST(SaveSlotKill, EveryKillLeavesACompletelyWrittenState) {
    TempFolder folder;
    const std::filesystem::path mainPath = folder / "product.sav";
    std::mt19937 rng(314159);
    std::uniform_int_distribution<long> delayMicros(0, 2000);

    long onDisk = 0;  // no file yet: the child starts from state 0
    int killsAfterCommitBeforeAck = 0;
    int roundsThatSaved = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int ack[2];
        ASSERT_EQ(::pipe(ack), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ack[0]);
            RunSaver(mainPath, ack[1]);
        }
        ::close(ack[1]);
        // However slow the machine, the kill lands while the saver is saving: after
        // its first acknowledged save of this round, at a random moment of the next.
        long firstAck = 0;
        ASSERT_EQ(::read(ack[0], &firstAck, sizeof firstAck), static_cast<ssize_t>(sizeof firstAck));
        const long delay = delayMicros(rng);
        const timespec pause{0, delay * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with status " << WEXITSTATUS(status);

        EXPECT_EQ(firstAck, onDisk + 1) << "the saver continues from the state on disk";
        long lastAck = firstAck;
        long value = 0;
        while (::read(ack[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            EXPECT_EQ(value, lastAck + 1) << "acknowledged states must follow the saved one";
            lastAck = value;
        }
        ::close(ack[0]);

        const std::optional<long> mainState = StateIn(mainPath);
        const std::optional<long> backupState = StateIn(folder / "product.sav.bak");
        const std::optional<long> state = mainState ? mainState : backupState;
        ASSERT_TRUE(state) << "an acknowledged save left no file";
        ASSERT_TRUE(*state == lastAck || *state == lastAck + 1)
            << "disk holds " << *state << " after acknowledgement " << lastAck;
        if (backupState) {
            EXPECT_LE(*backupState, *state);
        }
        killsAfterCommitBeforeAck += *state == lastAck + 1;
        roundsThatSaved += *state > onDisk;
        onDisk = *state;
    }
    EXPECT_EQ(roundsThatSaved, 200) << "every round acknowledged a save before its kill";
    std::printf(
        "%d of 200 kills hit a saver after at least one commit; %d right after a commit, before its "
        "acknowledgement; %ld states saved\n",
        roundsThatSaved, killsAfterCommitBeforeAck, onDisk);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << "a save was found unreadable: " << entry.path();
    }
}

}  // namespace
}  // namespace engine
