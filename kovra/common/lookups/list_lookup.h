#pragma once

#include "kovra/common/lookups/lists.h"
#include "platform/forms/editors/lookup_box.h"

namespace kovra {

// A lookup box over one of the company's lists. Its button opens the list's search dialog, if it has one.
//
//     ListLookup eStaff{"eStaff", office_, Lists::Staff, tTran[Tran.StaffId]};
//     eStaff.OfferToAdd();
class ListLookup : public LookupBox {
public:
    ListLookup(const QString& name, Office& office, const ListDef& list);
    ListLookup(const QString& name, Office& office, const ListDef& list, Field& field);

    // Where a window words the offer differently from the list, or asks for another right.
    struct Offer {
        QString noun;
        const Right* right;
    };

    // A name that is not in the list brings the question "This ... does not exist. Add it now ?", and on Yes the record
    // dialog. After No, or without the right, the box is emptied and keeps the focus.
    ListLookup& OfferToAdd() { return OfferToAdd({list_.noun, list_.addRight}); }
    ListLookup& OfferToAdd(Offer offer);

    // Makes the button and F3 open this search in place of the list.
    ListLookup& SearchWith(const SearchKey& search);

    // Empties the box, keeps the focus in it and ends the operation silently.
    [[noreturn]] void Abandon();

private:
    std::optional<int> AskForNewRow(const QString& text);

    Office& office_;
    const ListDef& list_;
};

// One that only the layout needs to know, named after the field.
ListLookup* BoundLookup(Office& office, const ListDef& list, Field& field);

}  // namespace kovra
