/*
 * Checks how the clean-up schedule travels from the options page to the machine's registry key,
 * from which a service reads it, and back to the page. List values are stored as one
 * comma-separated text, so that format is tested first on its own. The page tests then share a
 * helper that opens the page and one that reads the stored key, and they rely on cbAutoClean:
 * unless it is ticked, OK writes no schedule.
 */
#include "kovra/shell/upkeep/clean_up_schedule.h"

#include <QDir>

#include "kovra/shell/all_windows.h"
#include "platform/core/registry.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

// An item holding a blank, a comma or a quote is wrapped in quotes, and quotes inside it are
// doubled: say "hi" becomes "say ""hi""". Both directions are checked with the same pairs.
TEST(CommaText, QuotesWhatWouldSplitAndReadsItBack) {
    struct Case {
        QStringList items;
        QString text;
    };
    for (const Case& c : {Case{{"/srv/a", "/srv/b"}, "/srv/a,/srv/b"},
                          Case{{"/srv/my company", "/srv/b"}, "\"/srv/my company\",/srv/b"},
                          Case{{"say \"hi\"", "a,b"}, "\"say \"\"hi\"\"\",\"a,b\""}, Case{{}, ""}}) {
        EXPECT_EQ(CommaText(c.items), c.text);
        EXPECT_EQ(FromCommaText(c.text), c.items);
    }
    // Reading also splits at unquoted blanks, which is why a path with a blank in it has to be
    // quoted when written.
    EXPECT_EQ(FromCommaText("a b, c"), QStringList({"a", "b", "c"}));
}

class CleanUpSchedule : public OfficeTest {
protected:
    CleanUpSchedule() { RegisterAllWindows(registry); }

    Robot& Page() { return Run("fOptions").Choose("lbPages", "Auto Clean Options"); }
    RegistryKey Stored() const { return RegistryKey(kCleanUpKey, RegistryRoot::LocalMachine); }
};

TEST_F(CleanUpSchedule, NothingIsWrittenWhereTheServiceDoesNotRun) {
    Page();
    EXPECT_FALSE(user.Enabled("cbWednesday"));
    EXPECT_EQ(user.Text("eTime"), "00:00") << "midnight, as the user's locale shows it";
    user.Click("OK");
    EXPECT_FALSE(Stored().Exists());
}

TEST_F(CleanUpSchedule, TheScheduleIsStoredAsTheServiceReadsIt) {
    // The job boxes of a day depend on that day's own box: Thursday is not ticked, so cbRepThu is
    // disabled. Unticking Wednesday clears its jobs, and ticking it again does not bring them
    // back.
    Page().Check("cbAutoClean").Check("cbWednesday").Check("cbRepWed").Check("cbUtilWed");
    EXPECT_FALSE(user.Enabled("cbRepThu"));
    user.Check("cbWednesday", false);
    EXPECT_FALSE(user.Checked("cbRepWed") || user.Enabled("cbRepWed"));
    user.Check("cbWednesday").Check("cbOpWed");
    EXPECT_FALSE(user.Checked("cbRepWed"));
    user.Type("eTime", "2:30 AM").Click("bAdd").AnswerPath("/srv/my company").Click("bAdd").AnswerPath("/srv/other");
    user.Screenshot("auto-clean").Click("OK");

    const RegistryKey stored = Stored();
    EXPECT_EQ(stored.ReadInteger("cbWednesday_Checked"), 1);
    EXPECT_EQ(stored.ReadInteger("cbOpWed_Checked"), 1);
    EXPECT_EQ(stored.ReadInteger("cbRepWed_Checked"), 0);
    // The default of -1 tells a missing value from a stored 0, so this shows that unticked days
    // are written too.
    EXPECT_EQ(stored.ReadInteger("cbMonday_Checked", -1), 0);
    EXPECT_EQ(stored.ReadString("eTime_Time"), "2:30:00 AM");
    EXPECT_EQ(stored.ReadString("lbAutoClean_Databases"), "\"/srv/my company\",/srv/other");

    Page();
    EXPECT_TRUE(user.Checked("cbAutoClean") && user.Checked("cbOpWed"));
    EXPECT_EQ(user.Items("lbAutoClean_Databases"), QStringList({"/srv/my company", "/srv/other"}));
    // Nothing is selected in the list yet, and both buttons refuse with the same message.
    user.Click("bModify").Dismiss("Please choose a database to modify.");
    user.Click("bRemove").Dismiss("Please choose a database to modify.");
    user.Choose("lbAutoClean_Databases", "/srv/other").Click("bRemove").Answer("Remove the selected database ?", Yes);
    // The removal made on the page is dropped along with the rest: with cbAutoClean unticked, OK
    // leaves the stored list with both paths.
    user.Check("cbAutoClean", false).Click("OK");
    EXPECT_EQ(Stored().ReadString("lbAutoClean_Databases"), "\"/srv/my company\",/srv/other")
        << "unticking leaves the last schedule";
}

TEST_F(CleanUpSchedule, AFailedSaveSaysSo) {
    // cbAutoClean must be ticked here, or OK would have nothing to save and no error could appear.
    Page().Check("cbAutoClean").Check("cbFriday");
    // A folder where the settings file should be cannot be written, whoever one is.
    const QString file = IniFile("MachineRegistry.ini").Path();
    ASSERT_TRUE(QDir().mkpath(file + "/blocked"));
    user.Click("OK").Dismiss("The Auto Clean schedule could not be saved.\nCannot read " + file +
                             ": file to open is a directory");
    // Frees the path again, so that the settings file can be written there afterwards.
    QDir(file).removeRecursively();
}

}  // namespace
}  // namespace testing_support
