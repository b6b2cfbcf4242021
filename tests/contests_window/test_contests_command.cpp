// dashwren --contests and --band-sample --contest, run as a user runs them: an
// installed copy of the program with the shipped definitions in its data folder and
// the user's own in the user's data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string, just like an empty one, so a caller can't
// tell the two apart.
std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the folders first, since an ofstream won't. The unnamed stream closes at the end of its
// statement, so the text is on disk before a program run reads it.
void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

struct ProgramRun {
    int status;
    std::string out, err;
};

// A throwaway install tree under one temporary folder: bin, share/dashwren and, for the user's
// data, home. Each test makes its own, so definitions written by one test don't reach another;
// dir_ removes the tree at the end.
class InstalledCopy {
  public:
    InstalledCopy() {
        root_ = dir_.path().toStdString();
        fs::create_directories(root_ / "bin");
        std::error_code ec;
        // A hard link fails when the temporary folder is on another file system; the error code
        // keeps that from throwing, and a real copy is made instead.
        fs::create_hard_link(fs::path(DW_RUN_DIR) / "dashwren", program(), ec);
        if (ec) fs::copy_file(fs::path(DW_RUN_DIR) / "dashwren", program());
        const fs::path data = root_ / "share" / "dashwren";
        fs::create_directories(data);
        fs::copy(fs::path(DW_SOURCE_DIR) / "data" / "contests", data / "contests");
        for (const char* list : {"txcounty2.txt", "cacounty.txt"})
            fs::copy_file(fs::path(DW_SOURCE_DIR) / "data" / list, data / list);
    }
    fs::path program() const { return root_ / "bin" / "dashwren"; }
    // Must stay under the folder that run() passes as XDG_DATA_HOME. It doesn't exist until
    // write_file() makes it.
    fs::path user_contests() const { return root_ / "home" / "dashwren" / "contests"; }
    fs::path file(const char* name) const { return root_ / name; }

    // Waits for the program to end, then reads its two output streams back from files in root_,
    // which the next run overwrites. args goes into the shell command as it is, so callers quote
    // the paths in it themselves.
    ProgramRun run(const std::string& args) const {
        const fs::path out = root_ / "out", err = root_ / "err";
        const std::string cmd = "cd '" + root_.string() + "' && env XDG_DATA_HOME='" +
                                (root_ / "home").string() + "' '" + program().string() + "' " + args +
                                " > '" + out.string() + "' 2> '" + err.string() + "'";
        const int raw = std::system(cmd.c_str());
        // std::system gives a wait status, not an exit code. A run ended by signal 11 comes out as
        // 139, whether the shell reports it that way or is itself ended by the signal.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), read_file(out), read_file(err)};
    }

  private:
    QTemporaryDir dir_;
    fs::path root_;
};

bool hamradio_files_installed() {
    return fs::exists("/usr/share/hamradio-files/cty.dat") && fs::exists("/usr/share/hamradio-files/MASTER.SCP");
}

TEST(ContestsCommand, ListsTheShippedDefinitionsByName) {
    const InstalledCopy copy;
    const ProgramRun r = copy.run("--contests");
    EXPECT_EQ(r.status, 0) << r.err;
    if (hamradio_files_installed()) {
        EXPECT_EQ(r.err, "");
    }
    std::istringstream lines(r.out);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        names.push_back(line.substr(0, line.find(' ')));
        // The NAME, then the title.
        EXPECT_GT(line.find_first_not_of(' ', names.back().size()), names.back().size()) << line;
    }
    // The name listed is the file's name without its extension: cq-ww-dx.toml must appear as
    // cq-ww-dx.
    for (const auto& entry : fs::directory_iterator(fs::path(DW_SOURCE_DIR) / "data" / "contests"))
        EXPECT_NE(std::find(names.begin(), names.end(), entry.path().stem().string()), names.end())
            << entry.path();
    // With every shipped name found above, equal counts rule out extra or doubled lines. A default
    // directory_iterator is the end of the range.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(std::distance(
                                 fs::directory_iterator(fs::path(DW_SOURCE_DIR) / "data" / "contests"),
                                 fs::directory_iterator())));
}

