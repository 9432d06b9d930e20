/*
 * Runs a report from a window that is built out of a ReportDefinition. Print and Preview pass
 * through Run, which has the filters checked first; Build then sets the variables, lets the
 * definition add its datasets and opens them. The ReportData that Build gives must live until the
 * report has been printed, previewed or designed, because it owns the datasets the report reads.
 * Design starts with the fields alone and builds real rows only when the designer asks for them.
 */
#include "kovra/common/reports/report_window.h"

#include <QScopeGuard>

#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/stored_designs.h"
#include "platform/core/format.h"

namespace kovra {

// The parameter is moved from last: the base and report_ are initialised before definition_, by
// the order of declaration, and both still read it.
ReportWindow::ReportWindow(Office& office, ReportDefinition definition)
    : KovraWindow(office, definition.window, definition.caption),
      report_(definition.name.isEmpty() ? definition.caption : definition.name, definition.design()),
      definition_(std::move(definition)) {
    if (!definition_.section.isEmpty())
        KeepStateIn(UserSettings(), definition_.section);

    Stack content;
    if (definition_.filters.empty())
        content.Add("No criteria is needed for this report", 1);
    else
        content.Add(filters_.Place(definition_.filters), 1);
    if (!definition_.status.isEmpty()) {
        status_ = new QLabel;
        status_->setObjectName(definition_.status);
        content.Add(status_);
    }
    content.Add(pb);
    std::vector<LayoutItem> buttons{bPrint, bPreview};
    for (QWidget* output : definition_.outputs)
        buttons.emplace_back(output);
    buttons.insert(buttons.end(), {bDesign, Stretch, CloseButton()});
    content.Add(Buttons(buttons));
    CloseButton().setText(definition_.closeCaption);
    if (!definition_.accelerators) {
        bPrint.setText("Print");
        bPreview.setText("Preview");
        bDesign.setText("Design");
    }
    content.AttachTo(this);
    SetPreferredSize(460, 140);
    // Looked up by name, so the filters must have been placed by now.
    if (!definition_.focus.isEmpty())
        SetFirstFocus(filters_[definition_.focus].Widget());

    // A function key clicks its button instead of running the report directly, so it does nothing
    // while the filters are not ready and the button is disabled.
    for (const auto& [key, button] :
         {std::pair{Qt::Key_F5, &bPrint}, {Qt::Key_F6, &bPreview}, {Qt::Key_F7, &bDesign}}) {
        filters_.OnReady += [button](bool ready) { button->setEnabled(ready); };
        if (definition_.functionKeys)
            OnKey(key, [button] { button->click(); });
    }
    if (definition_.check)
        filters_.OnCheck += [this] { definition_.check(filters_); };
    report_.OnProgress += [this](int percent) { pb.SetPercent(percent); };
    LoadModifiedReportX(company_, report_, ReportKind::List);
}

std::unique_ptr<ReportData> ReportWindow::Build(const ReportDefinition::Rows& rows, ReportData::Extent extent) {
    const WaitCursor busy;
    auto data = std::make_unique<ReportData>(filters_, report_, extent);
    if (status_) {
        data->onStatus = [this](const QString& text) {
            status_->setText(text);
            status_->repaint();
        };
    }
    SetVariables();
    rows(*data);
    data->Open();
    return data;
}

void ReportWindow::SetVariables() {
    for (const auto& [name, control, dateFormat] : definition_.variables) {
        const Editor& box = filters_[control];
        // An empty date has nothing to format, so what its box shows is used even when a format is
        // given.
        if (dateFormat.isEmpty() || box.IsEmpty())
            report_.SetVariable(name, filters_.Shown(control));
        else
            report_.SetVariable(name, FormatDateTime(dateFormat, box.GetValue().AsDate()));
    }
}

void ReportWindow::Run(const Action& output) {
    try {
        filters_.OnCheck();
    } catch (const UserError& refusal) {
        definition_.refusesWithErrors ? ErrorInfo(refusal.Message()) : Information(refusal.Message());
        // The user has had the message by now, so what travels on is an Abort without it.
        throw Abort();
    }
    // Set up only after the checks, and run also when the output throws, so that the bar and the
    // status text do not keep the state of a broken run.
    const QScopeGuard reset([this] {
        pb.Reset();
        if (status_)
            status_->clear();
    });
    output();
}

void ReportWindow::Print() {
    // Not used by name, but it holds the datasets while the report prints.
    const auto data = Build(definition_.rows);
    PrintReport(report_);
}

void ReportWindow::Preview() {
    const auto data = Build(definition_.rows);
    PreviewReport(report_);
}

std::unique_ptr<ReportData> ReportWindow::BuildForDesigner() {
    return Build(definition_.rows);
}

void ReportWindow::Design() {
    const QScopeGuard reset([this] { pb.Reset(); });
    auto data = Build(definition_.rows, ReportData::Extent::FieldsOnly);
    // `data` belongs to Design and not to the callback, so the rows last until DesignReport
    // returns. On each new request the earlier set is released only after the next one is built.
    DesignReport(company_, report_, ReportKind::List, [&] { Run([&] { data = BuildForDesigner(); }); });
}

void AddReports(WindowRegistry& registry, const std::vector<ReportDefinition>& definitions) {
    for (const ReportDefinition& definition : definitions) {
        // The definition is copied into the factory, so the vector passed in need not last, and
        // each window gets a copy of its own.
        registry.AddChild(definition.window,
                          [definition](Office& office) { return std::make_unique<ReportWindow>(office, definition); });
    }
}

}  // namespace kovra
