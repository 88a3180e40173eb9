/*
 * Checks the save files at three levels: replacing one file atomically, a SaveSlot that keeps a
 * main file with a ".bak" beside it, and the lock on a folder. Save() encodes the text, turns the
 * former main into the backup if it is readable, and puts the new file in place. Load() tries the
 * main file first and then the backup, passing decoded text to the caller's check, and moves what
 * it cannot use aside under a ".corrupt-" name. The tests plant files with WriteRaw, which goes
 * round the slot, and compare the raw bytes left afterwards. A fixed clock makes the names of
 * files moved aside predictable.
 */
#include "engine/platform/save_slot.h"

#include "engine/platform/atomic_file.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/nrbf_string.h"
#include "tests/engine/platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

using engine::testing::ReadRaw;
using engine::testing::TempFolder;
using engine::testing::WriteRaw;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Stands in for the clock, in seconds. Aside() and several literals below repeat the number, so
// they change together.
constexpr std::int64_t kNow = 1700000000;

// The check handed to Load(): an empty string accepts the text, anything else is the reason that
// appears in the note. It looks at the first character only, which is enough to tell "{}" from
// "[1,2]".
std::string RejectNonObjects(std::string_view text) {
    return text.starts_with("{") ? "" : "not a JSON object";
}

class SaveSlotTest : public ::testing::Test {
  protected:
    // Declared before the slot, whose path is built from it: members are initialised in order of
    // declaration and destroyed in reverse.
    TempFolder folder;
    SaveSlot slot{folder / "product.sav", [] { return kNow; }};

    std::filesystem::path Aside(const char* name) const {
        return folder / (std::string(name) + ".corrupt-1700000000");
    }
};

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    TempFolder folder;
    const auto path = folder / "data.bin";
    // The first content is the longer one, so writing over it in place would leave its tail behind
    // "second".
    WriteFileAtomically(path, "first, longer content");
    WriteFileAtomically(path, "second");
    EXPECT_EQ(ReadFileIfExists(path), "second");
    EXPECT_FALSE(std::filesystem::exists(folder / "data.bin.tmp"));
    EXPECT_EQ(ReadFileIfExists(folder / "absent"), std::nullopt);
}

TEST(AtomicFile, FailuresNameThePath) {
    TempFolder folder;
    const auto path = folder / "missing-folder" / "data.bin";
    try {
        WriteFileAtomically(path, "x");
        // Without FAIL() a call that does not throw would skip the catch block and the test would
        // pass.
        FAIL() << "expected a system_error";
    } catch (const std::system_error& e) {
        EXPECT_THAT(e.what(), HasSubstr((folder / "missing-folder").string()));
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    }
    WriteRaw(folder / "big", std::string(100, 'x'));
    try {
        // The file has 100 bytes and the limit is 99, so a single byte too many is refused rather
        // than cut off.
        ReadFileIfExists(folder / "big", 99);
        FAIL() << "expected a system_error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_too_large);
        EXPECT_THAT(e.what(), HasSubstr((folder / "big").string()));
    }
}

