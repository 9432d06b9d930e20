/*
 * Turns chosen sections of a project into one customer order, tells whether a section is ready for
 * that, and deletes a part or a section with the rows beneath it. A conversion locks the sections
 * and refuses if one is already converted, then writes the order's header, copies the project
 * lines onto it, marks the sections and totals the order. That work shares one transaction, so
 * leaving it by an exception before the commit writes nothing. The readiness test stands apart:
 * the conversion does not call it.
 */
#include "kovra/projects/project_rules.h"

#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/refusals.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/project_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr char kConversionFailed[] = "An error occured while converting the project sections to an order.";
constexpr char kLabour[] = "L";

// A refusal that is the user's to act on, which the conversion passes on as it is.
class AlreadyConverted : public VQ_Error {
public:
    using VQ_Error::VQ_Error;
};

const auto& Line = pmsProjectDetails;

bool IsLabour(const Records& line) {
    return line.Get(Line.SummaryType) == kLabour;
}

// Whether the line is not priced in the project, so that the order prices it for the customer.
bool Unpriced(const Records& line) {
    // The price is rounded first, so one of 0.004 counts as no price at all.
    return Round2(line.Get(Line.Price)) == 0;
}

// The order line that a project line becomes. Labour is a text line. The line keeps its unit and its discount, so that
// the order works its amounts out as the project did and saving the line again changes nothing.
Changes OrderLineOf(Company& company, const Records& line, int debtorId) {
    const bool labour = IsLabour(line);
    // Labour goes onto the order as the text item, so the record found next is the text item's and
    // not the labour rate's. Its description serves when the line has none.
    const int stockId = labour ? kTextItem : line.Get(Line.ItemID);
    const Records item = company.Find(Stock, {stockId});
    QString description = line.Get(Line.Description);
    if (description.isEmpty())
        description = item.Get(Stock.Description);
    // A text line is counted in pieces, whatever unit the project line has. Another item takes the
    // line's unit, then the stock item's, and pieces when both are empty.
    QString unit = stockId == kTextItem ? QString(QtyUnit::Pieces) : line.Get(Line.Unit);
    if (unit.isEmpty())
        unit = item.Get(Stock.Unit);
    if (unit.isEmpty())
        unit = QtyUnit::Pieces;

    CustomerPrice price{.price = line.Get(Line.Price),
                        .priceInc = line.Get(Line.PriceInc),
                        .discount = labour ? 0 : line.Get(Line.Discount)};
    // The customer's price replaces all three values, so the discount of an unpriced line gives
    // way to the one that comes with that price.
    if (Unpriced(line))
        price = GetDebtorsStockPrice(company, debtorId, stockId);

    return {{TranDetail.StockId, stockId},
            {TranDetail.ManCodeId, item.Get(Stock.ManCodeId)},
            {TranDetail.Shade, labour ? QString() : line.Get(Line.Shade)},
            {TranDetail.Description, description},
            {TranDetail.LocCodeId, 0},
            {TranDetail.Unit, unit},
            {TranDetail.Qty, line.Get(Line.Qty)},
            {TranDetail.QtySupp, line.Get(Line.Qty)},
            {TranDetail.Price, price.price},
            {TranDetail.PriceInc, price.priceInc},
            {TranDetail.Discount, price.discount}};
}

QString DeliveryAddressOf(const Records& project) {
    return QStringList{project.Get(pmsProjects.Address1), project.Get(pmsProjects.Address2),
                       project.Get(pmsProjects.Town), project.Get(pmsProjects.PostCode)}
        .join(' ');
}

// Locks each section that is there, and refuses when one has been converted.
std::vector<SectionKey> LockSections(Company& company, const QString& projectId,
                                     const std::vector<SectionKey>& sections) {
    // Keeps the caller's order, which decides the order of the lines on the new document.
    std::vector<SectionKey> found;
    for (const SectionKey& key : sections) {
        Records section = company.Find(pmsProjectSections, {projectId, key.partNo, key.sectionNo});
        // A section whose part row is gone is passed over like one that is gone itself.
        if (!section || !company.Exists(pmsProjectParts, {projectId, key.partNo}))
            continue;
        // The lock comes before the flag is tested. The other way round, another conversion could
        // mark the section between the test and the lock.
        section.Lock();
        // One converted section stops the whole conversion, even when those before it in the list
        // were free.
        if (section.Get(pmsProjectSections.Converted))
            throw AlreadyConverted(QString("The section \"%1\" has already been converted to an order. Nothing has "
                                           "been converted.")
                                       .arg(section.Get(pmsProjectSections.SectionName)));
        found.push_back(key);
    }
    return found;
}

}  // namespace

