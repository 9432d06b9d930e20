#pragma once

// The list of a ledger's adjustments and the dialog in which one is entered. They serve customers and suppliers
// alike: a customer's adjustment is stored open and finalised on OK after a question, a supplier's is posted as it is
// saved. Either way it can only be looked at and printed once it is final.

#include <optional>

#include "kovra/common/lookups/lists.h"
#include "kovra/common/printing/prints.h"
#include "kovra/procs/accounts/account_side.h"
#include "platform/dataset/dataset.h"

namespace kovra {

struct AdjustmentDef {
    const AccountSide& side;
    const char* openKind;
    const char* finalKind;

    // The list.
    const char* list;
    const char* listCaption;
    const TableColumn<QString>& accountName;
    struct Captions {
        const char* number;
        const char* account;
        const char* date;
        const char* total;
    } columns;
    bool searchByText;  // else by the start of the number, the account, the date or the code

    // The dialog.
    const DialogKey<std::optional<TranKey>, int>& record;
    const char* caption;
    const char* accountLabel;
    const char* accountBox;
    const ListDef& accounts;
    const SearchKey* search;  // the list's own where null
    const char* noAccount;    // the message
    const char* amountLabel;
    const char* codeLabel;
    const char* financials;  // the title of the aged balances
    bool byBranch;
    Date (*newDate)(Company& company);
    // Where null the date is only shown. Else it can be typed while the setting is on, and must be allowed.
    const TableColumn<bool>* typedDate;
    bool (*dateAllowed)(Company& company, Date date);

    // One of the two: posts a new adjustment as it is saved and gives its number, or none when it was not posted;
    // or finalises one that is stored, and says whether it did.
    std::optional<int> (*post)(Company& company, const Dataset& draft);
    bool (*finalise)(Company& company, int number, Date date);

    const PrintKind& print;
    const TableColumn<bool>& printOnSave;  // prints it on OK, once it is final
};

// The list under `list` and the dialog under `record`. `adjustments` must outlive the registry.
void RegisterAdjustmentList(WindowRegistry& registry, const AdjustmentDef& adjustments);
void RegisterAdjustmentDialog(WindowRegistry& registry, const AdjustmentDef& adjustments);

}  // namespace kovra
