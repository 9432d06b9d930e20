#pragma once

#include <QLabel>
#include <functional>
#include <optional>

#include "kovra/procs/company.h"
#include "kovra/procs/company/datasets.h"
#include "platform/dataset/memory_dataset.h"
#include "platform/forms/forms.h"
#include "platform/forms/grid/grid.h"

namespace kovra {

// The summary's splitter keeps the height of its upper pane, in pixels, which the pane takes when it is first shown.
class SummarySplitter : public Splitter {
public:
    static constexpr int kDefaultPosition = 224;

    SummarySplitter() : Splitter("summSplitter", Qt::Vertical, 40) {}

    QString StateKey() const override { return objectName() + "_Position"; }
    QString State() const override { return QString::number(placed_ ? sizes().value(0) : position_); }
    void SetState(const QString& state) override {
        if (const int position = state.toInt(); position > 0)
            position_ = position;
        if (placed_)
            Place();
    }

protected:
    void showEvent(QShowEvent* event) override {
        Splitter::showEvent(event);
        if (!placed_) {
            placed_ = true;
            Place();
        }
    }

private:
    // The lower pane takes what the window grows or shrinks by.
    void Place() {
        setStretchFactor(0, 0);
        setStretchFactor(1, 1);
        const int whole = std::max(sizes().value(0) + sizes().value(1), position_ + 1);
        setSizes({position_, whole - position_});
    }

    int position_ = kDefaultPosition;
    bool placed_ = false;
};

// The summary page of the project editor: what the whole project or one part holds under each summary type, the item
// lines of the part and type viewed, and the project's total. It only reads; the editor says when to fill it.
class ProjectSummary {
public:
    // `lines` are the window's table of item lines; `projectId` gives the project shown.
    ProjectSummary(Company& company, CompanyTable& lines, std::function<QString()> projectId);

    SummarySplitter& Page() { return summSplitter; }
    QWidget& FirstBox() { return eViewPart; }

    // The parts to view, with the whole project first and chosen.
    void FillParts();
    void FillSummary();
    void ViewAllItems() { eViewItems.SetIndex(0); }
    void ShowTotal(double total);

private:
    std::optional<int> ViewedPart() const;  // none for the whole project
    void FillDetail();

    Company& company_;
    CompanyTable& tSDetails;
    std::function<QString()> projectId_;
    MemoryDataset summaryRows;
    ComboBox eViewPart{"eViewPart"};
    ComboBox eViewItems{"eViewItems"};
    Grid gSummary{"gSummary", summaryRows};
    Grid gSDetail{"gSDetail", tSDetails};
    QLabel lTotal;
    SummarySplitter summSplitter;
};

}  // namespace kovra
