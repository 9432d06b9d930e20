#pragma once

#include <QStringList>

#include "platform/forms/forms.h"
#include "tools/kovradb/restructure.h"

namespace kovra {

// The one window of KovraDB, which brings the list of companies and a company's tables to the current layout.
class UpdateWindow : public Window {
public:
    // The first argument is the folder to update; NOCOMPANY, first or second, leaves the list of companies alone.
    explicit UpdateWindow(const QStringList& arguments);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOut();
    void LoadCompanyList();
    void ShowOptions(bool shown);
    void ChooseTarget(const QString& folder);
    void FolderTyped();
    void BrowseForFolder();

    enum class PreDataJobs { Skip, Run };
    void SetRunning(bool running);
    void Update();
    void UpdateCompanyList();
    bool UpdateFolder(const QString& folder, PreDataJobs jobs);  // false when it is in use
    // Each gives false when it has refused, and told the user why.
    bool UpdateChosenFolder();
    bool UpdateCompanyInUse();
    bool UpdateEveryCompany();
    bool UpdateOneFolder(const QString& folder, PreDataJobs jobs);

    void WithProgress(int tables, const std::function<void(const RestructureProgress&)>& work);
    void ShowStage(const QString& text);

    QString kovraDataPath_;  // empty for the default target
    bool doCompanyTbl_;
    bool running_ = false;

    QLabel instructions_;
    Label lOverall{"lOverall", "Overall"};
    ProgressBar pbTables{"pbTables"};
    Label lTableName{"lTableName"};
    ProgressBar pbRestructure{"pbRestructure"};
    Button lOptions{"lOptions", "More Options", [this] { ShowOptions(pcDatabase.isHidden()); }};
    Button bUpdate{"bUpdate", "Update Database Structure", [this] { Update(); }};
    Tabs pcDatabase{"pcDatabase"};
    ComboBox eCompany{"eCompany"};
    TextEdit eFolder{"eFolder"};
};

}  // namespace kovra
