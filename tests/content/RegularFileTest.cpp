/*
 * Checks which file system entries content::RegularFile agrees to open and how far its reads may
 * go. Both tables hold functions that build their entry in the test's own TempFolder. An EntryCase
 * returns a path for the test to open, while a BoundCase returns a file already opened, because
 * some rows make the file grow after the opening. The refusal reported is then compared with the
 * row's. Plain fixture tests cover whole reads, release() and moving.
 */
#include "content/RegularFile.h"

#include "TempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Refusal = content::RegularFile::Refusal;
// Used where a row is not about the ceiling; the rows that test it pass 9, 10 or 12 instead.
constexpr std::int64_t kCeiling = content::readCeiling::kPicture;
// A read may go 64 KB past the size the file reported when it was opened.
constexpr std::int64_t kMargin = 65536;

// A listening socket bound to a name in the file system, closed at the end.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path as long as sun_path is refused too, because one byte must stay for the closing
        // NUL. The copy below adds none; it comes from the zeroed address.
        if (fd_ < 0 || path.size() >= sizeof address.sun_path)
            throw std::runtime_error("no socket for " + path);
        path.copy(address.sun_path, path.size());
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 1) != 0)
            throw std::runtime_error("cannot bind " + path);
    }
    // A copy would close the same descriptor a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    // Closing leaves the socket's name in the folder; TempFolder removes it with the rest.
    ~BoundSocket() { ::close(fd_); }

private:
    int fd_;
};

struct EntryCase {
    const char* name;
    // Makes the entry to open in temp and gives its path; socket keeps a socket alive.
    std::string (*make)(const TempFolder& temp, std::unique_ptr<BoundSocket>& socket);
    Refusal refusal;
    bool needsPermissions; // root opens whatever the mode says
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

std::string makeFifo(const TempFolder& temp, std::unique_ptr<BoundSocket>&) {
    const std::string path = (temp.path() / "Descrizioni.dat").string();
    // The owner may read the FIFO, so a refusal comes from the kind of entry and not from its
    // mode.
    if (::mkfifo(path.c_str(), 0644) != 0)
        throw std::runtime_error("no FIFO at " + path);
    return path;
}

const EntryCase kEntryCases[] = {
    {"RegularFile",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         return t.makeFile("Descrizioni.dat", "Uno\r\nDue");
     },
     Refusal::None, false},
    {"EmptyFile",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         return t.makeFile("Descrizioni.dat");
     },
     Refusal::None, false},
    {"LinkToRegularFile",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         const std::string target = t.makeFile("altro.dat", "Uno\r\nDue");
         const std::string link = (t.path() / "Descrizioni.dat").string();
         // Links are followed: the target decides, so this one opens while the link to a FIFO
         // below is refused.
         std::filesystem::create_symlink(target, link);
         return link;
     },
     Refusal::None, false},
    {"Missing",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         return (t.path() / "Descrizioni.dat").string();
     },
     Refusal::Missing, false},
    {"MissingFolderOnTheWay",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         return (t.path() / "Suoni" / "Click.mp3").string();
     },
     Refusal::Missing, false},
    {"FileOnTheWay",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         // The path runs through a regular file as if it were a folder. The system reports that
         // differently from an absent name, yet both must come out as Missing.
         return t.makeFile("Suoni") + "/Click.mp3";
     },
     Refusal::Missing, false},
    {"Folder",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         return t.makeFolder("Descrizioni.dat");
     },
     Refusal::Folder, false},
    {"Fifo", makeFifo, Refusal::NotRegular, false},
    {"LinkToFifo",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>& socket) {
         const std::string fifo = makeFifo(t, socket);
         const std::string link = (t.path() / "Sfondo.bmp").string();
         std::filesystem::create_symlink(fifo, link);
         return link;
     },
     Refusal::NotRegular, false},
    {"Socket",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>& socket) {
         const std::string path = (t.path() / "Mouse.wav").string();
         socket = std::make_unique<BoundSocket>(path);
         return path;
     },
     Refusal::NotRegular, false},
    {"Device",
     [](const TempFolder&, std::unique_ptr<BoundSocket>&) { return std::string("/dev/null"); },
     Refusal::NotRegular, false},
    {"LinkLoop",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         const std::string path = (t.path() / "Descrizioni.dat").string();
         // The link points to itself, so resolving it never reaches an entry. The name does exist,
         // and the result is Unreadable rather than Missing.
         std::filesystem::create_symlink(path, path);
         return path;
     },
     Refusal::Unreadable, false},
    {"NoReadPermission",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         const std::string path = t.makeFile("Descrizioni.dat", "A\r\n");
         std::filesystem::permissions(path, std::filesystem::perms::none);
         return path;
     },
     Refusal::NoPermission, true},
    {"UnreadableFolder",
     [](const TempFolder& t, std::unique_ptr<BoundSocket>&) {
         const std::string path = t.makeFolder("Descrizioni.dat");
         // The kind of entry outranks its mode: a folder that cannot be read is still reported as
         // Folder, not as NoPermission.
         std::filesystem::permissions(path, std::filesystem::perms::none);
         return path;
     },
     Refusal::Folder, true},
};

