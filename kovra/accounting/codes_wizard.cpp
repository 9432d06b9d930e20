/*
 * Shows a window that writes one chosen account code into many stock items in a single
 * transaction. The type and stock group lookups narrow the choice, the radio group can limit it to
 * items without a code, and Start checks the input, asks for confirmation and then goes through
 * the stock table. The customer and supplier pages hold only a notice.
 */
#include "kovra/accounting/accounting.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/lookups/list_lookup.h"
#include "kovra/schema/list_tables.h"
#include "kovra/schema/stock_tables.h"

namespace kovra {
namespace {

// Gives stock items an account code, chosen from the codes of kind "AC", by item type and stock group.
class AccountCodesWizard : public KovraWindow {
public:
    explicit AccountCodesWizard(Office& office)
        : KovraWindow(office, "fAcctCodesWizard", "Account Codes Wizard"),
          rgUpdate("rgUpdate", "What To Update...", {"All Stock Items", "Stock Items With Blank Account Codes"}) {
        // Start relies on the order of the options: index 0 takes all items, index 1 only blank
        // ones.
        rgUpdate.SetIndex(0);
        pcPages.Add(
            "&Stock",
            Stack{
                Form{{"Product Type Code", eTypeCode}, {"Stock Code", eStockCode}, {"New Account Code", eAcctCode}},
                rgUpdate,
                Stretch,
            });
        pcPages.Add("&Customers", Stack{Paragraph("Account codes are given to stock items only."), Stretch});
        pcPages.Add("S&uppliers", Stack{Paragraph("Account codes are given to stock items only."), Stretch});
        Stack{
            pcPages,
            Buttons{bStart, CloseButton()},
        }
            .AttachTo(this);
        CloseButton().setText("C&lose");  // Alt+C is the Customers page
        SetFirstFocus(eTypeCode);
        SetPreferredSize(480, 300);
    }

private:
    static QString Quoted(const QString& text) { return "\"" + text + "\""; }

    // Only the account code is required. A type or group left null does not filter, and when both
    // are given an item must match both. Nothing is written before the question is answered with
    // yes.
    void Start() {
        CommitEditor();
        if (eAcctCode.GetValue().IsNull()) {
            eAcctCode.setFocus();
            throw UserError("Please choose an account code.");
        }
        const bool blankOnly = rgUpdate.Index() == 1;
        const Value type = eTypeCode.GetValue();
        const Value group = eStockCode.GetValue();
        // Builds the middle of the question. Each part brings its own leading space, and " and" is
        // put in only when a type precedes the group: type X with group Y gives ' product types
        // "X" and stock code "Y"'.
        QString which;
        if (!type.IsNull())
            which = " product types " + Quoted(eTypeCode.Text());
        if (!group.IsNull())
            which += QString(which.isEmpty() ? "" : " and") + " stock code " + Quoted(eStockCode.Text());
        if (which.isEmpty())
            which = " all stock items";
        if (!Question(QString(blankOnly ? "Update blank account codes for" : "Update all account codes for") + which +
                      " to account code " + Quoted(eAcctCode.Text()) + "?"))
            return;

        const int account = eAcctCode.GetValue().AsInteger();
        int updated = 0;
        {
            WaitCursor wait;
            // Commit comes only after the whole loop, so an exception at any item leaves without
            // reaching it.
            Transaction transaction(company_);
            for (Records& item : company_.All(Stock)) {
                // A code of 0 counts as blank. With new code 7, an item at 0 is updated in either
                // mode, one at 5 only when all items are chosen, and one already at 7 is passed
                // over, so the count reports real changes only.
                if ((!type.IsNull() && item.Get(Stock.TypeCodeId) != type.AsInteger()) ||
                    (!group.IsNull() && item.Get(Stock.StockCodeId) != group.AsInteger()) ||
                    (blankOnly && item.Get(Stock.AcctCodeId) != 0) || item.Get(Stock.AcctCodeId) == account)
                    continue;
                item.Update({{Stock.AcctCodeId, account}});
                ++updated;
            }
            transaction.Commit();
        }
        // Shown after the block has closed, so the wait cursor and the transaction are gone while
        // the user reads it.
        Information(QString("%1 stock items were given the account code.").arg(updated));
    }

    Tabs pcPages{"pcPages"};
    ListLookup eTypeCode{"eTypeCode", office_, Lists::ItemTypes};
    ListLookup eStockCode{"eStockCode", office_, Lists::StockGroups};
    ListLookup eAcctCode{"eAcctCode", office_, Lists::AccountCodes};
    // Has no initializer here because the constructor supplies its caption and options.
    RadioGroup rgUpdate;
    Button bStart{"bStart", "S&tart", [this] { Start(); }};
};

}  // namespace

void RegisterAccountCodesWizard(WindowRegistry& registry) {
    // The same name that the constructor passes to KovraWindow.
    registry.AddChild<AccountCodesWizard>("fAcctCodesWizard");
}

}  // namespace kovra
