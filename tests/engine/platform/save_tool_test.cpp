/*
 * Drives the save tool's dump, write and check commands against temporary folders and compares
 * exit codes, messages and the bytes left on disk. SaveTool runs a command inside the test
 * process, with string streams in place of the standard ones, and returns the outcome as a
 * ToolRun. In these tests exit code 0 means success, 1 a refused file or input, and 2 a wrong
 * command line. Two of the tests first write twice, so that the main file and its .bak hold
 * different texts and a later change to either one shows.
 */
#include "tools/save_tool.h"

#include "engine/platform/folder_lock.h"
#include "engine/platform/nrbf_string.h"
#include "tests/engine/platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace Zorvan::Tools {
namespace {

using engine::testing::ReadRaw;
using engine::testing::TempFolder;
using engine::testing::WriteRaw;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::string_literals;

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

ToolRun SaveTool(std::vector<std::string> args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunSaveTool(args, in, out, err);
    return {code, out.str(), err.str()};
}

// Covers no command, a missing or empty file name, an unknown command and an argument too many.
// These put the usage on the error stream, while --help puts it on standard output.
TEST(SaveTool, UsageErrorsExitTwoWithTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"dump"}, {"frob", "x"}, {"dump", "a", "b"}, {"write", ""}, {"--help", "x"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ToolRun run = SaveTool(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr("usage: zorvan-save dump FILE"));
        EXPECT_TRUE(run.out.empty());
    }
    const ToolRun help = SaveTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, StartsWith("usage:"));
}

TEST(SaveTool, WriteThenDumpGivesBackTheSameBytes) {
    TempFolder folder;
    const std::string file = (folder / "product.sav").string();
    const std::vector<std::string> texts = {
        "{}",
        "{\"playerName\":\"Zo\xC3\xAB\"}\n",
        "{\"playerName\":\"" + std::string(200, 'x') + "\"}",
        [] {  // 2 MiB of two- and three-byte characters
            std::string big = "{\"playerName\":\"";
            // Growing to 2 << 20 bytes, which equals 1 << 21, forces the four-byte length prefix
            // computed below.
            while (big.size() < (2u << 20)) {
                big += "\xC3\xA9\xE2\x82\xAC";
            }
            return big + "\"}";
        }(),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const ToolRun written = SaveTool({"write", file}, text);
        ASSERT_EQ(written.exitCode, 0) << written.err;
        EXPECT_TRUE(written.out.empty() && written.err.empty());
        // The length takes seven bits per prefix byte, so the prefix grows at 2^7, 2^14 and 2^21
        // bytes. The 200 x's with 17 bytes of JSON around them make 217, which needs two.
        const std::size_t prefix = text.size() < (1u << 7)    ? 1
                                   : text.size() < (1u << 14) ? 2
                                   : text.size() < (1u << 21) ? 3
                                                              : 4;
        EXPECT_EQ(ReadRaw(file).size(), engine::nrbf::kFramingBytes + prefix + text.size());

        const ToolRun dump = SaveTool({"dump", file});
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        EXPECT_EQ(dump.out, text);
    }
    SaveTool({"write", file}, "{}");
    // Spelling out the bytes catches a mistake that the encoder and decoder share, which a round
    // trip would miss. The s suffix keeps the zero bytes; a plain C string would end at the first
    // one.
    EXPECT_EQ(ReadRaw(file),
              "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"
              "\x06\x01\x00\x00\x00\x02{}\x0B"s);
    EXPECT_FALSE(std::filesystem::exists(folder / "product.sav.tmp"));
}

TEST(SaveTool, WriteKeepsThePreviousFileAsTheBackupAndLeavesAHeldFolderAlone) {
    TempFolder folder;
    const std::string file = (folder / "product.sav").string();
    ASSERT_EQ(SaveTool({"write", file}, "{\"n\":1}").exitCode, 0);
    // The first write has nothing to back up; this one turns {"n":1} into the .bak file.
    ASSERT_EQ(SaveTool({"write", file}, "{\"n\":2}").exitCode, 0);
    EXPECT_EQ(ReadRaw(file + ".bak"), engine::nrbf::EncodeString("{\"n\":1}"));
    EXPECT_EQ(ReadRaw(file), engine::nrbf::EncodeString("{\"n\":2}"));

    // Replaces {"n":2} without going through the tool. The next write must set these bytes aside
    // and leave {"n":1} in .bak.
    WriteRaw(file, "damaged");
    const ToolRun damaged = SaveTool({"write", file}, "{\"n\":3}");
    EXPECT_EQ(damaged.exitCode, 0);
    EXPECT_THAT(damaged.err, HasSubstr("moved aside as product.sav.corrupt-"));
    EXPECT_EQ(ReadRaw(file + ".bak"), engine::nrbf::EncodeString("{\"n\":1}"))
        << "a damaged file is no backup";

    // Held until the test ends. The tool runs in this same process, so the test relies on the lock
    // being refused to a second holder even here.
    const std::optional<engine::FolderLock> game = engine::FolderLock::TryAcquire(folder.path());
    ASSERT_TRUE(game);
    const ToolRun held = SaveTool({"write", file}, "{\"n\":4}");
    EXPECT_EQ(held.exitCode, 1);
    EXPECT_THAT(held.err, HasSubstr("a running game holds this folder"));
    EXPECT_EQ(ReadRaw(file), engine::nrbf::EncodeString("{\"n\":3}"));
}

