/*
 * Plays scripted changes to a source folder against ContentCache and checks what each look reports
 * and which copy ends up in use. A CacheCase lists the steps, and the parameterised test runs them
 * in order on two temporary folders, one holding the source and one the copies. Copies are told
 * apart by the bytes of a single photo, read back from the folder the cache names. The order
 * matters: start() makes the first copy, looks report changes, and the copy running since the
 * start must still be intact until switched() is called.
 */
#include "app/modes/ContentCache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using Change = ContentCache::Change;

// The check's stand-in: a photo that does not start as a JPEG file does is an error.
QString firstBadPhoto(const QString& folder) {
    // The folder name must end in a slash, since "Foto" is appended directly. A missing or empty
    // Foto folder lists nothing and so passes as good.
    for (const QString& name : QDir(folder + QStringLiteral("Foto")).entryList(QDir::Files)) {
        QFile photo(folder + QStringLiteral("Foto/") + name);
        // read(2) returns fewer bytes from a shorter file, so an empty or one-byte photo is
        // refused too, as is one that cannot be opened.
        if (!photo.open(QIODevice::ReadOnly) || !photo.read(2).startsWith("\xff\xd8"))
            return QStringLiteral("Foto/%1 is not a JPEG picture").arg(name);
    }
    return {};
}

// What happens to the content folder on the stick, then what a look at it finds.
enum class Step { ReplacePhoto, AddBadPhoto, PullStick, PlugNewStick, Look };

struct Expected {
    Step step;
    Change change = Change::None; // for a look
};

struct CacheCase {
    const char* name;
    std::vector<Expected> steps;
    const char* shownPhoto; // the first photo's bytes in the copy the kiosk would show at the end
};

// GoogleTest calls this to print the parameter. The suite has no name generator, so its cases are
// numbered and this is where the case's name appears.
void PrintTo(const CacheCase& c, std::ostream* out) {
    *out << c.name;
}

class ContentCacheTest : public testing::TestWithParam<CacheCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(stick.isValid() && cache.isValid());
        source = stick.path() + QStringLiteral("/show");
        // The space ends the hex escape: an "f" directly after \xd8 would be read as another hex
        // digit.
        plug("\xff\xd8 first");
    }

    void write(const QString& relative, const QByteArray& bytes) {
        // QFile creates no folders. Making the whole path here also lets plug() rebuild the source
        // after PullStick has deleted it.
        QDir().mkpath(QFileInfo(source + QLatin1Char('/') + relative).path());
        QFile file(source + QLatin1Char('/') + relative);
        // A failure here returns from write() only; the caller carries on with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void plug(const QByteArray& firstPhoto) {
        write(QStringLiteral("Foto/Immagine 185.jpg"), firstPhoto);
        write(QStringLiteral("Descrizioni.dat"), "Prima\r\n");
    }

    static QByteArray firstPhotoIn(const QString& copy) {
        QFile photo(copy + QStringLiteral("Foto/Immagine 185.jpg"));
        // A missing photo gives an empty array, which matches none of the expected bytes.
        return photo.open(QIODevice::ReadOnly) ? photo.readAll() : QByteArray();
    }

    QTemporaryDir stick;
    QTemporaryDir cache;
    QString source;
};