class RegularFileTest : public testing::TestWithParam<EntryCase> {
protected:
    TempFolder temp_;
    // Declared after temp_ and so destroyed before it: the socket is closed before its folder is
    // removed. Each row gets a new fixture, which lets rows reuse the same file names.
    std::unique_ptr<BoundSocket> socket_;
};

// A refusal must come at once: a FIFO without a writer would otherwise hang this test.
TEST_P(RegularFileTest, OpensOnlyOrdinaryFilesWithoutWaiting) {
    const EntryCase& c = GetParam();
    if (c.needsPermissions && ::geteuid() == 0)
        GTEST_SKIP() << "running as root: file modes do not stop opening";
    const std::string path = c.make(temp_, socket_);

    content::RegularFile file(path, kCeiling);

    EXPECT_EQ(file.refusal(), c.refusal);
    EXPECT_EQ(file.isOpen(), c.refusal == Refusal::None);
    if (file.isOpen()) {
        EXPECT_EQ(file.size(), std::int64_t(std::filesystem::file_size(path)));
        // Readers expect reads that wait for their data.
        EXPECT_EQ(::fcntl(file.descriptor(), F_GETFL) & O_NONBLOCK, 0);
    } else {
        EXPECT_EQ(file.descriptor(), -1);
        EXPECT_FALSE(file.readAll().has_value());
    }
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, RegularFileTest, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RegularFileReadTest : public testing::Test {
protected:
    TempFolder temp_;
};

TEST_F(RegularFileReadTest, ReadsTheWholeFileByteForByte) {
    std::string bytes;
    // 7 and 256 share no factor, so every 256 bytes in a row hold each byte value once, NUL and
    // line breaks included. An altered or dropped value therefore shows.
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    content::RegularFile file(temp_.makeFile("Sfondo.bmp", bytes), kCeiling);
    EXPECT_EQ(file.readAll(), bytes);
}

TEST_F(RegularFileReadTest, ReleasedDescriptorStaysOpenForItsNewOwner) {
    content::RegularFile file(temp_.makeFile("Immagine 185.jpg", "JPEG"), kCeiling);
    // From here the test owns the descriptor and has to close it itself.
    const int descriptor = file.release();
    ASSERT_GE(descriptor, 0);
    EXPECT_FALSE(file.isOpen());
    // The four zero bytes left after the read end the string built from the buffer. Getting all 4
    // bytes also shows that opening the file consumed none of them.
    char buffer[8] = {};
    EXPECT_EQ(::read(descriptor, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "JPEG");
    ::close(descriptor);
}

TEST_F(RegularFileReadTest, MovedFileKeepsItsDescriptorAndClosesItOnce) {
    content::RegularFile first(temp_.makeFile("Descrizioni.dat", "Uno"), kCeiling);
    const int descriptor = first.descriptor();
    content::RegularFile second(std::move(first));
    // The source must give the descriptor up: both objects are destroyed at the end of the test,
    // and a source that kept it would close it again.
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(second.descriptor(), descriptor);
    EXPECT_EQ(second.readAll(), "Uno");
}

// --- the bound of every read ---

struct BoundCase {
    const char* name;
    // Makes the file, opens it with the ceiling and may change it after the opening.
    content::RegularFile (*open)(const TempFolder& temp);
    Refusal refusal;
    bool readsWhole; // readAll() gives the file; otherwise it fails
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file on
// return and a descriptor opened earlier can read them.
void append(const std::string& path, std::size_t count) {
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(count, 'x');
}

const BoundCase kBoundCases[] = {
    {"AtTheCeiling",
     [](const TempFolder& t) { return content::RegularFile(t.makeFile("a", "0123456789"), 10); },
     Refusal::None, true},
    {"BeyondTheCeiling",
     [](const TempFolder& t) { return content::RegularFile(t.makeFile("a", "0123456789"), 9); },
     Refusal::TooLarge, false},
    {"GrownWithinTheMargin",
     [](const TempFolder& t) {
         const std::string path = t.makeFile("a", "0123456789");
         content::RegularFile file(path, kCeiling);
         // The file grows to 65536 bytes, while the limit is the 10 bytes seen at opening plus
         // 65536, or 65546.
         append(path, std::size_t(kMargin) - 10);
         return file;
     },
     Refusal::None, true},
    {"GrownPastTheMargin",
     [](const TempFolder& t) {
         const std::string path = t.makeFile("a", "0123456789");
         content::RegularFile file(path, kCeiling);
         // Now 10 + 65537 = 65547 bytes, one past the limit of 65546. The opening has already
         // succeeded, so only the reading can fail.
         append(path, std::size_t(kMargin) + 1);
         return file;
     },
     Refusal::None, false},
    {"GrownPastTheCeiling",
     [](const TempFolder& t) {
         const std::string path = t.makeFile("a", "0123456789");
         content::RegularFile file(path, 12);
         // 13 bytes are far within the margin but above the ceiling of 12, so the lower of the two
         // limits counts.
         append(path, 3);
         return file;
     },
     Refusal::None, false},
    {"NeverEnding",
     [](const TempFolder& t) {
         const std::string path = (t.path() / "a").string();
         // This entry passes for a regular file of size 0 but yields data far beyond the margin,
         // so the reported size cannot serve as the end.
         std::filesystem::create_symlink("/proc/self/pagemap", path);
         return content::RegularFile(path, kCeiling);
     },
     Refusal::None, false},
};

class RegularFileBoundTest : public testing::TestWithParam<BoundCase> {
protected:
    TempFolder temp_;
};

TEST_P(RegularFileBoundTest, ReadsNoMoreThanTheSizeAndTheMarginOrTheCeiling) {
    const BoundCase& c = GetParam();
    content::RegularFile file = c.open(temp_);
    ASSERT_EQ(file.refusal(), c.refusal);
    if (!file.isOpen())
        return;
    const std::int64_t size = file.size();
    std::int64_t total = 0;
    char buffer[4096];
    long long got = 0;
    while ((got = file.read(buffer, sizeof buffer)) > 0)
        total += got;
    // One byte past the margin is tolerated, so a 10-byte file may give up to 65547. The next
    // check decides whether the read succeeded: got ends at 0 after a whole file and below 0 after
    // a failure.
    EXPECT_LE(total, size + kMargin + 1);
    EXPECT_EQ(got == 0, c.readsWhole);
    // The loop has moved the position, so it goes back to the start before readAll(), which must
    // reach the same verdict. Seeking has to work after a failed read as well.
    ASSERT_EQ(file.seek(0, SEEK_SET), 0);
    EXPECT_EQ(file.readAll().has_value(), c.readsWhole);
}

INSTANTIATE_TEST_SUITE_P(Table, RegularFileBoundTest, testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
