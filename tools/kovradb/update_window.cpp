#include "tools/kovradb/update_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScopeGuard>

#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/installation.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

constexpr char kInstructions[] =
    "Click 'Update Database Structure' to update your database to the latest version. This utility only needs to be "
    "run once, but will not harm your database if run more than once.\n\n"
    "NOTE : It is always advisable to do a backup before updating your database.";
constexpr char kNoDatabase[] = "The specified path does not contain a Kovra Zandor database.";
constexpr char kNotExclusive[] = "Cannot gain exclusive access to Kovra Zandor data files :\n";

constexpr int kFolderCharacters = 65;

// In place of a typed folder that holds no company.
constexpr char kNoFolder[] = "No Folder";
// With a longer list than this, the default target is every company and not the one in use.
constexpr std::size_t kLongestUsualList = 10'000;

// By tables that every version has had.
bool HoldsCompany(const QString& folder) {
    return HasTable(folder, Allocation) && HasTable(folder, PrintControl) && HasTable(folder, TranDetail);
}

bool FolderExists(const QString& folder, const QString& heading = {}) {
    if (QFileInfo(NormalizePath(folder)).isDir())
        return true;
    Warning(heading + "The specified path : " + folder + " does not exist.");
    return false;
}

Installation Home() {
    if (DOVuduAlias(kHomeAlias).isEmpty())
        throw UserError("There are no companies to update. Please start Kovra Zandor first.");
    return Installation::Current();
}

}  // namespace

UpdateWindow::UpdateWindow(const QStringList& arguments)
    : Window("fMain", "Kovra Zandor Database Update Utility"),
      kovraDataPath_(arguments.value(0)),
      doCompanyTbl_(!arguments.mid(0, 2).contains("NOCOMPANY")) {
    LayOut();
    AfterShow += [this] { LoadCompanyList(); };
    BeforeClose += [this] {
        if (running_)
            throw Abort();
    };
    eCompany.Changed += [this] {
        if (!eCompany.IsEmpty())
            ChooseTarget(eCompany.AsString());
    };
    eFolder.Changed += [this] { FolderTyped(); };
    eFolder.AddButton("folder-open", "Select Database Folder", Qt::Key_F3, [this] { BrowseForFolder(); });
}

void UpdateWindow::LayOut() {
    instructions_.setObjectName("Label1");
    instructions_.setText(kInstructions);
    instructions_.setWordWrap(true);
    instructions_.setFixedWidth(80 * fontMetrics().averageCharWidth());
    instructions_.setFixedHeight(instructions_.heightForWidth(instructions_.width()));
    instructions_.installEventFilter(this);
    lOverall.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lOptions.setFlat(true);
    eCompany.SetWidth(kFolderCharacters);
    eFolder.SetWidth(kFolderCharacters);
    pcDatabase.Add("By Company", Form{{"Company", eCompany}}).Add("By Folder", Form{{"Folder", eFolder}}).hide();

    Stack{
        instructions_,
        Group{"Progress", Stack{lOverall, pbTables, Across{"Table : ", lTableName, Stretch}, pbRestructure}},
        Buttons{lOptions, Stretch, "Version : " + QCoreApplication::applicationVersion(), Stretch, bUpdate},
        pcDatabase,
    }
        .AttachTo(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetFirstFocus(bUpdate);
}

bool UpdateWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        RunLater(*this, [this] { Information("Parameter Data Path = " + kovraDataPath_); });
        return true;
    }
    return Window::eventFilter(watched, event);
}

void UpdateWindow::LoadCompanyList() {
    Choices folders;
    for (const ListedCompany& company : Home().Companies())
        folders.emplace_back(company.folder);
    if (folders.empty())
        folders.emplace_back(DOVuduAlias(kCompanyAlias));
    eCompany.SetChoices(folders);
}

void UpdateWindow::ShowOptions(bool shown) {
    lOptions.setText(shown ? "Less Options" : "More Options");
    pcDatabase.setVisible(shown);
    if (shown)
        return;
    eCompany.Clear();
    eFolder.Clear();
    kovraDataPath_.clear();
    doCompanyTbl_ = true;
}

void UpdateWindow::ChooseTarget(const QString& folder) {
    kovraDataPath_ = folder;
    doCompanyTbl_ = false;
}

void UpdateWindow::FolderTyped() {
    if (HoldsCompany(eFolder.AsString()))
        ChooseTarget(eFolder.AsString());
    else if (!eFolder.IsEmpty())
        kovraDataPath_ = kNoFolder;
}

