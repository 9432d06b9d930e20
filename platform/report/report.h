#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/event.h"
#include "platform/dataset/dataset.h"
#include "platform/report/design/design.h"
#include "platform/report/document.h"

namespace platform::report {

// A design together with the datasets and variables that it may name.
//
//     Report report("Price List", ListDesign({...}));
//     report.AddDataset("Stock", stock);
//     report.SetVariable("Season", "Spring");
//     Export(report.Prepare(), ExportFormat::Pdf, path);
class Report {
public:
    struct NamedDataset {
        QString name;
        Dataset* dataset;
    };

    Report(QString name, Design design) : name_(std::move(name)), design_(std::move(design)) {}

    // Before each band is evaluated. It may change the values of variables.
    Event<const Band&> BeforePrint;
    // The percentage prepared so far.
    Event<int> OnProgress;

    const QString& Name() const { return name_; }
    const Design& GetDesign() const { return design_; }
    void SetDesign(Design design) { design_ = std::move(design); }

    // Replaces a dataset of that name. It must be there whenever the report is prepared or designed.
    void AddDataset(const QString& name, Dataset& dataset);
    const std::vector<NamedDataset>& Datasets() const { return datasets_; }
    Dataset* FindDataset(const QString& name) const;

    void SetVariable(const QString& name, Value value) { variables_[name] = std::move(value); }
    const std::map<QString, Value>& Variables() const { return variables_; }

    // What the user gave on the design's dialog pages, which are asked at the first Prepare; a cancelled dialog throws
    // Abort, and prints nothing. The answers stand beside the variables, in front of them, until forgotten.
    const std::map<QString, Value>& Answers() const { return answers_ ? *answers_ : kNoAnswers; }
    void ForgetAnswers() { answers_.reset(); }

    // How long one script or expression may run.
    std::chrono::milliseconds ScriptTimeLimit() const { return scriptTimeLimit_; }
    void SetScriptTimeLimit(std::chrono::milliseconds limit) { scriptTimeLimit_ = limit; }

    // Opens the datasets that are closed, walks them and lays the pages out. Every name in the design is resolved
    // first, whether or not there are rows; a fault of the design throws UserError.
    Document Prepare() const { return Prepare(design_); }
    Document Prepare(const Design& design) const;

private:
    QString name_;
    Design design_;
    std::vector<NamedDataset> datasets_;
    std::map<QString, Value> variables_;
    static inline const std::map<QString, Value> kNoAnswers;
    mutable std::optional<std::map<QString, Value>> answers_;
    std::chrono::milliseconds scriptTimeLimit_{5000};
};

}  // namespace platform::report
