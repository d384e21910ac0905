/*
 * Checks that a bundle image is decoded by the format its file extension names, and that a ready
 * QImage can be wrapped directly. The fixture builds a throwaway program folder with a resources
 * folder inside, and a bundle made on the program folder looks the names up there. Some files hold
 * data that does not fit their extension, which is what the table test turns on.
 */
#include "Desktop/Foundation/MCCImage.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQString.h"

#include <QImage>
#include <QSizeF>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MCCImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folders.
        // TearDown removes the parent of "bin", and so the whole tree.
        mProgram = fs::temp_directory_path() / ("mq-image-" + std::to_string(::getpid())) / "bin";
        mResources = mProgram / "resources";
        fs::create_directories(mResources);
        std::ofstream(mResources / "Info.ini") << "CFBundleIdentifier=test\n";
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        // A failed assertion here skips the test body, but TearDown still runs and clears the
        // folder.
        ASSERT_TRUE(image.save(Path("beat.png"), "PNG"));
        ASSERT_TRUE(image.save(Path("photo.JPG"), "JPEG"));
        ASSERT_TRUE(image.save(Path("still.jpeg"), "JPEG"));
        ASSERT_TRUE(image.save(Path("anim.gif"), "JPEG")); // not PNG data
        ASSERT_TRUE(image.save(Path("wrong.png"), "JPEG"));
    }
    void TearDown() override { fs::remove_all(mProgram.parent_path()); }

    QString Path(const char* name) const { return QString::fromStdString((mResources / name).string()); }

    fs::path mProgram;
    fs::path mResources;
};

TEST_F(MCCImageTest, DecodesByTheNamesExtension)
{
    const MCCBundle bundle(mProgram);
    struct Case {
        const char* name;
        bool valid;
    };
    // "photo.JPG" shows that the case of the extension does not matter. "wrong.png" holds JPEG
    // data and must fail rather than be recognised by content, and "beat" must not find
    // "beat.png".
    const Case cases[] = {
        {"beat.png", true},   {"photo.JPG", true},  {"still.jpeg", true}, {"anim.gif", false},
        {"wrong.png", false}, {"missing.png", false}, {"beat", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MCCImage image(c.name, bundle);
        EXPECT_EQ(image.IsValid(), c.valid);
        // An invalid image reports 0 by 0, which differs from a default QSizeF of -1 by -1.
        EXPECT_EQ(image.GetSize(), c.valid ? QSizeF(3, 2) : QSizeF(0, 0));
    }
}

TEST_F(MCCImageTest, WrapsAnImage)
{
    EXPECT_FALSE(MCCImage().IsValid());
    // The pixels are left unset, as only validity and size are looked at.
    const MCCImage image(QImage(5, 4, QImage::Format_ARGB32));
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetSize(), QSizeF(5, 4));
}

} // namespace