void UpdateWindow::BrowseForFolder() {
    std::optional<QString> folder = eFolder.Text();
    while ((folder = ChooseFolder("Select Database Folder", *folder)) && !HoldsCompany(*folder))
        Warning(kNoDatabase);
    if (!folder)
        return;
    eFolder.SetValue(*folder);
    ChooseTarget(*folder);
}

// The window keeps answering during a run, but nothing may start another, change the target or end the program.
void UpdateWindow::SetRunning(bool running) {
    running_ = running;
    for (QWidget* control : std::initializer_list<QWidget*>{&pcDatabase, &lOptions, &bUpdate})
        control->setEnabled(!running);
    if (!running)
        bUpdate.setFocus();
}

void UpdateWindow::Update() {
    const WaitCursor hourglass;
    SetRunning(true);
    const auto ended = qScopeGuard([this] { SetRunning(false); });
    if (doCompanyTbl_)
        UpdateCompanyList();
    const bool longList = Home().Companies().size() > kLongestUsualList;
    const bool completed = !kovraDataPath_.isEmpty() ? UpdateChosenFolder()
                           : longList                ? UpdateEveryCompany()
                                                     : UpdateCompanyInUse();
    ShowStage(completed ? "Overall : Update Completed" : "Overall");
}

bool UpdateWindow::UpdateChosenFolder() {
    if (kovraDataPath_ == kNoFolder) {
        Warning(kNoDatabase);
        return false;
    }
    return FolderExists(kovraDataPath_) && UpdateOneFolder(kovraDataPath_, PreDataJobs::Run);
}

bool UpdateWindow::UpdateCompanyInUse() {
    const QString folder = DOVuduAlias(kCompanyAlias);
    return FolderExists(folder, "Alias : \"Kovra\"\n") && UpdateOneFolder(folder, PreDataJobs::Skip);
}

bool UpdateWindow::UpdateEveryCompany() {
    bool completed = true;
    for (const ListedCompany& company : Home().Companies()) {
        ShowStage("Overall : Company - " + company.name);
        if (!FolderExists(company.folder, "Company : " + company.name + '\n')) {
            completed = false;
        } else if (!UpdateFolder(company.folder, PreDataJobs::Skip)) {
            ErrorInfo(kNotExclusive + company.folder);
            ErrorInfo(
                "Please check Kovra Zandor is not open on any computer and then click \"Update Database Structure\" "
                "again.");
            return false;
        }
    }
    return completed;
}

bool UpdateWindow::UpdateOneFolder(const QString& folder, PreDataJobs jobs) {
    ShowStage("Updating : " + folder);
    if (UpdateFolder(folder, jobs))
        return true;
    ErrorInfo(kNotExclusive + folder + "\nPlease check Kovra Zandor is not open on any computer.");
    return false;
}

bool UpdateWindow::UpdateFolder(const QString& folder, PreDataJobs jobs) {
    const Installation installation = Home();
    Database company(installation.ConnectionTo(folder));
    if (InUseElsewhere(company))
        return false;
    if (jobs == PreDataJobs::Run)
        RunPreDataJobs(company);
    WithProgress(static_cast<int>(RestructuredTables().size()), [&](const RestructureProgress& progress) {
        BuildCompanyTables(company, installation.AdministratorPassword(), progress);
    });
    AddAccessRights(company);
    return true;
}

void UpdateWindow::UpdateCompanyList() {
    ShowStage("Updating : Company Table");
    Database home({Home().HomeFolder()});
    WithProgress(1, [&](const RestructureProgress& progress) { BuildCompanyPathTable(home, progress); });
}

void UpdateWindow::WithProgress(int tables, const std::function<void(const RestructureProgress&)>& work) {
    const auto nextTable = [this](const QString& dataFile) {
        lTableName.SetText(dataFile);
        pbTables.Step();
    };
    const auto ofTable = [this](int percent) {
        pbRestructure.SetPercent(percent);
        QCoreApplication::processEvents();
    };
    pbTables.Start(tables);
    work({nextTable, ofTable});
    lTableName.SetText("Restructure done.");
    pbTables.Reset();
    pbRestructure.Reset();
}

void UpdateWindow::ShowStage(const QString& text) {
    lOverall.SetText(text);
    lOverall.repaint();
}

}  // namespace kovra
