// The stock import itself: each line of the file changes its item in place, or adds one through stock maintenance,
// or is listed with the reason why it was not imported.

#include <QCoreApplication>

#include "kovra/stock/stock_record.h"
#include "kovra/stock/tools/stock_import_wizard.h"

namespace kovra {

void StockImport::Import() {
    if (!Question("Start the stock import ?"))
        return;
    const ImportMapping mapping = Mapping();
    if (!Manufacturer() && !mapping.contains("ManCodeId"))
        throw UserError("Please choose a manufacturer, or map an import column to the Manufacturer Code field.");
    QStringList lines = ReadImportLines(eFile.AsString());
    const int first = cbHeaders.Checked() ? 1 : 0;
    const auto blank = [](const QString& line) { return line.trimmed().isEmpty(); };
    pb.Start(static_cast<int>(std::count_if(lines.begin() + std::min<qsizetype>(first, lines.size()), lines.end(),
                                            [&](const QString& line) { return !blank(line); })));
    tFailed.Clear();
    Tally tally;
    const PartNumberMatches matches(company_);
    for (qsizetype n = first; n < lines.size(); ++n) {
        if (blank(lines[n]))
            continue;
        pb.Step();
        try {
            ImportLine(lines[n], mapping, matches, tally);
        } catch (const Abort&) {
            Refused(n + 1, "The new stock item was not saved.");
        } catch (const std::exception& error) {
            Refused(n + 1, QString::fromUtf8(error.what()));
        }
        QCoreApplication::processEvents();
    }
    tFailed.First();
    lResult.SetText(QString("%1 stock items updated, %2 added, %3 lines not imported.")
                        .arg(tally.updated)
                        .arg(tally.added)
                        .arg(tFailed.RecordCount()));
}

void StockImport::ImportLine(const QString& line, const ImportMapping& mapping, const PartNumberMatches& matches,
                             Tally& tally) {
    const ImportFormat format = Format();
    const QStringList values = SplitImportLine(line, format);
    const ImportKey key = KeyOfLine(values, mapping, Manufacturer());
    if (const std::optional<int> updated =
            UpdateImportedItem(company_, matches, key, values, mapping, format, Pricing())) {
        ++tally.updated;
        if (cbShowEdit.Checked())
            office_.Ask(Windows::StockRecord, {.id = *updated});
        return;
    }
    AddItem(values, mapping, format);
    ++tally.added;
}

void StockImport::AddItem(const QStringList& values, const ImportMapping& mapping, const ImportFormat& format) {
    if (!tNew.Active())
        tNew.Open();
    tNew.Insert();
    try {
        if (Manufacturer())
            tNew.Set(Stock.ManCodeId, *Manufacturer());
        const std::pair<const TableColumn<int>*, const ListLookup*> codes[] = {
            {&Stock.TypeCodeId, &eItemType}, {&Stock.StockCodeId, &eStockGroup}, {&Stock.TaxId, &eTaxCode},
            {&Stock.PeiCodeId, &ePeiCode},   {&Stock.RRatingId, &eSlipRating},   {&Stock.VarianceId, &eVariance}};
        for (const auto& [column, box] : codes) {
            if (!box->IsEmpty())
                tNew.Set(*column, box->AsInteger());
        }
        tNew.Set(Stock.LeadTime, eLeadTime.AsInteger());
        tNew.Set(Stock.MinLevel, eMinLevel.AsInteger());
        tNew.Set(Stock.MaxLevel, eMaxLevel.AsInteger());
        tNew.Set(Stock.MaxDiscount, eMaxDiscount.AsFloat());
        tNew.Set(Stock.Faces, eFaces.AsString());
        tNew.Set(Stock.NonStockItem, cbNonStock.Checked());
        tNew.Set(Stock.cbFullBoxOnly, cbFullBox.Checked());
        FillImportedItem(company_, tNew, values, mapping, format, Pricing());
        if (tNew.Get(Stock.LandCost) == 0 && tNew.Get(Stock.CostPrice) != 0)
            tNew.Set(Stock.LandCost, tNew.Get(Stock.CostPrice));
        if (tNew.Get(Stock.Unit) == QtyUnit::Metres)
            tNew.Set(Stock.MConv, 1.0);
        else
            tNew.Set(Stock.PConv, 1.0);
        const std::optional<int> added = AddImportedItem(office_, tNew, cbAutoClose.Checked());
        tNew.Cancel();
        if (!added)
            throw Abort();
    } catch (...) {
        tNew.Cancel();
        throw;
    }
}

void StockImport::Refused(qsizetype line, const QString& reason) {
    tFailed.Append();
    tFailed.Set(LineNumber, static_cast<int>(line));
    tFailed.Set(Reason, reason);
    tFailed.Post();
}

}  // namespace kovra
