// korvessa-tune positions as a command: files in, the set file out, and its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tune/game_record.h"
#include "tune/position_set.h"
#include "tune/positions_command.h"
#include "tune/training_set.h"

namespace tune {
namespace {

namespace fs = std::filesystem;

// Three game lines for a.txt: games 1 and 2 end by a five and are kept, while game 3 ends with
// reason=time and so is counted as skipped.
const std::string RECORDS =
    "15 free 7,7 8,8 8,7 0,14 9,7 2,14 10,7 6,7 11,7 # game 1 run=R first=engine2 winner=engine2 opening=2 "
    "reason=five moves=9\n"
    "15 free 7,7 8,8 9,7 0,14 8,7 8,9 0,0 8,10 0,2 8,11 0,4 8,12 # game 2 run=R first=engine1 winner=engine2 "
    "opening=2 reason=five moves=12\n"
    "15 free 7,7 8,8 8,7 # game 3 run=R first=engine1 winner=engine2 opening=2 reason=time moves=3\n";

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Takes over the file and closes it, so the handle must not be used afterwards. The rewind is
// needed because the stream stands at its end after the command's writing.
std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Runs the command in this process, with temporary files standing in for stdout and stderr so that
// a test can check each on its own.
CommandRun Positions(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunPositions(args, out, err);
    return {status, ReadAll(out), ReadAll(err)};
}

class PositionsCommand : public testing::Test {
protected:
    void SetUp() override {
        // The directory carries the running test's name, so the tests of this fixture don't touch
        // each other's files.
        dir_ = fs::temp_directory_path() /
               ("korvessa-tune-test-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before its TearDown may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The temporary stream closes at the end of the statement, so the records are on disk
        // before a command reads them.
        std::ofstream(Path("a.txt")) << RECORDS;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // A file that can't be opened reads as an empty string, which fails the caller's search
    // instead of stopping the test.
    std::string Text(const std::string& name) const {
        std::ifstream in(Path(name));
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    fs::path dir_;
};

TEST_F(PositionsCommand, WritesTheSetOfTheRecordsWithWhatMadeIt) {
    const CommandRun run = Positions({Path("a.txt"), "--out", Path("set.txt"), "--held-out-share", "0.5", "--seed", "9"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("lines skipped: time 1\n"), std::string::npos) << run.out;
    const std::string text = Text("set.txt");
    EXPECT_NE(text.find("# made by: korvessa-tune positions " + Path("a.txt") + " --out " + Path("set.txt") +
                        " --held-out-share 0.5 --seed 9\n"),
              std::string::npos)
        << text;
    // The file must read back equal to a set built directly from the same records with the same
    // share (0.5) and seed (9), since the split depends on both.
    TrainingSet written;
    ASSERT_EQ(ReadTrainingSet(text, written), "");
    RecordReading reading;
    ReadRecords(RECORDS, "a.txt", reading);
    SetCounts counts;
    EXPECT_EQ(written, BuildTrainingSet(reading.games, SplitSettings{0.5, 9}, counts));
}

TEST_F(PositionsCommand, RefusesBadArgumentsAndFiles) {
    // Each error is only a part of the expected stderr text. Empty arguments lack the --out file
    // too, but the missing records are what must be reported.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string error;
    } cases[] = {
        {{}, EXIT_USAGE, "no record files"},
        {{Path("a.txt")}, EXIT_USAGE, "no --out file"},
        {{Path("a.txt"), "--out", Path("s"), "--held-out-share", "1.5"}, EXIT_USAGE, "--held-out-share must be"},
        {{Path("a.txt"), "--out", Path("s"), "--seed", "-3"}, EXIT_USAGE, "--seed must be"},
        {{Path("a.txt"), "--out", Path("s"), "--fast"}, EXIT_USAGE, "unknown option or missing value: '--fast'"},
        {{Path("missing.txt"), "--out", Path("s")}, EXIT_FILE, "cannot read"},
        {{Path("a.txt"), "--out", Path("no/such/dir")}, EXIT_FILE, "cannot write"},
        {{Path("a.txt"), Path("bad.txt"), "--out", Path("s")}, EXIT_FILE, "bad.txt: line 1: not a game line of --out"},
    };
    // Has no '#' part after its moves, so it is refused. It comes second after a good file, so the
    // error must name bad.txt and count lines from its own start.
    std::ofstream(Path("bad.txt")) << "15 free 7,7\n";
    for (const auto& c : cases) {
        const CommandRun run = Positions(c.args);
        EXPECT_EQ(run.status, c.status) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tune