TranKey ConvertProjectSections(Company& company, const QString& projectId, const std::vector<SectionKey>& sections) {
    try {
        Transaction transaction(company);
        const Records project = company.Find(pmsProjects, {projectId});
        if (!project)
            throw VQ_Error(kConversionFailed);
        // This has to come before the header is made, so that a refusal happens before anything is
        // written.
        const std::vector<SectionKey> chosen = LockSections(company, projectId, sections);
        const int debtorId = project.Get(pmsProjects.DebtorId);
        const TranKey order = NewDocument(company, TranKind::Order, SysNexts.NextInvoiceNo,
                                          {{Tran.DebCredId, debtorId},
                                           {Tran.ClientId, project.Get(pmsProjects.ClientId)},
                                           {Tran.StaffId, project.Get(pmsProjects.StaffId)},
                                           {Tran.BranchId, project.Get(pmsProjects.BranchId)},
                                           {Tran.ExtraInfo, QString()},
                                           {Tran.DeliveryAddress, DeliveryAddressOf(project)},
                                           {Tran.TaxExempt, false},
                                           {Tran.OrderNo, projectId},
                                           {Tran.ProjectID, projectId}});
        // The count runs on across sections: with three lines in the first section and two in the
        // second, the second's lines become 4 and 5.
        int lineNo = 0;
        for (const SectionKey& key : chosen) {
            for (const Records& line : company.Range(Line, {projectId, key.partNo, key.sectionNo})) {
                // Found by the project line's own item, unlike in OrderLineOf, so a labour line
                // takes the cost of its labour rate although it stands on the order as the text
                // item.
                const Records item = company.Find(Stock, {line.Get(Line.ItemID)});
                AddLine(company, order, OrderLineOf(company, line, debtorId) + Changes{{TranDetail.LineNo, ++lineNo}});
                // The stored row is fetched again by its key, because DefQty is not among the
                // values that OrderLineOf gives and has to be read back from it.
                Records written = company.Find(TranDetail, {order.no, order.type, lineNo});
                written.Update({{TranDetail.DefQtySupp, written.Get(TranDetail.DefQty)},
                                {TranDetail.CostPriceEx, Round2(item.Get(Stock.CostPrice))},
                                {TranDetail.CostPriceInc, Round2(item.Get(Stock.CostPriceInc))}});
                // The amounts are the project's, as agreed with the customer, labour's at its own tax; a line that
                // the project left unpriced is worked out at the customer's price.
                if (!Unpriced(line))
                    written.Update({{TranDetail.LinePrice, line.Get(Line.LinePrice)},
                                    {TranDetail.LinePriceInc, line.Get(Line.LinePriceInc)},
                                    {TranDetail.LineTax, line.Get(Line.LineTax)}});
            }
            // The mark is committed together with the order's lines, so neither can exist without
            // the other. A section without lines is marked too.
            company.Find(pmsProjectSections, {projectId, key.partNo, key.sectionNo})
                .Update({{pmsProjectSections.Converted, true}});
        }
        // The totals come last, since the updates above may replace a line's amounts after AddLine
        // has stored it.
        Records header = company.Find(Tran, order);
        TotalDocument(company, header);
        transaction.Commit();
        return order;
    } catch (const AlreadyConverted&) {
        // This handler must stand before the general one, which would replace the message naming
        // the section with the common text.
        throw;
    } catch (const std::exception&) {
        throw VQ_Error(kConversionFailed);
    }
}

// An order line of an item holds its stock on its shade, so every item needs one here, of whatever summary type.
bool SectionCanBeConverted(Company& company, const QString& projectId, const SectionKey& section) {
    // A section without lines passes. Labour and the text item need no shade, as both stand on the
    // order as text lines.
    for (const Records& line : company.Range(Line, {projectId, section.partNo, section.sectionNo})) {
        if (!IsLabour(line) && line.Get(Line.ItemID) != kTextItem && line.Get(Line.Shade).isEmpty())
            return false;
    }
    return true;
}

// The key of project and part alone covers the lines and sections of the whole part. Lines go
// first, then sections, then the part, so a row goes after those that depend on it. A level with
// no rows is skipped.
void DeleteProjectPart(Company& company, const QString& projectId, int partNo) {
    Transaction transaction(company);
    if (Records lines = company.Range(Line, {projectId, partNo}))
        lines.DeleteAll();
    if (Records sections = company.Range(pmsProjectSections, {projectId, partNo}))
        sections.DeleteAll();
    if (Records part = company.Find(pmsProjectParts, {projectId, partNo}))
        part.Delete();
    transaction.Commit();
}

// The full section key limits the deletion to one section, and the part stays. Whether a converted
// section may go is for the caller to decide.
void DeleteProjectSection(Company& company, const QString& projectId, const SectionKey& section) {
    Transaction transaction(company);
    if (Records lines = company.Range(Line, {projectId, section.partNo, section.sectionNo}))
        lines.DeleteAll();
    if (Records found = company.Find(pmsProjectSections, {projectId, section.partNo, section.sectionNo}))
        found.Delete();
    transaction.Commit();
}

}  // namespace kovra
