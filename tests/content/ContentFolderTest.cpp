/*
 * Checks how the content functions turn names into paths: cutting the folder off an executable's
 * path, matching names whose letter case differs on disk, building numbered picture names and
 * telling whether a file is there. Most groups are tables: a row struct feeds a parameterised
 * test, and the instantiation below the table names each run. Tests that need entries on disk make
 * them in a TempFolder first, then ask the content functions and compare with the row. Only the
 * program folder test touches state shared by the whole process, the current directory, and its
 * fixture puts that back.
 */
#include "content/ContentFolder.h"

#include "TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// --- folderOf ---

struct FolderOfCase {
    const char* name;
    const char* executablePath;
    // A set of characters, not one string: a cut may come after whichever of them stands last.
    // "\\:" therefore means backslash or colon.
    const char* separators;
    const char* folder;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter. Without it, a
// failing row would be shown as the raw bytes of the struct. The other row types have a PrintTo
// for the same reason.
void PrintTo(const FolderOfCase& c, std::ostream* os) {
    *os << c.name;
}

class FolderOfTest : public testing::TestWithParam<FolderOfCase> {};

TEST_P(FolderOfTest, CutsAfterLastSeparator) {
    const FolderOfCase& c = GetParam();
    EXPECT_EQ(content::folderOf(c.executablePath, c.separators), c.folder);
}

// The separator itself stays in the result, so a file name can be appended directly. "D:start.exe"
// has no backslash, so the cut falls after the colon and gives "D:". With "/" as the only
// separator, the backslash in "/opt/a\\b" is part of the file name and the result is "/opt/".
const FolderOfCase kFolderOfCases[] = {
    {"LinuxNested", "/opt/show/vetrina", "/", "/opt/show/"},
    {"LinuxRoot", "/vetrina", "/", "/"},
    {"LinuxNoSeparator", "vetrina", "/", ""},
    {"LinuxBackslashIsAName", "/opt/a\\b", "/", "/opt/"},
    {"WindowsNested", "D:\\Show\\start.exe", "\\:", "D:\\Show\\"},
    {"WindowsDriveRoot", "D:\\start.exe", "\\:", "D:\\"},
    {"WindowsDriveOnly", "D:start.exe", "\\:", "D:"},
};

// The row's name becomes part of the test's name, so it must be unique within the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FolderOfTest, testing::ValuesIn(kFolderOfCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- program folder ---

class ProgramFolderTest : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the process has left elsewhere_ by the
    // time that folder goes. The error_code overload is used because an exception must not leave a
    // destructor.
    ~ProgramFolderTest() override {
        std::error_code ignored;
        fs::current_path(startFolder_, ignored);
    }

    TempFolder elsewhere_;

private:
    // Read while the fixture is being built, before a test body can change the directory.
    fs::path startFolder_ = fs::current_path();
};

TEST_F(ProgramFolderTest, IsTheExecutablesFolderWhateverTheCurrentDirectory) {
    // The answer before the change of directory is the yardstick for everything asked after it.
    const std::string before = content::programFolder();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), '/');
    // Compares the entries themselves rather than their spelling, so a trailing slash or a link on
    // the way makes no difference.
    EXPECT_TRUE(fs::equivalent(before, VETRINA_CONTENT_TESTS_DIR));

    // A decoy: a descriptions file in the new current directory, which must not draw the lookup
    // away from the program folder.
    elsewhere_.makeFile("Descrizioni.dat", "nearby\n");
    fs::current_path(elsewhere_.path());
    EXPECT_EQ(content::programFolder(), before);
    EXPECT_EQ(content::contentPath(content::kDescriptionsFile), before + "Descrizioni.dat");
    EXPECT_EQ(content::numberedPicturePath(content::kPhotoPrefix, 185),
              before + "Foto/Immagine 185.jpg");
}

// --- content paths and the letter-case mapping ---