// A text the game would set aside, or no text at all, never replaces a file: two
// bad writes in a row must not turn into a bad backup and a lost save.
TEST(SaveTool, WriteRefusesWhatCheckRejectsAndKeepsTheGoodFiles) {
    TempFolder folder;
    const std::string file = (folder / "product.sav").string();
    ASSERT_EQ(SaveTool({"write", file}, "{\"softCurrency\":1}").exitCode, 0);
    ASSERT_EQ(SaveTool({"write", file}, "{\"softCurrency\":2}").exitCode, 0);
    // Pairs an input with part of its expected message. In "not json" the n could begin null, so
    // the error falls on the second byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", "standard input is empty"},
        {"not json", "no saved game: text is not JSON: malformed JSON at byte 2"},
        {"[1]", "no saved game: text is a JSON array, not an object"},
        {"{\"softCurrency\":-1}", "no saved game: field softCurrency: out of range"},
    };
    // A tool that moved files before checking the text would have pushed out both good saves by
    // the second round.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [text, reason] : cases) {
            SCOPED_TRACE(text);
            const ToolRun run = SaveTool({"write", file}, text);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_THAT(run.err, HasSubstr(reason));
            EXPECT_THAT(run.err, HasSubstr("(nothing was written)"));
        }
    }
    EXPECT_EQ(ReadRaw(file), engine::nrbf::EncodeString("{\"softCurrency\":2}"));
    EXPECT_EQ(ReadRaw(file + ".bak"), engine::nrbf::EncodeString("{\"softCurrency\":1}"));
}

// Only a regular file, or a missing one in a real folder, is replaced; through a link
// the file it names is written and the link stays.
TEST(SaveTool, WriteReplacesOnlyRegularFiles) {
    TempFolder folder;
    // Nothing opens the other end of this FIFO, so a tool that opened it in the ordinary blocking
    // way would hang the test.
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "dir");
    std::filesystem::create_symlink(fifo, folder / "to-fifo");
    std::filesystem::create_symlink(folder / "nothing", folder / "dangling");
    // The input "{}" is valid, so these refusals come from the path alone. The last two fail on
    // the parent: one folder is missing, the other is the FIFO used as a folder.
    const std::pair<std::string, std::string> refused[] = {
        {fifo, "is not a regular file"},
        {(folder / "to-fifo").string(), "is a link to something that is not a regular file"},
        {(folder / "dangling").string(), "is a link to nothing"},
        {(folder / "dir").string(), "is not a regular file"},
        {(folder / "missing/product.sav").string(), "the folder " + (folder / "missing").string()},
        {(folder / "fifo/product.sav").string(), "Not a directory"},
    };
    for (const auto& [path, reason] : refused) {
        SCOPED_TRACE(path);
        const ToolRun run = SaveTool({"write", path}, "{}");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(reason));
    }
    struct stat info {};
    // lstat does not follow links, so this would notice a file or a link that had taken the FIFO's
    // place.
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is still there";
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "to-fifo"));
    EXPECT_FALSE(std::filesystem::exists(folder / "fifo.bak"));

    // The link and its target sit in different folders, which shows that the new text and the
    // backup both land beside the real file.
    const std::filesystem::path real = folder / "dir/product.sav";
    WriteRaw(real, engine::nrbf::EncodeString("{\"softCurrency\":1}"));
    std::filesystem::create_symlink(real, folder / "link.sav");
    ASSERT_EQ(SaveTool({"write", (folder / "link.sav").string()}, "{\"softCurrency\":2}").exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.sav"));
    EXPECT_EQ(ReadRaw(real), engine::nrbf::EncodeString("{\"softCurrency\":2}"));
    EXPECT_EQ(ReadRaw(real.string() + ".bak"), engine::nrbf::EncodeString("{\"softCurrency\":1}"));
}

