/*
 * Builds the options page for the Auto Clean service and moves its schedule between the controls
 * and the registry key the service reads. Schedule loads the values when it is made, lays out the
 * controls and saves when the options sheet raises SaveState. The box saying that the service runs
 * here is an ordinary option of the sheet; it enables the rest of the page and decides whether
 * Save writes at all. The folder list is stored as a single text, for which CommaText and
 * FromCommaText are the writer and the reader.
 */
#include "kovra/shell/upkeep/clean_up_schedule.h"

#include "platform/core/format.h"
#include "platform/core/registry.h"

namespace kovra {
namespace {

constexpr Option<bool> kServiceRunsHere{OptionStore::Ini, "cbAutoClean_Checked",
                                        "Kovra Zandor Auto Clean Service Is Run On This Computer", false};
constexpr char kDefaultTime[] = "12:00 AM";

// Besides the comma this takes the blank and every character below it, such as tabs and line ends.
bool IsSeparator(QChar c) {
    return c == ',' || c <= ' ';
}

// The names are also parts of the control names and so of the stored value names: Sunday gives
// "cbSunday_Checked" and, for its repair task, "cbRepSun_Checked". Changing one here would lose
// touch with what is stored.
struct Day {
    QString name;    // "Sunday"
    QString short_;  // "Sun"
};
const std::array<Day, 7> kDays{{{"Sunday", "Sun"},
                                {"Monday", "Mon"},
                                {"Tuesday", "Tue"},
                                {"Wednesday", "Wed"},
                                {"Thursday", "Thu"},
                                {"Friday", "Fri"},
                                {"Saturday", "Sat"}}};

struct DayChecks {
    CheckBox* day;
    std::array<CheckBox*, 3> tasks;  // repair, optimise, utilities
};
// In the order of DayChecks::tasks and of the row captions in Layout; the three must be changed
// together.
constexpr std::array<const char*, 3> kTaskPrefixes{"cbRep", "cbOp", "cbUtil"};

// Lives as long as the options window.
class Schedule : public QObject {
public:
    // Made a child of the sheet, which thereby owns and deletes it. This keeps it alive for the
    // SaveState handler, which uses this object.
    explicit Schedule(OptionSheet& sheet) : QObject(&sheet), sheet_(sheet) {
        for (const Day& day : kDays) {
            DayChecks checks{new CheckBox("cb" + day.name, day.name), {}};
            for (std::size_t task = 0; task < kTaskPrefixes.size(); ++task)
                checks.tasks[task] = new CheckBox(kTaskPrefixes[task] + day.short_, {});
            // Caught by value: the local variable is gone after this pass, and days_ may move its
            // elements as it grows. The copy holds just pointers to the same boxes.
            checks.day->Changed += [checks] { FollowDay(checks); };
            days_.push_back(checks);
        }
        bAdd.SetHint("Click to add a database to the\nlist of those to be included in\nthe Auto Clean utility.");
        bRemove.SetHint("Click to remove a database from the list.");
        bModify.SetHint("Click to modify the selected database in the list.");
        Load();
        // Load sets the task boxes after their day, so a stored task may be ticked under a day
        // that is not. This pass clears such tasks and sets which boxes are enabled.
        for (const DayChecks& checks : days_)
            FollowDay(checks);
        sheet.SaveState += [this] { Save(); };
    }

    LayoutItem Layout() {
        // Until this line has run service_ is null, and Save takes that as nothing to save.
        CheckBox* service = service_ = sheet_.Check(kServiceRunsHere);
        Across grid{Stack{" ", "Database Repair", "Database Optimise", "Database Utilities"}};
        for (const DayChecks& checks : days_)
            grid.Add(Stack{checks.day, checks.tasks[0], checks.tasks[1], checks.tasks[2]});
        grid.Add(Stretch);
        auto* daysGroup = new GroupBox("gbDays", "Days To Run");
        daysGroup->With(grid);
        auto* timeGroup = new GroupBox("gbTime", "Time To Run");
        timeGroup->With(Across{"Start Time", eTime, Stretch});
        auto* foldersGroup = new GroupBox("gbFolders", "Company Table Location");
        foldersGroup->With(Across{lbDatabases, Stack{bAdd, bRemove, bModify, Stretch}});
        for (QWidget* group : std::initializer_list<QWidget*>{daysGroup, timeGroup, foldersGroup})
            service->Enables(*group);
        return Stack{service, daysGroup, timeGroup, foldersGroup};
    }

private:
    // A task cannot stay ticked without its day. Unticking the day clears its tasks, and ticking
    // it again enables them but does not bring the old ticks back.
    static void FollowDay(const DayChecks& checks) {
        for (CheckBox* task : checks.tasks) {
            if (!checks.day->Checked())
                task->SetChecked(false);
            task->setEnabled(checks.day->Checked());
        }
    }

    // What cannot be read is left as it is.
    void Load() {
        // Opened outside the try block, which covers the reading of the values.
        const RegistryKey key(kCleanUpKey, RegistryRoot::LocalMachine);
        try {
            for (const DayChecks& checks : days_) {
                // Only a stored 1 counts as ticked.
                checks.day->SetChecked(key.ReadInteger(checks.day->objectName() + "_Checked") == 1);
                for (CheckBox* task : checks.tasks)
                    task->SetChecked(key.ReadInteger(task->objectName() + "_Checked") == 1);
            }
            eTime.SetValue(StrToTime(key.ReadString("eTime_Time", kDefaultTime)));
            folders_ = FromCommaText(key.ReadString("lbAutoClean_Databases"));
        } catch (const std::exception&) {
        }
        // After the try block, so the list box shows what folders_ holds even if reading stopped
        // early.
        ShowFolders();
    }

