/*
 * Checks which folder PersistentFolder picks from HOME and XDG_DATA_HOME. Both variables point
 * into temporary folders before the object is built, so the user's real data folder is not
 * involved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/persistent_folder.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

// Sets an environment variable for the test's duration and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied because the setenv or unsetenv below may invalidate the pointer from getenv.
            // If the variable was not set, old_ stays empty and the destructor unsets it.
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PersistentFolder, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
    testing::TempFolder home;
    const ScopedEnv homeVar("HOME", home.path().c_str());
    const std::filesystem::path expected = home.path() / ".local/share/ZorvanCrew/ZorvanDrive";
    for (const char* xdg : {"", "relative/folder"}) {
        const ScopedEnv xdgVar("XDG_DATA_HOME", xdg);
        const PersistentFolder folder;
        EXPECT_EQ(folder.path().lexically_normal(), expected.lexically_normal()) << '"' << xdg << '"';
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
    testing::TempFolder xdgHome;
    const ScopedEnv xdgVar("XDG_DATA_HOME", xdgHome.path().c_str());
    const PersistentFolder folder;
    EXPECT_EQ(folder.path().lexically_normal(),
              (xdgHome.path() / "ZorvanCrew/ZorvanDrive/").lexically_normal());
}

}  // namespace
}  // namespace engine