TEST(SaveTool, WriteRefusesInputThatIsNotUtf8) {
    TempFolder folder;
    const std::string file = (folder / "product.sav").string();
    // ED A0 80 would encode the surrogate U+D800, which UTF-8 forbids. The position counts from
    // zero: six ASCII bytes come first, so the bad sequence starts at byte 6.
    const ToolRun run = SaveTool({"write", file}, "{\"a\":\"\xED\xA0\x80\"}");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "zorvan-save: " + file + ": standard input is not valid UTF-8 at byte 6\n");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SaveTool, CheckAcceptsOnlyAJsonObject) {
    TempFolder folder;
    // Writes the bytes unchecked, so that check can be given files the write command would refuse.
    const auto file = [&](const char* name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        WriteRaw(path, bytes);
        return path;
    };
    const std::string good = file("good.sav", engine::nrbf::EncodeString("{\"softCurrency\":12}"));
    const ToolRun ok = SaveTool({"check", good});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, "ok\n");
    EXPECT_TRUE(ok.err.empty());

    struct Case {
        std::string path;
        std::string reason;
    };
    // In cut.sav the text is 19 bytes and 23 bytes of framing and length precede it, so cutting at
    // 30 leaves 7. claims.sav announces 7F, or 127, bytes but carries only {} and an end byte.
    // root.sav has record type 0C where a string has 06, and in utf8.sav the 28 after C3 is no
    // continuation byte. listed.sav holds 2^64 - 1, more than a signed 64-bit integer can take.
    const std::vector<Case> cases = {
        {file("array.sav", engine::nrbf::EncodeString("[1]")), "text is a JSON array, not an object"},
        {file("text.sav", engine::nrbf::EncodeString("hello")), "text is not JSON: malformed JSON at byte 1"},
        {file("bad.sav", "\x00garbage"s), "truncated stream"},
        {file("empty.sav", ""), "empty file"},
        {file(
             "random.sav",
             "\x93\x11\xfe\x7a\x00\x42\x99\x01\xc4\x5d\x00\x00\x10\x8b\xee\x03\x21\x07\x6f\x00\x01\x02\x03\x04"s),
         "not a serialisation stream (first record type 0x93, expected 0x00)"},
        {file("cut.sav", engine::nrbf::EncodeString("{\"softCurrency\":12}").substr(0, 30)),
         "claims 19 bytes but only 7 remain"},
        {file(
             "claims.sav",
             "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00\x7F{}\x0B"s),
         "claims 127 bytes"},
        {file(
             "root.sav",
             "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x0C\x01\x00\x00\x00\x02{}\x0B"s),
         "not a string"},
        {file(
             "utf8.sav",
             "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00\x02\xC3\x28\x0B"s),
         "not valid UTF-8"},
        {file("kind.sav", engine::nrbf::EncodeString("{\"softCurrency\":-3}")),
         "field softCurrency: out of range"},
        {file("huge.sav", engine::nrbf::EncodeString("{\"softCurrency\":1e999}")),
         "field softCurrency: number out of range"},
        {file("listed.sav",
              engine::nrbf::EncodeString(
                  "{\"unlockableContentDataList\":[{\"unlockedContentList\":[18446744073709551615]}]}")),
         "unlockedContentList: out of range"},
        {[&] {
             // Runs while the list is being built. It needs EXPECT_EQ because a failing ASSERT_EQ
             // returns no value, which does not compile in a lambda that returns a string.
             const std::string fifo = (folder / "fifo.sav").string();
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             return fifo;
         }(),
         "not a regular file"},
        {(folder / "absent.sav").string(), "no such file"},
        {folder.path().string(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ToolRun run = SaveTool({"check", c.path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.empty());
        // A failure is a single line that starts with the tool and the path; the reason may stand
        // anywhere after that.
        EXPECT_THAT(run.err, StartsWith("zorvan-save: " + c.path + ": "));
        EXPECT_THAT(run.err, HasSubstr(c.reason));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // dump prints any decodable text, JSON or not, and fails like check on a bad file.
    EXPECT_EQ(SaveTool({"dump", cases[1].path}).out, "hello");
    // The indexes rely on text.sav and bad.sav staying second and third in the list, so add new
    // cases after them.
    EXPECT_EQ(SaveTool({"dump", cases[2].path}).exitCode, 1);
}

}  // namespace
}  // namespace Zorvan::Tools
