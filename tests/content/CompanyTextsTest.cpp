/*
 * Checks how a company's texts are read from "key: text" lines, first from strings in memory and
 * then from a file in a folder. The parser fills one optional text per entry of the key table and
 * collects problems with their line numbers instead of failing. Two helpers turn that result into
 * something easy to compare: one looks up a text by key, the other joins the problems into a
 * single string.
 */
#include "content/CompanyTexts.h"

#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The texts run parallel to the key table: the position of a key there is the position of its
// text.
std::optional<std::string> textOf(const content::CompanyTexts& texts, std::string_view key) {
    for (std::size_t i = 0; i < content::kCompanyTextKeys.size(); ++i)
        if (content::kCompanyTextKeys[i].key == key)
            return texts.texts[i];
    // Without this a misspelt key in a test would look the same as a text the file does not give.
    ADD_FAILURE() << "no key " << key;
    return std::nullopt;
}

// One line per problem, its line number first; 0 stands for a problem with the file as a whole.
std::string problems(const content::CompanyTexts& texts) {
    std::string all;
    for (const auto& problem : texts.problems)
        all += std::to_string(problem.line) + " " + problem.what + "\n";
    return all;
}

TEST(CompanyTextsTest, ReadsEveryKeyOfAFullFile) {
    std::string file = "# Our texts\n\n";
    // Built from the key table itself, so a key added there is covered without touching this test.
    for (const content::CompanyTextKey& key : content::kCompanyTextKeys)
        file += std::string(key.key) + ": text of " + std::string(key.key) + "\n";
    const content::CompanyTexts texts = content::parseCompanyTexts(file);
    EXPECT_EQ(problems(texts), "");
    for (const content::CompanyTextKey& key : content::kCompanyTextKeys)
        EXPECT_EQ(textOf(texts, key.key), "text of " + std::string(key.key));
}

struct LineCase {
    const char* name;
    std::string file;
    const char* key;
    // nullopt means the key does not occur; an empty string means it occurs with nothing after the
    // colon.
    std::optional<std::string> text;
    const char* problem; // at the start of the problems, "" for none
};

class CompanyTextsLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CompanyTextsLineTest, TakesTheTextAsWritten) {
    const content::CompanyTexts texts = content::parseCompanyTexts(GetParam().file);
    EXPECT_EQ(textOf(texts, GetParam().key), GetParam().text);
    EXPECT_TRUE(problems(texts).starts_with(GetParam().problem)) << problems(texts);
    // Every string starts with "", so the check above passes for any problem when none is
    // expected; this one demands that there be none.
    if (std::string_view(GetParam().problem).empty()) {
        EXPECT_EQ(problems(texts), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanyTextsLineTest,
    testing::Values(
        LineCase{"KeyIgnoresCaseAndSpaces", "  Paragraph   1 :  Hello  \r\n", "paragraph 1",
                 "Hello", ""},
        LineCase{"ColonsAfterTheKeyBelongToTheText", "contact 1: Tel.: +39 02 1234\n", "contact 1",
                 "Tel.: +39 02 1234", ""},
        LineCase{"EmptyTextIsGiven", "office 4:\n", "office 4", "", ""},
        LineCase{"AbsentKeyGivesNothing", "title: Chi siamo\n", "signature", std::nullopt, ""},
        LineCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBFtitle: Chi siamo", "title", "Chi siamo", ""},
        LineCase{"Utf8Kept", "signature: La Direzione – Caffè Ñandú\n", "signature",
                 "La Direzione – Caffè Ñandú", ""},
        LineCase{"Windows1252ReadAsSuch", "title: ok\nsignature: Caff\xE8 \x80 5\n", "signature",
                 "Caffè € 5", "2 is not UTF-8"},
        LineCase{"UnassignedWindows1252BytesPassThrough", "signature: a\x81\x9D z\n", "signature",
                 "a\u0081\u009D z", "1 is not UTF-8"},
        LineCase{"LaterKeyWins", "title: one\n\ntitle: two\n", "title", "two",
                 "3 gives \"title\" again, after line 1"},
        LineCase{"LineWithoutKeySkipped", "Our company\ntitle: one\n", "title", "one",
                 "1 has no \"key:\""},
        LineCase{"UnknownKeySkipped", "paragraph 5: more\ntitle: one\n", "title", "one",
                 "1 has the unknown key \"paragraph 5\""},
        LineCase{"TabsBecomeSpaces", "title:\tA\tB\n", "title", "A B", ""}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(CompanyTextsFileTest, NoFileGivesNoTexts) {
    TempFolder temp;
    // An empty optional is kept for the absent file; a file that exists but cannot be used gives a
    // value with problems.
    EXPECT_FALSE(content::readCompanyTexts(temp.folder()).has_value());
}

TEST(CompanyTextsFileTest, TheFileIsFoundUnderOtherLetterCase) {
    TempFolder temp;
    temp.makeFile("testi.TXT", "title: Chi siamo\n");
    const auto texts = content::readCompanyTexts(temp.folder());
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(textOf(*texts, "title"), "Chi siamo");
}

// A file that is there but gives nothing must not bring back the built-in company.
TEST(CompanyTextsFileTest, AnUnreadableOrHugeFileGivesEmptyTextsWithTheReason) {
    TempFolder temp;
    // A folder under the file's name makes reading fail whatever user runs the test, with no need
    // to change permissions.
    temp.makeFolder("Testi.txt");
    auto texts = content::readCompanyTexts(temp.folder());
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(problems(*texts), "0 cannot be opened for reading\n");
    EXPECT_FALSE(textOf(*texts, "title").has_value());

    TempFolder big;
    // 9 bytes of a valid title plus 65,536 more, just over the limit. The title must not come
    // through, so the file is refused whole rather than cut.
    big.makeFile("Testi.txt", "title: x\n" + std::string(64 * 1024, '#'));
    texts = content::readCompanyTexts(big.folder());
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(problems(*texts), "0 is larger than 64 KiB: not a texts file\n");
    EXPECT_FALSE(textOf(*texts, "title").has_value());
}

// The company's name is for the maker's background: a key of the file, no label's text.
TEST(CompanyTextsTest, TheCompanysNameIsAKeyOfItsOwn) {
    const content::CompanyTexts texts =
        content::parseCompanyTexts("Company Name:  Panificio Bianchi \nsignature: La Direzione\n");
    // No problems means the name is accepted as a known key, in spite of its capitals.
    EXPECT_EQ(problems(texts), "");
    EXPECT_EQ(texts.companyName, std::optional<std::string>("Panificio Bianchi"));
    EXPECT_EQ(textOf(texts, "signature"), std::optional<std::string>("La Direzione"));
    EXPECT_FALSE(content::parseCompanyTexts("title: x\n").companyName.has_value());
}

} // namespace
