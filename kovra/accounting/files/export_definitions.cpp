/*
 * Keeps export definitions as rows of AcctExport and asks the user to name them. Save fills an
 * ExportNaming from the stored row, passes it through the dialog by way of the office, and writes
 * what comes back together with the SQL in one transaction. The dialog checks the name and the
 * description before it accepts, so Save does not repeat those checks. A new row goes to the end
 * of the run order, while an updated one keeps its place.
 */
#include "kovra/accounting/files/export_definitions.h"

#include "kovra/accounting/files/export_files.h"
#include "kovra/common/office.h"
#include "kovra/schema/accounting_tables.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

class ExportNameDialog : public Window {
public:
    ExportNameDialog(Office&, const ExportNaming& naming)
        : Window("fOrvAcctName", naming.caption.isEmpty() ? "Account Export Name For Query" : naming.caption) {
        // Import cuts names to the same 60 characters.
        eName.setMaxLength(60);
        eDescription.setMaxLength(80);
        for (TextEdit* text : {&eString1, &eString2, &eString3})
            text->setMaxLength(30);
        eName.SetWidth(40);
        eDescription.SetWidth(50);
        eName.SetValue(naming.name);
        eDescription.SetValue(naming.description);
        if (naming.date1)
            eDate1.SetValue(*naming.date1);
        if (naming.date2)
            eDate2.SetValue(*naming.date2);
        eString1.SetValue(naming.string1);
        eString2.SetValue(naming.string2);
        eString3.SetValue(naming.string3);
        Stack{
            Form{{"Name", eName},
                 {"Description", eDescription},
                 {"Date 1", eDate1, "Date 2", eDate2},
                 {"String 1", eString1},
                 {"String 2", eString2},
                 {"String 3", eString3}},
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
        BeforeAccept += [this] {
            if (eName.Text().trimmed().isEmpty()) {
                eName.setFocus();
                throw UserError("Please enter an account export name.");
            }
            // CheckExportName knows nothing of the dialog, so its error is caught just to move the
            // focus and is then thrown on.
            try {
                CheckExportName(eName.Text());
            } catch (const UserError&) {
                eName.setFocus();
                throw;
            }
            if (eDescription.Text().trimmed().isEmpty()) {
                eDescription.setFocus();
                throw UserError("Please enter an account export description.");
            }
        };
    }

    ExportNaming Result() const {
        // Name and description lose their outer spaces; the three strings are kept as typed.
        return {.name = eName.Text().trimmed(),
                .description = eDescription.Text().trimmed(),
                .date1 = eDate1.GetDate(),
                .date2 = eDate2.GetDate(),
                .string1 = eString1.Text(),
                .string2 = eString2.Text(),
                .string3 = eString3.Text()};
    }

private:
    TextEdit eName{"eName"};
    TextEdit eDescription{"eDescription"};
    DateEdit eDate1{"eDate1"};
    DateEdit eDate2{"eDate2"};
    TextEdit eString1{"eString1"};
    TextEdit eString2{"eString2"};
    TextEdit eString3{"eString3"};
};

// Treats a null and a zero date alike as no date, so that the dialog's field is left unset. Save
// goes the other way and stores a default Date for a missing one.
std::optional<Date> DateOf(const Records& row, const Column<Date>& column) {
    if (row.IsNull(column) || row.Get(column).IsZero())
        return std::nullopt;
    return row.Get(column);
}

}  // namespace

// Takes the largest order number plus one: an empty table gives 1, and orders 1, 2 and 5 give 6.
// Gaps left by deleted definitions are not filled.
int NextExportOrder(Company& company) {
    int largest = 0;
    for (const Records& row : company.All(AcctExport))
        largest = std::max(largest, row.Get(AcctExport.OrderNo));
    return largest + 1;
}

AccountExportStore::AccountExportStore(Office& office) : office_(office), company_(office.Books()) {}

std::optional<QString> AccountExportStore::Load(int id) {
    const Records row = company_.Find(AcctExport, {id});
    if (!row)
        return std::nullopt;
    return row.Get(AcctExport.SQL);
}

// Returns the id of the row that holds the query: the given id after an update, a new one after an
// insert, and nothing when the dialog is cancelled.
std::optional<int> AccountExportStore::Save(int id, const QString& sql, bool asCopy) {
    ExportNaming naming{.caption = asCopy ? "Save Accounts Export Query As..." : "Save Accounts Export Query"};
    // An id of -1 means that there is no row yet, so the dialog starts with just its caption.
    if (id != -1) {
        const Records original = company_.Find(AcctExport, {id});
        if (!original)
            throw UserError("The accounts export is no longer there.");
        // The assignment replaces the whole struct, so the caption has to be passed along again.
        // Saving "Sales" as a copy proposes "Sales (Copy)".
        naming = {.caption = naming.caption,
                  .name = original.Get(AcctExport.Name) + (asCopy ? " (Copy)" : ""),
                  .description = original.Get(AcctExport.Description),
                  .date1 = DateOf(original, AcctExport.Date1),
                  .date2 = DateOf(original, AcctExport.Date2),
                  .string1 = original.Get(AcctExport.String1),
                  .string2 = original.Get(AcctExport.String2),
                  .string3 = original.Get(AcctExport.String3)};
    }
    // Asked before the transaction below begins, so that one is not held open while the user
    // types.
    const std::optional<ExportNaming> named = office_.Ask(Windows::AccountExportName, naming);
    if (!named)
        return std::nullopt;
    Changes values{{AcctExport.Name, named->name},
                   {AcctExport.Description, named->description},
                   {AcctExport.SQL, sql},
                   {AcctExport.Date1, named->date1.value_or(Date())},
                   {AcctExport.Date2, named->date2.value_or(Date())},
                   {AcctExport.String1, named->string1},
                   {AcctExport.String2, named->string2},
                   {AcctExport.String3, named->string3}};
    Transaction transaction(company_);
    int saved = id;
    if (id != -1 && !asCopy) {
        // Looked up again because the row may have been deleted while the dialog was open.
        Records row = company_.Find(AcctExport, {id});
        if (!row)
            throw UserError("The accounts export is no longer there.");
        row.Update(values);
    } else {
        values.push_back({AcctExport.OrderNo, NextExportOrder(company_)});
        saved = company_.Insert(AcctExport, values).Get(AcctExport.AcctID);
    }
    transaction.Commit();
    return saved;
}

QString AccountExportStore::Name(int id) {
    return company_.Lookup(AcctExport.Name, {id});
}

QString AccountExportStore::Description(int id) {
    return company_.Lookup(AcctExport.Description, {id});
}

void RegisterExportNameDialog(WindowRegistry& registry) {
    registry.Add<ExportNameDialog>(Windows::AccountExportName);
}

}  // namespace kovra
