/*
 * Checks that a file that cannot be played makes Open raise an error naming the path and a reason,
 * and leaves the player not open. A table pairs each kind of bad path or content with its expected
 * reason, and one test body runs them all in a fresh folder. A file without read permission has a
 * test of its own, since that case depends on the user running it.
 */
#include "SoundTestSupport.h"
#include "sound/EMCIDeviceError.h"
#include "sound/MediaPlayer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

using namespace std::chrono_literals;
using sound::EMCIDeviceError;
using sound::MediaPlayer;
using sound::PlayerMode;

namespace {

// The first bytes of a real WAV file of a 300 ms tone.
std::string wavStart(const SoundFolder& folder, std::size_t size) {
    std::ifstream in(folder.writeTone("whole.wav", {}), std::ios::binary);
    // Stream buffer iterators copy every byte, while formatted reading would skip those that look
    // like white space.
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    return bytes.substr(0, size);
}

// The maker is a plain function pointer, so the lambdas in the table cannot capture anything; all
// they need comes from the folder passed in.
struct FailureCase {
    const char* name;
    // Makes what the player is asked to open and returns its full path.
    std::string (*make)(const SoundFolder&);
    // The end of the message, after "Cannot open ", the path and a colon; it must match to the
    // letter.
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(OpenFailureTest, RaisesThePathAndTheReasonAndStaysNotOpen) {
    SoundFolder folder;
    MediaPlayer player;
    // The path is kept in FileName, so the expected message can be built from what the player was
    // given.
    player.FileName = GetParam().make(folder);
    try {
        player.Open();
        ADD_FAILURE() << "no exception";
    } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(error.what(), "Cannot open " + player.FileName + ": " + GetParam().reason);
    }
    EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
    // Play must refuse as it does on a player that was never opened.
    EXPECT_THROW(player.Play(), EMCIDeviceError);
}

// The two text cases show that the extension does not make a sound file. The two cut WAV files
// differ by where they end: 30 bytes stop inside the header, while 44 keep it whole but carry no
// samples, so the file is recognised and then refused as unplayable.
const FailureCase kFailureCases[] = {
    {"Absent", [](const SoundFolder& f) { return f.path("Suoni/Click.mp3"); },
     "the file does not exist"},
    {"FolderAbsent", [](const SoundFolder& f) { return f.path("Nessuna/Click.mp3"); },
     "the file does not exist"},
    {"Folder", [](const SoundFolder& f) { return f.makeFolder("Suoni/Click.mp3"); },
     "it is a folder, not a file"},
    {"Empty", [](const SoundFolder& f) { return f.writeBytes("Suoni/Sfondo.wav", ""); },
     "the file is empty"},
    {"TextUnderWav",
     [](const SoundFolder& f) { return f.writeBytes("Suoni/Sfondo.wav", "Solo testo.\r\n"); },
     "the file is not a sound file"},
    {"TextUnderMp3",
     [](const SoundFolder& f) { return f.writeBytes("Suoni/Click.mp3", "Solo testo.\r\n"); },
     "the file is not a sound file"},
    {"WavHeaderCut",
     [](const SoundFolder& f) { return f.writeBytes("Suoni/Mouse.wav", wavStart(f, 30)); },
     "the file is not a sound file"},
    {"WavHeaderOnly",
     [](const SoundFolder& f) { return f.writeBytes("Suoni/Mouse.wav", wavStart(f, 44)); },
     "the sound is in a format that cannot be played"},
    {"FourChannels",
     [](const SoundFolder& f) { return f.writeTone("Suoni/Mouse.wav", {.channels = 4}); },
     "the sound is in a format that cannot be played"},
};

INSTANTIATE_TEST_SUITE_P(Table, OpenFailureTest, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpenFailure, UnreadableFileSaysSo) {
    // Permission bits do not stop the superuser, so the open would succeed and the test would fail
    // for no good reason.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    SoundFolder folder;
    MediaPlayer player;
    player.FileName = folder.writeTone("Suoni/Sfondo.wav", {});
    // The file still exists and has content, so only the refused read can be the reason reported.
    std::filesystem::permissions(player.FileName, std::filesystem::perms::none);
    try {
        player.Open();
        ADD_FAILURE() << "no exception";
    } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(error.what(),
                  "Cannot open " + player.FileName + ": there is no permission to read the file");
    }
    EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
}

} // namespace
