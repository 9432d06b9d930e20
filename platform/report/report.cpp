#include "platform/report/report.h"

#include "platform/core/errors.h"
#include "platform/report/dialog/dialog_pages.h"
#include "platform/report/layout/layout_pass.h"

namespace platform::report {

void Report::AddDataset(const QString& name, Dataset& dataset) {
    if (const auto known = std::ranges::find(datasets_, name, &NamedDataset::name); known != datasets_.end())
        known->dataset = &dataset;
    else
        datasets_.push_back({name, &dataset});
}

Dataset* Report::FindDataset(const QString& name) const {
    for (const NamedDataset& named : datasets_) {
        if (named.name.compare(name, Qt::CaseInsensitive) == 0)
            return named.dataset;
    }
    return nullptr;
}

Document Report::Prepare(const Design& design) const {
    if (!answers_) {
        std::optional<std::map<QString, Value>> answers = AskDialogPages(design, name_);
        if (!answers)
            throw Abort();
        answers_ = std::move(answers);
    }
    for (const NamedDataset& named : datasets_)
        named.dataset->SetActive(true);

    // A page count that is only printed is filled in afterwards. One that the design decides on takes a second pass,
    // which starts with sums and scripts of its own.
    Numbering numbering;
    Document document = LayOut(*this, design, numbering);
    if (numbering.TotalWasRead()) {
        numbering.StartAgain();
        document = LayOut(*this, design, numbering);
    }
    return document;
}

}  // namespace platform::report