TEST_F(SaveSlotTest, SaveKeepsThePreviousStateAsTheBackup) {
    EXPECT_TRUE(slot.Save("{\"n\":1}").empty());
    EXPECT_FALSE(std::filesystem::exists(slot.backupPath()));  // nothing to keep yet
    slot.Save("{\"n\":2}");
    slot.Save("{\"n\":3}");

    EXPECT_EQ(ReadRaw(slot.mainPath()), nrbf::EncodeString("{\"n\":3}"));
    // One generation is kept: the third save moves state 2 into the backup and state 1 is gone.
    EXPECT_EQ(ReadRaw(slot.backupPath()), nrbf::EncodeString("{\"n\":2}"));
    EXPECT_FALSE(std::filesystem::exists(folder / "product.sav.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "product.sav.bak.tmp"));

    const SaveLoadResult loaded = slot.Load(RejectNonObjects);
    EXPECT_EQ(loaded.text, "{\"n\":3}");
    EXPECT_EQ(loaded.source, SaveSource::Main);
    EXPECT_TRUE(loaded.notes.empty());
}

TEST_F(SaveSlotTest, NoFilesMeansANewGame) {
    const SaveLoadResult loaded = slot.Load(RejectNonObjects);
    // A missing save is no error: nullopt instead of an exception, with a note that says where the
    // file was looked for.
    EXPECT_EQ(loaded.text, std::nullopt);
    EXPECT_EQ(loaded.source, SaveSource::None);
    EXPECT_THAT(loaded.notes, ElementsAre(HasSubstr("no save file at")));
}

TEST_F(SaveSlotTest, CorruptMainIsMovedAsideAndTheBackupLoads) {
    WriteRaw(slot.backupPath(), nrbf::EncodeString("{\"n\":7}"));
    WriteRaw(slot.mainPath(), "garbage bytes");

    const SaveLoadResult loaded = slot.Load(RejectNonObjects);
    EXPECT_EQ(loaded.text, "{\"n\":7}");
    EXPECT_EQ(loaded.source, SaveSource::Backup);
    EXPECT_FALSE(std::filesystem::exists(slot.mainPath()));
    EXPECT_EQ(ReadRaw(Aside("product.sav")), "garbage bytes");
    // The notes follow the order of events, first what happened to the main file, then which file
    // was used instead.
    EXPECT_THAT(loaded.notes,
                ElementsAre(AllOf(HasSubstr("product.sav is unreadable (not a serialisation stream"),
                                  HasSubstr("moved aside as product.sav.corrupt-1700000000")),
                            HasSubstr("loaded the backup")));

    // The next save must not rotate anything over the good backup.
    slot.Save("{\"n\":8}");
    // Load() took the damaged main away, so this save finds nothing to rotate: 8 becomes the main
    // file and 7 stays in the backup.
    EXPECT_EQ(ReadRaw(slot.backupPath()), nrbf::EncodeString("{\"n\":7}"));
}

TEST_F(SaveSlotTest, TextRejectedByTheCallerCountsAsCorrupt) {
    // This decodes without error. Only the caller's check refuses it, because the text starts with
    // "[".
    WriteRaw(slot.mainPath(), nrbf::EncodeString("[1,2]"));
    WriteRaw(slot.backupPath(), nrbf::EncodeString("{}"));
    const SaveLoadResult loaded = slot.Load(RejectNonObjects);
    EXPECT_EQ(loaded.text, "{}");
    EXPECT_THAT(loaded.notes.front(), HasSubstr("(not a JSON object)"));
    EXPECT_TRUE(std::filesystem::exists(Aside("product.sav")));

    // A check that throws is a rejection too, with its message as the reason.
    WriteRaw(slot.mainPath(), nrbf::EncodeString("{}"));
    // The backup from the first half still holds "{}", so both files reach the check. It throws
    // for each of them, which is why the source is None and not Backup.
    const SaveLoadResult thrown =
        slot.Load([](std::string_view) -> std::string { throw std::runtime_error("parse error at 3"); });
    EXPECT_EQ(thrown.source, SaveSource::None);
    EXPECT_THAT(thrown.notes.front(), HasSubstr("(parse error at 3)"));
}

TEST_F(SaveSlotTest, BothUnreadableGivesNothingAndKeepsBothFiles) {
    // An earlier file moved aside in the same second takes the plain name.
    WriteRaw(Aside("product.sav"), "older");
    // The encoded "{}" is 26 bytes long, so the first 20 end inside the string record, before the
    // length of the text.
    WriteRaw(slot.mainPath(), nrbf::EncodeString("{}").substr(0, 20));
    // A file of zero bytes gets a reason of its own, "empty file", rather than "truncated stream".
    WriteRaw(slot.backupPath(), std::string());

    const SaveLoadResult loaded = slot.Load(RejectNonObjects);
    EXPECT_EQ(loaded.text, std::nullopt);
    EXPECT_EQ(loaded.source, SaveSource::None);
    EXPECT_THAT(loaded.notes,
                ElementsAre(AllOf(HasSubstr("truncated stream"), HasSubstr("corrupt-1700000000-2")),
                            AllOf(HasSubstr("(empty file)"), HasSubstr("product.sav.bak.corrupt")),
                            HasSubstr("no readable save")));
    // A name already taken is not overwritten: "older" stays where it was and the newer file gets
    // the suffix "-2".
    EXPECT_EQ(ReadRaw(Aside("product.sav")), "older");
    EXPECT_EQ(ReadRaw(folder / "product.sav.corrupt-1700000000-2"), nrbf::EncodeString("{}").substr(0, 20));
    EXPECT_TRUE(std::filesystem::exists(Aside("product.sav.bak")));
    EXPECT_FALSE(std::filesystem::exists(slot.mainPath()));
    EXPECT_FALSE(std::filesystem::exists(slot.backupPath()));
}

TEST_F(SaveSlotTest, MissingMainWithAGoodBackupLoadsTheBackup) {
    WriteRaw(slot.backupPath(), nrbf::EncodeString("{\"n\":4}"));
    const SaveLoadResult loaded = slot.Load(RejectNonObjects);
    EXPECT_EQ(loaded.text, "{\"n\":4}");
    EXPECT_EQ(loaded.source, SaveSource::Backup);
    // Exactly one note: a missing file is not treated as corrupt, so there is nothing to move
    // aside.
    EXPECT_THAT(loaded.notes, ElementsAre(HasSubstr("is missing; loaded the backup")));
}

TEST_F(SaveSlotTest, SaveMovesADamagedMainAsideInsteadOfBackingItUp) {
    WriteRaw(slot.backupPath(), nrbf::EncodeString("{\"n\":1}"));
    WriteRaw(slot.mainPath(), "damaged");
    // Save() has to check the old main before rotating it. Copied blindly, "damaged" would replace
    // state 1, the only good one left.
    const std::vector<std::string> notes = slot.Save("{\"n\":2}");
    EXPECT_THAT(notes, ElementsAre(HasSubstr("moved aside as product.sav.corrupt-1700000000")));
    EXPECT_EQ(ReadRaw(slot.backupPath()), nrbf::EncodeString("{\"n\":1}"));
    EXPECT_EQ(ReadRaw(slot.mainPath()), nrbf::EncodeString("{\"n\":2}"));
    EXPECT_EQ(ReadRaw(Aside("product.sav")), "damaged");
}

TEST_F(SaveSlotTest, RefusedTextOrFolderLeavesTheFilesAsTheyWere) {
    slot.Save("{\"n\":1}");
    slot.Save("{\"n\":2}");
    // FF is not valid UTF-8. The text must be refused before the files are rotated, or state 2
    // would move into the backup and state 1 would be lost for a save that failed.
    EXPECT_THROW(slot.Save("bad \xFF utf-8"), std::invalid_argument);
    EXPECT_EQ(ReadRaw(slot.mainPath()), nrbf::EncodeString("{\"n\":2}"));
    EXPECT_EQ(ReadRaw(slot.backupPath()), nrbf::EncodeString("{\"n\":1}"));

    // Save() does not create the missing folder, it reports it.
    SaveSlot nowhere(folder / "no-such-folder" / "product.sav");
    EXPECT_THROW(nowhere.Save("{}"), std::system_error);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Folders that refuse hard links answer with several errors; phone sandboxes say EACCES.
template <int Error>
int RefuseLinks(const char*, const char*) {
    // Fails the way link() does, with -1 and the reason in errno. The error is a template
    // parameter so that each one gets a plain function without state, fit to be passed as a
    // LinkFunction.
    errno = Error;
    return -1;
}

// Puts another link function in place for one scope and restores the former one on the way out,
// also when an ASSERT returns early. The function is set for the program and not for one slot, so
// without this the refusal would reach later tests.
class ScopedLinkFunction {
  public:
    explicit ScopedLinkFunction(LinkFunction link) : previous_(SetLinkFunction(link)) {}
    ~ScopedLinkFunction() { SetLinkFunction(previous_); }

  private:
    LinkFunction previous_;
};

TEST(SaveSlotWithoutLinks, EverySaveKeepsTheBackupAndCorruptFilesAreStillMovedAside) {
    for (LinkFunction refuse : {&RefuseLinks<EACCES>, &RefuseLinks<EPERM>, &RefuseLinks<EROFS>}) {
        // Declared first and so destroyed last: links are refused for as long as the slot exists.
        const ScopedLinkFunction noLinks(refuse);
        TempFolder folder;
        SaveSlot slot(folder / "product.sav", [] { return kNow; });
        // Three saves cover three situations: no main yet, a main but no backup, and a backup that
        // has to be replaced.
        for (int n = 1; n <= 3; ++n) {
            ASSERT_NO_THROW(slot.Save("{\"n\":" + std::to_string(n) + "}")) << n;
        }
        EXPECT_EQ(ReadRaw(slot.mainPath()), nrbf::EncodeString("{\"n\":3}"));
        EXPECT_EQ(ReadRaw(slot.backupPath()), nrbf::EncodeString("{\"n\":2}"));

        // Moving a file aside must also work without links, and the backup made without them must
        // be loadable.
        WriteRaw(slot.mainPath(), "garbage");
        const SaveLoadResult loaded = slot.Load(RejectNonObjects);
        EXPECT_EQ(loaded.text, "{\"n\":2}");
        EXPECT_EQ(ReadRaw(folder / "product.sav.corrupt-1700000000"), "garbage");
    }
}

// Whatever sits under the save's names, a save into a writable folder succeeds and
// moves the obstacle aside, never deleting it.
TEST(SaveSlotObstacles, SavingGoesOnWhateverIsInTheWay) {
    // One obstacle: make() puts it into an empty folder before the slot is built. A null obstacle
    // means that the place it went to is not checked, only that the save's own names are free
    // again.
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> make;
        const char* obstacle;  // moved aside under this name, or nullptr
    };
    const Case cases[] = {
        {"a folder named like the save",
         [](const TempFolder& f) { std::filesystem::create_directories(f / "product.sav" / "inside"); },
         "product.sav.corrupt-1700000000"},
        {"a folder named like the backup",
         [](const TempFolder& f) {
             // A valid main is needed here: without one there would be nothing to back up, and the
             // save would not have to deal with the folder at the backup's name.
             WriteRaw(f / "product.sav", nrbf::EncodeString("{\"n\":1}"));
             std::filesystem::create_directories(f / "product.sav.bak" / "inside");
         },
         "product.sav.bak.corrupt-1700000000"},
        {"a FIFO named like the save",
         [](const TempFolder& f) { ASSERT_EQ(::mkfifo((f / "product.sav").c_str(), 0600), 0); },
         "product.sav.corrupt-1700000000"},
        {"a FIFO named like the backup's link",
         [](const TempFolder& f) {
             // The ".bak.tmp" name matters only when a main file is being backed up, so this case
             // needs a readable one too.
             WriteRaw(f / "product.sav", nrbf::EncodeString("{\"n\":1}"));
             ASSERT_EQ(::mkfifo((f / "product.sav.bak.tmp").c_str(), 0600), 0);
         },
         nullptr},
        {"a FIFO named like the temporary file",
         [](const TempFolder& f) { ASSERT_EQ(::mkfifo((f / "product.sav.tmp").c_str(), 0600), 0); }, nullptr},
        {"a stray link from a save cut short",
         [](const TempFolder& f) {
             WriteRaw(f / "product.sav", "damaged");
             WriteRaw(f / "product.sav.bak.tmp", "stray");
         },
         "product.sav.corrupt-1700000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        c.make(folder);
        SaveSlot slot(folder / "product.sav", [] { return kNow; });
        ASSERT_NO_THROW(slot.Save("{\"n\":2}"));
        EXPECT_EQ(ReadRaw(slot.mainPath()), nrbf::EncodeString("{\"n\":2}"));
        if (c.obstacle != nullptr) {
            EXPECT_TRUE(std::filesystem::exists(folder / c.obstacle));
        }
        // The first save may have had no valid main to back up. Now state 2 is there, so this one
        // must rotate it into ".bak", even where a folder stood before.
        ASSERT_NO_THROW(slot.Save("{\"n\":3}")) << "and the next save too";
        EXPECT_EQ(ReadRaw(slot.backupPath()), nrbf::EncodeString("{\"n\":2}"));
        EXPECT_FALSE(std::filesystem::exists(folder / "product.sav.bak.tmp"));
        EXPECT_FALSE(std::filesystem::exists(folder / "product.sav.tmp"));
    }
}

// The player's process may lose the right to read its own save (a restored backup
// with other owners); root reads anything, so the save runs as an ordinary user.
TEST(SaveSlotObstacles, AMainFileThePlayerCannotReadIsMovedAsideAndTheSaveGoesOn) {
    TempFolder folder;
    const auto mainPath = folder / "product.sav";
    WriteRaw(mainPath, nrbf::EncodeString("{\"n\":1}"));
    // Mode 0 takes the right to read from the owner as well. Renaming the file needs rights on the
    // folder, not on the file, so it can still be moved aside.
    ASSERT_EQ(::chmod(mainPath.c_str(), 0), 0);
    constexpr uid_t kNobody = 65534;
    // As root, the folder is handed to the user the child will become, who must be able to create
    // and rename files in it. The save itself keeps its owner.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0);
    }
    // Giving up root cannot be undone within a process, so it happens in a child and the test
    // itself keeps its rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on each path, otherwise the forked copy would go on running
    // the tests. Its status tells what happened: 0 saved, 1 the save threw, 3 the user could not
    // be changed, 4 the file is still readable.
    if (child == 0) {
        // The group goes first: after setuid() the process would no longer have the right to
        // change it.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(3);
        }
        if (::access(mainPath.c_str(), R_OK) == 0) {
            ::_exit(4);  // still readable: the case cannot be set up here
        }
        try {
            SaveSlot slot(mainPath, [] { return kNow; });
            slot.Save("{\"n\":2}");
            ::_exit(0);
        } catch (...) {
            ::_exit(1);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only for a process that ended by exiting, not for one killed by
    // a signal.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 4) {
        GTEST_SKIP() << "cannot run the save without the right to read the file";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    EXPECT_EQ(ReadRaw(mainPath), nrbf::EncodeString("{\"n\":2}"));
    EXPECT_EQ(ReadRaw(folder / "product.sav.corrupt-1700000000"), nrbf::EncodeString("{\"n\":1}"))
        << "kept, not deleted";
}

TEST(SaveSlotObstacles, AFifoIsNeverOpenedForReading) {
    TempFolder folder;
    // Opening a FIFO for reading waits until somebody opens it for writing, and nobody does here.
    // The kind of file must therefore be found out before open().
    ASSERT_EQ(::mkfifo((folder / "product.sav").c_str(), 0600), 0);
    WriteRaw(folder / "product.sav.bak", nrbf::EncodeString("{\"n\":5}"));
    // Something does exist at this path, so the answer is an exception and not the nullopt of an
    // absent file.
    EXPECT_THROW(ReadFileIfExists(folder / "product.sav"), std::system_error);
    SaveSlot slot(folder / "product.sav", [] { return kNow; });
    const SaveLoadResult loaded = slot.Load(RejectNonObjects);  // would block in open() forever
    EXPECT_EQ(loaded.text, "{\"n\":5}");
    EXPECT_THAT(loaded.notes.front(), HasSubstr("(not a regular file)"));
}

TEST(FolderLock, OneHolderAtATime) {
    TempFolder folder;
    std::optional<FolderLock> first = FolderLock::TryAcquire(folder.path());
    ASSERT_TRUE(first);
    // The lock is refused even within the same process. A held folder gives an empty optional,
    // while a folder that is missing throws, as the last line checks.
    EXPECT_FALSE(FolderLock::TryAcquire(folder.path())) << "held by the first";
    first.reset();
    EXPECT_TRUE(FolderLock::TryAcquire(folder.path())) << "released with its holder";
    EXPECT_THROW(FolderLock::TryAcquire(folder / "missing"), std::system_error);
}

}  // namespace
}  // namespace engine