TEST_P(ContentCacheTest, RunsFromItsCopyAndTakesOnlyWholeGoodContent) {
    ContentCache contentCache(source, cache.path() + QStringLiteral("/kiosk"), &firstBadPhoto);
    const QString started = contentCache.start();
    ASSERT_FALSE(started.isEmpty());
    ASSERT_FALSE(started.startsWith(source));
    ASSERT_EQ(firstPhotoIn(started), QByteArray("\xff\xd8 first"));
    int look = 0;
    for (const Expected& expected : GetParam().steps) {
        switch (expected.step) {
        case Step::ReplacePhoto:
            write(QStringLiteral("Foto/Immagine 185.jpg"), "\xff\xd8 replaced, and longer");
            break;
        case Step::AddBadPhoto:
            write(QStringLiteral("Foto/Immagine 186.jpg"), "not a picture");
            break;
        case Step::PullStick:
            // Only the show folder goes, not the temporary folder around it, so PlugNewStick can
            // recreate the same path.
            ASSERT_TRUE(QDir(source).removeRecursively());
            break;
        case Step::PlugNewStick:
            plug("\xff\xd8 another stick's");
            break;
        case Step::Look: {
            const ContentCache::Look found = contentCache.look();
            EXPECT_EQ(found.change, expected.change) << "look " << look;
            // A reason must accompany Refused and no other result.
            EXPECT_EQ(found.why.isEmpty(), expected.change != Change::Refused) << "look " << look;
            // Counts looks, not steps: in APhotoReplaced, "look 1" is the third step.
            ++look;
            break;
        }
        }
    }
    // The copy running all along is whole, stick or none.
    EXPECT_EQ(firstPhotoIn(contentCache.running()), QByteArray("\xff\xd8 first"));
    // Called in every case, even with no change accepted, when the first copy must stay. In
    // APhotoReplacedThenABadOneAdded the later refusal must not discard the replacement already
    // reported Ready.
    contentCache.switched();
    EXPECT_EQ(firstPhotoIn(contentCache.running()), QByteArray(GetParam().shownPhoto));
    EXPECT_TRUE(contentCache.pending().isEmpty());
    // Only the copy shown is left in the cache.
    EXPECT_EQ(QDir(cache.path() + QStringLiteral("/kiosk"))
                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                  .size(),
              1);
}

constexpr Expected look(Change change = Change::None) {
    return {Step::Look, change};
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ContentCacheTest,
    testing::ValuesIn(std::vector<CacheCase>{
        {"NothingChanged", {look(), look(), look()}, "\xff\xd8 first"},
        // Seen changed, then still: taken.
        {"APhotoReplaced",
         {{Step::ReplacePhoto}, look(), look(Change::Ready), look()},
         "\xff\xd8 replaced, and longer"},
        // Still changing at each look: not taken until it is still.
        {"AChangeUnderWay",
         {{Step::ReplacePhoto}, look(), {Step::AddBadPhoto}, look(), look(Change::Refused)},
         "\xff\xd8 first"},
        // Refused once, not again until it changes.
        {"ABadPhotoAdded",
         {{Step::AddBadPhoto}, look(), look(Change::Refused), look(), look()},
         "\xff\xd8 first"},
        {"APhotoReplacedThenABadOneAdded",
         {{Step::ReplacePhoto},
          look(),
          look(Change::Ready),
          {Step::AddBadPhoto},
          look(),
          look(Change::Refused)},
         "\xff\xd8 replaced, and longer"},
        {"TheStickPulled",
         {{Step::PullStick}, look(Change::Gone), look(), look()},
         "\xff\xd8 first"},
        {"ANewStickAtTheSamePlace",
         {{Step::PullStick}, look(Change::Gone), {Step::PlugNewStick}, look(), look(Change::Ready)},
         "\xff\xd8 another stick's"},
    }));

TEST(ContentCache, ASecondKioskOfTheSameUserLeavesTheFirstOnesCacheAlone) {
    QTemporaryDir folders;
    const QString source = folders.path() + QStringLiteral("/show");
    QDir().mkpath(source + QStringLiteral("/Foto"));
    const QString cacheFolder = folders.path() + QStringLiteral("/kiosk");
    ContentCache first(source, cacheFolder, &firstBadPhoto);
    // The first cache stays alive while the second starts, so both claim the same folder at once.
    ASSERT_FALSE(first.start().isEmpty());
    ContentCache second(source, cacheFolder, &firstBadPhoto);
    EXPECT_TRUE(second.start().isEmpty());
    EXPECT_TRUE(QFileInfo(first.running()).isDir());
}

TEST(ContentCache, WithoutItsSourceAtStartItHasNoCopy) {
    QTemporaryDir cache;
    // This path is never created, so start() has nothing to copy and returns an empty string.
    ContentCache contentCache(cache.path() + QStringLiteral("/no such stick"),
                              cache.path() + QStringLiteral("/kiosk"), &firstBadPhoto);
    EXPECT_TRUE(contentCache.start().isEmpty());
}

} // namespace
