#include "app/ApplicationTitle.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* executablePath;
    const char* title;
};

class ApplicationTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, FollowsTheExecutableName) {
    EXPECT_EQ(applicationTitle(QString::fromUtf8(GetParam().executablePath)),
              QString::fromUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(Names, ApplicationTitleTest,
                         testing::ValuesIn(std::vector<TitleCase>{
                             {"/opt/show/START.EXE", "Start"},
                             {"/opt/show/my.show.exe", "my"},
                             {"/opt/show/vetrina", "vetrina"},
                             {"/opt/show/Vetrina", "Vetrina"},
                             {"/opt/my.folder/SHOW", "Show"}, // a dot in the folder does not count
                             {"/opt/show/ÈCCO.exe",
                              "Ècco"}, // first character kept, the rest lowered
                             {"/opt/show/.hidden", ""},
                         }));

} // namespace
