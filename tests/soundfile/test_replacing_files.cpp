// Saving over a file the user already has: a replaced file keeps its permissions, a
// read-only one is left alone unless the caller says to replace it, and a name that
// is a symbolic link has the file it leads to replaced while the link stays.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "fakes/fake_random.h"
#include "sound_file_helpers.h"
#include "soundfile/output_file.h"
#include "soundfile/save_sound_file.h"

namespace {

namespace fs = std::filesystem;

SaveOutcome save(const std::string& path, bool replace_read_only) {
    FakeRandom random{2};
    PracticeRender r(u"CQ DE W5AB", PracticeSound{25, 700, 0, 5}, random);
    return save_sound_file(path, SoundFormat::wav, r, {}, replace_read_only);
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReplacingAFile, PermissionsAreKeptAndReadOnlyNeedsConsent) {
    struct Case {
        const char* name;
        mode_t mode;
        bool replace_read_only;
        bool saved;
    } cases[] = {
        {"private", 0600, false, true},           {"shared", 0664, false, true},
        {"read-only", 0444, false, false},        {"owner read-only", 0464, false, false},
        {"read-only, told to", 0444, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.write("out.wav", "what was there before");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const SaveOutcome outcome = save(path, c.replace_read_only);
        EXPECT_EQ(outcome.state == SaveOutcome::saved, c.saved) << outcome.error;
        EXPECT_EQ(mode_of(path), c.mode);
        EXPECT_EQ(files_in(folder.path()), std::vector<std::string>{"out.wav"});
        if (c.saved) {
            EXPECT_TRUE(read_sound_file(path).opened);
        } else {
            EXPECT_TRUE(outcome.read_only);
            EXPECT_NE(outcome.error.find("read-only"), std::string::npos) << outcome.error;
            EXPECT_EQ(bytes_of(path), "what was there before");
        }
    }
}

TEST(ReplacingAFile, ALinkHasTheFileItLeadsToReplaced) {
    TempFolder folder;
    fs::create_directory(folder.file("real"));
    const std::string target = folder.write("real/lesson.wav", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    // A relative link, and a link to that link: both lead to the same file.
    fs::create_symlink("real/lesson.wav", folder.file("link.wav"));
    fs::create_symlink(folder.file("link.wav"), folder.file("link2.wav"));
    for (const char* name : {"link.wav", "link2.wav"}) {
        SCOPED_TRACE(name);
        const OutputFile out = inspect_output(folder.file(name));
        EXPECT_TRUE(out.is_link);
        EXPECT_EQ(fs::canonical(out.target), fs::canonical(target));
        ASSERT_EQ(save(folder.file(name), false).state, SaveOutcome::saved);
        EXPECT_TRUE(fs::is_symlink(folder.file(name)));
        EXPECT_TRUE(read_sound_file(target).opened);
        EXPECT_EQ(mode_of(target), 0600u);
        EXPECT_EQ(files_in(folder.file("real")), std::vector<std::string>{"lesson.wav"});
    }
    // A link that leads nowhere yet makes the file it names.
    fs::create_symlink("real/new.wav", folder.file("dangling.wav"));
    ASSERT_EQ(save(folder.file("dangling.wav"), false).state, SaveOutcome::saved);
    EXPECT_TRUE(read_sound_file(folder.file("real/new.wav")).opened);
    // A link to a read-only file is refused like the file, naming both.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    const SaveOutcome refused = save(folder.file("link.wav"), false);
    EXPECT_EQ(refused.state, SaveOutcome::failed);
    EXPECT_NE(refused.error.find("lesson.wav"), std::string::npos) << refused.error;
    // A loop of links is no file at all.
    fs::create_symlink("loop-b.wav", folder.file("loop-a.wav"));
    fs::create_symlink("loop-a.wav", folder.file("loop-b.wav"));
    const SaveOutcome loop = save(folder.file("loop-a.wav"), false);
    EXPECT_EQ(loop.state, SaveOutcome::failed);
    EXPECT_NE(loop.error.find(std::strerror(ELOOP)), std::string::npos) << loop.error;
}

// A name that is no regular file is refused with what it is, and left as it was: a
// named pipe keeps its reader waiting rather than becoming a file, a folder stays a
// folder. A file with a second hard link is replaced under the name given; the other
// name keeps what it held, as the README says.
TEST(ReplacingAFile, ANameThatIsNoRegularFileIsRefusedAndAHardLinkKeepsTheOld) {
    TempFolder folder;
    const std::string fifo = folder.file("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.file("folder.wav"));
    fs::create_symlink("pipe.wav", folder.file("to-pipe.wav"));
    struct Case {
        const char* name;
        const char* says;
    } cases[] = {
        {"pipe.wav", "It is a named pipe, not a regular file; it was left as it was."},
        {"to-pipe.wav", "It is a named pipe, not a regular file"},
        {"folder.wav", "It is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveOutcome refused = save(folder.file(c.name), false);
        EXPECT_EQ(refused.state, SaveOutcome::failed);
        EXPECT_NE(refused.error.find(c.says), std::string::npos) << refused.error;
        EXPECT_NE(refused.error.find(c.name), std::string::npos) << refused.error;
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(folder.file("folder.wav")));
    EXPECT_TRUE(fs::is_empty(folder.file("folder.wav")));
    EXPECT_EQ(files_in(folder.path()),
              (std::vector<std::string>{"folder.wav", "pipe.wav", "to-pipe.wav"}));
    // Nothing was written to the pipe: a reader finds it empty, not waiting on a save.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0);
    ::close(reader);

    const std::string mine = folder.write("mine.wav", "old");
    fs::create_hard_link(mine, folder.file("other-name.wav"));
    ASSERT_EQ(save(mine, false).state, SaveOutcome::saved);
    EXPECT_TRUE(read_sound_file(mine).opened);
    EXPECT_EQ(bytes_of(folder.file("other-name.wav")), "old");
}

}  // namespace
