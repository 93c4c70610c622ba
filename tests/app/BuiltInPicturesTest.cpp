#include "app/BuiltInPictures.h"

#include "app/MainWindowDesign.h"
#include "app/panels/PanelDesign.h"

#include <QFile>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Whether any image plug-in's library is mapped into this process.
bool imagePluginLoaded() {
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return text.find("/imageformats/") != std::string::npos;
}

} // namespace

// The plug-ins and their libraries cost start-up time; the program's own PNGs never need them.
TEST(BuiltInPicturesTest, ReadsEveryPictureWithoutLoadingImagePlugins) {
    if (!QFile::exists("/proc/self/maps"))
        GTEST_SKIP() << "no process map to read here";
    if (imagePluginLoaded())
        GTEST_SKIP() << "an earlier test in this process loaded the plug-ins";
    for (const auto& button : MainWindowDesign::mainButtons)
        EXPECT_EQ(builtInPicture(button.picture).size(), QSize(52, 52)) << button.picture;
    for (const char* picture :
         {PanelDesign::closePicture, PanelDesign::backPicture, PanelDesign::nextPicture})
        EXPECT_FALSE(builtInPicture(picture).isNull()) << picture;
    EXPECT_FALSE(programIcon().isNull());
    EXPECT_FALSE(imagePluginLoaded());
}
