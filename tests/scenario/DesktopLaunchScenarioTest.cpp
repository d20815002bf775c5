// The game binary as a desktop program: its option forms, one game per data folder, and
// a window that must open.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/GameRun.h"

namespace {

using testing_support::RunGame;
using testing_support::StartEndlessGame;
using testing_support::TempFolder;

// Starts the game binary as child processes and judges each run by its exit status and the text in
// its captured output. RunGame serves launches that end by themselves, while the data folder test
// keeps one endless game alive beside them and ends it through Stop. The window and sound tests
// build shell commands instead, because they change the game's environment. Status 2 means a
// refused launch here, and each test works in its own TempFolder.
TEST(DesktopLaunch, OptionsTakeTheirValueAfterASpaceOrAnEqualsSign) {
    TempFolder dir;
    const std::string data = " --data-dir " + dir.path() + "/d";
    struct Case {
        std::string args;
        int status;
        std::string out, err;  // texts expected in standard output and in standard error
    } cases[] = {
        {"--version", 0, "tarnwhistle 1.", ""},
        {"--help", 0, "--version", ""},
        {"--headless --frames=3 --seed=7 --data-dir=" + dir.path() + "/e", 0, "", ""},
        {"--headless --window=640x480 --script " + testing_support::WriteText(dir, "shot.txt", "screenshot " + dir.path() + "/s.png\n"), 0, "",
         "(640 x 480)"},
        {"--headless --scene=cube --cube-size=4 --frames=2", 0, "", ""},
        {"--headless=yes --frames 2", 2, "", "option --headless takes no value"},
        {"--headless --window=1280x --frames 2", 2, "", "bad window size (want WxH): 1280x"},
        {"--headless --seed= --frames 2", 2, "", "bad seed"},
        {"--headless --no-such=3", 2, "", "unknown option: --no-such"},
        {"--headless --levels=2", 2, "", "--levels and --level-step go with --autoplay"},
    };
    for (const auto& c : cases) {
        // The case's arguments follow the shared folder, so the third case names a data folder
        // twice, once after a space and once after an equals sign.
        auto r = RunGame(data + " " + c.args, dir);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
}

// Signals a child and waits, without a time limit, until it has ended and been reaped. Returns the
// raw wait status, to be read with WIFEXITED and its kin.
int Stop(pid_t pid, int signal) {
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(DesktopLaunch, ASecondGameOnOneDataFolderEndsWithStatusTwoUntilTheFirstHasGone) {
    TempFolder dir;
    // A process can catch SIGTERM and tidy up, but not SIGKILL, so the second round shows that the
    // folder comes free without help from the dying game.
    for (int signal : {SIGTERM, SIGKILL}) {
        const std::string data = dir.path() + "/d" + std::to_string(signal);
        const pid_t first = StartEndlessGame(data);
        ASSERT_TRUE(std::filesystem::exists(data + "/prefs.json"));
        auto second = RunGame("--headless --frames 2 --data-dir " + data, dir);
        EXPECT_EQ(second.status, 2) << second.err;
        // The message has to carry the pid that StartEndlessGame returned, so that must be the
        // game's own pid and not that of a shell around it.
        EXPECT_NE(second.err.find("the data folder " + data + " is in use by another game (process " +
                                  std::to_string(first) + ")"),
                  std::string::npos)
            << second.err;
        auto other = RunGame("--headless --frames 2 --data-dir " + dir.path() + "/other", dir);
        EXPECT_EQ(other.status, 0) << "another folder is free\n" << other.err;
        Stop(first, signal);
        // However the first ended, even killed, the folder is free again.
        auto after = RunGame("--headless --frames 2 --data-dir " + data, dir);
        EXPECT_EQ(after.status, 0) << "after signal " << signal << "\n" << after.err;
    }
}

// SDL's dummy driver starts without a screen, yet it has to be refused like a missing display. The
// last command has no display either and passes only because it asks for --headless.
TEST(DesktopLaunch, AWindowThatCannotOpenEndsTheLaunchWithStatusTwoUnlessHeadless) {
    TempFolder dir;
    const std::string game = std::string(TW_GAME_BINARY) + " --frames 2 --data-dir " + dir.path() + "/d";
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    struct Case {
        std::string command;
        int status;
        std::string message;
    } cases[] = {
        {noDisplay + game, 2, "cannot open a window: no display"},
        {noDisplay + "SDL_VIDEODRIVER=x11 " + game, 2, "cannot open a window: no video"},
        {"SDL_VIDEODRIVER=dummy " + game, 2, "cannot open a window: no display"},
        {noDisplay + game + " --headless", 0, ""},
    };
    const std::string errFile = dir.path() + "/stderr.txt";
    for (const auto& c : cases) {
        // The redirection empties the file first, so each case reads its own errors only.
        const int rc = std::system((c.command + " >/dev/null 2>" + errFile).c_str());
        const std::string err = testing_support::ReadText(errFile);
        ASSERT_TRUE(WIFEXITED(rc)) << c.command << "\n" << err;
        EXPECT_EQ(WEXITSTATUS(rc), c.status) << c.command << "\n" << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.command << "\n" << err;
        if (c.status == 2) {
            EXPECT_NE(err.find("--headless"), std::string::npos) << "says how to play without one";
        }
    }
}

}  // namespace

namespace {

// Without a sound card the libraries' probing stays off the terminal: one line of ours.
TEST(DesktopLaunch, NoSoundDeviceIsOneLineOfOurs) {
    if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    const std::string script = testing_support::WriteText(dir, "quit.txt", "frames 3\nquit\n");
    const std::string errFile = dir.path() + "/stderr.txt";
    // Under the sanitizers the display's libraries (the bus, the GL driver) leave their own
    // allocations behind at exit; this run is about the terminal, so leaks are not counted.
    const std::string command = "env -u ALSOFT_LOGLEVEL -u ALSOFT_DRIVERS ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
                                "xvfb-run -a -s '-screen 0 800x600x24' " +
                                std::string(TW_GAME_BINARY) + " --window 640x480 --data-dir " + dir.path() +
                                "/d --script " + script + " >/dev/null 2>" + errFile;
    ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadText(errFile);
    const std::string err = testing_support::ReadText(errFile);
    // Only the game's own log tells whether a device was found, so this skip has to come after the
    // run.
    if (err.find("audio: playing on") != std::string::npos) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_NE(err.find("no sound device"), std::string::npos) << err;
    // ALSOFT_LOGLEVEL was removed for the run, so the silence cannot come from the caller's
    // settings.
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(err.find("AL lib"), std::string::npos) << err;
}

}  // namespace
