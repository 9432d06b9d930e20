/*
 * Builds the report of one document from its kind: the design comes first, then the kind's fill
 * function calls back to add datasets and variables. Datasets are owned here and registered with
 * the report by name. The reprint mark is a later change to the finished design, made on a copy
 * that is then put back.
 */
#include "kovra/common/printing/document_report.h"

#include <QFile>

#include "kovra/common/printing/stored_designs.h"
#include "platform/core/paths.h"
#include "platform/report/builders/look.h"

namespace kovra {
namespace {

report::Item ReprintMark(const Company& company, double pageWidth) {
    using namespace report;
    constexpr QSizeF kSize(185, 66);
    // Centred across the page: for a width of 210 the left edge is at (210 - 185) / 2 = 12.5.
    const QRectF box({(pageWidth - kSize.width()) / 2, 79}, kSize);
    QFile file(JoinPath(company.Folder(), "Images/RePrint.bmp"));
    // A file that is absent, cannot be read or is no image gives a null image in each case, and
    // the word is used instead.
    if (const QByteArray picture = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        !QImage::fromData(picture).isNull())
        return {.kind = ItemKind::Picture, .box = box, .picture = picture};
    return look::Text(box, "REPRINT",
                      {.size = 96,
                       .bold = true,
                       .colour = look::kTint,
                       .align = Align::Centre,
                       .verticalAlign = VerticalAlign::Middle});
}

}  // namespace

DocumentReport::DocumentReport(Company& company, const PrintKind& kind, const TranKey& document, Recipient recipient)
    : company_(company), document_(document), recipient_(recipient), report_(kind.reportName, kind.design()) {
    LoadModifiedReportX(company, report_, ReportKind::Document);
    // Runs last because it uses this object through its public methods, which need the members
    // above to be set.
    kind.fill(*this);
}

// Details go before their masters.
DocumentReport::~DocumentReport() {
    // A linked row is added after the master it points to, so removing from the back takes it
    // first. The vector's own destructor promises no such order.
    while (!datasets_.empty())
        datasets_.pop_back();
}

void DocumentReport::AddRePrintX() {
    report::Design design = report_.GetDesign();
    if (design.pages.empty())
        return;
    report::Page& page = design.pages.front();
    const report::Item mark = ReprintMark(company_, page.paper.PrintArea().width());
    // The band reaches from the top to the lower edge of the mark, 79 + 66 = 145, so that the mark
    // fits in it.
    page.bands.push_back({.kind = report::BandKind::Overlay, .height = mark.box.bottom(), .items = {mark}});
    report_.SetDesign(std::move(design));
}

// Each dataset has its own allocation, so references returned earlier survive when the vector
// grows.
template <typename T, typename... Args>
T& DocumentReport::Add(const QString& name, Args&&... args) {
    auto& dataset = datasets_.emplace_back(std::make_unique<T>(std::forward<Args>(args)...));
    report_.AddDataset(name, *dataset);
    return static_cast<T&>(*dataset);
}

CompanyTable& DocumentReport::AddRows(const QString& name, const TableSchema& table, const Key& key) {
    CompanyTable& rows = Add<CompanyTable>(name, company_, table);
    rows.Open();
    // An empty key means the whole table, not no rows.
    if (!key.empty())
        rows.SetRange(key);
    return rows;
}

CompanyTable& DocumentReport::AddLinkedRow(const QString& name, const TableSchema& table, Dataset& master,
                                           FieldNames masterFields) {
    CompanyTable& row = Add<CompanyTable>(name, company_, table);
    row.SetMaster(&master, std::move(masterFields));
    row.Open();
    return row;
}

MemoryDataset& DocumentReport::AddMemoryRows(const QString& name) {
    return Add<MemoryDataset>(name);
}

}  // namespace kovra