    // Only where the service runs; the schedule of a computer where it no longer runs is left alone.
    void Save() {
        if (!service_ || !service_->Checked())
            return;
        try {
            RegistryKey key(kCleanUpKey, RegistryRoot::LocalMachine);
            for (const DayChecks& checks : days_) {
                key.WriteInteger(checks.day->objectName() + "_Checked", checks.day->Checked() ? 1 : 0);
                for (CheckBox* task : checks.tasks)
                    key.WriteInteger(task->objectName() + "_Checked", task->Checked() ? 1 : 0);
            }
            key.WriteString("eTime_Time", TimeToStr(eTime.GetTime().value_or(Time())));
            key.WriteString("lbAutoClean_Databases", CommaText(folders_));
            // A successful save arms the message again, so a later failure is reported anew.
            failed_ = false;
        } catch (const std::exception& error) {
            // OK saves, and so does the closing that follows: the user hears of it once.
            if (!std::exchange(failed_, true))
                ErrorInfo("The Auto Clean schedule could not be saved.\n" + QString::fromUtf8(error.what()));
        }
    }

    // Fills the list in the order of folders_, so that a row number is also an index into it.
    // ModifyFolder and RemoveFolder rely on this, and every change to folders_ is followed by a
    // call.
    void ShowFolders() {
        lbDatabases.Clear();
        for (const QString& folder : folders_)
            lbDatabases.Add(folder);
    }

    // Gives a negative row, after telling the user, when nothing is selected; callers must test
    // for it before using it as an index.
    int Selected() const {
        if (lbDatabases.currentRow() < 0)
            Information("Please choose a database to modify.");
        return lbDatabases.currentRow();
    }

    void AddFolder() {
        if (const auto folder = ChooseFolder("Select A Kovra Zandor Database Folder")) {
            folders_ << *folder;
            ShowFolders();
        }
    }

    void ModifyFolder() {
        const int row = Selected();
        if (row < 0)
            return;
        if (const auto folder = ChooseFolder("Select A Kovra Zandor Database Folder", folders_[row])) {
            folders_[row] = *folder;
            ShowFolders();
            // The list has just been emptied and filled again, so the changed row is selected once
            // more.
            lbDatabases.setCurrentRow(row);
        }
    }

    void RemoveFolder() {
        const int row = Selected();
        if (row < 0 || !Question("Remove the selected database ?"))
            return;
        folders_.removeAt(row);
        ShowFolders();
    }

    OptionSheet& sheet_;
    CheckBox* service_ = nullptr;
    bool failed_ = false;
    std::vector<DayChecks> days_;
    QStringList folders_;
    TimeEdit& eTime = *new TimeEdit("eTime");
    ListBox& lbDatabases = *new ListBox("lbAutoClean_Databases");
    Button& bAdd = *NewButton("bAdd", "Add", [this] { AddFolder(); });
    Button& bRemove = *NewButton("bRemove", "Remove", [this] { RemoveFolder(); });
    Button& bModify = *NewButton("bModify", "Modify", [this] { ModifyFolder(); });
};

}  // namespace

// For example, the items C:\Data and D:\My Files become C:\Data,"D:\My Files", and an item a"b
// becomes "a""b". Without the quotation marks the blank in the second folder would split it in two
// when read.
QString CommaText(const QStringList& items) {
    QStringList written;
    for (const QString& item : items) {
        const bool quoted = std::ranges::any_of(item, [](QChar c) { return IsSeparator(c) || c == '"'; });
        written << (quoted ? '"' + QString(item).replace('"', "\"\"") + '"' : item);
    }
    return written.join(',');
}

// Reads one item per pass, quoted or plain, and then skips the whole run of separators after it.
// From "a""b",c the first pass takes a"b and the second c.
QStringList FromCommaText(const QString& text) {
    QStringList items;
    qsizetype at = 0;
    const auto skipSeparators = [&] {
        while (at < text.size() && IsSeparator(text[at]))
            ++at;
    };
    skipSeparators();
    while (at < text.size()) {
        QString item;
        if (text[at] == '"') {
            for (++at; at < text.size(); ++at) {
                // A doubled quotation mark stands for one within the item, so the pair is tested
                // before the single one that ends it.
                if (text[at] == '"' && at + 1 < text.size() && text[at + 1] == '"')
                    item += text[++at];
                else if (text[at] == '"')
                    break;
                else
                    item += text[at];
            }
            // Steps over the closing quotation mark. If there was none, the position ends up
            // beyond the text, which is why the loops test for less than the size and not for
            // equality.
            ++at;
        } else {
            while (at < text.size() && !IsSeparator(text[at]))
                item += text[at++];
        }
        items << item;
        skipSeparators();
    }
    return items;
}

LayoutItem CleanUpSchedulePage(OptionSheet& sheet) {
    return (new Schedule(sheet))->Layout();
}

}  // namespace kovra