struct MappingCase {
    const char* name;
    // Paths below the temporary folder, made as files before the lookup.
    std::vector<std::string> files;
    std::vector<std::string> folders;
    // The name as the program asks for it. It may use a backslash between folder and file, as in
    // the "FolderFoundByCase" row.
    std::string_view relative;
    // The expected path below the temporary folder, with forward slashes and with the spelling
    // found on disk for each part that was found.
    const char* mapped;
    bool otherCase; // some name was found only by ignoring letter case
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

class ContentPathMappingTest : public testing::TestWithParam<MappingCase> {
protected:
    TempFolder temp_;
};

TEST_P(ContentPathMappingTest, FindsTheEntryOrKeepsTheExactName) {
    const MappingCase& c = GetParam();
    for (const std::string& file : c.files) {
        temp_.makeFile(file);
    }
    for (const std::string& folder : c.folders) {
        temp_.makeFolder(folder);
    }
    // Both functions get the same folder and name, so the path and the answer about letter case
    // are checked against the same entries.
    EXPECT_EQ(content::contentPath(temp_.folder(), c.relative), temp_.folder() + c.mapped);
    EXPECT_EQ(content::foundUnderOtherCase(temp_.folder(), c.relative), c.otherCase);
}

// Each part of the path is settled in turn, folder first. In "SmallestVariantWins" SUONI beats
// suoni because capitals have the lower byte values, and then CLICK.mp3 beats click.MP3 inside it;
// suoni/Click.mp3 is no longer considered. In "MissingInFoundFolder" the folder's spelling on disk
// is used, the missing file keeps its own, and the answer is still true. In "OnlyAsciiLettersFold"
// CITT matches Citt, but the two-byte letters after it differ, so the name stays as asked. The
// rows with several spellings need a file system that tells letter case apart.
const MappingCase kMappingCases[] = {
    {"Exact",
     {"Immagini/Sfondo.bmp"},
     {},
     content::kBackgroundPicture,
     "Immagini/Sfondo.bmp",
     false},
    {"OtherCase",
     {"immagini/SFONDO.BMP"},
     {},
     content::kBackgroundPicture,
     "immagini/SFONDO.BMP",
     true},
    {"ExactPreferred",
     {"IMMAGINI/SFONDO.BMP", "Immagini/Sfondo.bmp", "immagini/sfondo.bmp"},
     {},
     content::kBackgroundPicture,
     "Immagini/Sfondo.bmp",
     false},
    {"SmallestVariantWins",
     {"suoni/Click.mp3", "SUONI/click.MP3", "SUONI/CLICK.mp3"},
     {},
     content::kClickSound,
     "SUONI/CLICK.mp3",
     true},
    {"Missing", {}, {}, content::kBackgroundPicture, "Immagini/Sfondo.bmp", false},
    {"MissingInFoundFolder", {}, {"suoni"}, content::kHoverSound, "suoni/Mouse.wav", true},
    {"FolderFoundByCase",
     {},
     {"OMBRE/Immagine 185.jpg"},
     "Ombre\\Immagine 185.jpg",
     "OMBRE/Immagine 185.jpg",
     true},
    {"LongerNameIsNoMatch",
     {"descrizioni.dat.bak"},
     {},
     content::kDescriptionsFile,
     "Descrizioni.dat",
     false},
    {"OnlyAsciiLettersFold",
     {"CITT\xC3\x80.dat"},
     {},
     "Citt\xC3\xA0.dat",
     "Citt\xC3\xA0.dat",
     false},
};

INSTANTIATE_TEST_SUITE_P(Table, ContentPathMappingTest, testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentPathTest, ConcatenatesWithoutAddingSeparators) {
    // The folder does not exist, so no spelling can be found and the names come back as written,
    // with the separator turned into a slash.
    EXPECT_EQ(content::contentPath("/vetrina-missing/", content::kBackgroundMusic),
              "/vetrina-missing/Suoni/Sfondo.wav");
    // Without a slash at the end, folder and name run together. Callers must pass a folder that
    // already ends in a separator.
    EXPECT_EQ(content::contentPath("/vetrina-missing", content::kDescriptionsFile),
              "/vetrina-missingDescrizioni.dat");
}

// --- numbered pictures ---

struct NumberedNameCase {
    // Holds the folder and the start of the file name, so only the number and the extension are
    // added.
    std::string_view prefix;
    std::int32_t number;
    const char* name;
};

void PrintTo(const NumberedNameCase& c, std::ostream* os) {
    *os << c.number;
}

class NumberedPictureNameTest : public testing::TestWithParam<NumberedNameCase> {};

TEST_P(NumberedPictureNameTest, PrefixDecimalNumberAndExtension) {
    const NumberedNameCase& c = GetParam();
    EXPECT_EQ(content::numberedPictureName(c.prefix, c.number), c.name);
}

// The number is written in plain decimal, without padding. The smallest 32-bit value, -2147483648,
// has no positive counterpart, so code that negated it before writing the digits would overflow.
const NumberedNameCase kNumberedNameCases[] = {
    {content::kThumbnailPrefix, 185, "Ombre\\Immagine 185.jpg"},
    {content::kPhotoPrefix, 234, "Foto\\Immagine 234.jpg"},
    {content::kPhotoPrefix, 0, "Foto\\Immagine 0.jpg"},
    {content::kPhotoPrefix, -1, "Foto\\Immagine -1.jpg"},
    {content::kThumbnailPrefix, std::numeric_limits<std::int32_t>::max(),
     "Ombre\\Immagine 2147483647.jpg"},
    {content::kThumbnailPrefix, std::numeric_limits<std::int32_t>::min(),
     "Ombre\\Immagine -2147483648.jpg"},
};

// No name generator is given: the name field here is the expected result, and its spaces and
// backslash are not allowed in a test name. The rows are numbered instead.
INSTANTIATE_TEST_SUITE_P(Table, NumberedPictureNameTest, testing::ValuesIn(kNumberedNameCases));

struct NumberedLookupCase {
    const char* name;
    const char* file;   // made as a file when set
    const char* folder; // made as a folder when set
    const char* link;   // made as a link to nothing when set
    std::string_view prefix;
    std::int32_t number;
    bool present;
};

void PrintTo(const NumberedLookupCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberedPictureLookupTest : public testing::TestWithParam<NumberedLookupCase> {
protected:
    TempFolder temp_;
};

TEST_P(NumberedPictureLookupTest, FindsOnlyTheExactlyNumberedFile) {
    const NumberedLookupCase& c = GetParam();
    if (c.file != nullptr) {
        temp_.makeFile(c.file, "jpeg");
    }
    if (c.folder != nullptr) {
        temp_.makeFolder(c.folder);
    }
    if (c.link != nullptr) {
        // Creating a link does not create the folder it goes into, so that folder is made first.
        temp_.makeFolder(fs::path(c.link).parent_path().string());
        fs::create_symlink("nowhere.jpg", temp_.path() / c.link);
    }
    // A path comes back even when nothing is there, so presence has to be asked separately.
    const std::string path = content::numberedPicturePath(temp_.folder(), c.prefix, c.number);
    EXPECT_EQ(content::isPresent(path), c.present) << path;
    // The page fill's single look must settle both alike.
    const content::PicturePlace place =
        content::numberedPicture(temp_.folder(), c.prefix, c.number);
    EXPECT_EQ(place.path, path);
    EXPECT_EQ(place.present, c.present);
}

// The lookup goes from the number to one name and does not read numbers out of names on disk. For
// 185 it looks for "Immagine 185.jpg" in whatever letter case, so "Immagine 0185.jpg" and
// "Immagine185.jpg" stay unfound.
const NumberedLookupCase kNumberedLookupCases[] = {
    {"Thumbnail", "Ombre/Immagine 185.jpg", nullptr, nullptr, content::kThumbnailPrefix, 185, true},
    {"Photo", "Foto/Immagine 234.jpg", nullptr, nullptr, content::kPhotoPrefix, 234, true},
    {"OtherLetterCase", "ombre/IMMAGINE 185.JPG", nullptr, nullptr, content::kThumbnailPrefix, 185,
     true},
    {"NoSpace", "Ombre/Immagine185.jpg", nullptr, nullptr, content::kThumbnailPrefix, 185, false},
    {"LeadingZero", "Ombre/Immagine 0185.jpg", nullptr, nullptr, content::kThumbnailPrefix, 185,
     false},
    {"TwoSpaces", "Ombre/Immagine  185.jpg", nullptr, nullptr, content::kThumbnailPrefix, 185,
     false},
    {"OtherFolder", "Foto/Immagine 185.jpg", nullptr, nullptr, content::kThumbnailPrefix, 185,
     false},
    {"FolderOfThatName", nullptr, "Ombre/Immagine 190.jpg", nullptr, content::kThumbnailPrefix, 190,
     false},
    // Found as written, yet not present: and no other letter case is looked for.
    {"LinkToNothing", "Ombre/immagine 185.jpg", nullptr, "Ombre/Immagine 185.jpg",
     content::kThumbnailPrefix, 185, false},
};

INSTANTIATE_TEST_SUITE_P(Table, NumberedPictureLookupTest, testing::ValuesIn(kNumberedLookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberedPicturePathTest, MapsIntoTheFolder) {
    TempFolder temp;
    temp.makeFile("Ombre/Immagine 185.jpg");
    EXPECT_EQ(content::numberedPicturePath(temp.folder(), content::kThumbnailPrefix, 185),
              temp.folder() + "Ombre/Immagine 185.jpg");
}

// --- presence test ---

struct PresenceCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*make)(const fs::path& target); // makes the entry at target
    bool present;
};

void PrintTo(const PresenceCase& c, std::ostream* os) {
    *os << c.name;
}

class PresenceTest : public testing::TestWithParam<PresenceCase> {
protected:
    TempFolder temp_;
};

TEST_P(PresenceTest, ReportsFilesOnly) {
    const PresenceCase& c = GetParam();
    // These two are the targets of the link rows. The links name them relatively, which resolves
    // against the folder holding the link, so they must lie beside "entry".
    temp_.makeFile("file.jpg", "jpeg");
    temp_.makeFolder("folder");
    const fs::path target = temp_.path() / "entry";
    c.make(target);
    EXPECT_EQ(content::isPresent(target.string()), c.present);
}

// Links are followed and the target decides: a link to a file counts, a link to a folder does not.
// Size plays no part, so an empty file is present.
const PresenceCase kPresenceCases[] = {
    {"File", [](const fs::path& t) { std::ofstream(t) << "x"; }, true},
    {"EmptyFile", [](const fs::path& t) { std::ofstream{t}; }, true},
    {"Folder", [](const fs::path& t) { fs::create_directory(t); }, false},
    {"Missing", [](const fs::path&) {}, false},
    {"LinkToFile", [](const fs::path& t) { fs::create_symlink("file.jpg", t); }, true},
    {"LinkToFolder", [](const fs::path& t) { fs::create_directory_symlink("folder", t); }, false},
    {"BrokenLink", [](const fs::path& t) { fs::create_symlink("nowhere.jpg", t); }, false},
    {"LinkLoop",
     [](const fs::path& t) {
         // entry points to loop and loop points back to entry, so resolving never reaches a file.
         // The answer must be false, not an exception.
         fs::create_symlink("loop", t);
         fs::create_symlink("entry", t.parent_path() / "loop");
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Table, PresenceTest, testing::ValuesIn(kPresenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PresenceOddPathTest, BelowAFileOrEmptyIsAbsent) {
    TempFolder temp;
    const std::string file = temp.makeFile("file.jpg", "jpeg");
    // The path goes through a regular file as if it were a folder, which the system reports as an
    // error other than a plain missing entry.
    EXPECT_FALSE(content::isPresent(file + "/inner.jpg"));
    EXPECT_FALSE(content::isPresent(""));
}

} // namespace
