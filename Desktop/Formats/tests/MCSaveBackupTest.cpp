// The program's save writes the automatic backup after a save and a save
// as, never after an exported copy.
#include "Desktop/Formats/tests/FormatsDesktopTestSupport.h"

#include "Common/Formats/MQAutoBackup.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formatsdesktop {
namespace {

// Drives the document's save path and looks at the backup folder under the test's home. Save
// writes the script through saveToURL under a chosen operation, and Backups lists what is then in
// the folder, so a test states the expected list after each step. The steps of a test build on
// each other, since backups from earlier saves stay in the folder.
class SaveBackupTest : public FormatsDesktopTest {
protected:
    std::vector<std::string> Backups() const
    {
        // A folder that does not exist yet gives an empty list, so this can be called before the
        // first backup. The first 12 characters of each file name are cut off, leaving the name
        // the document was saved under. The sort is needed because directory iteration has no
        // fixed order.
        std::vector<std::string> names;
        const std::filesystem::path folder = Home().Path() / "data" / "Marrowquill" / "Marrowquill 10" / "Backup";
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().native().substr(12));
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Save(const std::string& name, const char* type, MCNSDocument::SaveOperation operation)
    {
        // ASSERT macros need a function returning void, so the failure and its error text are
        // recorded with EXPECT here, and the caller stops the test by asserting the result.
        QString error;
        const bool saved = document->saveToURL(QUrl::fromLocalFile(QString::fromStdString(PathOf(name).native())),
                                               type, operation, &error);
        EXPECT_TRUE(saved) << error.toStdString();
        return saved;
    }
};

TEST_F(SaveBackupTest, SavesAreBackedUpAndExportedCopiesAreNot)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain."}});
    ASSERT_TRUE(Save("Pilot.mqx", MQDocumentTypes::kMQX, MCNSDocument::kSaveAsOperation));
    EXPECT_EQ(Backups(), std::vector<std::string>{"Pilot.mqx"});
    // The backup holds the document as saved.
    const std::filesystem::path folder = Home().Path() / "data" / "Marrowquill" / "Marrowquill 10" / "Backup";
    // Takes the first entry, which is the single one the check above expects.
    const auto backup = std::filesystem::directory_iterator(folder)->path();
    EXPECT_EQ(ReadFile(backup), ReadFile(PathOf("Pilot.mqx")));

    // The export must leave the list at the one earlier backup.
    ASSERT_TRUE(Save("Pilot.txt", MQDocumentTypes::kPlainText, MCNSDocument::kSaveToOperation));
    EXPECT_EQ(ReadFile(PathOf("Pilot.txt")), "INT. HOUSE - DAY\r\nRain.");
    EXPECT_EQ(Backups(), std::vector<std::string>{"Pilot.mqx"});

    ASSERT_TRUE(Save("Second Draft.mqx", MQDocumentTypes::kMQX, MCNSDocument::kSaveAsOperation));
    EXPECT_EQ(Backups(), (std::vector<std::string>{"Pilot.mqx", "Second Draft.mqx"}));
    EXPECT_TRUE(IsBackupEnabled());
    EXPECT_TRUE(dialogs->alerts.empty());
}

TEST_F(SaveBackupTest, NoBackupWhenTheyAreOff)
{
    // Must come before the save, which is what would write the backup.
    SetBackupEnabled(false);
    ASSERT_TRUE(Save("Pilot.mqx", MQDocumentTypes::kMQX, MCNSDocument::kSaveAsOperation));
    EXPECT_TRUE(Backups().empty());
}

} // namespace
} // namespace formatsdesktop