TEST(ContestsCommand, TheUsersDefinitionsJoinAndABrokenOneIsNamedWithItsLine) {
    const InstalledCopy copy;
    write_file(copy.user_contests() / "ohio-party.toml",
               "title = \"Ohio QSO Party\"\n"
               "description = \"Serial and county or state\"\n"
               "exchange = [\"nr\", \"loc\"]\n"
               "[fields.nr]\nkind = \"serial\"\nsource = \"serial\"\n"
               "[fields.loc]\nkind = \"state\"\nsource = \"district\"\n"
               "[operator]\nexchange = [\"nr\", \"loc\"]\nloc = \"OH\"\n");
    // The field's table opens on the third line of this text, which is the 3 expected in the
    // message below.
    write_file(copy.user_contests() / "broken.toml",
               "title = \"Broken\"\nexchange = [\"nr\"]\n[fields.nr]\nkind = \"serial\"\n");
    const ProgramRun r = copy.run("--contests");
    // One skipped definition makes the status 1, yet the good ones are still listed.
    EXPECT_EQ(r.status, 1);
    // The line break before and the blank after pin the whole name at the start of a line.
    EXPECT_NE(r.out.find("\nohio-party "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" Ohio QSO Party\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("broken"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("skipped " + (copy.user_contests() / "broken.toml").string() +
                         ":3: field \"nr\" has no source"),
              std::string::npos)
        << r.err;

    // Its stations on the band.
    const ProgramRun sample =
        copy.run("--band-sample '" + copy.file("ohio.wav").string() + "' --contest ohio-party --seconds 2");
    EXPECT_EQ(sample.status, 0) << sample.err;
    // A 44-byte WAV header, then 2 seconds of 8000 two-byte samples: 32044 bytes.
    EXPECT_EQ(fs::file_size(copy.file("ohio.wav")), 44u + 2u * 8000u * 2u);

    const ProgramRun unknown = copy.run("--band-sample '" + copy.file("x.wav").string() + "' --contest broken");
    EXPECT_EQ(unknown.status, 2);
    // The whole of stderr is compared, so the skipped file, still in the folder, must not be
    // reported again here.
    EXPECT_EQ(unknown.err, "dashwren: no contest named \"broken\" (see dashwren --contests)\n");
}

TEST(ContestsCommand, APileUpOfAUsersContestKeysEachCallersExchange) {
    const InstalledCopy copy;
    write_file(copy.user_contests() / "ohio-party.toml",
               "title = \"Ohio QSO Party\"\n"
               "description = \"Serial and a state\"\n"
               "exchange = [\"nr\", \"loc\"]\n"
               "[fields.nr]\nkind = \"serial\"\nsource = \"serial\"\n"
               "[fields.loc]\nkind = \"state\"\nsource = \"list\"\nvalues = [\"OH\", \"PA\"]\n"
               "[operator]\nexchange = [\"nr\", \"loc\"]\nloc = \"OH\"\n");
    const ProgramRun r = copy.run("--band-sample '" + copy.file("pile.wav").string() +
                                  "' --contest ohio-party --callers 3 --wpm 40 --seconds 20 --answers '" +
                                  copy.file("key.csv").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fs::file_size(copy.file("pile.wav")), 44u + 20u * 8000u * 2u);
    std::istringstream key(read_file(copy.file("key.csv")));
    std::string line;
    ASSERT_TRUE(std::getline(key, line));
    EXPECT_EQ(line, "call,pitch_hz,wpm,first_call_s,exchange");
    int callers = 0;
    while (std::getline(key, line)) {
        SCOPED_TRACE(line);
        ++callers;
        // The four columns as before, then the exchange: a serial and OH or PA.
        const std::string exchange = line.substr(line.rfind(',') + 1);
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 4);
        const std::size_t blank = exchange.find(' ');
        ASSERT_NE(blank, std::string::npos);
        const std::string nr = exchange.substr(0, blank), loc = exchange.substr(blank + 1);
        // Needed beside the next check, which an empty serial would pass.
        EXPECT_FALSE(nr.empty());
        EXPECT_EQ(nr.find_first_not_of("0123456789"), std::string::npos);  // no cut numbers asked for
        EXPECT_TRUE(loc == "OH" || loc == "PA");
    }
    // The loop checks nothing when the key has no rows, so this keeps an empty key from passing.
    // Two of the three callers asked for are enough.
    EXPECT_GE(callers, 2);
}

}  // namespace
